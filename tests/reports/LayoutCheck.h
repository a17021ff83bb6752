#pragma once
// Whether a template's texts can be read as its pages show them:
// - every element lies within the page's printable width and within its band;
// - no two elements of one band share any of their area (lines and boxes aside);
// - every heading, and every value of the pages laid out, fits its cell at its
//   font, as the renderer measures it (it would otherwise be cut short with "…");
// - two texts side by side on one line keep a clear gap between them, so that
//   neither two headings nor two values read as one.
#include "reports/ReportLayout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace reportstest {

class LayoutCheck {
public:
    // Closer than this, two texts on one line read as one (a blank of 8 pt is 0.9 mm).
    static constexpr double kMinGap = 1.5; // mm

    explicit LayoutCheck(const reports::Template& t);

    // A column whose value may be cut short by design (a long free-text remark):
    // its cuts are not faults. The reason stays with the caller's list.
    void allowCut(const QString& column) { allowedCuts_ << column.toLower(); }

    // Totals of the whole report measured as `factor` times the rows would show them.
    void scaleTotals(double factor) { totalsFactor_ = factor; }

    // The template's geometry: every element on the page and in its band, no two overlapping.
    void checkGeometry();
    // Its headings (texts without a column) as they stand in the template.
    void checkHeadings();
    // One laid-out page; "{PageCount}" is measured as a three-digit count.
    void checkPage(const reports::PageOps& page);

    // Each fault once, with its first example and how often it was met.
    QStringList faults() const;

private:
    struct Source {
        QString section; // "detail", "group 1 footer"
        const reports::Element* e = nullptr;
        QRectF rect; // x from the printable area's left edge; one source per record side by side
    };
    struct Shown {
        std::vector<const Source*> sources; // the elements that may have drawn it; none: a chart's label
        QRectF cell;
        QRectF ink;
        QString text;
    };
    void fault(const QString& key, const QString& example);
    static QString describe(const std::vector<const Source*>& s);
    std::vector<const Source*> sourcesOf(const reports::DrawOp& op) const;
    bool mayCut(const std::vector<const Source*>& s) const;
    void checkText(const Shown& s, bool cut);
    void checkGaps(std::vector<Shown>& texts);

    const reports::Template& t_;
    reports::PagePainter painter_;
    std::vector<Source> sources_;
    QStringList allowedCuts_;
    double totalsFactor_ = 1;
    QStringList order_;                             // fault keys as first met
    QMap<QString, std::pair<QString, int>> faults_; // key -> first example, times met
};

} // namespace reportstest
