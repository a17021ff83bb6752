#include "controls/ProgressBarPainter.h"
#include "controls/XP_ProgressBar.h"

#include <QPainter>
#include <gtest/gtest.h>

using controls::ColorValue;
using controls::rgbValue;
using controls::XP_ProgressBar;

namespace {

// The colour every bar of the program is set up with.
constexpr ColorValue BarColor = rgbValue(128, 128, 255);

QRgb rgb(ColorValue c) {
    return controls::toQColor(c).rgb();
}
QRgb grey(int v) {
    return qRgb(v, v, v);
}

QImage render(int scrolling, int percent, int w = 393, int h = 25, int orientation = 0, bool text = false,
              const QPixmap& image = {}) {
    controls::ProgressLook look;
    look.width = w;
    look.height = h;
    look.percent = percent;
    look.scrolling = scrolling;
    look.orientation = orientation;
    look.showText = text;
    look.color = BarColor;
    look.image = image;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3)); // anything the painter leaves shows up
    controls::paintProgressBar(img, look);
    return img;
}

} // namespace

TEST(XP_ProgressBar, PercentOfTheValue) {
    struct Case {
        qint64 min, max, value;
        qint64 percent;  // after the drawing
        qint64 readBack; // Value as read afterwards
        const char* caption;
    } cases[] = {
        {0, 100, 45, 45, 45, "45 %"},
        {0, 10, 11, 100, 10, "100 %"}, // above Max: lowered to 100, reads back Max
        {0, 1000, 1, 0, 0, "0 %"},     // quantised to whole percent
        {0, 200, 1, 0, 0, "0 %"},      // 0.5 goes to the even 0
        {0, 8, 3, 38, 3, "38 %"},      // 37.5 goes to the even 38
        {0, 3, 1, 33, 1, "33 %"},
        {5, 100, 10, 15, 3, "15 %"}, // Min is added to the percentage
        {0, 100, -5, -5, -5, "-5 %"},
        {0, 0, 7, 0, 0, "0 %"},                                       // no Max yet: 0 % rather than a failure
        {0, -5, 3, 0, 0, "0 %"},                                      // nor with a negative one
        {0, 60'000'000, 30'000'000, 50, 30'000'000, "50 %"},          // beyond 32 bits times 100
        {0, 4'000'000'000, 3'000'000'000, 75, 3'000'000'000, "75 %"}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        XP_ProgressBar bar;
        bar.resize(200, 20);
        bar.setMin(c.min);
        bar.setMax(c.max);
        bar.setValue(c.value);
        EXPECT_EQ(bar.percent(), c.percent) << c.max << "/" << c.value;
        EXPECT_EQ(bar.Value(), c.readBack) << c.max << "/" << c.value;
        EXPECT_EQ(controls::progressCaption(bar.Scrolling(), bar.percent()), c.caption);
    }
    EXPECT_EQ(controls::progressCaption(2, 40), "Searching..");

    XP_ProgressBar bar;
    bar.resize(200, 20);
    bar.setValue(40);
    const QImage before = bar.picture();
    bar.setMax(1000);
    bar.setMin(3);
    EXPECT_EQ(bar.percent(), 40) << "Max and Min alone change nothing";
    EXPECT_EQ(bar.picture(), before);

    XP_ProgressBar fresh;
    EXPECT_EQ(fresh.Max(), 100);
    EXPECT_EQ(fresh.Scrolling(), 0);
    EXPECT_FALSE(fresh.ShowText());
    EXPECT_EQ(fresh.BrushStyle(), 0);
    EXPECT_EQ(fresh.Color(), controls::TranslateColor(0x8000000Du)) << "the resolved highlight";
}

TEST(XP_ProgressBar, ColourArithmetic) {
    EXPECT_EQ(controls::TintColor(BarColor, 150), rgbValue(202, 202, 255));
    EXPECT_EQ(controls::TintColor(BarColor, 0), BarColor);
    EXPECT_EQ(controls::TintColor(BarColor, 255), rgbValue(255, 255, 255));
    const QPalette pal;
    EXPECT_EQ(controls::BlendColor(BarColor, 0, 180, pal), rgbValue(90, 90, 180));
    EXPECT_EQ(controls::BlendColor(BarColor, 0, 190, pal), rgbValue(95, 95, 190));

    // n = 0 draws one line in the first colour; a negative n draws nothing.
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    controls::Canvas canvas(img);
    canvas.DrawGradient(rgbValue(255, 0, 0), rgbValue(0, 0, 255), 2, 3, 8, 0, false);
    canvas.DrawGradient(rgbValue(0, 255, 0), rgbValue(0, 0, 255), 2, 5, 8, -1, false);
    EXPECT_EQ(img.pixel(2, 3), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(7, 3), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(8, 3), qRgb(255, 255, 255)) << "the end point is not drawn";
    EXPECT_EQ(img.pixel(2, 4), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 255, 255));
}

