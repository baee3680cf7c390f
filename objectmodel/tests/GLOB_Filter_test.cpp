// Filter chains: shapes built from Filter and DecodeParms entries, and every refusal's message.
#include "FILT_FilterPipe.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLOB_Filter.h"
#include "GLOB_StreamTestSupport.h"
#include "iGLOB_DCTParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a chain is: its one filter's name, or the pipe's name with its filter count.
std::string Shape(const FILT_Filter* chain) {
    // A null chain means the entries described no filter at all; it is written as "none" so that
    // every case can be compared as a string.
    if (chain == nullptr) {
        return "none";
    }
    // A pipe is reported by its own name and its filter count, e.g. "FILT_FilterPipe of 2" for
    // Flate with a predictor.
    if (const auto* pipe = dynamic_cast<const FILT_FilterPipe*>(chain)) {
        return std::string(pipe->Name()) + " of " + std::to_string(pipe->FilterCount());
    }
    // A chain of a single filter reports that filter's name, e.g. "FILT_FlateDecode" or
    // "FILT_FlateEncode".
    return chain->Name();
}

// One shape case: the Filter and DecodeParms entries, and the expected Shape of the decode chain
// and of the encode chain.
struct ShapeCase {
    const char* name;
    GLOB_Object filter;
    GLOB_Object parms;
    std::string decode;
    std::string encode;
};

