// The factory's start-up guard after every guard of the library is gone: a new guard must make a
// new memory document instead of using the one deleted with the last guard. This runs in a
// program of its own so that the library's static guards, destroyed at exit before this file's
// static object, do not hide the case.
#include "GFIL_Utils.h"
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_ObjectFactory.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool Check(bool condition, const char* text) {
    if (!condition) {
        std::fprintf(stderr, "GLOB_FactoryRestartTest: %s\n", text);
    }
    return condition;
}

// A fresh memory document: valid, with an empty catalog (2, 0).
bool FreshDocument() {
    GLOB_Doc doc = GLOB_ObjectFactory::Doc();
    if (!Check(doc.IsValid(), "no memory document")) {
        return false;
    }
    const GLOB_Object root = doc.Impl()->Root();
    return Check(root.ObjectIdentifier() == GLOB_Object::ObjectID(2, 0),
                 "the catalog is not (2, 0)") &&
           Check(root.DictSize() == 0, "the catalog is not empty: the old document was used");
}

// Built before the library's static objects, so destroyed after them. It resolves the memory
// document's file name once first, so that the file system's own statics outlive it too.
struct AfterTheLibrary {
    AfterTheLibrary() { GFIL_SpecFromPlatformPath(GLIB_NToWString(":MemoryDocument.pdf")); }
    ~AfterTheLibrary() {
        bool passed = true;
        for (int round = 0; round < 2; ++round) {
            GLOB_ObjectFactoryInit guard;
            passed = FreshDocument() && passed;
            GLOB_Doc doc = GLOB_ObjectFactory::Doc();
            doc.Impl()->Root().Put("Used", doc.Impl()->NewInteger(round, GLOB_Object::DIRECT));
        }
        std::fflush(stderr);
        if (!passed) {
            std::_Exit(1);
        }
    }
} afterTheLibrary;

} // namespace

int main() {
    // While the library's guards live, the document is the one made at start-up.
    if (!FreshDocument()) {
        return 1;
    }
    GLOB_Doc doc = GLOB_ObjectFactory::Doc();
    doc.Impl()->Root().Put("Used", doc.Impl()->NewInteger(1, GLOB_Object::DIRECT));
    return Check(GLOB_ObjectFactory::Doc().Impl()->Root().DictSize() == 1, "the document changed")
               ? 0
               : 1;
}
