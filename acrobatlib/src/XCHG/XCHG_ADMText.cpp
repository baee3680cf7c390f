#include "XCHG_ADMText.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"

#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"
#include "PDFL_NoThrowHostCall.h"

#include <cstdint>
#include <cstring>

namespace {

// Sets the text object's wide form with the suite's function Wide, or the empty text with its
// function Narrow for a null text object.
template <int Suite, int Wide, int Narrow, typename Object>
void SetText(Object* object, ASText text) {
    if (text) {
        iXCHG_ADMCall<Suite, Wide>(object, iXCHG_ASExtraCall<kSelASTextGetUnicode>(text));
    } else {
        iXCHG_ADMCall<Suite, Narrow>(object, "");
    }
}

// How one kind of object gives its wide text.
template <typename Object>
struct WideReader {
    int32_t (*length)(Object* object);
    void (*read)(Object* object, ADMUnicode* buffer, int32_t max);
    bool clear; // the entry forms clear the buffer first
};

template <typename Object>
struct ReadContext {
    const WideReader<Object>* reader;
    Object* object;
    ASText text;
    uint32_t units;
    ADMUnicode* buffer;
    bool read; // the text object holds the text
};

template <typename Object>
void ReadInFrame(ReadContext<Object>& context) {
    const uint32_t bytes = 2 * context.units;
    context.buffer =
        reinterpret_cast<ADMUnicode*>(PDFL_HostCall<kHostTableAcroSupport, kSelASmalloc>(bytes));
    if (!context.buffer) {
        // The host's memory ran out: the text stays empty.
        return;
    }
    if (context.reader->clear) {
        std::memset(context.buffer, 0, bytes);
    }
    context.reader->read(context.object, context.buffer, static_cast<int32_t>(context.units));
    iXCHG_ASExtraCall<kSelASTextSetUnicode>(
        context.text, static_cast<const ADMUnicode*>(context.buffer), kASTextUnicodeForm);
    context.read = true;
}

// False when the text could not be read and the text object was left empty.
template <typename Object>
bool GetText(const WideReader<Object>& reader, Object* object, ASText text) {
    iXCHG_ASExtraCall<kSelASTextMakeEmpty>(text);
    const int32_t length = reader.length(object);
    if (length <= 0) {
        return true;
    }
    // Room for the text, a NUL and one unit more: 2n + 4 bytes.
    if (length > INT32_MAX - 2) {
        iXCHG_ThrowDoesNotFit("the length of the text");
    }
    ReadContext<Object> context{&reader, object, text, static_cast<uint32_t>(length) + 2,
                                nullptr, false};
    const bool ran = iXCHG_RunInHostFrame(&ReadInFrame<Object>, context);
    // Freed first: the empty text set below may raise too.
    if (context.buffer) {
        PDFL_ASfree(context.buffer);
    }
    if (!ran) {
        iXCHG_ASExtraCall<kSelASTextSetHostText>(text, "");
    }
    return context.read;
}

const WideReader<ADMItem> kItemReader{
    [](ADMItem* item) { return iXCHG_ADMCall<kADMItemSuite, 80>(item); },
    [](ADMItem* item, ADMUnicode* buffer, int32_t max) {
        iXCHG_ADMCall<kADMItemSuite, 78>(item, buffer, max);
    },
    false};

const WideReader<ADMEntry> kEntryReader{
    [](ADMEntry* entry) { return iXCHG_ADMCall<kADMEntrySuite, 50>(entry); },
    [](ADMEntry* entry, ADMUnicode* buffer, int32_t max) {
        iXCHG_ADMCall<kADMEntrySuite, 48>(entry, buffer, max);
    },
    true};

const WideReader<ADMListEntry> kListEntryReader{
    [](ADMListEntry* entry) { return iXCHG_ADMCall<kADMListEntrySuite, 55>(entry); },
    [](ADMListEntry* entry, ADMUnicode* buffer, int32_t max) {
        iXCHG_ADMCall<kADMListEntrySuite, 53>(entry, buffer, max);
    },
    true};

template <typename Object>
struct FillContext {
    const WideReader<Object>* reader;
    Object* object;
    ASText text;
};

template <typename Object>
void FillInFrame(FillContext<Object>& fill) {
    GetText(*fill.reader, fill.object, fill.text);
}

// A new text object filled from the object; destroyed again when a host error or an exception
// ends the filling, which then goes on.
template <typename Object>
ASText NewText(const WideReader<Object>& reader, Object* object) {
    FillContext<Object> fill{&reader, object, iXCHG_ASExtraCall<kSelASTextNew>()};
    auto destroy = [&fill] {
        PDFL_NoThrowHostCall("ASTextDestroy",
                             [&fill] { iXCHG_ASExtraCall<kSelASTextDestroy>(fill.text); });
    };
    return iXCHG_RunOrUndo(&FillInFrame<Object>, fill, destroy) ? fill.text : nullptr;
}

} // namespace

void XCHG_ADMSetItemText(ADMItem* item, ASText text) {
    SetText<kADMItemSuite, 76, 75>(item, text);
}

void XCHG_ADMSetEntryText(ADMEntry* entry, ASText text) {
    SetText<kADMEntrySuite, 46, 45>(entry, text);
}

void XCHG_ADMSetListEntryText(ADMListEntry* entry, ASText text) {
    SetText<kADMListEntrySuite, 51, 50>(entry, text);
}

void XCHG_ADMSetDialogText(ADMDialog* dialog, ASText text) {
    SetText<kADMDialogSuite, 55, 54>(dialog, text);
}

void XCHG_ADMGetItemText(ADMItem* item, ASText text) {
    GetText(kItemReader, item, text);
}

bool iXCHG_ADMReadItemText(ADMItem* item, ASText text) {
    return GetText(kItemReader, item, text);
}

void XCHG_ADMGetEntryText(ADMEntry* entry, ASText text) {
    GetText(kEntryReader, entry, text);
}

void XCHG_ADMGetListEntryText(ADMListEntry* entry, ASText text) {
    GetText(kListEntryReader, entry, text);
}

ASText XCHG_ADMNewItemText(ADMItem* item) {
    return NewText(kItemReader, item);
}

ASText XCHG_ADMNewEntryText(ADMEntry* entry) {
    return NewText(kEntryReader, entry);
}

ASText XCHG_ADMNewListEntryText(ADMListEntry* entry) {
    return NewText(kListEntryReader, entry);
}

#endif
