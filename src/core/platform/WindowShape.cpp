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
#include <QHash>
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
#include <utility>

namespace platform {

namespace {

const char* const kLength = "rurozi_valueLength";    // holdsValuesOf: characters
const char* const kFigure = "rurozi_valueFigure";    // holdsFigure: its widest value
const char* const kShown = "rurozi_showsStart";      // the box shows a program's value from its start
const char* const kLeastWidth = "rurozi_leastWidth"; // a grid's least width, once its window opened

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

// The control stands aligned in its place (its row's or its grid cell's):
// Qt keeps it at its own width there, whatever room its place is given.
bool aligned(const QWidget& w) {
    QLayout* l = layoutOf(w);
    return l && (l->itemAt(l->indexOf(&w))->alignment() & Qt::AlignHorizontal_Mask);
}

// The window gave the control the spare room of its row: an expanding size
// policy, or a stretch.
bool takesRoom(const QWidget& w) {
    return (w.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) || stretchedByItsWindow(w);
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
    if (grows || stretchedByItsWindow(w)) {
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

class RoomKeeper;

// The keeper of the layout's spare room, where the shaping gave it one.
RoomKeeper* keeperOf(const QLayout& l);
bool isFiller(const QLayout& l, const QLayoutItem* item);

bool horizontallyAligned(const QLayoutItem& item) {
    return item.alignment() & Qt::AlignHorizontal_Mask;
}

// The window stretched something of the layout: an item of its row, a column
// of its grid, a control by its size policy. Qt gives the room by those.
bool windowStretched(const QLayout& l) {
    if (keeperOf(l)) return false; // the stretches are the shaping's own
    if (auto* row = qobject_cast<const QBoxLayout*>(&l); row && horizontal(*row))
        for (int i = 0; i < row->count(); ++i)
            if (row->stretch(i) > 0) return true;
    if (auto* grid = qobject_cast<const QGridLayout*>(&l))
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->columnStretch(c) > 0) return true;
    for (int i = 0; i < l.count(); ++i)
        if (QLayoutItem* item = l.itemAt(i); item->widget() && !horizontallyAligned(*item) &&
                                             item->widget()->sizePolicy().horizontalStretch() > 0)
            return true;
    return false;
}

bool saysGrows(QLayout& l);

// The item grows with its row or its grid's columns as its window said: a
// control whose size policy expands or stretches, a frame holding what
// grows, a row of its own in which something grows (the shaping's filler
// says nothing there), a spacer of the window's own that expands. A control
// hidden without keeping its room takes none; one aligned in its place keeps
// its own width there.
bool grows(QLayoutItem& item) {
    if (horizontallyAligned(item)) return false;
    if (QLayout* l = item.layout()) return saysGrows(*l);
    // A control or a frame as Qt counts it (a frame whose rows give their room
    // to their ends grows too, as Qt's layouts have it); a spacer.
    if (item.expandingDirections() & Qt::Horizontal) return true;
    const QWidget* w = item.widget();
    return w && !item.isEmpty() && w->sizePolicy().horizontalStretch() > 0;
}

// Something in the layout grows as its window said. In a grid, a row of its
// own that spans columns keeps to them (Qt's grid gives it no room of its own).
bool saysGrows(QLayout& l) {
    if (windowStretched(l)) return true;
    auto* grid = qobject_cast<QGridLayout*>(&l);
    for (int i = 0; i < l.count(); ++i) {
        QLayoutItem* item = l.itemAt(i);
        if (isFiller(l, item) || !grows(*item)) continue;
        if (grid && item->layout()) {
            int r = 0, c = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &r, &c, &rows, &columns);
            if (columns > 1) continue;
        }
        return true;
    }
    return false;
}

// Gives the spare room of a row or a grid whose window stretched nothing to
// what grows there now, whenever the window shows or hides a control: a
// control shown later that grows takes the room. Where nothing grows, a
// filler at the row's end, or an empty column past the grid's last, takes it,
// so that it never opens between two neighbours. In a grid, a control
// spanning columns that grows (a grid, a memo, a frame) takes it in the last
// column it spans: Qt's grid counts only what stands in one column as growing.
class RoomKeeper : public QObject {
public:
    explicit RoomKeeper(QLayout& layout) : QObject(&layout), layout_(&layout) {
        if (auto* row = qobject_cast<QBoxLayout*>(&layout)) {
            filler_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
            row->addItem(filler_);
        } else if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
            fillerColumn_ = grid->columnCount();
            fillerRow_ = grid->rowCount();
        }
        watch(layout);
        spread();
    }

    bool isFiller(const QLayoutItem* item) const {
        if (!item) return false;
        QSpacerItem* spacer = const_cast<QLayoutItem*>(item)->spacerItem();
        return spacer && (spacer == filler_ || spanFillers_.key(spacer, -1) >= 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) spread();
        return false;
    }

private:
    // Every control of the layout and of the rows inside it.
    void watch(QLayout& l) {
        for (int i = 0; i < l.count(); ++i) {
            QLayoutItem* item = l.itemAt(i);
            if (QWidget* w = item->widget()) w->installEventFilter(this);
            if (QLayout* inner = item->layout()) watch(*inner);
        }
    }

