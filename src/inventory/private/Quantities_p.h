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

// The box's text as a number above 0 ("12", " 2.5 "); nothing for an empty box,
// text that is not a number, 0 or less.
std::optional<double> positiveQuantity(const QString& text);

} // namespace inventory
