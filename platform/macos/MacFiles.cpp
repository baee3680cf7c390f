/*
 * Emulates part of the Mac File Manager, the Process Manager and the tick clock on a POSIX host.
 * Volumes map Mac Roman names to host root folders. Each call resolves its input to an Item, which
 * holds a volume index, a host path and a cached lstat. Directory IDs are handed out on demand
 * from host paths and kept in two inverse maps of the shared FilesState, next to the open data
 * forks keyed by reference number, each fork with its own mark. Every public call first lets a
 * test arm a failure through FailArmed, and the standin calls set volumes, folders, ticks and
 * batch limits.
 */
#include "MacFiles.h"

#include "MacCompanion.h"
#include "StandInFaults.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include <unicode/uchar.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A volume root's FSSpec names it by parent ID 1, and the root itself has ID 2. Generated IDs
// start at 16 (nextId), so they never take these values.
const SInt32 kRootParentID = 1;
const SInt32 kRootDirID = 2;

// Mac Roman 0x80-0xFF as Unicode.
const UInt16 kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Longest name an FSSpec holds here: HostNameToMac refuses longer names, and StringToPascal cuts
// to this length.
const size_t kMaxSpecName = 63;

// A volume's index in FilesState::volumes gives its reference number: -1 for the first, -2 for the
// second (see VolumeRefNum).
struct Volume {
    std::string name; // Mac Roman
    std::string root; // host folder
};

// Device and inode identify the file, so IsOpen and FSpOpenDF find other paths to it under another
// name or through a link. sharedWrite records an open with fsRdWrShPerm.
struct OpenPath {
    int fd;
    dev_t device;
    ino_t inode;
    bool canRead;
    bool canWrite;
    bool sharedWrite;
    // Where the next read or write from the mark goes; every transfer names its position.
    SInt64 mark = 0;
};

// idOfPath and pathOfId are kept as inverse maps between host path and directory ID. volumes
// starts as one volume over the host root.
struct FilesState {
    std::vector<Volume> volumes{{"Macintosh HD", "/"}};
    std::string temporaryFolder;
    std::string applicationFile;
    // 0 puts no limit on the items one FSGetCatalogInfoBulk call returns.
    ItemCount bulkLimit = 0;
    // When set, TickCount returns ticks, and Delay advances it instead of sleeping.
    bool manualTicks = false;
    UInt32 ticks = 0;
    std::map<std::string, SInt32> idOfPath;
    std::map<SInt32, std::string> pathOfId;
    SInt32 nextId = 16;
    std::map<SInt16, OpenPath> openPaths;
    int openIterators = 0;
};

// Built on first use, so the calls work during static initialisation.
FilesState& State() {
    static FilesState state;
    return state;
}

// An item of a volume as the host sees it; a look-up that found the entry keeps its status
// (lstat), so that the call need not ask again.
struct Item {
    // Index into FilesState::volumes.
    size_t volume = 0;
    std::string host;
    // True only when lstat succeeded, so entry is meaningful only then; for a link it describes
    // the link itself.
    bool found = false;
    struct stat entry {};
};

bool IsUpperHalf(unsigned char c) {
    return c >= 0x80;
}

// Encodes a code point below 0x10000 as one to three UTF-8 bytes, which covers every table value.
// Example: 0x00E9 is below 0x800, so it becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, UInt32 code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A Mac name as a host name: Mac Roman to UTF-8, and "/" (legal on the Mac) shown as ":".
std::string MacNameToHost(const std::string& mac) {
    std::string host;
    for (unsigned char c : mac) {
        // Mac names may hold '/' but not ':', and host names the reverse, so the two swap;
        // NextMacChar maps ':' back.
        if (c == '/') {
            host += ':';
        } else if (IsUpperHalf(c)) {
            AppendUtf8(host, kMacRomanHigh[c - 0x80]);
        } else {
            host += static_cast<char>(c);
        }
    }
    return host;
}

// The Mac Roman character of the host name's UTF-8 character at *at, which moves past it; false
// when Mac Roman has no such character or the UTF-8 is broken.
bool NextMacChar(const std::string& host, size_t* at, unsigned char* mac) {
    const size_t i = *at;
    unsigned char c = host[i];
    UInt32 code = 0;
    size_t length = 1;
    if (c < 0x80) {
        code = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < host.size()) {
        code = ((c & 0x1F) << 6) | (host[i + 1] & 0x3F);
        length = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < host.size()) {
        code = ((c & 0x0F) << 12) | ((host[i + 1] & 0x3F) << 6) | (host[i + 2] & 0x3F);
        length = 3;
    } else {
        // Four-byte sequences and bytes that cannot start a character end the conversion.
        return false;
    }
    *at = i + length;
    // The inverse of MacNameToHost's '/' to ':' swap.
    if (code == ':') {
        *mac = '/';
    } else if (code < 0x80) {
        *mac = static_cast<unsigned char>(code);
    } else {
        // Linear search of the 128 entries; the index found plus 0x80 is the Mac Roman byte.
        const UInt16* found = std::find(kMacRomanHigh, kMacRomanHigh + 128, code);
        if (found == kMacRomanHigh + 128) {
            return false;
        }
        *mac = static_cast<unsigned char>(0x80 + (found - kMacRomanHigh));
    }
    return true;
}

// A host name as a Mac name; false when Mac Roman cannot spell it or it is too long.
bool HostNameToMac(const std::string& host, std::string* mac) {
    std::string out;
    for (size_t i = 0; i < host.size();) {
        unsigned char c = 0;
        if (!NextMacChar(host, &i, &c)) {
            return false;
        }
        out += static_cast<char>(c);
    }
    // A host name of 64 ASCII characters gives 64 Mac bytes and is refused, so FolderEntries hides
    // such entries.
    if (out.empty() || out.size() > kMaxSpecName) {
        return false;
    }
    *mac = out;
    return true;
}

// A Mac Roman character as Unicode, case folded.
UChar32 Folded(unsigned char c) {
    // Simple case folding maps one code point to one, so two names compare character by character.
    UChar32 code = c < 0x80 ? c : kMacRomanHigh[c - 0x80];
    return u_foldCase(code, U_FOLD_CASE_DEFAULT);
}

// Two Mac Roman names that are one name to HFS+, which folds case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Equal byte length is required, because folding works per character.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) {
            return false;
        }
    }
    return true;
}

// A host name that is the Mac name to HFS+, which folds case.
bool HostNameIsIgnoringCase(const std::string& host, const std::string& macName) {
    size_t at = 0;
    for (unsigned char wanted : macName) {
        unsigned char c = 0;
        if (at == host.size() || !NextMacChar(host, &at, &c) || Folded(c) != Folded(wanted)) {
            return false;
        }
    }
    // The host name must also be used up, so a host name that only starts with a match is refused.
    return at == host.size();
}

