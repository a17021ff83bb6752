/*
 * Reduces typed ids to the lot's five digits and builds the W and A ids from them; an id without
 * those digits gives an empty string.
 */
#include "dyeinginspection/LotIds.h"

namespace dyeing {

QString normalisedId(const QString& typed) {
    return typed.trimmed().toUpper();
}

QString lotNumber(const QString& anyId) {
    const QString tail = anyId.trimmed().right(5);
    if (tail.size() != 5) return {};
    // The explicit range admits ASCII digits alone, where QChar::isDigit would accept other
    // scripts' digits.
    for (QChar c : tail)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return tail;
}

QString lotParent(const QString& anyId) {
    const QString n = lotNumber(anyId);
    return n.isEmpty() ? QString() : QStringLiteral("W") + n;
}

QString dyeingStageOf(const QString& id) {
    const QString n = lotNumber(id);
    return id.startsWith(QLatin1Char('A')) && !n.isEmpty() ? QStringLiteral("A") + n : QString();
}

bool isDyeingStageId(const QString& id) {
    return id.size() == 6 && id.at(0) == QLatin1Char('A') && !lotNumber(id).isEmpty();
}

} // namespace dyeing
