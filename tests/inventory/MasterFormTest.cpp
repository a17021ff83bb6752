// The master-data window pattern, worked through one small window over the
// reasons table, and the code-table editor built on it.
#include "masterform/MasterForm.h"
#include "AppTest.h"
#include "TestDb.h"
#include "masterform/CodeTables.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <memory>

using namespace testsupport;
using platform::Answer;
using platform::Icon;

namespace {

// The smallest member of the family: key and description of SReason.
class ReasonWindow : public masterform::MasterForm {
public:
    explicit ReasonWindow(core::AppContext& ctx) : MasterForm(ctx) {}
    void useSecondFind() { findForm_ = masterform::FindForm::SearchId; }

protected:
    // The pattern's own controls are built first and the boxes are added to them. The numbers 0
    // and 1 are column positions in the SELECT of onActivate, so a change to the order of its
    // columns must be matched here.
    void onLoad() override {
        buildPattern();
        masterform::BoxOptions key;
        key.maxLength = 6;
        key.upperCase = true;
        key.labelName = QStringLiteral("LblId");
        addBox(QStringLiteral("TxtID"), QStringLiteral("Reason ID"), 0, key);
        addBox(QStringLiteral("TxtDesc"), QStringLiteral("Description"), 1);
        rec_.setTable(QStringLiteral("SReason"));
    }
    // A window can be activated again while a row is being edited; the source is not opened then,
    // so the rows are not re-read beneath the unfinished edit.
    void onActivate() override {
        if (!editing()) openSource(QStringLiteral("SELECT * FROM SReason ORDER BY ReasonID"));
    }
};

class MasterPattern : public AppTest {
protected:
    MasterPattern() {
        // Registering the window by name lets open() make it like a window of the program. The
        // cast in openReasons() relies on this factory returning a ReasonWindow.
        windows().registerForm(QStringLiteral("ReasonWindow"), [this] { return new ReasonWindow(ctx()); });
    }
    void addReason(const QString& id, const QString& desc) {
        db().exec("INSERT INTO SReason (ReasonID, Description) VALUES (?, ?)", {id, desc});
    }
    ReasonWindow* openReasons() { return static_cast<ReasonWindow*>(open(QStringLiteral("ReasonWindow"))); }
    // Asks isHidden() rather than isVisible(), so the answer depends on the button's own state and
    // not on whether its parent window is on the screen. A name that finds no button counts as not
    // shown.
    static bool shown(QObject* f, const char* name) {
        auto* b = f->findChild<QAbstractButton*>(QLatin1String(name));
        return b && !b->isHidden();
    }
    // Counts the rows of the grid's model, including a pending row that is not stored yet;
    // storedRows() counts what the database holds. Comparing the two shows whether an added row
    // was written.
    int gridRows(QObject* f) { return control<QTableView>(f, "DataGrid1")->model()->rowCount(); }
    int storedRows() { return db().value("SELECT count(*) FROM SReason").toInt(); }
};

TEST_F(MasterPattern, NavigationIsGuardedAndStaysAtTheEnds) {
    auto* w = openReasons();
    for (const char* b : {"CmdFirst", "CmdPrev", "CmdNext", "CmdLast"}) {
        click(w, b); // an empty table: nothing happens
        EXPECT_EQ(text(w, "TxtID"), "") << b;
    }
    addReason("R1", "one");
    addReason("R2", "two");
    addReason("R3", "three");
    // The rows were inserted behind the open window, so it is closed and opened again to read
    // them.
    w->forceUnload();
    w = openReasons();
    EXPECT_EQ(text(w, "TxtID"), "R1");
    // At the first row a step back stays where it is, and so does a step forward after CmdLast
    // below.
    click(w, "CmdPrev");
    EXPECT_EQ(text(w, "TxtID"), "R1");
    click(w, "CmdNext");
    EXPECT_EQ(text(w, "TxtDesc"), "two");
    click(w, "CmdLast");
    click(w, "CmdNext");
    EXPECT_EQ(text(w, "TxtID"), "R3");
    click(w, "CmdFirst");
    EXPECT_EQ(text(w, "TxtID"), "R1");
}

TEST_F(MasterPattern, ButtonEnableSwitchesBetweenBrowseAndEdit) {
    addReason("R1", "one");
    auto* w = openReasons();
    auto* frame = control<QGroupBox>(w, "FraMaster");
    EXPECT_FALSE(frame->isEnabled()); // browsing: neither grid nor boxes take input
    for (const char* b : {"CmdAdd", "CmdEdit", "CmdDel", "CmdFind", "CmdExit", "CmdFirst", "CmdLast"})
        EXPECT_TRUE(shown(w, b)) << b;
    EXPECT_FALSE(shown(w, "CmdSave"));
    EXPECT_EQ(control<QAbstractButton>(w, "CmdAdd")->text(), "&ADD");
    EXPECT_EQ(control<QAbstractButton>(w, "CmdExit")->text(), "E&XIT");

    // Editing swaps the two sets of buttons by hiding them, not by greying them out, and enables
    // the frame that holds the boxes.
    click(w, "CmdEdit");
    EXPECT_TRUE(frame->isEnabled());
    for (const char* b : {"CmdAdd", "CmdEdit", "CmdDel", "CmdFind", "CmdExit", "CmdNext", "CmdPrev"})
        EXPECT_FALSE(shown(w, b)) << b;
    EXPECT_TRUE(shown(w, "CmdSave"));
    EXPECT_TRUE(shown(w, "CmdCancel"));
}

TEST_F(MasterPattern, SaveRefusalKeepsTheEditAndCancelDropsThePendingRow) {
    addReason("R1", "one");
    auto* w = openReasons();
    click(w, "CmdAdd");
    EXPECT_EQ(text(w, "TxtID"), "");
    EXPECT_EQ(gridRows(w), 2); // the pending row is in the grid
    // Seven characters are typed into a box limited to six: the last x is dropped and the rest is
    // put in upper case.
    type(w, "TxtID", "r1xxxxx");
    EXPECT_EQ(text(w, "TxtID"), "R1XXXX"); // six characters, upper case
    // Becomes R1 in the box, which is the key of the stored row, so the save below must fail on
    // the duplicate.
    type(w, "TxtID", "r1");
    type(w, "TxtDesc", "again");
    click(w, "CmdSave");
    ASSERT_EQ(messages(), QStringList{"Data Already Exists or check character size"});
    EXPECT_EQ(lastBox().icon, Icon::Stop);
    EXPECT_EQ(lastBox().title, "RI Rurozi");
    EXPECT_TRUE(shown(w, "CmdSave"));
    EXPECT_TRUE(shown(w, "CmdCancel"));
    EXPECT_EQ(text(w, "TxtDesc"), "again");
    // The refused save wrote nothing, and the edit stays open with what was typed.
    EXPECT_EQ(storedRows(), 1);

    // Cancel takes the pending row out of the grid and goes back to a stored row.
    click(w, "CmdCancel");
    EXPECT_EQ(gridRows(w), 1);
    EXPECT_EQ(text(w, "TxtID"), "R1");
    EXPECT_TRUE(shown(w, "CmdAdd"));

    // A description longer than its column is refused the same way.
    click(w, "CmdAdd");
    type(w, "TxtID", "R2");
    // Set directly rather than typed. The description box was given no length limit in onLoad(),
    // so the long text reaches the save and is refused there.
    control<QLineEdit>(w, "TxtDesc")->setText(QString(101, QLatin1Char('x')));
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    // The edit is still open after the refusal, so a shorter text can be entered and saved without
    // pressing ADD again.
    type(w, "TxtDesc", "two");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT Description FROM SReason WHERE ReasonID = 'R2'").toString(), "two");
    EXPECT_TRUE(shown(w, "CmdAdd"));
    EXPECT_EQ(gridRows(w), 2);
}

TEST_F(MasterPattern, CancelAfterEditShowsTheStoredValuesAndSaveWritesTheChange) {
    addReason("R1", "one");
    auto* w = openReasons();
    click(w, "CmdEdit");
    type(w, "TxtDesc", "changed");
    click(w, "CmdCancel");
    EXPECT_EQ(text(w, "TxtDesc"), "one");
    // Column 1 of the grid is the description. The grid is checked as well as the box, since a
    // cancelled change must not linger in either.
    EXPECT_EQ(control<QTableView>(w, "DataGrid1")->model()->index(0, 1).data().toString(), "one");

    click(w, "CmdEdit");
    type(w, "TxtDesc", "first");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT Description FROM SReason WHERE ReasonID = 'R1'").toString(), "first");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MasterPattern, DeleteAsksFirst) {
    addReason("R1", "one");
    addReason("R2", "two");
    auto* w = openReasons();
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    ui().expectMessage(Answer::No);
    click(w, "CmdDel");
    EXPECT_EQ(lastBox().text, "Are You Sure..?");
    EXPECT_EQ(lastBox().icon, Icon::Question);
    EXPECT_EQ(lastBox().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(storedRows(), 2);
    ui().expectMessage(Answer::Yes);
    click(w, "CmdDel");
    EXPECT_EQ(storedRows(), 1);
    // With R1 deleted the window moves to the row that is left, so the boxes do not go on showing
    // a deleted record.
    EXPECT_EQ(gridRows(w), 1);
    EXPECT_EQ(text(w, "TxtID"), "R2");
}

TEST_F(MasterPattern, FindComparesNumbersAsNumbersAndTextAsText) {
    addReason("A12", "letters");
    addReason("012", "zero twelve");
    addReason("X'1", "quote");
    auto* w = openReasons();
    // "12" finds 012 because both read as the number 12, while "a12" is compared as text without
    // regard to case. The quote in "X'1" must reach the search as an ordinary character, and 13
    // equals none of the keys.
    struct Case {
        const char* answer;
        const char* found; // nullptr: "Data Not Found"
    } cases[] = {{"12", "012"}, {"a12", "A12"}, {"X'1", "X'1"}, {"13", nullptr}};
    for (const auto& c : cases) {
        // The prompt is recorded among the boxes too. Clearing them first makes front() the prompt
        // of this search, and a count of one then proves that no message followed it.
        ui().clearBoxes();
        ui().expectInput(QString::fromLatin1(c.answer));
        click(w, "CmdFind");
        EXPECT_EQ(ui().boxes().front().text, "Input ID ");
        if (c.found) {
            EXPECT_EQ(text(w, "TxtID"), c.found) << c.answer;
            EXPECT_EQ(ui().boxes().size(), 1u);
        } else {
            EXPECT_EQ(lastBox().text, "Data Not Found");
            EXPECT_EQ(lastBox().icon, Icon::Stop);
            EXPECT_EQ(text(w, "TxtID"), ""); // no row is current
            // After a failed search no row is current, so Next cannot step from one; it lands on
            // the last row, X'1 in the order 012, A12, X'1.
            click(w, "CmdNext");             // until the user moves: the last row
            EXPECT_EQ(text(w, "TxtID"), "X'1");
        }
    }
}

TEST_F(MasterPattern, FindReReadsTheTableEvenWhenCancelled) {
    addReason("R2", "two");
    auto* w = openReasons();
    click(w, "CmdLast");
    addReason("R1", "added by another user");
    // nullopt stands for a cancelled prompt, while the QString() further down is an answer given
    // but left empty. Both re-read the table and end on its first row.
    ui().expectInput(std::nullopt);
    click(w, "CmdFind");
    EXPECT_EQ(gridRows(w), 2);
    // The window stood on R2 before the search. R1 sorts ahead of it, so landing on R1 shows both
    // the re-read and the return to the first row.
    EXPECT_EQ(text(w, "TxtID"), "R1"); // the first row of the re-read table
    ui().expectInput(QString());
    click(w, "CmdFind");
    EXPECT_EQ(text(w, "TxtID"), "R1");
    // Two prompts for two searches, and nothing besides.
    EXPECT_EQ(ui().boxes().size(), 2u); // no "not found" for an empty answer
}

TEST_F(MasterPattern, SecondFindFormStopsAtOnceOnAnEmptyAnswer) {
    addReason("R2", "two");
    auto* w = openReasons();
    // Switches this window to the other find form before the first search; the wording of the
    // prompt and of the message differs as well.
    w->useSecondFind();
    addReason("R1", "added by another user");
    ui().expectInput(QString());
    click(w, "CmdFind");
    EXPECT_EQ(ui().boxes().back().text, "Input the ID you want to search !");
    EXPECT_EQ(ui().boxes().back().title, "Mirta Search");
    // The row added behind the window is not in the grid yet: this form returns on an empty answer
    // before it re-reads. The search for R9 does re-read, so the grid then has two rows although
    // nothing is found.
    EXPECT_EQ(gridRows(w), 1); // not re-read
    ui().expectInput(QStringLiteral("R9"));
    click(w, "CmdFind");
    EXPECT_EQ(gridRows(w), 2);
    EXPECT_EQ(lastBox().text, "Data not Found !");
    EXPECT_EQ(lastBox().icon, Icon::Stop);
}

// Two clerks' record sets over one table, each on its own connection: a save
// or a delete writes only while the row is stored as its record set read it.
class TwoRecordSets : public TwoClerksTest {
protected:
    using Kind = masterform::SaveOutcome::Kind;
    // Empties the table first so that the cases of a loop do not see each other's rows. The helper
    // stored() looks for the code S1, so a test that uses it must add its supplier under that
    // code.
    void addSupplier(const QString& code, const QString& company, const QString& city) {
        db().exec("DELETE FROM SUPP");
        db().exec("INSERT INTO SUPP (KD_SUPP, COMPANY, Kota) VALUES (?, ?, ?)", {code, company, city});
    }
    // Opening reads the rows into the record set, and what it read is what a later save or delete
    // is compared with. The moment of this call therefore decides whether a change by the other
    // clerk counts as made meanwhile.
    static std::unique_ptr<masterform::MasterRecords> suppliers(db::Database& d) {
        auto r = std::make_unique<masterform::MasterRecords>(d);
        r->setTable(QStringLiteral("SUPP"));
        r->open(QStringLiteral("SELECT * FROM SUPP ORDER BY KD_SUPP"));
        return r;
    }
    // Turns a column name into its position in the record set, the form in which saveCurrent()
    // takes its values.
    static masterform::ColumnValue box(masterform::MasterRecords& r, const char* column,
                                       const QString& text) {
        return {r.columnOf(QLatin1String(column)), text};
    }
    // Reads the table itself and not a record set, so it shows what was really written. The result
    // is an invalid QVariant when the row is gone, which the tests use as the sign of a deletion.
    QVariant stored(const char* column) {
        return db().value(
            QStringLiteral("SELECT %1 FROM SUPP WHERE KD_SUPP = 'S1'").arg(QLatin1String(column)));
    }
};

TEST_F(TwoRecordSets, AnEditOrADeleteWritesOnlyOverTheRowAsRead) {
    enum class Step { EditCompany, EditCity, Delete };
    struct Case {
        const char* what;
        // For example, B saves Kota as "Solo" and A then saves COMPANY, having read "Bandung". A
        // is refused although the fields differ, and the table keeps "Old Co" and "Solo".
        Step b; // saved first
        Step a; // then, on the row as A read it before B's step
        Kind expected;
        const char* company; // stored afterwards; nullptr: the row is gone
        const char* city;
    } cases[] = {
        {"edit and edit, the same field", Step::EditCompany, Step::EditCompany, Kind::ChangedMeanwhile,
         "B Co", "Bandung"},
        {"edit and edit, other fields", Step::EditCity, Step::EditCompany, Kind::ChangedMeanwhile, "Old Co",
         "Solo"},
        {"delete, then edit", Step::Delete, Step::EditCompany, Kind::RemovedMeanwhile, nullptr, nullptr},
        {"edit, then delete", Step::EditCompany, Step::Delete, Kind::ChangedMeanwhile, "B Co", "Bandung"},
        {"delete and delete", Step::Delete, Step::Delete, Kind::RemovedMeanwhile, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addSupplier("S1", "Old Co", "Bandung");
        // Both record sets must be opened before either step runs; if A read the row after B's
        // step, there would be nothing to refuse.
        auto a = suppliers(db());
        auto b = suppliers(clerkB().db());
        // Runs one step on the given record set. The company name is a parameter so that the
        // stored value tells whose save went through; it has no effect on the other two steps.
        auto run = [](masterform::MasterRecords& r, Step s, const QString& company) {
            switch (s) {
            case Step::EditCompany:
                return r.saveCurrent({box(r, "COMPANY", company)});
            case Step::EditCity:
                return r.saveCurrent({box(r, "Kota", QStringLiteral("Solo"))});
            case Step::Delete:
                return r.deleteCurrent();
            }
            // Not reached for the three steps above, each of which returns; it gives the lambda a
            // result after the switch.
            return masterform::SaveOutcome{};
        };
        // B's step comes first, on a row nobody has touched, so it must succeed or the rest of the
        // case proves nothing.
        ASSERT_TRUE(run(*b, c.b, QStringLiteral("B Co")).ok());
        const masterform::SaveOutcome r = run(*a, c.a, QStringLiteral("A Co"));
        EXPECT_EQ(r.kind, c.expected);
        if (c.company) {
            EXPECT_EQ(stored("COMPANY").toString(), c.company);
            EXPECT_EQ(stored("Kota").toString(), c.city);
            // A's record set now holds the row as stored: the columns that differ are named.
            ASSERT_TRUE(a->hasCurrent());
            // The refusal also refreshed A's row: it now holds what B stored, which is what lets
            // the same step succeed when it is repeated.
            EXPECT_EQ(a->current("COMPANY").toString(), c.company);
            EXPECT_EQ(a->current("Kota").toString(), c.city);
            // Names the column that B changed, not the one A wanted to write. In the cases that
            // come here B edited either COMPANY or Kota, so the two-way choice is enough.
            EXPECT_EQ(r.columns, QStringList{c.b == Step::EditCity ? "Kota" : "COMPANY"});
            // The same step again, on the row as it now stands, is A's decision and is written.
            EXPECT_TRUE(run(*a, c.a, QStringLiteral("A Co")).ok());
            if (c.a == Step::Delete)
                EXPECT_FALSE(stored("COMPANY").isValid());
            else
                EXPECT_EQ(stored("COMPANY").toString(), "A Co");
        } else {
            // A save must not insert the row again once the other clerk has deleted it.
            EXPECT_FALSE(stored("COMPANY").isValid()); // not made again
            EXPECT_TRUE(a->empty());                   // and gone from A's set
        }
    }
}

TEST_F(TwoRecordSets, ASaveAfterTheOwnSaveAndAnUnchangedWriteBackGoThrough) {
    addSupplier("S1", "Old Co", "Bandung");
    auto a = suppliers(db());
    auto b = suppliers(clerkB().db());
    // B writes the values that were there: nothing A read has changed.
    clerkB().db().exec("UPDATE SUPP SET COMPANY = 'Old Co', AP = NULL WHERE KD_SUPP = 'S1'");
    // The comparison is by value: B's update did write to the row, but it left the values as A had
    // read them.
    EXPECT_TRUE(a->saveCurrent({box(*a, "COMPANY", "First")}).ok());
    // After a successful save the record set takes the saved values as its new basis. Without
    // that, "First" in the table would differ from the "Old Co" read at the start and this save
    // would be refused.
    EXPECT_TRUE(a->saveCurrent({box(*a, "COMPANY", "Second")}).ok()); // its own save is no change of another
    EXPECT_EQ(stored("COMPANY").toString(), "Second");
    // A step of the window's own runs only on the row as read, in the same posting.
    int steps = 0;
    // No column is changed here; the call has just a step to run. B still holds "Old Co" while the
    // table says "Second", so the save is refused before the step runs and the counter stays at 0.
    const auto refused = b->saveCurrent({}, [&] { ++steps; });
    EXPECT_EQ(refused.kind, Kind::ChangedMeanwhile);
    EXPECT_EQ(steps, 0);
    // The refusal brought B's row up to date, so the same call now passes and runs the step once.
    EXPECT_TRUE(b->saveCurrent({}, [&] { ++steps; }).ok());
    EXPECT_EQ(steps, 1);
}

// A row found by the key the table gives it is still compared by what it says, an
// empty date included.
TEST_F(TwoRecordSets, ARowFoundByItsRowKeyIsComparedByAllItsColumns) {
    db().exec("INSERT INTO SInventoryItemConfiguration (FromDate, For_InventoryItemID, In_InventoryItemID, "
              "ConfigurationType, Quantity, Comment) VALUES (?, 'I1', 'I2', 'T', 2, 'first')",
              {QDate(2026, 1, 5)});
    // RowKey is both the column that finds the row and the key the table hands out itself. Unlike
    // the fields of the row it does not change when a clerk edits it, so finding the row proves
    // nothing about its contents.
    auto open = [](db::Database& d) {
        auto r = std::make_unique<masterform::MasterRecords>(d);
        r->setTable(QStringLiteral("SInventoryItemConfiguration"));
        r->setKeyColumns({"RowKey"});
        r->setAutoKey("RowKey");
        r->open(QStringLiteral("SELECT * FROM SInventoryItemConfiguration"));
        return r;
    };
    auto a = open(db());
    auto b = open(clerkB().db());
    // One position serves both record sets, since they are opened with the same SELECT.
    const int comment = a->columnOf(QStringLiteral("Comment"));
    EXPECT_TRUE(a->saveCurrent({{comment, QStringLiteral("by A")}}).ok());
    // The row is found by its RowKey, but its comment is now "by A" where B read "first", so B's
    // save is refused.
    EXPECT_EQ(b->saveCurrent({{comment, QStringLiteral("by B")}}).kind, Kind::ChangedMeanwhile);
    EXPECT_EQ(db().value("SELECT Comment FROM SInventoryItemConfiguration").toString(), "by A");
    // Goes through because the refused save left B with the row as it now stands.
    EXPECT_TRUE(b->deleteCurrent().ok());
    EXPECT_EQ(db().value("SELECT count(*) FROM SInventoryItemConfiguration").toInt(), 0);
}

// A key that does not tell the row shown from the others writes none of them.
TEST_F(TwoRecordSets, AKeyTwoRowsShareChangesAndDeletesNeither) {
    // The two rows are alike in the three key columns set below, so the key matches both and
    // cannot say which one is meant.
    db().exec("INSERT INTO SSupplierProduct (ProductID, OrgID, Comment) VALUES ('P1', 1, 'a'), ('P1', 1, 'a')");
    masterform::MasterRecords r(db());
    r.setTable(QStringLiteral("SSupplierProduct"));
    r.setKeyColumns({"ProductID", "OrgID", "Comment"});
    r.open(QStringLiteral("SELECT * FROM SSupplierProduct"));
    EXPECT_EQ(r.saveCurrent({{r.columnOf(QStringLiteral("Comment")), QStringLiteral("b")}}).kind, Kind::Refused);
    EXPECT_EQ(r.deleteCurrent().kind, Kind::Refused);
    // Both rows still say 'a', so the refused save did not change one of them before it noticed
    // the second.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SSupplierProduct WHERE Comment = 'a'").toInt(), 2);
    // A key the record set does not hold finds no row, rather than the first column's.
    r.setKeyColumns({"NoSuchColumn"});
    EXPECT_EQ(r.deleteCurrent().kind, Kind::Refused);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SSupplierProduct").toInt(), 2);
}

// A database made before the rows alike had their key: each row gets its own, in the
// order the rows were stored, and keeps what it said; the indexes are made again.
TEST(KeylessTablesMigration, RowsAlikeGetAKeyEach) {
    // The tables are made by hand in their old shape, without RowKey, before the schema is brought
    // up to date. The recorded versions decide which steps run: inventory goes from 2 to 3 and
    // planning from 1 to 2.
    TestDb t(false);
    auto& d = t.db();
    d.execScript("CREATE TABLE SchemaVersion (Component TEXT PRIMARY KEY, Version INTEGER NOT NULL)");
    d.exec("INSERT INTO SchemaVersion (Component, Version) VALUES ('inventory', 2), ('planning', 1)");
    d.execScript("CREATE TABLE SSupplierProduct (AvailableFromDate TIMESTAMP, ProductID TEXT, OrgID BIGINT, "
                 "RatingTypeID TEXT, PreferenceTypeID TEXT, AvailableThruDate TIMESTAMP, StandardLeadTime "
                 "DOUBLE PRECISION, Comment TEXT)");
    // Made here so that the end of the test can check that the table still has this index after
    // the change.
    d.execScript("CREATE INDEX ix_ssupplierproduct_productid ON SSupplierProduct (ProductID)");
    d.execScript("CREATE TABLE SWorkEffortPartStandard (WorkEffortTypeID TEXT, PartId TEXT, EstQuantity DOUBLE "
                 "PRECISION, EstCost DOUBLE PRECISION)");
    for (const char* c : {"first", "second", "third"})
        d.exec("INSERT INTO SSupplierProduct (ProductID, OrgID, Comment) VALUES ('P1', 1, ?)", {c});
    // The first two rows, both with cost 5, are alike in every column, so the new key is the one
    // thing that can tell them apart.
    for (int cost : {5, 5, 6})
        d.exec("INSERT INTO SWorkEffortPartStandard (WorkEffortTypeID, PartId, EstQuantity, EstCost) VALUES "
               "('DYE001', 'PRT001', 2, ?)",
               {cost});
    testsupport::fullSchema().ensure(d);
    // Ordering by the new key must give back the order of insertion, "first" to "third".
    const db::Result s = d.query("SELECT RowKey, Comment, ProductID FROM SSupplierProduct ORDER BY RowKey");
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0, 1).toString(), "first");
    EXPECT_EQ(s.at(2, 1).toString(), "third");
    EXPECT_LT(s.at(0, 0).toLongLong(), s.at(1, 0).toLongLong());
    const db::Result p = d.query("SELECT RowKey, EstCost FROM SWorkEffortPartStandard ORDER BY RowKey");
    ASSERT_EQ(p.size(), 3);
    EXPECT_NE(p.at(0, 0), p.at(1, 0));
    EXPECT_EQ(p.at(2, 1).toDouble(), 6.0);
    // A new row takes the next key.
    d.exec("INSERT INTO SSupplierProduct (ProductID, Comment) VALUES ('P2', 'fourth')");
    // The numbering must go on above the keys given to the old rows; a counter that began again at
    // the start would collide with them.
    EXPECT_GT(d.value("SELECT RowKey FROM SSupplierProduct WHERE Comment = 'fourth'").toLongLong(),
              s.at(2, 0).toLongLong());
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'inventory'").toInt(), 3);
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'planning'").toInt(), 2);
    // The two databases list their indexes in different catalogs. The name is in lower case
    // because PostgreSQL folds unquoted names, and current_schema() keeps an index of the same
    // name in another schema from counting.
    const QString index = d.isPostgreSQL()
                              ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                                               "indexname = 'ix_ssupplierproduct_productid'")
                              : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                                               "'ix_ssupplierproduct_productid'");
    EXPECT_TRUE(d.value(index).isValid());
}