    void spread() {
        if (!layout_) return;
        if (auto* row = qobject_cast<QBoxLayout*>(layout_.data())) {
            bool taken = false;
            for (int i = 0; i < row->count() && !taken; ++i)
                taken = !isFiller(row->itemAt(i)) && grows(*row->itemAt(i));
            const int at = row->indexOf(filler_);
            if (at < 0) return;
            filler_->changeSize(0, 0, taken ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                QSizePolicy::Minimum);
            row->setStretch(at, taken ? 0 : 1);
            row->invalidate();
            return;
        }
        auto* grid = qobject_cast<QGridLayout*>(layout_.data());
        if (!grid) return;
        bool single = false;
        QList<int> spans;
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem* item = grid->itemAt(i);
            if (isFiller(item) || !grows(*item)) continue;
            int r = 0, c = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &r, &c, &rows, &columns);
            if (columns == 1)
                single = true;
            else if (item->widget()) // a row of its own spanning columns keeps to them, as in Qt's grid
                spans << c + columns - 1;
        }
        // Qt gives the room to the columns of growing controls; else to the
        // last column of each spanning one, made to grow by a spacer of no
        // height under the grid's rows (no stretch is raised); else past the
        // last column.
        if (single) spans.clear();
        for (int c : std::as_const(spans))
            if (!spanFillers_.contains(c)) {
                auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
                spanFillers_.insert(c, spacer);
                grid->addItem(spacer, fillerRow_, c);
            }
        for (auto it = spanFillers_.cbegin(); it != spanFillers_.cend(); ++it)
            it.value()->changeSize(0, 0,
                                   spans.contains(it.key()) ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                   QSizePolicy::Fixed);
        grid->setColumnStretch(fillerColumn_, single || !spans.isEmpty() ? 0 : 1);
        grid->invalidate();
    }

    QPointer<QLayout> layout_;
    QSpacerItem* filler_ = nullptr;
    int fillerColumn_ = -1;
    int fillerRow_ = -1;
    QHash<int, QSpacerItem*> spanFillers_; // by column
};

RoomKeeper* keeperOf(const QLayout& l) {
    for (QObject* o : l.children())
        if (auto* keeper = dynamic_cast<RoomKeeper*>(o)) return keeper;
    return nullptr;
}

bool isFiller(const QLayout& l, const QLayoutItem* item) {
    const RoomKeeper* keeper = keeperOf(l);
    return keeper && keeper->isFiller(item);
}

// The spare room of a row or a grid goes as Qt's layouts give it: to what
// its window stretched (an item of a row, a grid's column, a control's size
// policy), else to what grows (a grid, a list, a box of long text, a frame
// holding one, a control spanning columns), else to the row's end or past
// the grid's last column, as its controls show and hide (RoomKeeper).
void stretchRows(QWidget& window) {
    for (QBoxLayout* row : layoutsOf<QBoxLayout>(window))
        if (horizontal(*row) && !keeperOf(*row) && !windowStretched(*row)) new RoomKeeper(*row);
    for (QGridLayout* grid : layoutsOf<QGridLayout>(window))
        if (!keeperOf(*grid) && !windowStretched(*grid)) new RoomKeeper(*grid);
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
                // A least height its window gave the rows stays (the header's
                // own is its font's line and margins).
                const int own = rows->fontMetrics().height() +
                                2 * rows->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rows);
                const int least = rows->minimumSectionSize() != own ? rows->minimumSectionSize() : 0;
                rows->setMinimumSectionSize(std::max(least, rowHeight(*g)));
                rows->setDefaultSectionSize(std::max(least, rowHeight(*g)));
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
            // window made its least. A grid of no known columns opens at its
            // least, taken in with the window's preferred size: no least
            // width is raised after it, squeezing a neighbour.
            const int few = kGridFewColumns * g->horizontalHeader()->defaultSectionSize() + around;
            if (need <= 0) need = few;
            const int least = std::max(g->minimumWidth(), std::min(few, need));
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

bool shortValue(const QWidget& control) {
    const int declared = declaredLength(control);
    if (auto* e = qobject_cast<const QLineEdit*>(&control))
        return !longText(declared > 0 ? declared : e->maxLength());
    if (qobject_cast<const QComboBox*>(&control)) return !longText(declared);
    return qobject_cast<const QAbstractSpinBox*>(&control) != nullptr;
}

bool stretchedByItsWindow(const QWidget& control) {
    if (aligned(control)) return false;
    if (control.sizePolicy().horizontalStretch() > 0) return true;
    QLayout* l = layoutOf(control);
    if (auto* row = qobject_cast<QBoxLayout*>(l))
        return horizontal(*row) && !keeperOf(*row) && row->stretch(row->indexOf(&control)) > 0;
    // A column stretched for the long boxes in it leaves a short value's box at its value's width.
    if (auto* grid = qobject_cast<QGridLayout*>(l); grid && !keeperOf(*grid) && !shortValue(control)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(&control), &row, &column, &rows, &columns);
        for (int c = column; c < column + columns; ++c)
            if (grid->columnStretch(c) > 0) return true;
    }
    return false;
}

void growsWithItsColumn(QWidget& control) {
    QSizePolicy policy = control.sizePolicy();
    policy.setHorizontalStretch(1);
    control.setSizePolicy(policy);
}

bool fillerOfTheShaping(const QLayout& layout, const QLayoutItem* item) {
    return isFiller(layout, item);
}

bool partOfAControl(const QWidget& w, const QWidget& window) {
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            // On a scroll area's page (the viewport itself is the area's own part; a
            // widget counts as its own ancestor).
            if (qobject_cast<const QScrollArea*>(area) && &w != area->viewport() &&
                area->viewport()->isAncestorOf(&w))
                continue;
            return true;
        }
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
            qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p))
            return true;
    }
    return false;
}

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
