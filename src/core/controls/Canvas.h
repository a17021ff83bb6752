#pragma once
// Pixel-exact drawing for the owner-drawn controls. Their pictures are stated
// in whole pixels, so every primitive here writes pixels itself instead of
// leaving the rasterising to a painter: rectangles exclude their right column
// and bottom row, lines exclude their end point.
#include "controls/ColorValue.h"

#include <QImage>

namespace controls {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The borders of a 3-D edge, combined as the platform's edge drawing takes them.
enum EdgeBorder : unsigned {
    RaisedOuter = 1,
    SunkenOuter = 2,
    RaisedInner = 4,
    SunkenInner = 8,
    EdgeRaised = RaisedOuter | RaisedInner,
    EdgeSunken = SunkenOuter | SunkenInner,
    EdgeEtched = SunkenOuter | RaisedInner,
    EdgeBump = RaisedOuter | SunkenInner,
};

class Canvas {
public:
    // Draws onto an image of format RGB32 or ARGB32; writes outside it are dropped.
    explicit Canvas(QImage& image);
    Canvas(QImage& image, const QPalette& palette);

    QImage& image() { return image_; }
    const QPalette& palette() const { return palette_; }
    QRgb rgb(ColorValue c) const;

    void SetPixel(int x, int y, ColorValue c);
    // Fills the rectangle in the translated colour.
    void FillSolid(const Box& r, ColorValue c);
    // The one-pixel outline on the rectangle's inner edge.
    void FrameSolid(const Box& r, ColorValue c);
    // A solid one-pixel line; the end point itself is not drawn.
    void DrawLine(int x1, int y1, int x2, int y2, ColorValue c);
    // Horizontal: n = x2 + 1 columns from x, each from row y to row y2 - 1;
    // otherwise n = y2 + 1 rows from y, each from column x towards column x2.
    // Colours run from c1 to c2 in single-precision steps; n of 0 draws one line
    // in c1, a negative n nothing.
    void DrawGradient(ColorValue c1, ColorValue c2, int x, int y, int x2, int y2, bool horizontal);
    // The platform's 3-D edge around r (all four sides); r shrinks by one pixel
    // for each border drawn.
    void DrawEdge(Box& r, unsigned borders);
    // A one-pixel border in one colour around r; r shrinks by one pixel.
    void DrawFlatBorder(Box& r, ColorValue c);
    // A dotted rectangle (every other pixel of the outline).
    void DrawFocusRect(const Box& r, ColorValue c);

private:
    void hline(int x1, int x2, int y, QRgb c); // x1..x2 inclusive, any order
    void vline(int x, int y1, int y2, QRgb c);
    QImage& image_;
    QPalette palette_;
};

} // namespace controls
