// Compiled into every test program that links the stand-in viewer: whatever a host still holds
// for the plug-in when it ends, unless the test said it leaves it, fails the test that ran it.
#include "StandinHost.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(const std::string& line) {
    ADD_FAILURE() << line;
}

const bool g_installed = (standin::Host::SetEndReport(&FailTheTest), true);

} // namespace
