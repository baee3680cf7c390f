// The CCITT fax decoding loop and raster output of FILT_CCITTFaxDecode.
#include "FILT_CCITTCodeTree.h"
#include "FILT_CCITTCodes.h"
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxInput.h"
#include "FILT_CCITTPeekTables.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kFile = "FILT_CCITTFaxCore";
constexpr int kMaxCodeBits = 64; // enough to tell any code's length; fill zeros go beyond it

struct LeadZeros {
    unsigned char count[256];
};

constexpr LeadZeros MakeLeadZeros() {
    LeadZeros table{};
    for (int byte = 0; byte < 256; ++byte) {
        int zeros = 0;
        while (zeros < 8 && (byte & (0x80 >> zeros)) == 0) {
            ++zeros;
        }
        table.count[byte] = static_cast<unsigned char>(zeros);
    }
    return table;
}

// The eight bytes at p as one word, the first byte most significant.
inline uint64_t LoadBigEndian64(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// Stores the word with its most significant byte first.
inline void StoreBigEndian64(unsigned char* p, uint64_t word) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    std::memcpy(p, &word, sizeof word);
}

} // namespace

// Zero bits before the first one bit of each byte value (8 for 0).
extern const LeadZeros FILT_g8BitLeadZero;
const LeadZeros FILT_g8BitLeadZero = MakeLeadZeros();

