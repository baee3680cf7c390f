// The plug-in module's own resources, which the viewer opens in the operating system stand-in
// and hands over in the start record: beside the module, under its name, with ".rsrc" (Mac
// resource file) or ".res" (Windows resource module) in place of its extension. On Windows the
// module also gets its Windows file name, "P:\NAME.api", with the drive P: mapped onto the
// module's folder.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

class ModuleResources {
public:
    ModuleResources() = default;
    ~ModuleResources() { Close(); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

    // False when the module has no resource file beside it or it cannot be read.
    bool Open(const std::string& modulePath);
    void Close();

    // The Mac start record's resource file (0 when none is open).
    int16_t ResFile() const { return m_resFile; }
    // The Windows start record's module handle (null when none is open).
    void* Module() const { return m_module; }

    static std::string PathFor(const std::string& modulePath);
    // Why Open found no resources for the module, for the viewer's note.
    static std::string WhyMissing(const std::string& modulePath);
    // The module's file name as the viewer's platform names it (".api" on Windows).
    static std::string FileNameFor(const std::string& modulePath);

private:
    int16_t m_resFile = 0;
    void* m_module = nullptr;
};

} // namespace standin
