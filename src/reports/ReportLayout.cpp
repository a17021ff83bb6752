#include "reports/ReportLayout.h"

#include "reports/ReportQuery.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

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

QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString();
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
    enum class Kind { Literal, Column, PageNumber, PageCount, PrintDate } kind = Kind::Literal;
    QString literal;
    int column = -1;
};

struct CElement {
    const Element* e = nullptr;
    std::vector<Piece> pieces; // Text
    int column = -1;           // Field, Sum, BarChart value
    int category = -1;         // BarChart
    bool pageCount = false;
};

struct CSection {
    const Section* s = nullptr;
    std::vector<CElement> elements;
};

class Layout {
public:
    Layout(const Template& t, const db::Result& rows, const QDateTime& printedAt)
        : t_(t), rows_(rows), printedAt_(printedAt.date().toString(QStringLiteral("dd/MM/yyyy"))) {
        out_.title = t.title;
        out_.pageMm = t.pageSizeMm();
        out_.fonts = t.fonts;
        bottom_ = out_.pageMm.height() - t.margins.bottom() - t.pageFooter.height;
        reportHeader_ = compile(t.reportHeader);
        pageHeader_ = compile(t.pageHeader);
        detail_ = compile(t.detail);
        reportFooter_ = compile(t.reportFooter);
        pageFooter_ = compile(t.pageFooter);
        for (const Group& g : t.groups) {
            groupKeys_.push_back(column(g.by, QStringLiteral("group")));
            groupHeaders_.push_back(compile(g.header));
            groupFooters_.push_back(compile(g.footer));
        }
    }

    RenderedReport run() {
        const int n = rows_.size();
        startPage(0, true);
        put(reportHeader_, 0, 0, n);
        put(pageHeader_, 0, 0, n);
        emitRange(0, 0, n);
        put(reportFooter_, n > 0 ? n - 1 : 0, 0, n);
        finishPage(n > 0 ? n - 1 : 0);
        return std::move(out_);
    }

private:
    int column(const QString& ref, const QString& what) const {
        QString name = ReportQuery::columnOf(ref);
        int c = rows_.column(name);
        if (c < 0 && name.contains(QLatin1Char('.'))) {
            const QString mapped = t_.mappedField(name);
            c = rows_.column(mapped.isEmpty() ? name.section(QLatin1Char('.'), -1) : mapped);
        }
        if (c < 0) throw TemplateError(QStringLiteral("%1: the rows have no column \"%2\"").arg(what, ref));
        return c;
    }

