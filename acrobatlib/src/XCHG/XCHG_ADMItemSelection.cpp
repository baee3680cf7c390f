/*
 * Sets a text item's selection from character positions by turning them into the byte offsets that
 * the item's selection call takes. The text is read into a host buffer inside a host frame and
 * walked one character at a time, with the host giving the extra bytes of each character. The
 * positions go to the item as given when the text is empty, both positions are 0, no buffer can be
 * had, or a host error ends the read.
 */
#include "XCHG_ADMText.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"

#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"

#include <cstdint>

namespace {

struct SelectionContext {
    ADMItem* item;
    int32_t bytes;
    int32_t start;
    int32_t end;
    char* buffer;
    int32_t startByte;
    int32_t endByte;
};

// The offset after count more characters from offset, never past the text's end.
int32_t Walk(const char* text, int32_t bytes, int32_t offset, int64_t count) {
    for (int64_t i = 0; i < count && offset < bytes; ++i) {
        const auto extra =
            static_cast<int32_t>(PDFL_HostCall<kHostTablePDModel, kSelPDHostCharExtraBytes>(
                static_cast<const char*>(text + offset)));
        // A character whose extra bytes reach the end stops the walk at bytes: with bytes 5 and
        // offset 3, extra 2 gives 5 and extra 0 gives 4.
        offset = extra >= bytes - offset ? bytes : offset + 1 + (extra > 0 ? extra : 0);
    }
    return offset < bytes ? offset : bytes;
}

void ReadInFrame(SelectionContext& context) {
    context.buffer = reinterpret_cast<char*>(PDFL_HostCall<kHostTableAcroSupport, kSelASmalloc>(
        static_cast<uint32_t>(context.bytes) + 1));
    if (!context.buffer) {
        // The host's memory ran out: the positions go to the item as given.
        return;
    }
    iXCHG_ADMCall<kADMItemSuite, 77>(context.item, context.buffer, context.bytes + 1);
    context.startByte = Walk(context.buffer, context.bytes, 0, context.start);
    context.endByte = Walk(context.buffer, context.bytes, context.startByte,
                           static_cast<int64_t>(context.end) - context.start);
}

} // namespace

void XCHG_ADMSetItemSelection(ADMItem* item, int32_t start, int32_t end) {
    const int32_t bytes = iXCHG_ADMCall<kADMItemSuite, 79>(item);
    SelectionContext context{item, bytes, start, end, nullptr, start, end};
    if (bytes > 0 && (start > 0 || end > 0)) {
        // The buffer takes bytes + 1, which INT32_MAX would overflow.
        if (bytes == INT32_MAX) {
            iXCHG_ThrowDoesNotFit("the length of the text");
        }
        if (!iXCHG_RunInHostFrame(&ReadInFrame, context)) {
            context.startByte = start;
            context.endByte = end;
        }
        if (context.buffer) {
            PDFL_ASfree(context.buffer);
        }
    }
    iXCHG_ADMCall<kADMItemSuite, 84>(item, context.startByte, context.endByte);
}

#endif