TEST(XP_ProgressBar, EveryStyleDraws) {
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(qRgb(0, 128, 0));
    const QPixmap pattern = QPixmap::fromImage(tile);
    for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        for (int orientation : {0, 1}) {
            for (int p : {0, 50, 100}) {
                const QImage img = render(style, p, 120, 30, orientation, true, pattern);
                bool untouched = false;
                for (int y = 0; y < img.height() && !untouched; ++y)
                    for (int x = 0; x < img.width() && !untouched; ++x)
                        untouched = img.pixel(x, y) == qRgb(1, 2, 3);
                EXPECT_FALSE(untouched) << "style " << style << " at " << p;
                if (p == 100 && style != 2) {
                    // The fill shows in the bar's colour or a shade of it.
                    const QRgb mid = img.pixel(40, 15);
                    EXPECT_NE(mid, qRgb(255, 255, 255))
                        << "style " << style << " orientation " << orientation;
                    EXPECT_NE(mid, qRgb(0, 0, 0)) << "style " << style;
                }
            }
        }
    }
    // Standard styles only follow the orientation; unknown styles draw as style 1.
    EXPECT_EQ(render(12, 40), render(1, 40));
    EXPECT_EQ(render(3, 40, 393, 25, 1), render(3, 40));
    EXPECT_NE(render(1, 40, 393, 25, 1), render(1, 40));
}

TEST(XP_ProgressBar, GeometryOfTheStandardStyles) {
    const QRgb C = rgb(BarColor), white = qRgb(255, 255, 255);
    // Style 0 at 0 %: one block at columns 4 to 9, a gap at 10 and 11; style 1 fills to 11.
    QImage img = render(0, 0, 100);
    for (int x = 4; x <= 9; ++x)
        EXPECT_EQ(img.pixel(x, 12), C) << x;
    EXPECT_EQ(img.pixel(10, 12), white);
    EXPECT_EQ(img.pixel(11, 12), white);
    img = render(1, 0, 100);
    EXPECT_EQ(img.pixel(11, 12), C);
    EXPECT_EQ(img.pixel(12, 12), white);

    // Style 0 full on 393 pixels: the body stops at column 390.
    img = render(0, 100);
    EXPECT_EQ(img.pixel(388, 12), C);
    EXPECT_EQ(img.pixel(390, 12), C);
    EXPECT_EQ(img.pixel(391, 12), grey(239));
    EXPECT_EQ(img.pixel(386, 12), white) << "a gap";

    // Style 0 upright, 100 high, at 50 %: filled from row 52 in steps of 8.
    img = render(0, 50, 30, 100, 1);
    EXPECT_EQ(img.pixel(15, 51), white);
    EXPECT_EQ(img.pixel(15, 52), C);
    EXPECT_EQ(img.pixel(15, 57), C);
    EXPECT_EQ(img.pixel(15, 58), white);
    EXPECT_EQ(img.pixel(15, 60), C);

    // Style 2: three fading blocks from column 178 at 50 %; none visible at 0 %.
    img = render(2, 50);
    const ColorValue tint220 = controls::TintColor(BarColor, 220);
    EXPECT_EQ(img.pixel(177, 12), white);
    EXPECT_EQ(img.pixel(178, 12), rgb(tint220));
    EXPECT_EQ(img.pixel(190, 12), rgb(controls::TintColor(BarColor, 180)));
    EXPECT_EQ(img.pixel(202, 12), rgb(controls::TintColor(BarColor, 140)));
    EXPECT_EQ(img.pixel(211, 12), rgb(controls::TintColor(BarColor, 120)));
    EXPECT_EQ(img.pixel(212, 12), white);
    img = render(2, 0);
    for (int x = 3; x < 40; ++x)
        EXPECT_EQ(img.pixel(x, 12), white) << x;

    // Style 3 at 0 %: the outline only.
    img = render(3, 0, 50, 20);
    EXPECT_EQ(img.pixel(0, 10), rgb(controls::TintColor(BarColor, 100)));
    EXPECT_EQ(img.pixel(1, 10), white);
    img = render(3, 50, 50, 20);
    EXPECT_EQ(img.pixel(24, 10), rgb(controls::TintColor(BarColor, 180)));
    EXPECT_EQ(img.pixel(25, 10), white);

    // Style 6 keeps a black track; style 8 without a picture draws its edge alone.
    img = render(6, 50, 100, 20);
    EXPECT_EQ(img.pixel(80, 10), qRgb(0, 0, 0));
    img = render(8, 50, 100, 20);
    EXPECT_EQ(img.pixel(20, 10), white);
}

