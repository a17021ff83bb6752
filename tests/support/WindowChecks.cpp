#include "WindowChecks.h"

#include "platform/Form.h"
#include "platform/GridColumns.h"
#include "platform/MessageBox.h"
#include "platform/TitleBar.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>

namespace testsupport {

namespace {

QString nameOf(const QWidget& w) {
    if (auto* f = qobject_cast<const platform::Form*>(&w); f && !f->formName().isEmpty())
        return f->formName();
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

QString controlName(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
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

void checkLabels(QWidget& window, QStringList& out) {
    for (auto* l : window.findChildren<QLabel*>()) {
        if (!seenIn(l, &window) || l->buddy()) continue;
        const QString t = l->text();
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
        if (!rich && hasAccessKey(t))
            out << QStringLiteral("%1: label %2 shows a literal \"&\": \"%3\"")
                       .arg(nameOf(window), controlName(*l), t);
    }
}

void checkTitle(QWidget& window, QStringList& out) {
    const QString title = window.windowTitle();
    if (title.isEmpty() || (window.windowState() & Qt::WindowMaximized)) return;
    const int need = platform::widthForTitle(title);
    const int width = window.frameGeometry().width();
    if (width < need)
        out << QStringLiteral("%1: %2 px wide, its title \"%3\" needs %4")
                   .arg(nameOf(window))
                   .arg(width)
                   .arg(title)
                   .arg(need);
}

void checkGrid(QWidget& window, QTableView& grid, QStringList& out) {
    QAbstractItemModel* m = grid.model();
    if (!m || !grid.isVisible()) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid.isColumnHidden(c) || grid.columnWidth(c) <= 0) continue;
        QString value;
        const int need = platform::columnNeed(grid, c, &value);
        if (grid.columnWidth(c) < need)
            out << QStringLiteral("%1: grid %2, column \"%3\" is %4 px wide, \"%5\" needs %6")
                       .arg(nameOf(window), controlName(grid), m->headerData(c, Qt::Horizontal).toString())
                       .arg(grid.columnWidth(c))
                       .arg(value)
                       .arg(need);
    }
}

} // namespace

bool seenIn(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) return false;
    return true;
}

QStringList windowFaults(QWidget& window) {
    QStringList out;
    if (!(window.windowState() & Qt::WindowMaximized)) {
        const QSize s = window.frameGeometry().size();
        if (s.width() > kScreenWidth || s.height() > kScreenHeight)
            out << QStringLiteral("%1: %2 x %3 px, larger than the screen")
                       .arg(nameOf(window))
                       .arg(s.width())
                       .arg(s.height());
    }
    checkLabels(window, out);
    checkTitle(window, out);
    for (auto* g : window.findChildren<QTableView*>())
        checkGrid(window, *g, out);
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
        const QSize s = box->frameGeometry().size();
        if (s.width() > kScreenWidth || s.height() > kScreenHeight)
            out << QStringLiteral("box \"%1\" (%2 lines) is %3 x %4 px")
                       .arg(b.text.left(60))
                       .arg(b.text.count(QLatin1Char('\n')) + 1)
                       .arg(s.width())
                       .arg(s.height());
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
