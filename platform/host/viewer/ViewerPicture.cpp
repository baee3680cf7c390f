#include "ViewerPicture.h"

#include "HostErrors.h"

#include "ViewerPictureKey.h"
#include "ViewerPicturePng.h"
#include "ViewerShownPage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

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
    static constexpr size_t kOutside = SIZE_MAX;

    size_t PixelCount() const { return m_pixels.size() / 3; }
    // The pixel's number, row after row; kOutside when it lies outside the picture.
    size_t Index(int64_t x, int64_t y) const {
        if (x < m_left || y < m_top || x - m_left >= m_width || y - m_top >= m_height) {
            return kOutside;
        }
        return static_cast<size_t>(y - m_top) * static_cast<size_t>(m_width) +
               static_cast<size_t>(x - m_left);
    }
    PictureRgb Colour(size_t index) const {
        const uint8_t* pixel = &m_pixels[index * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }
    const uint8_t* Row(int32_t row) const {
        return &m_pixels[static_cast<size_t>(row) * static_cast<size_t>(m_width) * 3];
    }
    uint8_t* At(int64_t x, int64_t y) {
        const size_t at = Index(x, y);
        return at == kOutside ? nullptr : &m_pixels[at * 3];
    }
    const uint8_t* At(int64_t x, int64_t y) const {
        const size_t at = Index(x, y);
        return at == kOutside ? nullptr : &m_pixels[at * 3];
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

// Which boxes' outlines drew each pixel of the picture since it was last repainted, a bit for
// each box: what lies under what.
class OutlineMarks {
public:
    explicit OutlineMarks(const Canvas& canvas) : m_canvas(canvas), m_bits(canvas.PixelCount()) {}

    void Mark(int64_t x, int64_t y, int box) {
        const size_t at = m_canvas.Index(x, y);
        if (at != Canvas::kOutside) {
            m_bits[at] |= static_cast<uint8_t>(ShownBoxes::Bit(box));
        }
    }
    void Clear(const DeviceRect& area) {
        const DeviceRect window = m_canvas.Window();
        for (int32_t y = std::max(area.top, window.top); y < std::min(area.bottom, window.bottom);
             ++y) {
            for (int32_t x = std::max(area.left, window.left);
                 x < std::min(area.right, window.right); ++x) {
                m_bits[m_canvas.Index(x, y)] = 0;
            }
        }
    }
    // What each box's marked pixels show now, and which boxes' outlines lie on all of them.
    ShownBoxes Shown() const {
        ShownBoxes shown;
        std::array<unsigned, kKeyBoxes> onEvery{};
        std::array<bool, kKeyBoxes> marked{};
        for (size_t at = 0; at < m_bits.size(); ++at) {
            const unsigned bits = m_bits[at];
            if (bits == 0) {
                continue;
            }
            const int top = KeyBoxOfColour(m_canvas.Colour(at));
            if (top >= 0 && (bits & ShownBoxes::Bit(top)) != 0) {
                shown.shows[top] = true;
            }
            for (int box = 0; box < kKeyBoxes; ++box) {
                if ((bits & ShownBoxes::Bit(box)) != 0) {
                    onEvery[box] = marked[box] ? onEvery[box] & bits : bits;
                    marked[box] = true;
                }
            }
        }
        for (int box = 0; box < kKeyBoxes; ++box) {
            shown.under[box] = onEvery[box] & ~ShownBoxes::Bit(box);
        }
        return shown;
    }

private:
    const Canvas& m_canvas;
    std::vector<uint8_t> m_bits;
};

// Replays the view's drawing onto the canvas; tells what shows of the boxes' outlines.
ShownBoxes Replay(const AVPageViewObj& view, const std::vector<DrawOp>& ops, const Canvas& clean,
                  Canvas* canvas) {
    OutlineMarks marks(*canvas);
    for (const DrawOp& op : ops) {
        if (op.view != &view) {
            continue;
        }
        if (op.kind == DrawOp::kRedraw) {
            canvas->Restore(clean, op.rect);
            marks.Clear(op.rect);
        } else if (op.kind == DrawOp::kDrawRectOutline) {
            const PictureRgb colour = PictureColourOf(op.color);
            const int box = KeyBoxOfColour(colour);
            Outline(op.rect, op.lineWidth, canvas->Window(),
                    [&](int64_t x, int64_t y, int64_t along) {
                        if (OnDash(op.dashes, along) && canvas->Set(x, y, colour) && box >= 0) {
                            marks.Mark(x, y, box);
                        }
                    });
        } else if (op.kind == DrawOp::kInvertRectOutline) {
            Outline(op.rect, 1, canvas->Window(),
                    [&](int64_t x, int64_t y, int64_t) { canvas->Invert(x, y); });
        }
    }
    return marks.Shown();
}

// The view's picture with the key band under it.
void WritePng(const Canvas& canvas, const std::vector<uint8_t>& key, const std::string& path) {
    std::vector<const uint8_t*> rows;
    rows.reserve(static_cast<size_t>(canvas.Height() + kKeyHeight));
    for (int32_t row = 0; row < canvas.Height(); ++row) {
        rows.push_back(canvas.Row(row));
    }
    const size_t keyRowBytes = static_cast<size_t>(canvas.Width()) * 3;
    for (int32_t row = 0; row < kKeyHeight; ++row) {
        rows.push_back(key.data() + static_cast<size_t>(row) * keyRowBytes);
    }
    WritePicturePng(path, static_cast<uint32_t>(canvas.Width()), rows);
}

} // namespace

void WritePageViewPicture(const AVPageViewObj& view, const std::vector<DrawOp>& ops,
                          const std::string& path, int seconds) {
    const DeviceRect& aperture = view.aperture;
    const int64_t width = int64_t{aperture.right} - aperture.left;
    const int64_t height = int64_t{aperture.bottom} - aperture.top;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        throw HostError(kHostErrorOutOfRange, "the page view is too large for a picture");
    }
    // Rendered before the canvases exist: the renderer's process starts as a copy of this one.
    RenderedArea page;
    try {
        page = RenderShownPage(view, aperture, seconds);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        throw HostError(kHostErrorDamagedFile,
                        std::string("the page cannot be rendered: ") + e.what());
    }
    Canvas clean(aperture);
    clean.Paste(page.area, page.pixels);
    Canvas canvas = clean;
    const ShownBoxes shown = Replay(view, ops, clean, &canvas);
    WritePng(canvas, DrawColourKey(canvas.Width(), ColourKeyLabels(shown)), path);
}

} // namespace standin
