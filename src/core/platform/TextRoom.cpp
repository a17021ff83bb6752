#include "platform/TextRoom.h"

#include "platform/ControlWidths.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Properties the room keeps on the controls it looks after.
const char* const kTyped = "rurozi_typedByClerk";     // the box holds what the clerk typed
const char* const kMeasured = "rurozi_roomText";      // the text a label or button last got room for
const char* const kWatched = "rurozi_roomWatched";    // the control is watched
const char* const kFitted = "rurozi_jobFitted";       // the control has the width of its job
const char* const kDesigned = "rurozi_designedWidth"; // its width as its window made it
const char* const kPending = "rurozi_roomPending";    // the window has a request on its way
const char* const kStretched = "rurozi_rowStretched"; // the row's spare room goes to a stretch
const char* const kEchoes = "rurozi_echoesTyping";    // a label that changed as the clerk typed
const char* const kGridFilled = "rurozi_gridFilled";  // the program put rows into the grid

// Where the frame of a window is not known yet (not shown, or a platform that
// draws none), a title bar is assumed above it.
constexpr int kTitleBar = 30;
// The least a label gives up its end to: a few characters stay in sight.
constexpr int kLeastLabel = 40;

bool holds(const QLayout& layout, const QWidget* w) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == w) return true;
        if (QLayout* inner = item->layout(); inner && holds(*inner, w)) return true;
    }
    return false;
}

bool laidOut(const QWidget& w) {
    const QWidget* p = w.parentWidget();
    return p && p->layout() && holds(*p->layout(), &w);
}

// The width the box needs to show its whole text: its size hint holds the
// width of 17 "x" for the text and everything around it.
int boxNeed(const QLineEdit& e) {
    const int around = e.sizeHint().width() - 17 * QFontMetrics(e.font()).horizontalAdvance(u'x');
    const int text = int(std::ceil(QFontMetricsF(e.font()).horizontalAdvance(e.displayText())));
    return around + text + 1; // and the cursor
}

// The width a drop-down needs to show its current choice, beside its arrow.
int comboNeed(const QComboBox& c) {
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    opt.currentText = c.currentText();
    const QFontMetrics fm(c.font());
    const QSize text(fm.horizontalAdvance(c.currentText()), fm.height());
    return c.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, &c).width();
}

bool typedByClerk(const QLineEdit& e) {
    return e.property(kTyped).toBool();
}

