// A stand-in viewer that offers the debugger window, with the current directory moved into a
// temporary folder so that "Debug.log" lands there.
#pragma once

#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// One line as the debugger window received it: the time stamp, the indent and the line with
// its line end.
struct XCHG_WindowLine {
    std::string stamp;
    std::string indent;
    std::string line;
};

class XCHG_DebugTest : public ::testing::Test {
protected:
    XCHG_DebugTest();
    ~XCHG_DebugTest() override;

    // The window's texts in threes.
    std::vector<XCHG_WindowLine> WindowLines();
    // The lines of the window without their line ends.
    std::vector<std::string> WindowTexts();
    static std::string FileContent(const std::string& path);

    standin::Host host;
    standin::TemporaryFolder temp;

private:
    std::filesystem::path m_previousDirectory;
};
