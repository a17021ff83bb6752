#pragma once
// Laying rows out on pages, and drawing those pages on any paint device: the
// preview's screen, a PDF file, a printer. Rows come from a cursor and pages are
// laid out one at a time, so neither the rows nor the pages of a long report are
// ever held all at once. "Page x of y" is filled in as a page is drawn, once the
// number of pages is known.
#include "db/Database.h"
#include "reports/ReportTemplate.h"
#include "util/Numbers.h"

#include <QCache>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace reports {

class PdfFile;

struct DrawOp {
    enum class Kind : quint8 { Text, Line, Box, Bar };
    Kind kind = Kind::Text;
    bool pageCount = false; // the text holds {PageCount}
    quint8 font = 0;
    int align = 0;
    QRectF rect; // millimetres from the paper's top left corner
    QString text;
};

using PageOps = std::vector<DrawOp>;

// Rows read once and kept, for a report whose rows may be gone by the time it is
// printed again (a print job or a scratch table its window empties at once).
struct HeldRows {
    QStringList columns;
    std::vector<QVariant> cells; // row after row
};

// One pass over a report's rows: straight from the database, or over rows held.
class RowStream {
public:
    explicit RowStream(db::Cursor rows) : cursor_(std::move(rows)) {}
    explicit RowStream(std::shared_ptr<const HeldRows> held) : held_(std::move(held)) {}
    int columnCount() const { return int(columns().size()); }
    const QStringList& columns() const { return held_ ? held_->columns : cursor_.columns(); }
    int column(const QString& name) const;
    bool next();
    QVariant value(int c) const { return held_ ? cell(c) : cursor_.value(c); }
    bool isNull(int c) const { return held_ ? cell(c).isNull() : cursor_.isNull(c); }
    QString text(int c) const;
    void close();

private:
    const QVariant& cell(int c) const { return held_->cells[size_t(at_) + size_t(c)]; }
    db::Cursor cursor_;
    std::shared_ptr<const HeldRows> held_;
    qsizetype at_ = -1; // the current row's first cell in held_
};

// Reads every row of a pass into memory.
std::shared_ptr<const HeldRows> holdRows(RowStream rows);

// Opens the report's rows afresh, from the first; each pass over a report reads them again.
using OpenRows = std::function<RowStream()>;

// Sums, counts and bars of one scope (the whole report or one group).
struct ScopeTotals {
    int count = 0;
    int rows = 0;                               // every row summed, whatever the lines (an average's divisor)
    std::vector<util::QuantitySum> sums;        // per summed column, added in decimals
    std::vector<std::vector<QString>> barNames; // per bar chart, in the order first met
    std::vector<std::vector<double>> barValues;
};

// Totals a section shows before its rows have been read (a sum in a group's header
// or in the page header): gathered by a first pass over the rows.
struct Totals {
    ScopeTotals report;
    std::vector<std::vector<ScopeTotals>> groups; // per level, per group in order
};

// Lays out the pages of one template, one at a time, from one pass over the rows.
// Throws TemplateError when the template names a column the rows do not have, and
// db::Error when the rows cannot be read.
class PageStream {
public:
    // totals: from an earlier pass, for sections that show sums ahead of their rows.
    PageStream(const Template& t, RowStream rows, const QDateTime& printedAt, const Totals* totals = nullptr);
    ~PageStream();
    PageStream(const PageStream&) = delete;
    PageStream& operator=(const PageStream&) = delete;

    // The next page into *page (when given). False when the report has no more pages.
    bool next(PageOps* page);
    // Pages before `page` (1-based) are only counted, nothing on them formatted;
    // a pass that only counts sets it past the end (INT_MAX).
    void setDrawFrom(int page);
    int pagesDone() const;
    // Totals gathered so far (complete once next() returned false).
    Totals takeTotals();
    // True when some section shows a sum before its rows (the report needs a first pass).
    static bool needsTotalsAhead(const Template& t);

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// What a first pass over the rows learns: the number of pages and the totals
// that sections show ahead of their rows.
struct Counted {
    int pages = 0;
    std::optional<Totals> totals;
    bool cancelled = false;
};

// The pages of a report for the preview: laid out as they are asked for, a few
// kept for paging back and forth. A page behind the stream that is no longer
// kept is laid out again from a new pass. Memory does not grow with the rows.
// Laying out ahead (layOutMore) never pushes out a page that was asked for, so a
// page on the screen is not laid out again while the rest are counted.
class PagedReport {
public:
    PagedReport(Template t, OpenRows open, QDateTime printedAt, QString title);
    ~PagedReport();

