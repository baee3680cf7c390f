/*
 * Interns texts as atoms: each new text is appended and gets the next number, its position plus
 * one, and repeated texts return the atom stored in the map.
 */
#include "HostAtomTable.h"

#include "HostErrors.h"

#include <limits>

namespace standin {

ASAtom HostAtomTable::FromString(const std::string& text) {
    auto found = m_atoms.find(text);
    if (found != m_atoms.end()) {
        return found->second;
    }
    // Atoms run from 1 to the largest ASAtom, so the table is full at that many texts.
    if (m_texts.size() >= std::numeric_limits<ASAtom>::max()) {
        throw HostError(kHostErrorOutOfRange, "no atom left");
    }
    m_texts.push_back(text);
    const ASAtom atom = static_cast<ASAtom>(m_texts.size());
    m_atoms.emplace(text, atom);
    return atom;
}

const char* HostAtomTable::ToString(ASAtom atom) const {
    // Atom 0 is never handed out.
    if (atom == 0 || atom > m_texts.size()) {
        return nullptr;
    }
    return m_texts[atom - 1].c_str();
}

} // namespace standin
