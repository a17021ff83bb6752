// The resource windows on the master-data pattern: where each departs from it.
#include "AppTest.h"
#include "Consistent.h"
#include "TypedQuantities.h"
#include "db/RowAsRead.h"
#include "inventory/FrmInvItem.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace testsupport;
using platform::Answer;

namespace {

class ResourceWindows : public AppTest {
protected:
    // Qt also reports a control as disabled when a parent of it is, so this tells whether the
    // clerk could use it.
    static bool enabled(QObject* f, const char* name) { return control(f, QLatin1String(name))->isEnabled(); }
    // A date typed into a date box by the keys, as a clerk types it over what it shows.
    static void typeDate(QWidget* f, const char* box, const QString& typed) {
        // Focus comes first, as the keys go to the box itself. Ctrl+A then selects what the box
        // shows, so the typed text replaces it instead of being mixed into it. A failed ASSERT
        // here leaves this helper but not the calling test.
        QWidget* d = tabInto(f, QLatin1String(box));
        ASSERT_TRUE(d) << box;
        QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d, typed);
    }
};

TEST_F(ResourceWindows, ItemNavigatorGreysOutWhatCannotMove) {
    // With a single row there is nowhere to move, so the four buttons start out grey.
    db().exec("INSERT INTO SInventoryItem (InventoryItemID, Description) VALUES ('INV001', 'a')");
    auto* w = open("FrmInvItem");
    for (const char* b : {"CmdFirst", "CmdPrev", "CmdNext", "CmdLast"})
        EXPECT_FALSE(enabled(w, b)) << b;
    click(w, "CmdAdd");
    // The key is already taken. The refused row stays open for entry, which is why the new key
    // below can be typed without another CmdAdd.
    type(w, "TxtInvItemID", "INV001");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data already exists or check character size");
    EXPECT_EQ(lastBox().icon, platform::Icon::None);
    type(w, "TxtInvItemID", "INV002");
    type(w, "TxtQOH", "4.5");
    click(w, "CmdSave");
    // The saved row is now the current one and the last of two: moving back is possible, moving on
    // is not.
    EXPECT_TRUE(enabled(w, "CmdFirst"));
    EXPECT_FALSE(enabled(w, "CmdNext"));
    click(w, "CmdFirst");
    EXPECT_FALSE(enabled(w, "CmdPrev"));
    EXPECT_TRUE(enabled(w, "CmdLast"));
    // The answer is queued before the click, since the question comes up while the click is being
    // handled.
    ui().expectMessage(Answer::Yes);
    click(w, "CmdDelete");
    EXPECT_EQ(ui().boxes().back().text, "Do you want to Delete Item ID INV001");
    EXPECT_EQ(text(w, "TxtInvItemID"), "INV002"); // the last row
    EXPECT_FALSE(enabled(w, "CmdFirst"));
    // INV002 is the one row left, so the statement needs no WHERE.
    EXPECT_EQ(db().value("SELECT QuantityOnhand FROM SInventoryItem").toDouble(), 4.5);
}

TEST_F(ResourceWindows, KeysAreUniqueAndTheDeleteQuestionNamesThem) {
    db().exec("INSERT INTO SFacility (FacilityID, Description) VALUES ('F01', 'Gudang')");
    auto* w = open("FrmMasterInvSFac");
    click(w, "CmdAdd");
    type(w, "TxtID", "F01");
    type(w, "Text3", "Another");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    // A visible CmdSave means the window is still in entry. The refusal must leave it so, with the
    // clerk's text intact, or the row would have to be typed again.
    EXPECT_TRUE(control(w, "CmdSave")->isVisibleTo(w));
    EXPECT_EQ(text(w, "Text3"), "Another");
    click(w, "CmdCancel");
    // Answering No keeps the row; what is tested here is the wording of the question.
    ui().expectMessage(Answer::No);
    click(w, "CmdDel");
    EXPECT_EQ(lastBox().text, "Are you sure you want to Delete Record with ID F01");

    auto* lots = open("FrmMasterInvSLot");
    click(lots, "CmdAdd");
    type(lots, "TxtID", "LOT0012");
    // The box stops at six characters, so the seventh key has no effect and the lot is saved under
    // LOT001.
    EXPECT_EQ(text(lots, "TxtID"), "LOT001");
    typeDate(lots, "TxtCreationDate", "05/03/2014");
    type(lots, "Text1", "12");
    click(lots, "CmdSave");
    // Day comes before month: 05/03/2014 is 5 March, not 3 May.
    EXPECT_EQ(db().value("SELECT CreationDate FROM SLot WHERE LotID = 'LOT001'").toDate(), QDate(2014, 3, 5));
}