// Each row is built twice from the same entries, once to decode and once to encode, and both
// chains are checked by their shape. The null filter with an integer parms entry gives no chain
// and no error, while the refusal test shows that an empty filter array with the same parms is
// refused.
TEST(GLOB_Filter, BuildsTheChainThatTheEntriesDescribe) {
    // Predictor 12 adds a predictor stage after Flate, so one name gives a pipe of 2. Predictor 1
    // adds no stage, so the next case keeps a single filter.
    const GLOB_Object predictor =
        DictObject({{"Predictor", IntObject(12)}, {"Columns", IntObject(5)}});
    // The single predictor dict given for two filters still adds a stage, so Flate plus ASCIIHex
    // makes a pipe of 3. A one-entry [null] array for two filters is accepted.
    const ShapeCase cases[] = {
        {"null filter, parms of a wrong type", GLOB_Object(), IntObject(3), "none", "none"},
        {"empty filter array", ArrayObject({}), GLOB_Object(), "none", "none"},
        {"one name", NameObject("FlateDecode"), GLOB_Object(), "FILT_FlateDecode",
         "FILT_FlateEncode"},
        {"Flate with predictor", NameObject("FlateDecode"), predictor, "FILT_FilterPipe of 2",
         "FILT_FilterPipe of 2"},
        {"Flate with predictor 1", NameObject("FlateDecode"),
         DictObject({{"Predictor", IntObject(1)}}), "FILT_FlateDecode", "FILT_FlateEncode"},
        {"two names", ArrayObject({NameObject("ASCII85Decode"), NameObject("FlateDecode")}),
         GLOB_Object(), "FILT_FilterPipe of 2", "FILT_FilterPipe of 2"},
        {"one dict for two filters",
         ArrayObject({NameObject("FlateDecode"), NameObject("ASCIIHexDecode")}), predictor,
         "FILT_FilterPipe of 3", "FILT_FilterPipe of 3"},
        {"[null] for two filters",
         ArrayObject({NameObject("RunLengthDecode"), NameObject("ASCIIHexDecode")}),
         ArrayObject({GLOB_Object()}), "FILT_FilterPipe of 2", "FILT_FilterPipe of 2"},
        {"DCT", NameObject("DCTDecode"),
         DictObject({{"Colors", IntObject(3)},
                     {"Columns", IntObject(8)},
                     {"Rows", IntObject(8)},
                     {"HSamples", ArrayObject({IntObject(2), IntObject(1), IntObject(1)})},
                     {"VSamples", ArrayObject({IntObject(2), IntObject(1), IntObject(1)})},
                     {"QFactor", IntObject(2)}}),
         "FILT_DCTDecode", "FILT_DCTEncode"},
        {"CCITT", NameObject("CCITTFaxDecode"), DictObject({{"K", IntObject(-1)}}),
         "FILT_CCITTFaxDecode", "FILT_CCITTFaxEncode"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The chain is returned as an owning pointer that may be null, so unique_ptr frees it and
        // Shape handles the null.
        std::unique_ptr<FILT_Filter> decode(
            GLOB_MakeFilterChain(c.filter, c.parms, GLOB_FilterDecode));
        std::unique_ptr<FILT_Filter> encode(
            GLOB_MakeFilterChain(c.filter, c.parms, GLOB_FilterEncode));
        EXPECT_EQ(Shape(decode.get()), c.decode);
        EXPECT_EQ(Shape(encode.get()), c.encode);
    }
}

TEST(GLOB_Filter, CompletesTheParameterArrayInPlace) {
    // The array has one null entry for two filters. The builder is expected to grow and fill this
    // very object, not a copy of it.
    GLOB_Object parms = ArrayObject({GLOB_Object()});
    std::unique_ptr<FILT_Filter> chain(GLOB_MakeFilterChain(
        ArrayObject({NameObject("RunLengthDecode"), NameObject("ASCIIHexDecode")}), parms,
        GLOB_FilterDecode));
    // After the build the array has two entries, and the original null has been replaced by a
    // dictionary too. Callers therefore see their DecodeParms object changed.
    ASSERT_EQ(parms.Length(), 2u);
    EXPECT_EQ(parms.Get(0).GetObjType(), GLOB_Object::Dict);
    EXPECT_EQ(parms.Get(1).GetObjType(), GLOB_Object::Dict);
}

TEST(GLOB_Filter, EncodeChainsRunInReverseSoThatTheirOutputDecodes) {
    const Bytes data = TextLike(20000);
    // The Filter array lists the decode order, ASCII85 first. Encoding runs the other way, Flate
    // then ASCII85, so the raw bytes are ASCII85 text ending with its "~>" end marker.
    GLOB_StreamData stream =
        WrittenStream(ArrayObject({NameObject("ASCII85Decode"), NameObject("FlateDecode")}),
                      GLOB_Object(), GLOB_StreamWriteEncoded, data);
    const std::string raw = ToString(ReadStream(stream, GLOB_StreamReadRaw));
    EXPECT_EQ(raw.substr(raw.size() - 2), "~>");
    // ASCII85 output breaks its lines with carriage returns only, never line feeds.
    EXPECT_EQ(raw.find('\n'), std::string::npos);
    // Lines break at the first group that reaches column 64, with a carriage return.
    const size_t lineEnd = raw.find('\r');
    // Groups are at most five characters long, so the first group to reach column 64 ends at
    // column 68 at most. If there were no break at all, find would return npos and the upper bound
    // would fail.
    EXPECT_GE(lineEnd, 64u);
    EXPECT_LT(lineEnd, 69u);
    // The data decodes back exactly through the whole chain.
    EXPECT_EQ(ReadStream(stream, GLOB_StreamReadDecoded), data);
}

// One refusal case: the entries, the direction to build, and the expected error code with the
// start of its message.
struct RefusalCase {
    const char* name;
    GLOB_Object filter;
    GLOB_Object parms;
    GLOB_FilterType type;
    unsigned long code;
    std::string message;
};

// The base parameters are 3 colours and 16 by 16 samples. Extra entries are put afterwards, so a
// key such as Colors replaces the base value.
GLOB_Object DCTParams(std::initializer_list<std::pair<const char*, GLOB_Object>> extra) {
    GLOB_Object dict =
        DictObject({{"Colors", IntObject(3)}, {"Columns", IntObject(16)}, {"Rows", IntObject(16)}});
    for (const auto& entry : extra) {
        dict.Put(GLOB_Name(entry.first), entry.second);
    }
    return dict;
}

// Each value is inserted at the current length, so the array keeps the order of the vector.
GLOB_Object Integers(std::vector<int> values) {
    GLOB_Object array = ArrayObject({});
    for (int value : values) {
        array.Insert(array.Length(), IntObject(value));
    }
    return array;
}

// Six copies of one table, as many entries as the standard-table test gives for three colours.
GLOB_Object HuffTables(const GLOB_Object& table) {
    return ArrayObject({table, table, table, table, table, table});
}

// Counts of a Huffman table: the given ones first, zeros after.
std::vector<int> Counts(std::vector<int> first) {
    // The vector is padded with zeros to the 16 code-length counts, e.g. {2} becomes 2 followed by
    // fifteen zeros. A longer vector would be cut to 16.
    first.resize(16, 0);
    return first;
}

std::vector<int> Append(std::vector<int> values, const std::vector<int>& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

TEST(GLOB_Filter, RefusesEntriesOfTheWrongShapeWithTheirMessages) {
    const GLOB_Object flate = NameObject("FlateDecode");
    const GLOB_Object dct = NameObject("DCTDecode");
    // Messages are compared only by prefix, so the CCITT case fixes only its start. Several unlike
    // shapes share one code and are told apart by their messages.
    const RefusalCase cases[] = {
        {"abbreviated name", NameObject("Fl"), GLOB_Object(), GLOB_FilterDecode, 1151006,
         "Unrecognized filter: Fl"},
        {"unsupported name after a built one",
         ArrayObject({NameObject("FlateDecode"), NameObject("LZWDecode")}), GLOB_Object(),
         GLOB_FilterDecode, 1151006, "Unrecognized filter: LZWDecode"},
        {"filter of a wrong type", IntObject(1), GLOB_Object(), GLOB_FilterDecode, 1151009,
         "Filter specification must be a name or an array of names; found Integer"},
        {"filter array entry not a name", ArrayObject({flate, IntObject(5)}), GLOB_Object(),
         GLOB_FilterDecode, 1151010, "Filters must be specified as names. Filter 1 was a Integer"},
        {"empty filter array, parms of a wrong type", ArrayObject({}), IntObject(3),
         GLOB_FilterDecode, 1151010,
         "Filter parameters must be a dict or an array of dicts; found Integer"},
        {"parms a name", flate, NameObject("X"), GLOB_FilterDecode, 1151010,
         "Filter parameters must be a dict or an array of dicts; found Name"},
        {"parms entry not a dict", ArrayObject({flate, flate}),
         ArrayObject({DictObject({}), IntObject(7)}), GLOB_FilterEncode, 1151010,
         "Filter parameters must be specified as dictionaries. Filter 1 was a Integer"},
        {"wrong type of a parameter", flate,
         DictObject({{"Predictor", IntObject(12)}, {"Columns", StringObject("5")}}),
         GLOB_FilterDecode, 1151007, "Expecting Columns to be an integer, found a String"},
        {"predictor row too long", flate,
         DictObject({{"Predictor", IntObject(12)},
                     {"Columns", IntObject(1 << 30)},
                     {"Colors", IntObject(4)},
                     {"BitsPerComponent", IntObject(16)}}),
         GLOB_FilterEncode, 1151010,
         "Predictor parameters out of range: Columns 1073741824, Colors 4, BitsPerComponent 16"},
        {"predictor without columns", flate,
         DictObject({{"Predictor", IntObject(2)}, {"Columns", IntObject(0)}}), GLOB_FilterDecode,
         1151010, "Predictor parameters out of range: Columns 0, Colors 1, BitsPerComponent 8"},
        {"DCT without Colors", dct, DictObject({}), GLOB_FilterEncode, 1151008,
         "Unable to find Colors"},
        {"DCT with 5 colours", dct, DCTParams({{"Colors", IntObject(5)}}), GLOB_FilterEncode,
         1151010, "Expecting Colors to be at most 4. Found 5"},
        {"DCT sampling sum", dct,
         DCTParams({{"HSamples", Integers({4, 1, 1})}, {"VSamples", Integers({4, 1, 1})}}),
         GLOB_FilterEncode, 1151010,
         "Sum of products of HSamples and VSamples must be <= 10. Found: 18"},
        {"DCT sampling factor out of range", dct, DCTParams({{"HSamples", Integers({1, 5, 1})}}),
         GLOB_FilterEncode, 1151010, "Expecting HSamples values to be in the range 1-4. Found 5"},
        {"DCT sampling string too short", dct, DCTParams({{"VSamples", StringObject("\1\1")}}),
         GLOB_FilterEncode, 1151010,
         "Expecting VSamples string to have a length of 3 characters. Found a length of "
         "2characters."},
        {"DCT sampling array too short", dct, DCTParams({{"HSamples", Integers({1})}}),
         GLOB_FilterEncode, 1151010, "Expecting HSamples array to have 3 entries. Found 1"},
        {"DCT quantisation tables not an array", dct, DCTParams({{"QuantTables", IntObject(1)}}),
         GLOB_FilterEncode, 1151010,
         "Expecting QuantTables DCT Parameter to be an array; found: Integer"},
        {"DCT quantisation value 0", dct,
         DCTParams({{"QuantTables", ArrayObject({StringObject(std::string(64, '\0')),
                                                 StringObject(std::string(64, '\1')),
                                                 StringObject(std::string(64, '\1'))})}}),
         GLOB_FilterEncode, 1151010,
         "Expecting QuantTables values to be in the range 1-255. Found 0 in entry 0 of "
         "QuantTable 0"},
        {"DCT quantisation value 300", dct,
         DCTParams({{"QuantTables", ArrayObject({Integers(std::vector<int>(64, 300)),
                                                 Integers(std::vector<int>(64, 300)),
                                                 Integers(std::vector<int>(64, 300))})}}),
         GLOB_FilterEncode, 1151010,
         "Expecting QuantTables values to be in the range 1-255. Found 300 in entry 0 of "
         "QuantTable 0"},
        {"Huffman table of 17 zeros", dct,
         DCTParams({{"HuffTables", HuffTables(Integers(std::vector<int>(17, 0)))}}),
         GLOB_FilterEncode, 1151010, "Expecting HuffTables entry 0 to have 16 entries; found: 17"},
        {"Huffman table longer than 272", dct,
         DCTParams({{"HuffTables", HuffTables(Integers(std::vector<int>(273, 1)))}}),
         GLOB_FilterEncode, 1151010,
         "Expecting HuffTables entry 0 to have at most 272 entries; found: 273"},
        {"Huffman table shorter than 16", dct,
         DCTParams({{"HuffTables", HuffTables(StringObject("\1\2"))}}), GLOB_FilterEncode, 1151010,
         "Expecting HuffTables entry 0 to have a length of at least 16; found: 2"},
        {"Huffman code without its all-ones code", dct,
         DCTParams({{"HuffTables", HuffTables(Integers(Append(Counts({2}), {0, 1})))}}),
         GLOB_FilterEncode, 1151010,
         "Expecting HuffTables entry 0 to have codes that fit their lengths; found 2 codes of "
         "length 1"},
        {"Huffman DC symbol above 15", dct,
         DCTParams({{"HuffTables", HuffTables(Integers(Append(Counts({1}), {16})))}}),
         GLOB_FilterEncode, 1151010,
         "Expecting HuffTables entry 0 to have distinct symbols of 0-15; found 16 in entry 16"},
        {"CCITT decoder refusing its parameters", NameObject("CCITTFaxDecode"),
         DictObject({{"EndOfBlock", BoolObject(false)}}), GLOB_FilterDecode, 1151010,
         "CCITTFax: parameters refused: "},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CaughtError error =
            CatchError([&] { delete GLOB_MakeFilterChain(c.filter, c.parms, c.type); });
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message.substr(0, c.message.size()), c.message);
    }
}

TEST(GLOB_Filter, AcceptsTheShortestHuffmanTableAndSharesEqualTables) {
    std::unique_ptr<FILT_Filter> chain(GLOB_MakeFilterChain(
        NameObject("DCTDecode"),
        DCTParams({{"HuffTables", HuffTables(Integers(std::vector<int>(16, 0)))}}),
        GLOB_FilterEncode));
    // Sixteen zero counts and no symbols is the shortest table the builder accepts.
    EXPECT_NE(chain, nullptr);

    const GLOB_Object a = Integers(std::vector<int>(64, 16));
    // Each of the 64 bytes is 0xC8, which the parser must read as 200 and not as a negative char.
    const GLOB_Object b = StringObject(std::string(64, '\xC8'));
    int map[4] = {};
    FILT_DCTBase::QuantTableStruct tables[4];
    int count = 0;
    // Equal tables are stored once. map gives each of the four entries the index of its stored
    // table, so a, a, b, b gives {0, 0, 1, 1} and a count of 2.
    iGLOB_ParseDCTQuantTables(ArrayObject({a, a, b, b}), 4, map, tables, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::vector<int>(map, map + 4), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(tables[0].values[0], 16.0f);
    EXPECT_EQ(tables[1].values[63], 200.0f) << "string tables hold unsigned bytes";
}

// The typical Huffman tables of the JPEG standard (ITU-T T.81, Annex K.3): 16 code-length
// counts, then the symbols.
const std::vector<int> kLuminanceDC = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0,  0,
                                       0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// 16 counts that sum to 12, then the DC symbols 0-11, the same layout as the luminance table.
const std::vector<int> kChrominanceDC = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,  0,
                                         0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The counts sum to 162, the last one being 0x7d. The 162 symbols follow, so symbol index 161 is
// the last one, 0xfa.
const std::vector<int> kLuminanceAC = {
    0,    2,    1,    3,    3,    2,    4,    3,    5,    5,    4,    4,    0,    0,    1,
    0x7d, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
    0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15,
    0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a,
    0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
    0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2,
    0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
// The counts sum to 43 + 0x77 = 162, so this table also holds 162 symbols.
const std::vector<int> kChrominanceAC = {
    0,    2,    1,    2,    4,    4,    3,    4,    7,    5,    4,    4,    0,    1,    2,
    0x77, 0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07,
    0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23,
    0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17,
    0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43,
    0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a,
    0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79,
    0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9,
    0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6,
    0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Each integer becomes one char, so values above 127 are stored in the char's bytes and read back
// unsigned, as the quantisation test checks.
GLOB_Object Bytestring(std::vector<int> values) {
    return StringObject(std::string(values.begin(), values.end()));
}

// libjpeg's default tables are the standard's, so giving them must change nothing.
TEST(GLOB_Filter, AcceptsTheStandardHuffmanTablesAsIntegersAndAsStrings) {
    // 16 by 16 samples of 3 colours, matching the sizes that DCTParams sets.
    const Bytes image = PseudoRandom(16 * 16 * 3, 9);
    const GLOB_Object dct = NameObject("DCTDecode");
    GLOB_StreamData withDefaults =
        WrittenStream(dct, DCTParams({}), GLOB_StreamWriteEncoded, image);
    // The raw bytes encoded with libjpeg's default tables, the reference for both forms below.
    const Bytes plain = ReadStream(withDefaults, GLOB_StreamReadRaw);
    const struct {
        const char* name;
        GLOB_Object (*table)(std::vector<int>);
    } forms[] = {{"integers", Integers}, {"strings", Bytestring}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const GLOB_Object lumaDC = form.table(kLuminanceDC);
        const GLOB_Object lumaAC = form.table(kLuminanceAC);
        const GLOB_Object chromaDC = form.table(kChrominanceDC);
        const GLOB_Object chromaAC = form.table(kChrominanceAC);
        // A DC and AC pair for luminance, then the chrominance pair twice, once for each of the
        // other two colours.
        const GLOB_Object tables =
            ArrayObject({lumaDC, lumaAC, chromaDC, chromaAC, chromaDC, chromaAC});
        int map[4] = {};
        FILT_DCTBase::HuffTable ac[4];
        int count = 0;
        iGLOB_ParseDCTHuffTables(tables, 3, 1, map, ac, &count);
        EXPECT_EQ(count, 2);
        // Component 0 uses the luminance tables. Components 1 and 2 get equal chrominance tables,
        // so they share index 1 and only 2 tables are kept.
        EXPECT_EQ(std::vector<int>(map, map + 3), (std::vector<int>{0, 1, 1}));
        // The AC tables hold the luminance AC table's counts and symbols: its last count is 0x7d,
        // and its last symbol, at index 161, is 0xfa.
        EXPECT_EQ(ac[0].counts[15], 0x7d);
        EXPECT_EQ(ac[0].values[161], 0xfa);

        GLOB_StreamData stream =
            WrittenStream(dct, DCTParams({{"HuffTables", tables}}), GLOB_StreamWriteEncoded, image);
        // Giving the standard tables explicitly must encode the same bytes as the defaults.
        EXPECT_EQ(ReadStream(stream, GLOB_StreamReadRaw), plain);
    }
}

// Messages kept by RecordWarnings. The test clears them first, so only the warnings of its own
// build are counted.
std::vector<std::string> gWarnings;

// Only warnings are kept. Each wide character is narrowed to a char, which keeps these plain-text
// messages as they are.
void RecordWarnings(GLIB_SEVERITY severity, const wchar_t* message, const char*, int) {
    if (severity == GLIB_WARNING) {
        gWarnings.push_back(std::string(message, message + std::wcslen(message)));
    }
}

TEST(GLOB_Filter, CCITTWarnsOfWhatItDoesNotSupportAndBuildsAllTheSame) {
    gWarnings.clear();
    // The recording handler is set just for the build and restored at once, so later logging goes
    // back to the previous handler.
    const GLIB_LogHandlerPtr previous = GLIB_LogMessage::SetHandler(RecordWarnings);
    std::unique_ptr<FILT_Filter> chain(GLOB_MakeFilterChain(
        NameObject("CCITTFaxDecode"),
        DictObject({{"K", IntObject(2)}, {"DamagedRowsBeforeError", IntObject(3)}}),
        GLOB_FilterDecode));
    GLIB_LogMessage::SetHandler(previous);
    // Despite both warnings, the decoder is still built as a single filter.
    EXPECT_EQ(Shape(chain.get()), "FILT_CCITTFaxDecode");
    const std::vector<std::string> expected = {
        "CCITTFax: K value of 2 (G3-2D) not supported",
        "CCITTFax: non zero DamagedRowsBeforeError not supported, ignoring"};
    // The vector comparison also fixes the order: the K warning comes first, then the one for
    // DamagedRowsBeforeError.
    EXPECT_EQ(gWarnings, expected);
}

} // namespace
