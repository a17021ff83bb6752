#include "WindowChecks.h"

#include "ChartLabels.h"
#include "Declarations.h"
#include "FigureTexts.h"
#include "controls/XP_ProgressBar.h"
#include "platform/ControlWidths.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/WindowShape.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <cmath>

namespace testsupport {

QString nameOf(const QWidget& w) {
    if (auto* f = qobject_cast<const platform::Form*>(&w); f && !f->formName().isEmpty())
        return f->formName();
    return controlName(w);
}

QString controlName(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

namespace {

// The least room beside a button's caption on each side, and what a button,
// date box or drop-down is allowed beside its text before it is too wide.
constexpr int kButtonRoom = 4;

// The style option a widget paints itself with (the builders are protected).
template <class W, class... A> void styleOptionOf(const W& w, A... args) {
    struct Open : W {
        static auto builder() { return &Open::initStyleOption; }
    };
    (w.*Open::builder())(args...);
}

// An "&" that marks an access key: before a character other than a space or
// another "&".
bool hasAccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'&') {
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            if (!text[i + 1].isSpace()) return true;
        }
    return false;
}

bool isRich(const QLabel& l) {
    return l.textFormat() == Qt::RichText ||
           (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
}

// The part of the widget's rectangle (in its own coordinates) that shows: cut
// by every box around it up to the window. What a scroll area holds counts
// whole, as its bars bring it into sight.
QRect seenRect(const QWidget& w, const QWidget& window) {
    QRect r = w.rect();
    QPoint at(0, 0); // the widget's origin in the current box's coordinates
    for (const QWidget* c = &w; c != &window && c->parentWidget(); c = c->parentWidget()) {
        const QWidget* box = c->parentWidget();
        if (auto* sa = qobject_cast<const QScrollArea*>(box->parentWidget()); sa && sa->viewport() == box)
            break;
        at += c->pos();
        r &= box->rect().translated(-at);
    }
    return r;
}

// The screen the window stands on, less what its bars take.
QRect screenArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, kScreenWidth, kFreeHeight);
}

// The window with its frame. Where the platform draws less than the clerks'
// desktop (none, or a line), the desktop's frame stands where the platform's
// does (a window's place is its frame's) and holds the window with the
// desktop's title bar and border. A maximised window's title bar stands
// inside its frame.
QRect frameRect(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ||
        inside.top() - frame.top() >= kTitleBar)
        return frame;
    return QRect(frame.topLeft(), inside.size() + QSize(2 * kFrameBorder, kTitleBar + kFrameBorder));
}

// Width of a text as a line of the toolkit's layout lays it out, rounded up.
int textWidth(const QString& text, const QFont& font) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// Size of a (possibly several-line) text drawn with the given flags.
QSize textSize(const QString& text, const QFont& font, int flags) {
    return QFontMetrics(font).size(flags, text);
}

// Hovering over the label shows its whole text as a tooltip.
bool elidesWithItsTooltip(QLabel& l, const QString& text) {
    if (l.toolTip() == text) return true;
    const QPoint at = l.rect().center();
    QHelpEvent e(QEvent::ToolTip, at, l.mapToGlobal(at));
    QApplication::sendEvent(&l, &e);
    const bool whole = QToolTip::isVisible() && QToolTip::text() == text;
    QToolTip::hideText();
    return whole;
}

class TextCheck {
public:
    TextCheck(QWidget& window, QStringList& out) : window_(window), out_(out) {}

    // The text needs `need` and is drawn in `area` (the widget's coordinates).
    void fits(const QWidget& w, const char* what, const QString& text, QSize need, QRect area) {
        const QRect room = area & seenRect(w, window_);
        if (need.width() <= room.width() && need.height() <= room.height()) return;
        out_ << QStringLiteral("%1: %2 %3 shows \"%4\" cut: it needs %5 x %6 px and has %7 x %8")
                    .arg(nameOf(window_), QLatin1String(what), controlName(w), text)
                    .arg(need.width())
                    .arg(need.height())
                    .arg(std::max(0, room.width()))
                    .arg(std::max(0, room.height()));
    }

    void label(QLabel& l) {
        const QString text = l.text();
        if (text.isEmpty()) return;
        QRect area = l.contentsRect();
        const int margin = l.margin();
        area.adjust(margin, margin, -margin, -margin);
        const Qt::Alignment align = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
        int indent = l.indent();
        if (indent < 0 && l.frameWidth()) indent = l.fontMetrics().horizontalAdvance(u'x') / 2 - margin;
        if (indent > 0) {
            if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
            if (align & Qt::AlignRight) area.setRight(area.right() - indent);
        }
        QSize need;
        if (isRich(l)) {
            QTextDocument doc;
            doc.setDefaultFont(l.font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l.wordWrap()) {
                doc.setTextWidth(area.width());
                need = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
            } else {
                QTextOption o = doc.defaultTextOption();
                o.setWrapMode(QTextOption::NoWrap);
                doc.setDefaultTextOption(o);
                need = doc.size().toSize();
            }
        } else {
            const int flags = Qt::TextExpandTabs | (l.buddy() ? Qt::TextShowMnemonic : 0);
            if (l.wordWrap())
                need = l.fontMetrics()
                           .boundingRect(QRect(0, 0, std::max(1, area.width()), 1 << 20),
                                         flags | Qt::TextWordWrap | Qt::AlignLeft, text)
                           .size();
            else
                need = textSize(text, l.font(), flags);
        }
        // A text longer than a line shows whole (a note, an address) may end
        // with an ellipsis where the label shows it whole as its tooltip; the
        // label still shows the longest one-line text's worth of it. Any other
        // text shows whole: a figure or a name cut short misleads the clerk.
        if (!isRich(l) && !l.wordWrap() && need.width() > area.width() && text.size() > kLongestOneLine &&
            elidesWithItsTooltip(l, text))
            need.setWidth(textWidth(text.left(kLongestOneLine) + QChar(0x2026), l.font()));
        fits(l, "label", text, need, area);
    }

    void box(QLineEdit& e) {
        if (e.echoMode() != QLineEdit::Normal || e.text().isEmpty()) return;
        QStyleOptionFrame opt;
        styleOptionOf(e, &opt);
        QRect area = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
        area = area.marginsRemoved(e.textMargins());
        area.adjust(2, 0, -2, 0); // the box's own margin beside its text
        // Wider than the line, the text scrolls: its start or its end is out of
        // sight. Only a text longer than a line shows whole may scroll, its
        // longest one-line text's worth in sight.
        const QSize need(textWidth(e.displayText().left(kLongestOneLine), e.font()),
                         e.fontMetrics().height());
        fits(e, "box", e.displayText(), need, area);
    }

