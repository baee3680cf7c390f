// The stand-in's common base of every CoreFoundation object, so that CFRelease can free any kind.
#pragma once

#include "CFBase.h"

class CFStandInObject {
public:
    virtual ~CFStandInObject() = default;
};
