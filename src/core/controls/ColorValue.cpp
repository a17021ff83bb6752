#include "controls/ColorValue.h"

#include <QGuiApplication>
#include <array>

namespace controls {

namespace {

// Where the palette has a role of the same meaning the control follows the
// desktop; the rest keep the classic scheme's colours.
struct SystemEntry {
    int role; // a QPalette::ColorRole, or -1 for a fixed colour
    QRgb fixed;
};

constexpr int Fixed = -1;
constexpr std::array<SystemEntry, 31> systemTable{{
    {Fixed, qRgb(200, 200, 200)},   // 0 scroll bar
    {Fixed, qRgb(0, 0, 0)},         // 1 desktop
    {QPalette::Highlight, 0},       // 2 active caption
    {Fixed, qRgb(191, 205, 219)},   // 3 inactive caption
    {QPalette::Window, 0},          // 4 menu
    {QPalette::Base, 0},            // 5 window
    {Fixed, qRgb(0, 0, 0)},         // 6 window frame
    {QPalette::WindowText, 0},      // 7 menu text
    {QPalette::Text, 0},            // 8 window text
    {QPalette::HighlightedText, 0}, // 9 caption text
    {Fixed, qRgb(180, 180, 180)},   // 10 active border
    {Fixed, qRgb(244, 247, 252)},   // 11 inactive border
    {Fixed, qRgb(171, 171, 171)},   // 12 application workspace
    {QPalette::Highlight, 0},       // 13 selection highlight
    {QPalette::HighlightedText, 0}, // 14 selected text
    {QPalette::Button, 0},          // 15 button face
    {QPalette::Dark, 0},            // 16 button shadow
    {Fixed, 0},                     // 17 grey text (the disabled text colour)
    {QPalette::ButtonText, 0},      // 18 button text
    {Fixed, qRgb(0, 0, 0)},         // 19 inactive caption text
    {QPalette::Light, 0},           // 20 button highlight
    {QPalette::Shadow, 0},          // 21 3-D dark shadow
    {QPalette::Midlight, 0},        // 22 3-D light
    {QPalette::ToolTipText, 0},     // 23 tool-tip text
    {QPalette::ToolTipBase, 0},     // 24 tool-tip background
    {Fixed, qRgb(0, 0, 0)},         // 25 (not used)
    {QPalette::Link, 0},            // 26 hot-tracked item
    {Fixed, qRgb(185, 209, 234)},   // 27 active caption gradient
    {Fixed, qRgb(215, 228, 242)},   // 28 inactive caption gradient
    {QPalette::Highlight, 0},       // 29 menu highlight
    {QPalette::Window, 0},          // 30 menu bar
}};

} // namespace

QColor systemColor(int index, const QPalette& palette) {
    if (index < 0 || index >= int(systemTable.size())) return QColor(0, 0, 0);
    if (index == syscolor::GrayText) return palette.color(QPalette::Disabled, QPalette::Text);
    const SystemEntry& e = systemTable[size_t(index)];
    if (e.role == Fixed) return QColor(e.fixed);
    return palette.color(QPalette::Active, QPalette::ColorRole(e.role));
}

QColor systemColor(int index) {
    return systemColor(index, QGuiApplication::palette());
}

ColorValue TranslateColor(ColorValue c, const QPalette& palette) {
    if (!isSystemColor(c)) return c;
    return fromQColor(systemColor(int(c & ~SystemColorFlag), palette));
}

ColorValue TranslateColor(ColorValue c) {
    return TranslateColor(c, QGuiApplication::palette());
}

QColor toQColor(ColorValue c, const QPalette& palette) {
    const ColorValue v = TranslateColor(c, palette);
    return QColor(redOf(v), greenOf(v), blueOf(v));
}

QColor toQColor(ColorValue c) {
    return toQColor(c, QGuiApplication::palette());
}

ColorValue fromQColor(const QColor& c) {
    return rgbValue(c.red(), c.green(), c.blue());
}

} // namespace controls
