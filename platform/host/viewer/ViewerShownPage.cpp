#include "ViewerShownPage.h"

#include "HostDocument.h"
#include "HostErrors.h"
#include "PageBoxReader.h"
#include "ViewerPictureChild.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace standin {
namespace {

// Poppler counts device pixels of the whole page in int.
constexpr double kLargestPageSide = 1 << 30;

double Real(ASFixed value) {
    return value / 65536.0;
}

[[noreturn]] void Refuse(const std::string& reason, int32_t error = kHostErrorDamagedFile) {
    throw HostError(error, "the page cannot be rendered: " + reason);
}

// The object in `to`: indirect objects through qpdf's foreign copy, direct containers item by
// item (qpdf copies indirect objects only).
QPDFObjectHandle CopyInto(QPDF& to, QPDFObjectHandle from) {
    if (from.isIndirect()) {
        return to.copyForeignObject(from);
    }
    if (from.isArray()) {
        QPDFObjectHandle array = QPDFObjectHandle::newArray();
        for (const QPDFObjectHandle& item : from.aitems()) {
            array.appendItem(CopyInto(to, item));
        }
        return array;
    }
    if (from.isDictionary()) {
        QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
        for (const auto& [key, value] : from.ditems()) {
            dictionary.replaceKey(key, CopyInto(to, value));
        }
        return dictionary;
    }
    return from.shallowCopy();
}

bool IsAtFixedLimit(const ASFixedRect& box) {
    for (ASFixed value : {box.left, box.top, box.right, box.bottom}) {
        if (value == INT32_MAX || value == INT32_MIN) {
            return true;
        }
    }
    return false;
}

// The shown page alone in a PDF file's bytes, with the view's media box (also as crop box) and
// rotation; the resources it inherits become its own.
std::string ShownPageAlone(const AVPageViewObj& view, const ASFixedRect& box, int rotation) {
    QPDFObjectHandle shown = view.page->document->PageDictionary(view.page->number);
    QPDF alone;
    alone.emptyPDF();
    QPDFObjectHandle page = alone.copyForeignObject(shown);
    alone.addPage(page, false);
    const std::vector<QPDFObjectHandle>& pages = alone.getAllPages();
    if (pages.size() != 1 || pages[0].getObjGen() != page.getObjGen()) {
        Refuse("the page shown could not be copied alone");
    }
    if (!page.hasKey("/Resources")) {
        QPDFObjectHandle resources = InheritedValue(shown, "/Resources");
        if (resources.isDictionary()) {
            page.replaceKey("/Resources", CopyInto(alone, resources));
        }
    }
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (ASFixed value : {box.left, box.bottom, box.right, box.top}) {
        array.appendItem(QPDFObjectHandle::newReal(Real(value), 4));
    }
    page.replaceKey("/MediaBox", array);
    page.replaceKey("/CropBox", array.shallowCopy());
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotation));
    QPDFWriter writer(alone);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

// Whether poppler reads the one page as the page shown: its media box and rotation.
bool IsPageShown(const poppler::page& page, const ASFixedRect& box, int rotation) {
    const poppler::rectf media = page.page_rect(poppler::media_box);
    const double expected[4] = {Real(box.left), Real(box.bottom), Real(box.right), Real(box.top)};
    const double read[4] = {media.left(), media.top(), media.right(), media.bottom()};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(expected[i] - read[i]) > 0.01) {
            return false;
        }
    }
    int readRotation = 0;
    switch (page.orientation()) {
    case poppler::page::landscape:
        readRotation = 90;
        break;
    case poppler::page::upside_down:
        readRotation = 180;
        break;
    case poppler::page::seascape:
        readRotation = 270;
        break;
    default:
        break;
    }
    return readRotation == rotation;
}

// What poppler writes to standard error while it is held. Poppler reports an allocation that it
// refuses there only ("Bogus memory allocation size", "Out of memory") and draws on without what
// needed it. The text is passed on to standard error when the capture ends.
class PopplerReports {
public:
    PopplerReports() : m_saved(stderr), m_memory(open_memstream(&m_text, &m_size)) {
        if (!m_memory) {
            Refuse("poppler's reports cannot be read", kHostErrorOutOfRange);
        }
        stderr = m_memory;
    }
    PopplerReports(const PopplerReports&) = delete;
    PopplerReports& operator=(const PopplerReports&) = delete;
    ~PopplerReports() {
        End();
        std::free(m_text);
    }

