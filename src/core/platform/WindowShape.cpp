#include "platform/WindowShape.h"

#include "platform/ControlWidths.h"
#include "platform/GridColumns.h"
#include "platform/private/ShapeMarks_p.h"
#include "platform/private/TitleBar_p.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* const kLength = "rurozi_valueLength";    // holdsValuesOf: characters
const char* const kFigure = "rurozi_valueFigure";    // holdsFigure: its widest value
const char* const kShown = "rurozi_showsStart";      // the box shows a program's value from its start
const char* const kLeastWidth = "rurozi_leastWidth"; // a grid's least width, once its window opened

// A part of a control made of several (a grid's bars, header and corner, a
// spin box's or a drop-down's line, a tab bar's arrows, a calendar): sized
// with its control, never on its own. What a scroll area holds is the
// window's own.
bool partOfAControl(const QWidget& w, const QWidget& window) {
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            if (qobject_cast<const QScrollArea*>(area) && area->viewport()->isAncestorOf(&w)) continue;
            return true;
        }
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
            qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p))
            return true;
    }
    return false;
}

// The window's own controls: those of its design, not the parts of one.
QList<QWidget*> controlsOf(QWidget& window) {
    QList<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (!w->isWindow() && !partOfAControl(*w, window)) out << w;
    return out;
}

// The window's own layouts: its own and those of its own controls.
template <class L> QList<L*> layoutsOf(QWidget& window) {
    QList<L*> out;
    for (L* l : window.findChildren<L*>()) {
        const QWidget* owner = l->parentWidget();
        if (owner && (owner == &window || (!owner->isWindow() && !partOfAControl(*owner, window)))) out << l;
    }
    return out;
}

// The layout that holds the widget directly, searched from the layout of its
// parent; nothing for a control placed by hand.
QLayout* layoutOf(const QLayout& layout, const QWidget* w) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == w) return const_cast<QLayout*>(&layout);
        if (const QLayout* inner = item->layout())
            if (QLayout* found = layoutOf(*inner, w)) return found;
    }
    return nullptr;
}

QLayout* layoutOf(const QWidget& w) {
    const QWidget* p = w.parentWidget();
    return p && p->layout() ? layoutOf(*p->layout(), &w) : nullptr;
}

bool laidOut(const QWidget& w) {
    return layoutOf(w) != nullptr;
}

bool horizontal(const QBoxLayout& row) {
    return row.direction() == QBoxLayout::LeftToRight || row.direction() == QBoxLayout::RightToLeft;
}

// The window gave the control a stretch: in its row, or in its size policy.
bool stretched(const QWidget& w) {
    if (w.sizePolicy().horizontalStretch() > 0) return true;
    auto* row = qobject_cast<QBoxLayout*>(layoutOf(w));
    return row && horizontal(*row) && row->stretch(row->indexOf(&w)) > 0;
}

// The window gave the control the spare room of its row: an expanding size
// policy, or a stretch.
bool takesRoom(const QWidget& w) {
    return (w.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) || stretched(w);
}

bool maximised(const QWidget& window) {
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (!window.isWindow() || frame == inner) return QMargins(0, kTitleBarHeight, 0, 0);
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

QRect screenArea(const QWidget& window) {
    const QScreen* s = window.screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, kScreenWidth, kScreenHeight);
}

// The width of what the control was declared to hold, as text in its font:
// its figure's widest value, or `length` characters of a code; 0 where
// nothing was declared.
int declaredTextWidth(const QWidget& w, int length) {
    if (const QString figure = w.property(kFigure).toString(); !figure.isEmpty())
        return int(std::ceil(QFontMetricsF(w.font()).horizontalAdvance(figure))) + 2;
    if (length <= 0) return 0;
    // A twentieth more than the average, for a value of wide letters, as a box of a code has.
    return int(std::ceil(std::min(length, kLongestLine) * codeCharacter(w.font()) * 1.05));
}

// Fixes the control's width to its job: a control that takes the spare room
// of its row (or that its window stretched) keeps at least its job's width
// and grows as its window said, or else as one that expands; any other is
// that wide.
void fixWidth(QWidget& w, int job, bool grows) {
    job = std::max(job, w.minimumWidth());
    if (w.maximumWidth() < job) job = w.maximumWidth(); // the window's own greatest width
    QSizePolicy policy = w.sizePolicy();
    if (grows || stretched(w)) {
        w.setMinimumWidth(job);
        if (!takesRoom(w)) {
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
            w.setSizePolicy(policy);
        }
    } else {
        w.setFixedWidth(job);
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
        w.setSizePolicy(policy);
        // In a grid of rows and columns it stands at the left of its cell, so
        // that its fixed width does not hold its column back from the room the
        // column is given.
        if (auto* grid = qobject_cast<QGridLayout*>(layoutOf(w));
            grid && !(grid->itemAt(grid->indexOf(&w))->alignment() & Qt::AlignHorizontal_Mask))
            grid->setAlignment(&w, grid->itemAt(grid->indexOf(&w))->alignment() | Qt::AlignLeft);
    }
}

