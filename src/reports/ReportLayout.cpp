// The page stream: a template's sections laid out into pages, one page at a
// time, from one pass over the rows.
#include "reports/ReportLayout.h"

#include "reports/ReportQuery.h"
#include "reports/private/ValueFormat_p.h"
#include "util/DateTexts.h"
#include "util/Numbers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>

namespace reports {

namespace {

// One run of a text element: "Page {PageNumber} of {PageCount}" makes four, two literals and two
// marks. column has a meaning only for Kind::Column, literal only for Kind::Literal.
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

// A template element with its column names already turned into column numbers, so that placing a
// row needs no search by name. It points into the template, which must outlive it.
struct CElement {
    const Element* e = nullptr;
    std::vector<Piece> pieces; // Text
    int column = -1;           // Field, Sum, BarChart value
    int category = -1;         // BarChart
    int slot = -1;             // Sum: the summed column; BarChart: its chart
    // Field with "times": each factor's column, or -1 and its number.
    std::vector<std::pair<int, QVariant>> factors;
    // The text holds the {PageCount} mark, which is left in it because the count is not known
    // while pages are being laid out.
    bool pageCount = false;
    std::vector<Formatted> cache; // one per piece (Text) or one (Field)
};

struct CSection {
    const Section* s = nullptr;
    std::vector<CElement> elements;
    bool shown() const { return s->present && !s->suppressed; }
    double height() const { return shown() ? s->height : 0; }
};

bool countsShown(const CSection& c) {
    return c.shown() && std::any_of(c.s->elements.begin(), c.s->elements.end(),
                                    [](const Element& e) { return e.type == Element::Type::Count; });
}

bool isDateFormat(const QString& f) {
    return !f.isEmpty() && !detail::isNumberFormat(f);
}

using Row = std::vector<QVariant>;

} // namespace

// Pulls rows and pushes pages: next() runs step() until a page is finished, and step() lays out
// one row with one row of look-ahead. put() decides where a section goes and breaks pages, place()
// turns it into drawing operations.
class PageStream::Impl {
public:
    Impl(const Template& t, RowStream rows, const QDateTime& printedAt, const Totals* totals)
        : t_(t), rows_(std::move(rows)), printedAt_(printedAt), ahead_(totals) {
        // The page footer's height is kept free on each page: a page height of 297, a bottom
        // margin of 10 and a footer of 12 end the body at 275.
        bottom_ = t.pageSizeMm().height() - t.margins.bottom() - t.pageFooter.height;
        const int n = rows_.columnCount();
        mode_.assign(size_t(n), Mode::Unused);
        dateColumn_.assign(size_t(n), 0);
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
        // A count counts the lines printed: the rows, or where the rows are laid out
        // nowhere, the groups of the innermost level that shows a line for each
        // (within such a line, the rows it stands for). A line that shows its own
        // count is totalled by adding those counts, as its other figures are.
        if (!detail_.shown())
            for (size_t l = t.groups.size(); l-- > 0 && lineLevel_ == SIZE_MAX;)
                if (groupHeaders_[l].shown() || groupFooters_[l].shown()) {
                    // With the detail hidden and groups by day and by lot, three rows in two lots
                    // make a day count of 2. If the lot's header or footer prints its own count,
                    // lineLevel_ stays SIZE_MAX and the day counts 3 rows.
                    if (!countsShown(groupHeaders_[l]) && !countsShown(groupFooters_[l])) lineLevel_ = l;
                    break;
                }
        recording_ = !totals && needsTotalsAhead(t);
        // Scopes are sized by sumColumns_ and charts_, which the compile calls above fill; made
        // any earlier they would be too short for the slots handed out.
        reportScope_ = emptyScope();
        scopes_.assign(t.groups.size(), emptyScope());
        recorded_.groups.resize(t.groups.size());
        instance_.assign(t.groups.size(), -1);
        openRows_.resize(t.groups.size());
        cur_.assign(size_t(n), QVariant());
        next_.assign(size_t(n), QVariant());
    }

    bool next(PageOps* out) {
        // One step can finish no page or several, so finished pages wait in a queue and leave it
        // in order. A null out drops the page, for a caller that just counts.
        while (done_.empty() && !finished_)
            step();
        if (done_.empty()) return false;
        if (out) *out = std::move(done_.front());
        done_.pop_front();
        return true;
    }

    int pagesDone() const { return pagesDone_; }
    // For use after next() has returned false, and once: the recorded groups are moved out. They
    // are filled only in a pass that records; the report's own totals are there either way.
    Totals takeTotals() {
        recorded_.report = reportScope_;
        return std::move(recorded_);
    }

