/*
 * Reads the texts a window shows and reports the figures in them that are not written at their
 * scale. One walk over the window's visible children hands each text to a callback; the callback
 * runs the figure pattern over it and turns each rejected match into a line naming window, control
 * and figure. Cells of item views go through their delegate first, so a value is judged as it is
 * drawn, not as the model stores it.
 */
#include "FigureTexts.h"

#include "WindowChecks.h"
#include "util/Numbers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace testsupport {

namespace {

// A number standing on its own (not part of a code, a date or a version):
// digits, an optional fraction, an optional exponent with its sign.
const QRegularExpression& figurePattern() {
    // The guards on both sides reject a number that touches a letter, a digit or a further dotted
    // part. In "12.05.2024" no part matches: "12" and "12.05" are followed by a dot and a digit,
    // and "05" and "2024" come after a dot. A full stop that ends a sentence does no harm, so
    // "3.5." still yields 3.5.
    static const QRegularExpression re(
        QStringLiteral(R"((?<![\w.])-?\d+(?:\.(\d+))?(?:[eE][-+]\d+)?(?!\w|\.\w))"));
    return re;
}

const QRegularExpression& exponentPattern() {
    static const QRegularExpression re(QStringLiteral(R"([eE][-+]\d+$)"));
    return re;
}

QString shownCell(const QAbstractItemView& v, const QModelIndex& ix) {
    const QVariant value = ix.data(Qt::DisplayRole);
    if (!value.isValid()) return {};
    if (auto* d = qobject_cast<QStyledItemDelegate*>(v.itemDelegateForIndex(ix)))
        return d->displayText(value, v.locale());
    return value.toString();
}

// Only the kinds of widget tested below give text; others are passed over. A text can reach f
// twice, as a drop-down's current entry does, once by itself and once among the entries.
void eachShownText(QWidget& window, const std::function<void(const QWidget&, const QString&)>& f) {
    f(window, window.windowTitle());
    for (auto* w : window.findChildren<QWidget*>()) {
        // findChildren also returns the widgets of dialogs this window owns; those belong to
        // another window and are left out.
        if (w->window() != &window || !seenIn(w, &window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())) {
                f(*l, l->text());
            } else {
                // Rich text is reduced to what is read on screen, so numbers inside the markup are
                // not taken for figures.
                QTextDocument doc;
                doc.setHtml(l->text());
                f(*l, doc.toPlainText());
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            f(*e, e->displayText());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            f(*b, b->text());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            f(*c, c->currentText());
            for (int i = 0; i < c->count(); ++i)
                f(*c, c->itemText(i));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            f(*g, g->title());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                f(*t, t->tabText(i));
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            f(*te, te->toPlainText());
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            f(*pe, pe->toPlainText());
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c)
                f(*v, m->headerData(c, Qt::Horizontal).toString());
            if (m->rowCount() == 0) continue;
            // indexAt gives row -1 where no cell lies. At the top that falls back to row 0; near
            // the bottom it means the rows end above the edge, so the last row is taken.
            int first = v->indexAt(QPoint(1, 1)).row();
            if (first < 0) first = 0;
            int last = v->indexAt(QPoint(1, v->viewport()->height() - 2)).row();
            if (last < 0) last = m->rowCount() - 1;
            // Caps the work on long grids: with 500 rows, first 0 and no cell found at the bottom,
            // last becomes 60 and 61 rows are read.
            last = std::min({last, first + 60, m->rowCount() - 1});
            for (int r = first; r <= last; ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    f(*v, shownCell(*v, m->index(r, c)));
        }
    }
}

} // namespace

QStringList badFigures(const QString& text) {
    QStringList out;
    auto it = figurePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString figure = m.captured(0);
        const QString decimals = m.captured(1);
        // Only the captured decimals are searched for runs, so the zeros of 5000000 pass, while
        // 0.0999999999999996 is caught by its nines. A whole number has no decimals and can fail
        // only by its exponent.
        if (exponentPattern().match(figure).hasMatch() || decimals.size() > util::quantityDecimals ||
            decimals.contains(QLatin1String("999999")) || decimals.contains(QLatin1String("000000")))
            out << figure;
    }
    return out;
}

QStringList figureFaults(QWidget& window) {
    QStringList out;
    eachShownText(window, [&](const QWidget& w, const QString& text) {
        for (const QString& figure : badFigures(text))
            out << QStringLiteral("%1: %2 shows the figure \"%3\" (in \"%4\"), not at its scale")
                       .arg(nameOf(window),
                            w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                                     : w.objectName(),
                            figure, text.left(80));
    });
    return out;
}

} // namespace testsupport