// The glass style on 393 x 25 at 50 %: the fill ends at column 193
// (194.5 goes to the even 194), the halves meet at h = 11.
TEST(XP_ProgressBar, GlassStyleWorkedExample) {
    const int W = 393, H = 25, h = 11, x2 = 194;
    const QImage img = render(9, 50, W, H);
    const ColorValue tint150 = controls::TintColor(BarColor, 150);
    const QPalette pal;
    const ColorValue shade180 = controls::BlendColor(BarColor, 0, 180, pal);
    const ColorValue shade190 = controls::BlendColor(BarColor, 0, 190, pal);
    const auto lerp = [](ColorValue a, ColorValue b, int i, int n) {
        const auto mix = [&](int ca, int cb) { return ca + (cb - ca) * double(i) / n; };
        return QColor::fromRgbF(float(mix(controls::redOf(a), controls::redOf(b)) / 255),
                                float(mix(controls::greenOf(a), controls::greenOf(b)) / 255),
                                float(mix(controls::blueOf(a), controls::blueOf(b)) / 255));
    };
    const ColorValue white = rgbValue(255, 255, 255), silver = rgbValue(192, 192, 192);
    // Inside the bevel: rows 3 to 22, columns 3 to 390.
    for (int y = 3; y <= 22; ++y) {
        for (int x = 3; x <= 390; ++x) {
            QColor want;
            if (x == 390)
                want = Qt::white; // right of the track, left as the background
            else if (x < x2)
                want = y >= h ? lerp(shade190, BarColor, y - h, h) : lerp(tint150, shade180, y - 2, h);
            else
                want = y >= h ? lerp(silver, silver, 0, 1) : lerp(white, silver, y - 2, h);
            const QColor got = img.pixelColor(x, y);
            const bool close = std::abs(got.red() - want.red()) <= 1 &&
                               std::abs(got.green() - want.green()) <= 1 &&
                               std::abs(got.blue() - want.blue()) <= 1;
            ASSERT_TRUE(close) << "(" << x << ", " << y << ") is " << got.name().toStdString() << ", wants "
                               << want.name().toStdString();
        }
    }
    EXPECT_EQ(img.pixel(10, 22), rgb(BarColor)) << "the lower half ends in the bar's colour";
    EXPECT_EQ(img.pixel(10, 11), rgb(shade190));
    // The bevelled border.
    struct Px {
        int x, y;
        QRgb c;
    } border[] = {
        {0, 12, grey(104)},   {1, 12, grey(190)},   {2, 12, grey(239)},   {391, 12, grey(239)},
        {392, 12, grey(104)}, {200, 0, grey(104)},  {200, 1, grey(190)},  {200, 2, grey(239)},
        {200, 23, grey(239)}, {200, 24, grey(104)}, {0, 0, grey(255)},    {1, 1, grey(119)},
        {391, 1, grey(104)},  {392, 23, grey(190)}, {391, 23, grey(119)}, {0, 22, qRgb(127, 126, 125)}};
    for (const auto& p : border)
        EXPECT_EQ(img.pixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(XP_ProgressBar, GlassCaptionIsWhiteOverTheFill) {
    XP_ProgressBar bar;
    bar.resize(393, 25);
    bar.setScrolling(9);
    bar.setColor(BarColor);
    bar.setShowText(true);
    bar.setValue(50);
    const QImage img = bar.picture();
    const QString text = controls::progressCaption(9, 50);
    const QFontMetrics fm(bar.font(), &img);
    const int left = qRound(393 / 2.0 - fm.horizontalAdvance(text) / 2.0);
    const int right = left + fm.horizontalAdvance(text);
    ASSERT_LT(left, 196);
    ASSERT_GT(right, 198);
    int whiteInk = 0, darkInk = 0;
    for (int y = 3; y < 23; ++y) {
        for (int x = left; x < right; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (x < 196 && c == Qt::white) ++whiteInk;
            if (x > 197 && c.red() < 90 && c.green() < 90 && c.blue() < 90) ++darkInk;
            EXPECT_FALSE(x > 197 && c == Qt::white) << "white ink beyond the fill at " << x;
        }
    }
    EXPECT_GT(whiteInk, 0);
    EXPECT_GT(darkInk, 0);

    // The picture grows with the control and is drawn again at its new size.
    bar.show();
    bar.resize(500, 30);
    EXPECT_EQ(bar.picture().size(), QSize(500, 30));
    EXPECT_EQ(bar.picture().pixel(499, 15), grey(104));
    bar.resize(100, 20);
    EXPECT_EQ(bar.picture().size(), QSize(100, 20));
    EXPECT_EQ(bar.picture().pixel(99, 10), grey(104));
}