void fixWidth(QWidget& w, int job) {
    fixWidth(w, job, takesRoom(w));
}

// The text a plain label shows on one line, or nothing where it shows
// something else (rich text, a picture, several lines, an access key).
QString plainLine(const QLabel& l) {
    if (l.wordWrap() || !l.pixmap().isNull() || l.buddy()) return {};
    if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text())))
        return {};
    const QString t = l.text();
    if (t.contains(QLatin1Char('\n'))) return {};
    return t;
}

// Where a label draws its text, as the label itself lays it out.
QRect textRect(const QLabel& l) {
    QRect r = l.contentsRect();
    const int m = l.margin();
    r.adjust(m, m, -m, -m);
    int indent = l.indent();
    if (indent < 0 && l.frameWidth() > 0)
        indent = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (indent > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
        if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
        if (a & Qt::AlignRight) r.setRight(r.right() - indent);
    }
    return r;
}

bool cut(const QLabel& l, QString* whole = nullptr) {
    const QString t = plainLine(l);
    if (t.isEmpty()) return false;
    if (whole) *whole = t;
    return l.fontMetrics().horizontalAdvance(t) > textRect(l).width();
}

// A label whose text is longer than the label shows its start with an
// ellipsis, and the whole text as its tooltip.
class LabelElider : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* l = qobject_cast<QLabel*>(o);
        if (!l) return false;
        if (e->type() == QEvent::Paint) {
            QString whole;
            if (!cut(*l, &whole)) return false;
            QPainter p(l);
            if (l->frameShape() != QFrame::NoFrame) {
                QStyleOptionFrame opt;
                opt.initFrom(l);
                opt.rect = l->frameRect();
                opt.frameShape = l->frameShape();
                opt.lineWidth = l->lineWidth();
                opt.midLineWidth = l->midLineWidth();
                if (l->frameShadow() == QFrame::Sunken)
                    opt.state |= QStyle::State_Sunken;
                else if (l->frameShadow() == QFrame::Raised)
                    opt.state |= QStyle::State_Raised;
                l->style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, l);
            }
            const QRect r = textRect(*l);
            const QString shown = l->fontMetrics().elidedText(whole, Qt::ElideRight, r.width());
            l->style()->drawItemText(&p, r, QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                                     l->palette(), l->isEnabled(), shown, l->foregroundRole());
            return true;
        }
        if (e->type() == QEvent::ToolTip && l->toolTip().isEmpty()) {
            QString whole;
            if (!cut(*l, &whole)) return false;
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), whole, l);
            return true;
        }
        return false;
    }
};

LabelElider* elider() {
    static QPointer<LabelElider> one;
    if (!one) one = new LabelElider(QCoreApplication::instance());
    return one;
}

// The width the drop-down needs to show a text of `text` px beside its arrow.
int comboAround(const QComboBox& c, int text) {
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    const QSize content(text, c.fontMetrics().height());
    return c.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, &c).width();
}

// The width the drop-down needs for its longest entry, beside its arrow.
int comboNeed(const QComboBox& c) {
    int text = 0;
    const QFontMetrics fm(c.font());
    for (int i = 0; i < c.count(); ++i)
        text = std::max(text, fm.horizontalAdvance(c.itemText(i)));
    if (c.isEditable()) text = std::max(text, fm.horizontalAdvance(c.currentText()));
    return std::max(c.sizeHint().width(), comboAround(c, text + fm.horizontalAdvance(QLatin1Char('x'))));
}

// The spare room of a row or a grid goes as Qt's layouts give it: to what
// its window stretched, else to what expands (a grid, a list, a box of long
// text, a frame holding one). Where nothing in it takes the room, a stretch
// at the row's end or an empty column after the grid's last takes it, so
// that it never opens between two neighbours: a label and its box, a box and
// its unit.
void stretchRows(QWidget& window) {
    for (QBoxLayout* row : layoutsOf<QBoxLayout>(window)) {
        if (!horizontal(*row)) continue;
        row->invalidate();
        bool taken = row->expandingDirections() & Qt::Horizontal;
        for (int i = 0; i < row->count() && !taken; ++i)
            taken = row->stretch(i) > 0;
        if (!taken) row->addStretch(1);
    }
    for (QGridLayout* grid : layoutsOf<QGridLayout>(window)) {
        grid->invalidate();
        bool taken = grid->expandingDirections() & Qt::Horizontal;
        for (int c = 0; c < grid->columnCount() && !taken; ++c)
            taken = grid->columnStretch(c) > 0;
        if (!taken) grid->setColumnStretch(grid->columnCount(), 1);
    }
}

