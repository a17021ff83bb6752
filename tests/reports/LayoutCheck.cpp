/*
 * Holds a report template and its laid-out pages against the cells meant to contain their text.
 * The constructor lists the cells that show text; checkGeometry and checkHeadings work from the
 * template alone, while checkPage traces each drawn text back to those cells by position and size.
 * Findings meet in fault(), which merges repeats, and faults() reads them out. Allowed cuts and
 * the totals factor are looked up during the checks, so set them first. The cells point into the
 * template, which must outlive the check.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>

namespace reportstest {

namespace {

// mm: lengths are written to hundredths, and an edge summed from rounded widths may
// stray by a few of them, far below the 0.4 mm a cell keeps from its neighbour.
constexpr double kEps = 0.05;

using reports::Element;
using reports::Section;

bool isShape(const Element& e) {
    return e.type == Element::Type::Line || e.type == Element::Type::Box;
}

bool showsText(const Element& e) {
    return e.type == Element::Type::Text || e.type == Element::Type::Field || e.type == Element::Type::Sum ||
           e.type == Element::Type::Count || e.type == Element::Type::Average;
}

// A heading: a text with nothing filled in when it is laid out.
bool isHeading(const Element& e) {
    return e.type == Element::Type::Text && !e.text.contains(QLatin1Char('{'));
}

QString mm(double v) {
    return QString::number(v, 'f', 1) + QStringLiteral(" mm");
}

// The sections in the order they are laid out, each named; suppressed ones show nothing.
std::vector<std::pair<QString, const Section*>> sections(const reports::Template& t) {
    std::vector<std::pair<QString, const Section*>> out{{QStringLiteral("reportHeader"), &t.reportHeader},
                                                        {QStringLiteral("pageHeader"), &t.pageHeader}};
    for (size_t g = 0; g < t.groups.size(); ++g)
        out.emplace_back(QStringLiteral("group %1 header").arg(g + 1), &t.groups[g].header);
    out.emplace_back(QStringLiteral("detail"), &t.detail);
    // Footers close the innermost group first. Testing g before lowering it keeps the unsigned
    // index from wrapping: two groups give 1, then 0.
    for (size_t g = t.groups.size(); g-- > 0;)
        out.emplace_back(QStringLiteral("group %1 footer").arg(g + 1), &t.groups[g].footer);
    out.emplace_back(QStringLiteral("reportFooter"), &t.reportFooter);
    out.emplace_back(QStringLiteral("pageFooter"), &t.pageFooter);
    std::erase_if(out, [](const auto& s) { return !s.second->present || s.second->suppressed; });
    return out;
}

} // namespace

LayoutCheck::LayoutCheck(const reports::Template& t) : t_(t), painter_(t.pageSizeMm(), t.fonts) {
    painter_.setPageCount(999);
    // One source per record side by side: with across 3 and a step of 60, a cell at x 5 gives
    // sources at 5, 65 and 125, so text of the third record is still found by its x.
    for (const auto& [name, s] : sections(t))
        for (const Element& e : s->elements)
            if (showsText(e))
                for (int k = 0; k < s->across; ++k)
                    sources_.push_back({name, &e, e.rect.translated(double(k) * s->acrossStep, 0)});
}

// The key alone decides what counts as the same fault, so what varies by row, such as the text or
// the measured gap, belongs in the example. The map sorts by key, hence the separate list in the
// order met.
void LayoutCheck::fault(const QString& key, const QString& example) {
    auto it = faults_.find(key);
    if (it == faults_.end()) {
        order_ << key;
        faults_.insert(key, {example, 1});
    } else
        ++it->second;
}

QStringList LayoutCheck::faults() const {
    QStringList out;
    for (const QString& key : order_) {
        const auto& [example, times] = faults_.value(key);
        out << (times > 1 ? QStringLiteral("%1 (%2; met %3 times)").arg(key, example).arg(times)
                          : QStringLiteral("%1 (%2)").arg(key, example));
    }
    return out;
}

// When several cells could have drawn a text, the first in section order speaks for all, which
// keeps the key the same from page to page.
QString LayoutCheck::describe(const std::vector<const Source*>& s) {
    if (s.empty()) return QStringLiteral("a chart's label");
    const Source& first = *s.front();
    const Element& e = *first.e;
    QString what;
    switch (e.type) {
    case Element::Type::Field:
        what = QStringLiteral("field ") + e.field;
        break;
    case Element::Type::Sum:
        what = QStringLiteral("sum of ") + e.field;
        break;
    case Element::Type::Count:
        what = QStringLiteral("count");
        break;
    case Element::Type::Average:
        what = QStringLiteral("average of ") + e.field;
        break;
    default:
        what = QLatin1Char('"') + e.text + QLatin1Char('"');
        break;
    }
    return first.section + QLatin1Char(' ') + what;
}

// Compares x, width and height but not y, which depends on the rows above. Source x starts at the
// printable area, so the left margin comes off: with a margin of 10, an op at x 30 matches a cell
// at x 20. A header and a detail cell of one column can share all three numbers; the text then
// tells headings from values.
std::vector<const LayoutCheck::Source*> LayoutCheck::sourcesOf(const reports::DrawOp& op) const {
    const QRectF r = op.rect.translated(-t_.margins.left(), 0);
    auto same = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    std::vector<const Source*> out;
    for (const Source& s : sources_)
        if (same(s.rect.x(), r.x()) && same(s.rect.width(), r.width()) && same(s.rect.height(), r.height()))
            out.push_back(&s);
    // A heading that reads the same is the one drawn.
    const auto heading = std::find_if(
        out.begin(), out.end(), [&op](const Source* s) { return isHeading(*s->e) && s->e->text == op.text; });
    if (heading != out.end()) return {*heading};
    // A heading is drawn word for word, so one that reads otherwise cannot be the source; cells
    // filled from data remain.
    std::erase_if(out, [](const Source* s) { return isHeading(*s->e); });
    return out;
}

// One permitted source is enough. With no source the answer is no, so a cut chart label counts as
// a fault; sums and averages of an allowed column are not excused either.
bool LayoutCheck::mayCut(const std::vector<const Source*>& s) const {
    return std::any_of(s.begin(), s.end(), [this](const Source* src) {
        const Element& e = *src->e;
        if (e.type == Element::Type::Field) return allowedCuts_.contains(e.field.toLower());
        if (e.type != Element::Type::Text) return false;
        return std::any_of(allowedCuts_.begin(), allowedCuts_.end(), [&e](const QString& c) {
            return e.text.contains(QLatin1Char('{') + c + QLatin1Char('}'), Qt::CaseInsensitive);
        });
    });
}

void LayoutCheck::checkGeometry() {
    const QSizeF page = t_.pageSizeMm();
    const double width = page.width() - t_.margins.left() - t_.margins.right();
    for (const auto& [name, s] : sections(t_)) {
        const double across = double(s->across - 1) * s->acrossStep;
        for (size_t i = 0; i < s->elements.size(); ++i) {
            const Element& e = s->elements[i];
            const QRectF r = e.rect.normalized();
            // Found by address, as the sources point at these same elements. Shapes and charts
            // have none and are named by their x instead.
            const std::vector<const Source*> self = [&] {
                for (const Source& src : sources_)
                    if (src.e == &e) return std::vector<const Source*>{&src};
                return std::vector<const Source*>{};
            }();
            const QString what =
                self.empty() ? QStringLiteral("%1 %2 at x %3")
                                   .arg(name, isShape(e) ? QStringLiteral("shape") : QStringLiteral("chart"))
                                   .arg(r.x())
                             : describe(self);
            if (r.left() < -kEps || r.right() + across > width + kEps)
                fault(what + QStringLiteral(" lies outside the printable width"),
                      QStringLiteral("%1 to %2, printable %3")
                          .arg(mm(r.left()), mm(r.right() + across), mm(width)));
            if (r.top() < -kEps || r.bottom() > s->height + kEps)
                fault(what + QStringLiteral(" lies outside its band"),
                      QStringLiteral("%1 to %2, band %3").arg(mm(r.top()), mm(r.bottom()), mm(s->height)));
            if (isShape(e)) continue;
            for (size_t j = i + 1; j < s->elements.size(); ++j) {
                const Element& o = s->elements[j];
                if (isShape(o)) continue;
                const QRectF both = r.intersected(o.rect.normalized());
                // Both sides must exceed the tolerance, so cells that merely share an edge pass.
                // Cells at 75 to 95 and 90 to 110 in one row share 5 mm and are named.
                if (both.width() > kEps && both.height() > kEps) {
                    const QString other = [&] {
                        for (const Source& src : sources_)
                            if (src.e == &o) return describe({&src});
                        return QStringLiteral("%1 chart").arg(name);
                    }();
                    fault(QStringLiteral("%1 and %2 overlap").arg(what, other),
                          QStringLiteral("%1 by %2").arg(mm(both.width()), mm(both.height())));
                }
            }
        }
    }
}

// Places each heading as an op of its own at the top margin, since its fit within the cell matters
// here and not its height on the page. This also reaches headings of sections that no laid-out
// page shows.
void LayoutCheck::checkHeadings() {
    for (const Source& s : sources_) {
        if (!isHeading(*s.e)) continue;
        reports::DrawOp op;
        op.font = quint8(s.e->font);
        op.align = s.e->align | Qt::AlignVCenter;
        op.rect = s.rect.translated(t_.margins.left(), t_.margins.top());
        op.text = s.e->text;
        if (const auto p = painter_.placed(op)) checkText({{&s}, op.rect, p->ink, op.text}, p->cut);
    }
}

// Too much width shows as a cut, too much height as ink beyond the cell. An allowed cut excuses
// the first only.
void LayoutCheck::checkText(const Shown& s, bool cut) {
    const QString what = describe(s.sources);
    if (cut && !mayCut(s.sources))
        fault(what + QStringLiteral(" does not fit its cell"),
              QStringLiteral("\"%1\" in %2").arg(s.text, mm(s.cell.width())));
    if (!s.ink.isEmpty() && (s.ink.top() < s.cell.top() - kEps || s.ink.bottom() > s.cell.bottom() + kEps))
        fault(what + QStringLiteral(" is taller than its cell"),
              QStringLiteral("%1 in %2").arg(mm(s.ink.height()), mm(s.cell.height())));
}

void LayoutCheck::checkPage(const reports::PageOps& page) {
    std::vector<Shown> texts;
    for (const reports::DrawOp& op0 : page) {
        reports::DrawOp op = op0;
        const auto src = sourcesOf(op);
        // Sums and counts over the whole report grow with the rows; averages and group totals stay
        // as printed. The test for an empty list is needed because all_of holds for no elements,
        // and front() would then read an empty vector.
        if (totalsFactor_ != 1 && !src.empty() && std::all_of(src.begin(), src.end(), [](const Source* s) {
                return (s->e->type == Element::Type::Sum || s->e->type == Element::Type::Count) &&
                       (s->section == QLatin1String("reportFooter") ||
                        s->section == QLatin1String("reportHeader") ||
                        s->section == QLatin1String("pageHeader") ||
                        s->section == QLatin1String("pageFooter"));
            })) {
            const Element& e = *src.front()->e;
            const double v = QString(op.text).remove(QLatin1Char(',')).toDouble() * totalsFactor_;
            op.text =
                e.type == Element::Type::Count
                    ? QString::number(qRound64(v))
                    : reports::formatValue(v, e.format.isEmpty() ? QStringLiteral("#,##0.##") : e.format);
        }
        const auto p = painter_.placed(op);
        if (!p) continue;
        Shown s{src, op.rect, p->ink, op.text};
        checkText(s, p->cut);
        // A value cut short ends in "…" at its cell's edge: that, not the gap, shows where it ends.
        if (!p->cut && !p->ink.isEmpty()) texts.push_back(std::move(s));
    }
    checkGaps(texts);
}

// Sorts the caller's list by the top of the ink, so the inner loop can stop at the first text
// starting below the current one: the rest start lower still. Inks sharing more than 0.05 mm of
// height count as one line.
void LayoutCheck::checkGaps(std::vector<Shown>& texts) {
    std::sort(texts.begin(), texts.end(),
              [](const Shown& a, const Shown& b) { return a.ink.top() < b.ink.top(); });
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size() && texts[j].ink.top() < texts[i].ink.bottom() - kEps; ++j) {
            const Shown* a = &texts[i];
            const Shown* b = &texts[j];
            // The sort says nothing of left and right, so the pair is put in reading order first;
            // a negative gap then means the inks overlap, a fault too.
            if (b->ink.left() < a->ink.left()) std::swap(a, b);
            const double gap = b->ink.left() - a->ink.right();
            if (gap >= kMinGap) continue;
            fault(QStringLiteral("%1 and %2 run together").arg(describe(a->sources), describe(b->sources)),
                  QStringLiteral("\"%1\" and \"%2\", %3 apart").arg(a->text, b->text, mm(gap)));
        }
}

} // namespace reportstest
