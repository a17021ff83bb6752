// Every window of the program, opened by name and shown: it fits a 1366x768
// screen (with room for a title bar), its grids show several rows, and none of
// its push buttons is a default one.
#include "AppTest.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

using namespace testsupport;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768 - 30; // a title bar

// Windows that cannot be shown on their own, and why.
const QHash<QString, const char*>& notOnItsOwn() {
    static const QHash<QString, const char*> skip = {
        {QStringLiteral("frmSplash"), "hands over to the main window and the sign-in on its timers"},
    };
    return skip;
}

// What an opener hands over before some windows can load.
void presets(platform::Form& f) {
    const QString n = f.formName();
    if (n == QLatin1String("FrmBrowsePO")) f.presetVariable("FormRequest", 4);
    if (n == QLatin1String("FrmBrowse")) {
        f.presetVariable("StrTabel", QStringLiteral("SProduct"));
        f.presetVariable("StrField", QStringLiteral("ProductID,Name"));
        f.presetVariable("FormRequest", 1);
    }
    if (n == QLatin1String("FrmOSGUdang")) {
        f.presetHeight(2040);
        f.presetCaption(QStringLiteral("Daily Stock"));
    }
}

// Rows a grid shows in its visible height.
int visibleRows(const QAbstractItemView& v) {
    int rowHeight = 0;
    if (auto* t = qobject_cast<const QTableView*>(&v)) rowHeight = t->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0) rowHeight = v.fontMetrics().height() + 4;
    return v.viewport()->height() / rowHeight;
}

class AllWindows : public AppTest {};

TEST_F(AllWindows, FitTheScreenShowGridsOfSeveralRowsAndHaveNoDefaultButton) {
    signInAs("admin", "admin", "0");
    QStringList names = windows().registeredNames();
    names.sort();
    ASSERT_FALSE(names.isEmpty());
    // Loading a window may tell about missing data; that is not what is checked here.
    ui().onUnexpected = [](const QString&) {};
    for (const QString& name : names) {
        if (notOnItsOwn().contains(name)) continue;
        SCOPED_TRACE(name.toStdString());
        platform::Form* f = windows().form(name);
        ASSERT_NE(f, nullptr);
        presets(*f);
        f->ensureLoaded();
        if (f->isUnloaded()) continue; // the load step closed it
        f->activate();
        if (f->isUnloaded()) continue;
        showOnScreen(f);
        // A maximised window takes whatever screen it is on.
        if (!(f->windowState() & Qt::WindowMaximized)) {
            const QSize s = f->frameGeometry().size();
            EXPECT_LE(s.width(), kScreenWidth) << name.toStdString();
            EXPECT_LE(s.height(), kScreenHeight) << name.toStdString();
        }
        for (auto* grid : f->findChildren<QAbstractItemView*>()) {
            if (!qobject_cast<QTableView*>(grid) || !grid->isVisible()) continue;
            EXPECT_GE(visibleRows(*grid), 4)
                << name.toStdString() << " grid " << grid->objectName().toStdString() << " is "
                << grid->height() << " px high";
        }
        for (auto* b : f->findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault() || b->autoDefault())
                << name.toStdString() << " button " << b->objectName().toStdString();
        for (auto* t : f->findChildren<QTextEdit*>())
            EXPECT_TRUE(t->tabChangesFocus())
                << name.toStdString() << " memo " << t->objectName().toStdString();
        if (!f->isUnloaded()) f->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