bool maximised(const QWidget& window) {
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

bool fitsWhole(const QLineEdit& e) {
    return boxNeed(e) <= e.width();
}

QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (!window.isWindow() || frame == inner) return QMargins(0, kTitleBar, 0, 0);
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

QRect screenArea(const QWidget& window) {
    const QScreen* s = window.screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}

class Room {
public:
    explicit Room(QWidget& window) : window_(window) {
        spare_ = roomOnScreen(window).width() - std::max(window.width(), window.minimumWidth());
    }

    // Widens a control to `need`; true when it got all of it.
    bool widen(QWidget& w, int need) {
        const int more = need - w.width();
        if (more <= 0) return true;
        const bool inLayout = laidOut(w);
        // A width the layout keeps fixed grows with its value; a greatest width
        // the window gave is kept, and the control shows its value's start.
        const bool fixed = inLayout && w.minimumWidth() == w.maximumWidth();
        if (!fixed && w.maximumWidth() < need) {
            if (w.maximumWidth() > w.width()) widen(w, w.maximumWidth());
            return false;
        }
        if (inLayout) {
            const int given = std::min(more, std::max(0, spare_));
            if (given <= 0) return false;
            if (fixed)
                w.setFixedWidth(w.width() + given);
            else
                w.setMinimumWidth(w.width() + given);
            spare_ -= given;
            grew_ = true;
            return given == more;
        }
        // Placed by hand: widened into free room of its box, or, where it stands
        // at the right of a window placed by hand, with the window.
        QWidget* p = w.parentWidget();
        if (!p) return false;
        QRect wider = w.geometry();
        wider.setWidth(need);
        for (const QWidget* s : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (s != &w && s->isVisibleTo(p) && !s->isWindow() && s->geometry().intersects(wider) &&
                !s->geometry().intersects(w.geometry()))
                return false;
        if (wider.right() >= p->width()) {
            // The window grows by as much, keeping the margin at its right.
            if (p != &window_ || window_.layout() || more > spare_) return false;
            if (window_.minimumWidth() == window_.maximumWidth())
                window_.setFixedWidth(window_.width() + more);
            else
                window_.resize(window_.width() + more, window_.height());
            spare_ -= more;
        }
        w.resize(need, w.height());
        return true;
    }

    // The window takes the size its controls now need, up to the screen.
    void growWindow() {
        if (!grew_ || maximised(window_)) return;
        QLayout* l = window_.layout();
        if (!l) return;
        l->activate();
        const QSize need = l->totalMinimumSize().boundedTo(roomOnScreen(window_).size());
        const QSize to = window_.size().expandedTo(need);
        if (to == window_.size()) return;
        if (window_.minimumSize() == window_.maximumSize())
            window_.setFixedSize(to);
        else
            window_.resize(to);
    }

private:
    QWidget& window_;
    int spare_ = 0;
    bool grew_ = false;
};

// The width a grid needs to show every column it has in sight.
int gridNeed(const QTableView& grid) {
    const QHeaderView* h = grid.horizontalHeader();
    const int beyond = h->length() - grid.viewport()->width();
    return beyond > 0 ? grid.width() + beyond : 0;
}

// The window's focus is in the box, or in the drop-down or date box whose text it is.
bool focusInBox(const QWidget& window, const QLineEdit& box) {
    const QWidget* f = window.focusWidget();
    return f == &box || (f && f == box.parentWidget() &&
                         (qobject_cast<const QComboBox*>(f) || qobject_cast<const QAbstractSpinBox*>(f)));
}

// Watches the controls of one window, to tell the values the program puts in
// (which ask for room) from what the clerk does (which asks for none).
//
// What the clerk typed is told by where a change comes from, never by its
// text: the changes made while one event is handled (a key, a paste from the
// right-click menu, a completion chosen) are one batch; a batch in which a box
// of the window was edited by the clerk (textEdited, a completer's or an
// editable drop-down's choice) is the clerk's, whatever else it changed: a
// handler's rewrite of the text, another box or a label repeating it. The
// labels and boxes that repeat the typing keep their place and width until
// the clerk leaves the box for another control of the window.
class Watcher : public QObject {
public:
    explicit Watcher(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("rurozi_roomWatcher"));
        window.installEventFilter(this);
    }

    void watch(QWidget& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->property(kWatched).toBool()) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                w->setProperty(kWatched, true);
                QPointer<QLineEdit> box(e);
                connect(e, &QLineEdit::textChanged, this, [this, box] {
                    if (box) changed(*box);
                });
                connect(e, &QLineEdit::textEdited, this, [this, box] {
                    if (box) typed(*box);
                });
                // A completer fills in or sets the text for the clerk.
                if (QCompleter* c = e->completer()) {
                    connect(c, qOverload<const QString&>(&QCompleter::activated), this, [this, box] {
                        if (box) typed(*box);
                    });
                    connect(c, qOverload<const QString&>(&QCompleter::highlighted), this, [this, box] {
                        if (box) typed(*box);
                    });
                }
                e->installEventFilter(this);
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                w->setProperty(kWatched, true);
                QPointer<QComboBox> combo(c);
                if (c->isEditable()) {
                    // Its box is watched as a box; a choice from its list is the
                    // clerk's, and so is leaving it (the box gets no focus of its own).
                    connect(c, qOverload<int>(&QComboBox::activated), this, [this, combo] {
                        if (combo && combo->lineEdit()) typed(*combo->lineEdit());
                    });
                    c->installEventFilter(this);
                } else {
                    connect(c, &QComboBox::currentTextChanged, this, [combo] {
                        if (combo) requestRoom(*combo);
                    });
                }
            } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
                w->setProperty(kWatched, true);
                w->installEventFilter(this);
            }
        }
    }

    // Settles the batch now: the room pass runs ahead of the queued call.
    void settle() {
        if (batchOpen_) closeBatch();
        // The clerk has left the box (or it is gone): what repeated it is a value again.
        const bool holding = typingIn_ || !held_.isEmpty() || !frozen_.isEmpty() || !echoBoxes_.isEmpty();
        if (holding && !typing()) release();
    }

    // Whether the clerk is typing: the focus is in the box the clerk typed
    // into last. A grid the program fills as the clerk types (a look-up of
    // what is being typed) gets its room once the clerk leaves the box.
    bool typing() const { return typingIn_ && focusIn(*typingIn_); }

    // How much the window's layout grew it since the last call.
    QSize takeGrowth() {
        const QSize g = growth_;
        growth_ = QSize(0, 0);
        return g;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &window_) {
            // The layout grew the window to its least size for something the
            // program changed; a clerk's resize leaves it larger than that.
            if (e->type() == QEvent::Resize && !e->spontaneous()) {
                const auto* r = static_cast<QResizeEvent*>(e);
                if (r->oldSize().isValid()) {
                    const QSize more = r->size() - r->oldSize();
                    if (more.width() > 0 && r->size().width() == window_.minimumWidth())
                        growth_.rwidth() += more.width();
                    if (more.height() > 0 && r->size().height() == window_.minimumHeight())
                        growth_.rheight() += more.height();
                }
            }
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            // Left by the clerk for another control of this window: a value
            // longer than the box shows its start, and what repeated the
            // typing gets its room. Another window, a menu or a message leave
            // the cursor and the selection as they are.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            auto* box = qobject_cast<QLineEdit*>(o);
            if (auto* c = qobject_cast<QComboBox*>(o)) box = c->lineEdit();
            const QWidget* to = QApplication::focusWidget();
            const bool toAnotherControl = reason != Qt::ActiveWindowFocusReason &&
                                          reason != Qt::PopupFocusReason && to && to != box && to != o &&
                                          to->window() == &window_;
            if (box && toAnotherControl) {
                if (!fitsWhole(*box) && box->cursorPosition() != 0) box->setCursorPosition(0);
                if (typingIn_ == box) {
                    release();
                    requestRoom(*box);
                }
            }
        } else if (e->type() == QEvent::Paint) {
            // A label or button about to show a text it has had no room for: the
            // room is made after this paint, never inside it. A label that
            // repeats the typing waits until the clerk leaves the box.
            auto* w = static_cast<QWidget*>(o);
            QString text;
            if (auto* l = qobject_cast<QLabel*>(o)) {
                if (l->property(kEchoes).toBool()) return false;
                text = l->text();
            } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                text = b->text();
            }
            if (!text.isEmpty() && w->property(kMeasured).toString() != text) requestRoom(*w);
        }
        return false;
    }

