/*
 * Finds the version resource, numeric type 16, either in a module registered under the Windows
 * path or by reading the .res file that path maps to. It hands out a buffer twice the resource's
 * size, with the raw block in the first half and zeros in the second. VerQueryValueA walks that
 * block as a tree of nodes, each with a length, a value length, a type and a UTF-16 key, and
 * matches path segments against keys without regard to ASCII case. Text values are converted to
 * code page 1252 and written into the second half at the same offset as the wide text, so a query
 * needs a block laid out by GetFileVersionInfoA.
 */
#include "WinResources.h"

#include "StandInFaults.h"
#include "WinFiles.h"
#include "WinResFile.h"
#include "WinText.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::wstring WideOf(LPCSTR text) {
    // With count -1 the length includes the terminator; the resize drops it again.
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// Little-endian 16-bit read; the caller keeps at + 1 inside the block.
WORD WordAt(const uint8_t* block, size_t at) {
    return static_cast<WORD>(block[at] | (block[at + 1] << 8));
}

size_t Align4(size_t at) {
    // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
    return (at + 3) / 4 * 4;
}

// The version resource of the file: from a registered module or a .res file. False when there
// is none or it is damaged (its length word claims more than its data).
bool VersionResource(LPCSTR fileName, std::vector<uint8_t>* raw) {
    const std::wstring windowsPath = WideOf(fileName);
    std::vector<standin::WinResourceEntry> ownEntries;
    const std::vector<standin::WinResourceEntry>* entries = nullptr;
    if (HMODULE module = standin::WinModuleNamed(windowsPath)) {
        entries = &module->entries;
    } else {
        std::ifstream in(standin::WinHostPathOf(windowsPath), std::ios::binary);
        if (!in) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        if (!standin::WinReadResFile(bytes, &ownEntries)) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return false;
        }
        entries = &ownEntries;
    }
    // Only the first version entry is used.
    for (const standin::WinResourceEntry& entry : *entries) {
        if (entry.type.isNumber && entry.type.number == 16) {
            // The block's own length word must lie between 6, the header size, and the entry's
            // data size.
            if (entry.data.size() < 6 || WordAt(entry.data.data(), 0) > entry.data.size() ||
                WordAt(entry.data.data(), 0) < 6) {
                SetLastError(ERROR_INVALID_DATA);
                return false;
            }
            *raw = entry.data;
            return true;
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
}

// One node of a version block: length, value length, type, key, then value and children.
struct Node {
    // start and end bound the node; value is the offset of its value and valueBytes the value's
    // size; children is where the first child may begin.
    size_t start = 0;
    size_t end = 0;
    WORD type = 0;
    std::u16string key;
    size_t value = 0;
    size_t valueBytes = 0;
    size_t children = 0;
};

bool ReadNode(const uint8_t* block, size_t start, size_t limit, Node* node) {
    if (start + 6 > limit)
        return false;
    // A length below 6, or one that runs past the parent's end, rejects the node.
    const size_t length = WordAt(block, start);
    if (length < 6 || start + length > limit)
        return false;
    node->start = start;
    node->end = start + length;
    const WORD valueLength = WordAt(block, start + 2);
    node->type = WordAt(block, start + 4);
    size_t at = start + 6;
    node->key.clear();
    // The key ends at a 0 unit inside the node; a key without one counts as damaged.
    while (true) {
        if (at + 2 > node->end)
            return false;
        WORD unit = WordAt(block, at);
        at += 2;
        if (unit == 0)
            break;
        node->key += static_cast<char16_t>(unit);
    }
    // Example: for a node at 0 with a three-unit key, the key fills 6 to 12 and its 0 sits at 12.
    // That leaves at at 14, so the value starts at Align4(14) = 16.
    node->value = Align4(at);
    // Type 1 marks text, whose value length counts 16-bit units, so its bytes are twice that;
    // other types count bytes.
    node->valueBytes = node->type == 1 ? 2u * valueLength : valueLength;
    if (node->value > node->end || node->valueBytes > node->end - node->value)
        return false;
    // Children start at the next 4-byte boundary after the value, capped at the node's end for a
    // node whose padding is cut short.
    node->children = std::min(Align4(node->value + node->valueBytes), node->end);
    return true;
}

bool SameKey(const std::u16string& key, const std::string& name) {
    if (key.size() != name.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // Only ASCII key units can match; any unit from 0x80 up makes the keys differ.
        if (key[i] >= 0x80 || std::tolower(static_cast<int>(key[i])) !=
                                  std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

} // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    if (handle)
        *handle = 0;
    int32_t error = 0;
    if (standin::ShouldFail("GetFileVersionInfoSizeA", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return 0;
    }
    std::vector<uint8_t> raw;
    if (!fileName || !VersionResource(fileName, &raw))
        return 0;
    SetLastError(ERROR_SUCCESS);
    // Twice the raw size: the second half is room for the narrow copies of texts that
    // VerQueryValueA writes later.
    return static_cast<DWORD>(2 * raw.size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
    std::vector<uint8_t> raw;
    if (!fileName || !data || !VersionResource(fileName, &raw))
        return FALSE;
    if (length < 2 * raw.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = static_cast<uint8_t*>(data);
    std::memcpy(out, raw.data(), raw.size());
    // The second half starts zeroed.
    std::memset(out + raw.size(), 0, raw.size());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    if (length)
        *length = 0;
    if (!block || !subBlock || !buffer || !length)
        return FALSE;
    auto* bytes = static_cast<uint8_t*>(const_cast<void*>(block));
    // The root's length word bounds every read of the walk.
    const size_t blockLength = WordAt(bytes, 0);
    Node node;
    if (!ReadNode(bytes, 0, blockLength, &node))
        return FALSE;
    std::string path(subBlock);
    size_t at = 0;
    // Segments are split at backslashes and empty ones are skipped. So "\" and "" both leave the
    // root selected, and "\A\B" takes two steps.
    while (at < path.size()) {
        size_t next = path.find('\\', at);
        if (next == std::string::npos)
            next = path.size();
        const std::string name = path.substr(at, next - at);
        at = next + 1;
        if (name.empty())
            continue;
        Node child;
        bool found = false;
        // Siblings follow each other at 4-byte boundaries. A damaged sibling ends the query with
        // FALSE even when a later one would match.
        for (size_t c = node.children; c < node.end; c = Align4(child.end)) {
            if (!ReadNode(bytes, c, node.end, &child))
                return FALSE;
            if (SameKey(child.key, name)) {
                found = true;
                break;
            }
        }
        if (!found)
            return FALSE;
        node = child;
    }
    // Non-text values are answered in place, the root's fixed info among them.
    if (node.type != 1) {
        *buffer = bytes + node.value;
        *length = static_cast<UINT>(node.valueBytes);
        return TRUE;
    }
    // Text: its narrow copy goes to the second half of the buffer, at the same offset.
    std::vector<WCHAR> wide;
    // Reads units until a 0 unit or the end of the value.
    for (size_t i = node.value; i + 2 <= node.value + node.valueBytes; i += 2) {
        WORD unit = WordAt(bytes, i);
        if (unit == 0)
            break;
        wide.push_back(static_cast<WCHAR>(unit));
    }
    static char empty[1] = {'\0'};
    // An empty text answers a shared static empty string and leaves the length at 0.
    if (wide.empty()) {
        *buffer = empty;
        return TRUE;
    }
    // The narrow text needs at most one byte per unit, so it fits, with its NUL, inside the
    // value's mirrored span. For example, 5 units in 10 bytes need at most 6 bytes.
    char* narrow = reinterpret_cast<char*>(bytes + blockLength + node.value);
    int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow,
                                      static_cast<int>(wide.size()), nullptr, nullptr);
    narrow[written] = '\0';
    *buffer = narrow;
    *length = static_cast<UINT>(written + 1);
    return TRUE;
}
