// The named AcroView wrappers checked by hand: results handed back at their own width, device
// rectangles and coordinates at the flavour's width, a null title passed on, and the guarded
// call's frames and handler report.
#include "XCHG_AVTestHost.h"
#include "XCHG_TestFlavour.h"

#include "XCHG_AVCalls.h"
#include "XCHG_HostCall.h"

#include "PDFL_HostFrames.h"

#include "AcroViewFunctions.h"
#include "HostErrors.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Turns an integer into a pointer of the given type, for results that are compared and never
// dereferenced.
template <typename Pointer>
Pointer Fake(uintptr_t address) {
    return reinterpret_cast<Pointer>(address);
}

// Takes the place of one host function and gives a set result.
template <HostSelector Selector,
          typename Proc = typename HostFunction<kHostTableAcroView, Selector>::Proc>
struct Answer;

// Takes the result and argument types from the host function's procedure type, so Call has the
// exact signature the table expects. Its arguments are ignored, and result is one static per
// selector.
template <HostSelector Selector, typename Result, typename... Args>
struct Answer<Selector, Result (*)(Args...)> {
    static inline Result result{};
    static Result Call(Args...) { return result; }
};

// The result is stored before the function is installed. Installing the same selector again
// overwrites the static, so the last value set is the one every call returns.
template <HostSelector Selector, typename Result>
void InstallAnswer(standin::Host& host, Result result) {
    Answer<Selector>::result = result;
    host.Tables().Install("AcroView", Selector,
                          reinterpret_cast<HostEntry>(&Answer<Selector>::Call));
}

// Each value sits at an edge of its type: a negative int32, 0xFFFF in a 16-bit ASBool, -1 in an
// int16, the largest int32, and a pointer with bits above 32. A wrapper that narrowed or
// sign-extended a result would change one of them.
TEST_F(XCHG_AVTest, ResultsComeBackUnchangedAtTheirOwnWidth) {
    InstallAnswer<kSelAVAlert>(host, int32_t{-7});
    InstallAnswer<kSelAVWindowIsKey>(host, ASBool{0xFFFF});
    InstallAnswer<kSelAVToolButtonGetName>(host, ASAtom{0xFFFE});
    InstallAnswer<kSelAVPageViewGetLayoutMode>(host, int16_t{-1});
    InstallAnswer<kSelAVMenuGetNumMenuItems>(host, int32_t{0x7FFFFFFF});
    InstallAnswer<kSelAVAppGetToolBarByName>(host, Fake<AVToolBarObj*>(0x7F0000000008));

    EXPECT_EQ(XCHG_AVAlert(1, "text", "OK", nullptr, nullptr, 1), -7);
    const ASBool isKey = XCHG_AVWindowIsKey(nullptr);
    static_assert(sizeof(isKey) == 2, "a 16-bit result");
    EXPECT_EQ(isKey, 0xFFFF);
    EXPECT_EQ(XCHG_AVToolButtonGetName(nullptr), 0xFFFE);
    EXPECT_EQ(XCHG_AVPageViewGetLayoutMode(nullptr), -1);
    EXPECT_EQ(XCHG_AVMenuGetNumMenuItems(nullptr), 0x7FFFFFFF);
    EXPECT_EQ(XCHG_AVAppGetToolBarByName("TALV:XCHG_TalvToolBar"),
              Fake<AVToolBarObj*>(0x7F0000000008));
}

// The size of the flavour's device coordinates.
#if GEOMETRY_FLAVOUR_WIN
constexpr size_t kWidth = 2;
#else
constexpr size_t kWidth = 4;
#endif
// Same compares field by field, so a field written to the wrong place or at the wrong width fails
// the check.
constexpr AVRect kFilled{kLow, kHigh, -1, 1};

// Each Fill function takes the place of a host function and writes the set rectangle or
// coordinates through the caller's out-pointers.
void FillAperture(AVPageViewObj*, AVRect* rect) {
    *rect = kFilled;
}
void FillDeviceRect(AVPageViewObj*, ASFixedRect*, AVRect* rect) {
    *rect = kFilled;
}
void FillInterior(AVWindow*, AVRect* rect) {
    *rect = kFilled;
}
void FillMouse(AVPageViewObj*, AVDevCoord* x, AVDevCoord* y) {
    *x = kLow;
    *y = kHigh;
}

