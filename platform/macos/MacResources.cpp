#include "MacResources.h"

#include "MacCompanion.h"
#include "MacFCBInfo.h"

#include "StandInFaults.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct ResourceEntry {
    ResType type = 0;
    ResID id = 0;
    bool hasName = false;
    std::string name;
    UInt32 dataOffset = 0; // of the data bytes, past the length word, in the file
    UInt32 length = 0;
    // The cached handle, null until first loaded and reset to null by ForgetHandle.
    Handle handle = nullptr;
};

struct ResourceFile {
    ResFileRefNum refNum = 0;
    std::string hostPath;
    std::vector<uint8_t> bytes;
    std::vector<ResourceEntry> entries;
};

struct ResourceState {
    // The chain owns its files, so erasing an element destroys the file and its bytes.
    std::vector<std::unique_ptr<ResourceFile>> chain; // bottom first
    // 0 when no file is current. refNums start at 100, so 0 never matches a chain entry and
    // searches then fail.
    ResFileRefNum current = 0;
    ResFileRefNum nextRefNum = 100;
    OSErr lastError = noErr;
    // The file pointer stays valid while the chain vector grows, because files sit behind
    // unique_ptr. The entry index stays valid because entries are not changed after parsing.
    std::map<Handle, std::pair<ResourceFile*, size_t>> owners;
    // Stores only the locked and purgeable bits. The resource bit is worked out in HGetState.
    std::map<Handle, SInt8> handleStates;
    // Keyed by a zero-size handle from NewHandle that stands for the suite.
    std::map<Handle, std::vector<std::pair<ResType, Handle>>> iconSuites;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

OSErr SetError(OSErr error) {
    State().lastError = error;
    return error;
}

// True when a fault named name is injected, and the injected error has then been recorded for
// ResError.
bool Armed(const char* name) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error))
        return false;
    SetError(static_cast<OSErr>(error));
    return true;
}

// Big-endian read with no bounds check, so callers must check the range first.
UInt32 Read(const std::vector<uint8_t>& bytes, uint64_t at, int width) {
    UInt32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

// Reads the header and map; false when any offset or length points outside the fork.
bool ParseFork(ResourceFile& file) {
    const std::vector<uint8_t>& b = file.bytes;
    const uint64_t size = b.size();
    // The 16-byte header holds data offset, map offset, data length and map length.
    if (size < 16)
        return false;
    const uint64_t dataStart = Read(b, 0, 4);
    const uint64_t mapStart = Read(b, 4, 4);
    const uint64_t dataLength = Read(b, 8, 4);
    const uint64_t mapLength = Read(b, 12, 4);
    // The sums are 64-bit, so 32-bit offsets and lengths cannot wrap. A map of at least 28 bytes
    // keeps the offsets at +24 and +26 readable.
    if (dataStart + dataLength > size || mapStart + mapLength > size || mapLength < 28)
        return false;
    const uint64_t mapEnd = mapStart + mapLength;
    // The type list and name list offsets are relative to the map start.
    const uint64_t typeList = mapStart + Read(b, mapStart + 24, 2);
    const uint64_t nameList = mapStart + Read(b, mapStart + 26, 2);
    if (typeList + 2 > mapEnd)
        return false;
    // The count is stored minus one. A stored 0 means 1 type, and the mask turns a stored 0xFFFF
    // into 0 types, which is what an empty fork written below holds.
    const uint32_t typeCount = (Read(b, typeList, 2) + 1) & 0xFFFF;
    for (uint32_t t = 0; t < typeCount; ++t) {
        // Each type entry is 8 bytes: type, count minus one, and the reference list offset from
        // the type list start.
        const uint64_t typeEntry = typeList + 2 + 8ull * t;
        if (typeEntry + 8 > mapEnd)
            return false;
        const ResType type = Read(b, typeEntry, 4);
        const uint32_t refCount = Read(b, typeEntry + 4, 2) + 1;
        const uint64_t refList = typeList + Read(b, typeEntry + 6, 2);
        for (uint32_t r = 0; r < refCount; ++r) {
            // Each reference is 12 bytes: id (2), name offset (2), attributes (1), data offset (3)
            // and reserved (4).
            const uint64_t ref = refList + 12ull * r;
            if (ref + 12 > mapEnd)
                return false;
            ResourceEntry entry;
            entry.type = type;
            entry.id = static_cast<ResID>(Read(b, ref, 2));
            const UInt32 nameOffset = Read(b, ref + 2, 2);
            if (nameOffset != 0xFFFF) {
                const uint64_t name = nameList + nameOffset;
                // Both the length byte and the name bytes it counts must lie inside the map.
                if (name + 1 > mapEnd || name + 1 + b[name] > mapEnd)
                    return false;
                entry.hasName = true;
                entry.name.assign(reinterpret_cast<const char*>(&b[name + 1]), b[name]);
            }
            // Skips the attribute byte at ref + 4. The 3-byte offset is relative to the data start
            // and points at a 4-byte length word that precedes the bytes.
            const uint64_t lengthWord = dataStart + Read(b, ref + 5, 3);
            if (lengthWord + 4 > dataStart + dataLength)
                return false;
            entry.length = Read(b, lengthWord, 4);
            // The resource's bytes, not just their length word, must end within the data section.
            if (lengthWord + 4 + entry.length > dataStart + dataLength)
                return false;
            entry.dataOffset = static_cast<UInt32>(lengthWord + 4);
            file.entries.push_back(entry);
        }
    }
    return true;
}

// Returns chain.size() when no open file has that refNum.
size_t ChainIndex(ResFileRefNum refNum) {
    std::vector<std::unique_ptr<ResourceFile>>& chain = State().chain;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->refNum == refNum)
            return i;
    }
    return chain.size();
}

