// The window check reports what it is there to report: a window with one
// control of each kind cut short, or too wide for its job, or out of place, and
// each is named in what the check says. (The windows here are plain widgets:
// nothing of the program makes room in them.)
#include "WindowChecks.h"
#include "controls/ButtonEx.h"
#include "platform/WindowShape.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral("PT SEJAHTERA SEJAHTERA GARMINDO TEXTILE INDUSTRY");

template <class W> W* place(QWidget& window, const char* name, QRect at) {
    auto* w = new W(&window);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(at);
    return w;
}

void shown(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
}

// A caption and its box of a code in a grid's first two columns, a memo under them.
void captioned(QWidget& w, QGridLayout& g) {
    g.addWidget(new QLabel(QStringLiteral("Customer"), &w), 0, 0);
    auto* code = new QLineEdit(&w);
    code->setObjectName(QStringLiteral("TxtCode"));
    code->setMaxLength(6);
    g.addWidget(code, 0, 1);
    auto* memo = new QTextEdit(&w);
    memo->setObjectName(QStringLiteral("TxtNote"));
    g.addWidget(memo, 1, 0, 1, 3);
}

// The check's faults name what `says`, or there are none where it says nothing.
void expectSays(const QStringList& faults, const char* says) {
    const QString all = faults.join('\n');
    if (says)
        EXPECT_TRUE(all.contains(QLatin1String(says))) << all.toStdString();
    else
        EXPECT_TRUE(faults.isEmpty()) << all.toStdString();
}

TEST(WindowCheck, ReportsEachKindOfFault) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmChecked"));
    window.resize(900, 700);
    int y = 5;
    auto row = [&](int height = 24) {
        const QRect r(5, y, 60, height);
        y += height + 6;
        return r;
    };
    place<QComboBox>(window, "CutChoice", row())->addItem(kLong);
    place<QGroupBox>(window, "CutFrame", row(40))->setTitle(kLong);
    auto* tabs = place<QTabBar>(window, "CutTab", row());
    tabs->addTab(kLong);
    tabs->addTab(QStringLiteral("Detail"));
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
    auto* list = place<QListWidget>(window, "CutList", row(60));
    list->addItem(kLong);
    // Entries laid out in columns by tabs whose columns do not line up, in a list and in a tree.
    auto* unaligned = place<QListWidget>(window, "UnalignedList", QRect(420, 5, 460, 80));
    unaligned->addItems({QStringLiteral("A\tB"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAA\tB")});
    auto* tree = place<QTreeWidget>(window, "UnalignedTree", QRect(420, 90, 460, 80));
    tree->setColumnCount(1);
    tree->setRootIsDecorated(false);
    tree->setHeaderHidden(true);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("A\tB")}));
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAA\tB")}));
    // Too wide for their jobs, and a caption against its button's edges.
    place<QPushButton>(window, "WideButton", QRect(420, 180, 400, 28))->setText(QStringLiteral("OK"));
    auto* wideDate = place<QDateEdit>(window, "WideDate", QRect(420, 215, 450, 26));
    wideDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* wideChoice = place<QComboBox>(window, "WideChoice", QRect(420, 250, 450, 26));
    wideChoice->addItems({QStringLiteral("TSP"), QStringLiteral("FINE-U")});
    auto* tight = place<QPushButton>(window, "TightButton", QRect(420, 285, 10, 28));
    tight->setText(QStringLiteral("Cancel Order"));
    tight->resize(QFontMetrics(tight->font()).horizontalAdvance(tight->text()) + 4, 28);
    // A grid hiding columns past its right edge with no scroll bar to reach them.
    auto* hiding = new QStandardItemModel(1, 6, &window);
    auto* narrowGrid = place<QTableView>(window, "HidingGrid", QRect(420, 320, 200, 100));
    narrowGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    narrowGrid->setModel(hiding);
    shown(window);

    const QStringList faults = testsupport::windowFaults(window);
    const QString all = faults.join('\n');
    const struct {
        const char* control;
        const char* says;
    } expected[] = {
        {"CutChoice", "cut"},
        {"CutFrame", "cut"},
        {"CutTab", "cut"},
        {"CutList", "cut"},
        {"UnalignedList", "does not line up"},
        {"UnalignedTree", "does not line up"},
        {"WideButton", "px wide for"},
        {"WideDate", "px wide for"},
        {"WideChoice", "px wide for"},
        {"TightButton", "touches its edges"},
        {"HidingGrid", "past its right edge"},
    };
    for (const auto& e : expected) {
        bool found = false;
        for (const QString& f : faults)
            found = found || (f.contains(QLatin1String(e.control)) && f.contains(QLatin1String(e.says)));
        EXPECT_TRUE(found) << e.control << " \"" << e.says << "\" is not reported in:\n" << all.toStdString();
    }
}

