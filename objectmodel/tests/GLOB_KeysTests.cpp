// The name constants: texts as they stand, equal texts in distinct constants.
#include "GLOB_Keys.h"
#include "ROXD_PdfKeys.h"

#include <gtest/gtest.h>

namespace {

// Each check compares a constant with a literal, so any change to a constant's text, including its
// case, fails here.
TEST(GLOB_Keys, TextsAreTakenAsTheyStand) {
    EXPECT_EQ(GLOB_Name("S"), ROXD_PdfKeyPageLabelStyle);
    EXPECT_EQ(ROXD_PdfKeyPageLabelStyle, ROXD_PdfKeyPageLabelS);
    // Equal texts do not make one object: these two constants compare equal yet have distinct
    // addresses, so each keeps its own storage.
    EXPECT_NE(&ROXD_PdfKeyPageLabelStyle, &ROXD_PdfKeyPageLabelS);
    EXPECT_EQ("r", ROXD_PdfKeyPageLabelStyler.asString());
    EXPECT_EQ("R", ROXD_PdfKeyPageLabelStyleR.asString());
    EXPECT_EQ("1.3", ROXD_PdfKeyOPIVersion13.asString());
    EXPECT_EQ("max", ROXD_PdfKeyOCUsageZoomMax.asString());
    EXPECT_EQ("Thread", ROXD_PDfKeyActionSubtypeThread.asString());
    EXPECT_EQ("TALV_VarnData", ROXE_PdfKeyTalvVarnData.asString());
    // The read prefix joined to a key's text gives the whole message, so the prefix ends in "key "
    // and the key text adds nothing else.
    EXPECT_EQ("Error reading from key Contents", ROXD_ReadError + ROXD_PdfKeyContents.asString());
    // The trailing space belongs to the constant, so callers append the key text directly.
    EXPECT_EQ("Error writing to key ", ROXD_WriteError);
    EXPECT_EQ("PDF/X-1a:2001", ROXD_PDFXVersionPDFX1a_2001.asString());
}

// These constants cover info, stream, filter and filespec keys, base-14 font names and the
// parser's keywords; the keywords are compared as plain strings.
TEST(GLOB_Keys, ObjectModelNamesAndKeywords) {
    EXPECT_EQ("Trapped", GLOB_KeyInfoTrapped.asString());
    EXPECT_EQ("Subtype", GLOB_KeyStreamSubType.asString());
    EXPECT_EQ("FlateDecode", GLOB_KeyFilterFlateDecode.asString());
    EXPECT_EQ("V", GLOB_KeyFilespecVolatile.asString());
    EXPECT_EQ("TALV_Preferences", GLOB_KeyTalvPrefs.asString());
    EXPECT_EQ("Times-BoldItalic", GLOB_PdfKeyBase14TypeFont13.asString());
    EXPECT_EQ("Talv Normalizer KWD", GLOB_StrTalvNormKWD.asString());
    EXPECT_EQ("endstream", GLOB_StrKeywordEndStream);
    EXPECT_EQ("n", GLOB_StrKeywordXRefInUse);
    EXPECT_EQ("R", GLOB_StrKeywordIndirectRef);
}

} // namespace