// Takes the first entry matching type and id. Its bytes are copied into a new handle only once,
// and later calls return that same handle. With no match it returns null and leaves the error for
// the caller to set.
Handle LoadFrom(ResourceFile& file, ResType type, ResID id) {
    for (size_t i = 0; i < file.entries.size(); ++i) {
        ResourceEntry& entry = file.entries[i];
        if (entry.type != type || entry.id != id)
            continue;
        if (!entry.handle) {
            Handle h = NewHandle(static_cast<SInt32>(entry.length));
            if (!h) {
                SetError(memFullErr);
                return nullptr;
            }
            if (entry.length > 0)
                std::memcpy(*h, &file.bytes[entry.dataOffset], entry.length);
            entry.handle = h;
            // Lets the per-handle calls find this entry again from the handle alone.
            State().owners[h] = {&file, i};
        }
        SetError(noErr);
        return entry.handle;
    }
    return nullptr;
}

// Searches from the current file toward the bottom of the chain (lower indices), or only the
// current file when currentOnly is set.
Handle Search(ResType type, ResID id, bool currentOnly) {
    ResourceState& state = State();
    size_t index = ChainIndex(state.current);
    if (index == state.chain.size()) {
        SetError(resNotFound);
        return nullptr;
    }
    // Counts i down from index to 0 inclusive, without the unsigned index wrapping.
    for (size_t i = index + 1; i-- > 0;) {
        if (Handle h = LoadFrom(*state.chain[i], type, id))
            return h;
        if (currentOnly)
            break;
    }
    SetError(resNotFound);
    return nullptr;
}

// Null for any handle that is not a loaded resource.
const ResourceEntry* EntryOf(Handle h) {
    auto owner = State().owners.find(h);
    if (owner == State().owners.end())
        return nullptr;
    return &owner->second.first->entries[owner->second.second];
}