    void comboBox(QComboBox& c) {
        if (c.isEditable() || c.currentText().isEmpty()) return; // an editable one is a box
        QStyleOptionComboBox opt;
        styleOptionOf(c, &opt);
        QRect area = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
        area.adjust(1, 0, -1, 0);
        if (!opt.currentIcon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
        fits(c, "drop-down", c.currentText(), textSize(c.currentText(), c.font(), Qt::TextSingleLine), area);
    }

    void button(QAbstractButton& b) {
        const QString text = b.text();
        if (text.isEmpty()) return;
        QRect area;
        const QSize need = textSize(text, b.font(), Qt::TextShowMnemonic);
        QStyle* s = b.style();
        if (auto* p = qobject_cast<QPushButton*>(&b)) {
            QStyleOptionButton opt;
            styleOptionOf(*p, &opt);
            area = s->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
            if (!opt.icon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
            if (opt.features & QStyleOptionButton::HasMenu)
                area.setRight(area.right() - s->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, p));
        } else if (auto* c = qobject_cast<QCheckBox*>(&b)) {
            QStyleOptionButton opt;
            styleOptionOf(*c, &opt);
            area = s->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
            if (!opt.icon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
        } else if (auto* r = qobject_cast<QRadioButton*>(&b)) {
            QStyleOptionButton opt;
            styleOptionOf(*r, &opt);
            area = s->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
            if (!opt.icon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
        } else if (auto* t = qobject_cast<QToolButton*>(&b)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return;
            QStyleOptionToolButton opt;
            styleOptionOf(*t, &opt);
            area = s->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, t);
            const int frame = s->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t);
            area.adjust(frame, frame, -frame, -frame);
            if (!t->icon().isNull() && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                area.setLeft(area.left() + opt.iconSize.width() + 4);
            if (!t->icon().isNull() && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                area.setTop(area.top() + opt.iconSize.height());
        } else {
            area = b.rect().adjusted(2, 2, -2, -2); // a button that draws itself: inside its edge
        }
        fits(b, "button", text, need, area);
    }

    void groupBox(QGroupBox& g) {
        if (g.title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        styleOptionOf(g, &opt);
        const QRect area = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
        // A blank after the title takes no ink.
        const QString title = QString(g.title()).remove(QRegularExpression(QStringLiteral("\\s+$")));
        fits(g, "frame", g.title(), textSize(title, g.font(), Qt::TextShowMnemonic), area);
    }

    void tabBar(QTabBar& bar) {
        for (int i = 0; i < bar.count(); ++i) {
            if (!bar.isTabVisible(i) || bar.tabText(i).isEmpty()) continue;
            QStyleOptionTab opt;
            styleOptionOf(bar, &opt, i);
            const QRect area = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &opt, &bar);
            const QSize need = textSize(bar.tabText(i), bar.font(), Qt::TextShowMnemonic);
            // A tab out of sight is scrolled to with the bar's arrows; its text must not be cut.
            if (need.width() > area.width())
                out_ << QStringLiteral("%1: tab \"%2\" of %3 is cut: it needs %4 px and has %5")
                            .arg(nameOf(window_), bar.tabText(i), controlName(bar))
                            .arg(need.width())
                            .arg(area.width());
        }
    }

    // The rows of a view in sight, at most a screenful.
    static std::pair<int, int> rowsInSight(const QAbstractItemView& v) {
        const QAbstractItemModel* m = v.model();
        if (!m || m->rowCount() == 0) return {0, -1};
        int first = v.indexAt(QPoint(1, 1)).row();
        if (first < 0) first = 0;
        int last = v.indexAt(QPoint(1, v.viewport()->height() - 2)).row();
        if (last < 0) last = m->rowCount() - 1;
        return {first, std::min({last, first + 60, m->rowCount() - 1})};
    }

    // The rows of a grid or a tree in sight (a tree's branches as they are
    // open), by their first cell, at most a screenful.
    static QList<QModelIndex> rowsShown(const QAbstractItemView& v) {
        QList<QModelIndex> rows;
        auto* tree = qobject_cast<const QTreeView*>(&v);
        if (!tree) {
            const auto [first, last] = rowsInSight(v);
            for (int r = first; r <= last; ++r)
                rows << v.model()->index(r, 0);
            return rows;
        }
        for (QModelIndex ix = tree->indexAt(QPoint(1, 1)).siblingAtColumn(0);
             ix.isValid() && rows.size() <= 60 && tree->visualRect(ix).top() < v.viewport()->height();
             ix = tree->indexBelow(ix))
            rows << ix;
        if (rows.isEmpty() && v.model()->rowCount() > 0) rows << v.model()->index(0, 0);
        return rows;
    }

    static QString shown(const QAbstractItemView& v, const QModelIndex& ix) {
        const QVariant value = ix.data(Qt::DisplayRole);
        if (!value.isValid()) return {};
        if (auto* d = qobject_cast<QStyledItemDelegate*>(v.itemDelegateForIndex(ix)))
            return d->displayText(value, v.locale());
        return value.toString();
    }

    // Width a view's item needs for its text, as the item delegate lays it out.
    static int itemTextWidth(const QAbstractItemView& v, const QModelIndex& ix, const QString& text) {
        const QVariant f = ix.data(Qt::FontRole);
        int w = platform::lineWidth(text, f.isValid() ? f.value<QFont>() : v.font());
        w += 2 * (v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1);
        if (ix.data(Qt::DecorationRole).isValid()) w += v.iconSize().width() + 4;
        if (ix.data(Qt::CheckStateRole).isValid())
            w += v.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &v) + 4;
        return w;
    }

    void list(QListView& v) {
        const auto [first, last] = rowsInSight(v);
        const QRect seen = seenRect(*v.viewport(), window_);
        for (int r = first; r <= last; ++r) {
            const QModelIndex ix = v.model()->index(r, v.modelColumn());
            const QString text = shown(v, ix);
            if (text.isEmpty()) continue;
            const QRect item = v.visualRect(ix);
            const int need = itemTextWidth(v, ix, text);
            const int room = std::min(seen.right(), v.viewport()->width() - 1) - item.left() + 1;
            if (need > room)
                out_ << QStringLiteral("%1: list %2 shows \"%3\" cut: it needs %4 px and has %5")
                            .arg(nameOf(window_), controlName(v), text)
                            .arg(need)
                            .arg(room);
        }
        lineUp(v, v.modelColumn());
    }

    // Entries of a list or a tree laid out in columns by tabs: each column
    // starts at the same x in every entry in sight.
    void lineUp(QAbstractItemView& v, int column) {
        const auto [first, last] = rowsInSight(v);
        std::map<int, std::map<int, QString>> starts; // field -> x -> an entry
        for (int r = first; r <= last; ++r) {
            const QModelIndex ix = v.model()->index(r, column);
            const QString text = shown(v, ix);
            if (!text.contains(u'\t')) continue;
            const QVariant f = ix.data(Qt::FontRole);
            QTextLayout layout(text, f.isValid() ? f.value<QFont>() : v.font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1 << 20);
            layout.endLayout();
            int field = 0;
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] == u'\t') {
                    ++field;
                    if (i + 1 < text.size() && text[i + 1] != u'\t')
                        starts[field][int(std::lround(line.cursorToX(int(i + 1))))] = text;
                }
        }
        for (const auto& [field, at] : starts)
            if (at.size() > 1)
                out_ << QStringLiteral("%1: list %2 does not line up column %3: it starts at %4 px in \"%5\" "
                                       "and at %6 px in \"%7\"")
                            .arg(nameOf(window_), controlName(v))
                            .arg(field + 1)
                            .arg(at.begin()->first)
                            .arg(at.begin()->second)
                            .arg(at.rbegin()->first)
                            .arg(at.rbegin()->second);
    }

    // A grid's or a tree's headings and the values of the rows in sight.
    void columns(QAbstractItemView& v, QHeaderView* header, int gridLine) {
        QAbstractItemModel* m = v.model();
        if (!m || !header) return;
        const QRect seen = seenRect(*v.viewport(), window_);
        const QList<QModelIndex> rows = rowsShown(v);
        const auto* tree = qobject_cast<const QTreeView*>(&v);
        const int margin = v.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Columns out of sight past the right edge with no scroll bar to reach them.
        if (const int beyond =
                header->length() - header->offset() - std::min(seen.right() + 1, v.viewport()->width());
            beyond > 0 && header->orientation() == Qt::Horizontal &&
            v.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            out_ << QStringLiteral(
                        "%1: %2 hides %3 px of its columns past its right edge, with no scroll bar to "
                        "reach them")
                        .arg(nameOf(window_), controlName(v))
                        .arg(beyond);
        for (int c = 0; c < m->columnCount(); ++c) {
            const int width = header->sectionSize(c);
            if (header->isSectionHidden(c) || width <= 0) continue;
            const int x = header->sectionViewportPosition(c);
            // Only the part of the column in the grid's sight counts; one scrolled away is not cut.
            if (x >= seen.right() || x + width <= seen.left()) continue;
            const int shownWidth = std::min(x + width, seen.right() + 1) - std::max(x, seen.left());
            const bool wholeColumn = shownWidth >= width;
            if (!header->isHidden()) {
                const QString h = m->headerData(c, header->orientation()).toString();
                int room = width - 2 * margin;
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                    room -= v.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
                const int need = textWidth(h, header->font());
                if (wholeColumn && !h.isEmpty() && need > room)
                    out_ << QStringLiteral("%1: %2, the heading \"%3\" is cut: it needs %4 px and has %5")
                                .arg(nameOf(window_), controlName(v), h)
                                .arg(need)
                                .arg(room);
            }
            if (!wholeColumn) continue;
            for (const QModelIndex& row : rows) {
                const QModelIndex ix = row.siblingAtColumn(c);
                const QString text = shown(v, ix);
                if (text.isEmpty()) continue;
                // A text longer than a line shows whole (a note) shows that much.
                const int need = itemTextWidth(v, ix, text.left(kLongestOneLine));
                // A tree's item stands after its branch's indentation (and the
                // root's decoration).
                const int room = tree ? tree->visualRect(ix).width() : width - gridLine;
                if (need > room) {
                    out_ << QStringLiteral(
                                "%1: %2, column \"%3\" shows \"%4\" cut: it needs %5 px and has %6")
                                .arg(nameOf(window_), controlName(v),
                                     m->headerData(c, Qt::Horizontal).toString(), text)
                                .arg(need)
                                .arg(room);
                    break; // one value of a column tells
                }
            }
        }
    }

private:
    QWidget& window_;
    QStringList& out_;
};

void checkLabels(QWidget& window, QStringList& out) {
    for (auto* l : window.findChildren<QLabel*>()) {
        if (!seenIn(l, &window) || l->buddy()) continue;
        if (!isRich(*l) && hasAccessKey(l->text()))
            out << QStringLiteral("%1: label %2 shows a literal \"&\": \"%3\"")
                       .arg(nameOf(window), controlName(*l), l->text());
    }
}

int titleNeed(const QString& title) {
    return title.isEmpty() ? 0 : textWidth(title, QApplication::font()) + kTitleBarRoom;
}

void checkTitle(QWidget& window, QStringList& out) {
    const QString title = window.windowTitle();
    if (title.isEmpty()) return;
    const int need = titleNeed(title);
    const int width = window.frameGeometry().width();
    if (width < need)
        out << QStringLiteral("%1: %2 px wide, its title \"%3\" needs %4")
                   .arg(nameOf(window))
                   .arg(width)
                   .arg(title)
                   .arg(need);
}

// Every text the window shows, with the font it is drawn in.
void eachText(QWidget& window, const std::function<void(const QWidget&, const QString&, const QFont&)>& f) {
    f(window, window.windowTitle(), QApplication::font());
    for (auto* w : window.findChildren<QWidget*>()) {
        if (!seenIn(w, &window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (isRich(*l)) {
                QTextDocument doc;
                doc.setHtml(l->text());
                f(*l, doc.toPlainText(), l->font());
            } else {
                f(*l, l->text(), l->font());
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            f(*e, e->displayText(), e->font());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            f(*b, b->text(), b->font());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                f(*c, c->itemText(i), c->font());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            f(*g, g->title(), g->font());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                f(*t, t->tabText(i), t->font());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const auto [first, last] = TextCheck::rowsInSight(*v);
            QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                f(*v, m->headerData(c, Qt::Horizontal).toString(), v->font());
                for (int r = first; r <= last; ++r) {
                    const QModelIndex ix = m->index(r, c);
                    const QVariant font = ix.data(Qt::FontRole);
                    f(*v, TextCheck::shown(*v, ix), font.isValid() ? font.value<QFont>() : v->font());
                }
            }
        }
    }
}

} // namespace

bool seenIn(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) return false;
    return true;
}

QString undrawable(const QString& text, const QFont& font) {
    // Each character once per font: a window shows the same letters again and again.
    static QHash<QString, bool> drawable;
    const QString key = font.key() + QChar(0);
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || QChar::isSpace(c) || (c >= 0x7f && c < 0xa0)) continue;
        const QString ch = QString::fromUcs4(&c, 1);
        auto it = drawable.constFind(key + ch);
        if (it == drawable.constEnd()) {
            QTextLayout layout(ch, font);
            layout.beginLayout();
            layout.createLine().setLineWidth(1000);
            layout.endLayout();
            bool ok = true;
            for (const QGlyphRun& run : layout.glyphRuns())
                for (const quint32 g : run.glyphIndexes())
                    ok = ok && g != 0;
            it = drawable.insert(key + ch, ok);
        }
        if (!*it && !missing.contains(ch)) missing += ch;
    }
    return missing;
}

