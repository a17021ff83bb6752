#pragma once
// Private to the inventory library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_INVENTORY
#error "inventory/private/Quantities_p.h is private to its library"
#endif
// Quantities typed by the user where a posting needs a real amount.
#include <QString>
#include <optional>

namespace inventory {

// The box's text as a quantity above 0 at the quantity scale ("12", " 2.5 ");
// nothing for an empty box, text that is not a number, 0 or less, or a figure
// that rounds to 0 at the scale (0.00004).
std::optional<double> positiveQuantity(const QString& text);

} // namespace inventory