void FILT_CCITTFaxDecode::Decode(Input& in, unsigned char*& out, unsigned char* outEnd,
                                 const char*& errorText) {
    using Tree = FILT_CCITTCodeTree;
    using namespace FILT_CCITTCodes;
    const Tree& modeTree = Tree::ModeTree();
    const Tree* const runTrees[2] = {&Tree::RunTree(0), &Tree::RunTree(1)};

    // The hot state lives in locals while the loop runs (stores into the line arrays could
    // otherwise alias the members) and goes back into the members whenever the loop stops.
    int bitsLeft;
    int accum;
    int32_t* a;
    int32_t* aLimit;
    int32_t* b;
    int32_t* bSentinel;
    int color;
    int refColor;
    unsigned int current = in.current;
    const unsigned char* next = in.next;
    const unsigned char* const end = in.end;
    const unsigned char* const callStart = in.next; // the held byte is not before it
    auto load = [&] {
        bitsLeft = m_bitsLeft;
        accum = m_accumWidth;
        a = m_a;
        aLimit = m_aLimit;
        b = m_b;
        bSentinel = m_bSentinel;
        color = m_color;
        refColor = m_refColor;
    };
    auto store = [&] {
        m_bitsLeft = bitsLeft;
        m_accumWidth = accum;
        m_a = a;
        m_b = b;
        m_color = color;
        m_refColor = refColor;
        in.current = current;
        in.next = next;
    };

    // After an EOL the tree's length is not to be trusted (fill zeros may precede it): the EOL's
    // one bit is the first one bit of the current byte.
    auto afterEol = [&] {
        ++m_eolCount;
        bitsLeft = 7 - FILT_g8BitLeadZero.count[current];
        m_encodedByteAlign = false;
    };
    // Advances to the next input byte; false when none is left.
    auto advance = [&] {
        if (next == end) {
            return false;
        }
        current = *next++;
        bitsLeft = 8;
        return true;
    };
    // Reads the rest of a code that straddles bytes; false when the input runs out first.
    auto continueCode = [&](const Tree& tree, int& value) {
        int state = m_treeState;
        int codeBits = m_codeBits;
        for (;;) {
            if (next == end) {
                m_treeState = state;
                m_codeBits = codeBits;
                return false;
            }
            current = *next++;
            const Tree::Entry entry = tree.Next(state, current);
            if (Tree::IsResult(entry)) {
                const FILT_CCITTCodeResult result = Tree::Result(entry);
                value = result.value;
                bitsLeft = 8 - (result.length - codeBits);
                return true;
            }
            codeBits = codeBits + 8 < kMaxCodeBits ? codeBits + 8 : kMaxCodeBits;
            state = entry;
        }
    };
    auto appendChange = [&](int32_t column) { // false when the line array is full
        if (a >= aLimit) {
            return false;
        }
        *++a = column;
        return true;
    };

    // Moves b to b1, the first changing element right of a0 of the colour opposite a0's.
    auto findB1 = [&] {
        for (;;) {
            if (b + 1 >= bSentinel) {
                errorText = "FILT_CCittFaxDecode error : Reference line exhausted";
                return false;
            }
            if (refColor != color && *b > accum) {
                return true;
            }
            ++b;
            refColor ^= 1;
        }
    };
    // Reads one bit; false, with the decoder waiting in suspendState, when no input is left.
    auto takeBit = [&](int suspendState, bool& bit) {
        if (bitsLeft == 0 && !advance()) {
            m_state = suspendState;
            return false;
        }
        --bitsLeft;
        bit = ((current >> bitsLeft) & 1) != 0;
        return true;
    };
    // The tag bit of a K > 0 line: 1 one-dimensional, 0 two-dimensional. The K limit only warns:
    // producers exceed it, and other readers let the tag bit decide.
    auto takeTag = [&](bool oneD) {
        m_oneDLine = oneD;
        if (oneD) {
            m_kCountdown = m_k;
        } else if (m_kCountdown > 0 && --m_kCountdown == 0) {
            Warn("More than K-1 consecutive 2-D lines encountered on line %d", m_rowCount + 1);
        }
    };

    load();
    int step = m_state;
    int value = 0;
    auto run = [&] {
        for (;;) {
            switch (step) {
            case TWO_D: {
                if (accum >= m_numColumns) {
                    step = LINE_END;
                    break;
                }
                if (end - next > 8 && (bitsLeft == 0 || next > callStart)) {
                    QuickLine q{bitsLeft > 0 ? next - 1 : next,
                                bitsLeft > 0 ? 8 - bitsLeft : 0,
                                accum,
                                a,
                                aLimit,
                                b,
                                bSentinel,
                                color,
                                refColor};
                    const unsigned char* const from = q.p;
                    step = QuickTwoD(q, end);
                    accum = q.accum;
                    a = q.a;
                    b = q.b;
                    color = q.color;
                    refColor = q.refColor;
                    if (q.offset > 0) {
                        current = *q.p;
                        next = q.p + 1;
                        bitsLeft = 8 - q.offset;
                    } else if (q.p > from) {
                        current = q.p[-1];
                        next = q.p;
                        bitsLeft = 0;
                    }
                    if (step != TWO_D) {
                        break;
                    }
                }
                if (bitsLeft == 0 && !advance()) {
                    m_state = TWO_D;
                    return;
                }
                if (!findB1()) {
                    return;
                }
                const Tree::Entry entry = modeTree.First(bitsLeft, current);
                if (Tree::IsResult(entry)) {
                    const FILT_CCITTCodeResult result = Tree::Result(entry);
                    bitsLeft -= result.length;
                    value = result.value;
                    step = MODE_CODE;
                } else {
                    m_codeBits = bitsLeft;
                    bitsLeft = 0;
                    m_treeState = entry;
                    step = MODE_CONTINUED;
                }
                break;
            }
            case MODE_CONTINUED:
                if (!continueCode(modeTree, value)) {
                    m_state = MODE_CONTINUED;
                    return;
                }
                step = MODE_CODE;
                break;
            case MODE_CODE:
                switch (value) {
                case V0:
                case VR1:
                case VR2:
                case VR3:
                case VL1:
                case VL2:
                case VL3: {
                    static const int kOffset[7] = {0, 1, 2, 3, -1, -2, -3};
                    const int32_t a1 = b[0] + kOffset[value];
                    if (!appendChange(a1)) {
                        errorText =
                            "FILT_CCittFaxDecode error : Too many changing elements in line";
                        return;
                    }
                    accum = a1;
                    color ^= 1;
                    if (value <= VL1) {
                        ++b;
                        refColor ^= 1;
                    } else if (b > m_bLine + 1) {
                        --b;
                        refColor ^= 1;
                    }
                    step = TWO_D;
                    break;
                }
                case PASS:
                    accum = b[1];
                    b += 2;
                    step = TWO_D;
                    break;
                case HORIZONTAL:
                    m_horizRuns = 0;
                    step = RUN_CODE;
                    break;
                case EOL:
                    afterEol();
                    if (accum >= 0) {
                        errorText = "FILT_CCittFaxDecode error : Unexpected EOL encountered";
                        return;
                    }
                    if (m_eolCount == 1) {
                        step = m_k < 0 ? TWO_D : TAG_BIT;
                    } else if (!m_endOfBlock) {
                        errorText = "FILT_CCittFaxDecode error : Unexpected EOFB encountered";
                        return;
                    } else if (m_k > 0 && m_eolCount < 6) {
                        step = TAG_BIT;
                    } else {
                        m_state = ENDED;
                        return;
                    }
                    break;
                case INVALID:
                    errorText = "FILT_CCittFaxDecode error : Invalid G4 code encountered";
                    return;
                default:
                    std::snprintf(m_errorText, sizeof m_errorText,
                                  "FILT_CCittFaxDecode error : INTERNAL ERROR - Unexpected G4 code "
                                  "encountered: %d",
                                  value);
                    errorText = m_errorText;
                    return;
                }
                break;
            case TAG_BIT: {
                bool oneD = false;
                if (!takeBit(TAG_BIT, oneD)) {
                    return;
                }
                takeTag(oneD);
                step = oneD ? RUN_CODE : TWO_D;
                break;
            }
            case LINE_START: {
                // Zeros up to the next one bit tell an EOL (eleven or more, fill included) from
                // a tag 0 followed by the leading zeros of the line's first mode code (at most
                // six); no zero at all is a tag 1.
                bool one = false;
                while (!one) {
                    if (!takeBit(LINE_START, one)) {
                        return;
                    }
                    if (!one && m_zeroCount < kEolZeros) {
                        ++m_zeroCount;
                    }
                }
                const int zeros = m_zeroCount;
                m_zeroCount = 0;
                if (zeros >= kEolZeros) {
                    afterEol();
                    if (m_eolCount > 1 && !m_endOfBlock) {
                        errorText = "Unexpected EOL encountered";
                        return;
                    }
                    if (m_eolCount >= 6) {
                        m_state = ENDED;
                        return;
                    }
                    step = TAG_BIT;
                    break;
                }
                if (zeros == 0) {
                    takeTag(true);
                    step = RUN_CODE;
                    break;
                }
                takeTag(false);
                // The mode code so far: zeros - 1 zeros and a one.
                if (zeros == 2 || zeros == 5 || zeros == 6) {
                    m_zeroCount = zeros;
                    step = TAG_MODE_BIT;
                    break;
                }
                if (!findB1()) {
                    return;
                }
                value = zeros == 1 ? V0 : zeros == 3 ? HORIZONTAL : zeros == 4 ? PASS : INVALID;
                step = MODE_CODE;
                break;
            }
            case TAG_MODE_BIT: {
                bool right = false;
                if (!takeBit(TAG_MODE_BIT, right)) {
                    return;
                }
                const int zeros = m_zeroCount;
                m_zeroCount = 0;
                if (!findB1()) {
                    return;
                }
                if (zeros == 2) {
                    value = right ? VR1 : VL1;
                } else if (zeros == 5) {
                    value = right ? VR2 : VL2;
                } else {
                    value = right ? VR3 : VL3;
                }
                step = MODE_CODE;
                break;
            }
            case RUN_CODE: {
                m_tree = runTrees[color];
                if (bitsLeft == 0 && !advance()) {
                    m_state = RUN_CODE;
                    return;
                }
                const Tree::Entry entry = m_tree->First(bitsLeft, current);
                if (Tree::IsResult(entry)) {
                    const FILT_CCITTCodeResult result = Tree::Result(entry);
                    bitsLeft -= result.length;
                    value = result.value;
                    step = RUN_VALUE;
                } else {
                    m_codeBits = bitsLeft;
                    bitsLeft = 0;
                    m_treeState = entry;
                    step = RUN_CONTINUED;
                }
                break;
            }
            case RUN_CONTINUED:
                if (!continueCode(*m_tree, value)) {
                    m_state = RUN_CONTINUED;
                    return;
                }
                step = RUN_VALUE;
                break;
            case RUN_VALUE:
                if (value == Tree::kEol) {
                    if (m_k < 0) {
                        errorText = "Unexpected EOL encountered";
                        return;
                    }
                    afterEol();
                    if (accum >= 0 || (m_eolCount > 1 && !m_endOfBlock)) {
                        errorText = "Unexpected EOL encountered";
                        return;
                    }
                    if (m_eolCount >= 6) {
                        m_state = ENDED;
                        return;
                    }
                    step = m_k == 0 ? RUN_CODE : TAG_BIT;
                    break;
                }
                if (value == Tree::kInvalid) {
                    errorText = "Invalid Horizontal G3 code encountered";
                    return;
                }
                accum += value + (accum < 0 ? 1 : 0);
                if (accum > m_numColumns + kMaxRun) {
                    errorText = "FILT_CCittFaxDecode error : Run past the end of the line";
                    return;
                }
                if (value >= 64) {
                    step = RUN_CODE; // a makeup code: the run goes on in the same colour
                    break;
                }
                if (!appendChange(accum)) {
                    errorText = "FILT_CCittFaxDecode error : Too many changing elements in line";
                    return;
                }
                color ^= 1;
                if (m_k < 0 || (m_k > 0 && !m_oneDLine)) {
                    step = ++m_horizRuns < 2 ? RUN_CODE : TWO_D;
                } else {
                    step = accum < m_numColumns ? RUN_CODE : LINE_END;
                }
                break;
            case LINE_END:
                for (int i = 1; i < EXTRA_RUNS; ++i) {
                    a[i] = m_paddedColumns;
                }
                a[EXTRA_RUNS] = RUN_LINE_SENTINEL;
                m_outCol = 0;
                if (m_endOfLine && m_eolCount != 1) {
                    Warn("Expecting exactly one EOL, found %d", m_eolCount);
                }
                if (m_encodedByteAlign && bitsLeft > 0) {
                    bitsLeft = 0;
                }
                step = WRITE_LINE;
                break;
            case WRITE_LINE: {
                store(); // the writer and the line swap work on the members
                const bool written = !m_generateRaster || WriteRaster(out, outEnd);
                if (written && !m_generateRaster) {
                    ++m_rowCount;
                    FinishLine();
                }
                load();
                if (!written) {
                    m_state = WRITE_LINE;
                    return;
                }
                step = LINE_DONE;
                break;
            }
            case LINE_DONE:
                if (!m_endOfBlock && m_rowCount >= m_rows) {
                    m_state = ENDED;
                    return;
                }
                step = m_k > 0 ? LINE_START : m_k == 0 ? RUN_CODE : TWO_D;
                break;
            default:
                std::snprintf(m_errorText, sizeof m_errorText,
                              "FILT_CCittFaxDecode error : Invalid state %d encountered.", step);
                errorText = m_errorText;
                return;
            }
        }
    };
    run();
    store();
}

