// The process-wide memory document, made by the first start-up guard and deleted by the last.
#pragma once

#include "GLOB_Doc.h"
#include "GLOB_Object.h"

class GLOB_ObjectFactory {
public:
    // A copy of the process-wide memory document; valid while a start-up guard lives.
    static GLOB_Doc Doc();
    // A direct Mark of the process-wide memory document.
    static GLOB_Object NewMark();

private:
    friend class GLOB_ObjectFactoryInit;
    static GLOB_Doc* sm_pMemoryDoc;
};

// Counted start-up guard: the first one alive makes the document, the last one deletes it and
// clears the pointer, so a guard made later starts afresh. Every source file that uses the
// factory defines one at file scope,
//     static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;
// so the memory document lives while any of those files' static objects do.
class GLOB_ObjectFactoryInit {
public:
    GLOB_ObjectFactoryInit();
    ~GLOB_ObjectFactoryInit();
    GLOB_ObjectFactoryInit(const GLOB_ObjectFactoryInit&) = delete;
    GLOB_ObjectFactoryInit& operator=(const GLOB_ObjectFactoryInit&) = delete;
};
