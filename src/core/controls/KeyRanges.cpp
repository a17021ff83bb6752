#include "controls/KeyRanges.h"

namespace controls {

KeyRanges::KeyRanges(db::Database& db, QString sql, db::Params params, QStringList keys)
    : db_(db), sql_(std::move(sql)), params_(std::move(params)), keys_(std::move(keys)),
      nullsFirst_(!db.isPostgreSQL()) {
    parts_[0] = nullsFirst_ ? Part::Nulls : Part::Values;
    parts_[1] = nullsFirst_ ? Part::Values : Part::Nulls;
    order_ = keys_;
    for (const QString& k : keys_)
        order_ << (db.isPostgreSQL() ? QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\"").arg(k)
                                     : k + QStringLiteral(" COLLATE BINARY"));
}

// The rows at or after the last key read, in the order's terms from `term` on
// (the terms before it equal to the last ones). A key's bytes take its value:
// the engine writes text to text as it stands.
QString KeyRanges::after(int term, db::Params& p) const {
    if (term >= int(order_.size())) return QStringLiteral("1 = 1");
    const QString& k = order_[term];
    const QVariant& v = last_[size_t(term % keys_.size())];
    // Only text has bytes apart from its value: other values equal are equal throughout.
    if (term >= int(keys_.size()) && v.typeId() != QMetaType::QString) return after(term + 1, p);
    if (v.isNull()) {
        if (!nullsFirst_) return QStringLiteral("(%1 IS NULL AND %2)").arg(k, after(term + 1, p));
        return QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(k, after(term + 1, p));
    }
    p.push_back(v);
    p.push_back(v);
    const QString rest = after(term + 1, p);
    if (nullsFirst_) return QStringLiteral("(%1 > ? OR (%1 = ? AND %2))").arg(k, rest);
    return QStringLiteral("(%1 > ? OR %1 IS NULL OR (%1 = ? AND %2))").arg(k, rest);
}

QString KeyRanges::condition(Part part, db::Params& p) const {
    const QString& first = keys_.first();
    if (part == Part::Nulls)
        return last_.empty() ? first + QStringLiteral(" IS NULL")
                             : first + QStringLiteral(" IS NULL AND ") + after(1, p);
    if (last_.empty()) return first + QStringLiteral(" IS NOT NULL");
    // The first key's range on its own as well, so that its index serves it.
    const QVariant& v = last_.front();
    p.push_back(v);
    p.push_back(v);
    p.push_back(v);
    return QStringLiteral("%1 >= ? AND (%1 > ? OR (%1 = ? AND %2))").arg(first, after(1, p));
}

bool KeyRanges::read(int n, const std::function<void(const db::Cursor&)>& row) {
    int taken = 0;
    while (!done_ && taken < n) {
        db::Params p = params_;
        const QString where = condition(parts_[part_], p);
        const int skip = last_.empty() ? 0 : seen_;
        const int asked = n - taken + skip;
        db::Cursor c =
            db_.cursor(QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") AS key_range WHERE ") +
                           where + QStringLiteral(" ORDER BY ") + order_.join(QStringLiteral(", ")) +
                           QStringLiteral(" LIMIT ") + QString::number(asked),
                       p);
        columns_ = c.columns();
        std::vector<int> at;
        for (const QString& k : keys_)
            at.push_back(c.column(k));
        int got = 0;
        std::vector<QVariant> key(keys_.size());
        while (c.next()) {
            ++got;
            if (got <= skip) continue; // the rows of the last key read before
            for (size_t i = 0; i < at.size(); ++i)
                key[i] = c.value(at[i]);
            row(c);
            ++taken;
            if (!last_.empty() && key == last_) {
                ++seen_;
            } else {
                last_ = key;
                seen_ = 1;
            }
        }
        c.close();         // ended before anything else runs
        if (got < asked) { // this part is read to its end
            last_.clear();
            seen_ = 0;
            if (++part_ == 2) done_ = true;
        }
    }
    return !done_;
}

} // namespace controls
