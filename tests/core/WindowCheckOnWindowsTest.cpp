// The window check names each fault a faulty change would bring to one of the
// program's own windows. Each window is opened as the walks open it, found
// clean of the fault, broken one way (a width set too small, a control moved
// over another, a stretch on the wrong column, a list fixed to its width, a
// window placed as a short allowance for its title bar would place it) and
// measured through the walks' own entry point (windowFaults): a measure the
// walks no longer run fails here.
#include "AppTest.h"
#include "Generator.h"
#include "WindowChecks.h"
#include "platform/Form.h"
#include "platform/WindowShape.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// The line of the walks' faults that names every part, if any.
QString lineNaming(const QStringList& faults, const QStringList& parts) {
    for (const QString& f : faults)
        if (std::all_of(parts.begin(), parts.end(), [&f](const QString& p) { return f.contains(p); }))
            return f;
    return {};
}

class WindowCheckOnWindows : public AppTest {
protected:
    // The window opened by name and shown, as the walks show it.
    platform::Form* shown(const QString& name) {
        platform::Form* f = open(name);
        if (!f) return nullptr;
        showOnScreen(f);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return f;
    }

    // Each case: the window opened, none of the walks' faults naming the
    // parts, then the break, then one naming them all.
    struct Break {
        const char* what;
        QStringList parts;
        std::function<void(platform::Form&)> apply;
    };
    void expectNamed(const QString& window, const std::vector<Break>& breaks) {
        for (const Break& b : breaks) {
            SCOPED_TRACE(b.what);
            platform::Form* f = shown(window);
            ASSERT_NE(f, nullptr);
            const QStringList before = windowFaults(*f);
            EXPECT_EQ(lineNaming(before, b.parts).toStdString(), "") << "before the break";
            b.apply(*f);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            const QStringList after = windowFaults(*f);
            EXPECT_NE(lineNaming(after, b.parts), QString())
                << b.parts.join(QStringLiteral(" ... ")).toStdString() << " not among:\n"
                << after.join('\n').toStdString();
            f->forceUnload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

template <class T> T* find(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << "no " << name;
    return c;
}

// The sales order: its captions and boxes, its buttons, the lines' list in
// its frame. Each measure of the walks sees its fault there.
TEST_F(WindowCheckOnWindows, NameEachFaultOfTheSalesOrder) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    const QString widened = QStringLiteral("widened by %1 px").arg(kWidening);
    expectNamed(
        QStringLiteral("FrmSOrderItem"),
        {
            {"the captions' column stretched: a caption drifts from its box",
             {QStringLiteral("Label6 stands"), QStringLiteral("from TxtOrderID"), widened},
             [](platform::Form& f) { qobject_cast<QGridLayout*>(f.layout())->setColumnStretch(0, 1); }},
            {"the lines' list fixed to its width",
             {QStringLiteral("list DataGrid1 keeps its"), QStringLiteral("empty band"), widened},
             [](platform::Form& f) {
                 auto* grid = find<QTableView>(f, "DataGrid1");
                 grid->setFixedWidth(grid->width());
             }},
            {"the frame's room given to an empty column after the list",
             {QStringLiteral("list DataGrid1 keeps its"), widened},
             [](platform::Form& f) {
                 auto* g = qobject_cast<QGridLayout*>(find<QGroupBox>(f, "Frame1")->layout());
                 g->setColumnStretch(3, 0);
                 g->setColumnStretch(g->columnCount(), 1);
             }},
            {"a box moved over another",
             {QStringLiteral("TxtDivisi"), QStringLiteral(" over "), QStringLiteral("TxtOrderDate")},
             [](platform::Form& f) {
                 find<QWidget>(f, "TxtDivisi")->move(find<QWidget>(f, "TxtOrderDate")->pos());
             }},
            {"a caption too narrow",
             {QStringLiteral("label Label6 shows \"Order ID\" cut")},
             [](platform::Form& f) { find<QLabel>(f, "Label6")->setFixedWidth(20); }},
            {"a box too narrow for what it shows",
             {QStringLiteral("box TxtDivisi shows \"PURCHASING\" cut")},
             [](platform::Form& f) {
                 auto* box = find<QLineEdit>(f, "TxtDivisi");
                 box->setText(QStringLiteral("PURCHASING"));
                 box->setFixedWidth(30);
             }},
            {"a button too narrow",
             {QStringLiteral("button CmdDetail shows \"&DETAIL\" cut")},
             [](platform::Form& f) { find<QPushButton>(f, "CmdDetail")->setFixedWidth(20); }},
            {"a box added with nothing said of what it holds",
             {QStringLiteral("box TxtAdded was declared with no column")},
             [](platform::Form& f) {
                 auto* box = new QLineEdit(&f);
                 box->setObjectName(QStringLiteral("TxtAdded"));
                 qobject_cast<QGridLayout*>(f.layout())->addWidget(box, 5, 3);
                 box->show();
             }},
        });
}

// The window's frame is the clerks' desktop's, not the program's allowance
// for it: sized for a shorter title bar, or with no room for the border
// below, the window reaches past the screen.
TEST_F(WindowCheckOnWindows, NameAFrameWithoutRoomForTheDesktopsTitleBar) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    const QStringList past = {QStringLiteral("FrmSOrderItem: its frame"),
                              QStringLiteral("reaches past the screen")};
    // At the top of the screen's free area, its height that area's less `allowed`.
    auto placed = [](int allowed) {
        return [allowed](platform::Form& f) {
            const QRect free = f.screen()->availableGeometry();
            f.move(free.left() + 50, free.top());
            f.resize(f.width(), free.height() - allowed);
        };
    };
    expectNamed(QStringLiteral("FrmSOrderItem"),
                {
                    {"a title bar of 20 px allowed", past, placed(20)},
                    {"no room for the border below", past, placed(kTitleBar)},
                });
    // With room for the desktop's title bar and border, it stands on the screen.
    platform::Form* f = shown(QStringLiteral("FrmSOrderItem"));
    ASSERT_NE(f, nullptr);
    placed(kTitleBar + kFrameBorder)(*f);
    QCoreApplication::processEvents();
    EXPECT_EQ(lineNaming(windowFaults(*f), past).toStdString(), "");
}

// A progress bar is a control as any other: one moved over its label is
// named, as a list kept from growing is.
TEST_F(WindowCheckOnWindows, NameAProgressBarOverItsLabel) {
    expectNamed(QStringLiteral("FrmTrans_MySQL"),
                {{"a progress bar moved over its count",
                  {QStringLiteral("ProgressBar1"), QStringLiteral(" over "), QStringLiteral("Label1")},
                  [](platform::Form& f) {
                      find<QProgressBar>(f, "ProgressBar1")->move(find<QLabel>(f, "Label1")->pos());
                  }}});
}

// A tree's first column is measured after the branches' indentation: the
// lab's list of requests with its root decorated shows a value cut that fits
// the same column undecorated.
TEST_F(WindowCheckOnWindows, NameAValueCutInATreeWithADecoratedRoot) {
    auto fitted = [](platform::Form& f) {
        auto* list = find<QTreeWidget>(f, "List1");
        if (list->topLevelItemCount() == 0)
            list->addTopLevelItem(new QTreeWidgetItem(
                QStringList{QStringLiteral("LAB-2025-12-0001"), QStringLiteral("PT SEJAHTERA"),
                            QStringLiteral("MERAH TUA"), QStringLiteral("02/01/2026")}));
        // As wide as its values undecorated, as the list fits its columns.
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        QCoreApplication::processEvents();
        const int fitted = list->columnWidth(0);
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        list->header()->resizeSection(0, fitted);
        return list;
    };
    expectNamed(QStringLiteral("FrmOSMatchLAB"), {{"the root decorated",
                                                   {QStringLiteral("List1, column"), QStringLiteral("cut")},
                                                   [&](platform::Form& f) {
                                                       QTreeWidget* list = fitted(f);
                                                       const int width = list->columnWidth(0);
                                                       list->setRootIsDecorated(true);
                                                       list->header()->resizeSection(0, width);
                                                   }}});
    // Undecorated at that width, the value shows whole.
    platform::Form* f = shown(QStringLiteral("FrmOSMatchLAB"));
    ASSERT_NE(f, nullptr);
    fitted(*f);
    QCoreApplication::processEvents();
    EXPECT_EQ(lineNaming(windowFaults(*f), {QStringLiteral("List1, column")}).toStdString(), "");
}

// A grid's headings and the values of the rows in sight are measured: the
// purchase orders' list on a small year, a column narrowed below its values
// or below its heading.
TEST_F(WindowCheckOnWindows, NameAHeadingOrAValueCutInAGrid) {
    datagen::Options o;
    o.scale = 0.002;
    o.seed = 5;
    o.from = QDate(2025, 1, 1);
    o.to = QDate(2025, 12, 31);
    datagen::generate(db(), o);
    clock().setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("0"));
    windows().form(QStringLiteral("FrmBrowsePO"))->presetVariable("FormRequest", 4);
    // The first column narrowed below its values, or below its heading.
    auto narrowed = [](bool heading) {
        return [heading](platform::Form& f) {
            auto* grid = find<QTableView>(f, "DataGrid1");
            ASSERT_GT(grid->model()->rowCount(), 0);
            QHeaderView* h = grid->horizontalHeader();
            h->setSectionResizeMode(QHeaderView::Interactive);
            if (heading) {
                const QString title = grid->model()->headerData(0, Qt::Horizontal).toString();
                grid->setColumnWidth(0, h->fontMetrics().horizontalAdvance(title) / 2);
            } else {
                h->hide(); // its values only
                grid->setColumnWidth(0, 12);
            }
        };
    };
    expectNamed(QStringLiteral("FrmBrowsePO"),
                {{"a column of values too narrow",
                  {QStringLiteral("DataGrid1, column"), QStringLiteral("cut")},
                  narrowed(false)},
                 {"a column too narrow for its heading",
                  {QStringLiteral("DataGrid1, the heading"), QStringLiteral("is cut")},
                  narrowed(true)}});
}

} // namespace
