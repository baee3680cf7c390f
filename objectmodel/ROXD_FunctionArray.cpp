// This key-library file's start-up guard of the object factory: the process-wide memory document
// lives while the file's static objects do.
#include "GLOB_ObjectFactory.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;
