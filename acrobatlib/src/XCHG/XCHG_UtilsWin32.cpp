// Windows bodies of the loaders: the resource of the default module, else of the failsafe
// module.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_Locale.h"
#include "XCHG_Plugin.h"
#include "iXCHG_ResourceLookup.h"

#include "GLIB_Exception.h"

#include "windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kColourWords = 5;
constexpr double kComponentScale = 0.00392156862745098;

// The "PDCL" resource id of the module: its data and size; false when it has none.
bool FindColour(HMODULE module, int32_t id, const uint8_t** data, DWORD* size) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "PDCL");
    if (!found) {
        return false;
    }
    HGLOBAL loaded = LoadResource(module, found);
    *data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    *size = SizeofResource(module, found);
    // Returns true once the resource is found, even if its data could not be locked. The caller
    // then stops with zeros instead of trying the failsafe module.
    return true;
}

template <typename Handle, typename Loader>
Handle LoadFromDefaultThenFailsafe(Loader load) {
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    Handle result = load(locale.DefaultResourceFile());
    // A null handle from the default module sends the same loader to the failsafe module.
    return result ? result : load(locale.FailsafeResourceFile());
}

// The narrow text of a version-resource value; empty when the block has none.
GLIB_String VersionValue(const std::vector<char>& block, const char* subBlock) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), subBlock, &value, &length) || !value || length == 0) {
        return GLIB_String();
    }
    const char* text = static_cast<const char*>(value);
    // strnlen bounds the text by the reported length, so a value with no NUL within that length
    // stops at the length.
    return GLIB_String(text, strnlen(text, length));
}

// The "ProductVersion" text of the first language and code page of the file's version
// resource; empty when the file has no such text or no translation list.
GLIB_String ProductVersionOf(const GLIB_String& file) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    // A size of 0 gives an empty vector, which the check just below rejects before any read.
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoA(file.c_str(), handle, size, block.data())) {
        return GLIB_String();
    }
    void* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) ||
        !translation || length < 4) {
        return GLIB_String();
    }
    const auto* words = static_cast<const uint8_t*>(translation);
    // The translation entry is two little-endian 16-bit words: the language, then the code page.
    const unsigned language = words[0] | (words[1] << 8);
    const unsigned codePage = words[2] | (words[3] << 8);
    char subBlock[64];
    // Each word is printed as four hex digits: language 0x0123 and code page 0x0456 give
    // "\StringFileInfo\01230456\ProductVersion".
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\%s", language, codePage,
                  "ProductVersion");
    return VersionValue(block, subBlock);
}

} // namespace

bool iXCHG_LoadStringFrom(XCHG_ResourceSource source, int32_t id, char* buffer, uint32_t size) {
    if (!source) {
        return false;
    }
    // At least one character is requested even for size 0; LoadStringA truncates and
    // NUL-terminates within this buffer.
    std::vector<char> text(std::max<uint32_t>(size, 1));
    // A return of 0 counts as not found, so the caller moves on to the next source.
    if (LoadStringA(source, static_cast<UINT>(id), text.data(), static_cast<int>(text.size())) <=
        0) {
        return false;
    }
    if (size > 0) {
        // The full buffer is copied, so the result stays NUL-terminated within size.
        std::memcpy(buffer, text.data(), size);
    }
    return true;
}

void XCHG_LoadColor(int32_t id, PDColorValueRec* colour) {
    *colour = PDColorValueRec{};
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    const uint8_t* data = nullptr;
    DWORD size = 0;
    if (!FindColour(locale.DefaultResourceFile(), id, &data, &size) &&
        !FindColour(locale.FailsafeResourceFile(), id, &data, &size)) {
        return;
    }
    // A resource shorter than one word leaves the colour all zero.
    if (!data || size < 2) {
        return;
    }
    const size_t words = std::min<size_t>(size / 2, kColourWords);
    for (size_t i = 0; i < words; ++i) {
        // Words are little-endian here, unlike the big-endian Mac resource.
        const auto word = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (i == 0) {
            colour->space = word;
        } else {
            // Scaling then multiplying by 65536 gives 16.16 fixed: a word of 255 becomes 65536.5,
            // which the truncating cast turns into 65536.
            colour->value[i - 1] = static_cast<ASFixed>(word * kComponentScale * 65536 + 0.5);
        }
    }
}

AVCursor* XCHG_LoadCursor(int32_t id) {
    return reinterpret_cast<AVCursor*>(LoadFromDefaultThenFailsafe<HCURSOR>(
        [id](HMODULE module) { return LoadCursorA(module, MAKEINTRESOURCEA(id)); }));
}

void* XCHG_LoadIcon(int32_t id, bool flag) {
    if (flag) {
        return LoadFromDefaultThenFailsafe<HBITMAP>(
            [id](HMODULE module) { return LoadBitmapA(module, MAKEINTRESOURCEA(id)); });
    }
    return LoadFromDefaultThenFailsafe<HICON>(
        [id](HMODULE module) { return LoadIconA(module, MAKEINTRESOURCEA(id)); });
}

void XCHG_DeleteIcon(void* icon, bool flag) {
    if (!icon) {
        return;
    }
    if (flag) {
        DeleteObject(icon);
    } else {
        DestroyIcon(static_cast<HICON>(icon));
    }
}

GLIB_String XCHG_DIPath2DDPath(const GLIB_String& diPath) {
    GLIB_String path;
    const std::vector<GLIB_String> components = iXCHG_SplitDIPath(diPath);
    for (size_t i = 0; i < components.size(); ++i) {
        // A first component shorter than 2 is treated as a drive, so "/C/Folder/File" gives
        // "C:\Folder\File". A longer one opens a UNC path, so "/server/share/File" gives
        // "\\server\share\File".
        if (i > 0) {
            path += "\\" + components[i];
        } else if (components[i].size() < 2) {
            path += components[i] + ":";
        } else {
            path += "\\\\" + components[i];
        }
    }
    return path;
}

GLIB_String XCHG_VersionString() {
    const XCHG_Plugin* plugin = XCHG_Plugin::GetPlugin();
    GLIB_String version;
    if (plugin) {
        try {
            // The device-independent path of the plug-in's ".api" file is converted to a Windows
            // path before its version resource is read.
            version = ProductVersionOf(XCHG_DIPath2DDPath(
                plugin->GetPluginPath() + plugin->GetPluginFileNameBase() + ".api"));
        } catch (const GLIB_Exception&) {
            // The plug-in's folder is unknown: so is its version.
            version.clear();
        }
    }
    // No plug-in, a thrown GLIB_Exception and a missing ProductVersion all end as "(unknown)".
    return version.empty() ? GLIB_String("(unknown)") : version;
}

#endif
