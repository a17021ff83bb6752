/*
 * Presses Tab through a shown window and compares the stops with the order they should have. A
 * focused widget is first mapped to the control a user sees, such as the date box around its line
 * edit, and the walk records controls, not inner widgets. The forward walk comes first; its stops
 * are then checked for missed controls, for the designed order and for steps back, and they give
 * the expected order of the Shift+Tab walk. The key presses run the window's real handlers, so a
 * walk can change, hide or close what it visits.
 */
#include "TabWalk.h"

#include "WindowChecks.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace testsupport {

const std::vector<DesignedTabOrder> kDesignedTabOrders = {
    {"FrmPassword", {"TxtOld", "TxtNew", "TxtConfirm", "Command1", "Command2"}},
    {"FrmSCustomer",
     {"TxtKodeCust", "TxtName", "TxtNPWP", "TxtContact", "TxtAddress", "TxtAddress2", "TxtCity",
      "TxtPostCode", "TxtTelpon", "TxtTelpon2", "TxtFax", "TxtAr", "TxtComment", "TxtGroup"}},
    {"FrmSSupplier",
     {"TxtKodeCust", "TxtName", "TxtNPWP", "TxtContact", "TxtAddress", "TxtAddress2", "TxtAddress3",
      "TxtCity", "TxtPostCode", "TxtTelpon", "TxtTelpon2", "TxtFax"}},
    {"Frm_InputLbl",
     {"Txt_WorkEffortID", "Txt_Code", "Txt_Color", "Txt_Tanggal", "Txt_Bulan", "Txt_Tahun", "Txt_Qty"}},
    {"Frm_InputLblCase",
     {"Txt_WorkEffortID", "Txt_Code", "Txt_Color", "Txt_Tanggal", "Txt_Bulan", "Txt_Tahun", "Txt_Qty",
      "Cmd_Simpan", "Cmd_Keluar", "Txt_Box"}},
};

// A step is excused only in the direction written here; the reason is for the reader and is not
// used by the checks.
const std::vector<KeptTabStep> kKeptTabSteps = {
    {"FrmSOrderItemDetailsInv", "txtCount", "CmdFeature",
     "the article frame stands on the right beside the quantity boxes and spans the rows below them: Tab "
     "finishes the frame, then goes on down the left column with FEATURE"},
};

namespace {

// A QPointer whose widget was deleted during the walk arrives here as null. The qualified call is
// needed because this function hides the one of the same name in testsupport.
QString controlName(const QWidget* w) {
    return w ? testsupport::controlName(*w) : QStringLiteral("(nothing)");
}

// The control a focused widget is part of: the date, number or drop-down box
// around its line, the grid or memo around its viewport.
QWidget* controlOf(QWidget* w, const QWidget& window) {
    // The outermost date, number or drop-down box below the window wins. Only when there is none
    // is the widget tested for being the viewport of a scroll area.
    if (!w) return nullptr;
    QWidget* c = w;
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) c = p;
    if (c == w)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            c = area;
    return c;
}

// A widget Tab may stop at, as the toolkit chooses them.
bool takesTab(const QWidget* w, const QWidget& window) {
    // The mask accepts StrongFocus and WheelFocus too, since both contain the TabFocus bit;
    // ClickFocus does not.
    return w->window() == &window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isVisible() && w->isEnabled();
}

// Presses of Tab a control may keep: one fewer than its sections.
int sections(const QWidget* c) {
    // A box with day, month and year gives 3, so two presses may stay inside it. While it shows
    // its special text in place of a date, it counts as one section.
    if (auto* d = qobject_cast<const QDateTimeEdit*>(c)) {
        const bool blank = !d->specialValueText().isEmpty() && d->dateTime() == d->minimumDateTime();
        return blank ? 1 : std::max(1, d->sectionCount());
    }
    return 1;
}

// The next widget after `from` in the focus chain that Tab may stop at and
// that belongs to another control.
QWidget* nextStop(QWidget* from, const QWidget& window, bool back) {
    // The focus chain is a ring, so the search ends when it comes back to from; null means that no
    // other control takes Tab. The result is the widget in the chain, which may be an inner part
    // of its control.
    QWidget* own = controlOf(from, window);
    for (QWidget* w = back ? from->previousInFocusChain() : from->nextInFocusChain(); w && w != from;
         w = back ? w->previousInFocusChain() : w->nextInFocusChain())
        if (takesTab(w, window) && controlOf(w, window) != own) return w;
    return nullptr;
}

