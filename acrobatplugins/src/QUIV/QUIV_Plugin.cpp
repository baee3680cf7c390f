#include "QUIV_Plugin.h"

const char* QUIV_Plugin::GetName() const {
    return "TALV_QUIV_Geometry";
}

int32_t QUIV_Plugin::GetRequiredAcrobatVersion() const {
#if GEOMETRY_FLAVOUR_WIN
    return 0x40000;
#else
    return 0x50000;
#endif
}

ASBool QUIV_Plugin::ImportReplaceAndRegister() {
    return true;
}

XCHG_Plugin* XCHG_GetPlugin() {
    static QUIV_Plugin plugin;
    return &plugin;
}