// The code-table editor.
class CodeTableEditor : public AppTest {
protected:
    // TypeForm must be set between getting the form and showing it, because the number decides
    // which table, caption and key label the window comes up with.
    platform::Form* openEditor(int typeForm) {
        platform::Form* f = windows().form(QStringLiteral("FrmMasterInv2field"));
        f->setProperty("TypeForm", typeForm);
        windows().showModeless(f);
        return f;
    }
};

TEST_F(CodeTableEditor, TableNumberChoosesTableCaptionAndKeyLabel) {
    // The number, not the table, is what identifies an entry: 3 and 15 both edit SContainerType
    // but differ in caption and key label, so entries cannot be merged by table.
    struct Case {
        int typeForm;
        const char* table;
        const char* caption;
        const char* key;
    } cases[] = {
        {1, "SReason", "Master SReason", "Reason ID"},
        {3, "SContainerType", "Master Container ", "Container Type ID"},
        {15, "SContainerType", "Master Container Type", "Type ID"},
        {4, "SInventoryItemStatusType", "Master Status Item Type", "Type ID"},
        {18, "SInventoryItemStatusType", "Master Inventory Item Status Type", "Type ID"},
        {24, "JNS_INV", "Master Jenis", "Kode Jenis"},
    };
    for (const auto& c : cases) {
        auto* f = openEditor(c.typeForm);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(text(f, "LblId"), c.key);
        EXPECT_EQ(text(f, "Label1"), "Description");
        EXPECT_EQ(masterform::codeTable(c.typeForm)->table, c.table);
        // Unloads the window so that the next number starts with a fresh one instead of the form
        // set up for the last.
        f->forceUnload();
    }
    // Numbers on either side of the table, 0 and 25, give a null pointer, so a caller must test
    // the result unless it knows the number to be listed, as the loop above does.
    EXPECT_EQ(masterform::codeTable(0), nullptr);
    EXPECT_EQ(masterform::codeTable(25), nullptr);
}