std::string PascalToString(ConstStr255Param name) {
    // A null pointer gives an empty string. The first byte is the length, so at most 255
    // characters follow.
    return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

void StringToPascal(const std::string& text, unsigned char* pascal, size_t capacity) {
    // Cuts to capacity bytes, so pascal must hold capacity + 1 bytes. A 70-byte name with capacity
    // 63 stores length 63 and its first 63 bytes.
    size_t length = std::min(text.size(), capacity);
    pascal[0] = static_cast<unsigned char>(length);
    std::memcpy(pascal + 1, text.data(), length);
}

std::string Join(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash at the root: Join("/", "a") is "/a", and Join("/v", "a") is "/v/a".
    // folder must not be empty, because back() is read.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string HostParent(const std::string& host) {
    size_t slash = host.find_last_of('/');
    // A path whose only slash is the first gives "/": "/a" gives "/", and "/v/a" gives "/v". Paths
    // are expected to be absolute with no trailing slash.
    return slash == 0 ? "/" : host.substr(0, slash);
}

std::string HostLeaf(const std::string& host) {
    // "/v/a" gives "a".
    return host.substr(host.find_last_of('/') + 1);
}

bool IsFolder(const std::string& host) {
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder, and Exists fails for a broken
    // link.
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& host) {
    struct stat info;
    return stat(host.c_str(), &info) == 0;
}

// The caller chooses what a missing path means, for example fnfErr for a file or dirNFErr where a
// folder is expected. Unlisted errors become ioErr.
OSErr ErrorFromErrno(int error, OSErr missing) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return missing;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return wPrErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case ENOTEMPTY:
    case EBUSY:
        return fBsyErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    default:
        return ioErr;
    }
}

// The visible entries of a host folder in catalog order (by name); names Mac Roman cannot spell
// and the companions "._<name>" that hold Finder information and resource forks are not on the
// Mac's side of the folder.
std::vector<std::string> FolderEntries(const std::string& host) {
    std::vector<std::string> names;
    DIR* folder = opendir(host.c_str());
    // A folder that cannot be opened reads as empty.
    if (!folder) {
        return names;
    }
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        std::string mac;
        if (name != "." && name != ".." && name.compare(0, 2, "._") != 0 &&
            HostNameToMac(name, &mac)) {
            names.push_back(name);
        }
    }
    closedir(folder);
    // Byte order of the UTF-8 host names. The indexed PBGetCatInfoSync and FSGetCatalogInfoBulk
    // both count by this order, so an index names the same entry in both while the folder is
    // unchanged.
    std::sort(names.begin(), names.end());
    return names;
}

// NoFolder lets callers tell dirNFErr apart from a name that is free.
enum class EntrySearch { Found, Missing, NoFolder };

// Reads a host folder once for an entry that a Mac name names, ignoring case: the exact name,
// else the first by name of those that differ in case only. NoFolder when the folder is missing
// or not a folder; a folder that cannot be read has no entry found.
EntrySearch FindEntryIgnoringCase(const std::string& folder, const std::string& macName,
                                  std::string* hostName) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) {
        // errno is read right after opendir fails. Other failures, such as EACCES, give Missing.
        return errno == ENOENT || errno == ENOTDIR ? EntrySearch::NoFolder : EntrySearch::Missing;
    }
    const std::string exact = MacNameToHost(macName);
    EntrySearch result = EntrySearch::Missing;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // A Mac Roman character takes one to three bytes of UTF-8.
        if (name.size() < macName.size() || name.size() > 3 * macName.size() ||
            name.compare(0, 2, "._") == 0 || name == "." || name == "..") {
            continue;
        }
        // An exact match stops the search. Otherwise the smallest case-only match is kept, so
        // readdir order does not matter. For "read me", both "Read Me" and "READ ME" match, and
        // "READ ME" wins because 'E' sorts before 'e'.
        if (name == exact) {
            *hostName = name;
            result = EntrySearch::Found;
            break;
        }
        if (HostNameIsIgnoringCase(name, macName) &&
            (result == EntrySearch::Missing || name < *hostName)) {
            *hostName = name;
            result = EntrySearch::Found;
        }
    }
    closedir(listing);
    return result;
}

// The host entry of a folder that a Mac name names: the exact name, else one that differs in
// case only; the name as given when there is none. The entry's status is kept when it exists.
std::string HostEntry(const std::string& folder, const std::string& macName, Item* item) {
    const std::string wanted = MacNameToHost(macName);
    // One lstat of the exact spelling comes first, so the folder is read only when that fails.
    item->found = lstat(Join(folder, wanted).c_str(), &item->entry) == 0;
    if (item->found) {
        return wanted;
    }
    std::string other;
    if (FindEntryIgnoringCase(folder, macName, &other) != EntrySearch::Found) {
        // With no match, the exact host spelling is returned with found false, which names an item
        // still to be made.
        return wanted;
    }
    item->found = lstat(Join(folder, other).c_str(), &item->entry) == 0;
    return other;
}

bool VolumeIndex(SInt16 vRefNum, size_t* index) {
    const auto& volumes = State().volumes;
    // Reference numbers count down from -1: -1 is index 0, -3 is index 2, and 0 means the first
    // volume. Positive numbers are refused.
    size_t candidate = vRefNum == 0 ? 0 : static_cast<size_t>(-(vRefNum + 1));
    if (vRefNum > 0 || candidate >= volumes.size()) {
        return false;
    }
    *index = candidate;
    return true;
}

SInt16 VolumeRefNum(size_t index) {
    // Inverse of VolumeIndex: index 1 gives -2.
    return static_cast<SInt16>(-1 - static_cast<int>(index));
}

bool VolumeByName(const std::string& macName, size_t* index) {
    const auto& volumes = State().volumes;
    for (size_t i = 0; i < volumes.size(); ++i) {
        // Names match ignoring case, and the first volume that matches wins.
        if (SameNameIgnoringCase(volumes[i].name, macName)) {
            *index = i;
            return true;
        }
    }
    return false;
}

bool IsVolumeRoot(const Item& item) {
    // A plain string compare, so item.host must be spelled like the stored root; MacSetVolumes
    // strips trailing slashes for this reason.
    return item.host == State().volumes[item.volume].root;
}