// Clears the entry's cache, so the next load makes a fresh handle, drops the handle's stored state
// and disposes it.
void ForgetHandle(Handle h) {
    auto owner = State().owners.find(h);
    if (owner != State().owners.end()) {
        owner->second.first->entries[owner->second.second].handle = nullptr;
        State().owners.erase(owner);
    }
    State().handleStates.erase(h);
    DisposeHandle(h);
}

} // namespace

ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission) {
    if (Armed("FSpOpenResFile"))
        return -1;
    // A spec that does not resolve to a host path gives fnfErr and -1.
    std::string host = spec ? standin::MacHostPathOf(*spec) : std::string();
    if (host.empty()) {
        SetError(fnfErr);
        return -1;
    }
    return standin::MacOpenResFileAtPath(host, permission);
}

namespace standin {

ResFileRefNum MacOpenResFileAtPath(const std::string& hostPath, SInt8 permission) {
    if (Armed("MacOpenResFileAtPath"))
        return -1;
    // Only read access is accepted. Any other permission gives permErr.
    if (permission != fsRdPerm && permission != fsCurPerm) {
        SetError(permErr);
        return -1;
    }
    ResourceState& state = State();
    // Opening a path that is already open returns its existing refNum and makes it current,
    // without adding a second chain entry.
    for (const std::unique_ptr<ResourceFile>& open : state.chain) {
        if (open->hostPath == hostPath) {
            state.current = open->refNum;
            SetError(noErr);
            return open->refNum;
        }
    }
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        SetError(fnfErr);
        return -1;
    }
    AppleDouble companion;
    const MacCompanionRead read = MacReadCompanion(hostPath, &companion);
    // A damaged companion is a map error. A missing companion falls through to the empty-fork
    // check and gives eofErr.
    if (read == MacCompanionRead::Damaged) {
        SetError(mapReadErr);
        return -1;
    }
    if (companion.resourceFork.empty()) {
        SetError(eofErr);
        return -1;
    }
    auto file = std::make_unique<ResourceFile>();
    file->hostPath = hostPath;
    file->bytes = std::move(companion.resourceFork);
    // On a parse failure the file is dropped and no refNum is used up.
    if (!ParseFork(*file)) {
        SetError(mapReadErr);
        return -1;
    }
    // refNums only increase, so a closed file's number is not handed out again.
    file->refNum = state.nextRefNum++;
    state.current = file->refNum;
    FSSpec spec;
    // The file is registered only when the host path has a Mac spec. Opening still succeeds
    // without one.
    if (MacSpecOfHostPath(hostPath, &spec))
        MacRegisterOpenFile(file->refNum, spec);
    // Pushed on top, so it is the first file searched from now on.
    state.chain.push_back(std::move(file));
    SetError(noErr);
    return state.current;
}

// Builds a fork laid out as header, data, then a map made of a header copy, the fixed map fields,
// the type list and the references. Types appear in order of first appearance, with each type's
// references grouped. No names are written, and all attributes are 0.
bool MacWriteResourceFile(const std::string& hostPath,
                          const std::vector<MacResourceData>& resources) {
    auto put = [](std::vector<uint8_t>& out, uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    std::vector<ResType> types;
    for (const MacResourceData& resource : resources) {
        if (std::find(types.begin(), types.end(), resource.type) == types.end())
            types.push_back(resource.type);
    }
    std::vector<uint8_t> data, typeList, references;
    // Reference offsets are relative to the type list start, which includes this count word. With
    // two types, typeListSize is 18, so the first type's references start at 18.
    const uint32_t typeListSize = 2 + 8 * static_cast<uint32_t>(types.size());
    // With no resources the count wraps and its low two bytes are 0xFFFF, which ParseFork reads as
    // zero types.
    put(typeList, static_cast<uint32_t>(types.size()) - 1, 2);
    for (ResType type : types) {
        uint32_t count = 0;
        const uint32_t firstReference = static_cast<uint32_t>(references.size());
        for (const MacResourceData& resource : resources) {
            if (resource.type != type)
                continue;
            ++count;
            put(references, static_cast<UInt16>(resource.id), 2);
            put(references, 0xFFFF, 2);
            put(references, 0, 1);
            // The offset of this resource's length word within the data section.
            put(references, static_cast<uint32_t>(data.size()), 3);
            put(references, 0, 4);
            put(data, static_cast<uint32_t>(resource.data.size()), 4);
            data.insert(data.end(), resource.data.begin(), resource.data.end());
        }
        put(typeList, type, 4);
        put(typeList, count - 1, 2);
        put(typeList, typeListSize + firstReference, 2);
    }
    std::vector<uint8_t> header;
    // 28 fixed bytes plus the type list and references. No name list follows.
    const uint32_t mapLength = 28 + typeListSize + static_cast<uint32_t>(references.size());
    // Data starts right after the 16-byte header, and the map follows the data.
    put(header, 16, 4);
    put(header, 16 + static_cast<uint32_t>(data.size()), 4);
    put(header, static_cast<uint32_t>(data.size()), 4);
    put(header, mapLength, 4);
    std::vector<uint8_t> file = header;
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), header.begin(), header.end());
    put(file, 0, 4);
    put(file, 0, 2);
    put(file, 0, 2);
    // The type list sits at map offset 28. The name list offset equals the map length, so the name
    // list is empty, at the map's end.
    put(file, 28, 2);
    put(file, mapLength, 2);
    file.insert(file.end(), typeList.begin(), typeList.end());
    file.insert(file.end(), references.begin(), references.end());
    // Stores the bytes as the resource fork of the host file's companion.
    return MacSetResourceFork(hostPath, file);
}

