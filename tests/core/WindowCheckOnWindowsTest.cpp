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
#include "controls/Holds.h"
#include "platform/ControlWidths.h"
#include "platform/Form.h"
#include "platform/WindowShape.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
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
    // parts, then the break, then one naming them all. A break built before
    // the window shows is shaped with it, as a faulty window's code would be:
    // the window is opened again, broken, then shown.
    struct Break {
        const char* what;
        QStringList parts;
        std::function<void(platform::Form&)> apply;
        bool beforeShow = false;
    };
    void expectNamed(const QString& window, const std::vector<Break>& breaks) {
        for (const Break& b : breaks) {
            SCOPED_TRACE(b.what);
            platform::Form* f = shown(window);
            ASSERT_NE(f, nullptr);
            const QStringList before = windowFaults(*f);
            EXPECT_EQ(lineNaming(before, b.parts).toStdString(), "") << "before the break";
            if (b.beforeShow) {
                f->forceUnload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                f = open(window);
                ASSERT_NE(f, nullptr);
                ASSERT_FALSE(f->isVisible());
                b.apply(*f);
                showOnScreen(f);
            } else {
                b.apply(*f);
            }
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

// Takes the control out of whatever row of the window holds it.
void takeOut(QWidget& window, QWidget* control) {
    for (auto* l : window.findChildren<QLayout*>())
        l->removeWidget(control);
}

// The sales order: its captions and boxes, its buttons, the lines' list in
// its frame. Each measure of the walks sees its fault there.
TEST_F(WindowCheckOnWindows, NameEachFaultOfTheSalesOrder) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    const QString widened = QStringLiteral("widened by %1 px").arg(kWidening);
    expectNamed(
        QStringLiteral("FrmSOrderItem"),
        {
            {"its two commands in the columns of the boxes and of the return check, apart",
             {QStringLiteral("buttons CmdDetail and Command1 of one row stand")},
             [](platform::Form& f) {
                 auto* detail = find<QWidget>(f, "CmdDetail");
                 auto* cancel = find<QWidget>(f, "Command1");
                 takeOut(f, detail);
                 takeOut(f, cancel);
                 auto* g = qobject_cast<QGridLayout*>(f.layout());
                 g->addWidget(detail, 6, 1);
                 g->addWidget(cancel, 6, 3);
             }},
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

// The sales order's other measures, each broken as a faulty change would
// break it: a frame too narrow for its title, a title longer than the window
// is wide, a button widened far past its caption or narrowed until its
// caption touches its edges, the grid's least width raised to its columns,
// a least size larger than the screen, a caption read in a code page that
// leaves a character no font draws.
TEST_F(WindowCheckOnWindows, NameEachMeasureOfTheSalesOrder) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    expectNamed(
        QStringLiteral("FrmSOrderItem"),
        {
            {"the lines' frame narrower than its title",
             {QStringLiteral("frame Frame1 shows \"Order\" cut")},
             [](platform::Form& f) { find<QGroupBox>(f, "Frame1")->setFixedWidth(24); }},
            {"a title set after the window opened",
             {QStringLiteral("FrmSOrderItem:"), QStringLiteral("its title")},
             [](platform::Form& f) {
                 f.setWindowTitle(QStringLiteral("Form Sales Order Item ") + QString(120, QLatin1Char('W')));
             }},
            {"a button widened past its caption",
             {QStringLiteral("button CmdDetail is"), QStringLiteral("px wide for")},
             [](platform::Form& f) { find<QPushButton>(f, "CmdDetail")->setFixedWidth(400); }},
            {"a button narrowed till its caption touches its edges",
             {QStringLiteral("button CmdDetail's caption"), QStringLiteral("touches its edges")},
             [](platform::Form& f) {
                 auto* b = find<QPushButton>(f, "CmdDetail");
                 QStyleOptionButton opt;
                 opt.initFrom(b);
                 const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
                 const int text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
                 b->setFixedWidth(text + b->width() - area.width() + 1);
             }},
            {"the grid's least width raised to its columns",
             {QStringLiteral("grid DataGrid1 cannot be narrowed")},
             [](platform::Form& f) { find<QTableView>(f, "DataGrid1")->setMinimumWidth(900); }},
            {"a least size larger than the screen",
             {QStringLiteral("FrmSOrderItem:"), QStringLiteral("larger than the screen")},
             [](platform::Form& f) { f.setMinimumSize(kScreenWidth + 100, 500); }},
            {"a caption with a character no font draws",
             {QStringLiteral("Label6 shows"), QStringLiteral("which draws no")},
             [](platform::Form& f) {
                 find<QLabel>(f, "Label6")->setText(QStringLiteral("Order ID ") + QChar(0xF0B7));
             }},
        });
}

// A drop-down narrowed below its choice, in the purchase item's update.
TEST_F(WindowCheckOnWindows, NameADropDownCut) {
    expectNamed(QStringLiteral("FrmPurchaseItemUpdate"),
                {{"the reasons' drop-down narrowed",
                  {QStringLiteral("drop-down CboReason shows"), QStringLiteral("cut")},
                  [](platform::Form& f) {
                      auto* c = find<QComboBox>(f, "CboReason");
                      if (c->currentIndex() < 0) c->setCurrentIndex(c->count() - 1);
                      c->setFixedWidth(40);
                  }}});
}

// The invoice report's tabs, their bar squeezed so that a tab's title is cut.
TEST_F(WindowCheckOnWindows, NameATabCut) {
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("0"));
    expectNamed(
        QStringLiteral("FrmInvLaporan"),
        {{"the tabs squeezed", {QStringLiteral("tab \""), QStringLiteral("is cut")}, [](platform::Form& f) {
              auto* tabs = f.findChild<QTabWidget*>();
              ASSERT_NE(tabs, nullptr);
              QTabBar* bar = tabs->tabBar();
              bar->setUsesScrollButtons(false);
              bar->setElideMode(Qt::ElideRight);
              bar->setStyleSheet(QStringLiteral("QTabBar::tab { width: 24px; }"));
          }}});
}

// Room put before the control in the row that holds it: `px` of space, or
// none and a stretch.
void roomBefore(QWidget* control, int px = 0) {
    for (auto* row : control->parentWidget()->findChildren<QBoxLayout*>()) {
        const int at = row->indexOf(control);
        if (at < 0) continue;
        if (px > 0)
            row->insertSpacing(at, px);
        else
            row->insertStretch(at, 1);
        return;
    }
    ADD_FAILURE() << "no row holds " << control->objectName().toStdString();
}

// The label showing the text, among the window's.
QLabel* labelShowing(QWidget& window, const QString& text) {
    for (auto* l : window.findChildren<QLabel*>())
        if (l->text() == text) return l;
    ADD_FAILURE() << "no label shows " << text.toStdString();
    return nullptr;
}

// What serves a box (a "...", a hint, a unit) stands beside it, the buttons
// of a row side by side in a row or a grid, a short value's box as wide as
// its partner on its line, the total apart from the key legends: each put
// back where a faulty change would put it.
TEST_F(WindowCheckOnWindows, NameWhatStandsApartFromWhatItServes) {
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("0"));
    const QString widened = QStringLiteral("widened by %1 px").arg(kWidening);
    expectNamed(QStringLiteral("FrmSCustomer"),
                {{"a stretch before the NPWP group's hint: it leaves its box as the window widens",
                  {QStringLiteral("stands"), QStringLiteral("from TxtNpwpGroup, the box it serves"), widened},
                  [](platform::Form& f) { roomBefore(labelShowing(f, QStringLiteral("[Y / N]"))); }}});
    expectNamed(QStringLiteral("FrmSProdRowMat"),
                {{"room before the unit weight's unit",
                  {QStringLiteral("stands"), QStringLiteral("from TxtBerat, the box it serves")},
                  [](platform::Form& f) { roomBefore(labelShowing(f, QStringLiteral("Kg")), 40); }},
                 {"room before the unit, a note after it on its line",
                  {QStringLiteral("stands"), QStringLiteral("from TxtBerat, the box it serves")},
                  [](platform::Form& f) {
                      QLabel* unit = labelShowing(f, QStringLiteral("Kg"));
                      roomBefore(unit, 40);
                      for (auto* row : f.findChildren<QBoxLayout*>())
                          if (const int at = row->indexOf(unit); at >= 0)
                              row->insertWidget(at + 1, new QLabel(QStringLiteral("a cone"), &f));
                  },
                  true}});
    // A short value's box widened with its column; or given a stretch of its
    // own, which its window may give it, beside a partner that keeps its width.
    auto stretched = [](bool own) {
        return [own](platform::Form& f) {
            auto* to = find<QWidget>(f, "DTPicker2");
            f.layout()->setAlignment(to, {});
            to->setMinimumWidth(0);
            to->setMaximumWidth(QWIDGETSIZE_MAX);
            to->setSizePolicy(QSizePolicy::Expanding, to->sizePolicy().verticalPolicy());
            if (own) platform::growsWithItsColumn(*to);
        };
    };
    expectNamed(QStringLiteral("CompareDataBase"),
                {{"the second date stretched with the list's column",
                  {QStringLiteral("date box DTPicker2 is"), QStringLiteral("px wide for")},
                  stretched(false)},
                 {"the second date stretched by its own stretch, the first kept to a date's width",
                  {QStringLiteral("date box DTPicker2 is"), QStringLiteral("beside DTPicker1 of")},
                  stretched(true)}});
    expectNamed(QStringLiteral("FrmAdjust"),
                {{"room between the buttons of a row",
                  {QStringLiteral("buttons Cmd_Update and Cmd_Cancel of one row stand")},
                  [](platform::Form& f) { roomBefore(find<QWidget>(f, "Cmd_Cancel"), 40); }}});
    expectNamed(
        QStringLiteral("FrmInvoice"),
        {{"the customer's \"...\" in a column of its own",
          {QStringLiteral("Command1 stands"), QStringLiteral("from TxtCustID, the box it serves")},
          [](platform::Form& f) {
              auto* browse = find<QPushButton>(f, "Command1");
              takeOut(f, browse);
              qobject_cast<QGridLayout*>(find<QGroupBox>(f, "FraMaster")->layout())->addWidget(browse, 2, 6);
          }}});
    expectNamed(QStringLiteral("FrmPurchaseDetail"),
                {{"CANCEL in a column of its own",
                  {QStringLiteral("buttons CmdOK and CmdCancel of one row stand")},
                  [](platform::Form& f) {
                      auto* cancel = find<QPushButton>(f, "CmdCancel");
                      auto* ok = find<QPushButton>(f, "CmdOK");
                      takeOut(f, cancel);
                      takeOut(f, ok);
                      auto* g = qobject_cast<QGridLayout*>(f.layout());
                      g->addWidget(ok, 4, 2);
                      g->addWidget(cancel, 4, 3);
                  }}});
    expectNamed(QStringLiteral("FrmPurchaseMasuk"),
                {{"the total right after the key legends",
                  {QStringLiteral("the key legend \"F9 = Print\" reads on into \"Total : Rp.\"")},
                  [](platform::Form& f) {
                      // The room before the total taken out of its row, and given to its end.
                      auto* total = find<QLabel>(f, "Lblharga");
                      for (auto* row : f.findChildren<QHBoxLayout*>()) {
                          if (row->indexOf(total) < 0) continue;
                          for (int i = row->count() - 1; i >= 0; --i)
                              if (row->itemAt(i)->spacerItem()) delete row->takeAt(i);
                          row->addStretch(1);
                      }
                  }}});
}

// A control as wide as its job is measured again once the clerk widens the
// window: the machine's box of the fastness check given a stretch of its own
// opens at about its job's width and grows past twice it, beside the colour's
// box that keeps its own.
TEST_F(WindowCheckOnWindows, NameABoxTooWideOnceWidened) {
    const QString widened = QStringLiteral("widened by %1 px").arg(kWidening);
    expectNamed(QStringLiteral("FrmCekFastness"),
                {{"the machine's box stretched by its own stretch",
                  {QStringLiteral("box TxtMesin is"), QStringLiteral("beside TxtColor of"), widened},
                  [](platform::Form& f) { platform::growsWithItsColumn(*find<QWidget>(f, "TxtMesin")); },
                  true}});
}

// The purchase line's OK and CANCEL moved to the window's foot, in the two
// columns of the detail frame: each alone in a row of its own, the shaping's
// filler at the row's end is no room the window put between them; with a
// button of another row in one of their columns they form no grid of
// buttons. Room the window put after OK in its own row places them apart.
TEST_F(WindowCheckOnWindows, NameButtonsOfOneRowApartWhereTheWindowPutNoRoom) {
    const QStringList apart = {QStringLiteral("buttons CmdOK and CmdCancel of one row stand")};
    // OK and CANCEL at the window's foot, under the frame's two columns; OK
    // in a row of its own (with a stretch after it where `stretch`) and
    // CANCEL too where `rows`, else each in its cell.
    auto atTheFoot = [](bool rows, bool stretch) {
        return [rows, stretch](platform::Form& f) {
            auto* ok = find<QPushButton>(f, "CmdOK");
            auto* cancel = find<QPushButton>(f, "CmdCancel");
            takeOut(f, ok);
            takeOut(f, cancel);
            auto* g = qobject_cast<QGridLayout*>(f.layout());
            if (!rows) {
                g->addWidget(ok, 5, 2);
                g->addWidget(cancel, 5, 3);
                return;
            }
            auto* first = new QHBoxLayout;
            first->addWidget(ok);
            if (stretch) first->addStretch();
            auto* second = new QHBoxLayout;
            second->addWidget(cancel);
            g->addLayout(first, 5, 2);
            g->addLayout(second, 5, 3);
        };
    };
    expectNamed(QStringLiteral("FrmPurchaseDetail"),
                {{"each in a row of its own", apart, atTheFoot(true, false), true},
                 {"each in its cell, the Entry button moved under OK",
                  apart,
                  [&](platform::Form& f) {
                      atTheFoot(false, false)(f);
                      auto* entry = find<QPushButton>(f, "CmdEntry");
                      takeOut(f, entry);
                      qobject_cast<QGridLayout*>(f.layout())->addWidget(entry, 4, 2, Qt::AlignLeft);
                  },
                  true}});
    platform::Form* f = open(QStringLiteral("FrmPurchaseDetail"));
    ASSERT_NE(f, nullptr);
    atTheFoot(true, true)(*f);
    showOnScreen(f);
    const QStringList faults = windowFaults(*f);
    EXPECT_EQ(lineNaming(faults, apart).toStdString(), "") << faults.join('\n').toStdString();
    EXPECT_GT(find<QWidget>(*f, "CmdCancel")->x() - find<QWidget>(*f, "CmdOK")->geometry().right(), kApart);
}

// The purchase line's list of items is as wide as its widest entry, each a
// code and a name parted by a tab, drawn from the tab stop: it shows one of
// the columns' widest values whole. Sized as if a tab took a pixel, the list
// cuts it, and the walks say so.
TEST_F(WindowCheckOnWindows, NameAListSizedShortOfItsTabbedEntries) {
    const QString code = core::widestValue(QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"));
    const QString name = core::widestValue(QStringLiteral("INVENT"), QStringLiteral("NM_BARANG"));
    db().exec("INSERT INTO INVENT (KD_BARANG, NM_BARANG) VALUES (?, ?)", {code, name});
    platform::Form* f = shown(QStringLiteral("FrmPurchaseDetail"));
    ASSERT_NE(f, nullptr);
    auto* list = find<QListWidget>(*f, "List1");
    ASSERT_EQ(list->count(), 1);
    ASSERT_EQ(list->item(0)->text(), code + QLatin1Char('\t') + name);
    // Its least width is what the list needs for the widest entry, and it shows it whole.
    EXPECT_GE(list->minimumWidth(), platform::listNeed(*list, {{{}, code}, {{}, name}}, 1).width());
    EXPECT_EQ(lineNaming(windowFaults(*f), {QStringLiteral("list List1")}).toStdString(), "");
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    f->forceUnload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    expectNamed(QStringLiteral("FrmPurchaseDetail"),
                {{"the list as wide as its entry with a tab of one pixel",
                  {QStringLiteral("list List1 shows"), QStringLiteral("cut")},
                  [&](platform::Form& w) {
                      auto* l = find<QListWidget>(w, "List1");
                      const QFontMetrics fm(l->font());
                      const int shortOfTheTab =
                          fm.horizontalAdvance(code) + 1 + fm.horizontalAdvance(name) + 2 * l->frameWidth() +
                          l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l);
                      l->setMinimumWidth(0);
                      l->setFixedWidth(shortOfTheTab);
                  }}});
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
