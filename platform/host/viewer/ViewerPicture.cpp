#include "ViewerPicture.h"

#include "HostDocument.h"
#include "HostErrors.h"
#include "ReplacingFile.h"

#include <png.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace standin {
namespace {

constexpr uint8_t kDesk = 0xC0; // the grey around the page
constexpr int32_t kLargestSide = 16384;

// A 16.16 fixed number.
double Real(ASFixed value) {
    return value / 65536.0;
}

struct Rgb {
    uint8_t r, g, b;
};

// An RGB picture of the view's aperture, in device coordinates.
class Canvas {
public:
    explicit Canvas(const DeviceRect& aperture)
        : m_left(aperture.left), m_top(aperture.top), m_width(aperture.right - aperture.left),
          m_height(aperture.bottom - aperture.top),
          m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3, kDesk) {}

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const uint8_t* Data() const { return m_pixels.data(); }
    uint8_t* At(int32_t x, int32_t y) {
        const size_t at = Offset(x, y);
        return at == kOutside ? nullptr : &m_pixels[at];
    }
    const uint8_t* At(int32_t x, int32_t y) const {
        const size_t at = Offset(x, y);
        return at == kOutside ? nullptr : &m_pixels[at];
    }
    void Set(int32_t x, int32_t y, Rgb colour) {
        if (uint8_t* pixel = At(x, y)) {
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
    void Invert(int32_t x, int32_t y) {
        if (uint8_t* pixel = At(x, y)) {
            for (int i = 0; i < 3; ++i) {
                pixel[i] = static_cast<uint8_t>(255 - pixel[i]);
            }
        }
    }
    // Copies the area from the other canvas of the same aperture.
    void Restore(const Canvas& clean, const DeviceRect& area) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                uint8_t* pixel = At(x, y);
                const uint8_t* from = clean.At(x, y);
                if (pixel && from) {
                    std::copy(from, from + 3, pixel);
                }
            }
        }
    }

private:
    static constexpr size_t kOutside = SIZE_MAX;

    size_t Offset(int32_t x, int32_t y) const {
        if (x < m_left || y < m_top || x - m_left >= m_width || y - m_top >= m_height) {
            return kOutside;
        }
        return (static_cast<size_t>(y - m_top) * static_cast<size_t>(m_width) +
                static_cast<size_t>(x - m_left)) *
               3;
    }

    int32_t m_left;
    int32_t m_top;
    int32_t m_width;
    int32_t m_height;
    std::vector<uint8_t> m_pixels;
};

uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

Rgb ColourOf(const PDColorValueRec& color) {
    const double c0 = Real(color.value[0]);
    const double c1 = Real(color.value[1]);
    const double c2 = Real(color.value[2]);
    const double c3 = Real(color.value[3]);
    switch (color.space) {
    case 1:
        return {Channel(c0), Channel(c1), Channel(c2)};
    case 2:
        return {Channel((1 - c0) * (1 - c3)), Channel((1 - c1) * (1 - c3)),
                Channel((1 - c2) * (1 - c3))};
    default:
        return {Channel(c0), Channel(c0), Channel(c0)};
    }
}

// The document as bytes, the page shown with the media box and rotation the view uses, so that
// poppler draws exactly what the view shows.
std::string PageAsShown(const AVPageViewObj& view) {
    HostDocument& document = *view.page->document;
    document.PageDictionary(view.page->number);
    QPDFWriter original(document.Pdf());
    original.setOutputMemory();
    original.write();
    std::shared_ptr<Buffer> bytes = original.getBufferSharedPointer();

    QPDF copy;
    copy.setSuppressWarnings(true);
    copy.processMemoryFile("page view", reinterpret_cast<const char*>(bytes->getBuffer()),
                           bytes->getSize());
    QPDFObjectHandle page = copy.getAllPages().at(static_cast<size_t>(view.page->number));
    const ASFixedRect box = PageMediaBox(view);
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (ASFixed value : {box.left, box.bottom, box.right, box.top}) {
        array.appendItem(QPDFObjectHandle::newReal(Real(value), 4));
    }
    page.replaceKey("/MediaBox", array);
    page.replaceKey("/CropBox", array.shallowCopy());
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(PageRotation(view)));
    QPDFWriter shown(copy);
    shown.setOutputMemory();
    shown.write();
    bytes = shown.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

