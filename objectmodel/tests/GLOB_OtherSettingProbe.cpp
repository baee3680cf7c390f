// Compiled with the other GEOMETRY_CHECKED setting than the library and the other tests, as code
// of a user of the library might be.
#if GEOMETRY_CHECKED
#undef GEOMETRY_CHECKED
#define GEOMETRY_CHECKED 0
#else
#undef GEOMETRY_CHECKED
#define GEOMETRY_CHECKED 1
#endif

#include "GLOB_Memory_Impl.h"

#include <cstddef>
#include <cstdint>

std::size_t OtherSettingMemoryImplSize() {
    return sizeof(GLOB_Memory_Impl);
}

void OtherSettingSetLastObjectNumber(GLOB_Memory_Impl& impl, int32_t number) {
    impl.SetLastObjectNumber(number);
}
