#include "lab/Outstanding.h"

#include "lab/LabNumbers.h"

namespace lab {

namespace {

const QString kRequestColumns =
    QStringLiteral("SELECT NoRq, Jenis, ColorName, Perusahaan FROM RequestMatching ");

QString cell(const db::Cursor& c, int col, const QLocale& locale) {
    if (c.isNull(col)) return {};
    const QVariant v = c.value(col);
    if (v.metaType().id() == QMetaType::QDateTime)
        return locale.toString(v.toDateTime(), QLocale::ShortFormat);
    if (v.metaType().id() == QMetaType::Double) return showNumber(v.toDouble(), 3);
    return c.text(col);
}

QStringList lines(db::Cursor c, const QLocale& locale) {
    QStringList out;
    const QString tab(QLatin1Char('\t'));
    while (c.next())
        out << cell(c, 0, locale) + tab + cell(c, 1, locale) + tab + tab + cell(c, 2, locale) + tab + tab +
                   cell(c, 3, locale);
    return out;
}

} // namespace

OutstandingKind outstandingKind(const QString& osType) {
    if (osType == QLatin1String("Matching")) return OutstandingKind::Matching;
    if (osType == QLatin1String("Fastness")) return OutstandingKind::Fastness;
    if (osType == QLatin1String("OIL")) return OutstandingKind::Oil;
    return OutstandingKind::None;
}

QStringList outstandingLines(db::Database& db, OutstandingKind kind, const QLocale& locale) {
    switch (kind) {
    case OutstandingKind::Matching:
        return lines(db.cursor(kRequestColumns + QStringLiteral("WHERE Status = 0 ORDER BY Date, NoRq")),
                     locale);
    case OutstandingKind::Fastness:
        return lines(
            db.cursor(QStringLiteral("SELECT FastID, rc, Nilai, Operator FROM FastnessCek WHERE Cek = 0 "
                                     "ORDER BY RqFDate, FastID")),
            locale);
    case OutstandingKind::Oil:
        return lines(
            db.cursor(QStringLiteral("SELECT CekID, RqDate, BrtBenang, RqDiv FROM OilCek WHERE Status = 0 "
                                     "ORDER BY RqDate, CekID")),
            locale);
    case OutstandingKind::None:
        break;
    }
    return {};
}

QStringList searchRequests(db::Database& db, SearchBy by, const QString& text, const QLocale& locale) {
    const QString column = by == SearchBy::Jenis ? QStringLiteral("Jenis") : QStringLiteral("Perusahaan");
    return lines(db.cursor(kRequestColumns + QStringLiteral("WHERE Status = 0 AND COALESCE(%1, '') LIKE ? "
                                                            "ESCAPE '\\' ORDER BY Date, NoRq")
                                                 .arg(column),
                           {db::likeContains(text)}),
                 locale);
}

QString idOfLine(OutstandingKind kind, const QString& line) {
    return line.left(kind == OutstandingKind::Matching ? 10 : 14);
}

QStringList valuesOfLine(const QString& line) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    QStringList out;
    for (const qsizetype i : {0, 1, 3, 5})
        out << parts.value(i);
    return out;
}

} // namespace lab
