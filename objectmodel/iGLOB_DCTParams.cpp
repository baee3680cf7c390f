/*
 * Parses DCT filter parameters from PDF objects into FILT_DCTBase structures: the per-component
 * sample values, the quantisation tables and the Huffman tables. Each table or value list may be
 * given as an array or as a string of bytes. Any entry of the wrong type, length or range is
 * refused through iGLOB_FilterError with GLOB_ErrFilterParams. Tables are deduplicated per
 * component: a component whose entry deep-equals an earlier one's reuses that table's index in
 * map. As a result, tables holds only distinct tables, and tableCount counts them.
 */
#include "iGLOB_DCTParams.h"

#include "GLIB_String.h"
#include "GLOB_Name.h"
#include "GLOB_Object.h"
#include "iGLOB_FilterAppenders.h"

#include <vector>

namespace {
// Each quantisation table has 64 values.
const unsigned int kQuantValues = 64;
// The first 16 values of a Huffman entry are the code counts for lengths 1 to 16.
const unsigned int kHuffCounts = 16;
// 16 counts plus at most 256 symbols gives 272 values.
const unsigned int kLongestHuffTable = kHuffCounts + 256;
const int kLargestDCSymbol = 15;

const char* TypeWord(const GLOB_Object& object) {
    return GLOB_Object::GetTypeAsString(object.GetObjType());
}

// This never returns, so each check that calls it needs no else branch.
[[noreturn]] void Refuse(const GLIB_OStringStream& text, int line) {
    iGLOB_FilterError(GLOB_ErrFilterParams, text, line);
}

// An entry without a document equals only a Null entry.
bool SameTable(const GLOB_Object& earlier, const GLOB_Object& entry) {
    if (entry.Impl() == nullptr) {
        return earlier.GetObjType() == GLOB_Object::Null;
    }
    // IsDeepEqual is called only on an entry that has a document.
    return entry.IsDeepEqual(earlier);
}

// The table of component i when an earlier component's entry equals its own; -1 otherwise.
int SharedTable(const GLOB_Object& tables, int i, int stride, int offset, const int* map) {
    // Example: with stride 2 and offset 1, component 2 uses entry 5 and is compared with entries 1
    // and 3.
    const GLOB_Object entry = tables.Get(static_cast<unsigned int>(stride * i + offset));
    for (int j = 0; j < i; ++j) {
        if (SameTable(tables.Get(static_cast<unsigned int>(stride * j + offset)), entry)) {
            // map[j] is already filled because j is less than i, and the first match wins.
            return map[j];
        }
    }
    return -1;
}

void ReadQuantTable(const GLOB_Object& entry, int i, FILT_DCTBase::QuantTableStruct& table) {
    // One text buffer serves every check; only one message is ever written to it because Refuse
    // does not return.
    GLIB_OStringStream text;
    if (entry.GetObjType() == GLOB_Object::Array) {
        // Longer arrays are accepted, but only the first 64 values are used.
        if (entry.Length() < kQuantValues) {
            text << "Expecting QuantTables entry " << i << " array to have a length of "
                 << kQuantValues << "; found: " << entry.Length();
            Refuse(text, __LINE__);
        }
        for (unsigned int k = 0; k < kQuantValues; ++k) {
            const GLOB_Object value = entry.Get(k);
            const GLOB_Object::ObjectType type = value.GetObjType();
            if (type != GLOB_Object::Integer && type != GLOB_Object::Real) {
                text << "Expecting QuantTables entries to be an array of numbers; found "
                     << TypeWord(value) << " in entry " << k << " of QuantTable " << i;
                Refuse(text, __LINE__);
            }
            // Integer and Real entries are both read through AsReal.
            table.values[k] = static_cast<float>(value.AsReal());
        }
    } else if (entry.GetObjType() == GLOB_Object::String) {
        const GLIB_String bytes = entry.AsString();
        if (bytes.size() < kQuantValues) {
            text << "Expecting QuantTables entry " << i << " string to have a length of "
                 << kQuantValues << "; found: " << bytes.size();
            Refuse(text, __LINE__);
        }
        for (unsigned int k = 0; k < kQuantValues; ++k) {
            // Each byte is read as unsigned, so 0xFF gives 255, not -1.
            table.values[k] = static_cast<float>(static_cast<unsigned char>(bytes[k]));
        }
    } else {
        text << "Expecting QuantTables entry " << i
             << " to be an array or string; found: " << TypeWord(entry);
        Refuse(text, __LINE__);
    }
    // The range of a baseline JPEG quantisation value.
    for (unsigned int k = 0; k < kQuantValues; ++k) {
        // The negated form also refuses NaN, which fails both comparisons; a string byte of 0 is
        // refused here too.
        if (!(table.values[k] >= 1.0f && table.values[k] <= 255.0f)) {
            text << "Expecting QuantTables values to be in the range 1-255. Found "
                 << table.values[k] << " in entry " << k << " of QuantTable " << i;
            Refuse(text, __LINE__);
        }
    }
}

// The values of a Huffman table entry: its integers or its bytes.
std::vector<int> HuffValues(const GLOB_Object& entry, int e) {
    GLIB_OStringStream text;
    std::vector<int> values;
    if (entry.GetObjType() == GLOB_Object::Array) {
        const unsigned int n = entry.Length();
        // The length is checked before any value is read, which caps the symbols at 256.
        if (n > kLongestHuffTable) {
            text << "Expecting HuffTables entry " << e << " to have at most " << kLongestHuffTable
                 << " entries; found: " << n;
            Refuse(text, __LINE__);
        }
        for (unsigned int k = 0; k < n; ++k) {
            const GLOB_Object value = entry.Get(k);
            if (value.GetObjType() != GLOB_Object::Integer) {
                text << "Expecting HuffTables entries to be an array of integers; found "
                     << TypeWord(value) << " in entry " << k << " of HuffTable " << e;
                Refuse(text, __LINE__);
            }
            values.push_back(value.AsInteger());
        }
    } else if (entry.GetObjType() == GLOB_Object::String) {
        const GLIB_String bytes = entry.AsString();
        if (bytes.size() > kLongestHuffTable) {
            text << "Expecting HuffTables entry " << e << " to have at most " << kLongestHuffTable
                 << " entries; found: " << bytes.size();
            Refuse(text, __LINE__);
        }
        for (char byte : bytes) {
            // Bytes are taken as unsigned values from 0 to 255.
            values.push_back(static_cast<unsigned char>(byte));
        }
    } else {
        text << "Expecting HuffTables entry " << e
             << " to be an array or string; found: " << TypeWord(entry);
        Refuse(text, __LINE__);
    }
    return values;
}

// Counts and symbols must make a code that libjpeg builds: fewer codes of each length than the
// length allows (the all-ones code stays free), no symbol twice, DC symbols up to 15.
void CheckHuffCode(const std::vector<int>& values, int e, bool dc) {
    GLIB_OStringStream text;
    // room counts the codes still free at the current length: it doubles with each length and
    // loses the codes that length takes. A count equal to room would use the last free code, the
    // all-ones one. Example: two codes of length 1 gives 2 >= 2 and is refused. room never exceeds
    // 65536.
    uint32_t room = 1;
    for (unsigned int length = 0; length < kHuffCounts; ++length) {
        room *= 2;
        const int count = values[length];
        if (count < 0 || static_cast<uint32_t>(count) >= room) {
            text << "Expecting HuffTables entry " << e << " to have codes that fit their lengths;"
                 << " found " << count << " codes of length " << length + 1;
            Refuse(text, __LINE__);
        }
        room -= static_cast<uint32_t>(count);
    }
    // The bounds test comes before seen[symbol], so short-circuiting keeps the index between 0 and
    // 255.
    bool seen[256] = {};
    for (size_t k = kHuffCounts; k < values.size(); ++k) {
        const int symbol = values[k];
        if (symbol < 0 || symbol > (dc ? kLargestDCSymbol : 255) || seen[symbol]) {
            text << "Expecting HuffTables entry " << e << " to have distinct symbols of 0-"
                 << (dc ? kLargestDCSymbol : 255) << "; found " << symbol << " in entry " << k;
            Refuse(text, __LINE__);
        }
        seen[symbol] = true;
    }
}

void ReadHuffTable(const GLOB_Object& entry, int e, bool dc, FILT_DCTBase::HuffTable& table) {
    const std::vector<int> values = HuffValues(entry, e);
    const unsigned int n = static_cast<unsigned int>(values.size());
    GLIB_OStringStream text;
    // The 16 counts must be there before the sum below and CheckHuffCode index values[0..15].
    if (n < kHuffCounts) {
        text << "Expecting HuffTables entry " << e << " to have a length of at least "
             << kHuffCounts << "; found: " << n;
        Refuse(text, __LINE__);
    }
    // The sum is 64-bit, so 16 ints cannot overflow it; negative counts are caught afterwards in
    // CheckHuffCode. Example: counts adding up to 12 need exactly 28 values.
    int64_t total = kHuffCounts;
    for (unsigned int k = 0; k < kHuffCounts; ++k) {
        total += values[k];
    }
    if (total != n) {
        text << "Expecting HuffTables entry " << e << " to have " << total
             << " entries; found: " << n;
        Refuse(text, __LINE__);
    }
    CheckHuffCode(values, e, dc);
    // The table is reset so the symbol slots left unused stay zero.
    table = FILT_DCTBase::HuffTable();
    for (unsigned int k = 0; k < kHuffCounts; ++k) {
        table.counts[k] = static_cast<unsigned char>(values[k]);
    }
    for (unsigned int k = kHuffCounts; k < n; ++k) {
        // Symbols follow the counts; there are at most 256 of them because n is at most 272.
        table.values[k - kHuffCounts] = static_cast<unsigned char>(values[k]);
    }
}
} // namespace

