// The passes over a report's rows that count its pages and that draw every page
// into a PDF file or onto a printer.
#include "reports/ReportLayout.h"

#include "reports/private/PdfFile_p.h"
#include "reports/private/ReportPasses_p.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <climits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace reports {

Counted detail::countPages(const Template& t, const OpenRows& open, const QDateTime& printedAt,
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
    Counted counted = known     ? *known
                      : onePass ? Counted{}
                                : detail::countPages(t, open, printedAt, out.progress);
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
    Counted counted = known ? *known : detail::countPages(t, open, printedAt, out.progress);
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
