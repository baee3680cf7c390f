// The graphics state's start-up guard of the object factory and its table of entry handlers,
// which starts empty.
#include "GLOB_Name.h"
#include "GLOB_Object.h"
#include "GLOB_ObjectFactory.h"

#include <utility>
#include <vector>

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

namespace {

using EntryHandler = void (*)(const GLOB_Object& value);

} // namespace

static std::vector<std::pair<GLOB_Name, EntryHandler>> s_lookupTable;
