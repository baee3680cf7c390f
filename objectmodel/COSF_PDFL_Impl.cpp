// The bridge's one instance, which installs nothing, and this file's start-up guard of the object
// factory.
#include "COSF_PDFL_Library.h"
#include "GLOB_ObjectFactory.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

const COSF_PDFL_Library COSF_PDFL_STATIC_LIBRARY(COSF_PDFL_Library::INIT_NONE);
