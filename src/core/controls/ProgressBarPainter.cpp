/*
 * Paints a progress bar into an image, in one of several styles chosen by the look's scrolling
 * number. Numbers 3 to 9 each have a drawing method of their own; every other number takes the
 * standard route, where LayoutBar first works out the filled box and the body, gap and border
 * steps then draw from it. Later steps paint over earlier ones, so their order is part of the
 * result, and the caption comes last in all styles. The two colour functions derive the lighter
 * and darker shades from the bar's single colour.
 */
#include "controls/ProgressBarPainter.h"

#include "util/Numbers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace controls {

// Moves each component towards 255: k = 0 leaves the colour as it is and k = 255 gives white. The
// division drops fractions, so k = 150 on a component of 100 gives 150 + 105 * 100 / 255 = 150 +
// 41 = 191. The minimum matters only for a k above 255.
ColorValue TintColor(ColorValue c, int k) {
    const auto tint = [k](int component) { return std::min(255, k + (255 - k) * component / 255); };
    return rgbValue(tint(redOf(c)), tint(greenOf(c)), tint(blueOf(c)));
}

// Alpha is the share of a: 255 gives a and 0 gives b. With a component of 200 in a, 0 in b and
// alpha 100, the result is 78.4, rounded to 78. Both colours go through the palette before their
// components are read.
ColorValue BlendColor(ColorValue a, ColorValue b, int alpha, const QPalette& palette) {
    a = TranslateColor(a, palette);
    b = TranslateColor(b, palette);
    const auto mix = [alpha](int ca, int cb) {
        const auto v = util::roundHalfEven((255 - alpha) * double(cb) / 255 + alpha * double(ca) / 255);
        return int(std::clamp<int64_t>(v, 0, 255));
    };
    return rgbValue(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
}

QString progressCaption(int scrolling, qint64 percent) {
    if (scrolling == 2) return QStringLiteral("Searching..");
    return QString::number(percent) + QStringLiteral(" %");
}

namespace {

constexpr ColorValue White = rgbValue(255, 255, 255);
constexpr ColorValue Black = rgbValue(0, 0, 0);
constexpr ColorValue Silver = rgbValue(192, 192, 192);
constexpr ColorValue grey(int v) {
    return rgbValue(v, v, v);
}

// A tie goes to the even neighbour: 28.5 becomes 28, and 99.5 becomes 100.
int nearest(double v) {
    return int(util::roundHalfEven(v));
}

class BarPainter {
public:
    // The look is kept by reference and must outlive the painter.
    BarPainter(QImage& image, const ProgressLook& look)
        : look_(look), canvas_(image), W(look.width), H(look.height), p(look.percent), C(look.color) {}

    void paint();

private:
    ColorValue tint(int k) const { return TintColor(C, k); }
    // k is the share of the bar's colour that stays, so a smaller k is darker.
    ColorValue shade(int k) const { return BlendColor(C, Black, k, canvas_.palette()); }
    // Negative numbers and those above 9 count as standard too, which is why the switch in paint()
    // needs no default.
    bool standard() const { return look_.scrolling < 3 || look_.scrolling > 9; }
    bool horizontal() const { return look_.orientation == 0; }

    void LayoutBar();
    void DrawBarBody();
    void DrawSearchingBlocks();
    void DrawBlockGaps();
    void DrawBevelBorder();
    void DrawStyleFlat();
    void DrawStyleEtched();
    void DrawStyleShaded();
    void DrawStyleDark();
    void DrawStyleHatch();
    void DrawStylePicture();
    void DrawStyleGlass();
    void DrawCaption();

    const ProgressLook& look_;
    Canvas canvas_;
    const int W, H;
    const qint64 p;
    const ColorValue C;
    Box bar_;
    int step_ = 0;
};

void BarPainter::paint() {
    canvas_.FillSolid({0, 0, W, H}, look_.scrolling == 6 ? Black : White);
    if (standard()) {
        // Must run before the body and the gaps, which read bar_. The gaps are white strips over
        // the full height, so the border has to follow them or it would be cut.
        LayoutBar();
        DrawBarBody();
        if (look_.scrolling == 0) DrawBlockGaps();
        DrawBevelBorder();
    } else {
        switch (look_.scrolling) {
        case 3:
            DrawStyleFlat();
            break;
        case 4:
            DrawStyleEtched();
            break;
        case 5:
            DrawStyleShaded();
            break;
        case 6:
            DrawStyleDark();
            break;
        case 7:
            DrawStyleHatch();
            break;
        case 8:
            DrawStylePicture();
            break;
        case 9:
            DrawStyleGlass();
            break;
        }
    }
    DrawCaption();
}

// The filled part of the standard styles; it reaches its full length at 98 %
// and moves in whole steps of block plus gap.
void BarPainter::LayoutBar() {
    // Without separate blocks the bar still moves in steps, of the 2 pixels of the gap alone.
    const int blockWidth = look_.scrolling == 0 ? 6 : 0;
    const int gapWidth = 2;
    step_ = blockWidth + gapWidth;
    bar_ = {3, 0, W, H};
    double f = double(p) / 98;
    if (f < 0) f = 0;
    if (horizontal()) {
        // Rounded down to whole steps from x = 3. With W = 103, p = 49 and a step of 8, x is 53,
        // the remainder 2, and the right edge 51, six steps from the start.
        int x = nearest((W - 3) * f + 3);
        x -= (x - 3) % step_;
        bar_.right = std::max(x, 3);
    } else {
        f = 1 - f;
        int y = nearest(H * f);
        // The vertical bar grows upwards from H. The remainder is zero or negative while y is at
        // most H, so subtracting it moves y down to a whole step: H = 100, p = 49 gives 50,
        // remainder -2, top 52.
        y -= (y - H) % step_;
        bar_.top = std::min(y, H);
    }
}

void BarPainter::DrawBarBody() {
    if (horizontal()) {
        // Gives the shortest bars one fixed length, an empty one included: with a step of 8, right
        // edges of 3 and 11 both become 12. The searching blocks and the gaps read the changed
        // value.
        if (bar_.right <= 14) bar_.right = 12;
        // The gradients below start at 4 and take r as their width. With W = 107 and a right edge
        // of 107, r becomes 103, so they end at 107 and not past the bar.
        const int r = bar_.right + 4 > W ? bar_.right - 4 : bar_.right;
        if (look_.scrolling == 2) return DrawSearchingBlocks();
        const ColorValue light = tint(150);
        canvas_.DrawGradient(light, C, 4, 3, r, 6, false);
        canvas_.FillSolid({4, 8, r, H - 8}, C);
        canvas_.DrawGradient(C, light, 4, H - 10, r, 6, false);
    } else {
        if (look_.scrolling == 2) return DrawSearchingBlocks();
        const ColorValue light = tint(150);
        canvas_.DrawGradient(light, C, 4, bar_.top, 4, H, true);
        canvas_.FillSolid({9, bar_.top, W - 8, H}, C);
        canvas_.DrawGradient(C, light, W - 8, bar_.top, 4, H, true);
    }
}

// Three fading blocks whose place follows the value, so the caller's steps move them.
void BarPainter::DrawSearchingBlocks() {
    for (int i = 0; i < 3; ++i) {
        const ColorValue from = tint(220 - 40 * i), to = tint(200 - 40 * i);
        if (horizontal()) {
            // The blocks trail the bar's end by up to 45 pixels, and by none at p = 100. With a
            // right edge of 51 and p = 50 they start at 28, 40 and 52.
            const int left = nearest(bar_.right + 12 * i - double(100 - p) / 100 * 45);
            canvas_.DrawGradient(from, to, left, 3, 9, H - 2, true);
        } else {
            canvas_.DrawGradient(from, to, W - 2, bar_.top + 12 * i, 2, 9, false);
        }
    }
}

void BarPainter::DrawBlockGaps() {
    if (horizontal()) {
        // The 6 and 8 are LayoutBar's block width and step written out, so they must change
        // together. The first gap spans 10 to 12, the next 18 to 20.
        for (int x = bar_.left + 6; x <= bar_.right; x += 8)
            canvas_.FillSolid({x + 1, 0, x + 3, H}, White);
    } else {
        // Counted from the bottom, where the vertical bar starts, so the gaps stay put while the
        // top rises.
        for (int y = H; y >= bar_.top + 6; y -= 8)
            canvas_.FillSolid({3, y - 2, W, y}, White);
    }
}

void BarPainter::DrawBevelBorder() {
    canvas_.DrawLine(2, 1, W - 2, 1, grey(190));
    canvas_.DrawLine(2, H - 2, W - 2, H - 2, grey(239));
    canvas_.DrawLine(1, 2, 1, H - 2, grey(190));
    canvas_.DrawLine(2, 2, 2, H - 2, grey(239));
    canvas_.DrawLine(2, 2, W - 2, 2, grey(239));
    canvas_.DrawLine(W - 2, 2, W - 2, H - 2, grey(239));
    canvas_.FrameSolid({0, 0, W, H}, grey(104));
    struct Corner {
        int x, y;
        ColorValue c;
    };
    // These pixels replace the ends of the lines and frame drawn above, so they come last. White
    // in the four outermost corners makes the border look rounded.
    const Corner corners[] = {
        {0, 0, grey(255)},
        {0, 1, rgbValue(172, 171, 166)},
        {0, 2, rgbValue(127, 126, 125)},
        {1, 0, rgbValue(172, 171, 167)},
        {1, 1, grey(119)},
        {2, 0, rgbValue(127, 126, 125)},
        {2, 2, grey(190)},
        {0, H - 1, grey(255)},
        {1, H - 1, rgbValue(172, 171, 166)},
        {2, H - 1, rgbValue(127, 126, 125)},
        {0, H - 3, rgbValue(127, 126, 125)},
        {0, H - 2, rgbValue(172, 171, 167)},
        {1, H - 2, grey(119)},
        {W - 1, 0, grey(255)},
        {W - 1, 1, grey(190)},
        {W - 1, 2, rgbValue(127, 126, 125)},
        {W - 2, 2, grey(190)},
        {W - 2, 1, grey(104)},
        {W - 1, H - 1, grey(255)},
        {W - 1, H - 2, grey(190)},
        {W - 1, H - 3, rgbValue(127, 126, 125)},
        {W - 2, H - 2, grey(119)},
        {W - 2, H - 1, grey(190)},
        {W - 3, H - 1, rgbValue(127, 126, 125)},
    };
    for (const Corner& c : corners)
        canvas_.SetPixel(c.x, c.y, c.c);
}

void BarPainter::DrawStyleFlat() {
    canvas_.FrameSolid({0, 0, W, H}, tint(100));
    canvas_.FillSolid({1, 1, nearest(double(p) / 100 * W), H - 1}, tint(180));
}

void BarPainter::DrawStyleEtched() {
    Box r{0, 0, W, H};
    canvas_.DrawEdge(r, EdgeEtched);
    // The share is taken of W - 4, the width inside two pixels of edge on either side.
    const int x2 = nearest(double(p) / 100 * (W - 4));
    canvas_.DrawGradient(tint(140), tint(200), 2, 2, x2, H - 3, true);
}

void BarPainter::DrawStyleShaded() {
    canvas_.FrameSolid({0, 0, W, H}, tint(10));
    // Dividing by 101 keeps a full bar short of W: with W = 202, p = 100 gives 200.
    const int x2 = nearest(double(p) / 101 * W);
    canvas_.DrawGradient(C, tint(100), 2, 2, W - 2, H - 5, false);
    canvas_.DrawGradient(tint(250), C, 3, 3, x2, H - 6, false);
    canvas_.DrawLine(x2, 2, x2, H - 2, tint(25));
}

void BarPainter::DrawStyleDark() {
    canvas_.FrameSolid({0, 0, W, H}, shade(200));
    // Darkened first, then lifted a little: a component of 255 becomes 100, then 10 + 96 = 106.
    const ColorValue dark = TintColor(shade(100), 10);
    const int x2 = nearest(double(p) / 100 * (W - 5));
    canvas_.DrawGradient(Black, dark, 2, 2, x2, H - 2, true);
}

void BarPainter::DrawStyleHatch() {
    Box r{0, 0, W, H};
    canvas_.DrawEdge(r, EdgeBump);
    const Box fill{2, 2, nearest(double(p) / 101 * W), H - 2};
    // A small percentage ends here with only the edge drawn: W = 100 and p = 1 give a right side
    // of 1, left of the start at 2.
    if (fill.right <= fill.left || fill.bottom <= fill.top) return;
    canvas_.FillSolid(fill, tint(140));
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // A style the hatch list does not know fills solid in the bar's colour.
    const Qt::BrushStyle hatch =
        look_.brushStyle >= 0 && look_.brushStyle < 6 ? hatches[look_.brushStyle] : Qt::SolidPattern;
    QPainter painter(&canvas_.image());
    // The pattern hangs on the image's corner, so its lines stand still as the fill grows. Between
    // them the lighter fill painted above shows through.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top),
                     QBrush(QColor(canvas_.rgb(C)), hatch));
}

void BarPainter::DrawStylePicture() {
    Box r{0, 0, W, H};
    canvas_.DrawEdge(r, SunkenOuter);
    if (look_.image.isNull()) return;
    const int x2 = nearest(double(p) / 101 * W);
    if (x2 <= 0 || H - 4 <= 0) return;
    QPainter painter(&canvas_.image());
    // The picture repeats from the image's corner, so a longer bar uncovers more of it without
    // shifting it.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(2, 2, x2, H - 4), QBrush(look_.image));
}

void BarPainter::DrawStyleGlass() {
    const int x2 = nearest(double(p) / 100 * (W - 4));
    // Serves as the height of the upper bands and as the top of the lower ones, which are drawn
    // later and cover the overlap. H = 20 gives 8.5, rounded to 8.
    const int h = nearest(double(H - 3) / 2);
    canvas_.DrawGradient(White, Silver, 2, 2, W - 3, h, false);
    canvas_.DrawGradient(Silver, Silver, 2, h, W - 3, h, false);
    canvas_.DrawGradient(tint(150), shade(180), 2, 2, x2, h, false);
    canvas_.DrawGradient(shade(190), C, 2, h, x2, h, false);
    DrawBevelBorder();
}

// The caption sits centred; on the dark and glass styles the part over the
// fill is drawn a second time in a colour that reads on the fill.
void BarPainter::DrawCaption() {
    if (!look_.showText) return;
    const QString text = progressCaption(look_.scrolling, p);
    QImage& image = canvas_.image();
    QPainter painter(&image);
    painter.setFont(look_.font);
    const QFontMetrics fm(look_.font, &image);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    const int left = nearest(W / 2.0 - tw / 2.0);
    const int top = nearest(H / 2.0 - th / 2.0);
    const int right = left + tw;
    const bool twoTone = look_.scrolling == 6 || look_.scrolling == 9;
    const double x = double(p) / 100 * W;
    // Draws the whole text but lets only the part left of clipRight through, so both colours fall
    // on the same letters.
    const auto draw = [&](int clipRight, ColorValue colour) {
        if (clipRight <= left) return;
        painter.setClipRect(QRect(left, top, clipRight - left, th));
        painter.setPen(QColor(canvas_.rgb(colour)));
        painter.drawText(QRect(left, top, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    // With the text from 80 to 120 and x = 100, the whole text is drawn first and its left 20
    // pixels again in the second colour. If x lies beyond the text, the first pass is skipped; if
    // x lies before it, the second is.
    if (!(twoTone && x > right)) draw(right, look_.scrolling == 6 ? Silver : Black);
    if (twoTone && x >= left) draw(nearest(x), look_.scrolling == 6 ? tint(80) : White);
}

} // namespace

// The look's width and height set the geometry, not the image's own size. If either is zero or
// less, the image stays untouched.
void paintProgressBar(QImage& image, const ProgressLook& look) {
    if (look.width <= 0 || look.height <= 0) return;
    BarPainter(image, look).paint();
}

} // namespace controls