    // Pages before this one (1-based) are only counted: nothing on them is formatted.
    int drawFrom = 1;

private:
    // How a column is read: a key or a summed value as the engine's value; a
    // column shown only as a date as its text (parsed once per new value); a column
    // shown only without a format as its value, but a date column's dates as their
    // text, which formatValue writes as it writes the date (without Qt's parser).
    enum class Mode : quint8 { Unused, Text, Value, Key, Shown };
    static Mode shownWith(const QString& format) {
        return format.isEmpty() ? Mode::Shown : isDateFormat(format) ? Mode::Text : Mode::Value;
    }

    // Merges the needs of all uses of a column. Key wins, since it is read even on pages that are
    // only counted; two different other modes fall back to Value, as when one element shows a
    // column as a date and another without a format.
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
        // Lots.Code is sought first as it stands, then under its mapped name, or as Code where
        // there is no mapping. A mapped name the rows lack is an error; the short name is not
        // tried.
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
            // The four words are tested before columns and in any letter case, so a column with
            // the same bare name gives way to them.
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
                use(c, shownWith(e.format));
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
                use(ce.column, shownWith(e.format));
                ce.cache.resize(1);
                for (const QString& f : e.times) {
                    if (!util::decimalText(f, 0).isEmpty()) {
                        ce.factors.emplace_back(-1, QVariant(f));
                        continue;
                    }
                    const int c = column(f, QStringLiteral("field"));
                    use(c, Mode::Value);
                    ce.factors.emplace_back(c, QVariant());
                }
                break;
            case Element::Type::Sum:
            case Element::Type::Average:
                ce.column = column(e.field, QStringLiteral("field"));
                // Key, not Value: totals must include the rows of pages that are merely counted,
                // or a later page would show too little.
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
        s.sums.assign(sumColumns_.size(), util::QuantitySum());
        s.barNames.resize(charts_.size());
        s.barValues.resize(charts_.size());
        return s;
    }

    // ---- reading

