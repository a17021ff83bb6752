#pragma once
// The colour picker: the platform's colour dialog with sixteen custom colours,
// the first eight fixed, the last eight kept in CustomColors.ini beside the program.
#include "core/AppContext.h"

#include <QColor>
#include <array>
#include <optional>

namespace desktop {

// Sixteen colours of four bytes each (red, green, blue, 0): colour 1 at bytes 0-3.
using CustomColourTable = std::array<quint8, 64>;

// The presets: colours 1 to 8 fixed, 9 to 16 grey.
CustomColourTable presetColourTable();
// CustomColors.ini: one "position,byte" line per byte of colours 9 to 16
// (positions 32 to 63). Each byte read goes to the position its line names;
// lines outside those positions or not in that form are passed over.
void readCustomColours(const QString& file, CustomColourTable& table);
// Replaces the file with the 32 lines of positions 32 to 63; false when it cannot be written.
bool writeCustomColours(const QString& file, const CustomColourTable& table);

// A colour dialog: the chosen colour, or nothing when cancelled. `custom` holds
// the sixteen custom colours going in and as the user left them coming out.
class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    virtual std::optional<QColor> choose(std::array<QColor, 16>& custom) = 0;
};
// The chooser PickColor uses; nullptr goes back to the platform's dialog.
void setColourChooser(ColourChooser* chooser);

// Confirmed: `colour` receives the chosen colour (red in the low byte, then
// green, then blue). Cancelled: `cancelled` becomes true and `colour` stays.
void PickColor(core::AppContext& ctx, quint32& colour, bool& cancelled);

inline const QString kCustomColoursFile = QStringLiteral("CustomColors.ini");

} // namespace desktop
