// A window's shape is set when it opens, from what its controls can hold;
// afterwards nothing the program or the clerk does moves or resizes it. The
// window check (which shares none of the sizing code) measures it.
#include "platform/WindowShape.h"
#include "WindowChecks.h"
#include "platform/Form.h"
#include "platform/GridColumns.h"
#include "platform/SharedPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

const QString kName = QStringLiteral("PT SEJAHTERA SEJAHTERA GARMINDO TEXTILE INDUSTRY");

void shown(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
}

// A window as the program's windows are built: labels beside their boxes, a
// value label, a drop-down, a date, a grid and a row of buttons.
struct Window : platform::Form {
    QLineEdit* TxtCustID = new QLineEdit(this);
    QLineEdit* TxtName = new QLineEdit(this);
    QLabel* LblTotal = new QLabel(this);
    QLabel* LblCaption = new QLabel(QStringLiteral("Customer ID"), this);
    QComboBox* Combo1 = new QComboBox(this);
    QDateEdit* DtDate = new QDateEdit(this);
    QTableView* DataGrid1 = new QTableView(this);
    QStandardItemModel* model = new QStandardItemModel(0, 3, this);
    QPushButton* CmdSave = new QPushButton(QStringLiteral("&Save"), this);
    // Shown by the window's code later: its room is kept till then.
    QLineEdit* TxtHidden = new QLineEdit(this);
    // A command bar whose browsing and editing buttons take turns.
    QPushButton* CmdAdd = new QPushButton(QStringLiteral("&ADD"), this);
    QPushButton* CmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    QPushButton* CmdCancel = new QPushButton(QStringLiteral("&CANCEL"), this);