QStringList textFaults(QWidget& window) {
    QStringList out;
    TextCheck check(window, out);
    for (auto* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !seenIn(w, &window)) continue; // a tooltip is a window of its own
        if (auto* l = qobject_cast<QLabel*>(w))
            check.label(*l);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            check.box(*e);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            check.comboBox(*c);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            check.button(*b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            check.groupBox(*g);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            check.tabBar(*t);
        else if (auto* lv = qobject_cast<QListView*>(w))
            check.list(*lv);
        else if (auto* tv = qobject_cast<QTableView*>(w))
            check.columns(*tv, tv->horizontalHeader(), tv->showGrid() ? 1 : 0);
        else if (auto* tr = qobject_cast<QTreeView*>(w)) {
            check.columns(*tr, tr->header(), 0);
            if (tr->model())
                for (int c = 0; c < tr->model()->columnCount(); ++c)
                    if (!tr->isColumnHidden(c)) check.lineUp(*tr, c);
        }
    }
    // A chart's title, axis labels and legend, as the chart drew them.
    out << chartFaults(window);
    return out;
}

namespace {

bool placedByAControl(const QWidget* c, const QWidget& window);
QStringList overlapsIn(QWidget& window);

// Where a label draws its text, in the window's coordinates.
QRect drawnText(const QLabel& l, const QWidget& window) {
    const int m = l.margin();
    const QRect area = l.contentsRect().adjusted(m, m, -m, -m);
    const QRect r = l.style()->itemTextRect(l.fontMetrics(), area,
                                            QStyle::visualAlignment(l.layoutDirection(), l.alignment()),
                                            l.isEnabled(), l.text());
    return QRect(l.mapTo(&window, r.topLeft()), r.size());
}

QRect inWindow(const QWidget& w, const QWidget& window) {
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

// A label that names the control beside it: plain text, no value declared.
bool isCaption(const QWidget& w) {
    const auto* l = qobject_cast<const QLabel*>(&w);
    return l && !l->text().isEmpty() && l->pixmap().isNull() && !isRich(*l) && !l->wordWrap() &&
           platform::declaredLength(*l) <= 0;
}

// A control a clerk reads or works: a box, a choice, a button, a label that
// shows something, a list or a memo.
bool isControl(const QWidget& w) {
    if (auto* l = qobject_cast<const QLabel*>(&w))
        return !l->text().isEmpty() || platform::declaredLength(*l) > 0;
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QAbstractItemView*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w);
}

// What shows the clerk something of its own, which nothing else may cover: a
// control, a progress bar, a chart or any other view, a frame.
bool showsItsOwn(const QWidget& w) {
    if (isControl(w)) return true;
    if (auto* f = qobject_cast<const QFrame*>(&w); f && !qobject_cast<const QLabel*>(&w))
        return f->frameShape() != QFrame::NoFrame || qobject_cast<const QAbstractScrollArea*>(&w);
    return qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QProgressBar*>(&w) ||
           qobject_cast<const controls::XP_ProgressBar*>(&w);
}

// Where the clerk sees the control's left and right ends: a caption's by its
// drawn text, any other by its edges.
int drawnLeft(const QWidget& w, const QWidget& window) {
    if (isCaption(w)) return drawnText(*qobject_cast<const QLabel*>(&w), window).left();
    return inWindow(w, window).left();
}
int drawnRight(const QWidget& w, const QWidget& window) {
    if (isCaption(w)) return drawnText(*qobject_cast<const QLabel*>(&w), window).right();
    return inWindow(w, window).right();
}

// Two controls the clerk reads together: a caption and its box, a box and
// the unit after it.
struct Neighbours {
    QPointer<const QWidget> left, right;
    int room = 0; // between what they draw, in px
};

// The controls a clerk reads or works that the window shows now.
QList<const QWidget*> controlsShown(QWidget& window) {
    QList<const QWidget*> controls;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisible() && seenIn(w, &window) && !w->size().isEmpty() &&
            !placedByAControl(w, window) && isControl(*w))
            controls << w;
    return controls;
}

// The control nearest to the right of `from` on the line through its middle,
// within a caption's reach of what it draws.
const QWidget* nextOnItsLine(const QWidget& from, const QList<const QWidget*>& controls,
                             const QWidget& window) {
    const int right = drawnRight(from, window);
    const int middle = inWindow(from, window).center().y();
    const QWidget* next = nullptr;
    int nearest = kCaptionReach + 1;
    for (const QWidget* c : controls) {
        if (c == &from || c->isAncestorOf(&from) || from.isAncestorOf(c)) continue;
        const QRect r = inWindow(*c, window);
        const int room = drawnLeft(*c, window) - right - 1;
        if (r.top() > middle || r.bottom() < middle || r.left() <= right || room >= nearest) continue;
        nearest = room;
        next = c;
    }
    return next;
}

// A caption that names no box after it: the nearest control after it on its
// line, however far, is none or another caption (the next box's, or a text
// of its own), not a box or a button it could name.
bool namesNoBoxAfter(const QWidget& caption, const QList<const QWidget*>& controls, const QWidget& window) {
    const int right = drawnRight(caption, window);
    const int middle = inWindow(caption, window).center().y();
    const QWidget* next = nullptr;
    for (const QWidget* c : controls) {
        if (c == &caption || c->isAncestorOf(&caption) || caption.isAncestorOf(c)) continue;
        const QRect r = inWindow(*c, window);
        if (r.top() > middle || r.bottom() < middle || r.left() <= right) continue;
        if (!next || drawnLeft(*c, window) < drawnLeft(*next, window)) next = c;
    }
    return !next || isCaption(*next);
}

// Each caption with its box, and each box with the unit after it (a caption
// that names no box of its own after it), as they stand now.
QList<Neighbours> neighboursIn(QWidget& window) {
    const QList<const QWidget*> controls = controlsShown(window);
    QList<Neighbours> out;
    for (const QWidget* c : controls) {
        const QWidget* next = nextOnItsLine(*c, controls, window);
        if (!next) continue;
        const bool captionAndBox = isCaption(*c) && !isCaption(*next);
        const bool boxAndUnit = !isCaption(*c) && isCaption(*next) && namesNoBoxAfter(*next, controls, window);
        if (captionAndBox || boxAndUnit)
            out.append({c, next, drawnLeft(*next, window) - drawnRight(*c, window) - 1});
    }
    return out;
}

// The control nearest to the left of `from` on the line through its middle,
// however far.
const QWidget* previousOnItsLine(const QWidget& from, const QList<const QWidget*>& controls,
                                 const QWidget& window) {
    const int left = drawnLeft(from, window);
    const int middle = inWindow(from, window).center().y();
    const QWidget* previous = nullptr;
    int nearest = 0;
    for (const QWidget* c : controls) {
        if (c == &from || c->isAncestorOf(&from) || from.isAncestorOf(c)) continue;
        const QRect r = inWindow(*c, window);
        if (r.top() > middle || r.bottom() < middle || r.right() >= left) continue;
        if (!previous || r.right() > nearest) {
            nearest = r.right();
            previous = c;
        }
    }
    return previous;
}

// A box the clerk types or chooses a value in.
bool isBox(const QWidget& w) {
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QComboBox*>(&w);
}

// A push button showing a caption, not a check box or a radio button.
bool isPushButton(const QWidget& w) {
    auto* b = qobject_cast<const QAbstractButton*>(&w);
    return b && !b->text().isEmpty() && !qobject_cast<const QCheckBox*>(b) &&
           !qobject_cast<const QRadioButton*>(b);
}

// A unit after a box ("Kg", "Cn", "Pcs", "%"): a caption of one short word
// that names no box after it (namesNoBoxAfter), whatever text follows it on
// its line.
bool isUnit(const QWidget& w, const QList<const QWidget*>& controls, const QWidget& window) {
    static const QRegularExpression kUnit(QStringLiteral("^\\s*[A-Za-z%.]{1,6}\\s*$"));
    return isCaption(w) && kUnit.match(qobject_cast<const QLabel*>(&w)->text()).hasMatch() &&
           namesNoBoxAfter(w, controls, window);
}

// What serves the box before it on its line: a button of a few characters
// (a "..." that opens the look-up F4 opens), a hint in brackets ("[ Y/N ]"),
// a unit.
bool servesABox(const QWidget& w, const QList<const QWidget*>& controls, const QWidget& window) {
    if (isPushButton(w)) {
        // A mark, not a word: "OK" beside a date is its window's command.
        const QString caption =
            QString(qobject_cast<const QAbstractButton*>(&w)->text()).remove(u'&').trimmed();
        return caption.size() <= 3 && std::count_if(caption.begin(), caption.end(),
                                                    [](QChar ch) { return ch.isLetterOrNumber(); }) <= 1;
    }
    return (isCaption(w) && qobject_cast<const QLabel*>(&w)->text().trimmed().startsWith(u'[')) ||
           isUnit(w, controls, window);
}

// A key legend ("F3 = Edit", "F4 : Deliver").
bool isKeyLegend(const QWidget& w) {
    static const QRegularExpression kLegend(QStringLiteral("^\\s*F\\d{1,2}\\s*[=:]"));
    return isCaption(w) && kLegend.match(qobject_cast<const QLabel*>(&w)->text()).hasMatch();
}

// The layouts that hold the widget, from the innermost out.
QList<const QLayout*> layoutsHolding(const QWidget& w) {
    QList<const QLayout*> out;
    const QWidget* parent = w.parentWidget();
    if (!parent) return out;
    for (const QLayout* l : parent->findChildren<QLayout*>())
        if (l->indexOf(&w) >= 0) {
            for (const QObject* o = l; o; o = o->parent()) {
                auto* up = qobject_cast<const QLayout*>(o);
                if (!up) break;
                out << up;
            }
            break;
        }
    return out;
}

// The index of the item of `layout` that holds the widget (itself or a row inside that item).
int itemHolding(const QLayout& layout, const QWidget& w, const QList<const QLayout*>& holding) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &w || (item->layout() && holding.contains(item->layout()))) return i;
    }
    return -1;
}

// An item the window put to take the spare room of its row: a stretch, or an
// expanding space. The shaping's filler at a row's end is none: it takes
// the room where the window gave it to nothing.
bool isStretch(const QBoxLayout& row, int i) {
    if (platform::fillerOfTheShaping(row, row.itemAt(i))) return false;
    QSpacerItem* s = row.itemAt(i)->spacerItem();
    return row.stretch(i) > 0 || (s && (s->expandingDirections() & Qt::Horizontal));
}

// In a row, a stretch among its items from..to (both excluded).
bool stretchBetween(const QBoxLayout& row, int from, int to) {
    for (int i = from + 1; i < to; ++i)
        if (isStretch(row, i)) return true;
    return false;
}