// The resource windows' dates are the program's date boxes: a date typed in any
// of the clerk's forms is the date saved; a text that names no date is refused
// with the date box's own message, not as a row the database refused; a box left
// empty saves no date, and a row without one shows the blank.
TEST_F(ResourceWindows, DatesAreTypedAsInEveryDateBox) {
    // One row for each window. Its date boxes are listed in the order they are filled, and the
    // last in the list is the one left empty, so the order matters when adding one.
    const struct {
        const char* window;
        const char* table;
        const char* keyBox;
        const char* key;
        std::vector<std::pair<const char*, const char*>> dates; // box, column
    } windows[] = {
        {"FrmFixedAsset",
         "SFixedAsset",
         "TxtFixedAssetID",
         "MC01",
         {{"DTPicker1", "DateAcquired"},
          {"DTPicker2", "DateLastServiced"},
          {"DTPicker3", "DateNextService"}}},
        {"FrmMasterInvSLot",
         "SLot",
         "TxtID",
         "LOT001",
         {{"TxtCreationDate", "CreationDate"}, {"TxtExpirationDate", "ExpirationDate"}}},
        {"FrmSPartBom",
         "SPartBom",
         "TxtForPartID",
         "PRT001",
         {{"DTPicker1", "FromDate"}, {"DTPicker2", "ThruDate"}}},
        {"FrmSupplierProduct",
         "SSupplierProduct",
         "TxtProdID",
         "P00001",
         {{"DTPicker1", "AvailableFromDate"}, {"DTPicker2", "AvailableThruDate"}}},
        {"FrmSInvItemConf",
         "SInventoryItemConfiguration",
         "Text3",
         "a",
         {{"DTPicker1", "FromDate"}, {"DTPicker2", "ThruDate"}}},
    };
    // Each box of a window takes one form, in turn; the last box is left empty.
    const std::pair<const char*, QDate> typed[] = {
        {"05032014", QDate(2014, 3, 5)}, {"6/3/14", QDate(2014, 3, 6)}, {"07-03-2014", QDate(2014, 3, 7)}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        auto* f = open(QLatin1String(w.window));
        ASSERT_TRUE(f);
        // Checked first, because the keys typed below prove nothing about date entry if the
        // control is an ordinary text box.
        for (const auto& [box, column] : w.dates)
            EXPECT_TRUE(qobject_cast<QDateTimeEdit*>(control(f, QLatin1String(box))))
                << box << " is no date box";
        click(f, "CmdAdd");
        type(f, QLatin1String(w.keyBox), QLatin1String(w.key));
        // Three date boxes give two typed and one empty; two give one typed and one empty. A
        // window listed here therefore needs at least one date box, as size() is unsigned and 0 -
        // 1 would wrap round to a huge count.
        const size_t filled = w.dates.size() - 1;
        for (size_t i = 0; i < filled; ++i)
            typeDate(f, w.dates[i].first, QLatin1String(typed[i].first));
        click(f, "CmdSave");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        for (size_t i = 0; i < w.dates.size(); ++i) {
            // The statement has no WHERE, so it relies on the table holding just the row saved
            // above.
            const QVariant v = db().value(QStringLiteral("SELECT %1 FROM %2")
                                              .arg(QLatin1String(w.dates[i].second), QLatin1String(w.table)));
            if (i < filled)
                EXPECT_EQ(v.toDate(), typed[i].second) << w.dates[i].second;
            else
                EXPECT_TRUE(v.isNull()) << w.dates[i].second;
        }
        auto* last = control<QDateTimeEdit>(f, QLatin1String(w.dates.back().first));
        ASSERT_TRUE(last);
        // The blank may be shown as spaces, so the text is trimmed before it is compared.
        EXPECT_EQ(last->text().trimmed(), QString());

        // 31 April names no day: the date box says so and nothing is written.
        click(f, "CmdEdit");
        typeDate(f, w.dates.front().first, QStringLiteral("31042014"));
        click(f, "CmdSave");
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(lastBox().text.contains(QStringLiteral("is not a date"))) << lastBox().text.toStdString();
        // The window stays in edit after the refusal, so the clerk can correct the date.
        EXPECT_TRUE(control(f, "CmdSave")->isVisibleTo(f));
        // The row still holds the first typed form, 5 March 2014.
        EXPECT_EQ(db().value(QStringLiteral("SELECT %1 FROM %2")
                                 .arg(QLatin1String(w.dates.front().second), QLatin1String(w.table)))
                      .toDate(),
                  typed[0].second);
        // Cancel drops the refused edit, and clearing the boxes lets the next window start with
        // the empty messages() its first save is checked for.
        click(f, "CmdCancel");
        ui().clearBoxes();
    }
}