bool Same(const AVRect& a, const AVRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The static_asserts tie the rectangle field and device coordinate sizes to kWidth. The wrappers
// must then hand the host's writes back unchanged through the caller's own structures.
TEST_F(XCHG_AVTest, DeviceRectanglesAndCoordinatesHaveTheFlavoursWidth) {
    static_assert(sizeof(AVRect{}.left) == kWidth, "field width");
    static_assert(sizeof(AVDevCoord) == kWidth, "coordinate width");
    host.Tables().Install("AcroView", At(108, 406), reinterpret_cast<HostEntry>(&FillAperture));
    host.Tables().Install("AcroView", At(154, 413), reinterpret_cast<HostEntry>(&FillDeviceRect));
    host.Tables().Install("AcroView", At(197, 448), reinterpret_cast<HostEntry>(&FillInterior));
    host.Tables().Install("AcroView", At(132, 423), reinterpret_cast<HostEntry>(&FillMouse));

    AVRect rect{};
    XCHG_AVPageViewGetAperture(nullptr, &rect);
    EXPECT_TRUE(Same(rect, kFilled));
    rect = AVRect{};
    ASFixedRect page{};
    XCHG_AVPageViewRectToDevice(nullptr, &page, &rect);
    EXPECT_TRUE(Same(rect, kFilled));
    rect = AVRect{};
    XCHG_AVWindowGetInterior(nullptr, &rect);
    EXPECT_TRUE(Same(rect, kFilled));
    AVDevCoord x = 0;
    AVDevCoord y = 0;
    XCHG_AVPageViewGetMousePosition(nullptr, &x, &y);
    EXPECT_EQ(x, kLow);
    EXPECT_EQ(y, kHigh);
}

// Exactly one host call is expected, with the document pointer and a zero word, so the null title
// is passed on rather than replaced.
TEST_F(XCHG_AVTest, OpeningADocumentPassesTheNullTitleOn) {
    standin::TemporaryFolder folder;
    const std::string path = folder.File("one.pdf");
    standin::SamplePdf().Write(path);
    PDDoc* document = host.Documents().Open(path, false).AsPDDoc();
    AVDoc* shown = XCHG_AVDocOpenFromPDDoc(document, nullptr);
    EXPECT_NE(shown, nullptr);
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.Calls()[0].selector, At(45, 486));
    EXPECT_EQ(host.Calls()[0].words,
              (std::vector<uint64_t>{reinterpret_cast<uintptr_t>(document), 0}));
}

#if GEOMETRY_FLAVOUR_WIN
// The file name the exception handler is expected to receive; it differs by flavour.
const char* const kSourceFile = "..\\acrobatlib\\src\\XCHG\\XCHG_AVCalls5.cpp";
#else
const char* const kSourceFile = "XCHG_AVCalls7.cpp";
#endif

struct Reported {
    int calls = 0;
    int32_t error = 0;
    std::string file;
    int line = 0;
};
Reported g_reported;

// Each report increments the count and overwrites the other fields, so only the last report is
// kept.
void Note(int32_t error, const char* file, int line) {
    ++g_reported.calls;
    g_reported.error = error;
    g_reported.file = file;
    g_reported.line = line;
}

void NoteAndReturn(int32_t error, const char* file, int line) {
    Note(error, file, line);
}

// Throws after noting, so a host error leaves the plug-in call as a C++ exception.
void NoteAndThrow(int32_t error, const char* file, int line) {
    Note(error, file, line);
    throw std::runtime_error("handled");
}

constexpr int32_t kAlertError = 0x40055555;