// A long text (a name of more than 50 characters, a comment): its box takes
// the spare room of its row.
bool longText(int length) {
    return length > kLongestLine;
}

// The width a label needs to show text of `text` px: its frame, margin and
// indent around it.
int labelAround(const QLabel& l, int text) {
    return text + std::max(0, l.width() - textRect(l).width());
}

// Each control the width of its job, fixed; the grids at the width of the
// columns they show, for the window's preferred size.
void fitControls(QWidget& window) {
    for (QWidget* w : controlsOf(window)) {
        w->ensurePolished();
        const int declared = declaredLength(*w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->installEventFilter(elider());
            if (!laidOut(*l) || l->wordWrap() || !l->pixmap().isNull()) continue;
            if (declared > 0) {
                // A label of values: as wide as what it holds, whatever it holds now.
                const int job = labelAround(*l, declaredTextWidth(*l, declared));
                fixWidth(*l, job, longText(declared));
            } else if (l->text().isEmpty()) {
                fixWidth(*l, labelAround(*l, declaredTextWidth(*l, kValueLength)), false);
            } else {
                fixWidth(*l, l->minimumSizeHint().width()); // a caption
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!laidOut(*b)) continue;
            const bool captioned = !b->text().isEmpty() && !qobject_cast<QCheckBox*>(b) &&
                                   !qobject_cast<QRadioButton*>(b) && !qobject_cast<QToolButton*>(b);
            fixWidth(*b, captioned ? captionNeed(*b) : b->sizeHint().width());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Values declared: what it holds; else its entries, as its design lists them.
            const int job = declared > 0 ? std::max(c->minimumSizeHint().width(),
                                                    comboAround(*c, declaredTextWidth(*c, declared)))
                                         : comboNeed(*c);
            if (laidOut(*c)) fixWidth(*c, job, declared > 0 ? longText(declared) : takesRoom(*c));
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            if (laidOut(*s)) fixWidth(*s, s->sizeHint().width(), false);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (laidOut(*e)) {
                const int length = declared > 0 ? declared : e->maxLength();
                if (!longText(length)) {
                    // A code, a flag, a figure: as wide as what it takes, fixed.
                    const QString figure = e->property(kFigure).toString();
                    const int job = figure.isEmpty() ? lengthNeed(*e, length)
                                                     : boxNeed(*e, declaredTextWidth(*e, declared));
                    fixWidth(*e, job, false);
                } else if (declared > 0) {
                    // Long text: the spare room of its row, at least a line of a code.
                    fixWidth(*e, lengthNeed(*e, kLongestLine), true);
                }
            }
            // A value the program puts in shows from its first character; the
            // clerk's own typing and cursor are left alone.
            if (!e->property(kShown).toBool()) {
                e->setProperty(kShown, true);
                QPointer<QLineEdit> box(e);
                QObject::connect(e, &QLineEdit::textChanged, e, [box] {
                    // Typing marks the box modified, a value set by the program does not.
                    if (box && !box->isModified() && !box->hasFocus() && box->cursorPosition() != 0)
                        box->setCursorPosition(0);
                });
                if (!e->hasFocus()) e->setCursorPosition(0);
            }
        } else if (auto* g = qobject_cast<QTableView*>(w)) {
            // Cells keep one line, and rows are that line high; a longer value
            // scrolls with its column. A grid whose window set its rows' height
            // keeps it, and its word wrap with it.
            QHeaderView* rows = g->verticalHeader();
            if (rows->defaultSectionSize() ==
                rows->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, rows)) {
                g->setWordWrap(false);
                rows->setMinimumSectionSize(rowHeight(*g));
                rows->setDefaultSectionSize(rowHeight(*g));
            }
            keepColumnsFitted(*g);
            if (!laidOut(*g)) continue;
            int below = kGridFewRows * rowHeight(*g) + 2 * g->frameWidth();
            if (!g->horizontalHeader()->isHidden()) below += g->horizontalHeader()->sizeHint().height();
            if (g->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                below += g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
            g->setMinimumHeight(std::min(std::max(g->minimumHeight(), below), g->maximumHeight()));
            int around = 2 * g->frameWidth();
            if (!g->verticalHeader()->isHidden()) around += g->verticalHeader()->sizeHint().width();
            if (g->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                around += g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
            // Every column in sight, as fitted to the rows it opens with or as
            // its window reserved them for rows to come.
            int need = g->model() && g->horizontalHeader()->length() > 0
                           ? g->horizontalHeader()->length() + around
                           : 0;
            need = std::max(need, g->property(marks::kReservedColumns).toInt());
            // Its least: a few columns, never more than it needs; or what its
            // window made its least.
            const int few = kGridFewColumns * g->horizontalHeader()->defaultSectionSize() + around;
            const int least = std::max(g->minimumWidth(), need > 0 ? std::min(few, need) : few);
            g->setProperty(kLeastWidth, least);
            if (need > g->minimumWidth() && g->maximumWidth() >= need) g->setMinimumWidth(need);
        }
    }
}

// The sizes each layout keeps of its controls measured anew: a frame's are
// those of what it holds, which a layout of a window not shown yet does not
// take in by itself.
void measureAnew(QWidget& window) {
    QList<QWidget*> controls = controlsOf(window);
    // The innermost first, so each frame is measured from its controls' new sizes.
    std::reverse(controls.begin(), controls.end());
    for (QWidget* w : controls)
        w->updateGeometry();
    for (QLayout* l : layoutsOf<QLayout>(window))
        l->invalidate();
}

// The grids down to their least widths, once the window's preferred size is known.
void gridsToTheirLeast(QWidget& window) {
    for (QWidget* w : controlsOf(window))
        if (const QVariant least = w->property(kLeastWidth); least.isValid() && qobject_cast<QTableView*>(w))
            w->setMinimumWidth(std::min(least.toInt(), w->maximumWidth()));
    measureAnew(window);
}

// Every control shown as the window opens keeps its room while hidden: one
// its window hides as it works leaves the others where they stand. The pages
// of a stack come and go with it.
void keepRooms(QWidget& window) {
    for (QWidget* w : controlsOf(window)) {
        if (w->isHidden() || !laidOut(*w) || qobject_cast<QStackedLayout*>(layoutOf(*w))) continue;
        keepsRoomWhileHidden(*w);
    }
}

int titleNeed(const QWidget& window) {
    return widthForTitle(window.windowTitle());
}

// The lowest point of the main window's menu bar and toolbars on the screen,
// or the top of the screen's area where there is no main window in sight.
int belowMainBars(const QWidget& window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &window || !top->isVisible() || top->isMinimized()) continue;
        int bottom = -1;
        for (QWidget* bar : top->findChildren<QWidget*>())
            if ((qobject_cast<QMenuBar*>(bar) || qobject_cast<QToolBar*>(bar)) && bar->isVisible())
                bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
        if (bottom >= 0) return bottom;
    }
    return screenArea(window).top();
}

