#include "reports/ReportQuery.h"

#include "db/Schema.h"

#include <QRegularExpression>

namespace reports {

namespace {

bool isIdentifier(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Whether a formula's "{Table.Column}" names a code or name column of the
// program's tables: text compared without regard to case.
bool namesCaseBlindText(const QString& reference) {
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    const qsizetype dot = reference.lastIndexOf(QLatin1Char('.'));
    if (!schema || dot <= 0) return false;
    const db::TableDef* table = schema->findTable(reference.left(dot));
    const db::Column* column = table ? table->column(reference.mid(dot + 1)) : nullptr;
    return column && (column->type == db::ColumnType::Code || column->type == db::ColumnType::Memo);
}

// The ORDER BY of a template as the engine takes it, with NULLs where SQLite puts
// them (first going up, last going down), so that both engines print the same pages.
QString orderedAlike(const QString& orderBy, db::Engine engine) {
    if (engine != db::Engine::PostgreSQL) return orderBy;
    QStringList keys;
    int depth = 0, from = 0;
    for (int i = 0; i <= orderBy.size(); ++i) {
        const QChar c = i < orderBy.size() ? orderBy.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        if (c != QLatin1Char(',') || depth > 0) continue;
        QString key = orderBy.mid(from, i - from).trimmed();
        from = i + 1;
        if (!key.contains(QLatin1String("nulls"), Qt::CaseInsensitive))
            key += key.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive) ? QStringLiteral(" NULLS LAST")
                                                                             : QStringLiteral(" NULLS FIRST");
        keys << key;
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

QString ReportQuery::columnOf(const QString& ref) {
    return ref.startsWith(QLatin1Char('@')) ? QStringLiteral("at_") + ref.mid(1) : ref;
}

ReportQuery::ReportQuery(const Template& t, db::Database& db, QString runKey, QDate today)
    : t_(t), db_(db) {
    // The template's own placeholders for "this program run" and "the day of the print"
    // become bound values, in the order they stand.
    static const QRegularExpression placeholder(QStringLiteral(":(RunKey|Today(?:([+-])(\\d{1,5}))?)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    base_ = t.sql;
    for (auto it = placeholder.globalMatch(base_); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(QLatin1String("RunKey"), Qt::CaseInsensitive) == 0) {
            baseParams_.push_back(runKey);
            continue;
        }
        const int days = m.captured(3).toInt();
        baseParams_.push_back(
            QDateTime(today.addDays(m.captured(2) == QLatin1String("-") ? -days : days), QTime(0, 0)));
    }
    base_.replace(placeholder, QStringLiteral("?"));
}

const QStringList& ReportQuery::sourceColumns() const {
    if (!columns_)
        columns_ =
            db_.query(QStringLiteral("SELECT * FROM (%1) src WHERE 1 = 0").arg(base_), baseParams_).columns;
    return *columns_;
}

std::optional<QString> ReportQuery::field(const QString& name) const {
    std::optional<QString> sql;
    const QString mapped = t_.mappedField(name);
    if (!mapped.isEmpty()) {
        sql = isIdentifier(mapped) ? QStringLiteral("src.") + mapped : QStringLiteral("(%1)").arg(mapped);
    } else {
        // Not mapped: the column of that name, whatever table the formula names.
        const QString column = name.section(QLatin1Char('.'), -1);
        for (const QString& c : sourceColumns())
            if (c.compare(column, Qt::CaseInsensitive) == 0 && isIdentifier(c)) {
                sql = QStringLiteral("src.") + c;
                break;
            }
    }
    // A code or name compares as its column does, whatever the template makes of it:
    // COALESCE(ConID, '') or a column its SQL computes has no case rule of its own on
    // SQLite (a plain column keeps its own, and the wrapping changes nothing there).
    if (sql && namesCaseBlindText(name)) return db_.caseBlind(*sql);
    return sql;
}

std::optional<QString> ReportQuery::formulaField(const QString& name) const {
    const auto it = t_.formulas.constFind(name.toLower());
    if (it == t_.formulas.constEnd()) return std::nullopt;
    return *it;
}

ReportQuery::Statement ReportQuery::build(const QString& formula) {
    Statement st;
    QString select = QStringLiteral("SELECT src.*");
    for (const QString& n : t_.formulaNames)
        select += QStringLiteral(", (%1) AS %2")
                      .arg(t_.formulas.value(n.toLower()), columnOf(QLatin1Char('@') + n));
    st.sql = QStringLiteral("%1 FROM (%2) src").arg(select, base_);
    st.params = baseParams_;
    if (!formula.trimmed().isEmpty()) {
        const auto tree = parseFormula(formula);
        SqlCondition c = formulaToSql(*tree, *this, db_.engine());
        st.sql += QStringLiteral(" WHERE ") + c.sql;
        st.params.insert(st.params.end(), c.params.begin(), c.params.end());
    }
    if (!t_.orderBy.isEmpty())
        st.sql += QStringLiteral(" ORDER BY ") + orderedAlike(t_.orderBy, db_.engine());
    return st;
}

db::Result ReportQuery::run(const QString& formula) {
    const Statement st = build(formula);
    return db_.query(st.sql, st.params);
}

db::Cursor ReportQuery::cursor(const QString& formula) {
    const Statement st = build(formula);
    return db_.cursor(st.sql, st.params);
}

} // namespace reports