    bool read(Row& row) {
        if (!rows_.next()) return false;
        // A row is read a step before it is placed, and that step may begin the next page. With
        // drawFrom 5, values are therefore read in full once page 4 is being laid out, while keys
        // and summed columns are read from the start.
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
            case Mode::Shown:
                if (all) row[c] = shown(int(c));
                break;
            }
        }
        return true;
    }

    // A column shown without a format: once its first value turns out a date, its
    // rows are read as their text while that is a date as the database writes it.
    QVariant shown(int c) {
        quint8& kind = dateColumn_[size_t(c)];
        if (kind == 1 && !rows_.isNull(c)) {
            QString text = rows_.text(c);
            if (detail::isIsoDateText(text)) return text;
        }
        QVariant v = rows_.value(c);
        // Nulls decide nothing; the first value that is not null fixes the kind for the rest of
        // the pass.
        if (kind == 0 && !v.isNull()) kind = v.typeId() == QMetaType::QDateTime ? 1 : 2;
        return v;
    }

    void accumulate(ScopeTotals& s, const Row& row, bool line) {
        // line adds 1 or 0, while rows grows with each row, since an average divides by rows. A
        // null sums as 0 and still counts there: 4, null and 5 average 3.
        s.count += line;
        ++s.rows;
        for (size_t k = 0; k < sumColumns_.size(); ++k)
            s.sums[k].add(row[size_t(sumColumns_[k])].toDouble());
        for (size_t k = 0; k < charts_.size(); ++k) {
            // Bars are told apart by the formatted text, so values that format alike share one
            // bar. Names keep the order in which they first appear, and barValues runs parallel to
            // barNames.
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
        // Outermost level first: when the day changes, the lot group inside it ends as well, even
        // if the next row has the same lot.
        for (size_t l = 0; l < groupKeys_.size(); ++l)
            if (a[size_t(groupKeys_[l])] != b[size_t(groupKeys_[l])]) return l;
        return groupKeys_.size();
    }

    void step() {
        const size_t levels = t_.groups.size();
        if (!started_) {
            started_ = true;
            // Two rows are read before anything is placed, as a row has to know whether its groups
            // end with it. Without rows the report still gets its headers, its footer and at least
            // one page.
            haveCur_ = read(cur_);
            haveNext_ = haveCur_ && read(next_);
            // startPage(true) leaves out the page header, so that the report header can stand
            // above it on the first page.
            startPage(true);
            put(reportHeader_, haveCur_ ? &cur_ : nullptr, &reportScope_, aheadReport());
            put(pageHeader_, haveCur_ ? &cur_ : nullptr, &reportScope_, aheadReport());
            bodyTop_ = y_;
            first_ = true;
            if (!haveCur_) return finish();
        }
        // The groups that start at this row and those that end with it.
        const size_t opens = first_ ? 0 : openFrom_;
        // With groups by day and lot, a next row with another lot gives 1: the lot's footer prints
        // now, and openFrom_ makes the next step open level 1. The same day and lot give 2, no
        // footer; no next row gives 0, so both close.
        const size_t closes = haveNext_ ? changedLevel(cur_, next_) : 0;
        first_ = false;

        // A row with its new groups' headers and its ending groups' footers stays
        // together when it can: no header alone at a page's foot, no footer alone at a top.
        double block = detail_.height();
        for (size_t l = opens; l < levels; ++l)
            block += groupHeaders_[l].height();
        for (size_t l = closes; l < levels; ++l)
            block += groupFooters_[l].height();
        // With the body from 30 to 275 and y_ at 260, a block of 20 would end at 280 and moves to
        // the next page. Nothing moves when the body is still empty or the block is taller than a
        // whole body, since a new page would not help. The 1e-6 absorbs rounding in summed
        // heights.
        if (!pageBreakPending_ && acrossCol_ == 0 && y_ > bodyTop_ + 1e-6 && y_ + block > bottom_ + 1e-6 &&
            block <= bottom_ - bodyTop_ + 1e-6)
            breakPage(opens);

        for (size_t l = opens; l < levels; ++l) {
            scopes_[l] = emptyScope();
            // The number of this group within its level. The recording pass stores totals in the
            // same order, so the number finds the group's totals in the second pass.
            ++instance_[l];
            openRows_[l] = cur_;
            put(groupHeaders_[l], &cur_, &scopes_[l], aheadGroup(l));
            // Raised after the header is out: a page break caused by this header then repeats the
            // headers of the outer groups but not this one.
            open_ = l + 1;
        }
        // Above the lines a row counts when it starts one; a line's own count is
        // of the rows it stands for.
        const bool line = lineLevel_ == SIZE_MAX || opens <= lineLevel_;
        // Added before the detail and the footers are placed, as both may show totals that include
        // this row. A level at or inside lineLevel_ counts its rows, a level outside it counts the
        // lines.
        accumulate(reportScope_, cur_, line);
        for (size_t l = 0; l < levels; ++l)
            accumulate(scopes_[l], cur_, line || l >= lineLevel_);
        // With no scope given, a sum or count here takes the report's running total up to and
        // including this row.
        put(detail_, &cur_, nullptr, nullptr);
        for (size_t l = levels; l-- > closes;) {
            // Innermost group first. open_ drops only after the footer, so a page break just
            // before the footer still repeats the header of its group.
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
        // Null when the first pass met no such group, as can happen if the data changed in
        // between; place() then uses the running totals.
        return instance_[l] >= 0 && size_t(instance_[l]) < v.size() ? &v[size_t(instance_[l])] : nullptr;
    }

    // ---- pages

    void startPage(bool first) {
        // Counted at the start, so during layout pagesDone_ is the number of the current page.
        ++pagesDone_;
        page_ = PageOps();
        drawPage_ = pagesDone_ >= drawFrom;
        y_ = t_.margins.top();
        bodyTop_ = y_;
        if (!first) {
            // Placed while y_ equals bodyTop_, which keeps put() from breaking again over a tall
            // header. The repeated group headers are tested for room first, because put() would
            // otherwise start another page from inside this one.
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
            // The footer goes through place(), not put(), into the band kept free below bottom_;
            // put() could break the very page that is being closed.
            y_ = bottom_;
            place(pageFooter_, lastRow(), &reportScope_, aheadReport());
            y_ = keep;
        }
        done_.push_back(std::move(page_));
        page_ = PageOps();
    }

    void breakPage(size_t repeatUpTo) {
        // Cleared first, or the headers placed by startPage would break again. repeatUpTo leaves
        // out groups whose own header is about to be printed.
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
        // At the top of the body a section too tall for the page is placed anyway, as a break
        // would leave an empty page behind. Within a begun line of labels no break is made.
        if (acrossCol_ == 0 &&
            (pageBreakPending_ || (y_ + s.s->height > bottom_ + 1e-6 && y_ > bodyTop_ + 1e-6)))
            breakPage(SIZE_MAX);
        // Labels three across with an acrossStep of 65 stand at shifts 0, 65 and 130; y_ moves on
        // only when the line ends.
        xShift_ = acrossCol_ * s.s->acrossStep;
        place(s, row, scope, ahead);
        xShift_ = 0;
        if (s.s->across > 1) {
            acrossOf_ = &s;
            if (++acrossCol_ == s.s->across) endAcrossLine();
        } else
            y_ += s.s->height;
        // The break is put off until another shown section comes, so a report that ends here gets
        // no blank last page.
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
        // The label height is taken off twice: a chart 50 high leaves 42, and with a top value of
        // 200 a bar of 100 is 21 high. Negative values get no height but keep their figure.
        const double plotH = r.height() - 2 * labelH;
        const double slot = r.width() / double(names.size());
        for (size_t k = 0; k < names.size(); ++k) {
            const double v = values[k];
            const double h = top > 0 ? plotH * std::max(0.0, v) / top : 0;
            const double x = r.left() + slot * double(k);
            shape(DrawOp::Kind::Bar, QRectF(x + slot * 0.15, r.bottom() - h, slot * 0.7, h));
            text(ce, QRectF(x, r.bottom() - h - labelH, slot, labelH),
                 detail::formatNumber(v, QStringLiteral("#,##0.##")));
            text(ce, QRectF(x, r.bottom(), slot, labelH), names[k]);
        }
    }

    static const QString& cached(Formatted& f, const QVariant& v, const QString& format) {
        // QVariant can find an integer and a double of the same value equal, though they may
        // format differently, so the type is compared too.
        if (!f.valid || f.key != v || f.key.typeId() != v.typeId()) {
            f.key = v;
            f.out = formatValue(v, format);
            f.valid = true;
        }
        return f.out;
    }

    QString printed(const QString& format, bool time) const {
        if (time) return util::shownDate(printedAt_, isDateFormat(format) ? format : QStringLiteral("HH:mm"));
        return util::shownDate(printedAt_, isDateFormat(format) ? format : QStringLiteral("dd/MM/yyyy"));
    }

    // scope: what sums and counts run over; ahead: the same scope's totals known before its rows.
    void place(CSection& s, const Row* row, ScopeTotals* scope, const ScopeTotals* ahead) {
        // put() moves y_ whether or not anything is drawn, so skipping here leaves the page breaks
        // where they are.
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
                if (!row)
                    text(ce, r, QString());
                else if (ce.factors.empty())
                    text(ce, r, cached(ce.cache[0], (*row)[size_t(ce.column)], e.format));
                else {
                    std::vector<QVariant> factors{(*row)[size_t(ce.column)]};
                    for (const auto& [c, number] : ce.factors)
                        factors.push_back(c < 0 ? number : (*row)[size_t(c)]);
                    text(ce, r, detail::formatProduct(factors, e.format));
                }
                break;
            case Element::Type::Sum:
                text(ce, r,
                     detail::formatNumber(totals.sums[size_t(ce.slot)].value(),
                                          e.format.isEmpty() ? QStringLiteral("#,##0.##") : e.format));
                break;
            case Element::Type::Count:
                text(ce, r, QString::number(totals.count));
                break;
            case Element::Type::Average:
                // The sum over the rows it adds, divided by their number; nothing without rows.
                text(ce, r,
                     totals.rows == 0
                         ? QString()
                         : detail::formatNumber(totals.sums[size_t(ce.slot)].value() / totals.rows,
                                                e.format.isEmpty() ? QStringLiteral("#,##0.##") : e.format));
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

    // Held by reference, and the compiled sections point into it, so the template must outlive the
    // stream. The same goes for the totals behind ahead_.
    const Template& t_;
    RowStream rows_;
    QDateTime printedAt_;
    const Totals* ahead_;
    bool recording_ = false;
    Totals recorded_;
    std::vector<Mode> mode_;
    std::vector<quint8> dateColumn_; // per column shown without a format: 0 not known yet, 1 dates, 2 not
    std::vector<int> sumColumns_;
    std::vector<Chart> charts_;
    CSection reportHeader_, pageHeader_, detail_, reportFooter_, pageFooter_;
    std::vector<int> groupKeys_;
    size_t lineLevel_ = SIZE_MAX; // the group level whose instances are the lines; SIZE_MAX: the rows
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

// Takes effect when a page starts and when a row is read, so it is to be set before the first
// next().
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
                   e.type == Element::Type::Average || e.type == Element::Type::BarChart;
        });
    };
    // These can be placed before the rows of their scope have been read, so a running total would
    // be short there. Group and report footers come after their rows and need no first pass.
    if (aggregates(t.reportHeader) || aggregates(t.pageHeader) || aggregates(t.pageFooter)) return true;
    return std::any_of(t.groups.begin(), t.groups.end(),
                       [&](const Group& g) { return aggregates(g.header); });
}

} // namespace reports
