// A scoped resource context for dialog-manager dialogs: while it lives, the module is where the
// plug-in's dialog-manager dialogs take their resources from, and (with the Win Host suite) the
// document's window is their modal parent. The destructor puts back what was current before.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "AcroViewTypes.h"

#include "windows.h"

class StADMResourceContext {
public:
    // A null document is the host's active document; a null module is the plug-in's module.
    // Without a document the modal parent is left as it is.
    StADMResourceContext(AVDoc* document, HMODULE module);
    virtual ~StADMResourceContext();
    StADMResourceContext(const StADMResourceContext&) = delete;
    StADMResourceContext& operator=(const StADMResourceContext&) = delete;

private:
    HMODULE m_module;
    void* m_savedAccess;
    void* m_savedModalParent;
};

#endif
