/*
 * Parses a dialog template from raw bytes into WinDialogTemplate: a bounds-checked little-endian
 * reader walks the header, the optional font block, and then one record per item. The header's
 * first two words choose the form: version 1 with signature 0xFFFF is the extended layout, and
 * anything else is the classic one, where those words are the low and high halves of the style.
 * Every read checks the size first, so a short buffer makes the parse return false and leaves
 * whatever was read so far in the output.
 */
#include "WinDialogTemplate.h"

namespace standin {

namespace {

constexpr DWORD kSetFont = 0x40;

class TemplateReader {
public:
    // The position starts at the first byte and only moves forward.
    TemplateReader(const BYTE* data, DWORD size) : m_data(data), m_size(size) {}

    // Little-endian: the bytes 0x34 0x12 give 0x1234. The position advances only on success.
    bool Word(WORD* value) {
        if (m_pos + 2 > m_size)
            return false;
        *value = static_cast<WORD>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Short(SHORT* value) {
        WORD word = 0;
        if (!Word(&word))
            return false;
        *value = static_cast<SHORT>(word);
        return true;
    }
    // Low word first, so the bytes 01 00 02 00 give 0x00020001.
    bool Dword(DWORD* value) {
        WORD low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }
    bool Byte(BYTE* value) {
        if (m_pos + 1 > m_size)
            return false;
        *value = m_data[m_pos++];
        return true;
    }
    // Appends units until a zero unit, which is consumed but not stored; data that ends before the
    // zero fails the read.
    bool Text(std::wstring* text) {
        for (WORD unit = 0;;) {
            if (!Word(&unit))
                return false;
            if (unit == 0)
                return true;
            *text += static_cast<wchar_t>(unit);
        }
    }
    // A zero word means the field is absent and keeps its defaults; 0xFFFF is followed by a
    // number; any other word is the first unit of a text.
    bool Field(WinTemplateField* field) {
        WORD first = 0;
        if (!Word(&first))
            return false;
        if (first == 0)
            return true;
        if (first == 0xFFFF) {
            field->isNumber = true;
            return Word(&field->number);
        }
        field->text += static_cast<wchar_t>(first);
        return Text(&field->text);
    }
    bool Bytes(WORD count, std::vector<BYTE>* out) {
        if (m_pos + count > m_size)
            return false;
        out->assign(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return true;
    }
    // Rounds the position up to a multiple of 4 from the start of the data, e.g. 13 becomes 16,
    // and fails if that passes the end.
    bool AlignTo4() {
        m_pos = (m_pos + 3) / 4 * 4;
        return m_pos <= m_size;
    }

private:
    const BYTE* m_data;
    DWORD m_size;
    DWORD m_pos = 0;
};

bool ReadGeometry(TemplateReader& in, SHORT* x, SHORT* y, SHORT* cx, SHORT* cy) {
    return in.Short(x) && in.Short(y) && in.Short(cx) && in.Short(cy);
}

// Each item starts on a 4-byte boundary. The extended form puts help ID, extended style and style
// before the geometry and ends with a 32-bit ID; the classic form puts style first and uses a
// 16-bit ID.
bool ReadItem(TemplateReader& in, bool extended, WinDialogItemTemplate* item) {
    if (!in.AlignTo4())
        return false;
    if (extended) {
        if (!in.Dword(&item->helpId) || !in.Dword(&item->exStyle) || !in.Dword(&item->style) ||
            !ReadGeometry(in, &item->x, &item->y, &item->cx, &item->cy) || !in.Dword(&item->id))
            return false;
    } else {
        WORD id = 0;
        if (!in.Dword(&item->style) || !in.Dword(&item->exStyle) ||
            !ReadGeometry(in, &item->x, &item->y, &item->cx, &item->cy) || !in.Word(&id))
            return false;
        item->id = id;
    }
    WORD extra = 0;
    if (!in.Field(&item->windowClass) || !in.Field(&item->title) || !in.Word(&extra))
        return false;
    // The classic form counts the size word itself in a non-zero extra count.
    if (!extended && extra >= 2)
        extra = static_cast<WORD>(extra - 2);
    // The creation data is copied raw; a classic count of 6 reads 4 bytes, and an extended count
    // of 6 reads 6.
    return in.Bytes(extra, &item->creationData);
}

} // namespace

// Clearing the output first keeps items or texts from an earlier parse out of the result.
bool WinParseDialogTemplate(const void* data, DWORD size, WinDialogTemplate* dialog) {
    if (!data || !dialog)
        return false;
    *dialog = WinDialogTemplate();
    TemplateReader in(static_cast<const BYTE*>(data), size);
    WORD version = 0, signature = 0, count = 0;
    if (!in.Word(&version) || !in.Word(&signature))
        return false;
    dialog->extended = version == 1 && signature == 0xFFFF;
    if (dialog->extended) {
        if (!in.Dword(&dialog->helpId) || !in.Dword(&dialog->exStyle) || !in.Dword(&dialog->style))
            return false;
    } else {
        // In the classic form the two words already read are the style, e.g. version 0x0040 and
        // signature 0x80C8 give style 0x80C80040.
        dialog->style = version | (static_cast<DWORD>(signature) << 16);
        if (!in.Dword(&dialog->exStyle))
            return false;
    }
    // The item count precedes the geometry; the title is always a text, never a number.
    if (!in.Word(&count) || !ReadGeometry(in, &dialog->x, &dialog->y, &dialog->cx, &dialog->cy) ||
        !in.Field(&dialog->menu) || !in.Field(&dialog->windowClass) || !in.Text(&dialog->title))
        return false;
    // The font block appears only when the style has the set-font bit; the extended form adds
    // weight, italic and charset between the point size and the typeface.
    if (dialog->style & kSetFont) {
        if (!in.Word(&dialog->pointSize))
            return false;
        if (dialog->extended &&
            (!in.Word(&dialog->weight) || !in.Byte(&dialog->italic) || !in.Byte(&dialog->charset)))
            return false;
        if (!in.Text(&dialog->typeface))
            return false;
    }
    // Items are sized from the count up front, so when a later item fails, the items not yet read
    // stay at their defaults.
    dialog->items.resize(count);
    for (WinDialogItemTemplate& item : dialog->items) {
        if (!ReadItem(in, dialog->extended, &item))
            return false;
    }
    return true;
}

} // namespace standin
