#pragma once
// The rows of one run of a template: its own SQL, narrowed by the selection
// formula, with its formula fields computed alongside.
#include "db/Database.h"
#include "reports/Formula.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <optional>

namespace reports {

class ReportQuery : public FieldResolver {
public:
    // runKey: bound wherever the template's SQL says :RunKey (its own rows of a scratch table);
    // today: the day of the print, whose start is bound wherever the SQL says :Today, and
    // the start of the day N days before or after it where it says :Today-N or :Today+N.
    ReportQuery(const Template& t, db::Database& db, QString runKey = {},
                QDate today = QDate::currentDate());

    struct Statement {
        QString sql;
        db::Params params;
    };
    // Throws FormulaError (and db::Error when the template's SQL is broken).
    Statement build(const QString& formula);
    db::Result run(const QString& formula);
    // The same rows as a stream, for laying them out.
    db::Cursor cursor(const QString& formula);

    std::optional<QString> field(const QString& name) const override;
    std::optional<QString> formulaField(const QString& name) const override;

    // The column a row value comes from: "@kurang" is the formula field, anything else a column.
    static QString columnOf(const QString& ref);

private:
    const QStringList& sourceColumns() const;
    const Template& t_;
    db::Database& db_;
    QString base_;
    db::Params baseParams_;
    mutable std::optional<QStringList> columns_;
};

} // namespace reports