// A box of a code, a flag or a number stretched far past its greatest length
// is reported; a box of long text (no greatest length) is not, nor a box in a
// window larger than the screen (reported as that).
TEST(WindowCheck, ReportsABoxWiderThanItsGreatestLength) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmBoxes"));
    auto* rows = new QVBoxLayout(&window);
    auto box = [&](const char* name, int maxLength, const QString& text) {
        auto* e = new QLineEdit(text, &window);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        rows->addWidget(e);
    };
    box("FlagBox", 1, QStringLiteral("Y"));
    box("CodeBox", 8, QStringLiteral("BNG00001"));
    box("NameBox", 0, QStringLiteral("PT SEJAHTERA"));
    window.resize(600, 150);
    shown(window);
    const QString all = testsupport::sizeFaults(window).join('\n');
    EXPECT_TRUE(all.contains(QLatin1String("box FlagBox is"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("box CodeBox is"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("box NameBox is"))) << all.toStdString();

    // As wide as the screen allows and more: the box is not what is wrong.
    window.resize(1500, 150);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::sizeFaults(window).filter(QStringLiteral("FlagBox")).isEmpty());
}

// A button as wide as its row's widest caption, whatever kind of captioned
// button that is, and a drop-down as wide as what it was declared to hold are
// not too wide; a button alone that wide is.
TEST(WindowCheck, AcceptsAButtonAsWideAsItsRowAndADropDownAsWhatItHolds) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmRow"));
    window.resize(600, 200);
    auto* cancel = new controls::ButtonEx(QStringLiteral("Cancel This Order"), &window);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    const int w = platform::captionNeed(*cancel);
    cancel->setGeometry(110, 10, w, 30);
    place<QPushButton>(window, "CmdOK", QRect(10, 10, w, 30))->setText(QStringLiteral("OK"));
    place<QPushButton>(window, "CmdAlone", QRect(10, 120, w, 30))->setText(QStringLiteral("OK"));
    auto* items = place<QComboBox>(window, "CboItem", QRect(10, 60, 1, 25));
    items->addItem(QStringLiteral("A1"));
    platform::holdsValuesOf(*items, 40);
    items->resize(int(40 * QFontMetricsF(items->font()).averageCharWidth()) + 40, 25);
    shown(window);
    const QString all = testsupport::sizeFaults(window).join('\n');
    EXPECT_FALSE(all.contains(QLatin1String("button CmdOK is"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("CboItem"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("button CmdAlone is"))) << all.toStdString();
}

// A window narrower than its title, or larger than the screen.
TEST(WindowCheck, ReportsAWindowLargerThanTheScreenAndATitleCut) {
    QDialog narrow;
    narrow.setWindowTitle(QStringLiteral("WARNING PROTECTION DATA..!!"));
    narrow.setFixedSize(120, 80);
    shown(narrow);
    EXPECT_FALSE(testsupport::windowFaults(narrow).filter(QStringLiteral("its title")).isEmpty());

    QDialog large;
    large.resize(1500, 500);
    shown(large);
    EXPECT_FALSE(testsupport::windowFaults(large).filter(QStringLiteral("larger than the screen")).isEmpty());
}

} // namespace