// A quantity typed into a master window is read at the quantities' scale, in
// any form and under either desktop language; a figure the scale cannot hold,
// past the range or no figure at all, is refused with a message naming it, and
// the row keeps what it held.
TEST_F(ResourceWindows, TypedQuantitiesAreKeptAtTheirScale) {
    const struct {
        const char* window;
        const char* table;
        const char* keyBox;
        const char* key;
        const char* box;
        const char* column;
        const char* label; // what a refusal names the box by
    } windows[] = {
        {"FrmInvItem", "SInventoryItem", "TxtInvItemID", "INV002", "TxtQOH", "QuantityOnhand",
         "Quantity On Hand"},
        {"FrmSPartBom", "SPartBom", "TxtForPartID", "PRT001", "TxtQU", "QuantityUsed", "Quantity Used"},
    };
    // Each typed text is paired with what the box shows once saved; nullptr marks a refusal. Four
    // decimals are kept, so 2.00015 becomes 2.0002 and 0.00004 becomes 0. Both e and D introduce
    // an exponent: -1.5e3 is -1500 and 2.5D1 is 25. Unlike in the reject dialog, zero and negative
    // figures are accepted.
    const std::pair<const char*, const char*> typed[] = {
        {"2.00015", "2.0002"},          {"0.00004", "0"}, {"-1.5e3", "-1500"}, {"2.5D1", "25"},
        {"99999999999999.99", nullptr}, // refused
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        auto* f = open(QLatin1String(w.window));
        ASSERT_TRUE(f);
        click(f, "CmdAdd");
        type(f, QLatin1String(w.keyBox), QLatin1String(w.key));
        // A plain 7 gives the row a known figure, so that a later refusal has something to leave
        // unchanged.
        type(f, QLatin1String(w.box), QStringLiteral("7"));
        click(f, "CmdSave");
        const QString stored =
            QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(w.column), QLatin1String(w.table));
        ASSERT_EQ(db().value(stored).toDouble(), 7) << messages().join(" | ").toStdString();
        // What the row should hold at this moment. An accepted figure replaces it and a refused
        // one leaves it alone, so the same comparison with the table serves both outcomes.
        double held = 7;
        // Types `text` over the row's quantity and saves; false when the save is refused.
        auto save = [&](const QString& text) {
            // Clearing first makes messages() and lastBox() speak of this save alone.
            ui().clearBoxes();
            click(f, "CmdEdit");
            type(f, QLatin1String(w.box), text);
            click(f, "CmdSave");
            // CmdSave disappears when a save succeeds, so its visibility tells the two outcomes
            // apart without reading a message.
            if (!control(f, "CmdSave")->isVisibleTo(f)) return true;
            // Leaving the refused edit brings the window back to where the next CmdEdit can start.
            click(f, "CmdCancel"); // the edit was kept
            return false;
        };
        for (const auto& [text, kept] : typed) {
            SCOPED_TRACE(text);
            ASSERT_EQ(save(QLatin1String(text)), kept != nullptr) << lastBox().text.toStdString();
            if (kept) {
                held = QString::fromLatin1(kept).toDouble();
                EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
                // The loop's own text hides the fixture's function of that name, hence this->. The
                // box has to show the rounded figure and not what was typed: 2.0002 after 2.00015.
                EXPECT_EQ(this->text(f, QLatin1String(w.box)), QLatin1String(kept));
            } else {
                EXPECT_TRUE(
                    lastBox().text.startsWith(QStringLiteral("%1: The quantity \"%2\" is out of range")
                                                  .arg(QLatin1String(w.label), text)))
                    << lastBox().text.toStdString();
            }
            // Read after refusals too: after 99999999999999.99 the row must still hold 25, from
            // 2.5D1 just before it.
            EXPECT_EQ(db().value(stored).toDouble(), held);
        }
        // A refused figure is named by its box's label with the reason, never
        // taken for a row the table refuses.
        std::vector<TypedQuantity> forms(std::begin(kTypedQuantities), std::end(kTypedQuantities));
        // Texts that are no number join the quantities, so both kinds go through the same save and
        // the same checks.
        forms.insert(forms.end(), std::begin(kTypedNonNumbers), std::end(kTypedNonNumbers));
        for (const QLocale& language : kDesktopLanguages) {
            // Made outside the inner loop, so all the forms are typed under one language before
            // the next is set.
            const DesktopLanguage desktop(language);
            for (const TypedQuantity& q : forms) {
                SCOPED_TRACE(language.name().toStdString() + " \"" + q.typed + "\"");
                const bool saved = save(QLatin1String(q.typed));
                // An ASSERT, because after a wrong outcome held would no longer match the row and
                // the figures that follow would fail for no reason of their own.
                ASSERT_EQ(saved, q.outcome == TypedQuantity::Outcome::Held) << lastBox().text.toStdString();
                if (saved)
                    held = q.held;
                else
                    EXPECT_TRUE(q.refusedNaming(lastBox().text, QLatin1String(w.label)))
                        << lastBox().text.toStdString();
                EXPECT_EQ(db().value(stored).toDouble(), held);
            }
        }
    }
}

