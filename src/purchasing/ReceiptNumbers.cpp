#include "purchasing/private/ReceiptNumbers_p.h"

#include "util/Numbers.h"

#include <QLocale>
#include <cmath>

namespace purchasing {

std::optional<double> typedNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // A figure the scale cannot hold (more digits than a double keeps) is refused
    // rather than kept as another figure than the one typed.
    if (!ok || !std::isfinite(v) || !util::quantityHeld(text.trimmed())) return std::nullopt;
    return util::roundQuantity(v);
}

} // namespace purchasing
