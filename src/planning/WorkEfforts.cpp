#include "planning/WorkEfforts.h"

#include "db/NumberAllocator.h"
#include "util/Numbers.h"

namespace planning {

namespace {
const db::NumberSeries kParents{QStringLiteral("SWorkEffort"),
                                QStringLiteral("WorkEffortID"),
                                QStringLiteral("W"),
                                kNumberDigits,
                                {},
                                {}};
} // namespace

QString parentId(int workEffortNumber) {
    return db::NumberAllocator::format(kParents, workEffortNumber);
}

QString workEffortNumber(const QString& anyId) {
    return anyId.right(kNumberDigits).trimmed();
}

QString stageId(QChar letter, const QString& anyId) {
    return QString(letter) + workEffortNumber(anyId);
}

QString parentOf(const QString& anyId) {
    return stageId(QLatin1Char('W'), anyId);
}

QString stagePartyId(QChar letter) {
    switch (letter.toUpper().unicode()) {
    case 'W':
        return QStringLiteral("1");
    case 'A':
        return QStringLiteral("2");
    case 'B':
        return QStringLiteral("3");
    case 'C':
        return QStringLiteral("4");
    case 'D':
        return QStringLiteral("5");
    default:
        return {};
    }
}

QChar stageLetterOfLevel(const QString& level) {
    const QString l = level.trimmed();
    for (QChar c : QStringLiteral("WABCD"))
        if (stagePartyId(c) == l) return c;
    return {};
}

WorkEffortCodes codesFor(const QString& parent) {
    WorkEffortCodes c;
    c.parent = parent;
    for (int i = 0; i < 4; ++i)
        c.stages[size_t(i)] = stageId(kStageLetters.at(i), parent);
    return c;
}

WorkEffortCodes nextWorkEffortCodes(db::Database& db) {
    return codesFor(db::NumberAllocator::next(db, kParents));
}

WorkEffortCodes proposedWorkEffortCodes(db::Database& db) {
    return codesFor(db::NumberAllocator::proposed(db, kParents));
}

WorkEffortState workEffortState(int finish, const QString& name, bool parent) {
    if (name == kLotOutName) return WorkEffortState::Cancelled;
    if (finish == 0) return name == kReturnedName ? WorkEffortState::Returned : WorkEffortState::Open;
    return parent ? WorkEffortState::Closed : WorkEffortState::StageFinished;
}

ConeWeights coneWeights(double berat, double chis) {
    return {util::roundHalfEven(berat), util::roundHalfEven(chis)};
}

namespace {
// The weights' ratio first, then the count, as every conversion computes it.
double converted(const ConeWeights& w, double n, bool toChis) {
    if (w.berat <= 0 || w.chis <= 0) return 0.0;
    const double ratio = toChis ? double(w.berat) / double(w.chis) : double(w.chis) / double(w.berat);
    return n * ratio;
}

std::optional<double> convert(const QString& productId, const ConeWeights& w, double n, bool toChis) {
    if (productId.size() < 6) return std::nullopt;
    return converted(w, n, toChis);
}
} // namespace

std::optional<double> conesToChis(const QString& productId, const ConeWeights& w, double cones) {
    return convert(productId, w, cones, true);
}

std::optional<double> chisToCones(const QString& productId, const ConeWeights& w, double cheeses) {
    return convert(productId, w, cheeses, false);
}

QString wholeConesText(double cones) {
    // Beyond 2^52 a double holds whole numbers only: the figure stays as it is.
    return util::decimalText(util::roundHalfEven(cones, 0), 0);
}

QString cheesesText(const ConeWeights& w, double cheeses, int decimals) {
    const QString cones = wholeConesText(converted(w, cheeses, false));
    for (int d = decimals;; ++d) {
        const QString shown = QString::number(util::roundQuantity(cheeses), 'f', d);
        if (d >= util::quantityDecimals) return shown;
        if (wholeConesText(converted(w, shown.toDouble(), false)) == cones) return shown;
    }
}

} // namespace planning
