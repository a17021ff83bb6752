/*
 * Draws solid boxes, lines, gradients, 3-D edges and dotted frames by writing 32-bit pixels
 * straight into the caller's image. The box and line methods resolve their colour once through the
 * canvas's palette, then mostly hand inclusive spans to two clipping helpers. Callers give boxes
 * and lines with exclusive ends, so each method subtracts the last pixel before it calls a helper.
 * No drawing state is kept between calls: later pixels simply replace earlier ones.
 */
#include "controls/Canvas.h"

#include "util/Numbers.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace controls {

Canvas::Canvas(QImage& image) : Canvas(image, QGuiApplication::palette()) {}

// The image is held by reference and must outlive the canvas; the palette is a copy, so a later
// scheme change does not reach this canvas.
Canvas::Canvas(QImage& image, const QPalette& palette) : image_(image), palette_(palette) {}

QRgb Canvas::rgb(ColorValue c) const {
    const ColorValue v = TranslateColor(c, palette_);
    // qRgb sets alpha to 255, so pixels drawn on an ARGB32 image are opaque.
    return qRgb(redOf(v), greenOf(v), blueOf(v));
}

void Canvas::SetPixel(int x, int y, ColorValue c) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb(c);
}

void Canvas::hline(int x1, int x2, int y, QRgb c) {
    if (y < 0 || y >= image_.height()) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, image_.width() - 1);
    // A span wholly outside the image is reversed by the clipping, and std::fill must not get a
    // reversed range.
    if (x1 > x2) return;
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + x1, line + x2 + 1, c);
}

void Canvas::vline(int x, int y1, int y2, QRgb c) {
    if (x < 0 || x >= image_.width()) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, image_.height() - 1);
    for (int y = y1; y <= y2; ++y)
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = c;
}

void Canvas::FillSolid(const Box& r, ColorValue c) {
    const QRgb v = rgb(c);
    // The width test matters because hline swaps reversed ends: an empty box with left and right
    // both 5 would otherwise paint columns 4 and 5.
    for (int y = r.top; y < r.bottom; ++y)
        if (r.right > r.left) hline(r.left, r.right - 1, y, v);
}

void Canvas::FrameSolid(const Box& r, ColorValue c) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const QRgb v = rgb(c);
    hline(r.left, r.right - 1, r.top, v);
    hline(r.left, r.right - 1, r.bottom - 1, v);
    vline(r.left, r.top, r.bottom - 1, v);
    vline(r.right - 1, r.top, r.bottom - 1, v);
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, ColorValue c) {
    if (x1 == x2 && y1 == y2) return;
    const QRgb v = rgb(c);
    if (y1 == y2) {
        // The end point is dropped on the side the line runs to: 2 to 6 paints columns 2 to 5,
        // while 6 to 2 paints 6 down to 3.
        hline(x1, x2 > x1 ? x2 - 1 : x2 + 1, y1, v);
        return;
    }
    if (x1 == x2) {
        vline(x1, y1, y2 > y1 ? y2 - 1 : y2 + 1, v);
        return;
    }
    // Any other direction: Bresenham, stopping before the end point.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = v;
        // Both tests must use the error from before this step, as the first changes err. From
        // (0,0) to (3,1) this paints (0,0), (1,0) and (2,1), then stops at the end point.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::DrawGradient(ColorValue c1, ColorValue c2, int x, int y, int x2, int y2, bool horizontal) {
    // System references are resolved first, because their low bytes hold an index, not colour
    // components.
    c1 = TranslateColor(c1, palette_);
    c2 = TranslateColor(c2, palette_);
    const float r1 = float(redOf(c1)), g1 = float(greenOf(c1)), b1 = float(blueOf(c1));
    const int n = horizontal ? x2 : y2;
    // A count of 0 leaves the steps at 0: one line in the first colour.
    float rs = 0, gs = 0, bs = 0;
    if (n != 0) {
        rs = (float(redOf(c2)) - r1) / float(n);
        gs = (float(greenOf(c2)) - g1) / float(n);
        bs = (float(blueOf(c2)) - b1) / float(n);
    }
    const auto component = [](float base, float step, int i) {
        const auto v = util::roundHalfEven(double(base) + double(step) * i);
        // The clamp keeps a rounding overshoot from wrapping, since rgbValue keeps just the low 8
        // bits and 256 would become 0.
        return int(std::clamp<int64_t>(v, 0, 255));
    };
    // Both ends are included, so n steps give n + 1 lines and the last one reaches the second
    // colour: red 0 to 100 with n = 4 gives 0, 25, 50, 75, 100.
    for (int i = 0; i <= n; ++i) {
        const ColorValue c = rgbValue(component(r1, rs, i), component(g1, gs, i), component(b1, bs, i));
        if (horizontal)
            DrawLine(x + i, y, x + i, y2, c);
        else
            DrawLine(x, y + i, x2, y + i, c);
    }
}

void Canvas::DrawEdge(Box& r, unsigned borders) {
    // Top and left first, then bottom and right over the two corners they share.
    const auto border = [&](int topLeft, int bottomRight) {
        if (r.right <= r.left || r.bottom <= r.top) return;
        const QRgb lt = rgb(syscolor::ref(topLeft));
        const QRgb rb = rgb(syscolor::ref(bottomRight));
        hline(r.left, r.right - 1, r.top, lt);
        vline(r.left, r.top, r.bottom - 1, lt);
        hline(r.left, r.right - 1, r.bottom - 1, rb);
        vline(r.right - 1, r.top, r.bottom - 1, rb);
        // Shrinking here places the inner border inside the outer one: a 10 by 10 box at 0,0 with
        // EdgeRaised ends as 2,2 to 8,8. An empty box returns earlier and keeps its size.
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    };
    using namespace syscolor;
    // If both outer bits are set, raised wins; the inner pair follows the same rule.
    if (borders & RaisedOuter)
        border(Light3D, DarkShadow3D);
    else if (borders & SunkenOuter)
        border(ButtonShadow, ButtonHighlight);
    if (borders & RaisedInner)
        border(ButtonHighlight, ButtonShadow);
    else if (borders & SunkenInner)
        border(DarkShadow3D, Light3D);
}

void Canvas::DrawFlatBorder(Box& r, ColorValue c) {
    FrameSolid(r, c);
    // The box shrinks even when it was empty and nothing was drawn, unlike in DrawEdge.
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void Canvas::DrawFocusRect(const Box& r, ColorValue c) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const QRgb v = rgb(c);
    const auto dot = [&](int x, int y) {
        // Parity is taken from image coordinates, not from the box's corner, so corners visited by
        // both loops agree. A box at (4,4) has its corner dotted; one at (5,4) starts with a gap.
        if ((x + y) % 2 != 0) return;
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = v;
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

} // namespace controls
