/*
 * Joins two filters into one chain, adding to a pipe when either side already is one and otherwise
 * putting both in a new pipe. Each failure path deletes the filters and the pipe it holds before
 * rethrowing.
 */
#include "FILT_Utils.h"

#include "FILT_FilterPipe.h"
#include "GLIB_New.h"

#include <cstring>

namespace {

bool IsPipe(const FILT_Filter* filter) {
    // The static_casts below rest on this name test.
    return std::strcmp(filter->Name(), FILT_FilterPipeName) == 0;
}

// Adds filter to pipe; when that fails, both are deleted. InsertAt throws only before it takes
// the filter.
void AddOrDeleteBoth(FILT_FilterPipe* pipe, FILT_Filter* filter, bool atTail) {
    try {
        if (atTail) {
            pipe->AddToTail(filter);
        } else {
            pipe->AddToHead(filter);
        }
    } catch (...) {
        delete filter;
        delete pipe;
        throw;
    }
}

} // namespace

FILT_Filter* FILT_ConcatFilters(FILT_Filter* first, FILT_Filter* second) {
    if (first == nullptr) {
        return second;
    }
    if (second == nullptr) {
        return first;
    }
    if (IsPipe(first)) {
        AddOrDeleteBoth(static_cast<FILT_FilterPipe*>(first), second, true);
        return first;
    }
    // first goes to the head of the pipe second, so it still runs first.
    if (IsPipe(second)) {
        AddOrDeleteBoth(static_cast<FILT_FilterPipe*>(second), first, false);
        return second;
    }
    FILT_FilterPipe* pipe = nullptr;
    try {
        pipe = new (__LINE__, "FILT_Utils") FILT_FilterPipe(FILT_FilterPipe::DEFAULT_BUFFER_SIZE);
    } catch (...) {
        delete first;
        delete second;
        throw;
    }
    try {
        pipe->AddToTail(second);
    } catch (...) {
        delete first;
        delete second;
        delete pipe;
        throw;
    }
    // first goes ahead of second, keeping the order first then second.
    AddOrDeleteBoth(pipe, first, false);
    return pipe;
}