void iGLOB_ParseDCTSamples(const GLOB_Object& params, const GLOB_Name& key, int colors,
                           int* values) {
    GLIB_OStringStream text;
    GLOB_Object entry;
    // If the key is missing, every component gets the value 1.
    if (!params.GetKnown(key, &entry)) {
        for (int i = 0; i < colors; ++i) {
            values[i] = 1;
        }
        return;
    }
    if (entry.GetObjType() == GLOB_Object::Array) {
        // Extra entries are ignored; only the first colors are read.
        if (entry.Length() < static_cast<unsigned int>(colors)) {
            text << "Expecting " << key << " array to have " << colors << " entries. Found "
                 << entry.Length();
            Refuse(text, __LINE__);
        }
        for (int i = 0; i < colors; ++i) {
            const GLOB_Object value = entry.Get(static_cast<unsigned int>(i));
            if (value.GetObjType() != GLOB_Object::Integer) {
                text << "Expecting " << key << " to be an array of integers. Found "
                     << TypeWord(value) << " in entry " << i;
                Refuse(text, __LINE__);
            }
            values[i] = value.AsInteger();
        }
    } else if (entry.GetObjType() == GLOB_Object::String) {
        const GLIB_String bytes = entry.AsString();
        if (bytes.size() < static_cast<size_t>(colors)) {
            text << "Expecting " << key << " string to have a length of " << colors
                 << " characters. Found a length of " << bytes.size() << "characters.";
            Refuse(text, __LINE__);
        }
        for (int i = 0; i < colors; ++i) {
            // Each byte is read as signed, so a byte above 127 becomes negative and fails the
            // range check below; 0x02 gives 2.
            values[i] = static_cast<signed char>(bytes[static_cast<size_t>(i)]);
        }
    } else {
        text << "Expecting " << key
             << " DCT Parameter to be array or string, found: " << TypeWord(entry);
        Refuse(text, __LINE__);
    }
    for (int i = 0; i < colors; ++i) {
        // Array and string values alike must lie between 1 and 4.
        if (values[i] < 1 || values[i] > 4) {
            text << "Expecting " << key << " values to be in the range 1-4. Found " << values[i];
            Refuse(text, __LINE__);
        }
    }
}