// The quick path through a two-dimensional line: the next input bits wait in a 64-bit register,
// refilled eight bytes at a time while that many are left, and each code is read with one table
// lookup. It stops before anything that is not an ordinary code of a well-formed line (EOL,
// invalid code, full line array, exhausted reference line, run past the end), which the
// step-by-step path then reads and reports. Returns the step to go on with: LINE_END, RUN_CODE
// inside horizontal mode, else TWO_D.
int FILT_CCITTFaxDecode::QuickTwoD(QuickLine& line, const unsigned char* end) {
    using namespace FILT_CCITTCodes;
    using Peek = FILT_CCITTPeekTables;
    const Peek& peek = Peek::Get();
    // Unread bits, first in the most significant bit: `count` of them, then whatever follows.
    const unsigned char* q = line.p + 8; // the first byte not yet in `bits`
    uint64_t bits = LoadBigEndian64(line.p) << line.offset;
    int count = 64 - line.offset;
    int accum = line.accum;
    int32_t* a = line.a;
    int32_t* const aLimit = line.aLimit;
    const int32_t* b = line.b;
    const int32_t* const bSentinel = line.bSentinel;
    int color = line.color;
    int refColor = line.refColor;
    int horizRuns = m_horizRuns;
    const unsigned char* const last = end - 8; // the last q with eight bytes to read
    const int32_t* const firstRef = m_bLine + 1;
    const int columns = m_numColumns;
    const int maxWidth = m_numColumns + kMaxRun;
    int result = TWO_D;
    // Makes sure of the longest code's bits; false when the input is too near its end.
    auto fill = [&]() {
        if (count >= Peek::kBlackBits) {
            return true;
        }
        if (q > last) {
            return false;
        }
        bits |= LoadBigEndian64(q) >> count;
        q += (63 - count) >> 3;
        count |= 56;
        return true;
    };
    for (;;) {
        if (accum >= columns) {
            result = LINE_END;
            break;
        }
        // b1 as the step-by-step path finds it, which reports a reference line without b1's
        // successor as exhausted.
        for (;;) {
            if (b + 1 >= bSentinel) {
                goto stop;
            }
            if (refColor != color && *b > accum) {
                break;
            }
            ++b;
            refColor ^= 1;
        }
        if (!fill()) {
            break;
        }
        const Peek::Entry code = peek.mode[bits >> (64 - Peek::kModeBits)];
        const int length = Peek::Length(code);
        const int mode = Peek::Value(code);
        if (length == 0) {
            break;
        }
        if (mode <= VL3) {
            static const int kOffset[7] = {0, 1, 2, 3, -1, -2, -3};
            if (a >= aLimit) {
                break;
            }
            accum = b[0] + kOffset[mode];
            *++a = accum;
            color ^= 1;
            if (mode <= VL1) {
                ++b;
                refColor ^= 1;
            } else if (b > firstRef) {
                --b;
                refColor ^= 1;
            }
        } else if (mode == PASS) {
            accum = b[1];
            b += 2;
        }
        bits <<= length;
        count -= length;
        if (mode != HORIZONTAL) {
            continue;
        }
        for (horizRuns = 0; horizRuns < 2;) {
            result = RUN_CODE;
            if (!fill()) {
                goto stop;
            }
            const Peek::Entry run = color == 1 ? peek.white[bits >> (64 - Peek::kWhiteBits)]
                                               : peek.black[bits >> (64 - Peek::kBlackBits)];
            const int runLength = Peek::Length(run);
            const int value = Peek::Value(run);
            const int width = accum + value + (accum < 0 ? 1 : 0);
            if (runLength == 0 || width > maxWidth || (value < 64 && a >= aLimit)) {
                goto stop;
            }
            bits <<= runLength;
            count -= runLength;
            accum = width;
            if (value < 64) {
                *++a = width;
                color ^= 1;
                ++horizRuns;
            }
        }
        result = TWO_D;
    }
stop:
    m_horizRuns = horizRuns;
    line.p = q - (count + 7) / 8;
    line.offset = (8 - count % 8) % 8;
    line.accum = accum;
    line.a = a;
    line.b = const_cast<int32_t*>(b);
    line.color = color;
    line.refColor = refColor;
    return result;
}

