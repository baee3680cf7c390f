// Host atoms: 16-bit numbers for names, handed out in order from 1.
#pragma once

#include "HostTypes.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace standin {

class HostAtomTable {
public:
    // Throws HostError when all atoms are used up.
    ASAtom FromString(const std::string& text);
    // Null for an atom that was never handed out.
    const char* ToString(ASAtom atom) const;

private:
    std::deque<std::string> m_texts; // atom n is m_texts[n - 1]; a deque keeps texts in place
    std::unordered_map<std::string, ASAtom> m_atoms;
};

} // namespace standin