// The types in the order GetIconSuite collected them, or an empty list for an unknown suite.
std::vector<ResType> MacIconSuiteTypes(IconSuiteRef suite) {
    std::vector<ResType> types;
    auto found = State().iconSuites.find(suite);
    if (found != State().iconSuites.end()) {
        for (const auto& member : found->second)
            types.push_back(member.first);
    }
    return types;
}

} // namespace standin

// Closing disposes every loaded handle of the file, removes it from the chain and unregisters it.
// If it was current, the new top of the chain becomes current, or 0 when the chain is empty.
void CloseResFile(ResFileRefNum refNum) {
    ResourceState& state = State();
    size_t index = ChainIndex(refNum);
    if (index == state.chain.size()) {
        SetError(resFNotFound);
        return;
    }
    for (ResourceEntry& entry : state.chain[index]->entries) {
        if (entry.handle)
            ForgetHandle(entry.handle);
    }
    state.chain.erase(state.chain.begin() + static_cast<std::ptrdiff_t>(index));
    standin::MacForgetOpenFile(refNum);
    if (state.current == refNum)
        state.current = state.chain.empty() ? 0 : state.chain.back()->refNum;
    SetError(noErr);
}

ResFileRefNum CurResFile() {
    SetError(noErr);
    return State().current;
}

void UseResFile(ResFileRefNum refNum) {
    // Accepts 0 or an open refNum. Any other value leaves the current file unchanged.
    if (refNum != 0 && ChainIndex(refNum) == State().chain.size()) {
        SetError(resFNotFound);
        return;
    }
    State().current = refNum;
    SetError(noErr);
}

OSErr ResError() {
    return State().lastError;
}

Handle GetResource(ResType type, ResID id) {
    if (Armed("GetResource"))
        return nullptr;
    // Searches the whole chain below and including the current file, whereas Get1Resource searches
    // only the current file.
    return Search(type, id, false);
}

Handle Get1Resource(ResType type, ResID id) {
    if (Armed("Get1Resource"))
        return nullptr;
    return Search(type, id, true);
}

void ReleaseResource(Handle resource) {
    // Handles that are not loaded resources give resNotFound and are not disposed.
    if (!EntryOf(resource)) {
        SetError(resNotFound);
        return;
    }
    ForgetHandle(resource);
    SetError(noErr);
}

SInt32 GetResourceSizeOnDisk(Handle resource) {
    const ResourceEntry* entry = EntryOf(resource);
    if (!entry) {
        SetError(resNotFound);
        return -1;
    }
    SetError(noErr);
    // The length from the map, not the handle's current size.
    return static_cast<SInt32>(entry->length);
}

