/*
 * Builds byte-indexed lookup tables for fax code words. The codes go into a binary trie. A chain
 * of zeros is added in which a one is an invalid code from a set length on and an EOL from eleven
 * zeros on, with a self-loop that absorbs extra fill zeros. Every missing branch is then closed
 * with an invalid leaf, so every bit path ends in a result. Each inner node is numbered as a
 * continuation state. Its rows, and the rows for starting at bit positions 1 to 8, are filled by
 * walking the trie bit by bit. The shared trees are function-local statics built on their first
 * call.
 */
#include "FILT_CCITTCodeTree.h"

#include "FILT_CCITTCodes.h"
#include "GLIB_Exception.h"

namespace {

const char* const kFile = "FILT_CCITTCodeTree";
constexpr int kEolZeros = 11;
constexpr int kEolLength = 12;

// A binary trie of the codes; leaves carry the results, inner nodes become continuation states.
struct Trie {
    struct Node {
        int child[2] = {-1, -1};
        // A node with a result is a leaf; a node with -1 is an inner node and becomes a
        // continuation state.
        int result = -1; // index into results for a leaf
        int depth = 0;
    };
    std::vector<Node> nodes{Node{}};
    std::vector<FILT_CCITTCodeResult> results;

    int AddLeaf(int parent, int bit, int length, int16_t value) {
        const int leaf = static_cast<int>(nodes.size());
        nodes.push_back(Node{});
        nodes[leaf].result = static_cast<int>(results.size());
        nodes[leaf].depth = length;
        // The stored length is the leaf's depth, the full code length from the root.
        results.push_back(FILT_CCITTCodeResult{static_cast<uint8_t>(length), value});
        nodes[parent].child[bit] = leaf;
        return leaf;
    }

    int Descend(int node, int bit) {
        if (nodes[node].child[bit] < 0) {
            const int inner = static_cast<int>(nodes.size());
            nodes.push_back(Node{});
            nodes[inner].depth = nodes[node].depth + 1;
            nodes[node].child[bit] = inner;
        }
        const int next = nodes[node].child[bit];
        // Reaching a leaf before the last bit means an existing code is a prefix of this one.
        if (nodes[next].result >= 0) {
            throw GLIB_Exception(1125003, "a fax code is the prefix of another", kFile, __LINE__);
        }
        return next;
    }

    void Add(const char* bits, int16_t value) {
        const int length = FILT_CCITTCodes::Length(bits);
        int node = 0;
        for (int i = 0; i < length - 1; ++i) {
            node = Descend(node, bits[i] - '0');
        }
        // A node already in that branch means this code is a prefix of a longer one; for example,
        // adding "01" after "011" throws here.
        if (nodes[node].child[bits[length - 1] - '0'] >= 0) {
            throw GLIB_Exception(1125003, "a fax code is the prefix of another", kFile, __LINE__);
        }
        AddLeaf(node, bits[length - 1] - '0', length, value);
    }

    // Bit strings that no code starts with are invalid codes ending at the missing branch.
    void CloseGaps(int16_t invalidValue) {
        // The node count grows as leaves are added, but new leaves carry results and are skipped.
        // For example, an inner node at depth 3 with no 0 branch gets an invalid leaf of length 4.
        for (int node = 0; node < static_cast<int>(nodes.size()); ++node) {
            if (nodes[node].result >= 0) {
                continue;
            }
            for (int bit = 0; bit < 2; ++bit) {
                if (nodes[node].child[bit] < 0) {
                    AddLeaf(node, bit, nodes[node].depth + 1, invalidValue);
                }
            }
        }
    }
};

} // namespace