    const QString& title() const { return title_; }
    const Template& layout() const { return t_; }
    const OpenRows& rows() const { return open_; }
    const QDateTime& printedAt() const { return printedAt_; }
    QSizeF pageMm() const;
    const std::vector<FontSpec>& fonts() const;

    // Lays out pages up to `index`; nullptr when the report has fewer pages.
    const PageOps* page(int index);
    // Lays out one more page ahead (background work); false once every page is known.
    bool layOutMore();
    bool complete() const { return count_.has_value(); }
    int pageCount() const { return count_.value_or(-1); } // -1 while not known
    int pagesKnown() const;                               // at least this many pages exist
    // The page count and the totals once every page is known, so that printing or
    // saving what the preview shows needs no counting pass of its own.
    std::optional<Counted> counted() const;
    // Before a print or save of the same rows: the pass laying out ahead lets go
    // of its rows (a server connection would otherwise read the rest of them into
    // memory to run the other pass) and goes on from where it was when next asked.
    void release();
    // What a print or save of the same rows learned: the page count, when the
    // pages here are still being counted.
    void learn(const Counted& c);

private:
    void restart(int drawFrom);
    void resume();
    bool pull(PageOps* ops);
    void keep(int index, PageOps ops);
    void keepAhead(int index, PageOps ops);
    void touch(int index);
    const Template t_;
    OpenRows open_;
    QDateTime printedAt_;
    QString title_;
    std::optional<Totals> totals_;
    std::unique_ptr<PageStream> stream_;
    int handed_ = 0; // pages the current pass has handed over
    std::optional<int> count_;
    std::map<int, PageOps> kept_;
    std::vector<int> recent_; // least recently used first
};

// A figure a report cannot print: a number outside the amounts' range
// (NUMERIC(19,4)), which no stored amount or quantity can rightly be.
class FigureError : public MessageError {
public:
    using MessageError::MessageError;
};

// A value as the template's format writes it: "#,##0.00", "0", "dd/MM/yyyy".
// A number is read at the amounts' scale first (four decimals), so that a figure
// SQLite works out on amounts (a difference, a product, a sum of REALs) prints as
// the decimal figure PostgreSQL works out; FigureError for one out of range.
QString formatValue(const QVariant& v, const QString& format);

// Draws pages. Plain Latin text is placed straight from each font's glyphs and
// advances as Qt's own layout gives them, asked once a character and once a pair of
// characters for the session; any other text is shaped in full once per value and kept
// (a list repeats its codes and names, and shaping costs far more than drawing the
// glyphs). Either way a text is measured, placed and drawn as Qt lays it out.
class PagePainter {
public:
    PagePainter(QSizeF pageMm, const std::vector<FontSpec>& fonts);
    // The total for "{PageCount}"; a question mark while it is not known (-1).
    void setPageCount(int n) { total_ = n >= 0 ? QString::number(n) : QStringLiteral("?"); }
    // The painter stands at the paper's top left corner; pxPerMm is the device's scale.
    void paint(QPainter& p, const PageOps& page, double pxPerMm);
    // The same page written straight into a PDF file.
    void paint(PdfFile& pdf, const PageOps& page);
    // A file written in one pass: the cells that show the page count are placed on
    // their pages and drawn once the count is known (drawLater, before the file ends).
    void setPageCountLater() { later_.emplace(); }
    void drawLater(PdfFile& pdf, int pageCount);
    QSizeF pageMm() const { return pageMm_; }