// A path seen for the first time gets the next ID, stored in both maps so FolderPathOf can turn it
// back into a path. IDs follow the path, not the entry, so a moved item is known by a new ID.
SInt32 IdOf(const Item& item) {
    if (IsVolumeRoot(item)) {
        return kRootDirID;
    }
    FilesState& state = State();
    auto found = state.idOfPath.find(item.host);
    if (found != state.idOfPath.end()) {
        return found->second;
    }
    SInt32 id = state.nextId++;
    state.idOfPath[item.host] = id;
    state.pathOfId[id] = item.host;
    return id;
}

// A folder made again later is another folder with another ID, so specs of the old one fail.
void ForgetFolderId(const std::string& host) {
    FilesState& state = State();
    auto found = state.idOfPath.find(host);
    if (found != state.idOfPath.end()) {
        // Both maps lose the entry together, so they stay inverse.
        state.pathOfId.erase(found->second);
        state.idOfPath.erase(found);
    }
}

// The host path of the folder that a volume and directory ID name, without asking the host
// whether it is there.
OSErr FolderPathOf(SInt16 vRefNum, SInt32 dirID, Item* folder) {
    if (!VolumeIndex(vRefNum, &folder->volume)) {
        return nsvErr;
    }
    const std::string& root = State().volumes[folder->volume].root;
    // dirID 0 is taken as the root, like 2.
    if (dirID == kRootDirID || dirID == 0) {
        folder->host = root;
    } else {
        auto found = State().pathOfId.find(dirID);
        if (found == State().pathOfId.end()) {
            return dirNFErr;
        }
        folder->host = found->second;
    }
    return noErr;
}

// The folder that a volume and directory ID name.
OSErr FolderOf(SInt16 vRefNum, SInt32 dirID, Item* folder) {
    OSErr error = FolderPathOf(vRefNum, dirID, folder);
    if (error != noErr) {
        return error;
    }
    // Adds to FolderPathOf a stat check, following links, that the path exists and is a folder.
    return IsFolder(folder->host) ? noErr : dirNFErr;
}

bool ItemOfHostPath(const std::string& host, Item* item) {
    const auto& volumes = State().volumes;
    size_t best = volumes.size();
    for (size_t i = 0; i < volumes.size(); ++i) {
        const std::string& root = volumes[i].root;
        // A path lies in a volume when it equals the root or continues it at a slash, and a root
        // of "/" holds every path. The longest root wins, so "/Volumes/X/a" goes to a volume at
        // "/Volumes/X" rather than one at "/". The path need not exist.
        bool inside = host == root || root == "/" ||
                      (host.compare(0, root.size(), root) == 0 && host[root.size()] == '/');
        if (inside && (best == volumes.size() || root.size() > volumes[best].root.size())) {
            best = i;
        }
    }
    if (best == volumes.size()) {
        return false;
    }
    item->volume = best;
    item->host = host;
    return true;
}

// The FSSpec of an item: the root of a volume is named by its parent ID 1.
bool SpecOf(const Item& item, FSSpec* spec) {
    spec->vRefNum = VolumeRefNum(item.volume);
    std::string name;
    if (IsVolumeRoot(item)) {
        spec->parID = kRootParentID;
        name = State().volumes[item.volume].name;
    } else {
        // IdOf may allocate the parent's ID here; a parent that is the volume root gets 2.
        Item parent{item.volume, HostParent(item.host)};
        spec->parID = IdOf(parent);
        // Fails when the leaf has no Mac Roman spelling or is over 63 bytes.
        if (!HostNameToMac(HostLeaf(item.host), &name)) {
            return false;
        }
    }
    StringToPascal(name, spec->name, kMaxSpecName);
    return true;
}

bool IsValidMacName(const std::string& name) {
    // Colons separate Mac path parts, and "." or ".." would step through host folders, so all
    // three are refused.
    return !name.empty() && name.size() <= kMaxSpecName && name.find(':') == std::string::npos &&
           name != "." && name != "..";
}

// The host path of the folder of an item that an FSSpec names by a valid name (not a volume).
OSErr FolderOfNamedItem(const FSSpec& spec, const std::string& name, Item* folder) {
    if (!IsValidMacName(name)) {
        return bdNamErr;
    }
    return FolderPathOf(spec.vRefNum, spec.parID, folder);
}

// The item an FSSpec names, whether or not it exists; fails when its folder does not exist. An
// item found under its exact name shows that its folder is there: the folder is looked at only
// when the item is not.
OSErr ItemOfSpec(const FSSpec& spec, Item* item) {
    std::string name = PascalToString(spec.name);
    // Parent ID 1 means the spec names a volume by its name, and that volume's root is the item.
    if (spec.parID == kRootParentID) {
        if (!VolumeByName(name, &item->volume)) {
            return nsvErr;
        }
        item->host = State().volumes[item->volume].root;
        item->found = lstat(item->host.c_str(), &item->entry) == 0;
        return noErr;
    }
    Item folder;
    OSErr error = FolderOfNamedItem(spec, name, &folder);
    if (error != noErr) {
        return error;
    }
    item->volume = folder.volume;
    // The exact spelling is tried first with a single lstat.
    item->host = Join(folder.host, MacNameToHost(name));
    item->found = lstat(item->host.c_str(), &item->entry) == 0;
    if (item->found) {
        return noErr;
    }
    // The folder is checked only when the item is missing, to tell dirNFErr apart from a new name.
    if (!IsFolder(folder.host)) {
        return dirNFErr;
    }
    std::string other;
    // A case-only match replaces the path. Otherwise the exact spelling stays with found false,
    // ready for an item to be made.
    if (FindEntryIgnoringCase(folder.host, name, &other) == EntrySearch::Found) {
        item->host = Join(folder.host, other);
        item->found = lstat(item->host.c_str(), &item->entry) == 0;
    }
    return noErr;
}

// The item an FSSpec names for a file to be made: its folder must be there and hold no item of
// that name in any case (dupFNErr). The folder is read once.
OSErr NewItemOfSpec(const FSSpec& spec, Item* item) {
    if (spec.parID == kRootParentID) {
        OSErr error = ItemOfSpec(spec, item);
        // A named volume always exists, so making one is dupFNErr, while an unknown volume name
        // keeps its nsvErr.
        return error == noErr ? dupFNErr : error;
    }
    std::string name = PascalToString(spec.name);
    Item folder;
    OSErr error = FolderOfNamedItem(spec, name, &folder);
    if (error != noErr) {
        return error;
    }
    std::string taken;
    switch (FindEntryIgnoringCase(folder.host, name, &taken)) {
    case EntrySearch::NoFolder:
        return dirNFErr;
    case EntrySearch::Found:
        return dupFNErr;
    case EntrySearch::Missing:
        break;
    }
    item->volume = folder.volume;
    item->host = Join(folder.host, MacNameToHost(name));
    return noErr;
}

