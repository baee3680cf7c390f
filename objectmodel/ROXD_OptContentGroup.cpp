// The optional-content group's start-up guard of the object factory and its dictionary's name.
#include "GLIB_String.h"
#include "GLOB_ObjectFactory.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

static const GLIB_String GD("Group Dictionary");