void GetResInfo(Handle resource, ResID* id, ResType* type, Str255 name) {
    const ResourceEntry* entry = EntryOf(resource);
    if (!entry) {
        SetError(resNotFound);
        return;
    }
    if (id)
        *id = entry->id;
    if (type)
        *type = entry->type;
    if (name) {
        // A resource without a name gives an empty string. The parsed length byte keeps names
        // within 255 bytes.
        name[0] = static_cast<unsigned char>(entry->name.size());
        std::memcpy(name + 1, entry->name.data(), entry->name.size());
    }
    SetError(noErr);
}

ResFileRefNum HomeResFile(Handle resource) {
    auto owner = State().owners.find(resource);
    if (owner == State().owners.end()) {
        SetError(resNotFound);
        return -1;
    }
    SetError(noErr);
    return owner->second.first->refNum;
}

// Returns the stored lock and purge bits, plus the resource bit while the handle belongs to a
// loaded resource. A null handle gives 0.
SInt8 HGetState(Handle h) {
    if (!h)
        return 0;
    auto found = State().handleStates.find(h);
    SInt8 state = found == State().handleStates.end() ? 0 : found->second;
    if (EntryOf(h))
        state = static_cast<SInt8>(state | kHandleIsResourceBit);
    return state;
}

void HSetState(Handle h, SInt8 state) {
    if (h)
        State().handleStates[h] =
            static_cast<SInt8>(state & (kHandleLockedBit | kHandlePurgeableBit));
}

void HLock(Handle h) {
    // operator[] starts an unknown handle at 0 before the bit is set.
    if (h)
        State().handleStates[h] = static_cast<SInt8>(State().handleStates[h] | kHandleLockedBit);
}

void HUnlock(Handle h) {
    if (h)
        State().handleStates[h] = static_cast<SInt8>(State().handleStates[h] & ~kHandleLockedBit);
}

// Collects each of the six family types found by GetResource under resID, searching the whole
// chain. The selector argument is ignored. Missing members set resNotFound along the way, but a
// later SetError replaces it.
OSErr GetIconSuite(IconSuiteRef* suite, SInt16 resID, IconSelectorValue) {
    static const ResType kFamily[] = {kLarge1BitMask, 0x69636C34 /* icl4 */, 0x69636C38 /* icl8 */,
                                      kSmall1BitMask, 0x69637334 /* ics4 */, 0x69637338 /* ics8 */};
    if (!suite)
        return SetError(paramErr);
    *suite = nullptr;
    if (Armed("GetIconSuite"))
        return ResError();
    std::vector<std::pair<ResType, Handle>> members;
    for (ResType type : kFamily) {
        if (Handle icon = GetResource(type, resID))
            members.emplace_back(type, icon);
    }
    // When no member is found, the suite stays null and the call gives resNotFound.
    if (members.empty())
        return SetError(resNotFound);
    Handle h = NewHandle(0);
    if (!h)
        return SetError(memFullErr);
    State().iconSuites[h] = std::move(members);
    *suite = h;
    return SetError(noErr);
}

OSErr DisposeIconSuite(IconSuiteRef suite, Boolean disposeData) {
    auto found = State().iconSuites.find(suite);
    if (found == State().iconSuites.end())
        return SetError(paramErr);
    // Members that are still loaded resources are released. Others are left alone.
    if (disposeData) {
        for (const auto& member : found->second) {
            if (EntryOf(member.second))
                ForgetHandle(member.second);
        }
    }
    State().iconSuites.erase(found);
    DisposeHandle(suite);
    return SetError(noErr);
}

OSErr GetIconFromSuite(Handle* icon, IconSuiteRef suite, ResType iconType) {
    auto found = State().iconSuites.find(suite);
    if (!icon || found == State().iconSuites.end())
        return SetError(paramErr);
    for (const auto& member : found->second) {
        // Returns the member handle itself, so it stays owned by the resource chain.
        if (member.first == iconType) {
            *icon = member.second;
            return SetError(noErr);
        }
    }
    *icon = nullptr;
    return SetError(resNotFound);
}
