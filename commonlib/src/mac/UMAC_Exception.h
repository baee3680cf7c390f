// The Mac toolbox utilities' exception type and error codes.
#pragma once

#include "GLIB_DerivedException.h"

#include <cstdint>

typedef GLIB_DerivedException<Tag_UMAC_Exception> UMAC_Exception;

constexpr uint32_t kUMAC_ResourceNotFound = 1436001;
constexpr uint32_t kUMAC_ResourceTooSmall = 1436003;