namespace {

// A laid-out window with one box the check types into.
struct TypedWindow {
    QWidget window;
    QHBoxLayout* row = new QHBoxLayout(&window);
    TypedWindow(const char* name) { window.setObjectName(QLatin1String(name)); }
};

// The shape check reports whatever the clerk's keys move: the window, a box
// placed by hand, a drop-down widened by its completion, a label that takes
// room from its neighbour.
TEST(WindowCheck, ReportsWhatTheClerksTypingMoves) {
    const QFontMetrics fm(QApplication::font());
    const struct {
        const char* window;
        const char* moved; // named in the fault
        std::function<void(QWidget&)> build;
    } cases[] = {
        {"FrmWidensTheBox", "the window",
         [&](QWidget& w) {
             auto* box = new QLineEdit(&w);
             box->setObjectName(QStringLiteral("TxtAttn"));
             w.layout()->addWidget(box);
             QObject::connect(box, &QLineEdit::textEdited, box, [box, fm](const QString& t) {
                 box->setMinimumWidth(std::max(box->minimumWidth(), 2 * fm.horizontalAdvance(t)));
             });
         }},
        {"FrmGrowsAPlacedBox", "TxtCode",
         [](QWidget& w) {
             auto* box = new QLineEdit(&w);
             box->setObjectName(QStringLiteral("TxtCode"));
             box->setGeometry(10, 10, 80, 22);
             QObject::connect(box, &QLineEdit::textEdited, box,
                              [box] { box->resize(box->width() + 4, box->height()); });
         }},
        {"FrmCompletesAChoice", "Combo1",
         [](QWidget& w) {
             auto* c = new QComboBox(&w);
             c->setObjectName(QStringLiteral("Combo1"));
             c->setEditable(true);
             c->addItems(
                 {QStringLiteral("MACHINE JET DYEING HIGH TEMPERATURE 1200 KG"), QStringLiteral("WINDER")});
             c->setCurrentIndex(-1);
             c->setFixedWidth(100);
             w.layout()->addWidget(c);
             // Room for what completion put in, as if the program had.
             QObject::connect(c, &QComboBox::currentTextChanged, c, [c](const QString& t) {
                 if (t == c->itemText(0)) c->setFixedWidth(350);
             });
         }},
        {"FrmPreviewTakesRoom", "TxtNote",
         [](QWidget& w) {
             auto* box = new QLineEdit(&w);
             box->setObjectName(QStringLiteral("TxtNote"));
             auto* preview = new QLabel(&w);
             preview->setObjectName(QStringLiteral("LblPreview"));
             preview->setMinimumWidth(9);
             w.layout()->addWidget(box);
             w.layout()->addWidget(preview);
             QObject::connect(box, &QLineEdit::textChanged, preview, &QLabel::setText);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        TypedWindow t(c.window);
        c.build(t.window);
        t.window.resize(700, 60);
        shown(t.window);
        const QString faults = testsupport::shapeFaults(t.window).join('\n');
        EXPECT_TRUE(faults.contains(QLatin1String("typing"))) << faults.toStdString();
        EXPECT_TRUE(faults.contains(QLatin1String(c.moved))) << faults.toStdString();
    }
}

// A window that changes nothing is not reported; one with each fault built
// in is, for each gesture: a box whose cursor moves when the focus goes to
// another window or a menu, a window that widens as its grid is scrolled or a
// column widened, a window moved back when its timer ticks.
TEST(WindowCheck, ReportsWhatTheClerksGesturesMove) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmGestures"));
    auto* l = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("TxtAttn"));
    l->addWidget(box);
    auto* model = new QStandardItemModel(60, 3, &window);
    for (int r = 0; r < 60; ++r)
        model->setItem(r, 0, new QStandardItem(QString::number(r)));
    auto* grid = new QTableView(&window);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    grid->setModel(model);
    l->addWidget(grid);
    auto* clock = new QLabel(&window);
    clock->setFixedWidth(80);
    platform::holdsValuesOf(*clock, 8);
    l->addWidget(clock);
    window.resize(500, 400);
    shown(window);
    int ticks = 0;
    const auto runTimers = [&](int) { clock->setText(QString::number(++ticks)); };
    EXPECT_TRUE(testsupport::shapeFaults(window, runTimers).isEmpty())
        << testsupport::shapeFaults(window, runTimers).join('\n').toStdString();

    // Now with each fault built in.
    struct StartOnLeaving : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) static_cast<QLineEdit*>(o)->setCursorPosition(0);
            return false;
        }
    } startOnLeaving;
    box->installEventFilter(&startOnLeaving);
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, &window,
                     [&] { window.resize(window.width() + 1, window.height()); });
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, &window,
                     [&] { grid->setMinimumWidth(grid->width() + 1); });
    bool moved = false;
    const auto movesBack = [&](int ms) {
        if (ms >= 1000 && !moved) window.move(0, window.y()), moved = true;
    };
    const QStringList faults = testsupport::shapeFaults(window, movesBack);
    const QString all = faults.join('\n');
    for (const char* says :
         {"leaving TxtAttn for another window", "leaving TxtAttn for a menu", "scrolling DataGrid1",
          "widening column 1 of DataGrid1", "past the screen's right edge"})
        EXPECT_TRUE(all.contains(QLatin1String(says))) << says << " is not reported in:\n"
                                                       << all.toStdString();
}

