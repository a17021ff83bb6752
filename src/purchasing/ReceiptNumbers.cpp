#include "purchasing/private/ReceiptNumbers_p.h"

#include "util/Numbers.h"

#include <QLocale>
#include <cmath>

namespace purchasing {

std::optional<double> typedNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return util::roundQuantity(v);
}

} // namespace purchasing