FILT_CCITTCodeTree::FILT_CCITTCodeTree(const std::vector<Code>& codes, int zeroRunInvalidFrom,
                                       int16_t invalidValue, int16_t eolValue) {
    Trie trie;
    for (const Code& code : codes) {
        trie.Add(code.bits, code.value);
    }
    // Zeros and a one: invalid up to ten zeros, an EOL from eleven on, however many there are.
    int zeros = 0;
    // Descends eleven times, leaving zeros at the depth-11 node.
    for (int depth = 0; depth < kEolZeros; ++depth) {
        if (depth >= zeroRunInvalidFrom) {
            trie.AddLeaf(zeros, 1, depth + 1, invalidValue);
        }
        zeros = trie.Descend(zeros, 0);
    }
    // The reported length is fixed at 12, even when the self-loop has absorbed more zeros; for
    // example, 14 zeros and a one still give an EOL of length 12.
    trie.AddLeaf(zeros, 1, kEolLength, eolValue);
    trie.nodes[zeros].child[0] = zeros;
    trie.CloseGaps(invalidValue);

    // The root is node 0 and an inner node, so it becomes state 0.
    std::vector<int> stateOf(trie.nodes.size(), -1);
    int states = 0;
    for (size_t node = 0; node < trie.nodes.size(); ++node) {
        if (trie.nodes[node].result < 0) {
            stateOf[node] = states++;
        }
    }
    // Follows the bits of byte from bit bits - 1 down. It returns on the first leaf, ignoring the
    // remaining bits, because the caller knows the code's length. Otherwise it returns the state
    // of the inner node reached.
    auto walk = [&](int node, unsigned int byte, int bits) -> Entry {
        for (int i = bits - 1; i >= 0; --i) {
            node = trie.nodes[node].child[(byte >> i) & 1];
            if (trie.nodes[node].result >= 0) {
                const FILT_CCITTCodeResult& result = trie.results[trie.nodes[node].result];
                // Packing the value as uint16_t lets Result recover negatives; for example, -2 is
                // stored as 0xFFFE and read back as -2.
                return kResultFlag | Entry{result.length} << 16 |
                       static_cast<uint16_t>(result.value);
            }
        }
        return static_cast<Entry>(stateOf[node]);
    };
    // Row 0 is never filled, because a walk needs at least one bit.
    m_first.assign(9 * 256, 0);
    for (int bits = 1; bits <= 8; ++bits) {
        for (unsigned int byte = 0; byte < 256; ++byte) {
            m_first[bits * 256 + byte] = walk(0, byte, bits);
        }
    }
    m_next.assign(static_cast<size_t>(states) * 256, 0);
    for (size_t node = 0; node < trie.nodes.size(); ++node) {
        if (stateOf[node] < 0) {
            continue;
        }
        for (unsigned int byte = 0; byte < 256; ++byte) {
            // A continuation always consumes a whole byte, so each state row walks all 8 bits.
            m_next[stateOf[node] * 256 + byte] = walk(static_cast<int>(node), byte, 8);
        }
    }
}

namespace {

std::vector<FILT_CCITTCodeTree::Code> RunCodes(int color) {
    using namespace FILT_CCITTCodes;
    std::vector<FILT_CCITTCodeTree::Code> codes;
    // Only indices 0 to 103 are added; the constructor supplies the EOL itself. Index 64 gives run
    // 64, and index 103 gives (103 - 64 + 1) * 64 = 2560.
    for (int index = 0; index < kEolIndex; ++index) {
        codes.push_back({RunCode(color, index), static_cast<int16_t>(RunOfIndex(index))});
    }
    return codes;
}

std::vector<FILT_CCITTCodeTree::Code> ModeCodes() {
    using namespace FILT_CCITTCodes;
    std::vector<FILT_CCITTCodeTree::Code> codes;
    // Only V0 to HORIZONTAL are added, each valued by its enum number; EOL comes from the
    // constructor.
    for (int mode = V0; mode < EOL; ++mode) {
        codes.push_back({kModes[mode], static_cast<int16_t>(mode)});
    }
    return codes;
}

} // namespace

const FILT_CCITTCodeTree& FILT_CCITTCodeTree::RunTree(int color) {
    // A one after 8 or more zeros is invalid. Any colour other than 1 selects black.
    static const FILT_CCITTCodeTree black(RunCodes(0), 8, kInvalid, kEol);
    static const FILT_CCITTCodeTree white(RunCodes(1), 8, kInvalid, kEol);
    return color == 1 ? white : black;
}

const FILT_CCITTCodeTree& FILT_CCITTCodeTree::ModeTree() {
    using namespace FILT_CCITTCodes;
    // The longest mode code has five zeros before its one, so a one after six or more zeros, such
    // as "0000001", is invalid.
    static const FILT_CCITTCodeTree modes(ModeCodes(), 6, INVALID, EOL);
    return modes;
}
