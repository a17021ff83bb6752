#pragma once
// Laying rows out on pages, and drawing those pages on any paint device: the
// preview's screen, a PDF file, a printer. Pages are laid out once; "page x of y"
// is filled in as a page is drawn, when the number of pages is known.
#include "db/Database.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

namespace reports {

struct DrawOp {
    enum class Kind : quint8 { Text, Line, Box, Bar };
    Kind kind = Kind::Text;
    bool pageCount = false; // the text holds {PageCount}
    quint8 font = 0;
    int align = 0;
    QRectF rect; // millimetres from the paper's top left corner
    QString text;
};

struct RenderedReport {
    QString title;
    QSizeF pageMm;
    std::vector<FontSpec> fonts;
    std::vector<std::vector<DrawOp>> pages;
    int pageCount() const { return int(pages.size()); }
};

// Throws TemplateError when the template names a column the rows do not have.
RenderedReport layoutReport(const Template& t, const db::Result& rows, const QDateTime& printedAt);

// A value as the template's format writes it: "#,##0.00", "0", "dd/MM/yyyy".
QString formatValue(const QVariant& v, const QString& format);

// Draws pages; keeps the fonts made for the report.
class PagePainter {
public:
    explicit PagePainter(const RenderedReport& r);
    // The painter stands at the paper's top left corner; pxPerMm is the device's scale.
    void paint(QPainter& p, int page, double pxPerMm);

private:
    const RenderedReport& r_;
    std::vector<QFont> fonts_;
    QString total_;
};

// False with the reason when the file cannot be written.
bool writePdf(const RenderedReport& r, const QString& file, QString* error);
// Prints `copies` copies on a printer already chosen.
bool printReport(QPrinter& printer, const RenderedReport& r, int copies, QString* error);

} // namespace reports
