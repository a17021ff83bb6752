#include "reports/ReportLayout.h"

#include "reports/PdfFile.h"
#include "reports/ReportQuery.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace reports {

// ---------------------------------------------------------------- values

namespace {

bool isNumberFormat(const QString& f) {
    for (const QChar c : f)
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return !f.isEmpty();
}

QString groupThousands(const QString& digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString formatNumber(double v, const QString& f) {
    const int dot = int(f.indexOf(QLatin1Char('.')));
    const QString frac = dot < 0 ? QString() : f.mid(dot + 1);
    const int places = int(frac.size());
    const int required = int(frac.count(QLatin1Char('0')));
    QString s = QString::number(std::fabs(v), 'f', places);
    QString intPart = places > 0 ? s.left(s.size() - places - 1) : s;
    QString fracPart = places > 0 ? s.right(places) : QString();
    while (fracPart.size() > required && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (f.contains(QLatin1Char(','))) intPart = groupThousands(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
    const bool zero =
        out.count(QLatin1Char('0')) + out.count(QLatin1Char(',')) + out.count(QLatin1Char('.')) == out.size();
    if (v < 0 && !zero) out.prepend(QLatin1Char('-'));
    return out;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" (or with a T): the way the
// database writes dates as text, read without Qt's general parser.
QDateTime isoDateTime(const QString& s) {
    auto num = [&s](int at, int len, int* out) {
        int v = 0;
        for (int i = at; i < at + len; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    const int n = int(s.size());
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || !num(0, 4, &y) || !num(5, 2, &mo) ||
        !num(8, 2, &d))
        return {};
    if (n > 10) {
        if ((s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) || n < 16 || s[13] != QLatin1Char(':') ||
            !num(11, 2, &h) || !num(14, 2, &mi))
            return {};
        if (n > 16 && (n < 19 || s[16] != QLatin1Char(':') || !num(17, 2, &sec))) return {};
        if (n > 19) {
            if (s[19] != QLatin1Char('.') || n < 21) return {};
            const int len = std::min(n - 20, 3);
            if (!num(20, len, &ms)) return {};
            for (int i = len; i < 3; ++i)
                ms *= 10;
            for (int i = 23; i < n; ++i) // finer than milliseconds, or a zone: leave it to Qt
                if (!s[i].isDigit()) return {};
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

bool looksLikeIsoDate(const QString& s) {
    return s.size() >= 10 && s.size() <= 30 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') &&
           isoDateTime(s).isValid();
}

QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString();
    if (QDateTime fast = isoDateTime(s); fast.isValid()) return fast;
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

} // namespace

QString formatValue(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return {};
    if (isNumberFormat(format)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? formatNumber(d, format) : v.toString();
    }
    if (!format.isEmpty()) {
        const QDateTime dt = asDateTime(v);
        return dt.isValid() ? dt.toString(format) : v.toString();
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QString: {
        // A date kept as text (a computed column) is written like every other date.
        const QString s = v.toString();
        if (!looksLikeIsoDate(s)) return s;
        const QDateTime dt = isoDateTime(s);
        return s.size() == 10 || dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                                          : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------- layout

namespace {

struct Piece {
    enum class Kind { Literal, Column, PageNumber, PageCount, PrintDate, PrintTime } kind = Kind::Literal;
    QString literal;
    int column = -1;
};

// The last value an element formatted and what it gave: a list repeats its
// dates, codes and names row after row.
struct Formatted {
    QVariant key;
    QString out;
    bool valid = false;
};

struct CElement {
    const Element* e = nullptr;
    std::vector<Piece> pieces; // Text
    int column = -1;           // Field, Sum, BarChart value
    int category = -1;         // BarChart
    int slot = -1;             // Sum: the summed column; BarChart: its chart
    bool pageCount = false;
    std::vector<Formatted> cache; // one per piece (Text) or one (Field)
};

struct CSection {
    const Section* s = nullptr;
    std::vector<CElement> elements;
    bool shown() const { return s->present && !s->suppressed; }
    double height() const { return shown() ? s->height : 0; }
};

bool isDateFormat(const QString& f) {
    return !f.isEmpty() && !isNumberFormat(f);
}

using Row = std::vector<QVariant>;

} // namespace

// ---------------------------------------------------------------- rows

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

class PageStream::Impl {
public:
    Impl(const Template& t, RowStream rows, const QDateTime& printedAt, const Totals* totals)
        : t_(t), rows_(std::move(rows)), printedAt_(printedAt), ahead_(totals) {
        bottom_ = t.pageSizeMm().height() - t.margins.bottom() - t.pageFooter.height;
        const int n = rows_.columnCount();
        mode_.assign(size_t(n), Mode::Unused);
        reportHeader_ = compile(t.reportHeader);
        pageHeader_ = compile(t.pageHeader);
        detail_ = compile(t.detail);
        reportFooter_ = compile(t.reportFooter);
        pageFooter_ = compile(t.pageFooter);
        for (const Group& g : t.groups) {
            const int key = column(g.by, QStringLiteral("group"));
            use(key, Mode::Key);
            groupKeys_.push_back(key);
            groupHeaders_.push_back(compile(g.header));
            groupFooters_.push_back(compile(g.footer));
        }
        recording_ = !totals && needsTotalsAhead(t);
        reportScope_ = emptyScope();
        scopes_.assign(t.groups.size(), emptyScope());
        recorded_.groups.resize(t.groups.size());
        instance_.assign(t.groups.size(), -1);
        openRows_.resize(t.groups.size());
        cur_.assign(size_t(n), QVariant());
        next_.assign(size_t(n), QVariant());
    }

    bool next(PageOps* out) {
        while (done_.empty() && !finished_)
            step();
        if (done_.empty()) return false;
        if (out) *out = std::move(done_.front());
        done_.pop_front();
        return true;
    }

    int pagesDone() const { return pagesDone_; }
    Totals takeTotals() {
        recorded_.report = reportScope_;
        return std::move(recorded_);
    }

    // Pages before this one (1-based) are only counted: nothing on them is formatted.
    int drawFrom = 1;

private:
    // How a column is read: a key or a summed value as the engine's value; a
    // column shown only as a date as its text (parsed once per new value).
    enum class Mode : quint8 { Unused, Text, Value, Key };

    void use(int c, Mode m) {
        Mode& cur = mode_[size_t(c)];
        if (cur == Mode::Unused)
            cur = m;
        else if (cur != m && cur != Mode::Key)
            cur = m == Mode::Key ? Mode::Key : Mode::Value;
    }

    int column(const QString& ref, const QString& what) const {
        const QString name = ReportQuery::columnOf(ref);
        int c = rows_.column(name);
        if (c < 0 && name.contains(QLatin1Char('.'))) {
            const QString mapped = t_.mappedField(name);
            c = rows_.column(mapped.isEmpty() ? name.section(QLatin1Char('.'), -1) : mapped);
        }
        if (c < 0) throw TemplateError(QStringLiteral("%1: the rows have no column \"%2\"").arg(what, ref));
        return c;
    }

    int sumSlot(int c) {
        const auto it = std::find(sumColumns_.begin(), sumColumns_.end(), c);
        if (it != sumColumns_.end()) return int(it - sumColumns_.begin());
        sumColumns_.push_back(c);
        return int(sumColumns_.size() - 1);
    }

    std::vector<Piece> pieces(const Element& e, bool* pageCount) {
        const QString& text = e.text;
        std::vector<Piece> out;
        int i = 0;
        while (i < text.size()) {
            const int open = int(text.indexOf(QLatin1Char('{'), i));
            const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char('}'), open));
            if (open < 0 || close < 0) {
                out.push_back({Piece::Kind::Literal, text.mid(i), -1});
                break;
            }
            if (open > i) out.push_back({Piece::Kind::Literal, text.mid(i, open - i), -1});
            const QString name = text.mid(open + 1, close - open - 1).trimmed();
            auto is = [&name](const char* word) {
                return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
            };
            if (is("PageNumber"))
                out.push_back({Piece::Kind::PageNumber, {}, -1});
            else if (is("PageCount")) {
                out.push_back({Piece::Kind::PageCount, {}, -1});
                *pageCount = true;
            } else if (is("PrintDate"))
                out.push_back({Piece::Kind::PrintDate, {}, -1});
            else if (is("PrintTime"))
                out.push_back({Piece::Kind::PrintTime, {}, -1});
            else {
                const int c = column(name, QStringLiteral("text \"%1\"").arg(text));
                use(c, isDateFormat(e.format) ? Mode::Text : Mode::Value);
                out.push_back({Piece::Kind::Column, {}, c});
            }
            i = close + 1;
        }
        return out;
    }

    CSection compile(const Section& s) {
        CSection c;
        c.s = &s;
        for (const Element& e : s.elements) {
            CElement ce;
            ce.e = &e;
            switch (e.type) {
            case Element::Type::Text:
                ce.pieces = pieces(e, &ce.pageCount);
                ce.cache.resize(ce.pieces.size());
                break;
            case Element::Type::Field:
                ce.column = column(e.field, QStringLiteral("field"));
                use(ce.column, isDateFormat(e.format) ? Mode::Text : Mode::Value);
                ce.cache.resize(1);
                break;
            case Element::Type::Sum:
                ce.column = column(e.field, QStringLiteral("field"));
                use(ce.column, Mode::Key);
                ce.slot = sumSlot(ce.column);
                break;
            case Element::Type::BarChart:
                ce.column = column(e.field, QStringLiteral("barchart"));
                ce.category = column(e.category, QStringLiteral("barchart"));
                use(ce.column, Mode::Key);
                use(ce.category, Mode::Key);
                ce.slot = int(charts_.size());
                charts_.push_back({ce.category, ce.column, e.format});
                break;
            default:
                break;
            }
            c.elements.push_back(std::move(ce));
        }
        return c;
    }

    ScopeTotals emptyScope() const {
        ScopeTotals s;
        s.sums.assign(sumColumns_.size(), 0.0);
        s.barNames.resize(charts_.size());
        s.barValues.resize(charts_.size());
        return s;
    }

    // ---- reading

    bool read(Row& row) {
        if (!rows_.next()) return false;
        const bool all = pagesDone_ + 1 >= drawFrom;
        for (size_t c = 0; c < mode_.size(); ++c) {
            switch (mode_[c]) {
            case Mode::Unused:
                break;
            case Mode::Key:
                row[c] = rows_.value(int(c));
                break;
            case Mode::Value:
                if (all) row[c] = rows_.value(int(c));
                break;
            case Mode::Text:
                if (all) row[c] = rows_.isNull(int(c)) ? QVariant() : QVariant(rows_.text(int(c)));
                break;
            }
        }
        return true;
    }

    void accumulate(ScopeTotals& s, const Row& row) {
        ++s.count;
        for (size_t k = 0; k < sumColumns_.size(); ++k)
            s.sums[k] += row[size_t(sumColumns_[k])].toDouble();
        for (size_t k = 0; k < charts_.size(); ++k) {
            const QString name = formatValue(row[size_t(charts_[k].category)], charts_[k].format);
            auto& names = s.barNames[k];
            auto it = std::find(names.begin(), names.end(), name);
            if (it == names.end()) {
                names.push_back(name);
                s.barValues[k].push_back(0);
                it = names.end() - 1;
            }
            s.barValues[k][size_t(it - names.begin())] += row[size_t(charts_[k].value)].toDouble();
        }
    }

    // ---- the rows, one step at a time

    // The first level whose key differs between two rows; the number of levels when none does.
    size_t changedLevel(const Row& a, const Row& b) const {
        for (size_t l = 0; l < groupKeys_.size(); ++l)
            if (a[size_t(groupKeys_[l])] != b[size_t(groupKeys_[l])]) return l;
        return groupKeys_.size();
    }

    void step() {
        const size_t levels = t_.groups.size();
        if (!started_) {
            started_ = true;
            haveCur_ = read(cur_);
            haveNext_ = haveCur_ && read(next_);
            startPage(true);
            put(reportHeader_, haveCur_ ? &cur_ : nullptr, &reportScope_, aheadReport());
            put(pageHeader_, haveCur_ ? &cur_ : nullptr, &reportScope_, aheadReport());
            bodyTop_ = y_;
            first_ = true;
            if (!haveCur_) return finish();
        }
        // The groups that start at this row and those that end with it.
        const size_t opens = first_ ? 0 : openFrom_;
        const size_t closes = haveNext_ ? changedLevel(cur_, next_) : 0;
        first_ = false;

        // A row with its new groups' headers and its ending groups' footers stays
        // together when it can: no header alone at a page's foot, no footer alone at a top.
        double block = detail_.height();
        for (size_t l = opens; l < levels; ++l)
            block += groupHeaders_[l].height();
        for (size_t l = closes; l < levels; ++l)
            block += groupFooters_[l].height();
        if (!pageBreakPending_ && acrossCol_ == 0 && y_ > bodyTop_ + 1e-6 && y_ + block > bottom_ + 1e-6 &&
            block <= bottom_ - bodyTop_ + 1e-6)
            breakPage(opens);

        for (size_t l = opens; l < levels; ++l) {
            scopes_[l] = emptyScope();
            ++instance_[l];
            openRows_[l] = cur_;
            put(groupHeaders_[l], &cur_, &scopes_[l], aheadGroup(l));
            open_ = l + 1;
        }
        accumulate(reportScope_, cur_);
        for (size_t l = 0; l < levels; ++l)
            accumulate(scopes_[l], cur_);
        put(detail_, &cur_, nullptr, nullptr);
        for (size_t l = levels; l-- > closes;) {
            put(groupFooters_[l], &cur_, &scopes_[l], &scopes_[l]);
            if (recording_) recorded_.groups[l].push_back(scopes_[l]);
            open_ = l;
        }
        if (!haveNext_) return finish();
        std::swap(cur_, next_);
        openFrom_ = closes;
        haveNext_ = read(next_);
    }

    void finish() {
        put(reportFooter_, haveCur_ ? &cur_ : nullptr, &reportScope_, &reportScope_);
        finishPage();
        finished_ = true;
        rows_.close();
    }

    const ScopeTotals* aheadReport() const { return ahead_ ? &ahead_->report : nullptr; }
    const ScopeTotals* aheadGroup(size_t l) const {
        if (!ahead_ || l >= ahead_->groups.size()) return nullptr;
        const auto& v = ahead_->groups[l];
        return instance_[l] >= 0 && size_t(instance_[l]) < v.size() ? &v[size_t(instance_[l])] : nullptr;
    }

    // ---- pages

    void startPage(bool first) {
        ++pagesDone_;
        page_ = PageOps();
        drawPage_ = pagesDone_ >= drawFrom;
        y_ = t_.margins.top();
        bodyTop_ = y_;
        if (!first) {
            put(pageHeader_, lastRow(), &reportScope_, aheadReport());
            // A group that goes on over the page shows its header again.
            for (size_t l = 0; l < std::min(open_, repeatUpTo_); ++l)
                if (y_ + groupHeaders_[l].height() <= bottom_ + 1e-6)
                    put(groupHeaders_[l], &openRows_[l], &scopes_[l], aheadGroup(l));
        }
        bodyTop_ = y_;
    }

    void finishPage() {
        if (pageFooter_.shown()) {
            const double keep = y_;
            y_ = bottom_;
            place(pageFooter_, lastRow(), &reportScope_, aheadReport());
            y_ = keep;
        }
        done_.push_back(std::move(page_));
        page_ = PageOps();
    }

    void breakPage(size_t repeatUpTo) {
        pageBreakPending_ = false;
        finishPage();
        repeatUpTo_ = repeatUpTo;
        startPage(false);
        repeatUpTo_ = SIZE_MAX;
    }

    const Row* lastRow() const { return haveCur_ ? &cur_ : nullptr; }

    void put(CSection& s, const Row* row, ScopeTotals* scope, const ScopeTotals* ahead) {
        if (!s.shown()) return;
        // Labels side by side: the line of records ends when it is full, when
        // another section comes, or at a page break.
        if (acrossCol_ > 0 && (&s != acrossOf_ || pageBreakPending_)) endAcrossLine();
        if (acrossCol_ == 0 &&
            (pageBreakPending_ || (y_ + s.s->height > bottom_ + 1e-6 && y_ > bodyTop_ + 1e-6)))
            breakPage(SIZE_MAX);
        xShift_ = acrossCol_ * s.s->acrossStep;
        place(s, row, scope, ahead);
        xShift_ = 0;
        if (s.s->across > 1) {
            acrossOf_ = &s;
            if (++acrossCol_ == s.s->across) endAcrossLine();
        } else
            y_ += s.s->height;
        if (s.s->newPageAfter) pageBreakPending_ = true;
    }

    void endAcrossLine() {
        y_ += acrossOf_->s->height;
        acrossCol_ = 0;
    }

    // ---- drawing operations

    void text(const CElement& ce, const QRectF& r, QString s, bool pageCount = false) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.font = quint8(ce.e->font);
        op.align = ce.e->align | Qt::AlignVCenter;
        op.rect = r;
        op.text = std::move(s);
        op.pageCount = pageCount;
        page_.push_back(std::move(op));
    }

    void shape(DrawOp::Kind k, const QRectF& r) {
        DrawOp op;
        op.kind = k;
        op.rect = r;
        page_.push_back(std::move(op));
    }

    void barChart(const CElement& ce, const QRectF& r, const ScopeTotals& s) {
        const auto& names = s.barNames[size_t(ce.slot)];
        const auto& values = s.barValues[size_t(ce.slot)];
        shape(DrawOp::Kind::Line, QRectF(r.left(), r.bottom(), r.width(), 0));
        if (names.empty()) return;
        double top = 0;
        for (double v : values)
            top = std::max(top, v);
        const double labelH = 4;
        const double plotH = r.height() - 2 * labelH;
        const double slot = r.width() / double(names.size());
        for (size_t k = 0; k < names.size(); ++k) {
            const double v = values[k];
            const double h = top > 0 ? plotH * std::max(0.0, v) / top : 0;
            const double x = r.left() + slot * double(k);
            shape(DrawOp::Kind::Bar, QRectF(x + slot * 0.15, r.bottom() - h, slot * 0.7, h));
            text(ce, QRectF(x, r.bottom() - h - labelH, slot, labelH),
                 formatNumber(v, QStringLiteral("#,##0.##")));
            text(ce, QRectF(x, r.bottom(), slot, labelH), names[k]);
        }
    }

    static const QString& cached(Formatted& f, const QVariant& v, const QString& format) {
        if (!f.valid || f.key != v || f.key.typeId() != v.typeId()) {
            f.key = v;
            f.out = formatValue(v, format);
            f.valid = true;
        }
        return f.out;
    }

    QString printed(const QString& format, bool time) const {
        if (time) return printedAt_.toString(isDateFormat(format) ? format : QStringLiteral("HH:mm"));
        return printedAt_.toString(isDateFormat(format) ? format : QStringLiteral("dd/MM/yyyy"));
    }

    // scope: what sums and counts run over; ahead: the same scope's totals known before its rows.
    void place(CSection& s, const Row* row, ScopeTotals* scope, const ScopeTotals* ahead) {
        if (!drawPage_) return;
        const ScopeTotals& totals = ahead ? *ahead : (scope ? *scope : reportScope_);
        const double x0 = t_.margins.left() + xShift_;
        for (CElement& ce : s.elements) {
            const Element& e = *ce.e;
            const QRectF r = e.rect.translated(x0, y_);
            switch (e.type) {
            case Element::Type::Text: {
                QString s2;
                for (size_t k = 0; k < ce.pieces.size(); ++k) {
                    const Piece& p = ce.pieces[k];
                    switch (p.kind) {
                    case Piece::Kind::Literal:
                        s2 += p.literal;
                        break;
                    case Piece::Kind::Column:
                        if (row) s2 += cached(ce.cache[k], (*row)[size_t(p.column)], e.format);
                        break;
                    case Piece::Kind::PageNumber:
                        s2 += QString::number(pagesDone_);
                        break;
                    case Piece::Kind::PageCount:
                        s2 += QStringLiteral("{PageCount}");
                        break;
                    case Piece::Kind::PrintDate:
                        s2 += printed(e.format, false);
                        break;
                    case Piece::Kind::PrintTime:
                        s2 += printed(e.format, true);
                        break;
                    }
                }
                text(ce, r, std::move(s2), ce.pageCount);
                break;
            }
            case Element::Type::Field:
                text(ce, r, row ? cached(ce.cache[0], (*row)[size_t(ce.column)], e.format) : QString());
                break;
            case Element::Type::Sum:
                text(ce, r,
                     formatNumber(totals.sums[size_t(ce.slot)],
                                  e.format.isEmpty() ? QStringLiteral("#,##0.##") : e.format));
                break;
            case Element::Type::Count:
                text(ce, r, QString::number(totals.count));
                break;
            case Element::Type::Line:
                shape(DrawOp::Kind::Line, r);
                break;
            case Element::Type::Box:
                shape(DrawOp::Kind::Box, r);
                break;
            case Element::Type::BarChart:
                barChart(ce, r, totals);
                break;
            }
        }
    }

    struct Chart {
        int category;
        int value;
        QString format;
    };

    const Template& t_;
    RowStream rows_;
    QDateTime printedAt_;
    const Totals* ahead_;
    bool recording_ = false;
    Totals recorded_;
    std::vector<Mode> mode_;
    std::vector<int> sumColumns_;
    std::vector<Chart> charts_;
    CSection reportHeader_, pageHeader_, detail_, reportFooter_, pageFooter_;
    std::vector<int> groupKeys_;
    std::vector<CSection> groupHeaders_, groupFooters_;

    ScopeTotals reportScope_;
    std::vector<ScopeTotals> scopes_;
    std::vector<int> instance_;
    std::vector<Row> openRows_; // the first row of each open group, for its repeated header
    Row cur_, next_;
    bool haveCur_ = false, haveNext_ = false;
    bool started_ = false, first_ = true, finished_ = false;
    size_t openFrom_ = 0;
    size_t open_ = 0; // groups whose header is out and whose footer is not yet
    size_t repeatUpTo_ = SIZE_MAX;

    PageOps page_;
    bool drawPage_ = true;
    std::deque<PageOps> done_;
    int pagesDone_ = 0;
    double y_ = 0, bodyTop_ = 0, bottom_ = 0;
    bool pageBreakPending_ = false;
    // Records side by side (a section with "across"): the column the next one takes.
    int acrossCol_ = 0;
    const CSection* acrossOf_ = nullptr;
    double xShift_ = 0;
};

PageStream::PageStream(const Template& t, RowStream rows, const QDateTime& printedAt, const Totals* totals)
    : d_(std::make_unique<Impl>(t, std::move(rows), printedAt, totals)) {}
PageStream::~PageStream() = default;

bool PageStream::next(PageOps* page) {
    return d_->next(page);
}

void PageStream::setDrawFrom(int page) {
    d_->drawFrom = page;
}

int PageStream::pagesDone() const {
    return d_->pagesDone();
}

Totals PageStream::takeTotals() {
    return d_->takeTotals();
}

bool PageStream::needsTotalsAhead(const Template& t) {
    auto aggregates = [](const Section& s) {
        return std::any_of(s.elements.begin(), s.elements.end(), [](const Element& e) {
            return e.type == Element::Type::Sum || e.type == Element::Type::Count ||
                   e.type == Element::Type::BarChart;
        });
    };
    if (aggregates(t.reportHeader) || aggregates(t.pageHeader) || aggregates(t.pageFooter)) return true;
    return std::any_of(t.groups.begin(), t.groups.end(),
                       [&](const Group& g) { return aggregates(g.header); });
}

// ---------------------------------------------------------------- pages on demand

namespace {
constexpr size_t kKeptPages = 24;
} // namespace

PagedReport::PagedReport(Template t, OpenRows open, QDateTime printedAt, QString title)
    : t_(std::move(t)), open_(std::move(open)), printedAt_(std::move(printedAt)), title_(std::move(title)) {
    // Sums shown ahead of their rows need a first pass before any page can be shown.
    if (PageStream::needsTotalsAhead(t_)) {
        PageStream counting(t_, open_(), printedAt_);
        counting.setDrawFrom(INT_MAX);
        while (counting.next(nullptr)) {
        }
        count_ = counting.pagesDone();
        totals_ = counting.takeTotals();
    }
    restart(1);
}

PagedReport::~PagedReport() = default;

QSizeF PagedReport::pageMm() const {
    return t_.pageSizeMm();
}

const std::vector<FontSpec>& PagedReport::fonts() const {
    return t_.fonts;
}

void PagedReport::restart(int drawFrom) {
    stream_.reset(); // one pass at a time on the connection
    stream_ = std::make_unique<PageStream>(t_, open_(), printedAt_, totals_ ? &*totals_ : nullptr);
    stream_->setDrawFrom(drawFrom);
    handed_ = 0;
}

int PagedReport::pagesKnown() const {
    return count_ ? *count_ : handed_;
}

void PagedReport::keep(int index, PageOps ops) {
    kept_[index] = std::move(ops);
    touch(index);
}

// A page laid out ahead is kept only while there is room: pushing out the page
// on the screen would have it laid out again from a new pass, and the pass
// laying out ahead would then start over and over.
void PagedReport::keepAhead(int index, PageOps ops) {
    if (kept_.size() >= kKeptPages) return;
    kept_[index] = std::move(ops);
    recent_.insert(recent_.begin(), index); // the first to go when a page is asked for
}

std::optional<Counted> PagedReport::counted() const {
    if (!count_) return std::nullopt;
    Counted c;
    c.pages = *count_;
    c.totals = totals_;
    return c;
}

void PagedReport::touch(int index) {
    recent_.erase(std::remove(recent_.begin(), recent_.end(), index), recent_.end());
    recent_.push_back(index);
    while (recent_.size() > kKeptPages) {
        kept_.erase(recent_.front());
        recent_.erase(recent_.begin());
    }
}

void PagedReport::release() {
    stream_.reset();
}

void PagedReport::resume() {
    const int was = handed_;
    restart(was + 1);
    while (handed_ < was && stream_->next(nullptr))
        ++handed_;
}

void PagedReport::learn(const Counted& c) {
    if (count_ || c.cancelled || c.pages < pagesKnown()) return;
    count_ = c.pages;
}

bool PagedReport::pull(PageOps* ops) {
    if (!stream_) resume();
    if (!stream_->next(ops)) {
        count_ = handed_;
        return false;
    }
    ++handed_;
    return true;
}

const PageOps* PagedReport::page(int index) {
    if (index < 0 || (count_ && index >= *count_)) return nullptr;
    if (kept_.find(index) == kept_.end()) {
        // Behind the stream and no longer kept: a new pass that only counts up to it.
        if (index < handed_) restart(index + 1);
        while (handed_ <= index) {
            PageOps ops;
            if (!pull(&ops)) return nullptr;
            if (handed_ - 1 >= index || !ops.empty()) keep(handed_ - 1, std::move(ops));
        }
    }
    touch(index);
    return &kept_[index];
}

bool PagedReport::layOutMore() {
    if (count_ && handed_ >= *count_) return false;
    PageOps ops;
    if (!pull(&ops)) return false;
    keepAhead(handed_ - 1, std::move(ops));
    return true;
}

// ---------------------------------------------------------------- drawing

namespace {
// Pages are drawn in hundredths of a millimetre, so that fonts sized in whole
// logical pixels still come out at their exact point size.
constexpr double kUnits = 100.0;
// A cell keeps this far from its neighbours (hundredths of a millimetre).
constexpr double kCellInset = 40.0;
} // namespace

PagePainter::PagePainter(QSizeF pageMm, const std::vector<FontSpec>& fonts) : pageMm_(pageMm), shaped_(4096) {
    for (const FontSpec& f : fonts) {
        QFont font(f.family);
        font.setPixelSize(std::max(1, int(std::lround(f.size * 25.4 / 72.0 * kUnits))));
        font.setBold(f.bold);
        font.setItalic(f.italic);
        fonts_.push_back(font);
        metrics_.emplace_back(font);
        rawFonts_.push_back(QRawFont::fromFont(font));
    }
    pending_.resize(fonts_.size());
}

PagePainter::Shaped& PagePainter::shaped(int font, const QString& text, QPaintDevice* device) {
    if (device != shapedFor_) { // glyphs are shaped for the device they are drawn on
        shaped_.clear();
        shapedFor_ = device;
    }
    QString key;
    key.reserve(text.size() + 1);
    key += QChar(char16_t(font + 1));
    key += text;
    if (Shaped* s = shaped_.object(key)) return *s;
    auto* s = new Shaped;
    // Plain Latin text in a font that has all its glyphs: the font's own glyphs and
    // kerned advances. Anything else (other scripts, marks, a fallback font) is
    // shaped in full.
    const QRawFont& raw = rawFonts_[size_t(font)];
    bool plain = raw.isValid() && std::all_of(text.begin(), text.end(), [](QChar c) {
                     return c.unicode() >= 0x20 && c.unicode() < 0x300;
                 });
    QList<quint32> glyphs;
    if (plain) {
        glyphs = raw.glyphIndexesForString(text);
        plain = glyphs.size() == text.size() && !glyphs.contains(0u);
    }
    if (plain) {
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double x = 0;
        const double baseline = raw.ascent();
        for (const QPointF& a : advances) {
            positions.append(QPointF(x, baseline));
            x += a.x();
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        s->runs = {run};
        s->plain = true;
        s->width = s->advance = x;
        s->height = std::ceil(raw.ascent() + raw.descent());
    } else {
        s->width = metrics_[size_t(font)].horizontalAdvance(text);
        // One line, laid out the way QPainter lays out the text of a rectangle.
        QTextLayout layout(text, fonts_[size_t(font)], device);
        QTextOption o;
        o.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(o);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(1e9);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        if (line.isValid()) {
            s->advance = line.horizontalAdvance();
            s->height = line.height();
            s->runs = layout.glyphRuns();
        }
    }
    shaped_.insert(key, s);
    return *s;
}

namespace {
// The part of a cell its text may take: it never runs into its neighbour.
QRectF textCell(const DrawOp& op) {
    const QRectF r(op.rect.x() * kUnits, op.rect.y() * kUnits, op.rect.width() * kUnits,
                   op.rect.height() * kUnits);
    return r.width() > 4 * kCellInset ? r.adjusted(kCellInset, 0, -kCellInset, 0) : r;
}
} // namespace

PagePainter::Shaped* PagePainter::place(int font, int align, const QRectF& cell, const QString& text,
                                        QPaintDevice* device, QPointF* at, bool* cut) {
    Shaped* s = &shaped(font, text, device);
    // What does not fit is cut short with an ellipsis.
    const bool wide = s->width > cell.width();
    if (cut) *cut = wide;
    if (wide) {
        if (s->elidedFor != cell.width()) {
            s->elided = metrics_[size_t(font)].elidedText(text, Qt::ElideRight, cell.width());
            s->elidedFor = cell.width();
        }
        const QString shown = s->elided; // the next look-up may drop s from the cache
        if (shown.isEmpty()) return nullptr;
        s = &shaped(font, shown, device);
        align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    // The shaped line placed in the cell as QPainter::drawText(rect, align, text) places it.
    double x = cell.x(), y = cell.y();
    if (align & Qt::AlignRight)
        x += cell.width() - s->advance;
    else if (align & Qt::AlignHCenter)
        x += (cell.width() - s->advance) / 2;
    if (align & Qt::AlignBottom)
        y += cell.height() - s->height;
    else if (align & Qt::AlignVCenter)
        y += (cell.height() - s->height) / 2;
    *at = QPointF(x, y);
    return s;
}

QString PagePainter::textOf(const DrawOp& op) const {
    if (!op.pageCount) return op.text;
    QString s = op.text;
    return s.replace(QStringLiteral("{PageCount}"), total_);
}

void PagePainter::drawText(QPainter& p, const DrawOp& op, const QString& text) {
    if (text.isEmpty()) return;
    const QRectF cell = textCell(op);
    if (text.contains(QLatin1Char('\n'))) {
        flush(p);
        p.drawText(cell, op.align, text);
        return;
    }
    QPointF at;
    const Shaped* s = place(op.font, op.align, cell, text, p.device(), &at);
    if (!s) return;
    if (s->plain) {
        // Whole hundredths of a millimetre: far below what shows, and a PDF writes
        // whole numbers much shorter than fractions.
        Pending& out = pending_[size_t(op.font)];
        const QGlyphRun& run = s->runs.front();
        out.glyphs.append(run.glyphIndexes());
        for (const QPointF& pos : run.positions())
            out.positions.append(QPointF(std::round(at.x() + pos.x()), std::round(at.y() + pos.y())));
        return;
    }
    flush(p); // drawn in order with what went before
    for (const QGlyphRun& run : std::as_const(s->runs))
        p.drawGlyphRun(at, run);
}

template <class F> void PagePainter::eachLine(const DrawOp& op, const QString& text, F&& f) {
    if (text.isEmpty()) return;
    const QRectF cell = textCell(op);
    // Lines of their own, the block placed in the cell as a whole, each line aligned in it.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double height = lines.size() > 1 ? metrics_[op.font].height() : 0;
    double top = cell.y();
    if (lines.size() > 1) {
        const double block = height * double(lines.size());
        if (op.align & Qt::AlignBottom)
            top += cell.height() - block;
        else if (op.align & Qt::AlignVCenter)
            top += (cell.height() - block) / 2;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QRectF row =
            lines.size() > 1 ? QRectF(cell.x(), top + double(i) * height, cell.width(), height) : cell;
        const int align = lines.size() > 1 ? (op.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop : op.align;
        QPointF at;
        bool cut = false;
        const Shaped* s = place(op.font, align, row, lines[i], nullptr, &at, &cut);
        f(s, at, cut);
    }
}

void PagePainter::drawText(PdfFile& pdf, const DrawOp& op, const QString& text) {
    eachLine(op, text, [&pdf](const Shaped* s, QPointF at, bool) {
        if (!s) return;
        for (const QGlyphRun& run : s->runs)
            pdf.glyphs(run.rawFont(), run.glyphIndexes(), run.positions(), at);
    });
}

std::optional<PagePainter::Placed> PagePainter::placed(const DrawOp& op) {
    if (op.kind != DrawOp::Kind::Text) return std::nullopt;
    std::optional<Placed> out;
    bool inked = false;
    eachLine(op, textOf(op), [&](const Shaped* s, QPointF at, bool cut) {
        if (!out) out.emplace();
        out->cut = out->cut || cut;
        if (!s) return; // not even an ellipsis fits
        const QRectF line(at.x() / kUnits, at.y() / kUnits, s->advance / kUnits, s->height / kUnits);
        out->ink = inked ? out->ink.united(line) : line;
        inked = true;
    });
    return out;
}

void PagePainter::flush(QPainter& p) {
    for (size_t f = 0; f < pending_.size(); ++f) {
        Pending& out = pending_[f];
        if (out.glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(rawFonts_[f]);
        run.setGlyphIndexes(out.glyphs);
        run.setPositions(out.positions);
        p.drawGlyphRun(QPointF(0, 0), run);
        out.glyphs.clear();
        out.positions.clear();
    }
}

void PagePainter::paint(QPainter& p, const PageOps& page, double pxPerMm) {
    p.save();
    p.scale(pxPerMm / kUnits, pxPerMm / kUnits);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * kUnits);
    p.setPen(pen);
    int current = -1;
    auto scaled = [](const QRectF& r) {
        return QRectF(r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits);
    };
    for (const DrawOp& op : page) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.font != current) {
                current = op.font;
                p.setFont(fonts_[op.font]);
            }
            drawText(p, op, textOf(op));
            continue;
        }
        case DrawOp::Kind::Line: {
            flush(p); // shapes over the text before them, as laid out
            const QRectF r = scaled(op.rect);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case DrawOp::Kind::Box:
            flush(p);
            p.drawRect(scaled(op.rect));
            break;
        case DrawOp::Kind::Bar:
            flush(p);
            p.fillRect(scaled(op.rect), QColor(90, 110, 160));
            break;
        }
    }
    flush(p);
    p.restore();
}

void PagePainter::paint(PdfFile& pdf, const PageOps& page) {
    const double pen = 0.2 * kUnits;
    auto scaled = [](const QRectF& r) {
        return QRectF(r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits);
    };
    for (const DrawOp& op : page) {
        switch (op.kind) {
        case DrawOp::Kind::Text:
            if (op.pageCount && later_)
                later_->emplace_back(pdf.placeLater(), op);
            else
                drawText(pdf, op, textOf(op));
            break;
        case DrawOp::Kind::Line: {
            const QRectF r = scaled(op.rect);
            pdf.line(r.topLeft(), r.bottomRight(), pen);
            break;
        }
        case DrawOp::Kind::Box:
            pdf.box(scaled(op.rect), pen);
            break;
        case DrawOp::Kind::Bar:
            pdf.fill(scaled(op.rect), QColor(90, 110, 160));
            break;
        }
    }
}

void PagePainter::drawLater(PdfFile& pdf, int pageCount) {
    setPageCount(pageCount);
    if (!later_) return;
    for (const auto& [k, op] : *later_) {
        pdf.beginLater(k);
        drawText(pdf, op, textOf(op));
        pdf.endLater();
    }
    later_->clear();
}

namespace {

QPageLayout pageLayout(const QSizeF& mm) {
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter, {}, QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void keepHeapTop() {
#ifdef __GLIBC__
    // Qt's PDF engine takes and frees a large buffer for every page; without some
    // slack at the heap's top, each page returns that memory to the system and
    // faults it back in, which costs more than drawing the page.
    static const bool once = [] { return mallopt(M_TOP_PAD, 64 << 20) == 1; }();
    (void)once;
#endif
}

Counted countPages(const Template& t, const OpenRows& open, const QDateTime& printedAt,
                   const ProgressFn& progress) {
    Counted c;
    PageStream s(t, open(), printedAt);
    s.setDrawFrom(INT_MAX);
    while (s.next(nullptr)) {
        if (progress && !progress(s.pagesDone(), -1)) {
            c.cancelled = true;
            return c;
        }
    }
    c.pages = s.pagesDone();
    if (PageStream::needsTotalsAhead(t)) c.totals = s.takeTotals();
    return c;
}

// Draws every page of one pass; false when cancelled. total: the page count, -1
// when this pass is what counts them (then *counted gets it).
bool drawPass(const Template& t, const OpenRows& open, const QDateTime& printedAt, Counted& counted,
              int total, const ProgressFn& progress, const std::function<void(const PageOps&)>& draw) {
    PageStream s(t, open(), printedAt, counted.totals ? &*counted.totals : nullptr);
    PageOps page;
    int n = 0;
    while (s.next(&page)) {
        draw(page);
        ++n;
        if (progress && !progress(n, total)) return false;
    }
    counted.pages = n;
    return true;
}

} // namespace

WriteResult writePdf(const Template& t, const OpenRows& open, const QDateTime& printedAt, const QString& file,
                     const Output& out, QString* error, const Counted* known, Counted* learned) {
    // A report without totals shown ahead of their rows is written in one pass:
    // the page count goes into its cells when the last page is out.
    const bool onePass = !known && !PageStream::needsTotalsAhead(t);
    Counted counted = known ? *known : onePass ? Counted{} : countPages(t, open, printedAt, out.progress);
    if (counted.cancelled) return WriteResult::Cancelled;
    PdfFile pdf(file); // removed again unless it is finished: half a report is no report
    if (!pdf.open(error)) return WriteResult::Failed;
    pdf.setInfo(out.title, QStringLiteral("RI Rurozi"));
    PagePainter painter(t.pageSizeMm(), t.fonts);
    if (onePass)
        painter.setPageCountLater();
    else
        painter.setPageCount(counted.pages);
    const bool written = drawPass(t, open, printedAt, counted, onePass ? -1 : counted.pages, out.progress,
                                  [&](const PageOps& page) {
                                      pdf.beginPage(t.pageSizeMm());
                                      painter.paint(pdf, page);
                                      pdf.endPage();
                                  });
    if (!written) return WriteResult::Cancelled;
    painter.drawLater(pdf, counted.pages);
    if (!pdf.finish(error)) return WriteResult::Failed;
    if (learned) *learned = counted;
    return WriteResult::Written;
}

WriteResult printReport(QPrinter& printer, const Template& t, const OpenRows& open,
                        const QDateTime& printedAt, const Output& out, QString* error, const Counted* known,
                        Counted* learned) {
    Counted counted = known ? *known : countPages(t, open, printedAt, out.progress);
    if (counted.cancelled) return WriteResult::Cancelled;
    keepHeapTop();
    const int copies = std::max(1, out.copies);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(t.pageSizeMm()));
    printer.setDocName(out.title);
    printer.setCopyCount(copies);
    // Where the printer cannot make copies itself, the copies are drawn one after the other.
    const int drawn = printer.supportsMultipleCopies() ? 1 : copies;
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("The printer \"%1\" cannot print.").arg(printer.printerName());
        return WriteResult::Failed;
    }
    PagePainter painter(t.pageSizeMm(), t.fonts);
    painter.setPageCount(counted.pages);
    const double pxPerMm = printer.resolution() / 25.4;
    bool first = true;
    try {
        for (int c = 0; c < drawn; ++c)
            if (!drawPass(t, open, printedAt, counted, counted.pages, out.progress, [&](const PageOps& page) {
                    if (!first) printer.newPage();
                    first = false;
                    painter.paint(p, page, pxPerMm);
                })) {
                printer.abort(); // nothing goes to the printer
                p.end();
                return WriteResult::Cancelled;
            }
    } catch (...) {
        printer.abort();
        p.end();
        throw;
    }
    p.end();
    if (learned) *learned = counted;
    return WriteResult::Written;
}

} // namespace reports
