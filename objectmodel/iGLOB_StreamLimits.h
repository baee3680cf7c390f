// Stream lengths, offsets and counts are 32-bit; a stream that would pass 4 GiB is refused.
#pragma once

#include <cstdint>

// The code of a stream used outside its life: a read before the end of writing, a write after
// it, any use after a failed write.
const uint32_t GLOB_ErrStreamState = 1151022;
// The code of a stream whose length or count would pass 4 GiB.
const uint32_t GLOB_ErrStreamTooLong = 1151023;
// The code of an end of writing whose encoders stop giving bytes before the end of data.
const uint32_t GLOB_ErrStreamStalled = 1151024;

// total + count, or GLOB_ErrStreamTooLong when the sum does not fit in 32 bits.
uint32_t iGLOB_AddStreamCount(uint32_t total, uint64_t count, const char* file, int line);
// The value, or GLOB_ErrStreamTooLong when it does not fit in 32 bits.
uint32_t iGLOB_StreamCount(uint64_t value, const char* file, int line);
