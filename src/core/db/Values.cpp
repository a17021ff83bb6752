// The stored form of values, LIKE patterns from user text, and the materialised
// result.
#include "db/Database.h"

namespace db {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
const QString kPgDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace

QVariant toDbValue(const QVariant& v, Engine e) {
    if (!v.isValid() || v.isNull()) return QVariant();
    const QString& fmt = e == Engine::SQLite ? kDateTimeFormat : kPgDateTimeFormat;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    // A date or time that is none (a cleared picker) is NULL, never a text.
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().startOfDay().toString(fmt)) : QVariant();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(v.toDateTime().toString(fmt)) : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")))
                                    : QVariant();
    case QMetaType::QString:
        // A missing text (a null QString, an empty box) is the empty text on
        // every engine, as the stored rows have always held it; a NULL is
        // asked for by a null QVariant. The drivers would write it as NULL.
        if (static_cast<const QString*>(v.constData())->isNull()) return QVariant(QStringLiteral(""));
        return v;
    default:
        return v;
    }
}

QString likeEscape(const QString& t) {
    QString out;
    out.reserve(t.size() + 4);
    for (const QChar c : t) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
QString likeContains(const QString& t) {
    return QLatin1Char('%') + likeEscape(t) + QLatin1Char('%');
}
QString likePrefix(const QString& t) {
    return likeEscape(t) + QLatin1Char('%');
}

int Result::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Result::value(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0) throw Error(Error::Kind::Other, QStringLiteral("No column %1 in the result").arg(name));
    return at(row, c);
}

} // namespace db
