#pragma once
// The picture of the owner-drawn progress bar: its ten drawing styles and its
// caption, painted onto an image from the bar's settings alone.
#include "controls/Canvas.h"

#include <QFont>
#include <QPixmap>
#include <QString>

namespace controls {

struct ProgressLook {
    int width = 0;
    int height = 0;
    qint64 percent = 0; // at most 100; negative values stay negative
    int scrolling = 0;  // the drawing style
    int orientation = 0;
    bool showText = false;
    int brushStyle = 0;
    ColorValue color = 0; // already translated
    QFont font;
    QPixmap image;
};

// Each of red, green and blue moved towards white by k of 255 (k 0 keeps the
// colour, 255 gives white).
ColorValue TintColor(ColorValue c, int k);
// a of 255 of colour a over colour b; with b black, a darker shade of a.
ColorValue BlendColor(ColorValue a, ColorValue b, int alpha, const QPalette& palette);

// The caption of a bar: "Searching.." for the searching style, else the percentage.
QString progressCaption(int scrolling, qint64 percent);

// Paints the whole bar (background, style, caption) into the top-left
// width x height of the image.
void paintProgressBar(QImage& image, const ProgressLook& look);

} // namespace controls