private:
    bool focusIn(const QLineEdit& box) const { return focusInBox(window_, box); }
    void openBatch() {
        if (batchOpen_) return;
        batchOpen_ = true;
        QMetaObject::invokeMethod(
            this, [this] { closeBatch(); }, Qt::QueuedConnection);
    }
    void changed(QLineEdit& box) {
        openBatch();
        if (!changed_.contains(&box)) changed_ << &box;
    }
    void typed(QLineEdit& box) {
        openBatch();
        edited_ = true;
        if (typingIn_ && typingIn_ != &box) release();
        typingIn_ = &box;
        // Before the layout takes in what its labels now show.
        holdEchoes();
    }
    void closeBatch() {
        batchOpen_ = false;
        const bool clerks = edited_;
        edited_ = false;
        const QList<QPointer<QLineEdit>> boxes = std::exchange(changed_, {});
        for (const QPointer<QLineEdit>& box : boxes) {
            if (!box) continue;
            box->setProperty(kTyped, clerks);
            if (clerks && box != typingIn_) echoBoxes_ << box;
            if (!clerks) requestRoom(*box);
        }
        if (clerks) holdEchoes();
    }
    // The labels whose text changed as the clerk typed get no room, and the
    // layout they stand in keeps every control where it is (a label's new
    // size hint would share its row again) until the clerk leaves the box.
    void holdEchoes() {
        for (QLabel* l : window_.findChildren<QLabel*>()) {
            if (l->property(kEchoes).toBool()) continue;
            const QVariant measured = l->property(kMeasured);
            if (!measured.isValid() || measured.toString() == l->text()) continue;
            l->setProperty(kEchoes, true);
            held_ << l;
            QWidget* box = l->parentWidget();
            QLayout* layout = box ? box->layout() : nullptr;
            if (layout && layout->isEnabled() && holds(*layout, l)) {
                layout->setEnabled(false);
                frozen_ << layout;
            }
        }
    }
    void release() {
        for (const QPointer<QLabel>& l : std::exchange(held_, {}))
            if (l) l->setProperty(kEchoes, false);
        for (const QPointer<QLayout>& layout : std::exchange(frozen_, {}))
            if (layout) {
                layout->setEnabled(true);
                layout->invalidate();
            }
        for (const QPointer<QLineEdit>& box : std::exchange(echoBoxes_, {}))
            if (box) box->setProperty(kTyped, false);
        typingIn_ = nullptr;
        requestRoom(window_);
    }

    QWidget& window_;
    bool batchOpen_ = false;
    bool edited_ = false;
    QList<QPointer<QLineEdit>> changed_;
    QPointer<QLineEdit> typingIn_;
    QList<QPointer<QLineEdit>> echoBoxes_;
    QList<QPointer<QLabel>> held_;
    QList<QPointer<QLayout>> frozen_;
    QSize growth_{0, 0};
};