    std::vector<Piece> pieces(const QString& text, bool* pageCount) const {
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
            if (name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0)
                out.push_back({Piece::Kind::PageNumber, {}, -1});
            else if (name.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0) {
                out.push_back({Piece::Kind::PageCount, {}, -1});
                *pageCount = true;
            } else if (name.compare(QLatin1String("PrintDate"), Qt::CaseInsensitive) == 0)
                out.push_back({Piece::Kind::PrintDate, {}, -1});
            else
                out.push_back(
                    {Piece::Kind::Column, {}, column(name, QStringLiteral("text \"%1\"").arg(text))});
            i = close + 1;
        }
        return out;
    }

    CSection compile(const Section& s) const {
        CSection c;
        c.s = &s;
        for (const Element& e : s.elements) {
            CElement ce;
            ce.e = &e;
            switch (e.type) {
            case Element::Type::Text:
                ce.pieces = pieces(e.text, &ce.pageCount);
                break;
            case Element::Type::Field:
            case Element::Type::Sum:
                ce.column = column(e.field, QStringLiteral("field"));
                break;
            case Element::Type::BarChart:
                ce.column = column(e.field, QStringLiteral("barchart"));
                ce.category = column(e.category, QStringLiteral("barchart"));
                break;
            default:
                break;
            }
            c.elements.push_back(std::move(ce));
        }
        return c;
    }

    void startPage(int row, bool first) {
        out_.pages.emplace_back();
        y_ = t_.margins.top();
        if (!first) put(pageHeader_, row, 0, rows_.size());
    }

    void finishPage(int row) {
        if (!pageFooter_.s->present) return;
        const double keep = y_;
        y_ = bottom_;
        place(pageFooter_, row, 0, rows_.size());
        y_ = keep;
    }

    void emitRange(size_t level, int begin, int end) {
        if (level == t_.groups.size()) {
            for (int r = begin; r < end; ++r)
                put(detail_, r, r, r + 1);
            return;
        }
        const int key = groupKeys_[level];
        int i = begin;
        while (i < end) {
            int j = i + 1;
            while (j < end && rows_.at(j, key) == rows_.at(i, key))
                ++j;
            put(groupHeaders_[level], i, i, j);
            emitRange(level + 1, i, j);
            put(groupFooters_[level], j - 1, i, j);
            i = j;
        }
    }

    void put(const CSection& s, int row, int from, int to) {
        if (!s.s->present) return;
        if (newPagePending_ || y_ + s.s->height > bottom_ + 1e-6) {
            newPagePending_ = false;
            finishPage(row);
            startPage(row, false);
        }
        place(s, row, from, to);
        y_ += s.s->height;
        if (s.s->newPageAfter) newPagePending_ = true;
    }

    double sum(int col, int from, int to) const {
        double total = 0;
        for (int r = from; r < to; ++r)
            total += rows_.at(r, col).toDouble();
        return total;
    }

    void text(const CElement& ce, const QRectF& r, QString s) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.font = quint8(ce.e->font);
        op.align = ce.e->align | Qt::AlignVCenter;
        op.rect = r;
        op.text = std::move(s);
        op.pageCount = ce.pageCount;
        out_.pages.back().push_back(std::move(op));
    }

    void shape(DrawOp::Kind k, const QRectF& r) {
        DrawOp op;
        op.kind = k;
        op.rect = r;
        out_.pages.back().push_back(std::move(op));
    }

    void barChart(const CElement& ce, const QRectF& r, int from, int to) {
        QStringList names;
        std::vector<double> values;
        for (int row = from; row < to && rows_.size() > 0; ++row) {
            const QString name = formatValue(rows_.at(row, ce.category), ce.e->format);
            qsizetype k = names.indexOf(name);
            if (k < 0) {
                names << name;
                values.push_back(0);
                k = names.size() - 1;
            }
            values[size_t(k)] += rows_.at(row, ce.column).toDouble();
        }
        shape(DrawOp::Kind::Line, QRectF(r.left(), r.bottom(), r.width(), 0));
        if (names.isEmpty()) return;
        double top = 0;
        for (double v : values)
            top = std::max(top, v);
        const double labelH = 4;
        const double plotH = r.height() - 2 * labelH;
        const double slot = r.width() / double(names.size());
        for (int k = 0; k < names.size(); ++k) {
            const double v = values[size_t(k)];
            const double h = top > 0 ? plotH * std::max(0.0, v) / top : 0;
            const double x = r.left() + slot * k;
            shape(DrawOp::Kind::Bar, QRectF(x + slot * 0.15, r.bottom() - h, slot * 0.7, h));
            CElement label = ce;
            label.pageCount = false;
            text(label, QRectF(x, r.bottom() - h - labelH, slot, labelH),
                 formatNumber(v, QStringLiteral("#,##0.##")));
            text(label, QRectF(x, r.bottom(), slot, labelH), names[k]);
        }
    }

    void place(const CSection& s, int row, int from, int to) {
        const bool haveRow = row < rows_.size();
        const double x0 = t_.margins.left();
        for (const CElement& ce : s.elements) {
            const Element& e = *ce.e;
            const QRectF r = e.rect.translated(x0, y_);
            switch (e.type) {
            case Element::Type::Text: {
                QString s2;
                for (const Piece& p : ce.pieces) {
                    switch (p.kind) {
                    case Piece::Kind::Literal:
                        s2 += p.literal;
                        break;
                    case Piece::Kind::Column:
                        if (haveRow) s2 += formatValue(rows_.at(row, p.column), e.format);
                        break;
                    case Piece::Kind::PageNumber:
                        s2 += QString::number(out_.pages.size());
                        break;
                    case Piece::Kind::PageCount:
                        s2 += QStringLiteral("{PageCount}");
                        break;
                    case Piece::Kind::PrintDate:
                        s2 += printedAt_;
                        break;
                    }
                }
                text(ce, r, std::move(s2));
                break;
            }
            case Element::Type::Field:
                text(ce, r, haveRow ? formatValue(rows_.at(row, ce.column), e.format) : QString());
                break;
            case Element::Type::Sum:
                text(ce, r,
                     formatNumber(sum(ce.column, from, to),
                                  e.format.isEmpty() ? QStringLiteral("#,##0.##") : e.format));
                break;
            case Element::Type::Count:
                text(ce, r, QString::number(to - from));
                break;
            case Element::Type::Line:
                shape(DrawOp::Kind::Line, r);
                break;
            case Element::Type::Box:
                shape(DrawOp::Kind::Box, r);
                break;
            case Element::Type::BarChart:
                barChart(ce, r, from, to);
                break;
            }
        }
    }

    const Template& t_;
    const db::Result& rows_;
    QString printedAt_;
    RenderedReport out_;
    double y_ = 0;
    double bottom_ = 0;
    bool newPagePending_ = false;
    CSection reportHeader_, pageHeader_, detail_, reportFooter_, pageFooter_;
    std::vector<int> groupKeys_;
    std::vector<CSection> groupHeaders_, groupFooters_;
};

} // namespace