// A stretch the window put between two push buttons side by side, in any
// layout that holds them: after the first in the rows that hold it alone,
// between them where they meet, before the second in the rows that hold it
// alone; or a stretched column of a grid, from the first's to the second's.
// Where no layout holds both, the window placed them apart.
bool stretchedApart(const QWidget& a, const QWidget& b) {
    const QList<const QLayout*> la = layoutsHolding(a), lb = layoutsHolding(b);
    const QLayout* common = nullptr;
    for (const QLayout* l : la)
        if (lb.contains(l)) {
            common = l;
            break;
        }
    if (!common) return true;
    auto alone = [common](const QList<const QLayout*>& chain, const QWidget& w, bool after) {
        for (const QLayout* l : chain) {
            if (l == common) break;
            auto* row = qobject_cast<const QBoxLayout*>(l);
            if (!row) continue;
            const int at = itemHolding(*row, w, chain);
            if (after ? stretchBetween(*row, at, row->count()) : stretchBetween(*row, -1, at)) return true;
        }
        return false;
    };
    if (alone(la, a, true) || alone(lb, b, false)) return true;
    const int ia = itemHolding(*common, a, la), ib = itemHolding(*common, b, lb);
    if (auto* row = qobject_cast<const QBoxLayout*>(common)) return stretchBetween(*row, ia, ib);
    if (auto* grid = qobject_cast<const QGridLayout*>(common)) {
        int ra = 0, ca = 0, rsa = 0, csa = 0, rb = 0, cb = 0, rsb = 0, csb = 0;
        grid->getItemPosition(ia, &ra, &ca, &rsa, &csa);
        grid->getItemPosition(ib, &rb, &cb, &rsb, &csb);
        for (int c = ca; c <= cb; ++c)
            if (grid->columnStretch(c) > 0) return true;
        // A grid of buttons stands by its columns: another row with push
        // buttons in the columns of both makes them two columns of a grid, not
        // one row.
        QSet<int> underA, underB; // the other rows with a push button in either's column
        for (int k = 0; k < grid->count(); ++k) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(k, &r, &c, &rs, &cs);
            const QWidget* w = grid->itemAt(k)->widget();
            if (r == ra || !w || !isPushButton(*w)) continue;
            if (c == ca) underA.insert(r);
            if (c == cb) underB.insert(r);
        }
        if (underA.intersects(underB)) return true;
    }
    return false;
}

// Controls that are read together standing apart, and texts of different
// meaning read as one: a box's "...", hint or unit farther from it than
// kBeside; two push buttons side by side on a line farther apart than
// kApart, where their window put no stretch between them (in a row, a grid
// or rows inside either); a key legend followed on its line by another text
// nearer than kApart.
QStringList apartFaults(QWidget& window) {
    QStringList out;
    const QList<const QWidget*> controls = controlsShown(window);
    for (const QWidget* c : controls) {
        if (const QWidget* before = previousOnItsLine(*c, controls, window)) {
            const int room = drawnLeft(*c, window) - drawnRight(*before, window) - 1;
            if (room > kBeside && isBox(*before) && servesABox(*c, controls, window))
                out << QStringLiteral("%1: %2 stands %3 px from %4, the box it serves")
                           .arg(nameOf(window), controlName(*c))
                           .arg(room)
                           .arg(controlName(*before));
            else if (room > kApart && isPushButton(*c) && isPushButton(*before) &&
                     !stretchedApart(*before, *c))
                out << QStringLiteral("%1: buttons %2 and %3 of one row stand %4 px apart")
                           .arg(nameOf(window), controlName(*before), controlName(*c))
                           .arg(room);
        }
        if (!isKeyLegend(*c)) continue;
        const QWidget* next = nextOnItsLine(*c, controls, window);
        if (!next || isKeyLegend(*next) || !qobject_cast<const QLabel*>(next)) continue;
        const int room = drawnLeft(*next, window) - drawnRight(*c, window) - 1;
        if (room < kApart)
            out << QStringLiteral("%1: the key legend \"%2\" reads on into \"%3\", %4 px after it")
                       .arg(nameOf(window), qobject_cast<const QLabel*>(c)->text(),
                            qobject_cast<const QLabel*>(next)->text())
                       .arg(room);
    }
    return out;
}

// Runs measure with the window in the frame the clerk restores it to: a
// maximised window is restored for the moment, then maximised again.
void asRestored(QWidget& window, const std::function<void()>& measure) {
    const Qt::WindowStates state = window.windowState();
    const Qt::WindowStates filled = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!window.isWindow() || !(state & filled)) {
        measure();
        return;
    }
    window.setWindowState(state & ~filled);
    QCoreApplication::processEvents();
    const auto maximiseAgain = qScopeGuard([&] {
        window.setWindowState(state);
        QCoreApplication::processEvents();
    });
    measure();
}

// Runs `measure` with the window at another size, as the clerk makes it, then
// gives the window its size back.
void atSize(QWidget& window, QSize size, const std::function<void()>& measure) {
    const QSize was = window.size();
    auto settleLayouts = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    window.resize(size);
    settleLayouts();
    measure();
    window.resize(was);
    settleLayouts();
}

// Each caption as far from its box (and each box from its unit) as at the
// window's least size, where no row has room to spare.
void driftFrom(const QList<Neighbours>& tight, QWidget& window, const QString& at, QStringList& out) {
    for (const Neighbours& n : tight) {
        if (!n.left || !n.right || !n.left->isVisible() || !n.right->isVisible()) continue;
        const int room = drawnLeft(*n.right, window) - drawnRight(*n.left, window) - 1;
        if (std::abs(room - n.room) > kCaptionDrift)
            out << QStringLiteral("%1: %2 stands %3 px from %4, %5 px at the window's least size")
                           .arg(nameOf(window), controlName(*n.left))
                           .arg(room)
                           .arg(controlName(*n.right))
                           .arg(n.room) +
                       at;
    }
}

// What a clerk widens a window to see more of: a list or a grid, a memo, a
// progress bar, a frame.
const char* growingKind(const QWidget& w) {
    if (qobject_cast<const QAbstractItemView*>(&w)) return "list";
    if (qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w)) return "memo";
    if (qobject_cast<const QProgressBar*>(&w) || qobject_cast<const controls::XP_ProgressBar*>(&w))
        return "progress bar";
    if (qobject_cast<const QGroupBox*>(&w)) return "frame";
    return nullptr;
}

// Where each control that shows something of its own stands, in the window's coordinates.
QHash<const QWidget*, QRect> shownPlaces(QWidget& window) {
    QHash<const QWidget*, QRect> out;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisible() && seenIn(w, &window) && !w->size().isEmpty() &&
            !placedByAControl(w, window) && showsItsOwn(*w))
            out.insert(w, inWindow(*w, window));
    return out;
}

// The window widened: each list, memo, progress bar or frame that kept its
// width while nothing beside it (on its line) grew: the room went to an empty
// band. One inside another that kept its width is told by that one.
void grewFrom(const QHash<const QWidget*, QRect>& before, QWidget& window, const QString& at,
              QStringList& out) {
    const QHash<const QWidget*, QRect> now = shownPlaces(window);
    auto grew = [&](const QWidget* w) {
        return before.contains(w) && now.contains(w) && now[w].width() > before[w].width();
    };
    QList<const QWidget*> kept;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const QWidget* c = it.key();
        if (!growingKind(*c) || !before.contains(c) || grew(c)) continue;
        bool besideGrew = false;
        for (auto o = now.constBegin(); o != now.constEnd() && !besideGrew; ++o)
            besideGrew = o.key() != c && !o.key()->isAncestorOf(c) && !c->isAncestorOf(o.key()) &&
                         o->top() <= it->bottom() && o->bottom() >= it->top() && grew(o.key());
        if (!besideGrew) kept << c;
    }
    for (const QWidget* c : kept) {
        if (std::any_of(kept.begin(), kept.end(),
                        [c](const QWidget* o) { return o != c && o->isAncestorOf(c); }))
            continue;
        out << QStringLiteral("%1: %2 %3 keeps its %4 px and nothing beside it grows: the room goes to an "
                              "empty band")
                       .arg(nameOf(window), QLatin1String(growingKind(*c)), controlName(*c))
                       .arg(before[c].width()) +
                   at;
    }
}

// A fault as it reads at any size of the window: its widths in px left out.
QString sizeBlind(const QString& fault) {
    static const QRegularExpression kNumber(QStringLiteral("\\d+"));
    return QString(fault).replace(kNumber, QStringLiteral("#"));
}

// The window narrowed to its least size, as it opened, and widened: at each,
// each caption as far from its box as at the least size, no two controls
// over each other, and every text as it fits; widened, each control as wide
// as its job (`widths`, which found `opened` as the window opened). What is
// already wrong at the opening size is told once.
void atOtherSizes(QWidget& window, const std::function<void(QStringList&)>& widths,
                  const QStringList& opened, QStringList& out) {
    if (!window.isWindow()) return;
    QSet<QString> already;
    for (const QString& f : overlapsIn(window) + textFaults(window))
        already.insert(f);
    auto sized = [&](const QString& what) {
        return QStringLiteral(" (%1, %2 x %3)").arg(what).arg(window.width()).arg(window.height());
    };
    auto newFaults = [&](const QString& at) {
        for (const QString& f : overlapsIn(window) + textFaults(window))
            if (!already.contains(f)) out << f + at;
    };
    const QSize was = window.size();
    QSize least = window.minimumSize();
    if (least.isEmpty()) least = window.minimumSizeHint();
    QList<Neighbours> tight;
    if (least.isValid() && !least.isEmpty() && least != was)
        atSize(window, least, [&] {
            tight = neighboursIn(window);
            newFaults(sized(QStringLiteral("at its least size")));
        });
    else
        tight = neighboursIn(window);
    driftFrom(tight, window, sized(QStringLiteral("as it opened")), out);
    const QStringList apart = apartFaults(window);
    for (const QString& f : apart)
        out << f + sized(QStringLiteral("as it opened"));
    const QSize wider = QSize(was.width() + kWidening, was.height()).boundedTo(window.maximumSize());
    const QHash<const QWidget*, QRect> places = shownPlaces(window);
    QSet<QString> wide;
    for (const QString& f : opened)
        wide.insert(sizeBlind(f));
    if (wider != was)
        atSize(window, wider, [&] {
            const QString at = sized(QStringLiteral("widened by %1 px").arg(kWidening));
            driftFrom(tight, window, at, out);
            grewFrom(places, window, at, out);
            QStringList widened;
            widths(widened);
            for (const QString& f : widened)
                if (!wide.contains(sizeBlind(f))) out << f + at;
            for (const QString& f : apartFaults(window))
                if (!apart.contains(f)) out << f + at;
            newFaults(at);
        });
}

