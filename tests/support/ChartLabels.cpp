#include "ChartLabels.h"

#include "WindowChecks.h"

#include <QAbstractTextDocumentLayout>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace testsupport {

namespace {

// The mark Qt Charts ends a text with when it has no room for the whole.
const QString kElided = QStringLiteral("...");
// Less than this of a pixel over a neighbour or past an edge is rounding.
constexpr double kSlack = 0.5;

struct Measured {
    ChartText out;
    QPolygonF scene; // the lines' place in the scene, for the overlap test
    double need = 0; // the widest line's width at the item's font
    double room = 0; // the width the item gives its lines
};

// The rectangle an item's lines stand in (its document's page less the
// margin), in the item's coordinates.
QRectF linesRect(const QGraphicsTextItem& item) {
    const double m = item.document()->documentMargin();
    return item.boundingRect().adjusted(m, m, -m, -m);
}

// How many lines the document was broken into, and how many the text has of
// its own: more of the first is a text wrapped for want of room.
int laidLines(const QTextDocument& doc) {
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        n += b.layout() ? b.layout()->lineCount() : 1;
    return n;
}

Measured measure(const QGraphicsTextItem& item, const QChartView& view) {
    Measured m;
    m.out.text = item.toPlainText();
    m.out.shown = item.isVisible();
    const QRectF lines = linesRect(item);
    m.scene = item.mapToScene(lines);
    m.out.place = view.mapFromScene(m.scene);
    const QFontMetricsF fm(item.font());
    for (const QString& line : m.out.text.split(QLatin1Char('\n')))
        m.need = std::max(m.need, fm.horizontalAdvance(line));
    m.room = lines.width();
    return m;
}

double overlapArea(const QPolygonF& a, const QPolygonF& b) {
    if (!a.boundingRect().intersects(b.boundingRect())) return 0;
    QPainterPath pa, pb;
    pa.addPolygon(a);
    pb.addPolygon(b);
    const QRectF r = pa.intersected(pb).boundingRect();
    return r.width() > kSlack && r.height() > kSlack ? r.width() * r.height() : 0;
}

std::vector<Measured> measureAll(QChartView& view) {
    // The chart lays itself out on a posted request; what it would draw next
    // is what counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<Measured> all;
    if (!view.scene() || !view.chart()) return all;
    const QList<QGraphicsItem*> items = view.scene()->items(Qt::AscendingOrder);
    std::vector<const QGraphicsTextItem*> texts;
    for (QGraphicsItem* i : items)
        if (auto* t = dynamic_cast<const QGraphicsTextItem*>(i); t && !t->toPlainText().trimmed().isEmpty())
            texts.push_back(t);
    const QRectF viewArea = QRectF(view.viewport()->rect());
    for (const QGraphicsTextItem* t : texts) {
        const QGraphicsItem* parent = t->parentItem();
        if (!t->isVisible()) {
            // An axis's labels stand in one group: one hidden among shown
            // siblings is a label the chart left out for want of room.
            if (!parent || !parent->isVisible() || !dynamic_cast<const QGraphicsItemGroup*>(parent)) continue;
            bool siblingShown = false;
            for (const QGraphicsItem* s : parent->childItems())
                siblingShown |= s != t && s->isVisible() && dynamic_cast<const QGraphicsTextItem*>(s);
            if (!siblingShown) continue;
            Measured m = measure(*t, view);
            m.out.fault = QStringLiteral("left out");
            all.push_back(std::move(m));
            continue;
        }
        Measured m = measure(*t, view);
        const QString plain = m.out.text.trimmed();
        if (plain.endsWith(kElided) || plain.endsWith(QChar(0x2026)))
            m.out.fault = QStringLiteral("elided");
        else if (m.need > m.room + kSlack || laidLines(*t->document()) > int(m.out.text.count(u'\n')) + 1)
            m.out.fault = QStringLiteral("cut: it needs %1 px and has %2")
                              .arg(std::ceil(m.need))
                              .arg(std::floor(m.room));
        else if (!viewArea.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(m.out.place.boundingRect()))
            m.out.fault = QStringLiteral("cut by the edge of the chart");
        all.push_back(std::move(m));
    }
    // Each pair once: the text drawn later is the one over the other.
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].out.shown || !all[i].out.fault.isEmpty()) continue;
        for (size_t j = 0; j < i; ++j)
            if (all[j].out.shown && overlapArea(all[i].scene, all[j].scene) > 0) {
                all[i].out.fault = QStringLiteral("over \"%1\"").arg(all[j].out.text);
                break;
            }
    }
    return all;
}

} // namespace

std::vector<ChartText> chartTexts(QChartView& view) {
    std::vector<ChartText> out;
    for (Measured& m : measureAll(view))
        out.push_back(std::move(m.out));
    return out;
}

QStringList chartFaults(QWidget& window) {
    QStringList out;
    QList<QChartView*> views = window.findChildren<QChartView*>();
    if (auto* self = qobject_cast<QChartView*>(&window)) views.prepend(self);
    for (QChartView* v : views) {
        if (v != &window && !v->isVisibleTo(&window)) continue;
        for (const Measured& m : measureAll(*v)) {
            if (m.out.fault.isEmpty()) continue;
            if (m.out.fault == QLatin1String("left out"))
                out << QStringLiteral("%1: chart %2 leaves out a label (drawn as \"%3\") for want of room")
                           .arg(nameOf(window), controlName(*v), m.out.text);
            else
                out << QStringLiteral("%1: chart %2 shows \"%3\" %4")
                           .arg(nameOf(window), controlName(*v), m.out.text, m.out.fault);
        }
    }
    return out;
}

} // namespace testsupport