RenderedReport layoutReport(const Template& t, const db::Result& rows, const QDateTime& printedAt) {
    return Layout(t, rows, printedAt).run();
}

// ---------------------------------------------------------------- drawing

namespace {
// Pages are drawn in hundredths of a millimetre, so that fonts sized in whole
// logical pixels still come out at their exact point size.
constexpr double kUnits = 100.0;
} // namespace

PagePainter::PagePainter(const RenderedReport& r) : r_(r), total_(QString::number(r.pageCount())) {
    for (const FontSpec& f : r.fonts) {
        QFont font(f.family);
        font.setPixelSize(std::max(1, int(std::lround(f.size * 25.4 / 72.0 * kUnits))));
        font.setBold(f.bold);
        font.setItalic(f.italic);
        fonts_.push_back(font);
    }
}

void PagePainter::paint(QPainter& p, int page, double pxPerMm) {
    if (page < 0 || page >= r_.pageCount()) return;
    p.save();
    p.scale(pxPerMm / kUnits, pxPerMm / kUnits);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * kUnits);
    p.setPen(pen);
    int current = -1;
    auto scaled = [](const QRectF& r) {
        return QRectF(r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits);
    };
    for (const DrawOp& op : r_.pages[size_t(page)]) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.font != current) {
                current = op.font;
                p.setFont(fonts_[op.font]);
            }
            if (op.pageCount) {
                QString s = op.text;
                s.replace(QStringLiteral("{PageCount}"), total_);
                p.drawText(scaled(op.rect), op.align, s);
            } else {
                p.drawText(scaled(op.rect), op.align, op.text);
            }
            break;
        }
        case DrawOp::Kind::Line: {
            const QRectF r = scaled(op.rect);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case DrawOp::Kind::Box:
            p.drawRect(scaled(op.rect));
            break;
        case DrawOp::Kind::Bar:
            p.fillRect(scaled(op.rect), QColor(90, 110, 160));
            break;
        }
    }
    p.restore();
}

namespace {

QPageLayout pageLayout(const RenderedReport& r) {
    return QPageLayout(QPageSize(r.pageMm, QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool writePdf(const RenderedReport& r, const QString& file, QString* error) {
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(pageLayout(r));
    writer.setTitle(r.title);
    writer.setCreator(QStringLiteral("RI Rurozi"));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QStringLiteral("The PDF file cannot be written:\n%1").arg(file);
        return false;
    }
    PagePainter pp(r);
    const double pxPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < r.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        pp.paint(p, i, pxPerMm);
    }
    p.end();
    return true;
}

bool printReport(QPrinter& printer, const RenderedReport& r, int copies, QString* error) {
    copies = std::max(1, copies);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(r));
    printer.setDocName(r.title);
    printer.setCopyCount(copies);
    // Where the printer cannot make copies itself, the copies are drawn one after the other.
    const int drawn = printer.supportsMultipleCopies() ? 1 : copies;
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("The printer \"%1\" cannot print.").arg(printer.printerName());
        return false;
    }
    PagePainter pp(r);
    const double pxPerMm = printer.resolution() / 25.4;
    bool first = true;
    for (int c = 0; c < drawn; ++c)
        for (int i = 0; i < r.pageCount(); ++i) {
            if (!first) printer.newPage();
            first = false;
            pp.paint(p, i, pxPerMm);
        }
    p.end();
    return true;
}

} // namespace reports
