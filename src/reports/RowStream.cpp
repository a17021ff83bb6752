// A report's rows: straight from the database, or read once and held.
#include "reports/ReportLayout.h"

namespace reports {

int RowStream::column(const QString& name) const {
    if (!held_) return cursor_.column(name);
    for (int i = 0; i < held_->columns.size(); ++i)
        if (held_->columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool RowStream::next() {
    if (!held_) return cursor_.next();
    const qsizetype width = held_->columns.size();
    if (width == 0) return false;
    at_ = at_ < 0 ? 0 : at_ + width;
    return at_ < qsizetype(held_->cells.size());
}

QString RowStream::text(int c) const {
    if (!held_) return cursor_.text(c);
    const QVariant& v = cell(c);
    if (v.isNull()) return {};
    // As the database hands a date over as text, so that it is read back the same way.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

void RowStream::close() {
    if (held_)
        at_ = qsizetype(held_->cells.size());
    else
        cursor_.close();
}

std::shared_ptr<const HeldRows> holdRows(RowStream rows) {
    auto held = std::make_shared<HeldRows>();
    const int width = rows.columnCount();
    held->columns = rows.columns();
    while (rows.next())
        for (int c = 0; c < width; ++c)
            held->cells.push_back(rows.value(c));
    held->cells.shrink_to_fit();
    return held;
}

} // namespace reports
