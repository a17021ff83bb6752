#include "controls/KeyRanges.h"

#include <charconv>

namespace controls {

KeyRanges::KeyRanges(db::Database& db, QString sql, db::Params params, QStringList keys)
    : KeyRanges(db, std::move(sql), std::move(params), std::move(keys), FirstKey::Any) {}

KeyRanges::KeyRanges(db::Database& db, QString sql, db::Params params, QStringList keys, FirstKey first)
    : db_(db), sql_(std::move(sql)), params_(std::move(params)), keys_(std::move(keys)),
      nullsFirst_(!db.isPostgreSQL()), namesRows_(first == FirstKey::NamesRows) {
    if (namesRows_) {
        // One part, ordered by the first key alone; the key read from the row itself.
        keys_ = keys_.mid(0, 1);
        parts_[0] = parts_[1] = Part::Values;
        part_ = 1;
        order_ = keys_;
        return;
    }
    parts_[0] = nullsFirst_ ? Part::Nulls : Part::Values;
    parts_[1] = nullsFirst_ ? Part::Values : Part::Nulls;
    // Each key's text compared by its bytes: on SQLite the key itself, whose text
    // is the row's own; on PostgreSQL the key as the server writes it as text,
    // read back with each row.
    order_ = keys_;
    for (const QString& k : keys_) {
        if (db.isPostgreSQL()) {
            texts_ << QStringLiteral("CAST(%1 AS TEXT)").arg(k);
            order_ << texts_.back() + QStringLiteral(" COLLATE \"C\"");
        } else {
            order_ << k + QStringLiteral(" COLLATE BINARY");
        }
    }
}

// The rows at or after the last key read, in the order's terms from `term` on
// (the terms before it equal to the last ones).
QString KeyRanges::after(int term, db::Params& p) const {
    if (term >= int(order_.size())) return QStringLiteral("1 = 1");
    const QString& k = order_[term];
    const size_t key = size_t(term) % size_t(keys_.size());
    if (lastNull_[key]) {
        if (!nullsFirst_) return QStringLiteral("(%1 IS NULL AND %2)").arg(k, after(term + 1, p));
        return QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(k, after(term + 1, p));
    }
    const QVariant v = lastKey(key);
    p.push_back(v);
    p.push_back(v);
    const QString rest = after(term + 1, p);
    if (nullsFirst_) return QStringLiteral("(%1 > ? OR (%1 = ? AND %2))").arg(k, rest);
    return QStringLiteral("(%1 > ? OR %1 IS NULL OR (%1 = ? AND %2))").arg(k, rest);
}

QString KeyRanges::condition(Part part, db::Params& p) const {
    const QString& first = keys_.first();
    if (part == Part::Nulls)
        return !started_ ? first + QStringLiteral(" IS NULL")
                         : first + QStringLiteral(" IS NULL AND ") + after(1, p);
    if (!started_) return first + QStringLiteral(" IS NOT NULL");
    // The first key's range on its own as well, so that its index serves it.
    const QVariant v = lastKey(0);
    p.push_back(v);
    p.push_back(v);
    p.push_back(v);
    return QStringLiteral("%1 >= ? AND (%1 > ? OR (%1 = ? AND %2))").arg(first, after(1, p));
}

QString KeyRanges::statement(db::Params& p, int asked) const {
    QString where;
    if (namesRows_) {
        where = keys_.first() + (started_ ? QStringLiteral(" > ?") : QStringLiteral(" IS NOT NULL"));
        if (started_) p.push_back(lastKey(0));
    } else {
        where = condition(parts_[part_], p);
    }
    QString select = QStringLiteral("SELECT key_range.*");
    for (int i = 0; i < int(texts_.size()); ++i)
        select += QStringLiteral(", ") + texts_[i] + QStringLiteral(" AS key_text_") + QString::number(i);
    return select + QStringLiteral(" FROM (") + sql_ + QStringLiteral(") AS key_range WHERE ") + where +
           QStringLiteral(" ORDER BY ") + order_.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT ") +
           QString::number(asked);
}

QVariant KeyRanges::lastKey(size_t i) const {
    const std::string& t = last_[i];
    if (real_[i] == 1) {
        double d = 0;
        std::from_chars(t.data(), t.data() + t.size(), d);
        return d;
    }
    return QString::fromStdString(t);
}

QByteArrayView KeyRanges::keyText(const db::Cursor& c, int col, size_t i) {
    if (real_[i] < 0 && db_.isSQLite() && !c.isNull(col)) {
        // Told by the first value that is not a whole number.
        const int type = c.value(col).typeId();
        if (type != QMetaType::LongLong) real_[i] = type == QMetaType::Double;
    }
    if (real_[i] != 1) return c.utf8(col);
    // The shortest digits that read back as the same number.
    const auto r = std::to_chars(realText_, realText_ + sizeof realText_, c.number(col));
    return QByteArrayView(realText_, r.ptr - realText_);
}

bool KeyRanges::read(int n, const std::function<void(const db::Cursor&)>& row) {
    const int m = int(keys_.size());
    last_.resize(size_t(m));
    lastNull_.resize(size_t(m));
    real_.resize(size_t(m), -1);
    int taken = 0;
    while (!done_ && taken < n) {
        db::Params p = params_;
        const int skip = started_ ? seen_ : 0;
        const int asked = n - taken + skip;
        // A range is at most `asked` rows: a server sends them in one answer.
        db::Cursor c = db_.cursor(statement(p, asked), p, db::Reading::AllAtOnce);
        // The keys' texts: after the rows' own columns, or the keys themselves.
        const int own = c.columnCount() - int(texts_.size());
        columns_ = c.columns().mid(0, own);
        std::vector<int> at;
        for (int i = 0; i < m; ++i)
            at.push_back(texts_.isEmpty() ? c.column(keys_[i]) : own + i);
        int got = 0;
        while (c.next()) {
            ++got;
            if (got <= skip) continue; // the rows of the last key read before
            row(c);
            ++taken;
            if (namesRows_) { // each key its own: the last one read is where the next range starts
                const QByteArrayView t = keyText(c, at[0], 0);
                last_[0].assign(t.data(), size_t(t.size()));
                started_ = true;
                continue;
            }
            // Each key read once: equal so far to the last key, or written down from the
            // first key that differs.
            bool same = started_;
            for (size_t i = 0; i < size_t(m); ++i) {
                const bool null = c.isNull(at[i]);
                const QByteArrayView t = null ? QByteArrayView() : keyText(c, at[i], i);
                if (same && null == lastNull_[i] &&
                    (null || t == QByteArrayView(last_[i].data(), qsizetype(last_[i].size()))))
                    continue;
                same = false;
                lastNull_[i] = null;
                last_[i].assign(t.data(), size_t(t.size()));
            }
            if (same) {
                ++seen_;
                continue;
            }
            started_ = true;
            seen_ = 1;
        }
        c.close();         // ended before anything else runs
        if (got < asked) { // this part is read to its end
            started_ = false;
            seen_ = 0;
            if (++part_ == 2) done_ = true;
        }
    }
    return !done_;
}

} // namespace controls