    Window() {
        setObjectName(QStringLiteral("FrmShape"));
        setWindowTitle(QStringLiteral("Shape"));
        TxtCustID->setObjectName(QStringLiteral("TxtCustID"));
        TxtCustID->setMaxLength(6);
        TxtName->setObjectName(QStringLiteral("TxtName"));
        TxtName->setMaxLength(50);
        LblTotal->setObjectName(QStringLiteral("LblTotal"));
        platform::holdsValuesOf(*LblTotal, 16);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->addItems({QStringLiteral("A"), QStringLiteral("MACHINE JET DYEING")});
        DtDate->setObjectName(QStringLiteral("DtDate"));
        DtDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
        DataGrid1->setModel(model);
        CmdSave->setObjectName(QStringLiteral("CmdSave"));
        TxtHidden->setObjectName(QStringLiteral("TxtHidden"));
        TxtHidden->setMaxLength(30);
        platform::keepsRoomWhileHidden(*TxtHidden);
        TxtHidden->setVisible(false);
        CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
        CmdExit->setObjectName(QStringLiteral("CmdExit"));
        CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
        CmdCancel->setVisible(false);
        auto* bar = new platform::SharedPlace;
        auto* browse = new QHBoxLayout;
        browse->addWidget(CmdAdd);
        browse->addWidget(CmdExit);
        auto* edit = new QHBoxLayout;
        edit->addWidget(CmdCancel);
        bar->addRow(browse);
        bar->addRow(edit);
        auto* g = new QGridLayout;
        g->addWidget(LblCaption, 0, 0);
        g->addWidget(TxtCustID, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
        g->addWidget(TxtName, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 0);
        g->addWidget(LblTotal, 2, 1);
        g->addWidget(TxtHidden, 3, 1);
        auto* row = new QHBoxLayout;
        row->addWidget(Combo1);
        row->addWidget(DtDate);
        row->addWidget(CmdSave);
        auto* top = new QVBoxLayout(this);
        top->addLayout(g);
        top->addLayout(row);
        top->addWidget(DataGrid1);
        top->addLayout(bar);
    }

    void fill(int rows, const QString& value) {
        model->setRowCount(0);
        for (int r = 0; r < rows; ++r)
            model->appendRow({new QStandardItem(value), new QStandardItem(QStringLiteral("12")),
                              new QStandardItem(QStringLiteral("X"))});
    }
};

// Everything the program may put in after the window opened moves nothing:
// a record's values, a long name, a grid filled with wide rows, entries added
// to a drop-down, a new title, a box shown or hidden, buttons swapped.
TEST(WindowShape, NothingTheProgramPutsInMovesTheWindowOrItsControls) {
    const struct {
        const char* what;
        std::function<void(Window&)> put;
    } cases[] = {
        {"a long name in a box", [](Window& w) { w.TxtName->setText(kName); }},
        {"a long code in a box", [](Window& w) { w.TxtCustID->setText(QStringLiteral("ABCDEF")); }},
        {"a figure longer than its label",
         [](Window& w) { w.LblTotal->setText(QStringLiteral("137,500,000,000,000.00 IDR")); }},
        {"a hidden box shown", [](Window& w) { w.TxtHidden->setVisible(true); }},
        {"a shown box hidden", [](Window& w) { w.TxtName->setVisible(false); }},
        {"the browsing buttons swapped for the editing ones",
         [](Window& w) {
             w.CmdAdd->setVisible(false);
             w.CmdExit->setVisible(false);
             w.CmdCancel->setVisible(true);
         }},
        {"a grid filled with wide rows", [](Window& w) { w.fill(30, kName + kName); }},
        {"entries added to a drop-down",
         [](Window& w) { w.Combo1->addItem(QStringLiteral("MACHINE JET DYEING HIGH TEMPERATURE 1200 KG")); }},
        {"a new title", [](Window& w) { w.setWindowTitle(kName + kName); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        shown(w);
        const testsupport::WindowShape opened = testsupport::shapeOf(w);
        c.put(w);
        const QStringList moved = testsupport::shapeChangedBy(QString::fromLatin1(c.what), opened, w);
        EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();
    }
}

// Nothing the clerk does reshapes it either (the shape check's own walk),
// with the grid filled and a value in every box.
TEST(WindowShape, NothingTheClerkDoesMovesTheWindowOrItsControls) {
    Window w;
    w.fill(40, QStringLiteral("AB0276"));
    w.TxtName->setText(kName);
    shown(w);
    const QStringList faults = testsupport::shapeFaults(w);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each control opens as wide as its job: a code's box its greatest length, a
// value label the length it holds, the drop-down its longest entry; the
// spare room of a wider window goes to the grid and the long boxes, never
// between a label and its box.
TEST(WindowShape, EachControlOpensAsWideAsItsJobAndTheSpareRoomGoesToTheGrid) {
    Window w;
    shown(w);
    const QFontMetrics fm(w.font());
    EXPECT_GE(w.TxtCustID->width(), fm.horizontalAdvance(QStringLiteral("WWWWWW")) * 2 / 3);
    EXPECT_LT(w.TxtCustID->width(), fm.horizontalAdvance(QStringLiteral("ABCDEF")) * 2 + 20);
    EXPECT_GE(w.LblTotal->width(), fm.horizontalAdvance(QStringLiteral("137,500,000.00")));
    EXPECT_GE(w.Combo1->width(), fm.horizontalAdvance(QStringLiteral("MACHINE JET DYEING")));
    EXPECT_TRUE(testsupport::sizeFaults(w).isEmpty()) << testsupport::sizeFaults(w).join('\n').toStdString();

    const int label = w.LblCaption->geometry().right();
    const int box = w.TxtCustID->x();
    const int code = w.TxtCustID->width();
    const int grid = w.DataGrid1->width();
    w.resize(w.width() + 200, w.height()); // the clerk widens it
    QApplication::processEvents();
    EXPECT_EQ(w.TxtCustID->x() - w.LblCaption->geometry().right(), box - label);
    EXPECT_EQ(w.TxtCustID->width(), code);
    EXPECT_GE(w.DataGrid1->width(), grid + 150);
}

// In a grid of rows and columns the spare room goes to the column its window
// stretched, whatever spans what: a long name over a colour code's three
// parts and their separators, a code's box over a caption and its value, a
// long box over a code, a flag and an empty column with a caption after it.
// Each control holds its least width inside the columns it spans, nothing
// opens between two neighbours of a row, and what stands in the stretched
// column (alone or spanning it) grows by the room: the window stretched it.
// A short value's box in that column keeps its value's width, standing at
// the left of its cell, whatever its window aligned.
TEST(WindowShape, TheSpareRoomOfAGridGoesToTheColumnItsWindowStretched) {
    auto label = [](QWidget& w, const char* text) { return new QLabel(QLatin1String(text), &w); };
    auto box = [](QWidget& w, const char* name, int length) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(QLatin1String(name));
        platform::holdsValuesOf(*e, length);
        return e;
    };
    const struct {
        const char* window;
        std::vector<const char*> grow; // what stands in the stretched column
        std::function<void(QWidget&, QGridLayout&)> build;
    } cases[] = {
        {"FrmColourCode",
         {"TxtCust"},
         [&](QWidget& w, QGridLayout& g) {
             g.addWidget(label(w, "Customer Name"), 0, 0);
             g.addWidget(box(w, "TxtCust", 60), 0, 1, 1, 5);
             g.addWidget(label(w, "Color Code"), 1, 0);
             g.addWidget(box(w, "TxtKodeCol", 4), 1, 1);
             g.addWidget(label(w, "-"), 1, 2);
             g.addWidget(box(w, "TxtMidCol", 4), 1, 3);
             g.addWidget(label(w, "-"), 1, 4);
             g.addWidget(box(w, "TxtCol", 4), 1, 5);
             g.setColumnStretch(5, 1);
         }},
        {"FrmLabelPreview",
         {"TxtCodeLbl"},
         [&](QWidget& w, QGridLayout& g) {
             g.addWidget(box(w, "TxtCodeLbl", 60), 0, 0, 1, 2);
             g.addWidget(label(w, "Col"), 1, 0);
             g.addWidget(box(w, "TxtColor1", 20), 1, 1);
             g.addWidget(label(w, "Lot"), 2, 0);
             g.addWidget(box(w, "TxtLot", 10), 2, 1, Qt::AlignLeft);
             auto* date = new QDateEdit(&w);
             date->setObjectName(QStringLiteral("DtPrint"));
             date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
             g.addWidget(date, 3, 1);
             auto* count = box(w, "TxtCount", 0);
             platform::holdsFigure(*count, platform::Figure::Count);
             g.addWidget(count, 4, 0, 1, 2);
             g.setColumnStretch(1, 1);
         }},
        {"FrmInvoiceRegister",
         {"TxtCustName"},
         [&](QWidget& w, QGridLayout& g) {
             g.addWidget(label(w, "Invoice"), 0, 0);
             g.addWidget(box(w, "LblFak", 10), 0, 1);
             g.addWidget(box(w, "LblPjk", 1), 0, 2);
             g.addWidget(label(w, "Customer Name"), 1, 0);
             g.addWidget(box(w, "TxtCustName", 150), 1, 1, 1, 3);
             g.addWidget(label(w, "DPP"), 1, 4);
             g.addWidget(box(w, "Label14", 20), 1, 5);
             g.setColumnStretch(3, 1);
         }},
        // Its window stretched no column, and nothing else grows: the room goes past the last.
        {"FrmCustomerCode",
         {},
         [&](QWidget& w, QGridLayout& g) {
             g.addWidget(label(w, "Customer"), 0, 0);
             g.addWidget(box(w, "TxtCustID", 6), 0, 1);
             g.addWidget(label(w, "Area"), 1, 0);
             g.addWidget(box(w, "TxtArea", 4), 1, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form w;
        w.setObjectName(QLatin1String(c.window));
        c.build(w, *new QGridLayout(&w));
        shown(w);
        EXPECT_TRUE(testsupport::sizeFaults(w).isEmpty())
            << testsupport::sizeFaults(w).join('\n').toStdString();
        // Each control holds its least width inside the columns it spans, over no other.
        const QList<QWidget*> controls = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        auto overNone = [&controls] {
            for (QWidget* a : controls)
                for (QWidget* b : controls)
                    EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " stands over " << b->objectName().toStdString();
        };
        overNone();
        auto grows = [&c](const QWidget* x) {
            return std::any_of(c.grow.begin(), c.grow.end(),
                               [x](const char* n) { return x->objectName() == QLatin1String(n); });
        };
        std::vector<QRect> before;
        for (QWidget* a : controls)
            before.push_back(a->geometry());
        w.resize(w.width() + 200, w.height());
        QApplication::processEvents();
        // What takes the room grows by it, nothing else does; with nothing
        // to take it nothing moves either.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(controls[i]->objectName().toStdString());
            const int grew = grows(controls[i]) ? 200 : 0;
            EXPECT_EQ(controls[i]->width(), before[size_t(i)].width() + grew);
            if (c.grow.empty()) {
                EXPECT_EQ(controls[i]->geometry(), before[size_t(i)]);
            }
        }
        overNone();
    }
}

// Spare room goes as Qt's layouts give it once the window widens: to what
// the window stretched, else to what expands (a list, a progress bar, a frame
// holding a grid, a box of long text), and past the last column or the row's
// end only where nothing grows. No stretch is raised beside the window's own.
TEST(WindowShape, TheSpareRoomGoesWhereTheWindowsLayoutSays) {
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto caption = [&](QWidget& w, const char* name) {
        return named(new QLabel(QLatin1String(name), &w), name);
    };
    auto box = [&](QWidget& w, const char* name, int length) {
        auto* e = new QLineEdit(&w);
        platform::holdsValuesOf(*e, length);
        return named(e, name);
    };
    const struct {
        const char* window;
        std::vector<const char*> grow; // what takes the room, shared; nothing else widens
        std::function<void(QWidget&)> build;
        std::function<void(QWidget&)> afterOpen = {}; // what the window's code does once open
    } cases[] = {
        // A grid with no stretch: its list takes the room, under a caption and
        // its box, over a button.
        {"FrmPickItem",
         {"List1"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Label1"), 0, 0);
             g->addWidget(box(w, "Text1", 8), 0, 1);
             g->addWidget(named(new QListWidget(&w), "List1"), 1, 1);
             g->addWidget(named(new QPushButton(QStringLiteral("&Entry"), &w), "CmdEntry"), 2, 1);
         }},
        // Progress bars, one under another, with their captions.
        {"FrmTransfer",
         {"Bar1", "Bar2"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Label1"), 0, 0);
             g->addWidget(named(new QProgressBar(&w), "Bar1"), 0, 1);
             g->addWidget(caption(w, "Label2"), 1, 0);
             g->addWidget(named(new QProgressBar(&w), "Bar2"), 1, 1);
         }},
        // A frame holding a grid takes the room of the window's column.
        {"FrmChecks",
         {"Frame1", "DataGrid1"},
         [&](QWidget& w) {
             auto* v = new QVBoxLayout(&w);
             auto* frame = named(new QGroupBox(QStringLiteral("Checks"), &w), "Frame1");
             auto* f = new QGridLayout(frame);
             f->addWidget(caption(*frame, "Label1"), 0, 0);
             f->addWidget(named(new QTableView(frame), "DataGrid1"), 1, 0);
             v->addWidget(frame);
         }},
        // A long name in a grid nobody stretched.
        {"FrmCustomerName",
         {"TxtCustName"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Customer"), 0, 0);
             g->addWidget(box(w, "TxtCustID", 6), 0, 1);
             g->addWidget(box(w, "TxtCustName", 60), 0, 2);
         }},
        // The window stretched the type's box: not the long description beside it.
        {"FrmSparePart",
         {"Text1"},
         [&](QWidget& w) {
             auto* row = new QHBoxLayout(&w);
             row->addWidget(caption(w, "Type"));
             row->addWidget(box(w, "Text1", 2), 1);
             auto* l = new QLabel(&w);
             platform::holdsValuesOf(*l, 80);
             row->addWidget(named(l, "LblType"));
         }},
        // A caption the window stretched stays stretched.
        {"FrmHeading",
         {"LblHeading"},
         [&](QWidget& w) {
             auto* row = new QHBoxLayout(&w);
             row->addWidget(caption(w, "LblHeading"), 1);
             row->addWidget(box(w, "TxtCode", 6));
         }},
        // A caption the window stretched by its size policy takes the whole room.
        {"FrmPolicyHeading",
         {"LblHeading"},
         [&](QWidget& w) {
             auto* row = new QHBoxLayout(&w);
             auto* heading = caption(w, "LblHeading");
             QSizePolicy p = heading->sizePolicy();
             p.setHorizontalStretch(1);
             heading->setSizePolicy(p);
             row->addWidget(heading);
             row->addWidget(box(w, "TxtCode", 6));
         }},
        // What grows spanning two columns of a grid nobody stretched takes the
        // room (Qt's grid counts it in no column), a caption and its box above
        // it kept together: a grid, a memo, a frame holding a grid.
        {"FrmSpanningGrid",
         {"DataGrid1"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Label1"), 0, 0);
             g->addWidget(box(w, "TxtCode", 6), 0, 1);
             g->addWidget(named(new QTableView(&w), "DataGrid1"), 1, 0, 1, 2);
         }},
        {"FrmSpanningMemo",
         {"TxtNote"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Label1"), 0, 0);
             g->addWidget(box(w, "TxtCode", 6), 0, 1);
             g->addWidget(named(new QTextEdit(&w), "TxtNote"), 1, 0, 1, 2);
         }},
        {"FrmSpanningFrame",
         {"Frame1", "DataGrid1"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Label1"), 0, 0);
             g->addWidget(box(w, "TxtCode", 6), 0, 1);
             auto* frame = named(new QGroupBox(QStringLiteral("Lines"), &w), "Frame1");
             (new QVBoxLayout(frame))->addWidget(named(new QTableView(frame), "DataGrid1"));
             g->addWidget(frame, 1, 0, 1, 2);
         }},
        // Controls in the column the window stretched grow with it, but one
        // it aligned in its cell: a value, a button, a check box. A short
        // value's box keeps its width there, unless its window stretched the
        // box itself.
        {"FrmStretchedColumn",
         {"TxtOwn", "LblValue", "CmdPrint", "ChkAll"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Code"), 0, 0);
             g->addWidget(box(w, "TxtCode", 4), 0, 1);
             auto* value = new QLabel(&w);
             platform::holdsValuesOf(*value, 10);
             g->addWidget(named(value, "LblValue"), 1, 1);
             g->addWidget(named(new QPushButton(QStringLiteral("&Print"), &w), "CmdPrint"), 2, 1);
             g->addWidget(named(new QCheckBox(QStringLiteral("All"), &w), "ChkAll"), 3, 1);
             g->addWidget(box(w, "TxtAligned", 4), 4, 1, Qt::AlignLeft);
             auto* own = box(w, "TxtOwn", 4);
             platform::growsWithItsColumn(*own);
             g->addWidget(own, 5, 1);
             g->addWidget(named(new QComboBox(&w), "CboKind"), 6, 1);
             qobject_cast<QComboBox*>(w.findChild<QWidget*>(QStringLiteral("CboKind")))
                 ->addItems({QStringLiteral("CONE"), QStringLiteral("TUBE")});
             g->setColumnStretch(1, 1);
         }},
        // A list its window shows once open, its room not kept: it takes the
        // room then, in a row and in a grid, though nothing grew as the window opened.
        {"FrmListShownLater",
         {"List1"},
         [&](QWidget& w) {
             auto* row = new QHBoxLayout(&w);
             row->addWidget(caption(w, "Code"));
             row->addWidget(box(w, "TxtCode", 6));
             row->addWidget(named(new QListWidget(&w), "List1"));
             w.findChild<QWidget*>(QStringLiteral("List1"))->hide();
             w.resize(700, 300); // room for it when it shows
         },
         [](QWidget& w) { w.findChild<QWidget*>(QStringLiteral("List1"))->show(); }},
        {"FrmGridShownLater",
         {"DataGrid1"},
         [&](QWidget& w) {
             auto* g = new QGridLayout(&w);
             g->addWidget(caption(w, "Code"), 0, 0);
             g->addWidget(box(w, "TxtCode", 6), 0, 1);
             g->addWidget(named(new QTableView(&w), "DataGrid1"), 1, 0, 1, 2);
             w.findChild<QWidget*>(QStringLiteral("DataGrid1"))->hide();
             w.resize(700, 300);
         },
         [](QWidget& w) { w.findChild<QWidget*>(QStringLiteral("DataGrid1"))->show(); }},
        // Nothing grows: the room goes past the row's end.
        {"FrmCode",
         {},
         [&](QWidget& w) {
             auto* row = new QHBoxLayout(&w);
             row->addWidget(caption(w, "Code"));
             row->addWidget(box(w, "TxtCode", 6));
             row->addWidget(named(new QPushButton(QStringLiteral("..."), &w), "CmdBrowse"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form w;
        w.setObjectName(QLatin1String(c.window));
        c.build(w);
        shown(w);
        if (c.afterOpen) {
            c.afterOpen(w);
            QApplication::processEvents();
        }
        std::map<QWidget*, QRect> before;
        for (QWidget* x : w.findChildren<QWidget*>())
            if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
                before[x] = x->geometry();
        w.resize(w.width() + 300, w.height());
        QApplication::processEvents();
        int grown = 0;
        for (const auto& [x, was] : before) {
            SCOPED_TRACE(x->objectName().toStdString());
            const bool grows = std::find_if(c.grow.begin(), c.grow.end(), [&](const char* n) {
                                   return x->objectName() == QLatin1String(n);
                               }) != c.grow.end();
            if (grows) {
                EXPECT_GT(x->width(), was.width());
                grown = std::max(grown, x->width() - was.width());
            } else {
                EXPECT_EQ(x->width(), was.width());
            }
        }
        if (c.grow.empty()) {
            for (const auto& [x, was] : before)
                EXPECT_EQ(x->geometry(), was) << x->objectName().toStdString();
        } else {
            EXPECT_GE(grown, 300 / int(c.grow.size()) - 20); // the room taken, not left in a band
        }
    }
}

// What the window's code set is kept as it opens: its least size, its
// layout's size constraint, a grid's own row height and word wrap.
TEST(WindowShape, WhatTheWindowSetIsKept) {
    {
        Window w;
        w.setMinimumSize(700, 400);
        shown(w);
        EXPECT_EQ(w.minimumSize(), QSize(700, 400));
        EXPECT_GE(w.width(), 700);
    }
    {
        Window w;
        w.layout()->setSizeConstraint(QLayout::SetFixedSize);
        shown(w);
        EXPECT_EQ(w.layout()->sizeConstraint(), QLayout::SetFixedSize);
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
    }
    {
        Window w;
        w.DataGrid1->setWordWrap(true);
        w.DataGrid1->verticalHeader()->setDefaultSectionSize(48);
        shown(w);
        EXPECT_TRUE(w.DataGrid1->wordWrap());
        EXPECT_EQ(w.DataGrid1->verticalHeader()->defaultSectionSize(), 48);
    }
    {
        Window w;
        w.DataGrid1->verticalHeader()->setMinimumSectionSize(30);
        shown(w);
        EXPECT_EQ(w.DataGrid1->verticalHeader()->minimumSectionSize(), 30);
    }
}

// No least width is raised after the window's opening size is taken: a grid
// of no known columns beside a list opens at its least, and the list keeps
// the width the window opened with.
TEST(WindowShape, AGridOfNoColumnsSqueezesNoNeighbour) {
    platform::Form w;
    w.setObjectName(QStringLiteral("FrmTwoLists"));
    auto* row = new QHBoxLayout(&w);
    auto* grid = new QTableView(&w);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    auto* list = new QListWidget(&w);
    list->setObjectName(QStringLiteral("List1"));
    list->setMinimumWidth(60);
    row->addWidget(grid);
    row->addWidget(list);
    shown(w);
    EXPECT_GE(list->width(), list->sizeHint().width());
    EXPECT_GE(grid->width(), grid->minimumWidth());
    EXPECT_LE(w.minimumWidth(), w.width());
}

// A longer value than its control: a box the program fills shows it from its
// first character and scrolls, a label ends it with an ellipsis and shows it
// whole as its tooltip. The clerk's own cursor is never moved.
TEST(WindowShape, ALongerValueShowsItsStartInABoxAndElidesInALabel) {
    Window w;
    shown(w);
    w.TxtName->setText(kName + kName);
    EXPECT_EQ(w.TxtName->cursorPosition(), 0);
    const QString figure = QStringLiteral("137,500,000,000,000,000,000.00");
    w.LblTotal->setText(figure);
    QApplication::processEvents();
    ASSERT_LT(w.LblTotal->width(), w.LblTotal->fontMetrics().horizontalAdvance(figure));
    const QPoint at = w.LblTotal->rect().center();
    QHelpEvent tip(QEvent::ToolTip, at, w.LblTotal->mapToGlobal(at));
    QApplication::sendEvent(w.LblTotal, &tip);
    EXPECT_EQ(QToolTip::text(), figure);
    QToolTip::hideText();
    // Elided, a figure is not whole: the window check tells it, as a clerk would.
    EXPECT_EQ(testsupport::textFaults(w).filter(QStringLiteral("LblTotal")).size(), 1)
        << testsupport::textFaults(w).join('\n').toStdString();

    // The clerk in the box: the cursor stays where the clerk's typing puts it.
    w.TxtName->setText(QStringLiteral("PT"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.TxtName->setFocus();
    w.TxtName->setCursorPosition(1);
    QTest::keyClicks(w.TxtName, QStringLiteral("ZZ"));
    EXPECT_EQ(w.TxtName->text(), QStringLiteral("PZZT"));
    EXPECT_EQ(w.TxtName->cursorPosition(), 3);
}

// Restored from minimised, or shown again, the window stands where the clerk
// put it, at the size the clerk gave it.
TEST(WindowShape, AWindowRestoredStaysWhereTheClerkPutIt) {
    Window w;
    shown(w);
    const QRect area = w.screen()->availableGeometry();
    const QPoint to(area.right() - w.width() / 3, area.top() + 50); // partly past the edge, the clerk's
    w.move(to);
    w.resize(w.width() + 30, w.height() + 20);
    QApplication::processEvents();
    EXPECT_EQ(w.pos(), to);
    const QRect put = w.geometry();
    w.showMinimized();
    QApplication::processEvents();
    w.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(w.geometry(), put);
    w.hide();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.geometry(), put);
}

// A window opens wholly on the screen, clear of the main window's menu bar
// and toolbar where the screen has the room; its own code's place holds.
TEST(WindowShape, AWindowOpensOnTheScreenClearOfTheMainWindowsBars) {
    QWidget main;
    main.setObjectName(QStringLiteral("FrmMain"));
    auto* bar = new QMenuBar(&main);
    bar->addMenu(QStringLiteral("&Ordering"));
    main.setGeometry(main.screen()->availableGeometry().adjusted(0, 30, 0, 0));
    bar->setGeometry(0, 0, main.width(), 24);
    shown(main);
    const int below = bar->mapToGlobal(QPoint(0, bar->height())).y();

    Window w;
    shown(w);
    const QRect area = w.screen()->availableGeometry();
    EXPECT_GE(w.frameGeometry().top(), below);
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y();

    Window placed;
    placed.move(area.left() + 7, area.top() + 40);
    shown(placed);
    EXPECT_EQ(placed.pos(), QPoint(area.left() + 7, area.top() + 40));

    // Larger than the screen: as large as the screen, all of it on it.
    Window large;
    large.DataGrid1->setMinimumSize(area.width() + 400, area.height() + 400);
    shown(large);
    EXPECT_TRUE(area.contains(large.frameGeometry()))
        << large.frameGeometry().x() << "," << large.frameGeometry().y() << " "
        << large.frameGeometry().width() << "x" << large.frameGeometry().height() << " in " << area.width()
        << "x" << area.height();
}

// The window owns its least size from the moment it opens: a control its
// code shows later (one whose room was not kept) grows neither its frame nor
// its least size; the layout places it inside the frame the window has.
TEST(WindowShape, TheWindowOwnsItsLeastSizeFromTheMomentItOpens) {
    Window w;
    auto* wide = new QLabel(kName + kName, &w);
    wide->setObjectName(QStringLiteral("LblWide"));
    wide->setVisible(false);
    static_cast<QVBoxLayout*>(w.layout())->addWidget(wide);
    shown(w);
    const QRect frame = w.frameGeometry();
    const QSize least = w.minimumSize();
    wide->setVisible(true);
    w.LblTotal->setMinimumWidth(900); // a control asking for more room
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), frame);
    EXPECT_EQ(w.minimumSize(), least);
}

// A value label declared to hold an amount opens as wide as a grouped
// amount of 13 digits with its currency, whatever small figure it opened
// with, and shows such an amount whole later.
TEST(WindowShape, AnAmountLabelShowsAThirteenDigitTotalWholeAfterASmallOne) {
    Window w;
    platform::holdsFigure(*w.LblTotal, platform::Figure::Amount);
    w.LblTotal->setText(QStringLiteral("Rp 1,200"));
    shown(w);
    const testsupport::WindowShape opened = testsupport::shapeOf(w);
    const QString total = QStringLiteral("Rp 1,234,567,890,123");
    w.LblTotal->setText(total);
    const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("the next invoice"), opened, w);
    EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();
    EXPECT_GE(w.LblTotal->contentsRect().width(), w.LblTotal->fontMetrics().horizontalAdvance(total));
    EXPECT_TRUE(testsupport::textFaults(w).isEmpty()) << testsupport::textFaults(w).join('\n').toStdString();
}

// A grid of wide columns: the window opens with every column in sight (up to
// the screen), and its least width does not depend on the rows it opened
// with: the clerk narrows it to a few of the grid's columns, and the grid
// scrolls, its scroll bar spanning it.
TEST(WindowShape, AWideGridOpensWithItsColumnsInSightAndTheClerkCanNarrowIt) {
    const QString value = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    auto withRows = [&](Window& w, int rows) {
        w.model->setColumnCount(8);
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem*> items;
            for (int c = 0; c < 8; ++c)
                items << new QStandardItem(value);
            w.model->appendRow(items);
        }
    };
    Window empty;
    withRows(empty, 0);
    shown(empty);
    Window full;
    withRows(full, 20);
    shown(full);
    // Every column in sight as it opens, as far as the screen holds them.
    const int columns = full.DataGrid1->horizontalHeader()->length();
    EXPECT_GE(full.DataGrid1->viewport()->width(),
              std::min(columns, full.screen()->availableGeometry().width() - 120));
    EXPECT_LE(full.frameGeometry().width(), full.screen()->availableGeometry().width());
    // The least size is the window's, whatever rows it opened with.
    EXPECT_EQ(full.minimumWidth(), empty.minimumWidth());
    EXPECT_LT(full.minimumWidth(), full.width());
    EXPECT_LT(full.minimumWidth(), 700);
    // The clerk narrows it to its least: the grid scrolls, its bar spans it.
    full.resize(full.minimumWidth(), full.height());
    QApplication::processEvents();
    EXPECT_EQ(full.width(), full.minimumWidth());
    QScrollBar* bar = full.DataGrid1->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GE(bar->width(), full.DataGrid1->viewport()->width() - 2);
    EXPECT_TRUE(testsupport::textFaults(full).filter(QStringLiteral("DataGrid1")).isEmpty());
}

// A grid's columns are all in sight as its window opens, or the window is as
// wide as the screen lets it be: the room around the grid is what the window
// really puts there, however close to the screen's width the columns come.
TEST(WindowShape, AGridNearlyAsWideAsTheScreenOpensWithEveryColumnInSight) {
    const int room = platform::roomOnScreen(Window()).width();
    for (const int columns : {room - 200, room - 80, room - 60, room - 40, room - 20, room + 300}) {
        SCOPED_TRACE(columns);
        Window w;
        w.model->setColumnCount(8);
        for (int c = 0; c < 8; ++c)
            w.DataGrid1->setColumnWidth(c, columns / 8);
        shown(w);
        const int length = w.DataGrid1->horizontalHeader()->length();
        const int most = platform::roomOnScreen(w).width(); // less the frame the window has
        if (w.DataGrid1->viewport()->width() < length) {
            EXPECT_EQ(w.width(), most)
                << "the grid shows " << w.DataGrid1->viewport()->width() << " px of " << length;
        }
        EXPECT_LE(w.width(), most);
    }
}

// Every grid's rows are a line of its font and 4 px high, so a grid shows as
// many rows as its height holds.
TEST(WindowShape, AGridShowsAsManyRowsAsItsHeightHolds) {
    for (const int high : {120, 240, 400}) {
        SCOPED_TRACE(high);
        Window w;
        w.fill(100, QStringLiteral("X"));
        w.DataGrid1->setFixedHeight(high);
        shown(w);
        const QHeaderView* rows = w.DataGrid1->verticalHeader();
        const int line = w.DataGrid1->fontMetrics().height() + 4;
        EXPECT_EQ(platform::rowHeight(*w.DataGrid1), line);
        const int sight = w.DataGrid1->viewport()->height();
        int whole = 0;
        for (int r = 0; r < 100; ++r) {
            EXPECT_EQ(rows->sectionSize(r), line) << "row " << r;
            if (rows->sectionViewportPosition(r) + rows->sectionSize(r) <= sight) ++whole;
        }
        EXPECT_EQ(whole, sight / line);
    }
}

// Narrowed down to its least size, a window still shows five whole rows of its
// grid under the heading, with its scroll bar below them.
TEST(WindowShape, AWindowAtItsLeastSizeShowsFiveRowsOfItsGrid) {
    Window w;
    w.fill(100, kName);
    shown(w);
    w.resize(w.minimumSize());
    QApplication::processEvents();
    ASSERT_EQ(w.size(), w.minimumSize());
    const QHeaderView* rows = w.DataGrid1->verticalHeader();
    int whole = 0;
    for (int r = 0; r < 100; ++r)
        if (rows->sectionViewportPosition(r) + rows->sectionSize(r) <= w.DataGrid1->viewport()->height())
            ++whole;
    EXPECT_EQ(whole, 5);
}

// A window that opens maximised is shaped as it opens like any other, as its
// code maximises it (once it has made its controls): its least size is its
// own, whatever it shows later; the program's values leave it maximised where
// it is; restored, it stands on the screen's free area at its own size and
// place, clear of the main window's bars and of the taskbar, and maximised
// again it fills that area as before.
TEST(WindowShape, AMaximisedWindowIsShapedAsItOpensAndRestoresInsideTheScreen) {
    Window w;
    w.setWindowState(Qt::WindowMaximized);
    shown(w);
    const QRect free = w.screen()->availableGeometry();
    const QRect at = w.frameGeometry();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(at, free);
    const QSize least = w.minimumSize();
    EXPECT_GT(least.width(), 0);
    w.LblTotal->setText(kName);
    w.fill(20, kName);
    w.TxtHidden->show();
    QApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(w.frameGeometry(), at);
    EXPECT_EQ(w.minimumSize(), least);

    w.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    const QRect restored = w.frameGeometry();
    EXPECT_TRUE(free.contains(restored))
        << restored.x() << "," << restored.y() << " " << restored.width() << "x" << restored.height();
    EXPECT_LT(restored.width(), free.width());
    EXPECT_LT(restored.height(), free.height());
    EXPECT_GE(w.width(), least.width());
    // Across the middle of the screen, as every window opens.
    EXPECT_LE(std::abs(restored.center().x() - free.center().x()), 1)
        << restored.x() << "," << restored.y() << " " << restored.width() << "x" << restored.height()
        << " least " << least.width() << "x" << least.height();
    w.LblTotal->setText(QStringLiteral("Rp 1,200")); // a total that fits: the name above was never one
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::windowFaults(w).isEmpty())
        << testsupport::windowFaults(w).join(QLatin1Char('\n')).toStdString();
    w.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), at);
}

} // namespace
