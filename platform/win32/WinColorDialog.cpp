/*
 * Answers ChooseColorA from a process-wide queue that tests fill, and records each well-formed
 * call. WinQueueColorChoice appends an answer, each accepted ChooseColorA call consumes at most
 * one, and WinClearColorDialogs empties both the answers and the records.
 */
#include "WinColorDialog.h"

#include "StandInFaults.h"

#include <deque>

namespace {

struct ColorDialogState {
    std::deque<std::optional<COLORREF>> answers;
    std::vector<standin::WinColorDialogRecord> shown;
};

ColorDialogState& State() {
    static ColorDialogState state;
    return state;
}

} // namespace

BOOL ChooseColorA(LPCHOOSECOLORA choose) {
    int32_t error = 0;
    if (standin::ShouldFail("ChooseColorA", &error)) {
        return FALSE;
    }
    // A call that fails the ShouldFail check or this validation is neither recorded nor consumes a
    // queued answer.
    if (!choose || choose->lStructSize != sizeof(CHOOSECOLORA) || !choose->lpCustColors) {
        return FALSE;
    }
    ColorDialogState& state = State();
    // The record is taken before the answer is looked at, so cancelled dialogs are listed too.
    state.shown.push_back(standin::WinColorDialogRecord{choose->hwndOwner, choose->Flags,
                                                        choose->rgbResult, choose->lpCustColors});
    // An empty queue acts as a cancel, and rgbResult keeps its starting value.
    if (state.answers.empty()) {
        return FALSE;
    }
    const std::optional<COLORREF> answer = state.answers.front();
    state.answers.pop_front();
    // A queued empty answer is also a cancel, but unlike an empty queue it uses up one entry.
    if (!answer) {
        return FALSE;
    }
    choose->rgbResult = *answer;
    return TRUE;
}

namespace standin {

void WinQueueColorChoice(std::optional<COLORREF> choice) {
    State().answers.push_back(choice);
}

const std::vector<WinColorDialogRecord>& WinColorDialogs() {
    return State().shown;
}

void WinClearColorDialogs() {
    State().shown.clear();
    State().answers.clear();
}

} // namespace standin