// The throwing handler turns the host error into a C++ exception. The recorded calls place the
// alert between Core calls, and a single report carries the raised error and this flavour's source
// file.
TEST_F(XCHG_AVTest, HostErrorInTheAlertReachesTheHandlerAfterTheFramePop) {
    g_reported = Reported{};
    PDFL_InstallExceptionHandler(&NoteAndThrow);
    host.FailNextCall(kHostTableAcroView, kSelAVAlert, kAlertError);
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([] { XCHG_AVAlert(1, "text", "OK", nullptr, nullptr, 1); });
    ASSERT_EQ(outcome.kind, standin::PluginCallOutcome::kException);
    EXPECT_THROW(std::rethrow_exception(outcome.exception), std::runtime_error);
    EXPECT_EQ(Sequence(), "Core:2 AcroView:4 Core:3 Core:4");
    EXPECT_EQ(g_reported.calls, 1);
    EXPECT_EQ(g_reported.error, kAlertError);
    EXPECT_EQ(g_reported.file, kSourceFile);
    EXPECT_GT(g_reported.line, 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

constexpr int32_t kCallbackError = 0x40066666;

// Raises a host error from inside the viewer's document enumeration.
ASBool RaisingEnumProc(AVDoc*, void*) {
    iPDFL_RaiseHostError(kCallbackError);
    return true;
}

// A callback that the viewer calls from inside a host function raises: the viewer's own frame
// takes the error and ends the function's work, which then raises it again to the wrapper's
// frame; no frame is jumped over while objects of the viewer live in it.
TEST_F(XCHG_AVTest, AHostErrorRaisedByANestedCallbackReachesTheHandlerThroughTheViewer) {
    g_reported = Reported{};
    standin::TemporaryFolder folder;
    const std::string path = folder.File("one.pdf");
    standin::SamplePdf().Write(path);
    host.PageViews().OpenFile(path);
    PDFL_InstallExceptionHandler(&NoteAndThrow);
    // The depth taken before the call must match afterwards, so every frame pushed during the
    // nested raise was popped.
    const int depth = host.Frames().Depth();
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([] { XCHG_AVAppEnumDocs(&RaisingEnumProc, nullptr); });
    ASSERT_EQ(outcome.kind, standin::PluginCallOutcome::kException);
    EXPECT_THROW(std::rethrow_exception(outcome.exception), std::runtime_error);
    EXPECT_EQ(g_reported.calls, 1);
    EXPECT_EQ(g_reported.error, kCallbackError);
    EXPECT_EQ(host.Frames().Depth(), depth);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// The handler returns instead of throwing, so the wrapper returns 0; button starts at -1, so
// reading 0 proves the assignment happened.
TEST_F(XCHG_AVTest, AReturningHandlerLeavesTheWrapperWithAZeroResult) {
    g_reported = Reported{};
    PDFL_InstallExceptionHandler(&NoteAndReturn);
    host.FailNextCall(kHostTableAcroView, kSelAVAlert, kAlertError);
    int32_t button = -1;
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([&] { button = XCHG_AVAlert(1, "text", "OK", nullptr, nullptr, 1); });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(button, 0);
    EXPECT_EQ(g_reported.calls, 1);
    EXPECT_EQ(Sequence(), "Core:2 AcroView:4 Core:3 Core:4");
}

// With no handler the error leaves through the host's frame: the lambda stops before setting
// continued, and only the alert call is recorded, with no Core calls.
TEST_F(XCHG_AVTest, WithoutAHandlerAHostErrorLeavesThroughTheHostsFrame) {
    host.FailNextCall(kHostTableAcroView, kSelAVAlert, kAlertError);
    bool continued = false;
    const standin::PluginCallOutcome outcome = host.CallPlugin([&] {
        XCHG_AVAlert(1, "text", "OK", nullptr, nullptr, 1);
        continued = true;
    });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_EQ(outcome.error, kAlertError);
    EXPECT_FALSE(continued);
    EXPECT_EQ(Sequence(), "AcroView:4");
}

#if GEOMETRY_FLAVOUR_WIN
// A call made by selector alone still reports the Windows source file, and the line it reports
// equals the selector, 373. The host records the unimplemented call as a protocol fault.
TEST_F(XCHG_AVTest, MemberKnownByItsSelectorReportsTheWindowsSourceFile) {
    g_reported = Reported{};
    PDFL_InstallExceptionHandler(&NoteAndReturn);
    // The stand-in has no body for selector 373: calling it raises a host error.
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([] { PDFL_HostCall<kHostTableAcroView, 373>(); });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(g_reported.error, standin::kHostErrorNotImplemented);
    EXPECT_EQ(g_reported.file, kSourceFile);
    EXPECT_EQ(g_reported.line, 373);
    host.ExpectProtocolFaults(
        {"call of AcroView selector 373 raised 1073872908 (not implemented)"});
}
#endif

} // namespace