// The width a button's caption needs with a little room on each side.
int captionWidth(const QAbstractButton& b) {
    return textSize(b.text(), b.font(), Qt::TextShowMnemonic).width() + 2 * kButtonRoom;
}

// A button that shows its caption as a push button does: not a check box, a
// radio button or a tool button.
bool captionedButton(const QAbstractButton& b) {
    return !b.text().isEmpty() && !qobject_cast<const QCheckBox*>(&b) &&
           !qobject_cast<const QRadioButton*>(&b) && !qobject_cast<const QToolButton*>(&b);
}

// A push button may be as wide as the widest of the buttons it stands in a
// column or a row of equal buttons with: what its caption needs, or theirs.
int sharedCaptionWidth(const QAbstractButton& b, const QWidget& window) {
    const QRect at = inWindow(b, window);
    int need = captionWidth(b);
    for (const auto* o : window.findChildren<QAbstractButton*>()) {
        if (o == &b || !captionedButton(*o) || !o->isVisible() || !seenIn(o, &window)) continue;
        const QRect r = inWindow(*o, window);
        if (r.width() == at.width() && (r.left() == at.left() || r.top() == at.top()))
            need = std::max(need, captionWidth(*o));
    }
    return need;
}

// A box on the control's line that keeps the width of its job: its window
// stretched it not. A short value's box stretched wide beside it reads as a
// box of another kind; where the window lets its boxes grow, they grow together.
const QWidget* keptBeside(const QWidget& w, const QWidget& window) {
    const int middle = inWindow(w, window).center().y();
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c == &w || c->window() != &window || !c->isVisible() || !seenIn(c, &window) ||
            placedByAControl(c, window) || !isBox(*c) || platform::stretchedByItsWindow(*c))
            continue;
        const QRect r = inWindow(*c, window);
        if (r.top() <= middle && r.bottom() >= middle) return c;
    }
    return nullptr;
}

// Each control as wide as its job, at the size the window has: boxes and
// labels of values where `held` (in a window the screen holds as it opened:
// one larger than the screen is reported as that).
void widthFaults(QWidget& window, bool held, QStringList& out) {
    auto tooWide = [&](const QWidget& w, const char* what, const QString& text, int need) {
        // A button's job is its caption wherever it stands: one its window
        // stretched with the column of a list says too little of its place,
        // unless a box beside it keeps its own.
        if (w.width() <= 2 * need) return;
        if (qobject_cast<const QAbstractButton*>(&w) || !platform::stretchedByItsWindow(w))
            out << QStringLiteral("%1: %2 %3 is %4 px wide for \"%5\", which needs %6")
                       .arg(nameOf(window), QLatin1String(what), controlName(w))
                       .arg(w.width())
                       .arg(text)
                       .arg(need);
        else if (const QWidget* kept = keptBeside(w, window))
            out << QStringLiteral("%1: %2 %3 is %4 px wide for \"%5\", which needs %6, beside %7 of %8 px")
                       .arg(nameOf(window), QLatin1String(what), controlName(w))
                       .arg(w.width())
                       .arg(text)
                       .arg(need)
                       .arg(controlName(*kept))
                       .arg(kept->width());
    };
    for (auto* w : window.findChildren<QWidget*>()) {
        if (!seenIn(w, &window) || w->width() <= 0) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!captionedButton(*b)) continue;
            const int text = textSize(b->text(), b->font(), Qt::TextShowMnemonic).width();
            tooWide(*b, "button", b->text(), sharedCaptionWidth(*b, window));
            // The caption's room inside the button's edge, as the style draws it.
            QRect area = b->rect().adjusted(2, 2, -2, -2);
            if (auto* p = qobject_cast<QPushButton*>(b)) {
                QStyleOptionButton opt;
                styleOptionOf(*p, &opt);
                area = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
                if (!opt.icon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
            }
            if (area.width() >= text && area.width() - text < kButtonRoom)
                out << QStringLiteral("%1: button %2's caption \"%3\" touches its edges: %4 px in %5")
                           .arg(nameOf(window), controlName(*b), b->text())
                           .arg(text)
                           .arg(area.width());
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            const QString longest =
                QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)).toString(d->displayFormat());
            const auto* edit = d->findChild<QLineEdit*>();
            const int around = edit ? d->width() - edit->width() : 0;
            tooWide(*d, "date box", longest,
                    around + textSize(longest, d->font(), 0).width() + 2 * kButtonRoom);
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
            QString longest = sb->text();
            if (auto* i = qobject_cast<QSpinBox*>(sb))
                for (int v : {i->minimum(), i->maximum()})
                    if (const QString t = i->prefix() + QString::number(v) + i->suffix();
                        t.size() > longest.size())
                        longest = t;
            if (auto* f = qobject_cast<QDoubleSpinBox*>(sb))
                for (double v : {f->minimum(), f->maximum()})
                    if (const QString t = f->prefix() + QString::number(v, 'f', f->decimals()) + f->suffix();
                        t.size() > longest.size())
                        longest = t;
            const auto* edit = sb->findChild<QLineEdit*>();
            const int around = edit ? sb->width() - edit->width() : 0;
            tooWide(*sb, "number box", longest,
                    around + textSize(longest, sb->font(), 0).width() + 2 * kButtonRoom);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable() && c->count() > 0) {
            QString longest;
            int widest = 0;
            for (int i = 0; i < c->count(); ++i)
                if (const int tw = textSize(c->itemText(i), c->font(), Qt::TextSingleLine).width();
                    tw > widest) {
                    widest = tw;
                    longest = c->itemText(i);
                }
            // As wide as what it was declared to hold, where its entries are shorter, as a box.
            if (const int declared = platform::declaredLength(*c); declared > 0)
                widest =
                    std::max(widest, int(std::ceil(declared * QFontMetricsF(c->font()).averageCharWidth())));
            QStyleOptionComboBox opt;
            styleOptionOf(*c, &opt);
            const QRect field =
                c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            tooWide(*c, "drop-down", longest, c->width() - field.width() + widest + 2 * kButtonRoom);
        } else if (auto* l = qobject_cast<QLabel*>(w); l && held && platform::declaredLength(*l) > 0) {
            // A label of values: as wide as what it was declared to hold. One of
            // long text takes the spare room of its row.
            const int declared = platform::declaredLength(*l);
            const int around = l->width() - l->contentsRect().width() + 2 * l->margin();
            const int need = around + int(std::ceil(declared * QFontMetricsF(l->font()).averageCharWidth()));
            if (l->width() > 2 * need && !platform::stretchedByItsWindow(*l) && declared <= kLongestOneLine)
                out << QStringLiteral("%1: label %2 is %3 px wide for values of %4 characters, which need %5")
                           .arg(nameOf(window), controlName(*l))
                           .arg(l->width())
                           .arg(declared)
                           .arg(need);
        } else if (auto* e = qobject_cast<QLineEdit*>(w);
                   e && held && (e->maxLength() < kNoGreatestLength || platform::declaredLength(*e) > 0) &&
                   !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
                   !qobject_cast<QComboBox*>(e->parentWidget())) {
            // A box of a code, a flag or a number: as wide as its greatest length
            // (or what it was declared to hold) in the font's average characters,
            // or as its value where that is more.
            QStyleOptionFrame opt;
            styleOptionOf(*e, &opt);
            const QRect area = e->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                                   .marginsRemoved(e->textMargins())
                                   .adjusted(2, 0, -2, 0);
            const int declared = platform::declaredLength(*e);
            const int characters = std::min(declared > 0 ? declared : e->maxLength(), kNoGreatestLength);
            const int length = int(std::ceil(characters * QFontMetricsF(e->font()).averageCharWidth()));
            const int text = textWidth(e->displayText(), e->font());
            const int need = e->width() - area.width() + std::max(length, text);
            // And at least as wide as its greatest length: a value the
            // program puts in shows whole.
            const int least = e->width() - area.width() + length;
            if (declared <= 0 && e->maxLength() <= kLongestOneLine && e->width() < least)
                out << QStringLiteral("%1: box %2 is %3 px wide for values of %4 characters, which need %5")
                           .arg(nameOf(window), controlName(*e))
                           .arg(e->width())
                           .arg(e->maxLength())
                           .arg(least);
            const QWidget* kept = e->width() > 2 * need && platform::stretchedByItsWindow(*e)
                                      ? keptBeside(*e, window)
                                      : nullptr;
            // A box of long text takes the spare room of its row.
            if (e->width() > 2 * need && (!platform::stretchedByItsWindow(*e) || kept) &&
                characters <= kLongestOneLine)
                out << QStringLiteral(
                           "%1: box %2 is %3 px wide for \"%4\" of at most %5 characters, which need %6")
                               .arg(nameOf(window), controlName(*e))
                               .arg(e->width())
                               .arg(e->displayText())
                               .arg(characters)
                               .arg(need) +
                           (kept ? QStringLiteral(", beside %1 of %2 px")
                                       .arg(controlName(*kept))
                                       .arg(kept->width())
                                 : QString());
        }
    }
}

// The controls' widths and the rooms between them, in the frame the window has.
void sizeFaultsAsShown(QWidget& window, QStringList& out) {
    const QRect frame = frameRect(window);
    const bool held = frame.width() <= kScreenWidth && frame.height() <= kFreeHeight;
    QStringList widths;
    widthFaults(window, held, widths);
    out << widths;
    // A grid's least width is a few of its columns: the window's least width
    // never depends on the columns it shows, and a narrower window scrolls them.
    for (auto* g : window.findChildren<QTableView*>()) {
        if (!seenIn(g, &window)) continue;
        int few = kFewColumns * g->horizontalHeader()->defaultSectionSize() + 2 * g->frameWidth() +
                  g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g) + 8;
        // The row numbers' header as wide as the most rows it held (those of a
        // list of up to 99,999 rows), not only as it is now.
        if (const QHeaderView* rows = g->verticalHeader(); !rows->isHidden())
            few +=
                std::max(rows->width(), rows->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 8);
        const int least = std::max(g->minimumWidth(), g->minimumSizeHint().width());
        if (least > few)
            out << QStringLiteral(
                       "%1: grid %2 cannot be narrowed below %3 px, more than a few of its columns (%4)")
                       .arg(nameOf(window), controlName(*g))
                       .arg(least)
                       .arg(few);
    }
    atOtherSizes(window, [&](QStringList& at) { widthFaults(window, held, at); }, widths, out);
}

} // namespace

