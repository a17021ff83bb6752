#pragma once
// Private to the purchasing library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_PURCHASING
#error "purchasing/private/ReceiptNumbers_p.h is private to its library"
#endif
// Reading a typed quantity strictly, shared by the receipt and master rules of
// purchasing.
#include "db/Database.h"

#include <QString>
#include <optional>

namespace purchasing {

// The box's text as a quantity at its scale ("12", " 2.5 "); nothing for an empty box or a
// text that is not wholly a number ("12 kg", "1,5").
std::optional<double> typedNumber(const QString& text);

} // namespace purchasing
