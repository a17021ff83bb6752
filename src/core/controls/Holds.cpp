#include "controls/Holds.h"

#include "db/Schema.h"
#include "platform/ControlWidths.h"

#include <QWidget>
#include <stdexcept>

namespace core {

namespace {

// A memo: long text.
constexpr int kMemo = 255;

} // namespace

void holdsColumn(QWidget& control, const QString& table, const QString& column) {
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    // A program without its schema at hand (a tool showing one window): room for a value.
    if (!schema) {
        platform::holdsValuesOf(control, platform::kValueLength);
        return;
    }
    const db::TableDef* t = schema->findTable(table);
    const db::Column* c = t ? t->column(column) : nullptr;
    if (!c)
        throw std::invalid_argument(
            QStringLiteral("%1 shows %2.%3, which is no column of the program's tables")
                .arg(control.objectName(), table, column)
                .toStdString());
    switch (c->type) {
    case db::ColumnType::Code:
    case db::ColumnType::ExactText:
        platform::holdsValuesOf(control, c->length > 0 ? c->length : platform::kLongestLine);
        return;
    case db::ColumnType::Memo:
    case db::ColumnType::Blob:
        platform::holdsValuesOf(control, kMemo);
        return;
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::AutoId:
        platform::holdsFigure(control, platform::Figure::Count);
        return;
    case db::ColumnType::Money:
        platform::holdsFigure(control, platform::Figure::Amount);
        return;
    case db::ColumnType::Quantity:
        platform::holdsFigure(control, platform::Figure::Quantity);
        return;
    case db::ColumnType::Date:
        platform::holdsFigure(control, platform::Figure::Date);
        return;
    case db::ColumnType::DateTime:
        platform::holdsFigure(control, platform::Figure::DateTime);
        return;
    }
}

void holdsColumns(std::initializer_list<Holds> holds) {
    for (const Holds& h : holds)
        if (h.control) holdsColumn(*h.control, QLatin1String(h.table), QLatin1String(h.column));
}

} // namespace core