void placeOnScreen(QWidget& window, bool placedByCode) {
    const QRect area = screenArea(window);
    const QMargins frame = frameOf(window);
    const QSize outer = window.size().grownBy(frame);
    QPoint at = window.pos(); // the frame's top left corner
    if (!placedByCode) {
        // Clear of the main window's menu bar and toolbar where the screen has
        // the room, else as high as it must; across the middle of the screen.
        at.setX(area.left() + (area.width() - outer.width()) / 2);
        const int below = belowMainBars(window);
        at.setY(below + outer.height() <= area.bottom() + 1 ? below : area.bottom() + 1 - outer.height());
    }
    // Wholly on the screen.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    window.move(at);
}

bool frameKnown(const QWidget& window) {
    return window.frameGeometry() != window.geometry();
}

// Keeps the window wholly on the screen as it first shows, and again as its
// frame comes known, till it is first active: a window manager frames a
// window as it maps it, so its borders and title bar may come after the show.
// Afterwards only the clerk moves it.
class FrameWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* window = qobject_cast<QWidget*>(o);
        if (!window || busy_) return false;
        const bool shows = e->type() == QEvent::Show && !e->spontaneous();
        const bool active = e->type() == QEvent::WindowActivate;
        if (!shows && !(shown_ && (active || e->type() == QEvent::Move || e->type() == QEvent::Resize)))
            return false;
        shown_ = true;
        busy_ = true;
        keepWhollyOnScreen(*window);
        busy_ = false;
        if (active || frameKnown(*window)) {
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    bool shown_ = false;
    bool busy_ = false;
};

} // namespace