// Walks a partial or full path; the result is the item it names, which may not exist (fnfErr).
OSErr ItemOfPath(SInt16 vRefNum, SInt32 dirID, const std::string& path, Item* item) {
    std::string rest = path;
    Item current;
    size_t colon = rest.find(':');
    // A colon after the first character makes a full path, whose first part names a volume, as in
    // "Disk:a:b". A leading colon, or no colon at all, makes the path relative to vRefNum and
    // dirID.
    if (colon != std::string::npos && colon > 0) {
        if (!VolumeByName(rest.substr(0, colon), &current.volume)) {
            return nsvErr;
        }
        current.host = State().volumes[current.volume].root;
        rest = rest.substr(colon + 1);
    } else {
        OSErr error = FolderOf(vRefNum, dirID, &current);
        if (error != noErr) {
            return error;
        }
        if (colon == 0) {
            rest = rest.substr(1);
        }
    }
    // Each further colon steps up one folder; one final colon only marks a folder.
    std::vector<std::string> parts;
    // Empty parts between colons are kept: "a::b" gives "a", "", "b". "a:" gives "a" and "", and
    // the final empty part is dropped below, so "a::" leaves "a", "" and steps up once.
    for (size_t start = 0; !rest.empty() && start <= rest.size();) {
        size_t end = std::min(rest.find(':', start), rest.size());
        parts.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    if (!parts.empty() && parts.back().empty()) {
        parts.pop_back();
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        if (parts[i].empty()) {
            // Stepping above a volume's root is a bad name, not a move to another volume.
            if (IsVolumeRoot(current)) {
                return bdNamErr;
            }
            current.host = HostParent(current.host);
            continue;
        }
        if (!IsValidMacName(parts[i])) {
            return bdNamErr;
        }
        // Each part is matched ignoring case, as on HFS+, and HostEntry also refreshes current's
        // cached status.
        current.host = Join(current.host, HostEntry(current.host, parts[i], &current));
        // Every part but the last must be an existing folder.
        if (!last && !IsFolder(current.host)) {
            return dirNFErr;
        }
    }
    *item = current;
    // The walked path comes back even when its last part is missing, so FSMakeFSSpec can name a
    // file still to be made.
    return Exists(item->host) ? noErr : fnfErr;
}

// Whether an item (the file a link leads to) is open through the File Manager.
bool IsOpen(const Item& item) {
    if (State().openPaths.empty()) {
        return false;
    }
    struct stat info = item.entry;
    // Open paths record the target's device and inode, so a link is replaced by its target's
    // status, and a broken link counts as not open.
    if (S_ISLNK(info.st_mode) && stat(item.host.c_str(), &info) != 0) {
        return false;
    }
    for (const auto& entry : State().openPaths) {
        if (entry.second.device == info.st_dev && entry.second.inode == info.st_ino) {
            return true;
        }
    }
    return false;
}

// The pointer stays valid until that reference number is erased, because std::map keeps its other
// elements in place on insert and erase.
OpenPath* FindOpenPath(SInt16 refNum) {
    auto found = State().openPaths.find(refNum);
    return found == State().openPaths.end() ? nullptr : &found->second;
}

OSErr Position(const OpenPath& path, UInt16 positionMode, SInt64 offset, SInt64* position) {
    SInt64 base = 0;
    // The low two bits choose the base: the start, the mark, or the logical end read from fstat.
    // fsAtMark then ignores the offset.
    switch (positionMode & 3) {
    case fsFromStart:
        break;
    case fsAtMark:
    case fsFromMark:
        base = path.mark;
        break;
    case fsFromLEOF: {
        struct stat info;
        if (fstat(path.fd, &info) != 0) {
            return ioErr;
        }
        base = info.st_size;
        break;
    }
    }
    if ((positionMode & 3) == fsAtMark) {
        offset = 0;
    }
    // Only positions before the start are refused. With the mark at 10, fsFromMark with -11 is
    // posErr and -10 gives 0. Positions past the end pass here.
    if (offset < 0 && -offset > base) {
        return posErr;
    }
    *position = base + offset;
    return noErr;
}

enum class ForkAccess { read, write };

// The open fork behind a reference number, when it was opened for the access asked for, and the
// position in it that a mode and offset name.
OSErr OpenForkAt(SInt16 refNum, ForkAccess access, UInt16 positionMode, SInt64 offset,
                 OpenPath** path, SInt64* position) {
    *path = FindOpenPath(refNum);
    if (!*path) {
        return rfNumErr;
    }
    // Access is checked before the position, so a write through a read-only path reports wrPermErr
    // even when the position is bad.
    if (access == ForkAccess::read && !(*path)->canRead) {
        return afpAccessDenied;
    }
    if (access == ForkAccess::write && !(*path)->canWrite) {
        return wrPermErr;
    }
    return Position(**path, positionMode, offset, position);
}

// Leaves the mark just past what a read or write moved, and reports how much that was.
void FinishTransfer(OpenPath& path, SInt64 position, ByteCount done, ByteCount* actualCount) {
    // With position 100 and 20 bytes moved, the mark becomes 120.
    path.mark = position + static_cast<SInt64>(done);
    if (actualCount) {
        *actualCount = done;
    }
}

// The state behind an FSIterator: the folder's names listed once at open, and the index of the
// next name to hand out. Later changes to the folder are not seen.
struct FolderIterator {
    Item folder;
    std::vector<std::string> names;
    size_t next = 0;
};

// The bytes an FSRef holds: the volume index and the item's ID from IdOf. A ref resolves only
// while that ID is still known.
struct RefContents {
    UInt32 volume;
    SInt32 id;
};

// A test can make a named call return an error of its choice before it does anything; the int32_t
// is narrowed to OSErr.
bool FailArmed(const char* name, OSErr* result) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error)) {
        return false;
    }
    *result = static_cast<OSErr>(error);
    return true;
}

// A folder set by MacSetTemporaryFolder wins. Otherwise the folder is tmp/TemporaryItems.<uid>
// under the first volume's root, for example /tmp/TemporaryItems.501 when that root is "/".
std::string TemporaryFolderHost(uid_t user) {
    const std::string& chosen = State().temporaryFolder;
    if (!chosen.empty()) {
        return chosen;
    }
    return Join(Join(State().volumes.front().root, "tmp"),
                "TemporaryItems." + std::to_string(user));
}

