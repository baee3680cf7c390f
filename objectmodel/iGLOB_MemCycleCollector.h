// Frees the records of one memory document that nothing outside its records holds: records held
// only by one another in cycles, and what only such records hold. A record whose count is more than
// the holds of the document's other records is held from outside; it and everything it holds,
// directly or not, stay. The walks run in loops over the document's list of records, never on the
// stack, and allocate nothing.
#pragma once

#include <cstddef>

class iGLOB_MemRecordList;

class iGLOB_MemCycleCollector {
public:
    // Frees those records; returns the work spent on the records that stay (each record and each
    // hold of one counted once), which a caller may take as the measure of the next collection.
    static std::size_t Collect(iGLOB_MemRecordList& records);
};
