/*
 * Lays out a resource fork from a list of resources: a 16-byte header padded to byte 256, then the
 * data area, then the map with its type list, reference list and name list. Resources are grouped
 * by type in order of first appearance, and each type's references keep input order. Duplicate
 * type and id pairs, and sizes beyond the format's 24-bit and 16-bit offset fields, throw
 * SourceError.
 */
#include "MacRezFork.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace macrez {

namespace {

constexpr uint32_t kDataOffset = 256;
// Map header: 16-byte header copy, next-map handle (4), file reference (2), attributes (2), type
// list offset (2), name list offset (2).
constexpr uint32_t kMapHeaderSize = 28;
// Type (4), reference count minus one (2), offset of its first reference from the type list start
// (2).
constexpr uint32_t kTypeEntrySize = 8;

// Appends the low `bytes` bytes big-endian, so Put(out, 0x010203, 3) appends 01 02 03; higher
// bytes are dropped.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Patch(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

} // namespace

std::vector<uint8_t> BuildFork(const std::vector<Resource>& resources) {
    std::vector<uint32_t> typeOrder;
    std::map<uint32_t, std::vector<const Resource*>> byType;
    std::set<std::pair<uint32_t, int16_t>> seen;
    for (const Resource& resource : resources) {
        if (!seen.insert({resource.type, resource.id}).second)
            throw SourceError("resource " + TypeToString(resource.type) + " " +
                              std::to_string(resource.id) + " is given twice");
        // byType[...] creates the entry, so empty means this is the type's first resource.
        if (byType[resource.type].empty())
            typeOrder.push_back(resource.type);
        byType[resource.type].push_back(&resource);
    }

    // Data area: each resource's length, then its bytes.
    std::vector<uint8_t> dataArea;
    std::map<const Resource*, uint32_t> dataOffsets;
    for (uint32_t type : typeOrder) {
        for (const Resource* resource : byType[type]) {
            // Offsets count from the data area's start and are written in 3 bytes.
            dataOffsets[resource] = static_cast<uint32_t>(dataArea.size());
            Put(dataArea, resource->data.size(), 4);
            dataArea.insert(dataArea.end(), resource->data.begin(), resource->data.end());
        }
    }
    if (dataArea.size() > 0xFFFFFF)
        throw SourceError("the resources hold more than 16 MB of data");

    // Map: header copy, next-map handle, file reference, attributes, list offsets.
    std::vector<uint8_t> map(kMapHeaderSize, 0);
    // With two types: 2 + 2 * 8 = 18, where that type's references begin.
    const uint32_t typeListSize = 2 + kTypeEntrySize * static_cast<uint32_t>(typeOrder.size());
    std::vector<uint8_t> typeList;
    std::vector<uint8_t> references;
    std::vector<uint8_t> names;
    // With no resources the count minus one wraps to 0xFFFF in two bytes.
    Put(typeList, typeOrder.size() - 1, 2);
    for (uint32_t type : typeOrder) {
        const std::vector<const Resource*>& list = byType[type];
        Put(typeList, type, 4);
        Put(typeList, list.size() - 1, 2);
        Put(typeList, typeListSize + references.size(), 2);
        for (const Resource* resource : list) {
            // Each reference takes 12 bytes: id, name offset or 0xFFFF, attributes, data offset
            // (3) and a zero handle (4).
            Put(references, static_cast<uint16_t>(resource->id), 2);
            if (resource->hasName) {
                Put(references, names.size(), 2);
                names.push_back(static_cast<uint8_t>(resource->name.size()));
                names.insert(names.end(), resource->name.begin(), resource->name.end());
            } else {
                Put(references, 0xFFFF, 2);
            }
            references.push_back(resource->attributes);
            Put(references, dataOffsets[resource], 3);
            Put(references, 0, 4);
        }
    }
    // Measured from the map's start, as is the type list offset of 28.
    const uint32_t nameListOffset =
        kMapHeaderSize + typeListSize + static_cast<uint32_t>(references.size());
    if (nameListOffset > 0xFFFF || names.size() > 0xFFFF)
        throw SourceError("the resource map is larger than 64 KB");
    Patch(map, 24, kMapHeaderSize, 2);
    Patch(map, 26, nameListOffset, 2);
    map.insert(map.end(), typeList.begin(), typeList.end());
    map.insert(map.end(), references.begin(), references.end());
    map.insert(map.end(), names.begin(), names.end());

    const uint32_t mapOffset = kDataOffset + static_cast<uint32_t>(dataArea.size());
    std::vector<uint8_t> header;
    Put(header, kDataOffset, 4);
    Put(header, mapOffset, 4);
    Put(header, dataArea.size(), 4);
    Put(header, map.size(), 4);
    // The map starts with a copy of the fork's header.
    std::copy(header.begin(), header.end(), map.begin());

    std::vector<uint8_t> fork = header;
    fork.resize(kDataOffset, 0);
    fork.insert(fork.end(), dataArea.begin(), dataArea.end());
    fork.insert(fork.end(), map.begin(), map.end());
    return fork;
}

} // namespace macrez