// Makes the temporary folder when asked; it must be a folder of this user that nobody else may
// enter.
OSErr EnsurePrivateFolder(const std::string& host, bool create, uid_t user) {
    struct stat info;
    if (lstat(host.c_str(), &info) != 0) {
        if (!create) {
            return fnfErr;
        }
        std::string parent = HostParent(host);
        if (!Exists(parent)) {
            // Missing ancestors are made first, by recursion, and each one made must pass the same
            // owner and mode checks.
            OSErr error = EnsurePrivateFolder(parent, true, user);
            if (error != noErr) {
                return error;
            }
        }
        // EEXIST is accepted, because the folder may appear between the lstat and the mkdir; the
        // lstat that follows then judges it.
        if (mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) {
            return ErrorFromErrno(errno, dirNFErr);
        }
        if (lstat(host.c_str(), &info) != 0) {
            return ioErr;
        }
    }
    // lstat does not follow links, so a link is refused, as is a folder of another user or one
    // with any group or other permission bit.
    if (!S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 077) != 0) {
        return afpAccessDenied;
    }
    return noErr;
}

std::string ApplicationHostFile() {
    if (!State().applicationFile.empty()) {
        return State().applicationFile;
    }
    char buffer[4096];
    // readlink does not add a terminator, so its returned length bounds the string; on failure the
    // result is empty.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, length) : std::string();
}

} // namespace

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec) {
    OSErr result = noErr;
    if (FailArmed("FSMakeFSSpec", &result)) {
        return result;
    }
    Item item;
    result = ItemOfPath(vRefNum, dirID, PascalToString(fileName), &item);
    // After fnfErr the spec is still filled and names the item to be made; other errors return
    // before the spec is written.
    if (result != noErr && result != fnfErr) {
        return result;
    }
    if (!SpecOf(item, spec)) {
        return bdNamErr;
    }
    return result;
}

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode) {
    OSErr result = noErr;
    if (FailArmed("FSpCreate", &result)) {
        return result;
    }
    Item item;
    result = NewItemOfSpec(*spec, &item);
    if (result != noErr) {
        return result;
    }
    // Temporary files are private to their owner.
    mode_t mode = fileType == 0x54656D70 /* 'Temp' */ ? 0600 : 0666;
    // O_EXCL makes the host refuse an existing exact name; NewItemOfSpec has already refused any
    // case variant.
    int fd = open(item.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        return ErrorFromErrno(errno, dirNFErr);
    }
    close(fd);
    // A new file has no resource fork, whatever a companion left behind says.
    if (creator == 0 && fileType == 0) {
        standin::MacRemoveCompanion(item.host);
    } else if (!standin::MacWriteNewCompanion(item.host, fileType, creator)) {
        // The file is removed again when its companion cannot be written, so a failed create
        // leaves no file.
        unlink(item.host.c_str());
        return ioErr;
    }
    return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, ScriptCode, SInt32* createdDirID) {
    OSErr result = noErr;
    if (FailArmed("FSpDirCreate", &result)) {
        return result;
    }
    Item item;
    // ItemOfSpec resolves an existing entry of any case to its host name, so mkdir then fails with
    // EEXIST, which maps to dupFNErr.
    result = ItemOfSpec(*spec, &item);
    if (result != noErr) {
        return result;
    }
    if (mkdir(item.host.c_str(), 0777) != 0) {
        return ErrorFromErrno(errno, dirNFErr);
    }
    // The new folder's ID is allocated now, from its path.
    if (createdDirID) {
        *createdDirID = IdOf(item);
    }
    return noErr;
}