QStringList sizeFaults(QWidget& window) {
    QStringList out;
    asRestored(window, [&] { sizeFaultsAsShown(window, out); });
    return out;
}

namespace {

// Where the window and each control shown in it stand, by control, and what
// its labels and boxes show: what a clerk's gesture must leave as it was.
using Places = QHash<const QWidget*, QRect>;
using Texts = QHash<const QWidget*, QString>;
struct Snapshot {
    Places places;
    Texts texts;
    QSize least; // the window's least size
};

// What a control places and sizes, not the window: a part of a control (a
// list's or a memo's header, bars and viewport, a drop-down's line, a tab
// bar's arrows), and a scroll area's page, which follows what it shows as the
// bars scroll it (the controls on it are the window's own).
bool placedByAControl(const QWidget* c, const QWidget& window) {
    if (platform::partOfAControl(*c, window)) return true;
    const QWidget* viewport = c->parentWidget();
    auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == c;
}

// The window's label or box that shows text: a plain label, a one-line box.
bool showsText(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->pixmap().isNull();
    return qobject_cast<const QLineEdit*>(c) != nullptr;
}

QString textOf(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    return {};
}

Snapshot snapshotOf(QWidget& window) {
    Snapshot s;
    s.places.insert(&window, window.frameGeometry());
    s.least = window.minimumSize();
    for (auto* c : window.findChildren<QWidget*>()) {
        if (c->window() != &window || placedByAControl(c, window)) continue;
        if (c->isVisible()) s.places.insert(c, c->geometry());
        if (showsText(c)) s.texts.insert(c, textOf(c));
    }
    return s;
}

QString placeText(const QRect& r) {
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A control by its name, or by its kind inside the nearest named box.
QString placeName(const QWidget& c, const QWidget& window) {
    if (&c == &window) return QStringLiteral("the window");
    if (!c.objectName().isEmpty() && !c.objectName().startsWith(QLatin1String("qt_"))) return c.objectName();
    const QWidget* named = c.parentWidget();
    while (named && named != &window && named->objectName().isEmpty())
        named = named->parentWidget();
    return QString::fromLatin1(c.metaObject()->className()) + QStringLiteral(" in ") +
           (named && named != &window ? named->objectName() : QStringLiteral("the window"));
}

// What moved or changed its size since `before`, the window first.
QStringList movedSince(const Places& before, const Places& now, QWidget& window) {
    QStringList moved;
    auto tell = [&](const QWidget* c) {
        const auto was = before.constFind(c);
        const auto is = now.constFind(c);
        if (was == before.constEnd() || is == now.constEnd() || *was == *is) return;
        // A drawn shape (a chart's bar: no text, no control in it) grows and
        // shrinks with its figure inside a box that stays.
        if (const QWidget* track = c->parentWidget();
            !isControl(*c) && c->findChildren<QWidget*>().isEmpty() && track &&
            before.value(track) == now.value(track) && is->x() >= 0 && is->y() >= 0 &&
            is->x() + is->width() <= track->width() && is->y() + is->height() <= track->height())
            return;
        moved
            << QStringLiteral("%1 from %2 to %3").arg(placeName(*c, window), placeText(*was), placeText(*is));
    };
    tell(&window);
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (it.key() != &window) tell(it.key());
    return moved;
}

// Held by a scroll area, whose bars bring it into sight wherever it stands.
bool inScrolledPage(const QWidget& c, const QWidget& window) {
    for (const QWidget* p = c.parentWidget(); p && p != &window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// The controls that show now and did not before: each inside the window (or
// held by a scroll area), and over no other control shown, however placed;
// two that both show now are named once.
QStringList placedBadly(const Places& before, const Places& now, QWidget& window) {
    QStringList out;
    using Pair = std::pair<const QWidget*, const QWidget*>;
    QSet<Pair> told;
    const QRect inside = window.rect();
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const QWidget* c = it.key();
        if (c == &window || before.contains(c) || c->size().isEmpty())
            continue; // one of no size shows nothing
        const QRect r(c->mapTo(&window, QPoint(0, 0)), c->size());
        if (!inside.contains(r) && !inScrolledPage(*c, window)) {
            out << QStringLiteral("%1 shows at %2, outside the window's %3 x %4")
                       .arg(placeName(*c, window), placeText(r))
                       .arg(inside.width())
                       .arg(inside.height());
            continue;
        }
        if (!showsItsOwn(*c) || placedByAControl(c, window)) continue; // a part of a control
        for (auto o = now.constBegin(); o != now.constEnd(); ++o) {
            const QWidget* other = o.key();
            if (other == &window || other == c || other->isAncestorOf(c) || c->isAncestorOf(other) ||
                !showsItsOwn(*other) || placedByAControl(other, window) || other->size().isEmpty() ||
                told.contains(Pair(other, c)))
                continue;
            const QRect r2(other->mapTo(&window, QPoint(0, 0)), other->size());
            if (r.intersects(r2)) {
                told.insert(Pair(c, other));
                out << QStringLiteral("%1 shows at %2 over %3 at %4")
                           .arg(placeName(*c, window), placeText(r), placeName(*other, window),
                                placeText(r2));
                break;
            }
        }
    }
    return out;
}

// Every control the window shows: inside it, over no other.
QStringList overlapsIn(QWidget& window) {
    QStringList out;
    for (const QString& bad : placedBadly({}, snapshotOf(window).places, window))
        out << QStringLiteral("%1: %2").arg(nameOf(window), bad);
    return out;
}

// The labels, and the boxes of more than a line of a code, shown, whose
// text the action changed without their window having declared what they
// hold; each control told once (`told`).
QStringList undeclaredValues(const Texts& before, const Texts& now, QWidget& window, const QWidget* acted,
                             QSet<const QWidget*>* told) {
    QStringList out;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const QWidget* c = it.key();
        if (c == acted || (acted && acted->isAncestorOf(c)) || platform::declaredLength(*c) > 0 ||
            !seenIn(c, &window))
            continue;
        if (told && told->contains(c)) continue;
        const auto was = before.constFind(c);
        if (was == before.constEnd() || *was == *it) continue;
        if (auto* e = qobject_cast<const QLineEdit*>(c)) {
            // A box of a code is as wide as its greatest length already.
            if (e->maxLength() <= kLongestOneLine || e->echoMode() != QLineEdit::Normal) continue;
        }
        if (told) told->insert(c);
        out << QStringLiteral(
                   "%1 %2 shows values (\"%3\", then \"%4\") and was not declared with what it holds")
                   .arg(QLatin1String(qobject_cast<const QLabel*>(c) ? "label" : "box"),
                        placeName(*c, window), was->left(40), it->left(40));
    }
    return out;
}

// The program's own timers on the wall clock (single-shot ones included)
// that fall due within `ms` run, the window's events with them. Only they are
// waited for: a control's own timers (a cursor blinking) are left alone.
void runWallClock(QWidget* window, int ms) {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return;
    QElapsedTimer since;
    since.start();
    auto isProgramTimer = [](const QObject* o) {
        return qobject_cast<const QTimer*>(o) ||
               qstrcmp(o->metaObject()->className(), "QSingleShotTimer") == 0;
    };
    for (;;) {
        QCoreApplication::processEvents();
        int next = -1;
        auto consider = [&](QObject* o) {
            if (!isProgramTimer(o)) return;
            for (const QAbstractEventDispatcher::TimerInfo& t : d->registeredTimers(o)) {
                const int left = d->remainingTime(t.timerId);
                if (left >= 0 && (next < 0 || left < next)) next = left;
            }
        };
        if (window)
            for (QObject* o : window->findChildren<QObject*>())
                consider(o);
        for (QObject* o : d->children())
            consider(o);
        for (QObject* o : QCoreApplication::instance()->children())
            consider(o);
        const qint64 left = ms - since.elapsed();
        if (next < 0 || next > left) return;
        QDeadlineTimer due(next + 1);
        while (!due.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                            int(std::max<qint64>(1, due.remainingTime())));
    }
}

// Lets the window's events run, and those they post in turn (a layout that
// settles in two passes), then 100 ms of the wall clock's timers and 100 ms
// of the test clock's.
void settle(QWidget* window, const std::function<void(int ms)>& runTimers = {}) {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    runWallClock(window, 100);
    if (runTimers) {
        runTimers(100);
        for (int i = 0; i < 2; ++i)
            QCoreApplication::processEvents();
    }
}

// The boxes of the shown window the clerk can type into.
QList<QPointer<QLineEdit>> typingBoxes(QWidget& window) {
    QList<QPointer<QLineEdit>> boxes;
    for (auto* e : window.findChildren<QLineEdit*>())
        if (seenIn(e, &window) && e->isEnabled() && !e->isReadOnly() && e->echoMode() == QLineEdit::Normal &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            boxes << e;
    return boxes;
}

// The entry that completes what the clerk starts typing into the box: the
// first entry of an editable drop-down, or the first of the box's completer.
QString completedEntry(const QLineEdit& e) {
    if (auto* c = qobject_cast<QComboBox*>(e.parentWidget()); c && c->isEditable()) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).trimmed().size() >= 3) return c->itemText(i);
        return {};
    }
    const QCompleter* c = e.completer();
    if (!c || !c->model() || c->model()->rowCount() == 0) return {};
    return c->model()->index(0, c->completionColumn()).data(c->completionRole()).toString();
}

void putBack(QLineEdit* e, const QString& was) {
    if (e && e->text() != was) {
        e->selectAll();
        e->setText(was);
    }
    QCoreApplication::processEvents();
}

// The focus to the next control of the window that Tab reaches, as Tab moves it.
void focusNext(QWidget& window) {
    QWidget* from = window.focusWidget() ? window.focusWidget() : &window;
    for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain())
        if (n->window() == &window && (n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled()) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
}