// The shape check sees each kind of reshaping the program may do after the
// window opened: a window grown for a value its timer put in, a window moved
// on restore, a control moved by a choice, a grid that widens its window
// after a page switch, a change made only by a posted event.
TEST(WindowCheck, ReportsEveryKindOfReshaping) {
    const struct {
        const char* window;
        const char* says;
        std::function<void(QWidget&, std::function<void(int)>&)> build;
    } cases[] = {
        {"FrmGrowsForAValue", "the window",
         [](QWidget& w, std::function<void(int)>& timers) {
             auto* l = new QLabel(QStringLiteral("0"), &w);
             l->setObjectName(QStringLiteral("LblClock"));
             w.layout()->addWidget(l);
             timers = [l](int) { l->setText(l->text() + QStringLiteral(" PT ABADI PERKASA GARMINDO")); };
         }},
        {"FrmMovesOnRestore", "minimising and restoring",
         [](QWidget& w, std::function<void(int)>&) {
             w.layout()->addWidget(new QLineEdit(&w));
             struct Back : QObject {
                 using QObject::QObject;
                 bool eventFilter(QObject* o, QEvent* e) override {
                     if (e->type() == QEvent::WindowStateChange) {
                         auto* win = static_cast<QWidget*>(o);
                         if (!win->isMinimized()) win->move(win->x() + 30, win->y());
                     }
                     return false;
                 }
             };
             w.installEventFilter(new Back(&w));
         }},
        {"FrmChoiceMovesItsNeighbour", "LblPick",
         [](QWidget& w, std::function<void(int)>&) {
             auto* c = new QComboBox(&w);
             c->setObjectName(QStringLiteral("CboPick"));
             c->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
             auto* l = new QLabel(QStringLiteral("A"), &w);
             l->setObjectName(QStringLiteral("LblName"));
             auto* after = new QLabel(QStringLiteral("end"), &w);
             after->setObjectName(QStringLiteral("LblPick"));
             w.layout()->addWidget(c);
             w.layout()->addWidget(l);
             w.layout()->addWidget(after);
             static_cast<QBoxLayout*>(w.layout())->addStretch();
             QObject::connect(c, &QComboBox::currentTextChanged, l,
                              [l](const QString& t) { l->setText(t + QStringLiteral(" CHOSEN ENTRY")); });
         }},
        {"FrmPageWidensItsGrid", "the window",
         [](QWidget& w, std::function<void(int)>&) {
             auto* tabs = new QTabWidget(&w);
             tabs->setObjectName(QStringLiteral("SSTab1"));
             auto* grid = new QTableView;
             grid->setObjectName(QStringLiteral("DataGrid1"));
             tabs->addTab(grid, QStringLiteral("One"));
             tabs->addTab(new QWidget, QStringLiteral("Two"));
             w.layout()->addWidget(tabs);
             QObject::connect(tabs, &QTabWidget::currentChanged, grid,
                              [grid] { grid->setMinimumWidth(grid->width() + 120); });
         }},
        {"FrmRefitsLater", "the window",
         [](QWidget& w, std::function<void(int)>&) {
             auto* box = new QLineEdit(&w);
             box->setObjectName(QStringLiteral("TxtPO"));
             w.layout()->addWidget(box);
             QObject::connect(box, &QLineEdit::editingFinished, &w, [&w] {
                 QMetaObject::invokeMethod(
                     &w, [&w] { w.resize(w.width() + 40, w.height()); }, Qt::QueuedConnection);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        TypedWindow t(c.window);
        std::function<void(int)> timers = [](int) {};
        c.build(t.window, timers);
        t.window.resize(400, 200);
        shown(t.window);
        const QString faults = testsupport::shapeFaults(t.window, timers).join('\n');
        EXPECT_TRUE(faults.contains(QLatin1String(c.says))) << faults.toStdString();
    }
}

} // namespace

namespace {

// The shape check sees what the program does after the window opened that a
// settled look would miss: a window grown by a control its button shows, a
// box reshaped 150 ms after each key on a real timer, a window moving itself
// back after the clerk moved it, a value label fixed to its first value then
// given a longer one, and a grid whose columns are the window's least width.
TEST(WindowCheck, ReportsWhatTheProgramDoesAfterTheWindowOpened) {
    const QString longer = QStringLiteral("Rp 12,345,678,900");
    const struct {
        const char* window;
        const char* says;
        std::function<void(QWidget&)> build;
        std::function<QStringList(QWidget&)> check;
    } cases[] = {
        {"FrmShowsAControl", "pressing CmdMore moved or resized the window",
         [](QWidget& w) {
             auto* more = new QPushButton(QStringLiteral("More"), &w);
             more->setObjectName(QStringLiteral("CmdMore"));
             auto* detail =
                 new QLabel(QStringLiteral("PT SEJAHTERA SEJAHTERA GARMINDO TEXTILE INDUSTRY"), &w);
             detail->setObjectName(QStringLiteral("LblDetail"));
             detail->setVisible(false);
             w.layout()->addWidget(more);
             w.layout()->addWidget(detail);
             QObject::connect(more, &QPushButton::clicked, detail, [detail] { detail->setVisible(true); });
         },
         [](QWidget& w) { return testsupport::pressFaults(w, [](const std::function<void()>& a) { a(); }); }},
        {"FrmReshapesLater", "TxtAttn",
         [](QWidget& w) {
             auto* box = new QLineEdit(&w);
             box->setObjectName(QStringLiteral("TxtAttn"));
             box->setFixedWidth(120);
             w.layout()->addWidget(box);
             auto* timer = new QTimer(box);
             timer->setSingleShot(true);
             timer->setInterval(150);
             QObject::connect(box, &QLineEdit::textEdited, timer, qOverload<>(&QTimer::start));
             QObject::connect(timer, &QTimer::timeout, box, [box] { box->setFixedWidth(box->width() + 30); });
         },
         [](QWidget& w) { return testsupport::shapeFaults(w); }},
        {"FrmMovesBack", "past the screen's right edge",
         [](QWidget& w) {
             struct Back : QObject {
                 using QObject::QObject;
                 bool eventFilter(QObject* o, QEvent* e) override {
                     auto* win = static_cast<QWidget*>(o);
                     const QRect area = win->screen()->availableGeometry();
                     if (e->type() == QEvent::Move && win->frameGeometry().right() > area.right())
                         QTimer::singleShot(50, win, [win, area] {
                             win->move(area.right() + 1 - win->frameGeometry().width(), win->y());
                         });
                     return false;
                 }
             };
             w.layout()->addWidget(new QLineEdit(&w));
             w.installEventFilter(new Back(&w));
         },
         [](QWidget& w) { return testsupport::shapeFaults(w); }},
        {"FrmFixesItsFirstValue", "LblTotal shows values",
         [](QWidget& w) {
             auto* total = new QLabel(QStringLiteral("Rp 1,200"), &w);
             total->setObjectName(QStringLiteral("LblTotal"));
             total->setFixedWidth(total->sizeHint().width());
             w.layout()->addWidget(total);
         },
         [longer](QWidget& w) {
             const testsupport::WindowShape opened = testsupport::shapeOf(w);
             w.findChild<QLabel*>(QStringLiteral("LblTotal"))->setText(longer);
             return testsupport::shapeChangedBy(QStringLiteral("the next invoice"), opened, w);
         }},
        {"FrmFixesItsFirstValueDeclared", "LblTotal shows \"",
         [](QWidget& w) {
             auto* total = new QLabel(QStringLiteral("Rp 1,200"), &w);
             total->setObjectName(QStringLiteral("LblTotal"));
             platform::holdsFigure(*total, platform::Figure::Amount);
             total->setFixedWidth(total->sizeHint().width());
             w.layout()->addWidget(total);
         },
         [longer](QWidget& w) {
             w.findChild<QLabel*>(QStringLiteral("LblTotal"))->setText(longer);
             QApplication::processEvents();
             return testsupport::textFaults(w);
         }},
        {"FrmGridIsItsLeast", "grid DataGrid1 cannot be narrowed",
         [](QWidget& w) {
             auto* model = new QStandardItemModel(3, 8, &w);
             auto* grid = new QTableView(&w);
             grid->setObjectName(QStringLiteral("DataGrid1"));
             grid->setModel(model);
             for (int c = 0; c < 8; ++c)
                 grid->setColumnWidth(c, 160);
             grid->setMinimumWidth(grid->horizontalHeader()->length() + 40);
             w.layout()->addWidget(grid);
         },
         [](QWidget& w) { return testsupport::sizeFaults(w); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        TypedWindow t(c.window);
        c.build(t.window);
        t.window.resize(400, 200);
        shown(t.window);
        const QString faults = c.check(t.window).join('\n');
        EXPECT_TRUE(faults.contains(QLatin1String(c.says))) << faults.toStdString();
    }
}

} // namespace

#include "platform/Form.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTextEdit>

namespace {

// A window of the program, shaped as it opens, with one fault of each kind
// the check names built in: each is reported, naming the control. A page a
// scroll area holds is reached by its bars, wherever it stands.
TEST(WindowCheck, ReportsEachFaultOfAShapedWindow) {
    using Check = std::function<QStringList(QWidget&)>;
    const Check press = [](QWidget& w) { return testsupport::pressFaults(w, [](const auto& a) { a(); }); };
    const Check walk = [](QWidget& w) { return testsupport::shapeFaults(w); };
    const Check size = [](QWidget& w) { return testsupport::sizeFaults(w); };
    const Check frame = [](QWidget& w) { return testsupport::windowFaults(w); };
    // A caption, its box of a code and a button that does `act`.
    auto button = [](QWidget& w, QGridLayout& g, std::function<void()> act) {
        g.addWidget(new QLabel(QStringLiteral("Customer"), &w), 0, 0);
        auto* code = new QLineEdit(&w);
        code->setObjectName(QStringLiteral("TxtCode"));
        code->setMaxLength(6);
        g.addWidget(code, 0, 1);
        auto* b = new QPushButton(QStringLiteral("Show"), &w);
        b->setObjectName(QStringLiteral("CmdShow"));
        g.addWidget(b, 1, 0);
        QObject::connect(b, &QPushButton::clicked, &w, std::move(act));
    };
    const QString sum = QStringLiteral("1,234,567,890.1234"); // a sum's 18 characters
    const QString address = QStringLiteral(
        "JL. RAYA CIKARANG CIBARUSAH KM 12 KAWASAN INDUSTRI JABABEKA BLOK C NO 7 BEKASI"); // past a line
    // A box of a six-character code placed by hand.
    auto placedCode = [](QWidget& w, const char* name, QRect at) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(6);
        e->setGeometry(at);
        return e;
    };
    auto label = [](QWidget& w, const char* name, const QString& text, QRect at) {
        auto* l = new QLabel(text, &w);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(at);
        return l;
    };
    // Measured at every size as the walks measure it: a window of controls
    // placed by hand as small as its design (or as the case makes it), its
    // code typed.
    const Check measured = [](QWidget& w) {
        if (w.property("least").isValid())
            w.setMinimumSize(w.property("least").toSize());
        else if (w.layout()->isEmpty())
            w.setMinimumSize(w.size());
        if (auto* code = w.findChild<QLineEdit*>(QStringLiteral("TxtCode")))
            code->setText(QStringLiteral("MBW001"));
        QApplication::processEvents();
        return testsupport::windowFaults(w);
    };
    const struct {
        const char* window;
        const char* says; // nothing where the check finds no fault
        std::function<void(QWidget&, QGridLayout&)> build;
        Check check;
    } cases[] = {
        {"FrmShowsOutside", "LblFar shows at",
         [&](QWidget& w, QGridLayout& g) {
             auto* far = new QLabel(QStringLiteral("Far"), &w);
             far->setObjectName(QStringLiteral("LblFar"));
             far->setGeometry(2000, 10, 40, 20);
             far->hide();
             button(w, g, [far] { far->show(); });
         },
         press},
        {"FrmShowsOver", "LblOver shows at",
         [&](QWidget& w, QGridLayout& g) {
             auto* over = new QLabel(QStringLiteral("Over"), &w);
             over->setObjectName(QStringLiteral("LblOver"));
             g.addWidget(over, 0, 1); // the cell of the box
             over->hide();
             button(w, g, [over] { over->show(); });
         },
         press},
        {"FrmSpansPastItsColumns", "TxtCustName shows at",
         [](QWidget& w, QGridLayout& g) {
             // A long name over the columns of a code and its flag, with a
             // caption and its figure after it in its row.
             auto box = [&w](const char* name, int length) {
                 auto* e = new QLineEdit(&w);
                 e->setObjectName(QLatin1String(name));
                 platform::holdsValuesOf(*e, length);
                 return e;
             };
             g.addWidget(new QLabel(QStringLiteral("Invoice"), &w), 0, 0);
             g.addWidget(box("LblFak", 10), 0, 1);
             g.addWidget(box("LblPjk", 1), 0, 2);
             g.addWidget(new QLabel(QStringLiteral("Customer Name"), &w), 1, 0);
             g.addWidget(box("TxtCustName", 150), 1, 1, 1, 3);
             g.addWidget(new QLabel(QStringLiteral("DPP"), &w), 1, 4);
             g.addWidget(box("Label14", 20), 1, 5);
         },
         [](QWidget& w) {
             // Its least width past the columns it spans: the grid leaves
             // the box running on over the caption and figure after it.
             w.findChild<QLineEdit*>(QStringLiteral("TxtCustName"))->setMinimumWidth(700);
             QApplication::processEvents();
             return testsupport::windowFaults(w);
         }},
        {"FrmShowsNoPicture", nullptr,
         [](QWidget& w, QGridLayout& g) {
             // A picture that is missing: a label of no size, which shows nothing.
             g.addWidget(new QLabel(QStringLiteral("Customer"), &w), 0, 0);
             auto* picture = new QLabel(&w);
             picture->setObjectName(QStringLiteral("ImgLogo"));
             picture->setGeometry(40, 30, 0, 0);
         },
         frame},
        {"FrmRoomBeforeItsUnit", "TxtQty stands",
         [](QWidget& w, QGridLayout& g) {
             // The unit stands at the far side of the column the window stretched for the memo under it.
             g.addWidget(new QLabel(QStringLiteral("Qty"), &w), 0, 0);
             auto* qty = new QLineEdit(&w);
             qty->setObjectName(QStringLiteral("TxtQty"));
             qty->setMaxLength(8);
             g.addWidget(qty, 0, 1);
             auto* unit = new QLabel(QStringLiteral("CH"), &w);
             unit->setObjectName(QStringLiteral("LblUnit"));
             g.addWidget(unit, 0, 2, Qt::AlignRight);
             g.addWidget(new QTextEdit(&w), 1, 1, 1, 2);
             g.setColumnStretch(2, 1);
         },
         size},
        {"FrmWidensABox", "box TxtCode is",
         [&](QWidget& w, QGridLayout& g) {
             button(w, g, [&w] { w.findChild<QLineEdit*>(QStringLiteral("TxtCode"))->setFixedWidth(400); });
         },
         [](QWidget& w) {
             w.findChild<QPushButton*>(QStringLiteral("CmdShow"))->click();
             QApplication::processEvents();
             return testsupport::sizeFaults(w);
         }},
        {"FrmRaisesItsLeast", "changed the window's least size",
         [&](QWidget& w, QGridLayout& g) {
             button(w, g, [&w] { w.setMinimumWidth(w.minimumWidth() + 100); });
         },
         press},
        {"FrmFillsALabel", "label LblName shows values",
         [&](QWidget& w, QGridLayout& g) {
             auto* name = new QLabel(&w);
             name->setObjectName(QStringLiteral("LblName"));
             g.addWidget(name, 0, 2);
             button(w, g, [name] { name->setText(QStringLiteral("PT ABADI")); });
         },
         press},
        {"FrmLooksUpAName", "box TxtName shows values",
         [&](QWidget& w, QGridLayout& g) {
             // The name a code typed looks up, in a box declared nothing.
             button(w, g, [] {});
             auto* name = new QLineEdit(&w);
             name->setObjectName(QStringLiteral("TxtName"));
             name->setReadOnly(true);
             g.addWidget(name, 0, 2);
             QObject::connect(w.findChild<QLineEdit*>(QStringLiteral("TxtCode")), &QLineEdit::textEdited,
                              name,
                              [name](const QString& code) { name->setText(QStringLiteral("PT ") + code); });
         },
         walk},
        // Maximised, a window fills the screen's free area; restored, it must
        // fit the screen too, whatever its code made its least size meanwhile.
        {"FrmMaximised", nullptr,
         [](QWidget& w, QGridLayout& g) {
             g.addWidget(new QLabel(QStringLiteral("Customer"), &w), 0, 0);
             w.setWindowState(Qt::WindowMaximized);
         },
         frame},
        {"FrmRestoresTooLarge", "FrmRestoresTooLarge restored: 1502 x 931 px, larger than the screen",
         [](QWidget& w, QGridLayout& g) {
             g.addWidget(new QLabel(QStringLiteral("Customer"), &w), 0, 0);
             w.setWindowState(Qt::WindowMaximized);
         },
         [](QWidget& w) {
             w.setMinimumSize(1500, 900);
             return testsupport::windowFaults(w);
         }},
        {"FrmShowsAPage", nullptr,
         [&](QWidget& w, QGridLayout& g) {
             auto* area = new QScrollArea(&w);
             auto* page = new QLabel(QStringLiteral("Page"));
             page->setObjectName(QStringLiteral("PageView"));
             page->setFixedSize(560, 1600);
             area->setWidget(page);
             page->hide();
             g.addWidget(area, 2, 0, 1, 3);
             button(w, g, [page] { page->show(); });
         },
         press},
        {"FrmRoomAtTheRowsEnd", nullptr,
         [&](QWidget& w, QGridLayout& g) {
             captioned(w, g);
             g.setColumnStretch(2, 1);
         },
         measured},
        // A sum longer than the label was declared for: elided, it misleads.
        {"FrmSumElided", "LblTotal shows \"1,234,567,890.1234\" cut",
         [&](QWidget& w, QGridLayout& g) {
             captioned(w, g);
             g.setColumnStretch(2, 1);
             auto* total = new QLabel(&w);
             total->setObjectName(QStringLiteral("LblTotal"));
             platform::holdsValuesOf(*total, 13);
             g.addWidget(total, 2, 1);
             QObject::connect(w.findChild<QLineEdit*>(QStringLiteral("TxtCode")), &QLineEdit::textChanged,
                              total, [total, sum] { total->setText(sum); });
         },
         measured},
        // An address past a line, elided with its tooltip: too narrow to show a line's worth, and wide
        // enough.
        {"FrmAddressTooShort", "LblAddress shows",
         [&](QWidget& w, QGridLayout&) {
             label(w, "LblAddress", address, QRect(10, 40, 120, 20))->setToolTip(address);
         },
         measured},
        {"FrmAddressElided", nullptr,
         [&](QWidget& w, QGridLayout&) {
             auto* l = label(w, "LblAddress", address, QRect(10, 40, 10, 20));
             l->setToolTip(address);
             l->setFixedWidth(QFontMetrics(l->font()).horizontalAdvance(address.left(55)));
         },
         measured},
        // Placed by hand: a box of six characters 400 px wide.
        {"FrmPlacedWide", "box TxtWide is",
         [&](QWidget& w, QGridLayout&) {
             placedCode(w, "TxtWide", QRect(10, 10, 400, 22))->setText(QStringLiteral("MBW001"));
         },
         measured},
        // Narrowed to its least size, a label placed by hand falls out of the window.
        {"FrmLeastCutsALabel", "at its least size",
         [&](QWidget& w, QGridLayout&) {
             label(w, "LblFar", QStringLiteral("Far"), QRect(300, 10, 60, 20));
             w.setProperty("least", QSize(200, 100));
         },
         measured},
        // A column of buttons as wide as its widest is a style; one wide button alone is not.
        {"FrmButtonColumn", nullptr,
         [&](QWidget& w, QGridLayout& g) {
             auto* buttons = new QVBoxLayout;
             for (const char* caption : {"OK", "&Print Preview", "Cancel"}) {
                 auto* b = new QPushButton(QLatin1String(caption), &w);
                 b->setObjectName(
                     QString::fromLatin1(caption).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
                 buttons->addWidget(b);
             }
             buttons->addStretch();
             g.addLayout(buttons, 0, 0);
         },
         measured},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form w;
        w.setObjectName(QLatin1String(c.window));
        auto* g = new QGridLayout(&w);
        c.build(w, *g);
        if (g->isEmpty()) w.resize(500, 300); // room for what is placed by hand
        shown(w);
        const QStringList faults = c.check(w);
        expectSays(faults, c.says);
    }
}

} // namespace

namespace {

// A caption keeps its distance to its box whatever the window's size, or the
// check tells how far it went, as the window opened and widened.
TEST(WindowCheck, MeasuresACaptionsRoomAsTheWindowWidens) {
    const QString widened = QStringLiteral("widened by %1 px").arg(testsupport::kWidening);
    // A caption's column that takes the spare room: its text stays at the
    // left, its box goes right as the window widens; a window whose room goes
    // to the end of its rows keeps them together.
    for (const int stretched : {0, 2}) {
        SCOPED_TRACE(stretched);
        QWidget w;
        w.setObjectName(QStringLiteral("FrmCaptionDrifts"));
        auto* g = new QGridLayout(&w);
        captioned(w, *g);
        g->setColumnStretch(stretched, 1);
        w.resize(500, 300);
        shown(w);
        const QStringList drifts = testsupport::sizeFaults(w).filter(QStringLiteral("stands"));
        EXPECT_EQ(drifts.filter(widened).size(), stretched == 0 ? 1 : 0) << drifts.join('\n').toStdString();
        EXPECT_EQ(drifts.filter(QStringLiteral("as it opened")).size(), stretched == 0 ? 1 : 0)
            << drifts.join('\n').toStdString();
    }
}

// A grid's column shows its values whatever its width: a wide column cut is
// cut, and a note past a line shows a line's worth.
TEST(WindowCheck, MeasuresEveryColumnOfAGrid) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmNotes"));
    auto* model = new QStandardItemModel(1, 1, &window);
    model->setItem(0, 0, new QStandardItem(QString(120, QLatin1Char('W'))));
    auto* grid = place<QTableView>(window, "DataGrid1", QRect(5, 5, 900, 100));
    grid->setModel(model);
    grid->setColumnWidth(0, 500);
    window.resize(920, 120);
    shown(window);
    EXPECT_FALSE(testsupport::textFaults(window).filter(QStringLiteral("DataGrid1")).isEmpty());
    grid->setColumnWidth(0, QFontMetrics(grid->font()).horizontalAdvance(QString(60, QLatin1Char('W'))));
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::textFaults(window).isEmpty())
        << testsupport::textFaults(window).join('\n').toStdString();
}

} // namespace
