// The Mac module's object model, loaded and unloaded by the stand-in viewer: its name constants,
// memory document and global stream dispatcher exist from load to unload. The sanitizer build's
// leak check at exit shows that unloading destroyed them.
#include "GLIB_String.h"
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Name.h"
#include "PluginLoader.h"
#include "StandinHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// A handle on the module while the loader holds it open; null when it is not loaded.
void* LoadedModule() {
    return dlopen(GEOMETRY_MODULE_FILE, RTLD_NOW | RTLD_NOLOAD);
}

template <typename T>
const T* Exported(void* module, const char* name) {
    return static_cast<const T*>(dlsym(module, name));
}

TEST(GeometryModuleStatics, BuiltAtLoadAndGoneAfterUnload) {
    standin::Host host;
    standin::ViewerSettings settings;
    standin::ApplyViewerSettings(host, settings);
    for (int load = 0; load < 2; ++load) {
        standin::PluginLoader loader(host);
        ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
        ASSERT_TRUE(loader.Start()) << loader.Failure();
        void* module = LoadedModule();
        ASSERT_NE(nullptr, module);

        const GLOB_Name* trapped = Exported<GLOB_Name>(module, "GLOB_KeyInfoTrapped");
        const GLOB_Name* outlines = Exported<GLOB_Name>(module, "ROXD_PdfKeyCatalogOutlines");
        const GLIB_String* readError = Exported<GLIB_String>(module, "ROXD_ReadError");
        ASSERT_NE(nullptr, trapped);
        ASSERT_NE(nullptr, outlines);
        ASSERT_NE(nullptr, readError);
        EXPECT_EQ("Trapped", trapped->Text());
        EXPECT_EQ("Outlines", outlines->Text());
        EXPECT_EQ("Error reading from key ", *readError);

        const GLOB_Doc* const* memoryDoc =
            Exported<GLOB_Doc*>(module, "_ZN18GLOB_ObjectFactory13sm_pMemoryDocE");
        ASSERT_NE(nullptr, memoryDoc);
        ASSERT_NE(nullptr, *memoryDoc);
        EXPECT_TRUE((*memoryDoc)->IsValid());
        EXPECT_EQ(11, (*memoryDoc)->Impl()->ImplementationType());
        EXPECT_EQ(1, (*memoryDoc)->Impl()->DocReferenceCount());
        EXPECT_NE(nullptr, dlsym(module, "_ZN15GLOB_StreamData19sm_globalDispatcherE"));

        dlclose(module);
        EXPECT_TRUE(loader.Close());
        EXPECT_EQ(nullptr, LoadedModule()) << "the module stayed loaded";
    }
}

} // namespace
