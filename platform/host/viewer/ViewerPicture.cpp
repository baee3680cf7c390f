#include "ViewerPicture.h"

#include "HostErrors.h"
#include "ReplacingFile.h"

#include "ViewerPictureKey.h"
#include "ViewerShownPage.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace standin {
namespace {

constexpr uint8_t kDesk = 0xC0; // the grey around the page
constexpr int32_t kLargestSide = 16384;

// An RGB picture of the view's aperture, in device coordinates.
class Canvas {
public:
    explicit Canvas(const DeviceRect& aperture)
        : m_left(aperture.left), m_top(aperture.top), m_width(aperture.right - aperture.left),
          m_height(aperture.bottom - aperture.top),
          m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3, kDesk) {}

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    DeviceRect Window() const {
        return DeviceRect{m_left, m_top, m_left + m_width, m_top + m_height};
    }
    const uint8_t* Data() const { return m_pixels.data(); }
    size_t Size() const { return m_pixels.size(); }
    uint8_t* At(int64_t x, int64_t y) {
        const size_t at = Offset(x, y);
        return at == kOutside ? nullptr : &m_pixels[at];
    }
    const uint8_t* At(int64_t x, int64_t y) const {
        const size_t at = Offset(x, y);
        return at == kOutside ? nullptr : &m_pixels[at];
    }
    // False when the point lies outside the picture.
    bool Set(int64_t x, int64_t y, PictureRgb colour) {
        uint8_t* pixel = At(x, y);
        if (pixel) {
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
        return pixel != nullptr;
    }
    void Invert(int64_t x, int64_t y) {
        if (uint8_t* pixel = At(x, y)) {
            for (int i = 0; i < 3; ++i) {
                pixel[i] = static_cast<uint8_t>(255 - pixel[i]);
            }
        }
    }
    // Copies the RGB pixels of the area (rows of its width) in.
    void Paste(const DeviceRect& area, const std::vector<uint8_t>& pixels) {
        const size_t rowBytes = static_cast<size_t>(area.right - area.left) * 3;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const auto row = pixels.begin() + static_cast<ptrdiff_t>(y - area.top) * rowBytes;
            for (int32_t x = area.left; x < area.right; ++x) {
                if (uint8_t* pixel = At(x, y)) {
                    std::copy(row + (x - area.left) * 3, row + (x - area.left) * 3 + 3, pixel);
                }
            }
        }
    }
    // Copies the area from the other canvas of the same aperture.
    void Restore(const Canvas& clean, const DeviceRect& area) {
        const int32_t right = std::min(area.right, m_left + m_width);
        const int32_t bottom = std::min(area.bottom, m_top + m_height);
        for (int32_t y = std::max(area.top, m_top); y < bottom; ++y) {
            for (int32_t x = std::max(area.left, m_left); x < right; ++x) {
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

    size_t Offset(int64_t x, int64_t y) const {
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

// Whether the point `along` an edge falls on a dash (dashes alternate on and off).
bool OnDash(const std::vector<int32_t>& dashes, int64_t along) {
    int64_t period = 0;
    for (int32_t dash : dashes) {
        period += std::max(dash, 0);
    }
    if (period == 0) {
        return true;
    }
    int64_t at = along % period;
    for (size_t i = 0; i < dashes.size(); ++i) {
        at -= std::max(dashes[i], 0);
        if (at < 0) {
            return i % 2 == 0;
        }
    }
    return true;
}

// Calls mark(x, y, along) once for each pixel of the outline that lies in `window`, `width`
// pixels inside the rectangle; `along` counts from the rectangle's corner along its edge. Only
// the window's rows and columns are visited, so a rectangle far larger than it costs no more.
template <typename Mark>
void Outline(const DeviceRect& rect, int32_t width, const DeviceRect& window, Mark mark) {
    const int64_t band = std::max(width, 1);
    const int64_t left = std::max(rect.left, window.left);
    const int64_t right = std::min(rect.right, window.right);
    for (int64_t y = std::max(rect.top, window.top); y < std::min(rect.bottom, window.bottom);
         ++y) {
        const int64_t down = y - rect.top;
        if (down < band || int64_t{rect.bottom} - 1 - y < band) {
            for (int64_t x = left; x < right; ++x) {
                mark(x, y, x - rect.left);
            }
            continue;
        }
        const int64_t leftBandEnd = std::min(right, rect.left + band);
        for (int64_t x = left; x < leftBandEnd; ++x) {
            mark(x, y, down);
        }
        for (int64_t x = std::max(leftBandEnd, rect.right - band); x < right; ++x) {
            mark(x, y, down);
        }
    }
}

// Outlines that a repaint over `area` erases.
bool Covers(const DeviceRect& area, const DeviceRect& visible) {
    return area.left <= visible.left && area.top <= visible.top && area.right >= visible.right &&
           area.bottom >= visible.bottom;
}

DeviceRect Clipped(const DeviceRect& rect, const DeviceRect& window) {
    return DeviceRect{std::max(rect.left, window.left), std::max(rect.top, window.top),
                      std::min(rect.right, window.right), std::min(rect.bottom, window.bottom)};
}

// Replays the view's drawing onto the canvas; gives the colours of the outlines that show in it.
std::vector<PictureRgb> Replay(const AVPageViewObj& view, const std::vector<DrawOp>& ops,
                               const Canvas& clean, Canvas* canvas) {
    struct Shown {
        DeviceRect visible;
        PictureRgb colour;
    };
    std::vector<Shown> outlines;
    for (const DrawOp& op : ops) {
        if (op.view != &view) {
            continue;
        }
        if (op.kind == DrawOp::kRedraw) {
            canvas->Restore(clean, op.rect);
            outlines.erase(
                std::remove_if(outlines.begin(), outlines.end(),
                               [&](const Shown& shown) { return Covers(op.rect, shown.visible); }),
                outlines.end());
        } else if (op.kind == DrawOp::kDrawRectOutline) {
            const PictureRgb colour = PictureColourOf(op.color);
            bool shows = false;
            Outline(op.rect, op.lineWidth, canvas->Window(),
                    [&](int64_t x, int64_t y, int64_t along) {
                        if (OnDash(op.dashes, along) && canvas->Set(x, y, colour)) {
                            shows = true;
                        }
                    });
            if (shows) {
                outlines.push_back({Clipped(op.rect, view.aperture), colour});
            }
        } else if (op.kind == DrawOp::kInvertRectOutline) {
            Outline(op.rect, 1, canvas->Window(),
                    [&](int64_t x, int64_t y, int64_t) { canvas->Invert(x, y); });
        }
    }
    std::vector<PictureRgb> colours;
    for (const Shown& shown : outlines) {
        colours.push_back(shown.colour);
    }
    return colours;
}

// The view's picture with the key band under it.
void WritePng(const Canvas& canvas, const std::vector<uint8_t>& key, const std::string& path) {
    std::vector<uint8_t> pixels(canvas.Data(), canvas.Data() + canvas.Size());
    pixels.insert(pixels.end(), key.begin(), key.end());
    ReplacingFile file(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height() + kKeyHeight);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_stdio(&image, file.Stream(), 0, pixels.data(), 0, nullptr)) {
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
        const RenderedArea page = RenderShownPage(view, aperture);
        clean.Paste(page.area, page.pixels);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        throw HostError(kHostErrorDamagedFile,
                        std::string("the page cannot be rendered: ") + e.what());
    }
    Canvas canvas = clean;
    const std::vector<PictureRgb> outlined = Replay(view, ops, clean, &canvas);
    WritePng(canvas, DrawColourKey(canvas.Width(), outlined), path);
}

} // namespace standin
