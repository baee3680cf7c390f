// Reads libqpdf's warnings about a document's objects: how many problems it repaired, the first of
// them, and any object that it could not find again although the file holds the object's bytes
// (a damaged header), which a save would write as null.
#pragma once

#include "DocumentInput.h"

#include <qpdf/QPDF.hh>

#include <map>
#include <string>
#include <utility>

namespace standin {

class RepairLog {
public:
    struct Repairs {
        int count = 0;
        std::string first; // the first repair's place and reason
    };

    // Reads the warnings that libqpdf gave since the last call; the input is what the document
    // reads, to look at the place where a lost object's header was expected.
    Repairs Take(QPDF& pdf, const DocumentInput& input);
    // Empty while no object whose bytes are in the file was lost; else its place and reason.
    const std::string& LostObject() const { return m_lostObject; }

private:
    std::map<std::pair<int, int>, long long> m_headerExpectedAt; // by object number, generation
    std::string m_lostObject;
};

} // namespace standin