// What the action changed since `before`: the window's least size, the
// controls it moved or resized, those it showed outside the window or over
// another, and the values shown in labels and boxes not declared with what
// they hold.
QStringList changesSince(const QString& action, const Snapshot& before, const Snapshot& now, QWidget& window,
                         const QWidget* acted, QSet<const QWidget*>* told = nullptr) {
    QStringList out;
    const QString w = nameOf(window);
    if (before.least != now.least)
        out << QStringLiteral("%1: %2 changed the window's least size from %3 x %4 to %5 x %6")
                   .arg(w, action)
                   .arg(before.least.width())
                   .arg(before.least.height())
                   .arg(now.least.width())
                   .arg(now.least.height());
    if (const QStringList moved = movedSince(before.places, now.places, window); !moved.isEmpty())
        out << QStringLiteral("%1: %2 moved or resized %3")
                   .arg(w, action, moved.mid(0, 6).join(QStringLiteral("; ")));
    for (const QString& bad : placedBadly(before.places, now.places, window))
        out << QStringLiteral("%1: after %2, %3").arg(w, action, bad);
    for (const QString& value : undeclaredValues(before.texts, now.texts, window, acted, told))
        out << QStringLiteral("%1: after %2, %3").arg(w, action, value);
    return out;
}

// One action after another, each compared with the shape the window opened in.
class ShapeWalk {
public:
    ShapeWalk(QWidget& window, std::function<void(int ms)> runTimers)
        : window_(&window), runTimers_(std::move(runTimers)) {
        settle(window_, runTimers_);
        before_ = snapshotOf(window);
    }
    // Closed, or gone altogether: a window unloaded by a press is deleted.
    bool gone() const { return !window_ || window_->isHidden(); }
    // Settles after the action and tells what it changed; the shape it left is
    // the one the next action is compared with. `acted` is the control the
    // clerk typed into (its own text is the clerk's).
    void after(const QString& action, const QWidget* acted = nullptr) {
        if (gone()) return;
        settle(window_, runTimers_);
        if (gone()) return;
        const Snapshot now = snapshotOf(*window_);
        faults_ << changesSince(action, before_, now, *window_, acted, &told_);
        before_ = now;
    }
    // The clerk's own move: where the window stands now, before anything of
    // the program's runs, is what the rest is compared with.
    void clerkMoved() {
        if (!gone()) before_ = snapshotOf(*window_);
    }
    QStringList& faults() { return faults_; }
    QWidget& window() { return *window_; }
    const std::function<void(int ms)>& runTimers() const { return runTimers_; }

private:
    QPointer<QWidget> window_;
    std::function<void(int ms)> runTimers_;
    Snapshot before_;
    QStringList faults_;
    QSet<const QWidget*> told_;
};

// The control the clerk types into: the box, or the drop-down it is the line of.
const QWidget* typingTarget(const QLineEdit& e) {
    if (auto* c = qobject_cast<const QComboBox*>(e.parentWidget())) return c;
    return &e;
}

// Typing into each box key by key: what its completion fills in, then a long text.
void typeIntoEachBox(QWidget& window, ShapeWalk& walk) {
    constexpr int kKeyByKey = 16; // key by key for as long as a box takes to fill, then the rest at once
    for (const QPointer<QLineEdit>& e : typingBoxes(window)) {
        if (!e || !e->isVisible() || !e->isEnabled() || walk.gone()) continue;
        const QString was = e->text();
        QStringList texts;
        if (const QString entry = completedEntry(*e); !entry.isEmpty()) texts << entry.left(2);
        texts << kLongTyping;
        for (const QString& text : texts) {
            if (!e || walk.gone()) break;
            e->setFocus();
            e->selectAll();
            for (const QChar ch : text.left(kKeyByKey)) {
                if (!e || walk.gone()) break;
                QTest::keyClicks(e, QString(ch));
                QCoreApplication::processEvents();
            }
            if (e && !walk.gone() && text.size() > kKeyByKey) QTest::keyClicks(e, text.mid(kKeyByKey));
            walk.after(QStringLiteral("typing \"%1\" into %2").arg(text, e ? controlName(*e) : QString()),
                       e ? typingTarget(*e) : nullptr);
        }
        if (walk.gone()) return;
        putBack(e, was);
        walk.after(QStringLiteral("putting back %1").arg(e ? controlName(*e) : QString()),
                   e ? typingTarget(*e) : nullptr);
    }
}

// Leaving each box for another window and for the right-click menu keeps its
// cursor and its selection; leaving it for the next control moves nothing.
void leaveEachBox(QWidget& window, ShapeWalk& walk) {
    const QString w = nameOf(window);
    for (const QPointer<QLineEdit>& e : typingBoxes(window)) {
        if (!e || !e->isVisible() || !e->isEnabled() || walk.gone()) continue;
        const QString was = e->text();
        e->setFocus();
        e->selectAll();
        e->insert(kLongTyping); // as typed, in one edit
        QCoreApplication::processEvents();
        if (walk.gone()) return;
        if (!e) continue;
        // A window that moves the focus on once a code is typed (to the next
        // box) has the clerk there: this box is left, not come back to.
        const QWidget* focus = window.focusWidget();
        if (focus != e && !(focus && focus == e->parentWidget())) {
            putBack(e, was);
            continue;
        }
        e->setCursorPosition(e->text().size() / 2); // the clerk clicked into the middle
        for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            if (!e || walk.gone()) break;
            const QString text = e->text();
            const int cursor = e->cursorPosition();
            const int start = e->selectionStart();
            const QString selected = e->selectedText();
            QFocusEvent leave(QEvent::FocusOut, reason);
            QApplication::sendEvent(e, &leave);
            QCoreApplication::processEvents();
            if (!e) break;
            QFocusEvent back(QEvent::FocusIn, reason);
            QApplication::sendEvent(e, &back);
            const QString where = reason == Qt::ActiveWindowFocusReason ? QStringLiteral("another window")
                                                                        : QStringLiteral("a menu");
            walk.after(QStringLiteral("leaving %1 for %2").arg(controlName(*e), where), typingTarget(*e));
            // A handler of the window that rewrote the text moved its cursor with it.
            if (!e || e->text() != text) break;
            if (e->cursorPosition() != cursor || e->selectionStart() != start ||
                e->selectedText() != selected)
                walk.faults() << QStringLiteral(
                                     "%1: leaving %2 for %3 and coming back moved its cursor from %4 to "
                                     "%5 and its selection from \"%6\" to \"%7\"")
                                     .arg(w, controlName(*e), where)
                                     .arg(cursor)
                                     .arg(e->cursorPosition())
                                     .arg(selected, e->selectedText());
            e->selectAll(); // Ctrl+A before the right-click menu
        }
        if (!e || walk.gone()) return;
        // Left for the next control of the window, as Tab or a click leaves it.
        const QString name = controlName(*e);
        e->setFocus(Qt::OtherFocusReason);
        focusNext(window);
        walk.after(QStringLiteral("leaving %1 for the next control").arg(name), typingTarget(*e));
        putBack(e, was);
        walk.after(QStringLiteral("putting back %1").arg(name), e ? typingTarget(*e) : nullptr);
    }
}

// Tab once round the window.
void tabRound(QWidget& window, ShapeWalk& walk) {
    QWidget* first = window.focusWidget();
    if (!first) {
        focusNext(window);
        first = window.focusWidget();
    }
    if (!first) return;
    for (int step = 0; step < 200 && !walk.gone(); ++step) {
        QWidget* at = window.focusWidget();
        if (!at) break;
        QTest::keyClick(at, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (window.focusWidget() == first || window.focusWidget() == at) break;
    }
    walk.after(QStringLiteral("Tab round the window"));
}

// Each drop-down's entries chosen by the keyboard, and its own put back.
void chooseEachEntry(QWidget& window, ShapeWalk& walk) {
    for (QPointer<QComboBox> c : window.findChildren<QComboBox*>()) {
        if (!seenIn(c, &window) || !c->isVisible() || !c->isEnabled() || c->count() < 2 || walk.gone())
            continue;
        const int was = c->currentIndex();
        c->setFocus();
        for (int i = 0; i < std::min(c->count(), 12) && c && !walk.gone(); ++i) {
            QTest::keyClick(c, Qt::Key_Down);
            QCoreApplication::processEvents();
        }
        if (!c || walk.gone()) return;
        walk.after(QStringLiteral("choosing the entries of %1 by keyboard").arg(controlName(*c)));
        if (c) c->setCurrentIndex(was);
        walk.after(QStringLiteral("putting back %1").arg(c ? controlName(*c) : QString()));
    }
}

// Each date and number box stepped up and down with its arrows.
void stepEachBox(QWidget& window, ShapeWalk& walk) {
    for (QPointer<QAbstractSpinBox> b : window.findChildren<QAbstractSpinBox*>()) {
        if (!seenIn(b, &window) || !b->isVisible() || !b->isEnabled() || b->isReadOnly() || walk.gone())
            continue;
        auto* d = qobject_cast<QDateTimeEdit*>(b.data());
        const QDateTime was = d ? d->dateTime() : QDateTime();
        const QString text = b->text();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Up);
        QCoreApplication::processEvents();
        if (b && !walk.gone()) QTest::keyClick(b, Qt::Key_Down);
        if (!b || walk.gone()) return;
        walk.after(QStringLiteral("the arrows of %1").arg(controlName(*b)));
        if (d && b && d->dateTime() != was) d->setDateTime(was);
        Q_UNUSED(text);
        walk.after(QStringLiteral("putting back %1").arg(b ? controlName(*b) : QString()));
    }
}