    // Ends the capture; refuses the rendering when poppler reported a refused allocation.
    void RequireAllocated() {
        End();
        const std::string text = m_text ? std::string(m_text, m_size) : std::string();
        for (const char* report : {"Bogus memory allocation size", "Out of memory"}) {
            if (text.find(report) != std::string::npos) {
                Refuse(std::string("poppler could not allocate what it needs (") + report + ")",
                       kHostErrorOutOfRange);
            }
        }
    }

private:
    void End() {
        if (m_memory) {
            stderr = m_saved;
            std::fclose(m_memory);
            m_memory = nullptr;
            if (m_text) {
                std::fwrite(m_text, 1, m_size, stderr);
            }
        }
    }

    FILE* m_saved;
    char* m_text = nullptr;
    size_t m_size = 0;
    FILE* m_memory;
};

DeviceRect Intersection(const DeviceRect& a, const DeviceRect& b) {
    DeviceRect both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    if (both.left >= both.right || both.top >= both.bottom) {
        return DeviceRect{0, 0, 0, 0};
    }
    return both;
}

// The pixels of the page alone in `bytes`, as pdftoppm renders them: text and lines
// anti-aliased, at the view's zoom, of the area from (x, y) in the whole page's pixels.
std::vector<uint8_t> RenderAlone(const std::string& bytes, const ASFixedRect& box, int rotation,
                                 double zoom, int x, int y, int width, int height) {
    PopplerReports reports;
    std::unique_ptr<poppler::document> pdf(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!pdf || pdf->pages() != 1) {
        Refuse("poppler does not read the page alone");
    }
    std::unique_ptr<poppler::page> page(pdf->create_page(0));
    if (!page || !IsPageShown(*page, box, rotation)) {
        Refuse("poppler does not read the page shown");
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_rgb24);
    renderer.set_render_hints(poppler::page_renderer::antialiasing |
                              poppler::page_renderer::text_antialiasing);
    const double dpi = 72.0 * zoom;
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi, x, y, width, height);
    reports.RequireAllocated();
    if (!image.is_valid() || image.width() != width || image.height() != height) {
        Refuse("poppler did not render the page at the size asked");
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int row = 0; row < height; ++row) {
        const char* from = image.const_data() + static_cast<size_t>(row) * image.bytes_per_row();
        std::copy(from, from + static_cast<size_t>(width) * 3,
                  pixels.begin() + static_cast<ptrdiff_t>(row) * width * 3);
    }
    return pixels;
}

} // namespace

RenderedArea RenderShownPage(const AVPageViewObj& view, const DeviceRect& window, int seconds) {
    const ASFixedRect box = PageMediaBox(view);
    if (IsAtFixedLimit(box)) {
        Refuse("its media box lies outside the range the viewer shows", kHostErrorOutOfRange);
    }
    const int rotation = PageRotation(view);
    const double side =
        std::max(Real(box.right) - Real(box.left), Real(box.top) - Real(box.bottom));
    if (side * view.zoom > kLargestPageSide) {
        Refuse("the page is too large at this zoom", kHostErrorOutOfRange);
    }
    RenderedArea rendered{Intersection(PageRectToDevice(view, box), window), {}};
    const DeviceRect& area = rendered.area;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width == 0) {
        return rendered;
    }
    const std::string bytes = ShownPageAlone(view, box, rotation);
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        Refuse("the page takes more bytes than poppler reads", kHostErrorOutOfRange);
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // Poppler's render cannot be stopped from outside: it runs in a process of its own.
    rendered.pixels = RunPictureChild(seconds, size, [&] {
        return RenderAlone(bytes, box, rotation, view.zoom, area.left - view.originX,
                           area.top - view.originY, width, height);
    });
    if (rendered.pixels.size() != size) {
        Refuse("poppler did not render the page at the size asked");
    }
    return rendered;
}

} // namespace standin
