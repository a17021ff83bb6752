#include "lab/LabNumbers.h"

#include "util/Numbers.h"

#include <QLocale>
#include <cmath>

namespace lab {

std::optional<double> readNumber(const QString& text) {
    const QString t = text.trimmed();
    // A weight is a handful of digits; anything longer is pasted rubbish.
    if (t.isEmpty() || t.size() > 64) return std::nullopt;
    // The C form reads a point as the decimal mark and takes commas only where
    // they group thousands.
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return util::roundQuantity(v); // kept at the quantities' scale
}

std::optional<double> readWeight(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    return readNumber(text);
}

QString showNumber(double v, int decimals) {
    QLocale form = QLocale::c();
    form.setNumberOptions(QLocale::DefaultNumberOptions); // with the thousands commas
    // What rounds to nothing shows as 0, not -0.000.
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
    return form.toString(v, 'f', decimals);
}

} // namespace lab
