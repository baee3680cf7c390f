// Reads libqpdf's warnings about a document's objects: how many problems it repaired, the first of
// them, and any object that it could not find again although the file holds the object's bytes
// (a damaged header), which a save would write as null.
#pragma once

#include "DocumentInput.h"

#include <qpdf/QPDF.hh>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace standin {

class RepairLog {
public:
    struct Repairs {
        int count = 0;
        std::string first; // the first repair's place and reason
    };

    // Reads the warnings that libqpdf gave since the last call, counting those given before (a
    // stream decoded again by another save) no more; the input is what the document reads, to
    // look at the place where a lost object's header was expected.
    Repairs Take(QPDF& pdf, const DocumentInput& input);
    // Empty while no object whose bytes are in the file was lost; else its place and reason.
    const std::string& LostObject() const { return m_lostObject; }

private:
    std::map<std::pair<int, int>, long long> m_headerExpectedAt; // by object number, generation
    std::string m_lostObject;
    std::set<std::string> m_counted; // the repairs counted, by place and reason
};

// The repairs that a document holds, for a warning: "3 repairs that libqpdf made (1 at the open,
// 2 to objects read after it); the first: object 4 0, offset 408: expected endstream"; empty
// when there are none.
std::string DescribeRepairs(const RepairLog::Repairs& atOpen, const RepairLog::Repairs& sinceOpen);

} // namespace standin