void FILT_CCITTFaxDecode::RenderLine() {
    // Bits of the runs that follow an odd number of changing elements are set in 64-bit words
    // (first column in the most significant bit); the others stay clear. A changing element left
    // of one before it (from damaged data) changes colour where the line has got to.
    const int words = (m_paddedColumns + 63) / 64;
    uint64_t* const line = m_lineWords;
    std::memset(line, 0, sizeof(uint64_t) * static_cast<size_t>(words));
    const int padded = m_paddedColumns;
    const int32_t* change = m_aLine + 1;
    int from = 0;
    for (;;) {
        from = *change > from ? *change : from;
        ++change;
        if (from >= padded) {
            break;
        }
        int to = *change > from ? *change : from;
        ++change;
        to = to < padded ? to : padded;
        if (to > from) {
            const int first = from >> 6;
            const int last = (to - 1) >> 6;
            const uint64_t head = ~uint64_t{0} >> (from & 63);
            const uint64_t tail = ~(~uint64_t{0} >> 1 >> ((to - 1) & 63));
            if (first == last) {
                line[first] |= head & tail;
            } else {
                line[first] |= head;
                for (int w = first + 1; w < last; ++w) {
                    line[w] = ~uint64_t{0};
                }
                line[last] |= tail;
            }
        }
        from = to;
        if (from >= padded) {
            break;
        }
    }
    // The first run is white: 1 bits unless BlackIs1.
    for (int w = 0; w < words; ++w) {
        const uint64_t word = m_blackIs1 ? line[w] : ~line[w];
        StoreBigEndian64(reinterpret_cast<unsigned char*>(line + w), word);
    }
}

bool FILT_CCITTFaxDecode::WriteRaster(unsigned char*& out, unsigned char* outEnd) {
    const long room = outEnd - out;
    if (room < 4) {
        return false;
    }
    Check(m_outCol <= m_paddedColumns, "m_outCol", "<=", "m_paddedColumns", m_outCol,
          m_paddedColumns, kFile, __LINE__);
    if (m_outCol == 0) {
        RenderLine();
    }
    const long lineBytes = (m_paddedColumns - m_outCol) / 8;
    const int bytes = static_cast<int>(room < lineBytes ? room : lineBytes);
    std::memcpy(out, reinterpret_cast<const unsigned char*>(m_lineWords) + m_outCol / 8,
                static_cast<size_t>(bytes));
    out += bytes;
    m_outCol += 8 * bytes;
    if (m_outCol < m_numColumns) {
        return false;
    }
    ++m_rowCount;
    if (m_accumWidth > m_numColumns) {
        Warn("Image is too wide. Expecting %d columns, found %d columns on line %d", m_numColumns,
             m_accumWidth, m_rowCount);
    }
    FinishLine();
    return true;
}