Watcher* watcherOf(QWidget& window) {
    return window.findChild<Watcher*>(QStringLiteral("rurozi_roomWatcher"), Qt::FindDirectChildrenOnly);
}

// Labels of the window's layout give up their ends, the widest first, until
// the layout fits the room.
void labelsGiveUpTheirEnds(QWidget& window, int width) {
    QLayout* l = window.layout();
    if (!l) return;
    for (int round = 0; round < 8; ++round) {
        l->activate();
        int over = l->totalMinimumSize().width() - width;
        if (over <= 0) return;
        std::vector<std::pair<int, QLabel*>> labels;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&window) || label->wordWrap() || !laidOut(*label)) continue;
            const int least =
                label->minimumWidth() > 0 ? label->minimumWidth() : label->minimumSizeHint().width();
            if (least > kLeastLabel) labels.emplace_back(least, label);
        }
        if (labels.empty()) return;
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [least, label] : labels) {
            if (over <= 0) break;
            const int cut = std::min(over, least - kLeastLabel);
            label->setMinimumWidth(least - cut);
            over -= cut;
        }
    }
}

} // namespace

QEvent::Type roomRequestEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void requestRoom(QWidget& control) {
    QWidget* window = control.window();
    if (!window || window->property(kPending).toBool()) return;
    window->setProperty(kPending, true);
    // Ahead of the repaint the change has asked for, so the value shows whole at once.
    QCoreApplication::postEvent(window, new QEvent(roomRequestEvent()), Qt::HighEventPriority);
}

QRect roomOnScreen(const QWidget& window) {
    return screenArea(window).marginsRemoved(frameOf(window));
}

int captionNeed(const QAbstractButton& b) {
    const QString text = b.text();
    if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b) ||
        qobject_cast<const QToolButton*>(&b))
        return b.sizeHint().width();
    const QFontMetrics fm(b.font());
    int w = fm.size(Qt::TextShowMnemonic, text).width();
    const QStyle* s = b.style();
    // The style's margin beside the caption and its frame, on each side.
    w += 2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) +
         2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    if (!b.icon().isNull()) w += b.iconSize().width() + 4;
    if (auto* p = qobject_cast<const QPushButton*>(&b); p && p->menu())
        w += s->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &b);
    return w;
}

void gridFilled(QTableView& grid) {
    grid.setProperty(kGridFilled, true);
}

int designedWidth(const QWidget& w) {
    return w.property(kDesigned).toInt();
}

void cutLabelsAndKeepGrowthOnScreen(QWidget& window, QSize grownBy) {
    // A maximised window is the platform's to place, whatever its frame.
    if (maximised(window)) return;
    const QRect room = roomOnScreen(window);
    labelsGiveUpTheirEnds(window, room.width());
    if (Watcher* w = watcherOf(window)) grownBy += w->takeGrowth();
    // Only a window the program grew is moved, and only as far as it grew:
    // where the clerk put it is the clerk's.
    if (grownBy.width() <= 0 && grownBy.height() <= 0) return;
    const QSize to = window.size().boundedTo(room.size());
    if (to != window.size()) {
        if (window.minimumSize() == window.maximumSize())
            window.setFixedSize(to);
        else {
            window.setMinimumSize(window.minimumSize().boundedTo(to));
            window.resize(to);
        }
    }
    if (!window.isWindow() || !window.isVisible()) return;
    const QRect area = screenArea(window);
    const QRect frame = window.geometry().marginsAdded(frameOf(window));
    QPoint by(0, 0);
    if (frame.right() > area.right()) by.rx() = -std::min(frame.right() - area.right(), grownBy.width());
    if (frame.bottom() > area.bottom()) by.ry() = -std::min(frame.bottom() - area.bottom(), grownBy.height());
    // Never past the left or top edge for it.
    by.rx() = std::max(by.x(), std::min(0, area.left() - frame.left()));
    by.ry() = std::max(by.y(), std::min(0, area.top() - frame.top()));
    if (!by.isNull()) window.move(window.pos() + by);
}

