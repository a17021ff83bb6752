#include "inventory/private/Quantities_p.h"

#include <QLocale>
#include <cmath>

namespace inventory {

std::optional<double> positiveQuantity(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

} // namespace inventory