void DrawPage(const AVPageViewObj& view, Canvas* canvas) {
    std::string bytes = PageAsShown(view);
    std::unique_ptr<poppler::document> pdf(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!pdf) {
        throw HostError(kHostErrorDamagedFile, "the page cannot be rendered");
    }
    std::unique_ptr<poppler::page> page(pdf->create_page(view.page->number));
    if (!page) {
        throw HostError(kHostErrorDamagedFile, "the page cannot be rendered");
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_rgb24);
    const double dpi = 72.0 * view.zoom;
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid()) {
        throw HostError(kHostErrorDamagedFile, "the page cannot be rendered");
    }
    for (int y = 0; y < image.height(); ++y) {
        const char* row = image.const_data() + static_cast<size_t>(y) * image.bytes_per_row();
        for (int x = 0; x < image.width(); ++x) {
            const auto* pixel = reinterpret_cast<const uint8_t*>(row + x * 3);
            canvas->Set(view.originX + x, view.originY + y, {pixel[0], pixel[1], pixel[2]});
        }
    }
}

// Whether the point `along` an edge falls on a dash (dashes alternate on and off).
bool OnDash(const std::vector<int32_t>& dashes, int32_t along) {
    int32_t period = 0;
    for (int32_t dash : dashes) {
        period += std::max(dash, 0);
    }
    if (period == 0) {
        return true;
    }
    int32_t at = along % period;
    for (size_t i = 0; i < dashes.size(); ++i) {
        at -= std::max(dashes[i], 0);
        if (at < 0) {
            return i % 2 == 0;
        }
    }
    return true;
}

// Calls mark(x, y, along) for each pixel of the outline, `width` pixels inside the rectangle.
template <typename Mark>
void Outline(const DeviceRect& rect, int32_t width, Mark mark) {
    width = std::max(width, 1);
    for (int32_t x = rect.left; x < rect.right; ++x) {
        for (int32_t w = 0; w < width; ++w) {
            mark(x, rect.top + w, x - rect.left);
            if (rect.bottom - 1 - w > rect.top + w) {
                mark(x, rect.bottom - 1 - w, x - rect.left);
            }
        }
    }
    for (int32_t y = rect.top + width; y < rect.bottom - width; ++y) {
        for (int32_t w = 0; w < width; ++w) {
            mark(rect.left + w, y, y - rect.top);
            if (rect.right - 1 - w > rect.left + w) {
                mark(rect.right - 1 - w, y, y - rect.top);
            }
        }
    }
}

void Replay(const AVPageViewObj& view, const std::vector<DrawOp>& ops, const Canvas& clean,
            Canvas* canvas) {
    for (const DrawOp& op : ops) {
        if (op.view != &view) {
            continue;
        }
        if (op.kind == DrawOp::kRedraw) {
            canvas->Restore(clean, op.rect);
        } else if (op.kind == DrawOp::kDrawRectOutline) {
            const Rgb colour = ColourOf(op.color);
            Outline(op.rect, op.lineWidth, [&](int32_t x, int32_t y, int32_t along) {
                if (OnDash(op.dashes, along)) {
                    canvas->Set(x, y, colour);
                }
            });
        } else if (op.kind == DrawOp::kInvertRectOutline) {
            Outline(op.rect, 1, [&](int32_t x, int32_t y, int32_t) { canvas->Invert(x, y); });
        }
    }
}

void WritePng(const Canvas& canvas, const std::string& path) {
    ReplacingFile file(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_stdio(&image, file.Stream(), 0, canvas.Data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw HostError(kHostErrorCannotWriteFile, "cannot write " + path + ": " + message);
    }
    file.Commit();
}

} // namespace

void WritePageViewPicture(const AVPageViewObj& view, const std::vector<DrawOp>& ops,
                          const std::string& path) {
    const DeviceRect& aperture = view.aperture;
    const int64_t width = int64_t{aperture.right} - aperture.left;
    const int64_t height = int64_t{aperture.bottom} - aperture.top;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        throw HostError(kHostErrorOutOfRange, "the page view is too large for a picture");
    }
    Canvas clean(aperture);
    try {
        DrawPage(view, &clean);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        throw HostError(kHostErrorDamagedFile,
                        std::string("the page cannot be rendered: ") + e.what());
    }
    Canvas canvas = clean;
    Replay(view, ops, clean, &canvas);
    WritePng(canvas, path);
}

} // namespace standin