    // Where a text cell's lines stand as the PDF writer places them (millimetres
    // from the paper's top left corner), and whether one of them is cut short
    // because it is wider than its cell. Nothing when the cell shows no text.
    struct Placed {
        QRectF ink;
        bool cut = false;
    };
    std::optional<Placed> placed(const DrawOp& op);

private:
    // A value shaped in one font: its width, and its glyphs as they stand on one
    // line from the line's top left corner.
    struct Shaped {
        double width = 0;   // as the font's metrics measure it: does it fit its cell
        double advance = 0; // as laid out on the device: where it stands in its cell
        double height = 0;
        // Plain Latin text in the report's own font (rawFonts_): its glyphs and where
        // each starts, on the baseline, as Qt's layout has them.
        bool plain = false;
        std::vector<quint32> glyphs;
        std::vector<double> xs;
        double baseline = 0;
        QList<QGlyphRun> runs; // any other text, shaped in full
        double elidedFor = -1; // the cell width `elided` was cut for
        QString elided;
    };
    // The glyphs of plain Latin text in one font, kept for the session.
    struct LatinFont;
    static std::shared_ptr<LatinFont> latinFont(const QFont& font);
    // Glyphs of one font waiting to be drawn: a page's text goes out in a few
    // runs instead of one per cell, each run costing the PDF a good deal.
    struct Pending {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // The value as it shows in `cell` (cut short when it does not fit) and the
    // top left corner of its line; nullptr when nothing shows.
    Shaped* place(int font, int align, const QRectF& cell, const QString& text, QPointF* at,
                  bool* cut = nullptr);
    // Each line of a text cell as the screen, a printer and a file show it: f(shaped line or
    // nullptr when nothing of it shows, its top left corner, whether it was cut short).
    template <class F> void eachLine(const DrawOp& op, const QString& text, F&& f);
    QString textOf(const DrawOp& op) const; // "{PageCount}" filled in, tabs as spaces
    void drawText(QPainter& p, const DrawOp& op, const QString& text);
    void drawText(PdfFile& pdf, const DrawOp& op, const QString& text);
    void flush(QPainter& p);
    Shaped& shaped(int font, const QString& text);
    // A cell too wide for its text: the text cut short with an ellipsis, kept per value.
    const QString& elided(int font, const QString& text, double width);
    QSizeF pageMm_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<QRawFont> rawFonts_;
    std::vector<Pending> pending_; // per font
    QString total_ = QStringLiteral("?");
    std::vector<std::shared_ptr<LatinFont>> latin_; // per font
    Shaped line_;                                   // the plain line placed last: shaped anew, not kept
    QCache<QString, Shaped> shaped_;                // any other text, shaped once per value
    QCache<QString, Shaped> elided_;                // plain text cut short, per value
    std::optional<std::vector<std::pair<int, DrawOp>>> later_; // the file's part, the cell
};

// Reports progress of long work; false asks to stop.
using ProgressFn = std::function<bool(int pagesDone, int pageCount)>;

struct Output {
    QString title;
    int copies = 1;
    ProgressFn progress;
};

// Outcome of writing a report: written, failed (error says why) or cancelled by the user.
enum class WriteResult { Written, Failed, Cancelled };

// Draws page after page, reading the rows once; a report that shows totals ahead
// of their rows first counts the pages and gathers those totals without drawing.
// The file is removed when the work fails or is cancelled.
// known: the count of an earlier pass (a preview's), which then needs no counting pass.
// learned: the page count (and totals) of a file written.
WriteResult writePdf(const Template& t, const OpenRows& open, const QDateTime& printedAt, const QString& file,
                     const Output& out, QString* error, const Counted* known = nullptr,
                     Counted* learned = nullptr);
// Prints `copies` copies on a printer already chosen: the pages are counted first
// (unless known), so that each page goes out with "page x of y".
WriteResult printReport(QPrinter& printer, const Template& t, const OpenRows& open,
                        const QDateTime& printedAt, const Output& out, QString* error,
                        const Counted* known = nullptr, Counted* learned = nullptr);

} // namespace reports
