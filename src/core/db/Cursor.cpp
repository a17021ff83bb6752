// The cursor over a query's rows, on whichever back end runs the query.
#include "db/private/Backend_p.h"

namespace db {

Cursor::Cursor() = default;
Cursor::Cursor(std::unique_ptr<CursorImpl> impl) : impl_(std::move(impl)) {}
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::~Cursor() {
    close();
}

const QStringList& Cursor::columns() const {
    // Static, so that the reference returned for a cursor without an implementation stays valid.
    static const QStringList none;
    return impl_ ? impl_->columns : none;
}
int Cursor::column(const QString& name) const {
    const QStringList& cs = columns();
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
bool Cursor::next() {
    if (!impl_) return false;
    try {
        ++impl_->row;
        return impl_->next();
    } catch (const Error& e) {
        // Only a lost connection is reworded. The callback reads the transaction depth at that
        // moment: a cursor opened at depth 0 but read at depth 1 reports the work as not saved.
        if (e.kind() != Error::Kind::Connection || !impl_->explainLoss) throw;
        throw impl_->explainLoss(e);
    }
}
// This and the readers below need an open cursor; after close() there is no impl_ to ask.
QVariant Cursor::value(int c) const {
    return impl_->value(c);
}
bool Cursor::isNull(int c) const {
    return impl_->isNull(c);
}
QString Cursor::text(int c) const {
    return impl_->text(c);
}
QByteArrayView Cursor::utf8(int c) const {
    return impl_->utf8(c);
}
double Cursor::number(int c) const {
    return impl_->number(c);
}
qint64 Cursor::integer(int c) const {
    return impl_->integer(c);
}
QDateTime Cursor::dateTime(int c) const {
    return impl_->dateTime(c);
}
void Cursor::close() {
    if (impl_) {
        impl_->close();
        // Makes a second close(), such as the destructor's, do nothing, and next() return false.
        impl_.reset();
    }
}

} // namespace db
