/*
 * Turns a schema column into the room a control or list keeps for its values. heldBy looks the
 * column up and answers with either a figure's format or a text length, and the public functions
 * pass that answer to the platform layer, which does the sizing. The figure is tested first, so
 * the length counts only when no figure is set.
 */
#include "controls/Holds.h"

#include "db/Schema.h"
#include "platform/ControlWidths.h"

#include <QWidget>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace core {

namespace {

// A memo: long text.
constexpr int kMemo = 255;

// What a column's values take: a length of text, or a figure's format.
struct Held {
    int length = 0;
    std::optional<platform::Figure> figure;
};

Held heldBy(const QString& table, const QString& column, const QString& shownBy) {
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    // A program without its schema at hand (a tool showing one window): room for a value.
    if (!schema) return {platform::kValueLength, {}};
    // An unknown table and an unknown column end alike: c is null and the exception names the
    // asker, the table and the column.
    const db::TableDef* t = schema->findTable(table);
    const db::Column* c = t ? t->column(column) : nullptr;
    if (!c)
        throw std::invalid_argument(
            QStringLiteral("%1 shows %2.%3, which is no column of the program's tables")
                .arg(shownBy, table, column)
                .toStdString());
    switch (c->type) {
    case db::ColumnType::Code:
    case db::ColumnType::ExactText:
        // A text column declared with no length (0 or less) gets a full line.
        return {c->length > 0 ? c->length : platform::kLongestLine, {}};
    case db::ColumnType::Memo:
    case db::ColumnType::Blob:
        return {kMemo, {}};
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::AutoId:
        return {0, platform::Figure::Count};
    case db::ColumnType::Money:
        return {0, platform::Figure::Amount};
    case db::ColumnType::Quantity:
        return {0, platform::Figure::Quantity};
    case db::ColumnType::Date:
        return {0, platform::Figure::Date};
    case db::ColumnType::DateTime:
        return {0, platform::Figure::DateTime};
    }
    return {};
}

} // namespace

void holdsColumn(QWidget& control, const QString& table, const QString& column) {
    const Held held = heldBy(table, column, control.objectName());
    if (held.figure)
        platform::holdsFigure(control, *held.figure);
    else
        platform::holdsValuesOf(control, held.length);
}

QString widestValue(const QString& table, const QString& column) {
    const Held held = heldBy(table, column, QStringLiteral("A list"));
    if (held.figure) return platform::widestFigure(*held.figure);
    // A memo's 255 is cut to kLongestLine here, while holdsColumn passes it on uncut.
    return platform::sampleValue(platform::ValueKind::Code, std::min(held.length, platform::kLongestLine));
}

void holdsColumns(std::initializer_list<Holds> holds) {
    // A null control is skipped before the lookup, so the column named beside it is not checked.
    for (const Holds& h : holds)
        if (h.control) holdsColumn(*h.control, QLatin1String(h.table), QLatin1String(h.column));
}

} // namespace core
