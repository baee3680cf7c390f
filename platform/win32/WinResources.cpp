/*
 * Loads resource-only modules from compiled resource files on the host and answers the resource,
 * string, bitmap, cursor and icon calls from their parsed entries. Process-wide state holds the
 * open modules, the live bitmaps, and each module's shared cursors and icons. Most calls check
 * module and bitmap handles against those sets. OpenModule reuses a module already open for the
 * same host path and counts references, and FreeLibrary drops the module and its cursors and icons
 * when the count reaches zero. The resource handle is the entry's address, which LoadResource and
 * LockResource pass through.
 */
#include "WinResources.h"

#include "StandInFaults.h"
#include "WinFiles.h"
#include "WinResFile.h"
#include "WinText.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

struct HBITMAP__ {
    BITMAP info;
};

struct HICON__ {
    standin::WinCursorInfo info;
};

namespace {

struct ResourceState {
    std::set<HMODULE> modules;
    std::set<HBITMAP> bitmaps;
    // Shared cursors and icons per module, by their group resource.
    std::map<HMODULE, std::map<const void*, std::unique_ptr<HICON__>>> sharedIcons;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// When ShouldFail arms the named call, the error it supplies becomes the last error and the caller
// returns its failure value.
bool Armed(const char* name) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error))
        return false;
    SetLastError(static_cast<DWORD>(error));
    return true;
}

bool IsModule(HMODULE module) {
    return module && State().modules.count(module) != 0;
}