TEST_F(ResourceWindows, ContainerListsOfferTypesAndFacilities) {
    db().exec("INSERT INTO SContainerType (ContainerTypeID, Description) VALUES ('BOX', 'Box')");
    db().exec("INSERT INTO SFacility (FacilityID) VALUES ('F01'), ('F02')");
    auto* w = open("FrmSContainer");
    // The lists are filled from the tables: one container type and two facilities were added
    // above.
    EXPECT_EQ(control<QComboBox>(w, "Combo1")->count(), 1);
    EXPECT_EQ(control<QComboBox>(w, "Combo2")->count(), 2);
    click(w, "CmdAdd");
    type(w, "TxtID", "C01");
    // PALLET is not among the container types, and the save neither refuses nor replaces it.
    type(w, "Combo1", "PALLET"); // typed values are taken as they are
    type(w, "Combo2", "F02");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT ContainerTypeID FROM SContainer WHERE ContainerID = 'C01'").toString(),
              "PALLET");
}

TEST_F(ResourceWindows, PartTypeShowsItsDescription) {
    db().exec("INSERT INTO SPart (PartID, Type, Name) VALUES ('PRT001', 2, 'Cone')");
    auto* w = open("FrmInvSPart");
    // The part's type 2 is shown in words beside its number.
    EXPECT_EQ(text(w, "LblType"), "Raw Material");
    click(w, "CmdAdd");
    // Starting a new part already brings up this message, once, and the label keeps the words of
    // the part shown before.
    EXPECT_EQ(messages(), QStringList{"Code Not Found"});
    EXPECT_EQ(text(w, "LblType"), "Raw Material");
    type(w, "Text1", "X");
    // Left by Tab, the unknown type is refused and the focus goes back to it.
    QTest::keyClick(tabInto(w, "Text1"), Qt::Key_Tab);
    // Lets pending events run before the focus is checked, so that a focus change still waiting in
    // the queue is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastBox().text, "Type Not Found");
    EXPECT_TRUE(control(w, "Text1")->hasFocus());
    // The label follows while the type is being typed; the box need not be left first.
    type(w, "Text1", "4");
    EXPECT_EQ(text(w, "LblType"), "Reject Product");
}