QRect placeOf(const QWidget* c, const QWidget& window) {
    return QRect(c->mapTo(&window, QPoint(0, 0)), c->size());
}

// Whether going from a to b goes against reading order: left along a line, or
// up a column (up is the start of the next column only to the right of a).
bool jumpsBack(const QRect& a, const QRect& b) {
    // QRect's bottom is inclusive, hence the + 1. Two boxes share a line when they overlap by more
    // than half the lower height: rows 10 to 29 and 15 to 34 overlap by 15, and 30 > 20, so only
    // their centres from left to right count.
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    if (2 * overlap > std::min(a.height(), b.height())) return b.center().x() < a.center().x();
    if (b.center().y() > a.center().y()) return false;
    // Here b lies higher up. That is the start of the next column if b begins at a's right edge or
    // beyond, give or take two pixels; otherwise it is a step back.
    return b.left() < a.right() - 2;
}

// The stops are guarded pointers, because a handler run by a key press may delete a control
// already visited.
struct Walked {
    std::vector<QPointer<QWidget>> stops;
    QStringList faults;
    bool round = false; // came back to the first control
};

// Walks from first until it is back there, gets stuck or loses the window. round stays false when
// the walk was cut short, and the caller then leaves out the checks that need a full circle.
Walked walk(QWidget& window, QWidget* first, bool back) {
    Walked out;
    const QString key = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    const auto reason = back ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    int controls = 0;
    for (auto* w : window.findChildren<QWidget*>())
        controls += takesTab(w, window) ? 1 : 0;
    // A bound on presses, so that a window which never comes round cannot hang the test: 10
    // controls allow 48.
    const int limit = 4 * controls + 8;
    first->setFocus(reason);
    // The start is read back from the window, since the focus may have landed on an inner part or
    // been moved on by a handler.
    QPointer<QWidget> at = controlOf(window.focusWidget(), window);
    if (!at) return out;
    out.stops.push_back(at);
    int held = 0;
    for (int press = 0; press < limit; ++press) {
        QWidget* f = window.focusWidget();
        if (!f || window.isHidden()) break;
        // The release lands where the press took the focus, as on a keyboard.
        QTest::keyPress(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (window.isHidden()) break;
        if (QWidget* to = window.focusWidget())
            QTest::keyRelease(to, back ? Qt::Key_Backtab : Qt::Key_Tab,
                              back ? Qt::ShiftModifier : Qt::NoModifier);
        if (window.isHidden() || !at) break;
        QWidget* now = controlOf(window.focusWidget(), window);
        if (now == at) {
            // A window of one control keeps the focus there.
            if (!nextStop(window.focusWidget(), window, back)) {
                out.round = true;
                break;
            }
            // With three sections, the first and second held press pass and the third is a fault;
            // with one section the first held press is.
            if (++held < sections(at)) continue;
            out.faults << QStringLiteral("%1: %2 keeps %3 (%4 presses)")
                              .arg(nameOf(window), controlName(at), key)
                              .arg(held);
            // On from where the toolkit's chain goes on.
            QWidget* next = nextStop(window.focusWidget(), window, back);
            if (!next) break;
            // Moves the focus on by hand, so that one control that holds Tab does not hide the
            // faults of those after it.
            next->setFocus(reason);
            now = controlOf(window.focusWidget(), window);
        }
        held = 0;
        if (now == out.stops.front()) {
            out.round = true;
            break;
        }
        // The walk has entered a smaller ring that leaves out the first control; going on would
        // only repeat it.
        if (std::find(out.stops.begin(), out.stops.end(), now) != out.stops.end()) {
            out.faults << QStringLiteral("%1: %2 goes round from %3 without coming back to %4")
                              .arg(nameOf(window), key, controlName(now), controlName(out.stops.front()));
            break;
        }
        if (!now) break;
        out.stops.push_back(now);
        at = now;
    }
    return out;
}

QStringList names(const std::vector<QPointer<QWidget>>& ws) {
    QStringList out;
    for (const auto& w : ws)
        out << controlName(w);
    return out;
}

// Points into the table; null means the window is held to reading order alone.
const DesignedTabOrder* designedOrder(const QString& window) {
    for (const DesignedTabOrder& d : kDesignedTabOrders)
        if (window == QLatin1String(d.window)) return &d;
    return nullptr;
}

bool kept(const QString& window, const QString& from, const QString& to) {
    return std::any_of(kKeptTabSteps.begin(), kKeptTabSteps.end(), [&](const KeptTabStep& k) {
        return window == QLatin1String(k.window) && from == QLatin1String(k.from) &&
               to == QLatin1String(k.to);
    });
}

} // namespace