TEST_F(CodeTableEditor, EditsTheFirstTwoColumnsAndListsAll) {
    db().exec("INSERT INTO SWorkEffortType (WorkEffortTypeID, Description, Type) VALUES ('W1', 'Dye', 2)");
    auto* f = openEditor(21);
    // The grid lists five columns although the window has boxes for two.
    EXPECT_EQ(control<QTableView>(f, "DataGrid1")->model()->columnCount(), 5);
    click(f, "CmdAdd");
    type(f, "TxtID", "W2");
    type(f, "TxtDesc", "Wind");
    click(f, "CmdSave");
    const auto r = db().query("SELECT Type, PartId FROM SWorkEffortType WHERE WorkEffortTypeID = 'W2'");
    ASSERT_EQ(r.size(), 1);
    // A column without a box is left NULL in a new row; the value 2 of W1 is not carried over.
    EXPECT_TRUE(r.at(0, 0).isNull());

    // The lower-case answer finds W1, as text is compared without regard to case.
    ui().expectInput(QStringLiteral("w1")); // Find searches the first column
    click(f, "CmdFind");
    EXPECT_EQ(text(f, "TxtDesc"), "Dye");
}

TEST_F(CodeTableEditor, ClosingBringsBackTheDataAdminUnlessOpenedForGoodsKinds) {
    auto* f = openEditor(24);
    click(f, "CmdExit");
    // For number 24 the log holds the editor alone, so closing it opened no other window.
    EXPECT_EQ(windows().shownLog(), QStringList{"FrmMasterInv2field"});
    f = openEditor(7);
    // Closes without CmdExit, so the return to the data admin window must hang on the closing
    // itself and not on the button.
    f->close(); // the title bar's close box as well
    EXPECT_EQ(windows().shownLog().back(), "FrmDataAdmin");
}

} // namespace
