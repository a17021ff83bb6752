#include "platform/WindowShape.h"

#include "platform/ControlWidths.h"
#include "platform/GridColumns.h"
#include "platform/private/TitleBar_p.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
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
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* const kLength = "rurozi_valueLength";     // holdsValuesOf
const char* const kShown = "rurozi_showsStart";       // the box shows a program's value from its start
const char* const kDesigned = "rurozi_designedWidth"; // a width its window gave it beyond its job

// Where the frame of a window is not known yet (not shown, or a platform that
// draws none), a title bar is assumed above it.
constexpr int kTitleBar = 30;
// A value label that was given no length and opens empty holds a figure or a
// short name: this many characters.
constexpr int kValueLabel = 20;
// The least room either side of a grid's columns a window leaves.
constexpr int kAroundGrid = 60;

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

// The window gave the control the spare room of its row: an expanding size
// policy, or a stretch factor in its row.
bool takesRoom(const QWidget& w) {
    if (w.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) return true;
    auto* row = qobject_cast<QBoxLayout*>(layoutOf(w));
    return row && row->stretch(row->indexOf(&w)) > 0 &&
           (row->direction() == QBoxLayout::LeftToRight || row->direction() == QBoxLayout::RightToLeft);
}

bool maximised(const QWidget& window) {
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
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

// The width of `length` characters of a code in the control's font, with a
// label's margins.
int charactersWide(const QWidget& w, int length) {
    return int(std::ceil(length * codeCharacter(w.font()))) + 4;
}

// Fixes the control's width to its job: a control that takes the spare room
// of its row keeps it, at least its job's width, and no longer asks for more
// as its text changes (its size hint is ignored); any other is that wide.
void fixWidth(QWidget& w, int job, bool grows) {
    if (w.minimumWidth() > job) w.setProperty(kDesigned, w.minimumWidth());
    job = std::max(job, w.minimumWidth());
    if (w.maximumWidth() < job) job = w.maximumWidth(); // the window's own greatest width
    QSizePolicy policy = w.sizePolicy();
    if (grows) {
        w.setMinimumWidth(job);
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        policy.setHorizontalStretch(std::max<int>(policy.horizontalStretch(), 1));
        w.setSizePolicy(policy);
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

// A row whose controls take no spare room gives it to a stretch at its end,
// so that nothing opens between a label and its box.
void stretchRows(QWidget& window) {
    for (QBoxLayout* row : window.findChildren<QBoxLayout*>()) {
        if (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)
            continue;
        bool taken = false;
        for (int i = 0; i < row->count() && !taken; ++i) {
            QLayoutItem* item = row->itemAt(i);
            taken = item->spacerItem() || (item->expandingDirections() & Qt::Horizontal) ||
                    row->stretch(i) > 0 ||
                    (item->widget() && item->widget()->sizePolicy().horizontalStretch() > 0);
        }
        if (!taken) row->addStretch();
    }
    for (QGridLayout* grid : window.findChildren<QGridLayout*>()) {
        bool taken = false;
        for (int c = 0; c < grid->columnCount() && !taken; ++c)
            taken = grid->columnStretch(c) > 0;
        // A control of one column that takes room takes its column's; one
        // spanning several (a grid under a row of captions) takes the room in
        // the first of them, so that its captions stay beside their values.
        int spanned = -1;
        for (int i = 0; i < grid->count() && !taken; ++i) {
            QLayoutItem* item = grid->itemAt(i);
            const bool grows = (item->expandingDirections() & Qt::Horizontal) ||
                               (item->widget() && item->widget()->sizePolicy().horizontalStretch() > 0);
            if (!grows) continue;
            int r = 0, c = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &r, &c, &rows, &columns);
            if (columns == 1)
                taken = true;
            else if (spanned < 0)
                spanned = c;
        }
        if (taken) continue;
        // Else an empty column at the end takes it.
        grid->setColumnStretch(spanned >= 0 ? spanned : grid->columnCount(), 1);
    }
}

// Each control the width of its job, fixed.
void fitControls(QWidget& window) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        w->ensurePolished();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->installEventFilter(elider());
            if (!laidOut(*l) || l->wordWrap() || !l->pixmap().isNull()) continue;
            const int length = l->property(kLength).toInt();
            if (length > 0) {
                fixWidth(*l, std::max(l->minimumSizeHint().width(),
                                      charactersWide(*l, std::min(length, kLongestCode))));
            } else if (l->text().isEmpty()) {
                // A label the program fills later: room for a value, and the
                // spare room of its place where there is any.
                fixWidth(*l, charactersWide(*l, kValueLabel), true);
            } else {
                fixWidth(*l, l->minimumSizeHint().width()); // a caption
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!laidOut(*b)) continue;
            const bool captioned = !b->text().isEmpty() && !qobject_cast<QCheckBox*>(b) &&
                                   !qobject_cast<QRadioButton*>(b) && !qobject_cast<QToolButton*>(b);
            fixWidth(*b, captioned ? captionNeed(*b) : b->sizeHint().width());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            int job = comboNeed(*c);
            if (const int length = c->property(kLength).toInt(); length > 0)
                job = std::max(job, comboAround(*c, charactersWide(*c, std::min(length, kLongestCode))));
            if (laidOut(*c)) fixWidth(*c, job);
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            if (laidOut(*s)) fixWidth(*s, s->sizeHint().width());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QWidget* owner = e->parentWidget();
            if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner))
                continue;
            if (laidOut(*e)) {
                fitBoxToItsLength(*e); // a code's box as wide as its greatest length
                if (const int length = e->property(kLength).toInt();
                    length > 0 && e->maxLength() > kLongestCode)
                    e->setMinimumWidth(
                        std::max(e->minimumWidth(), lengthNeed(*e, std::min(length, kLongestCode))));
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
            // Cells keep one line; a longer value scrolls with its column.
            g->setWordWrap(false);
            keepColumnsFitted(*g);
            if (!laidOut(*g) || !g->model()) continue;
            const int columns = g->horizontalHeader()->length();
            if (columns <= 0) continue;
            int need = columns + 2 * g->frameWidth();
            if (!g->verticalHeader()->isHidden()) need += g->verticalHeader()->sizeHint().width();
            if (g->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                need += g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
            need = std::min(need, roomOnScreen(window).width() - kAroundGrid);
            if (need > g->minimumWidth() && g->maximumWidth() >= need) g->setMinimumWidth(need);
        }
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

int designedWidth(const QWidget& control) {
    return control.property(kDesigned).toInt();
}

void holdsValuesOf(QWidget& control, int length) {
    control.setProperty(kLength, length);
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
    if (!window.isWindow() || maximised(window)) return;
    const QRect room = roomOnScreen(window);
    const bool fixed = window.minimumSize() == window.maximumSize() && window.minimumWidth() > 0;
    if (QLayout* l = window.layout(); l && !fixed) {
        l->activate();
        const QSize least = l->totalMinimumSize();
        QSize size = sizedByCode ? window.size().expandedTo(least) : l->totalSizeHint().expandedTo(least);
        size.setWidth(std::max(size.width(), titleNeed(window)));
        size = size.boundedTo(room.size());
        // Fixed from now on: a control that later asks for more room does not
        // grow the window; only the clerk sizes it.
        window.setMinimumSize(least.boundedTo(room.size()));
        window.resize(size);
    } else if (!fixed && window.width() < titleNeed(window)) {
        window.resize(std::min(titleNeed(window), room.width()), window.height());
    } else if (fixed) {
        // A window of a fixed size as wide as its title needs, and no larger than the screen.
        const int wide = std::max(window.width(), std::min(titleNeed(window), room.width()));
        window.setFixedSize(QSize(wide, window.height()).boundedTo(room.size()));
    }
    placeOnScreen(window, placedByCode);
}

} // namespace platform