// The window must be shown, and it is left with the focus wherever the walks ended. A window where
// nothing takes Tab returns an empty result without faults.
TabWalk walkByTab(QWidget& window) {
    TabWalk out;
    const QString name = nameOf(window);
    QWidget* first = nextStop(&window, window, false);
    if (!first) return out;

    const Walked forth = walk(window, first, false);
    out.forward = names(forth.stops);
    out.faults << forth.faults;

    // Every control that takes Tab is reached.
    if (forth.round) {
        // Checked only after a full circle, since a walk cut short would name controls it had no
        // chance to reach. Several widgets may map to one control, which is listed once.
        QList<QWidget*> missed;
        for (auto* w : window.findChildren<QWidget*>())
            if (takesTab(w, window))
                if (QWidget* c = controlOf(w, window);
                    !missed.contains(c) &&
                    std::find(forth.stops.begin(), forth.stops.end(), c) == forth.stops.end())
                    missed << c;
        for (QWidget* c : missed)
            out.faults << QStringLiteral("%1: Tab never reaches %2").arg(name, controlName(c));
    }

    // In the window's order: designed, or reading order.
    const DesignedTabOrder* designed = designedOrder(name);
    QStringList listed;
    if (designed)
        for (const char* c : designed->controls)
            listed << QLatin1String(c);
    if (designed) {
        QStringList got = out.forward;
        // Both lists are cut to the names they share, so an undesigned stop or a hidden control
        // does not count. Designed A, B, C, D and walked A, X, C, B compare as A, C, B against A,
        // B, C, which is a fault.
        got.removeIf([&](const QString& c) { return !listed.contains(c); });
        QStringList want = listed;
        want.removeIf([&](const QString& c) { return !got.contains(c); });
        if (got != want)
            out.faults << QStringLiteral("%1: Tab goes %2, not %3")
                              .arg(name, got.join(QStringLiteral(", ")), want.join(QStringLiteral(", ")));
    }
    for (size_t i = 0; i + 1 < forth.stops.size(); ++i) {
        const QWidget* a = forth.stops[i];
        const QWidget* b = forth.stops[i + 1];
        if (!a || !b) continue;
        const QString from = controlName(a), to = controlName(b);
        // A step between two designed controls was judged by the list above, and may well go
        // against reading order.
        if (listed.contains(from) && listed.contains(to)) continue;
        if (!jumpsBack(placeOf(a, window), placeOf(b, window)) || kept(name, from, to)) continue;
        out.faults << QStringLiteral("%1: Tab jumps back from %2 to %3").arg(name, from, to);
    }

    // Shift+Tab retraces it.
    if (forth.round && !window.isHidden()) {
        // Starts from the same first control, so a forward walk A, B, C, D must come back as A, D,
        // C, B. The order is compared only if the backward walk has no faults of its own, which
        // would otherwise be reported twice.
        const Walked backward = walk(window, first, true);
        out.backward = names(backward.stops);
        out.faults << backward.faults;
        QStringList want = out.forward.mid(1);
        std::reverse(want.begin(), want.end());
        want.prepend(out.forward.front());
        if (backward.faults.isEmpty() && out.backward != want)
            out.faults << QStringLiteral("%1: Shift+Tab goes %2, not %3")
                              .arg(name, out.backward.join(QStringLiteral(", ")),
                                   want.join(QStringLiteral(", ")));
    }
    return out;
}

// Climbs only through date, number and drop-down boxes; any other focused widget answers with its
// own object name, which may be empty.
QString focusedControl(QWidget* window) {
    QWidget* f = window->focusWidget();
    // A date or drop-down box's line answers for the box.
    while (
        f && f->parentWidget() != window &&
        (qobject_cast<QAbstractSpinBox*>(f->parentWidget()) || qobject_cast<QComboBox*>(f->parentWidget())))
        f = f->parentWidget();
    return f ? f->objectName() : QStringLiteral("(nothing)");
}

QStringList tabFaults(QWidget& window) {
    return walkByTab(window).faults;
}

} // namespace testsupport
