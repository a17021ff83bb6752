#pragma once
// The texts a chart draws, measured as Qt Charts drew them: the items of the
// chart's scene (its title, each axis's labels and title, its legend's
// entries), not what the program asked for. A chart that has too little room
// for a label elides it ("Jan 2..."), leaves it out or lets it run over its
// neighbour; each of these is found here as a clerk would see it.
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace testsupport {

struct ChartText {
    QString text;    // as drawn, its lines joined by "\n"
    QPolygonF place; // where its lines stand, in the view's coordinates (turned with the text)
    bool shown = true;
    // Empty when the text is drawn whole; else why not: "elided", "left out",
    // "cut: ..." (wider than its room, or past the edge of the chart),
    // "over \"another\"".
    QString fault;
};

// Every text of the chart the view shows, with its layout brought up to date
// first. Empty texts are not listed.
std::vector<ChartText> chartTexts(QChartView& view);

// One line for each text of a chart shown in the window (each QChartView in
// sight, the window itself where it is one) that is not drawn whole, naming
// the window, the chart and the text; two texts over each other are one line.
QStringList chartFaults(QWidget& window);

} // namespace testsupport