const standin::WinResourceEntry* Find(HMODULE module, const standin::WinResourceId& name,
                                      const standin::WinResourceId& type) {
    if (!IsModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool typeSeen = false;
    // The first entry matching both type and name wins. On a miss, the error tells whether the
    // type appeared at all.
    for (const standin::WinResourceEntry& entry : module->entries) {
        if (!standin::WinSameId(entry.type, type))
            continue;
        typeSeen = true;
        if (standin::WinSameId(entry.name, name))
            return &entry;
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

const standin::WinResourceEntry* FindNumbered(HMODULE module, LPCSTR name, WORD type) {
    standin::WinResourceId typeId;
    typeId.number = type;
    return Find(module, standin::WinResourceIdOf(name), typeId);
}

// Reads width bytes at offset at as a little-endian value without a bounds check; every caller
// checks the size first.
uint32_t Little(const std::vector<uint8_t>& data, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | data[at + i];
    return value;
}

// The size and depth of a BITMAPINFOHEADER at offset; false when it is not one.
bool ReadInfoHeader(const std::vector<uint8_t>& data, size_t at, LONG* width, LONG* height,
                    WORD* planes, WORD* bitCount) {
    // Needs 40 bytes at the offset and a header size field of at least 40. It accepts a positive
    // width, a nonzero height (negative allowed), one plane, and 1, 4, 8, 24 or 32 bits per pixel.
    if (data.size() < at + 40 || Little(data, at, 4) < 40)
        return false;
    *width = static_cast<LONG>(Little(data, at + 4, 4));
    *height = static_cast<LONG>(Little(data, at + 8, 4));
    *planes = static_cast<WORD>(Little(data, at + 12, 2));
    *bitCount = static_cast<WORD>(Little(data, at + 14, 2));
    return *width > 0 && *height != 0 && *planes == 1 &&
           (*bitCount == 1 || *bitCount == 4 || *bitCount == 8 || *bitCount == 24 ||
            *bitCount == 32);
}

std::vector<uint8_t> ReadHostFile(const std::string& hostPath, bool* ok) {
    std::ifstream in(hostPath, std::ios::binary);
    *ok = static_cast<bool>(in);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

HMODULE OpenModule(const std::string& hostPath) {
    // An already open host path shares one module: the count goes up and the same handle comes
    // back, so each successful open needs its own FreeLibrary.
    for (HMODULE module : State().modules) {
        if (module->hostPath == hostPath) {
            ++module->references;
            SetLastError(ERROR_SUCCESS);
            return module;
        }
    }
    bool readable = false;
    std::vector<uint8_t> bytes = ReadHostFile(hostPath, &readable);
    if (!readable) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto module = std::make_unique<HINSTANCE__>();
    module->hostPath = hostPath;
    // If the file does not parse, the unique_ptr frees the new module and the call reports
    // ERROR_BAD_EXE_FORMAT.
    if (!standin::WinReadResFile(bytes, &module->entries)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // Ownership passes to the modules set until FreeLibrary deletes the module.
    HMODULE made = module.release();
    State().modules.insert(made);
    SetLastError(ERROR_SUCCESS);
    return made;
}

// The shared cursor or icon of a group resource: its first image's size and hot spot.
HICON LoadShared(HMODULE module, LPCSTR name, bool isIcon) {
    const standin::WinResourceEntry* group = FindNumbered(module, name, isIcon ? 14 : 12);
    if (!group)
        return nullptr;
    // The cache is keyed by the group entry's address, so repeated loads of one group return the
    // same handle until the module is freed.
    std::unique_ptr<HICON__>& shared = State().sharedIcons[module][group];
    if (shared) {
        SetLastError(ERROR_SUCCESS);
        return shared.get();
    }
    const std::vector<uint8_t>& directory = group->data;
    // The directory needs its 6-byte header, one 14-byte record and a nonzero count at offset 4.
    // Only the first record's image id, at offset 18, is used.
    if (directory.size() < 6 + 14 || Little(directory, 4, 2) == 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const WORD imageId = static_cast<WORD>(Little(directory, 6 + 12, 2));
    const standin::WinResourceEntry* image =
        FindNumbered(module, MAKEINTRESOURCEA(imageId), isIcon ? 3 : 1);
    if (!image)
        return nullptr;
    // Cursor image data begin with two words read below as the hot spot, so their info header sits
    // at offset 4; icon data begin with the header.
    const size_t headerAt = isIcon ? 0 : 4;
    LONG width = 0, height = 0;
    WORD planes = 0, bitCount = 0;
    if (!ReadInfoHeader(image->data, headerAt, &width, &height, &planes, &bitCount)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto made = std::make_unique<HICON__>();
    made->info.isIcon = isIcon;
    made->info.width = width;
    // The stored height is halved, so 64 gives 32. An icon's hot spot is width / 2 and a quarter
    // of the stored height, which is the centre of the halved image.
    made->info.height = height / 2;
    made->info.hotX = isIcon ? width / 2 : static_cast<int>(Little(image->data, 0, 2));
    made->info.hotY = isIcon ? height / 4 : static_cast<int>(Little(image->data, 2, 2));
    shared = std::move(made);
    SetLastError(ERROR_SUCCESS);
    return shared.get();
}

} // namespace

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD flags) {
    if (Armed("LoadLibraryExW"))
        return nullptr;
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only data-file or image-resource loads are accepted.
    if (!(flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // An empty host path means the Windows path has no mapping.
    std::string hostPath = standin::WinHostPathOf(fileName);
    if (hostPath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    return OpenModule(hostPath);
}

HMODULE LoadLibraryW(LPCWSTR) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    if (!IsModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The last release removes the module from both maps before deleting it, so its shared cursors
    // and icons are freed with it.
    if (--module->references == 0) {
        State().modules.erase(module);
        State().sharedIcons.erase(module);
        delete module;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (Armed("FindResourceA"))
        return nullptr;
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const standin::WinResourceEntry* entry =
        Find(module, standin::WinResourceIdOf(name), standin::WinResourceIdOf(type));
    // A failed look-up returns null, with the error already set by Find or by the parameter check.
    return reinterpret_cast<HRSRC>(const_cast<standin::WinResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!IsModule(module) || !resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Returns the resource handle itself, so LockResource can read the entry back from it.
    return resource;
}

LPVOID LockResource(HGLOBAL data) {
    if (!data)
        return nullptr;
    auto* entry = static_cast<standin::WinResourceEntry*>(data);
    // An empty resource still yields a non-null pointer, to a static byte.
    static uint8_t empty = 0;
    return entry->data.empty() ? &empty : entry->data.data();
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!IsModule(module) || !resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<standin::WinResourceEntry*>(resource)->data.size());
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (Armed("LoadStringA"))
        return 0;
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    // Strings come in blocks of sixteen: id 37 lies in block 37/16+1 = 3, at position 37%16 = 5.
    const standin::WinResourceEntry* block =
        FindNumbered(instance, MAKEINTRESOURCEA((id >> 4) + 1), 6);
    if (!block)
        return 0;
    // Sixteen counted texts; walk to the one of this id.
    const std::vector<uint8_t>& data = block->data;
    size_t at = 0;
    for (UINT index = 0; index < (id & 15); ++index) {
        if (at + 2 > data.size())
            break;
        // Skipping a text moves 2 bytes for its length word plus 2 per unit; for example, length 3
        // moves 8 bytes.
        at += 2 + 2 * static_cast<size_t>(Little(data, at, 2));
    }
    if (at + 2 > data.size()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const size_t length = Little(data, at, 2);
    // A zero length means no string has this id, while a length running past the block is invalid
    // data.
    if (length == 0 || at + 2 + 2 * length > data.size()) {
        SetLastError(length == 0 ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_DATA);
        return 0;
    }
    std::vector<WCHAR> wide(length);
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<WCHAR>(Little(data, at + 2 + 2 * i, 2));
    std::string narrow(length * 2 + 1, '\0');
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), &narrow[0],
                                    static_cast<int>(narrow.size()), nullptr, nullptr);
    // The converted bytes are cut to bufferMax - 1 and NUL-terminated, and the return is the byte
    // count copied; bufferMax 4 with 10 converted bytes copies 3.
    int copied = std::min(bytes, bufferMax - 1);
    std::copy(narrow.begin(), narrow.begin() + copied, buffer);
    buffer[copied] = '\0';
    SetLastError(ERROR_SUCCESS);
    return copied;
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    if (Armed("LoadBitmapA"))
        return nullptr;
    const standin::WinResourceEntry* entry = FindNumbered(instance, name, 2);
    if (!entry)
        return nullptr;
    BITMAP info{};
    if (!ReadInfoHeader(entry->data, 0, &info.bmWidth, &info.bmHeight, &info.bmPlanes,
                        &info.bmBitsPixel)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A negative height marks top-down row order; the reported height is its magnitude.
    if (info.bmHeight < 0)
        info.bmHeight = -info.bmHeight;
    // Row bytes are rounded up to an even count: 10 pixels at 4 bits give (40+15)/16*2 = 6.
    info.bmWidthBytes = (info.bmWidth * info.bmBitsPixel + 15) / 16 * 2;
    auto* bitmap = new HBITMAP__{info};
    State().bitmaps.insert(bitmap);
    SetLastError(ERROR_SUCCESS);
    return bitmap;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto* bitmap = static_cast<HBITMAP>(object);
    // Only bitmaps from LoadBitmapA are known here; any other object returns FALSE without being
    // touched.
    if (!State().bitmaps.erase(bitmap))
        return FALSE;
    delete bitmap;
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    auto* bitmap = static_cast<HBITMAP>(object);
    // Fills only a buffer of at least sizeof(BITMAP), and returns that size.
    if (!State().bitmaps.count(bitmap) || !buffer || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    *static_cast<BITMAP*>(buffer) = bitmap->info;
    return static_cast<int>(sizeof(BITMAP));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (Armed("LoadCursorA"))
        return nullptr;
    return LoadShared(instance, name, false);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (Armed("LoadIconA"))
        return nullptr;
    return LoadShared(instance, name, true);
}

// Cursors and icons belong to their module's cache, so destroying one only checks for null;
// FreeLibrary releases them.
BOOL DestroyCursor(HCURSOR cursor) {
    return cursor ? TRUE : FALSE;
}

BOOL DestroyIcon(HICON icon) {
    return icon ? TRUE : FALSE;
}

namespace standin {

HMODULE WinLoadResourceModule(const std::string& resHostPath) {
    return OpenModule(resHostPath);
}

void WinSetModuleFileName(HMODULE module, const std::wstring& windowsPath) {
    // Handles that are not open modules are ignored.
    if (IsModule(module))
        module->fileName = windowsPath;
}

HMODULE WinModuleNamed(const std::wstring& windowsPath) {
    // Only A to Z are folded, so the match ignores ASCII case alone. Modules without a registered
    // name never match.
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text)
            c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        return text;
    };
    for (HMODULE module : State().modules) {
        if (!module->fileName.empty() && lower(module->fileName) == lower(windowsPath))
            return module;
    }
    return nullptr;
}

WinCursorInfo WinDescribeCursor(HCURSOR cursor) {
    // The handle must be a non-null one from LoadCursorA or LoadIconA whose module is still
    // loaded.
    return cursor->info;
}

int WinLiveBitmaps() {
    // The number of bitmaps loaded and not yet deleted.
    return static_cast<int>(State().bitmaps.size());
}

} // namespace standin
