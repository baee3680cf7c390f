// A plug-in object for the framework's tests: it logs the steps the framework calls and
// answers as the test sets it up.
#pragma once

#include "XCHG_Plugin.h"

#include <string>
#include <vector>

class XCHG_TestPlugin : public XCHG_Plugin {
public:
    const char* GetName() const override { return "TALV_TestPlugin"; }
    int32_t GetRequiredAcrobatVersion() const override { return required; }
    ASBool ImportReplaceAndRegister() override;
    ASBool Initialize() override;
    void InitializeFinished() override { log.push_back("InitializeFinished"); }
    void AppWillQuit() override { log.push_back("AppWillQuit"); }
    ASBool Unload() override;

    int32_t required = 0x50000;
    ASBool initializeResult = true;
    bool initializeThrows = false;
    std::vector<std::string> log;
};

// What XCHG_GetPlugin answers in the tests; null by default.
extern XCHG_Plugin* g_handshakePlugin;