OSErr FSpDelete(const FSSpec* spec) {
    OSErr result = noErr;
    if (FailArmed("FSpDelete", &result)) {
        return result;
    }
    Item item;
    result = ItemOfSpec(*spec, &item);
    if (result != noErr) {
        return result;
    }
    if (!item.found) {
        return fnfErr;
    }
    // A volume root is never removed, and a file open through any reference number, even through a
    // link, is busy.
    if (IsVolumeRoot(item) || IsOpen(item)) {
        return fBsyErr;
    }
    // item.entry comes from lstat, so a link itself is removed, not its target.
    bool folder = S_ISDIR(item.entry.st_mode);
    int status = folder ? rmdir(item.host.c_str()) : unlink(item.host.c_str());
    if (status != 0) {
        return ErrorFromErrno(errno, fnfErr);
    }
    // Dropping the folder's ID gives a later folder at the same path a new ID; a file's companion
    // is removed with it.
    if (folder) {
        ForgetFolderId(item.host);
    } else {
        standin::MacRemoveCompanion(item.host);
    }
    return noErr;
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum) {
    OSErr result = noErr;
    if (FailArmed("FSpOpenDF", &result)) {
        return result;
    }
    Item item;
    result = ItemOfSpec(*spec, &item);
    if (result != noErr) {
        return result;
    }
    // The file a link leads to is the one opened.
    struct stat info = item.entry;
    if (!item.found || (S_ISLNK(info.st_mode) && stat(item.host.c_str(), &info) != 0) ||
        S_ISDIR(info.st_mode)) {
        return fnfErr;
    }
    // fsRdWrShPerm implies write. fsCurPerm asks for write only when no other writer holds the
    // file and the host allows writing, and falls back to read otherwise.
    bool shared = (permission & fsRdWrShPerm) != 0;
    bool wantsWrite = shared || (permission & fsWrPerm) != 0;
    bool current = (permission & 7) == fsCurPerm;
    // One writer per file, unless every writer shares.
    bool writeTaken = false;
    // Another writer on the same device and inode blocks a write, unless both that path and this
    // request are shared.
    for (const auto& entry : State().openPaths) {
        const OpenPath& other = entry.second;
        if (other.device == info.st_dev && other.inode == info.st_ino && other.canWrite &&
            !(shared && other.sharedWrite)) {
            writeTaken = true;
        }
    }
    if (current) {
        wantsWrite = !writeTaken && access(item.host.c_str(), W_OK) == 0;
    } else if (wantsWrite && writeTaken) {
        return opWrErr;
    }
    int fd = open(item.host.c_str(), (wantsWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        return errno == EACCES ? permErr : ErrorFromErrno(errno, fnfErr);
    }
    // The lowest free number from 1 upward is used, so numbers are reused after FSClose.
    SInt16 number = 1;
    while (State().openPaths.count(number)) {
        ++number;
    }
    // fsCurPerm and shared opens can always read. Otherwise only fsRdPerm grants reading, so an
    // fsWrPerm path cannot read.
    bool canRead = current || shared || (permission & fsRdPerm) != 0;
    State().openPaths[number] = OpenPath{fd, info.st_dev, info.st_ino, canRead, wantsWrite, shared};
    *refNum = number;
    return noErr;
}

OSErr FSClose(SInt16 refNum) {
    OSErr result = noErr;
    if (FailArmed("FSClose", &result)) {
        return result;
    }
    OpenPath* path = FindOpenPath(refNum);
    if (!path) {
        return rfNumErr;
    }
    int status = close(path->fd);
    // The entry is erased even when close fails, so the number is free either way.
    State().openPaths.erase(refNum);
    return status == 0 ? noErr : ioErr;
}

OSErr PBGetCatInfoSync(CInfoPBPtr paramBlock) {
    OSErr result = noErr;
    if (FailArmed("PBGetCatInfoSync", &result)) {
        // Every exit, this one included, also stores its result in ioResult.
        return paramBlock->hFileInfo.ioResult = result;
    }
    HFileInfo& block = paramBlock->hFileInfo;
    Item item;
    // The name is read only for a look-up by name; otherwise it is where the name goes.
    std::string name = block.ioFDirIndex == 0 ? PascalToString(block.ioNamePtr) : std::string();
    // Negative ioFDirIndex, or 0 with no name, describes the folder that ioVRefNum and ioDirID
    // name. 0 with a name looks the name up as a path. A positive value takes that entry of the
    // folder, counting from 1.
    if (block.ioFDirIndex < 0 || (block.ioFDirIndex == 0 && name.empty())) {
        result = FolderOf(block.ioVRefNum, block.ioDirID, &item);
    } else if (block.ioFDirIndex == 0) {
        // Parent ID 1 with a name asks for a volume by its name.
        if (block.ioDirID == kRootParentID) {
            result = VolumeByName(name, &item.volume) ? noErr : nsvErr;
            item.host = result == noErr ? State().volumes[item.volume].root : std::string();
        } else {
            result = ItemOfPath(block.ioVRefNum, block.ioDirID, name, &item);
        }
    } else {
        Item folder;
        result = FolderOf(block.ioVRefNum, block.ioDirID, &folder);
        if (result == noErr) {
            std::vector<std::string> names = FolderEntries(folder.host);
            size_t index = static_cast<size_t>(block.ioFDirIndex);
            // With three entries, index 3 names the third and index 4 is fnfErr.
            result = index <= names.size() ? noErr : fnfErr;
            item = folder;
            if (result == noErr) {
                item.host = Join(folder.host, names[index - 1]);
            }
        }
    }
    if (result != noErr) {
        return block.ioResult = result;
    }
    FSSpec spec;
    if (!SpecOf(item, &spec)) {
        return block.ioResult = bdNamErr;
    }
    // The name is written back only for indexed and folder look-ups; a look-up by name leaves the
    // caller's name as it was.
    if (block.ioNamePtr && block.ioFDirIndex != 0) {
        std::memcpy(block.ioNamePtr, spec.name, spec.name[0] + 1);
    }
    bool folder = IsFolder(item.host);
    block.ioVRefNum = spec.vRefNum;
    block.ioFlAttrib = folder ? kioFlAttribDirMask : 0;
    // ioDirID gets the item's own ID, which is allocated for a file too, and ioFlParID gets its
    // parent's.
    block.ioDirID = IdOf(item);
    block.ioFlParID = spec.parID;
    return block.ioResult = noErr;
}

OSErr PBFlushFileSync(ParmBlkPtr paramBlock) {
    OSErr result = noErr;
    if (FailArmed("PBFlushFileSync", &result)) {
        return paramBlock->ioParam.ioResult = result;
    }
    OpenPath* path = FindOpenPath(paramBlock->ioParam.ioRefNum);
    if (!path) {
        return paramBlock->ioParam.ioResult = rfNumErr;
    }
    // fsync pushes the host file's data to storage, and the result is both stored in ioResult and
    // returned.
    return paramBlock->ioParam.ioResult = fsync(path->fd) == 0 ? noErr : ioErr;
}

OSErr FSGetForkSize(SInt16 forkRefNum, SInt64* forkSize) {
    OSErr result = noErr;
    if (FailArmed("FSGetForkSize", &result)) {
        return result;
    }
    OpenPath* path = FindOpenPath(forkRefNum);
    struct stat info;
    if (!path) {
        return rfNumErr;
    }
    // The size is the host file's length, whatever the mark is.
    if (fstat(path->fd, &info) != 0) {
        return ioErr;
    }
    *forkSize = info.st_size;
    return noErr;
}

OSErr FSSetForkSize(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
    OSErr result = noErr;
    if (FailArmed("FSSetForkSize", &result)) {
        return result;
    }
    OpenPath* path = nullptr;
    SInt64 size = 0;
    // The new length is given as a position: fsFromLEOF with -10 shortens the fork by 10 bytes.
    // Write access is needed.
    result = OpenForkAt(forkRefNum, ForkAccess::write, positionMode, positionOffset, &path, &size);
    if (result != noErr) {
        return result;
    }
    // ftruncate both cuts and extends, filling new bytes with zeros; the mark is left where it
    // was.
    return ftruncate(path->fd, size) == 0 ? noErr : ErrorFromErrno(errno, ioErr);
}

OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                 ByteCount requestCount, void* buffer, ByteCount* actualCount) {
    // Zeroed first, so every failure reports no bytes moved.
    if (actualCount) {
        *actualCount = 0;
    }
    OSErr result = noErr;
    if (FailArmed("FSReadFork", &result)) {
        return result;
    }
    OpenPath* path = nullptr;
    SInt64 position = 0;
    result =
        OpenForkAt(forkRefNum, ForkAccess::read, positionMode, positionOffset, &path, &position);
    if (result != noErr) {
        return result;
    }
    ByteCount done = 0;
    // pread may return fewer bytes than asked, so it loops, and 0 means end of file. Reading at an
    // explicit position leaves the host file offset alone.
    while (done < requestCount) {
        ssize_t count = pread(path->fd, static_cast<char*>(buffer) + done, requestCount - done,
                              position + static_cast<SInt64>(done));
        if (count < 0) {
            return ioErr;
        }
        if (count == 0) {
            break;
        }
        done += static_cast<ByteCount>(count);
    }
    FinishTransfer(*path, position, done, actualCount);
    // A short read reports eofErr together with the bytes it did get. Asking 100 at position 90 of
    // a 150-byte file reads 60, sets the mark to 150 and returns eofErr.
    return done < requestCount ? eofErr : noErr;
}

OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                  ByteCount requestCount, const void* buffer, ByteCount* actualCount) {
    if (actualCount) {
        *actualCount = 0;
    }
    OSErr result = noErr;
    if (FailArmed("FSWriteFork", &result)) {
        return result;
    }
    OpenPath* path = nullptr;
    SInt64 position = 0;
    result =
        OpenForkAt(forkRefNum, ForkAccess::write, positionMode, positionOffset, &path, &position);
    if (result != noErr) {
        return result;
    }
    // Whether Carbon extends a fork for a write that starts past its end is not known here, so
    // such a write is refused; a caller extends the fork with FSSetForkSize first.
    struct stat info;
    if (fstat(path->fd, &info) != 0) {
        return ioErr;
    }
    if (position > info.st_size) {
        return eofErr;
    }
    uint32_t limit = 0;
    // A test may cap the bytes written, and the call then reports only that many as done.
    if (standin::ShouldShorten("FSWriteFork", &limit)) {
        requestCount = std::min<ByteCount>(requestCount, limit);
    }
    ByteCount done = 0;
    while (done < requestCount) {
        ssize_t count = pwrite(path->fd, static_cast<const char*>(buffer) + done,
                               requestCount - done, position + static_cast<SInt64>(done));
        // pwrite may write less than asked, so it loops; a return of zero or less ends the call
        // with the mapped errno.
        if (count <= 0) {
            return ErrorFromErrno(errno, ioErr);
        }
        done += static_cast<ByteCount>(count);
    }
    FinishTransfer(*path, position, done, actualCount);
    return noErr;
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
    OSErr result = noErr;
    if (FailArmed("FSpMakeFSRef", &result)) {
        return result;
    }
    Item item;
    result = ItemOfSpec(*source, &item);
    if (result != noErr) {
        return result;
    }
    // Exists follows links, so a spec of a broken link gives fnfErr.
    if (!Exists(item.host)) {
        return fnfErr;
    }
    // IdOf gives files IDs too, so any item can be named by volume and ID, and the bytes past
    // RefContents stay zero.
    RefContents contents{static_cast<UInt32>(item.volume), IdOf(item)};
    std::memset(newRef, 0, sizeof *newRef);
    std::memcpy(newRef->hidden, &contents, sizeof contents);
    return noErr;
}

namespace {

OSErr ItemOfRef(const FSRef* ref, Item* item) {
    RefContents contents;
    std::memcpy(&contents, ref->hidden, sizeof contents);
    // A volume index from before MacSetVolumes shrank the list is nsvErr, and an ID dropped by
    // ForgetFolderId or MacSetVolumes is fnfErr.
    if (contents.volume >= State().volumes.size()) {
        return nsvErr;
    }
    item->volume = contents.volume;
    if (contents.id == kRootDirID) {
        item->host = State().volumes[contents.volume].root;
    } else {
        auto found = State().pathOfId.find(contents.id);
        if (found == State().pathOfId.end()) {
            return fnfErr;
        }
        item->host = found->second;
    }
    return Exists(item->host) ? noErr : fnfErr;
}

} // namespace

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
    OSErr result = noErr;
    if (FailArmed("FSGetCatalogInfo", &result)) {
        return result;
    }
    // Names and parent refs are not produced, so asking for them is paramErr.
    if (outName || parentRef) {
        return paramErr;
    }
    Item item;
    result = ItemOfRef(ref, &item);
    if (result != noErr) {
        return result;
    }
    // Only valence is filled: the count of visible entries as FolderEntries lists them, or 0 for a
    // file.
    if ((whichInfo & kFSCatInfoValence) && catalogInfo) {
        catalogInfo->valence =
            IsFolder(item.host) ? static_cast<UInt32>(FolderEntries(item.host).size()) : 0;
    }
    if (fsSpec && !SpecOf(item, fsSpec)) {
        return bdNamErr;
    }
    return noErr;
}

OSErr FSOpenIterator(const FSRef* container, FSIteratorFlags iteratorFlags, FSIterator* iterator) {
    OSErr result = noErr;
    if (FailArmed("FSOpenIterator", &result)) {
        return result;
    }
    // Only flat iteration is served.
    if (iteratorFlags != kFSIterateFlat) {
        return paramErr;
    }
    Item folder;
    result = ItemOfRef(container, &folder);
    if (result != noErr) {
        return result;
    }
    if (!IsFolder(folder.host)) {
        return dirNFErr;
    }
    // The names are listed now. The heap object is the FSIterator handed back and lives until
    // FSCloseIterator deletes it and lowers the count.
    auto* opened = new FolderIterator{folder, FolderEntries(folder.host), 0};
    ++State().openIterators;
    *iterator = reinterpret_cast<FSIterator>(opened);
    return noErr;
}

OSErr FSCloseIterator(FSIterator iterator) {
    if (!iterator) {
        return paramErr;
    }
    delete reinterpret_cast<FolderIterator*>(iterator);
    --State().openIterators;
    return noErr;
}

OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
                           Boolean* containerChanged, FSCatalogInfoBitmap whichInfo,
                           FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* specs,
                           HFSUniStr255* names) {
    *actualObjects = 0;
    // The outputs are set before the fail check, so they are defined on every return.
    if (containerChanged) {
        *containerChanged = false;
    }
    OSErr result = noErr;
    if (FailArmed("FSGetCatalogInfoBulk", &result)) {
        return result;
    }
    // Only FSSpecs can be asked for.
    if (!iterator || whichInfo != kFSCatInfoNone || catalogInfos || refs || names) {
        return paramErr;
    }
    auto* walk = reinterpret_cast<FolderIterator*>(iterator);
    // next never passes names.size(), so the subtraction cannot wrap. With 5 names, next 3, a
    // maximum of 10 and a bulk limit of 1, the calls give 1 item, then 1, then errFSNoMoreItems.
    ItemCount count = std::min<ItemCount>(maximumObjects, walk->names.size() - walk->next);
    if (State().bulkLimit > 0) {
        count = std::min(count, State().bulkLimit);
    }
    // A call after the last entry, or one with maximumObjects 0, ends with errFSNoMoreItems.
    if (count == 0) {
        return errFSNoMoreItems;
    }
    for (ItemCount i = 0; i < count; ++i) {
        Item item{walk->folder.volume, Join(walk->folder.host, walk->names[walk->next++])};
        if (specs) {
            // FolderEntries kept only names Mac Roman can spell, so each of these has a spec.
            SpecOf(item, &specs[i]);
        }
    }
    *actualObjects = count;
    return noErr;
}

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum,
                 SInt32* foundDirID) {
    OSErr result = noErr;
    if (FailArmed("FindFolder", &result)) {
        return result;
    }
    // Only the temporary folder on the system disk (kOnSystemDisk or volume -1) is known; anything
    // else is fnfErr.
    if (folderType != kTemporaryFolderType || (vRefNum != kOnSystemDisk && vRefNum != -1)) {
        return fnfErr;
    }
    const uid_t user = getuid();
    std::string host = TemporaryFolderHost(user);
    Item folder;
    // The folder must lie within a volume for it to have a reference number and ID.
    if (!ItemOfHostPath(host, &folder)) {
        return nsvErr;
    }
    // The folder is checked even when it already exists, so one owned by another user, or one
    // others may enter, is refused.
    result = EnsurePrivateFolder(host, createFolder != 0, user);
    if (result != noErr) {
        return result;
    }
    *foundVRefNum = VolumeRefNum(folder.volume);
    *foundDirID = IdOf(folder);
    return noErr;
}

OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath, ConstStr32Param,
                                  ConstStr31Param, AliasHandle* alias) {
    OSErr result = noErr;
    if (FailArmed("NewAliasMinimalFromFullPath", &result)) {
        return result;
    }
    if (fullPathLength <= 0 || !fullPath) {
        return paramErr;
    }
    std::string path(static_cast<const char*>(fullPath), static_cast<size_t>(fullPathLength));
    size_t colon = path.find(':');
    // Only full paths are accepted: they start with a volume name before the first colon, and that
    // volume must exist. The alias is just the path's bytes in a handle.
    if (colon == std::string::npos || colon == 0) {
        return paramErr;
    }
    size_t volume = 0;
    if (!VolumeByName(path.substr(0, colon), &volume)) {
        return nsvErr;
    }
    Handle bytes = NewHandle(fullPathLength);
    if (!bytes) {
        return memFullErr;
    }
    std::memcpy(*bytes, path.data(), path.size());
    *alias = reinterpret_cast<AliasHandle>(bytes);
    return noErr;
}

OSErr ResolveAlias(const FSSpec*, AliasHandle alias, FSSpec* target, Boolean* wasChanged) {
    OSErr result = noErr;
    if (FailArmed("ResolveAlias", &result)) {
        return result;
    }
    if (!alias) {
        return paramErr;
    }
    Handle bytes = reinterpret_cast<Handle>(alias);
    std::string path(*bytes, static_cast<size_t>(GetHandleSize(bytes)));
    if (wasChanged) {
        *wasChanged = false;
    }
    Item item;
    // The stored path is walked again on each call, so the target may now be missing, giving
    // fnfErr with the spec still filled. A full path ignores the volume and folder passed here,
    // and wasChanged is never set to true.
    result = ItemOfPath(0, kRootDirID, path, &item);
    if (result != noErr && result != fnfErr) {
        return result;
    }
    return SpecOf(item, target) ? result : bdNamErr;
}

OSErr GetCurrentProcess(ProcessSerialNumber* psn) {
    // The only known process is kCurrentProcess with a high word of 0, which is the one
    // GetProcessInformation accepts.
    psn->highLongOfPSN = 0;
    psn->lowLongOfPSN = kCurrentProcess;
    return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info) {
    OSErr result = noErr;
    if (FailArmed("GetProcessInformation", &result)) {
        return result;
    }
    const OSErr procNotFound = -600;
    if (!psn || psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess) {
        return procNotFound;
    }
    Item item;
    // The application is the host file set by MacSetApplicationFile, else the running executable,
    // and it must lie within a volume.
    if (!ItemOfHostPath(ApplicationHostFile(), &item)) {
        return fnfErr;
    }
    FSSpec spec;
    if (!SpecOf(item, &spec)) {
        return bdNamErr;
    }
    info->processNumber = *psn;
    if (info->processAppSpec) {
        *info->processAppSpec = spec;
    }
    if (info->processName) {
        // processName holds at most 31 characters, so longer names are cut.
        StringToPascal(PascalToString(spec.name), info->processName, 31);
    }
    return noErr;
}

UInt32 TickCount() {
    FilesState& state = State();
    if (state.manualTicks) {
        return state.ticks;
    }
    // Ticks since the system started, as on the Mac: one count for every process (the steady
    // clock counts from boot here).
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    // Sixty ticks a second: 2500 ms gives 150 ticks. The cast keeps the low 32 bits.
    return static_cast<UInt32>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count() * 60 / 1000);
}

void Delay(UInt32 numTicks, UInt32* finalTicks) {
    FilesState& state = State();
    if (state.manualTicks) {
        state.ticks += numTicks;
    } else {
        // 90 ticks sleep 1500 ms. In manual mode nothing sleeps and the clock moves by exactly
        // numTicks.
        std::this_thread::sleep_for(std::chrono::milliseconds(numTicks * 1000 / 60));
    }
    // The clock is read after the wait, so in manual mode this is the advanced count.
    if (finalTicks) {
        *finalTicks = TickCount();
    }
}

namespace standin {

void MacSetVolumes(const std::vector<std::pair<std::string, std::string>>& volumes) {
    FilesState& state = State();
    state.volumes.clear();
    for (const auto& volume : volumes) {
        std::string root = volume.second;
        // Trailing slashes are stripped so IsVolumeRoot's string compare matches, but a root of
        // "/" is kept as it is.
        while (root.size() > 1 && root.back() == '/') {
            root.pop_back();
        }
        state.volumes.push_back(Volume{volume.first, root});
    }
    // The directory IDs of the old volumes are dropped, so specs and refs that hold them fail.
    // Open paths, iterators and nextId are kept.
    state.idOfPath.clear();
    state.pathOfId.clear();
}

void MacResetVolumes() {
    // Returns to the default single volume; the bulk limit and the tick mode stay as they are.
    MacSetVolumes({{"Macintosh HD", "/"}});
    State().temporaryFolder.clear();
    State().applicationFile.clear();
}

void MacSetTemporaryFolder(const std::string& hostFolder) {
    State().temporaryFolder = hostFolder;
}

void MacSetApplicationFile(const std::string& hostFile) {
    State().applicationFile = hostFile;
}

void MacSetBulkBatchLimit(ItemCount limit) {
    State().bulkLimit = limit;
}

void MacSetManualTicks(bool manual, UInt32 ticks) {
    State().manualTicks = manual;
    State().ticks = ticks;
}

int MacOpenIterators() {
    // Iterators opened and not yet closed.
    return State().openIterators;
}

std::string MacHostPathOf(const FSSpec& spec) {
    Item item;
    // Empty on any error. A missing item in an existing folder still gives its path.
    return ItemOfSpec(spec, &item) == noErr ? item.host : std::string();
}

bool MacSpecOfHostPath(const std::string& hostPath, FSSpec* spec) {
    Item item;
    // False when the path lies within no volume or its leaf has no Mac name; the path need not
    // exist.
    return ItemOfHostPath(hostPath, &item) && SpecOf(item, spec);
}

} // namespace standin