TEST_F(ResourceWindows, BillGridFollowsTheLinesPart) {
    // PRT001 has two lines with a line of PRT009 between them, so the grid's count changes as the
    // window moves from one line to the next.
    db().exec("INSERT INTO SPartBom (ForPartID, InPartID, QuantityUsed) VALUES ('PRT001', 'PRT002', 2), "
              "('PRT009', 'PRT003', 1), ('PRT001', 'PRT004', 5)");
    auto* w = open("FrmSPartBom");
    auto* grid = control<QTableView>(w, "DataGrid1");
    // The window opens on the first line, whose part PRT001 has two lines.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    click(w, "CmdNext");
    // The second line is for PRT009, which has this one line so far.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    click(w, "CmdAdd");
    // A new line names no part yet, so the grid has nothing to list.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    type(w, "TxtForPartID", "PRT009");
    type(w, "TxtInPartID", "PRT005");
    click(w, "CmdSave");
    // Saving refreshes the grid: PRT009 now has PRT003 and the new PRT005.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    ui().expectInput(QString("1"));
    click(w, "CmdFind");
    // The answer 1 leads back to the first line, and the grid returns to the two lines of PRT001.
    EXPECT_EQ(text(w, "TxtInPartID"), "PRT002");
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(ResourceWindows, SupplierProductFindsByProduct) {
    db().exec("INSERT INTO SSupplierProduct (ProductID, OrgID, Comment) VALUES ('P00001', 1, 'a'), "
              "('P00002', 2, 'b'), "
              "('P00002', 3, 'c')");
    auto* w = open("FrmSupplierProduct");
    ui().expectInput(QString("P00002"));
    click(w, "CmdFind");
    // Two rows carry P00002; the find stops at the first of them.
    EXPECT_EQ(text(w, "TxtComment"), "b");
    click(w, "CmdEdit");
    type(w, "TxtComment", "b2");
    click(w, "CmdSave");
    // A save that went by the product alone would also have overwritten the row with comment c,
    // and the count would be 2.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SSupplierProduct WHERE Comment = 'b2'").toInt(), 1);
    ui().expectInput(QString("P00009"));
    click(w, "CmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
}

// Two rows that say the same but for their comment: Edit and Delete take the row
// shown and only it, and a row another clerk removed meanwhile takes nothing.
TEST_F(ResourceWindows, EditAndDeleteTakeOnlyTheRowShownOfRowsAlikeButForTheComment) {
    // Edit and Delete act on a row that is still there. In the two Gone steps the row shown has
    // been removed before the save or the delete reaches the table.
    enum class Step { Edit, Delete, EditGone, DeleteGone };
    const struct Window {
        const char* window;
        const char* table;
        // Comment must stay last in this list, since its value is added behind the others when a
        // row is built.
        const char* columns; // every column but the comment
        db::Params values;   // and their values
        const char* comment; // the comment's box
    } kWindows[] = {
        {"FrmSupplierProduct", "SSupplierProduct",
         "AvailableFromDate, ProductID, OrgID, RatingTypeID, PreferenceTypeID, StandardLeadTime, Comment",
         {QDate(2026, 1, 5), "P00001", 7, "R1", "F1", 3.0}, "TxtComment"},
        {"FrmSInvItemConf", "SInventoryItemConfiguration",
         "FromDate, For_InventoryItemID, In_InventoryItemID, ConfigurationType, Quantity, Comment",
         {QDate(2026, 1, 5), "I00001", "I00002", "T1", 2.0}, "Text3"},
    };
    // The configuration rows below refer to these two items and to this type.
    db().exec("INSERT INTO SInventoryItem (InventoryItemID, Description) VALUES ('I00001', 'Cones'), "
              "('I00002', 'Boxes')");
    db().exec("INSERT INTO DInventoryItemConfiguration (Type, Description) VALUES ('T1', 'Packing')");
    for (const Window& w : kWindows)
        for (const Step step : {Step::Edit, Step::Delete, Step::EditGone, Step::DeleteGone}) {
            SCOPED_TRACE(testing::Message() << w.window << " step " << int(step));
            const QString table = QLatin1String(w.table);
            // Starts each step from the same two rows, whatever the step before left behind.
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            for (const char* c : {"first", "second"}) {
                db::Params row = w.values;
                row.push_back(QString::fromLatin1(c));
                // One placeholder for each value. With six values and the comment, the row has
                // seven: six times "?, " and a closing "?".
                const QString marks = QStringLiteral("?, ").repeated(int(row.size()) - 1) + QStringLiteral("?");
                db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, QLatin1String(w.columns), marks),
                          row);
            }
            auto* f = open(QLatin1String(w.window));
            ASSERT_TRUE(f);
            // The steps below act on the row shown, so this has to be the first one.
            ASSERT_EQ(text(f, QLatin1String(w.comment)), "first");
            auto* grid = control<QTableView>(f, "DataGrid1");
            // The key is the grid's last column. It is the one thing besides the comment that
            // tells the two rows apart, and the clerk does not see it.
            EXPECT_TRUE(grid->isColumnHidden(grid->model()->columnCount() - 1)) << "the row key is not shown";
            // Another clerk removes the row the window shows, while this clerk edits it or
            // before this one deletes it.
            const auto removeShown = [&] {
                // Goes straight to the table, so the window is not told and still shows the row.
                db().exec(QStringLiteral("DELETE FROM %1 WHERE Comment = 'first'").arg(table));
            };
            if (step == Step::Edit || step == Step::EditGone) {
                click(f, "CmdEdit");
                type(f, QLatin1String(w.comment), "changed");
                // Between typing and saving: the edit began on a row that existed and is saved
                // when it no longer does.
                if (step == Step::EditGone) removeShown();
                click(f, "CmdSave");
            } else {
                if (step == Step::DeleteGone) removeShown();
                // The question is answered Yes in the Gone step too, so it is the delete itself
                // that finds no row.
                ui().expectMessage(Answer::Yes);
                click(f, "CmdDel");
            }
            // The comments left, in the rows' order.
            const std::string left = [&] {
                // A NULL comment is written out as NULL so that it cannot pass for an empty text.
                // The RowKey order shows which of the two rows was changed.
                QStringList out;
                const db::Result r = db().query(QStringLiteral("SELECT Comment FROM %1 ORDER BY RowKey").arg(table));
                for (int i = 0; i < r.size(); ++i)
                    out << (r.at(i, 0).isNull() ? QStringLiteral("NULL") : r.at(i, 0).toString());
                return out.join(QLatin1Char(' ')).toStdString();
            }();
            switch (step) {
            case Step::Edit:
                // The edited row keeps its key and so its place in front.
                EXPECT_EQ(left, "changed second");
                break;
            case Step::Delete:
                EXPECT_EQ(left, "second");
                break;
            case Step::EditGone:
            case Step::DeleteGone:
                EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage(QStringLiteral("this record"), true));
                // The remaining row matches the removed one in every listed column but the
                // comment. A save or delete that found its row by those columns would have hit it,
                // leaving "changed" or nothing.
                EXPECT_EQ(left, "second");
                break;
            }
            testsupport::expectConsistent(db());
            // Closes the window so that the next step opens it anew on the rows it has just
            // inserted.
            f->forceUnload();
            ui().clearBoxes();
        }
}

TEST_F(ResourceWindows, FixedAssetDescriptionTakesAtMost240) {
    auto* w = open("FrmFixedAsset");
    click(w, "CmdAdd");
    type(w, "TxtFixedAssetID", "MC01");
    // At 250 characters the text is ten over the limit. The box does not cut it short, as the
    // lot's key box does; the save is refused with the message that also covers a key already
    // taken.
    type(w, "TxtDesc", QString(250, 'x'));
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    // The entry is still open after the refusal, so a shorter text saves it under the key typed
    // before.
    type(w, "TxtDesc", "Jet dyeing machine");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT Description FROM SFixedAsset WHERE FixedAssetID = 'MC01'").toString(),
              "Jet dyeing machine");
}

} // namespace
