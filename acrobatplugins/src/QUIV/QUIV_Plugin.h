// The page-geometry plug-in object.
#pragma once

#include "XCHG_Plugin.h"

class QUIV_Plugin : public XCHG_Plugin {
public:
    QUIV_Plugin() = default;

    const char* GetName() const override;
    int32_t GetRequiredAcrobatVersion() const override;
    ASBool ImportReplaceAndRegister() override;
};
