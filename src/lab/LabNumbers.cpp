#include "lab/LabNumbers.h"

#include <cmath>

namespace lab {

std::optional<double> readNumber(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    // A weight is a handful of digits; anything longer is pasted rubbish.
    if (t.isEmpty() || t.size() > 64) return std::nullopt;
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok) {
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        v = plain.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> readWeight(const QString& text, const QLocale& locale) {
    if (text.trimmed().isEmpty()) return 0.0;
    return readNumber(text, locale);
}

QString showNumber(double v, int decimals, const QLocale& locale) {
    return locale.toString(v, 'f', decimals);
}

} // namespace lab
