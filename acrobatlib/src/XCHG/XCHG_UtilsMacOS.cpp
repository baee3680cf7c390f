// Mac bodies of the loaders: the resource of the default resource file, else of the failsafe
// file, with the caller's resource file current again afterwards.
#if !GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_AutoResFileGuard.h"
#include "XCHG_Locale.h"
#include "iXCHG_ResourceLookup.h"

#include "PDFL_ASCalls.h"

#include "Carbon.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ResType kStringType = 0x53545220;    // 'STR '
constexpr ResType kColourType = 0x5044434C;    // 'PDCL'
constexpr ResType kCursorType = 0x43555253;    // 'CURS'
constexpr ResType kSmallIconType = 0x5349434E; // 'SICN'
constexpr ResType kVersionType = 0x76657273;   // 'vers'
// One colour-space word plus up to four component words; anything past five words is ignored.
constexpr size_t kColourWords = 5;
// The length-prefixed text that XCHG_VersionString reads starts at this offset of the 'vers'
// resource.
constexpr SInt32 kVersionShortStringOffset = 6;

// The resource of the default resource file, else of the failsafe file.
Handle GetLocalisedResource(ResType type, int32_t id) {
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    XCHG_AutoResFileGuard guard(locale.DefaultResourceFile());
    Handle resource = Get1Resource(type, static_cast<ResID>(id));
    // A missing handle, or one whose master pointer is null, sends the lookup to the failsafe
    // file. The guard still restores the caller's file when the function returns.
    if (!resource || !*resource) {
        guard.SetupChain(locale.FailsafeResourceFile());
        resource = Get1Resource(type, static_cast<ResID>(id));
    }
    return resource && *resource ? resource : nullptr;
}

// The length-prefixed text at offset of the handle, cut where the handle ends.
GLIB_String PascalText(Handle h, SInt32 offset) {
    const SInt32 size = GetHandleSize(h);
    if (offset >= size) {
        return GLIB_String();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    // The length byte is clamped to the bytes that remain: a 4-byte handle with length byte 10 at
    // offset 0 yields 3 characters.
    const SInt32 length = std::min<SInt32>(bytes[offset], size - offset - 1);
    return GLIB_String(reinterpret_cast<const char*>(bytes + offset + 1),
                       static_cast<size_t>(length));
}

} // namespace

bool iXCHG_LoadStringFrom(XCHG_ResourceSource source, int32_t id, char* buffer, uint32_t size) {
    XCHG_AutoResFileGuard guard(source);
    Handle resource = Get1Resource(kStringType, static_cast<ResID>(id));
    // Get1Resource searches only the current source; a zero-size handle counts as missing.
    if (!resource || !*resource || GetHandleSize(resource) < 1) {
        return false;
    }
    // With size 0 only presence is reported. Otherwise the text is cut to size - 1 bytes and
    // NUL-terminated.
    if (size > 0) {
        const GLIB_String text = PascalText(resource, 0);
        const size_t count = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return true;
}

void XCHG_LoadColor(int32_t id, PDColorValueRec* colour) {
    *colour = PDColorValueRec{};
    Handle resource = GetLocalisedResource(kColourType, id);
    if (!resource) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(*resource);
    // Words are big-endian. A 3-byte resource gives only the space word and leaves all four
    // components zero.
    const size_t words = std::min(static_cast<size_t>(GetHandleSize(resource)) / 2, kColourWords);
    for (size_t i = 0; i < words; ++i) {
        const auto word = static_cast<int16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
        if (i == 0) {
            colour->space = word;
        } else {
            // Components are scaled by 255: a word of 255 becomes 1.0 in fixed, and 51 becomes
            // 0.2.
            colour->value[i - 1] = PDFL_FloatToASFixed(word / 255.0);
        }
    }
    // The handle is released here, unlike the cursor handle, which is returned to the caller as it
    // is.
    ReleaseResource(resource);
}

AVCursor* XCHG_LoadCursor(int32_t id) {
    return reinterpret_cast<AVCursor*>(GetLocalisedResource(kCursorType, id));
}

void* XCHG_LoadIcon(int32_t id, bool flag) {
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    if (flag) {
        Handle icon = GetLocalisedResource(kSmallIconType, id);
        // With the flag, a 'SICN' is tried in both files before the kSmall1BitMask type is tried
        // in both.
        return icon ? icon : GetLocalisedResource(kSmall1BitMask, id);
    }
    IconSuiteRef suite = nullptr;
    for (XCHG_ResourceSource source :
         {locale.DefaultResourceFile(), locale.FailsafeResourceFile()}) {
        // Each source in turn becomes the current resource file while GetIconSuite searches it.
        XCHG_AutoResFileGuard guard(source);
        if (GetIconSuite(&suite, static_cast<SInt16>(id), kSelectorAllAvailableData) == noErr &&
            suite) {
            return suite;
        }
    }
    return nullptr;
}

void XCHG_DeleteIcon(void* icon, bool flag) {
    if (!icon) {
        return;
    }
    if (flag) {
        ReleaseResource(static_cast<Handle>(icon));
    } else {
        DisposeIconSuite(static_cast<IconSuiteRef>(icon), true);
    }
}

GLIB_String XCHG_DIPath2DDPath(const GLIB_String& diPath) {
    GLIB_String path;
    const std::vector<GLIB_String> components = iXCHG_SplitDIPath(diPath);
    for (size_t i = 0; i < components.size(); ++i) {
        // "/Disk/Folder/File" becomes "Disk:Folder:File"; no leading or trailing colon is added.
        path += (i == 0 ? "" : ":") + components[i];
    }
    return path;
}

GLIB_String XCHG_VersionString() {
    GLIB_String version;
    // Read from the current resource chain rather than through the locale's files.
    Handle resource = Get1Resource(kVersionType, 1);
    if (resource && *resource) {
        version = PascalText(resource, kVersionShortStringOffset);
        ReleaseResource(resource);
    }
    // An absent resource and an empty text both give "(unknown)".
    return version.empty() ? GLIB_String("(unknown)") : version;
}

#endif