// Each page of each tab box, and back.
void visitEachPage(QWidget& window, ShapeWalk& walk) {
    for (QPointer<QTabWidget> t : window.findChildren<QTabWidget*>()) {
        if (!seenIn(t, &window) || !t->isVisible() || walk.gone()) continue;
        const int was = t->currentIndex();
        for (int i = 0; i < t->count() && t && !walk.gone(); ++i)
            if (t->isTabEnabled(i)) {
                t->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
        if (!t || walk.gone()) return;
        t->setCurrentIndex(was);
        walk.after(QStringLiteral("each page of %1 and back").arg(controlName(*t)));
    }
}

// Each grid scrolled to its end and back, a column widened, a cell edited.
void handleEachGrid(QWidget& window, ShapeWalk& walk) {
    for (QPointer<QTableView> g : window.findChildren<QTableView*>()) {
        if (!seenIn(g, &window) || !g->isVisible() || !g->model() || walk.gone()) continue;
        const QString name = controlName(*g);
        g->scrollToBottom();
        QCoreApplication::processEvents();
        g->scrollToTop();
        walk.after(QStringLiteral("scrolling %1 to its end and back").arg(name));
        if (!g || walk.gone()) return;
        QHeaderView* h = g->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 0 ||
                h->sectionResizeMode(c) != QHeaderView::Interactive)
                continue;
            const int width = h->sectionSize(c);
            h->resizeSection(c, width + 100); // as dragging its edge does
            walk.after(QStringLiteral("widening column %1 of %2 by 100 px").arg(c + 1).arg(name));
            if (!g || walk.gone()) return;
            h->resizeSection(c, width);
            walk.after(QStringLiteral("narrowing column %1 of %2 again").arg(c + 1).arg(name));
            break;
        }
        if (!g || walk.gone()) return;
        // A cell opened for editing and left with Escape.
        if (g->editTriggers() != QAbstractItemView::NoEditTriggers && g->model()->rowCount() > 0) {
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                const QModelIndex ix = g->model()->index(0, c);
                if (g->isColumnHidden(c) || !(g->model()->flags(ix) & Qt::ItemIsEditable)) continue;
                g->setCurrentIndex(ix);
                g->edit(ix);
                QCoreApplication::processEvents();
                if (QWidget* editor = g ? g->indexWidget(ix) : nullptr; editor || (g && g->focusWidget())) {
                    QWidget* in = QApplication::focusWidget();
                    if (in && g->isAncestorOf(in)) QTest::keyClick(in, Qt::Key_Escape);
                }
                walk.after(QStringLiteral("editing a cell of %1").arg(name));
                break;
            }
        }
    }
}

// Minimised and restored, it stands where it stood.
void minimiseAndRestore(QWidget& window, ShapeWalk& walk) {
    if (!window.isWindow() || walk.gone()) return;
    const Qt::WindowStates was = window.windowState();
    window.setWindowState(was | Qt::WindowMinimized);
    QCoreApplication::processEvents();
    window.setWindowState(was);
    window.show();
    walk.after(QStringLiteral("minimising and restoring the window"));
}

// Whether pressing the button may end the window's work: those are pressed
// last, an OK before a cancel before a close, so that the others are pressed
// in the window's own states (Add, then Save or Cancel).
int pressOrder(const QAbstractButton& b) {
    static const QRegularExpression kOk(QStringLiteral("^\\s*(ok|yes|ya)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kCancel(QStringLiteral("^\\s*(cancel|batal)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kClose(QStringLiteral("^\\s*(e?xit|close|keluar|tutup|quit|selesai)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString caption = QString(b.text()).remove(QLatin1Char('&'));
    if (kClose.match(caption).hasMatch()) return 3;
    if (kCancel.match(caption).hasMatch()) return 2;
    if (kOk.match(caption).hasMatch()) return 1;
    return 0;
}

// Each button the window shows, pressed through `press`, its shape compared after each.
void pressEachButton(QWidget& window, ShapeWalk& walk, const Presser& press) {
    QList<QPointer<QAbstractButton>> buttons;
    for (auto* b : window.findChildren<QAbstractButton*>())
        // A toolbar's buttons are its window's commands.
        if (!b->isCheckable() && b->window() == &window &&
            (!placedByAControl(b, window) || qobject_cast<QToolBar*>(b->parentWidget())))
            buttons << b;
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const auto& x, const auto& y) { return pressOrder(*x) < pressOrder(*y); });
    for (const QPointer<QAbstractButton>& b : buttons) {
        if (walk.gone()) return;
        if (!b || !b->isEnabled() || !seenIn(b, &window)) continue;
        const QString name = controlName(*b);
        press([b] {
            if (b) b->click();
        });
        walk.after(QStringLiteral("pressing %1").arg(name));
    }
}

} // namespace

QStringList shapeFaults(QWidget& window, const std::function<void(int ms)>& runTimers, const Presser& press) {
    ShapeWalk walk(window, runTimers);
    if (walk.gone()) return {};
    typeIntoEachBox(window, walk);
    leaveEachBox(window, walk);
    tabRound(window, walk);
    chooseEachEntry(window, walk);
    stepEachBox(window, walk);
    visitEachPage(window, walk);
    handleEachGrid(window, walk);
    minimiseAndRestore(window, walk);
    // The window moved partly past its screen's right edge stays there while
    // its timers run: compared from the moment the clerk put it there. A window
    // whose timer does its work and closes it ends its walk there.
    if (!walk.gone() && window.isWindow()) {
        const QRect area = screenArea(window);
        const QPoint home = window.pos();
        const int frameWidth = frameRect(window).width();
        window.move(area.right() + 1 - frameWidth * 6 / 10, window.y());
        walk.clerkMoved();
        for (int second = 0; second < 2 && !walk.gone(); ++second) {
            runWallClock(&window, 1000);
            if (runTimers) runTimers(1000);
            QCoreApplication::processEvents();
        }
        walk.after(QStringLiteral("moving it 40 % past the screen's right edge, then two seconds"));
        if (!walk.gone()) {
            window.move(home);
            QCoreApplication::processEvents();
            walk.clerkMoved();
        }
    }
    if (press) pressEachButton(window, walk, press);
    return walk.faults();
}

QStringList pressFaults(QWidget& window, const Presser& press, const std::function<void(int ms)>& runTimers) {
    ShapeWalk walk(window, runTimers);
    if (walk.gone()) return {};
    pressEachButton(window, walk, press);
    return walk.faults();
}

WindowShape shapeOf(QWidget& window, const std::function<void(int ms)>& runTimers) {
    settle(&window, runTimers);
    const Snapshot s = snapshotOf(window);
    return {s.places, s.texts, s.least};
}

QStringList shapeChangedBy(const QString& action, const WindowShape& before, QWidget& window,
                           const std::function<void(int ms)>& runTimers) {
    settle(&window, runTimers);
    if (window.isHidden()) return {};
    return changesSince(action, {before.places, before.texts, before.least}, snapshotOf(window), window,
                        nullptr);
}

QStringList glyphFaults(QWidget& window) {
    QStringList out;
    QSet<QString> told;
    eachText(window, [&](const QWidget& w, const QString& text, const QFont& font) {
        const QString missing = undrawable(text, font);
        if (missing.isEmpty() || told.contains(controlName(w) + missing)) return;
        told.insert(controlName(w) + missing);
        out << QStringLiteral("%1: %2 shows \"%3\" in %4, which draws no %5")
                   .arg(nameOf(window), controlName(w), text, font.family(), missing);
    });
    return out;
}

namespace {

// The window's frame wholly on the screen's free area, clear of the taskbar.
void checkOnScreen(QWidget& window, const QString& name, QStringList& out) {
    const QRect frame = frameRect(window);
    if (window.isWindow() && window.isVisible() && !screenArea(window).contains(frame))
        out << QStringLiteral("%1: its frame at (%2, %3) to (%4, %5) reaches past the screen")
                   .arg(name)
                   .arg(frame.left())
                   .arg(frame.top())
                   .arg(frame.right())
                   .arg(frame.bottom());
}

} // namespace

QStringList windowFaults(QWidget& window) {
    QStringList out;
    const bool maximised = window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (maximised) checkOnScreen(window, nameOf(window), out);
    // In the frame the clerk restores it to: a place and a size of its own on
    // the screen, no larger than the screen with a title bar.
    asRestored(window, [&] {
        const QString name = nameOf(window) + (maximised ? QStringLiteral(" restored") : QString());
        // With its frame, never smaller than its least size, whatever the platform kept of its frame.
        const QSize frame = frameRect(window).size();
        const QSize s = frame.expandedTo(window.minimumSize() + (frame - window.size()));
        if (s.width() > kScreenWidth || s.height() > kFreeHeight)
            out << QStringLiteral("%1: %2 x %3 px, larger than the screen")
                       .arg(name)
                       .arg(s.width())
                       .arg(s.height());
        checkOnScreen(window, name, out);
        checkTitle(window, out);
        // Every control it shows, as each one an action shows: inside the window, over no other.
        out << overlapsIn(window);
    });
    out << sizeFaults(window);
    out << undeclaredBoxes(window);
    checkLabels(window, out);
    out << textFaults(window);
    out << glyphFaults(window);
    out << figureFaults(window);
    return out;
}

QStringList boxFaults(const std::vector<platform::RecordedBox>& boxes) {
    QStringList out;
    QSet<QString> measured;
    for (const platform::RecordedBox& b : boxes) {
        const QString key = QString::number(b.isInput) + b.title + QChar(0) + b.text;
        if (measured.contains(key)) continue;
        measured.insert(key);
        std::unique_ptr<QDialog> box;
        if (b.isInput)
            box = platform::inputBox(b.text, b.title, b.defaultText);
        else
            box = platform::messageBox(b.text, b.title, b.icon, b.buttons, b.defaultButton);
        box->show();
        QCoreApplication::processEvents();
        const QSize s = frameRect(*box).size();
        const QString what = QStringLiteral("box \"%1\" (%2 lines)")
                                 .arg(b.text.left(60))
                                 .arg(b.text.count(QLatin1Char('\n')) + 1);
        if (s.width() > kScreenWidth || s.height() > kFreeHeight)
            out << QStringLiteral("%1 is %2 x %3 px").arg(what).arg(s.width()).arg(s.height());
        if (s.width() < titleNeed(box->windowTitle()))
            out << QStringLiteral("%1 is %2 px wide, its title \"%3\" needs %4")
                       .arg(what)
                       .arg(s.width())
                       .arg(box->windowTitle())
                       .arg(titleNeed(box->windowTitle()));
        box->setObjectName(what);
        for (const QString& f : textFaults(*box) + glyphFaults(*box) + figureFaults(*box))
            out << f;
        box->hide();
    }
    return out;
}

std::map<QString, QStringList> gridHeadings(QWidget& window) {
    std::map<QString, QStringList> out;
    for (auto* g : window.findChildren<QTableView*>()) {
        QAbstractItemModel* m = g->model();
        if (!m) continue;
        QStringList h;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!g->isColumnHidden(c)) h << m->headerData(c, Qt::Horizontal).toString();
        out[controlName(*g)] = h;
    }
    return out;
}

} // namespace testsupport