// map must hold colors entries and tables room for colors tables, since with no sharing every
// component adds one.
void iGLOB_ParseDCTQuantTables(GLOB_Object tableEntry, int colors, int* map,
                               FILT_DCTBase::QuantTableStruct* tables, int* tableCount) {
    GLIB_OStringStream text;
    if (tableEntry.GetObjType() != GLOB_Object::Array) {
        text << "Expecting QuantTables DCT Parameter to be an array; found: "
             << TypeWord(tableEntry);
        Refuse(text, __LINE__);
    }
    if (tableEntry.Length() < static_cast<unsigned int>(colors)) {
        text << "Expecting QuantTables array to have " << colors
             << " entries; found: " << tableEntry.Length();
        Refuse(text, __LINE__);
    }
    *tableCount = 0;
    for (int i = 0; i < colors; ++i) {
        const int shared = SharedTable(tableEntry, i, 1, 0, map);
        if (shared >= 0) {
            map[i] = shared;
            continue;
        }
        ReadQuantTable(tableEntry.Get(static_cast<unsigned int>(i)), i, tables[*tableCount]);
        // Example: entries A, B, A give tables [A, B], map [0, 1, 0] and a count of 2.
        map[i] = (*tableCount)++;
    }
}

void iGLOB_ParseDCTHuffTables(GLOB_Object tableEntry, int colors, int tableClass, int* map,
                              FILT_DCTBase::HuffTable* tables, int* tableCount) {
    GLIB_OStringStream text;
    if (tableEntry.GetObjType() != GLOB_Object::Array) {
        text << "Expecting HuffTables DCT Parameter to be an array; found: "
             << TypeWord(tableEntry);
        Refuse(text, __LINE__);
    }
    // Each component has two entries, DC then AC, so 3 colors need 6 entries.
    if (tableEntry.Length() < static_cast<unsigned int>(2 * colors)) {
        text << "Expecting HuffTables array to have " << 2 * colors
             << " entries; found: " << tableEntry.Length();
        Refuse(text, __LINE__);
    }
    *tableCount = 0;
    for (int i = 0; i < colors; ++i) {
        // tableClass picks the DC (0) or AC (1) entry of each pair; with class 1, component 1 uses
        // entry 3.
        const int shared = SharedTable(tableEntry, i, 2, tableClass, map);
        if (shared >= 0) {
            map[i] = shared;
            continue;
        }
        const int e = 2 * i + tableClass;
        // Class 0 means DC, whose symbols CheckHuffCode limits to 0 to 15.
        ReadHuffTable(tableEntry.Get(static_cast<unsigned int>(e)), e, tableClass == 0,
                      tables[*tableCount]);
        map[i] = (*tableCount)++;
    }
}
