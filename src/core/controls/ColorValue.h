#pragma once
// Colour values as the program stores them: 32 bits, red in the lowest byte, then
// green and blue, the high byte 0. A value with the top bit set names a system
// colour by the index in its low bits; it is resolved when it is used, so a
// control follows the desktop's colour scheme.
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace controls {

using ColorValue = std::uint32_t;

constexpr ColorValue SystemColorFlag = 0x80000000u;

// The system colour indexes the controls name.
namespace syscolor {
constexpr int WindowFrame = 6;
constexpr int Highlight = 13;
constexpr int ButtonFace = 15;
constexpr int ButtonShadow = 16;
constexpr int GrayText = 17;
constexpr int ButtonText = 18;
constexpr int ButtonHighlight = 20;
constexpr int DarkShadow3D = 21;
constexpr int Light3D = 22;
constexpr ColorValue ref(int index) {
    return SystemColorFlag | ColorValue(index);
}
} // namespace syscolor

constexpr ColorValue rgbValue(int r, int g, int b) {
    return ColorValue(r & 0xFF) | ColorValue(g & 0xFF) << 8 | ColorValue(b & 0xFF) << 16;
}
constexpr int redOf(ColorValue c) {
    return int(c & 0xFF);
}
constexpr int greenOf(ColorValue c) {
    return int(c >> 8 & 0xFF);
}
constexpr int blueOf(ColorValue c) {
    return int(c >> 16 & 0xFF);
}
constexpr bool isSystemColor(ColorValue c) {
    return (c & SystemColorFlag) != 0;
}

// The current colour of a system colour index in the given palette (the
// application's when none is given); an unknown index is black.
QColor systemColor(int index, const QPalette& palette);
QColor systemColor(int index);

// A system colour reference becomes the red-green-blue value it stands for now;
// any other value is returned unchanged.
ColorValue TranslateColor(ColorValue c, const QPalette& palette);
ColorValue TranslateColor(ColorValue c);

QColor toQColor(ColorValue c, const QPalette& palette);
QColor toQColor(ColorValue c);
ColorValue fromQColor(const QColor& c);

} // namespace controls
