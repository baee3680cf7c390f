/*
 * Checks the default detail formatter's text. Also checks that SetFormatter swaps the global
 * formatter, returns the old one and puts the default back when given null.
 */
#include "GLIB_DetailMessageFormatter.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultFormatter, ShowsTheCodeAndEachNonEmptyParameterWithItsIndex) {
    // Empty parameters are skipped but the others keep their index, so {L"", L"x"} shows param[1];
    // the highest 32-bit code prints as unsigned.
    const struct {
        uint32_t code;
        GLIB_WStringVector params;
        const wchar_t* expected;
    } cases[] = {
        {1125002, {}, L"( code = 1125002 )"},
        {1125005, {L"", L"x"}, L"( code = 1125005; param[1] = 'x' )"},
        {0, {L"a", L"", L"c"}, L"( code = 0; param[0] = 'a'; param[2] = 'c' )"},
        {4294967295u, {L"", L""}, L"( code = 4294967295 )"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(GLIB_DefaultMessageFormattingCallbackFunction(each.code, each.params),
                  each.expected);
    }
}

GLIB_WString ConstantFormatter(uint32_t, const GLIB_WStringVector&) {
    return L"constant";
}

TEST(DetailMessageFormatter, SetFormatterWithNullInstallsTheDefaultAndReturnsThePrevious) {
    const auto original = GLIB_DetailMessageFormatter::SetFormatter(ConstantFormatter);
    EXPECT_EQ(GLIB_DetailMessageFormatter::getFormattedMessage(1, {}), L"constant");
    // The returned value gives the replaced function through Get().
    EXPECT_EQ(GLIB_DetailMessageFormatter::SetFormatter(nullptr).Get(), &ConstantFormatter);
    EXPECT_EQ(GLIB_DetailMessageFormatter::GetFormatter().Get(),
              &GLIB_DefaultMessageFormattingCallbackFunction);
    EXPECT_EQ(GLIB_DetailMessageFormatter::getFormattedMessage(1, {}), L"( code = 1 )");
    // Restoring the original keeps later tests on the formatter they started with.
    GLIB_DetailMessageFormatter::SetFormatter(original);
}

} // namespace