void watchForRoom(QWidget& window) {
    Watcher* watcher = watcherOf(window);
    if (!watcher) watcher = new Watcher(window);
    watcher->watch(window);
}

void fitControlsToTheirJobsAndStretchRows(QWidget& window) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->property(kFitted).toBool()) continue;
        w->setProperty(kFitted, true);
        const bool inLayout = laidOut(*w);
        w->setProperty(kDesigned, inLayout ? w->minimumWidth() : w->width());
        if (!inLayout) continue;
        QSizePolicy policy = w->sizePolicy();
        const bool grows = policy.horizontalPolicy() & QSizePolicy::GrowFlag;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // The label holds the width of its text as the window made it; a
            // longer text later gets its room from widenForValuesShowStartsKeepOnScreen (a value of
            // the program) or none (what the clerk types), never from the
            // layout on its own.
            if (!l->wordWrap() && l->minimumWidth() == 0)
                l->setMinimumWidth(std::max(1, l->minimumSizeHint().width()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty() || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) ||
                qobject_cast<QToolButton*>(b))
                continue;
            // As wide as its caption, or as the window made it where that is more.
            b->setFixedWidth(std::max(captionNeed(*b), b->minimumWidth()));
        } else if (qobject_cast<QAbstractSpinBox*>(w) ||
                   (qobject_cast<QComboBox*>(w) && !static_cast<QComboBox*>(w)->isEditable())) {
            // A date, a number or a choice: as wide as its longest value.
            if (!grows) continue;
            policy.setHorizontalPolicy(QSizePolicy::Fixed);
            w->setSizePolicy(policy);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            fitBoxToItsLength(*e); // a code's box as wide as its greatest length
        }
    }
    // A row whose controls take no spare room gives it to a stretch at its end.
    for (QBoxLayout* row : window.findChildren<QBoxLayout*>()) {
        if (row->property(kStretched).toBool()) continue;
        row->setProperty(kStretched, true);
        if (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)
            continue;
        bool taken = false;
        for (int i = 0; i < row->count() && !taken; ++i) {
            QLayoutItem* item = row->itemAt(i);
            taken =
                item->spacerItem() || (item->expandingDirections() & Qt::Horizontal) || row->stretch(i) > 0;
        }
        if (!taken) row->addStretch();
    }
}

void widenForValuesShowStartsKeepOnScreen(QWidget& window) {
    window.setProperty(kPending, false);
    Watcher* watcher = watcherOf(window);
    QSize grown(0, 0); // by its layout since the last room made
    if (watcher) {
        watcher->settle();
        grown = watcher->takeGrowth();
    }
    const QSize before = window.size();
    Room room(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Measured also while hidden, so that a change while the clerk types is known.
            if (l->property(kEchoes).toBool()) continue;
            l->setProperty(kMeasured, l->text());
            if (!w->isVisibleTo(&window) || l->text().isEmpty() || l->wordWrap()) continue;
            room.widen(*l, l->sizeHint().width());
            continue;
        }
        if (!w->isVisibleTo(&window)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->echoMode() != QLineEdit::Normal || e->text().isEmpty()) continue;
            // What the clerk typed gets no room: the box scrolls, and shows its
            // start when the clerk leaves it.
            if (typedByClerk(*e)) continue;
            QWidget* owner = e->parentWidget();
            const bool inner = qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner);
            const bool whole = inner ? room.widen(*owner, owner->width() + boxNeed(*e) - e->width())
                                     : room.widen(*e, boxNeed(*e));
            if (!whole && !focusInBox(window, *e) && e->cursorPosition() != 0) e->setCursorPosition(0);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setProperty(kMeasured, b->text());
            if (!b->text().isEmpty()) room.widen(*b, captionNeed(*b));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (!c->isEditable() && !c->currentText().isEmpty()) room.widen(*c, comboNeed(*c));
        } else if (auto* g = qobject_cast<QTableView*>(w)) {
            // Only for rows the program put in: a column the clerk widened gets none.
            if (!g->property(kGridFilled).toBool() || (watcher && watcher->typing())) continue;
            g->setProperty(kGridFilled, false);
            if (const int need = gridNeed(*g)) room.widen(*g, need);
        }
    }
    room.growWindow();
    if (watcher) watcher->takeGrowth(); // this pass's own, counted here
    grown += (window.size() - before).expandedTo(QSize(0, 0));
    cutLabelsAndKeepGrowthOnScreen(window, grown);
}

} // namespace platform