void keepWhollyOnScreen(QWidget& window) {
    if (!window.isWindow() || maximised(window)) return;
    const QRect room = roomOnScreen(window);
    if (window.width() > room.width() || window.height() > room.height()) {
        const QSize to = window.size().boundedTo(room.size());
        if (window.minimumSize() == window.maximumSize())
            window.setFixedSize(to);
        else {
            window.setMinimumSize(window.minimumSize().boundedTo(to));
            window.resize(to);
        }
    }
    placeOnScreen(window, true);
}

void holdsFigure(QWidget& control, Figure figure) {
    control.setProperty(kFigure, widestFigure(figure));
    control.setProperty(kLength, QVariant());
}

QString widestFigure(Figure figure) {
    switch (figure) {
    case Figure::Amount:
        return QStringLiteral("Rp 9,999,999,999,999");
    case Figure::Quantity:
        return QStringLiteral("99,999,999.99");
    case Figure::Count:
        return QStringLiteral("9,999,999,999");
    case Figure::Percent:
        return QStringLiteral("99,999.99 %");
    case Figure::Date:
        return QStringLiteral("28/12/2026");
    case Figure::DateTime:
        return QStringLiteral("28/12/2026 23:59:59");
    case Figure::Time:
        return QStringLiteral("23:59:59");
    case Figure::Page:
        return QStringLiteral("Page 99,999 of 99,999");
    }
    return {};
}

int declaredLength(const QWidget& control) {
    if (const QString figure = control.property(kFigure).toString(); !figure.isEmpty())
        return int(figure.size());
    return control.property(kLength).toInt();
}

void keepsRoomWhileHidden(QWidget& control) {
    QSizePolicy policy = control.sizePolicy();
    if (policy.retainSizeWhenHidden()) return;
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
}

void holdsValuesOf(QWidget& control, int length) {
    control.setProperty(kLength, length);
    control.setProperty(kFigure, QVariant());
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

void shapeAtOpen(QWidget& window) {
    // What the window's own code set before it shows is its design.
    const bool sizedByCode = window.testAttribute(Qt::WA_Resized);
    const bool placedByCode = window.testAttribute(Qt::WA_Moved);
    window.ensurePolished();
    fitControls(window);
    stretchRows(window);
    keepRooms(window);
    if (!window.isWindow()) {
        gridsToTheirLeast(window);
        return;
    }
    // A window that opens maximised is shaped in the frame it is restored to,
    // then maximised again.
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect room = roomOnScreen(window);
    const bool fixed = window.minimumSize() == window.maximumSize() && window.minimumWidth() > 0;
    if (QLayout* l = window.layout(); l && !fixed) {
        // Its preferred size: every grid's columns in sight.
        measureAnew(window);
        l->activate();
        QSize size = sizedByCode ? window.size().expandedTo(l->totalMinimumSize())
                                 : l->totalSizeHint().expandedTo(l->totalMinimumSize());
        size.setWidth(std::max(size.width(), titleNeed(window)));
        size = size.boundedTo(room.size());
        // Its least size: the grids a few columns wide, scrolling the rest
        // (the layout keeps a least size the window's code set).
        gridsToTheirLeast(window);
        l->activate();
        const QSize least = window.minimumSize().boundedTo(room.size());
        // The window's own from now on: its layout places the controls inside
        // the frame it has and no longer sets its least size, so a control
        // shown, hidden or asking for more room later moves no frame. A
        // constraint the window's code set stays.
        if (l->sizeConstraint() == QLayout::SetDefaultConstraint) {
            l->setSizeConstraint(QLayout::SetNoConstraint);
            window.setMinimumSize(least);
        }
        window.resize(size.expandedTo(least));
    } else {
        gridsToTheirLeast(window);
        if (!fixed && window.width() < titleNeed(window)) {
            window.resize(std::min(titleNeed(window), room.width()), window.height());
        } else if (fixed) {
            // A window of a fixed size as wide as its title needs, and no larger than the screen.
            const int wide = std::max(window.width(), std::min(titleNeed(window), room.width()));
            window.setFixedSize(QSize(wide, window.height()).boundedTo(room.size()));
        }
    }
    placeOnScreen(window, placedByCode);
    window.installEventFilter(new FrameWatch(&window));
    // The platform's window, made already where the code maximised it, takes
    // that frame now: a hidden widget's own is handed over only as it shows.
    if (QWindow* platformWindow = window.windowHandle()) {
        platformWindow->setFramePosition(window.pos());
        platformWindow->resize(window.size());
    }
    window.setWindowState(state);
}

} // namespace platform
