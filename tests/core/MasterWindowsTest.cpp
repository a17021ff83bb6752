// Every window of the master-data pattern keeps its frame, and its boxes and
// grid their places, when Add swaps the browsing buttons for Save and Cancel,
// and again when Cancel swaps them back.
#include "AppTest.h"
#include "Consistency.h"
#include "WindowChecks.h"
#include "db/RowAsRead.h"
#include "masterform/MasterForm.h"
#include "planning/PlanningPostings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

using namespace testsupport;

namespace {

class MasterWindows : public AppTest {};

TEST_F(MasterWindows, CancelAfterAddKeepsTheFrameAndThePlacesOfTheBoxes) {
    // Questions on the way (none is expected) are answered No.
    ui().onUnexpected = [](const QString&) {};
    int masters = 0;
    for (const QString& name : windows().registeredNames()) {
        platform::Form* f = windows().form(name);
        auto* master = qobject_cast<masterform::MasterForm*>(f);
        if (!master) {
            if (f) f->forceUnload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        ++masters;
        windows().showModeless(master);
        master->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(master));
        const WindowShape opened = shapeOf(*master);
        for (const char* button : {"CmdAdd", "CmdCancel"}) {
            auto* b = master->findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr);
            if (!b->isEnabled() || !seenIn(b, master)) continue; // a level that may not add
            ui().expectMessage(platform::Answer::No);
            b->click();
            const QStringList changed = shapeChangedBy(QLatin1String(button), opened, *master);
            EXPECT_TRUE(changed.filter(QStringLiteral("moved or resized")).isEmpty() &&
                        changed.filter(QStringLiteral(" shows at ")).isEmpty())
                << changed.join('\n').toStdString();
        }
        ui().forgetAnswers();
        master->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(masters, 10);
}

// Two clerks, each with the master windows on a connection of its own, work on
// one row step by step: a save or a delete over a row the other clerk changed
// or removed since the window read it writes nothing, tells the clerk and
// shows the row as it now stands; a removed row is never made again.
class TwoClerksOnMasters : public TwoClerksTest {
protected:
    TwoClerksOnMasters() {
        signInAs(clerkA(), QStringLiteral("ani"), QStringLiteral("PC"), QStringLiteral("1"));
        signInAs(clerkB(), QStringLiteral("budi"), QStringLiteral("PC"), QStringLiteral("1"));
    }
    QVariant stored(const char* table, const char* keyColumn, const char* key, const char* column) {
        return db().value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(QLatin1String(column), QLatin1String(table), QLatin1String(keyColumn)),
                          {QLatin1String(key)});
    }
    static bool editing(QObject* w) {
        auto* save = w->findChild<QAbstractButton*>(QStringLiteral("CmdSave"));
        return save && !save->isHidden();
    }
    void expectConsistent() {
        const auto broken = datagen::checkConsistency(db());
        EXPECT_TRUE(broken.empty()) << datagen::describe(broken).toStdString();
    }
    // The end of a case: the figures hold, both windows closed, no box left for the next case.
    void closeBoth(platform::Form* a, platform::Form* b) {
        expectConsistent();
        a->forceUnload();
        b->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clerkA().ui().clearBoxes();
        clerkB().ui().clearBoxes();
    }
};

struct MasterWindowCase {
    const char* window;
    const char* table;
    const char* keyColumn;
    const char* key;
    const char* insert; // the row both clerks open; other rows the window needs come first
    const char* keyBox;
    const char* box1;
    const char* column1;
    const char* box2; // nullptr: the window edits one column only
    const char* column2;
    const char* deleteButton;
    const char* word; // the record in the window's words
};

const MasterWindowCase kMasterWindows[] = {
    {"FrmSProduct", "SProduct", "ProductID", "PQ000001",
     "INSERT INTO SProduct (ProductID, Type, Name, Warna, ProductFeatureID, Quantity) "
     "VALUES ('PQ000001', 1, 'Thread', 'Navy', 1, 0)",
     "TxtProdID", "TxtConID", "ConID", "TxtPanjang", "Panjang", "CmdDel", "this product"},
    {"FrmSProdRowMat", "SProduct", "ProductID", "RM00001",
     "INSERT INTO SProduct (ProductID, Type, Name, ProductFeatureID) VALUES ('RM00001', 2, 'Yarn', 1)",
     "TxtProdID", "TxtName", "Name", "TxtConID", "ConID", "CmdDel", "this product"},
    {"FrmSSupplier", "SUPP", "KD_SUPP", "S00001",
     "INSERT INTO SUPP (KD_SUPP, COMPANY, Kota, AP) VALUES ('S00001', 'Old Co', 'Bandung', 0)", "TxtKodeCust",
     "TxtName", "COMPANY", "TxtCity", "Kota", "CmdDel", "this supplier"},
    {"FrmMasterWilayah", "Wilayah", "KdWil", "JB",
     "INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('JB', 'Jawa Barat')", "TxtID", "TxtDesc", "Wilayah",
     nullptr, nullptr, "CmdDel", "this record"},
    {"FrmInvItem", "SInventoryItem", "InventoryItemID", "II0001",
     "INSERT INTO SInventoryItem (InventoryItemID, Description, SerialNumber) VALUES ('II0001', 'Pump', "
     "'X1')",
     "TxtInvItemID", "TxtDescription", "Description", "TxtSerial", "SerialNumber", "CmdDelete",
     "this record"},
    {"FrmInvent", "INVENT", "KD_BARANG", "0000001",
     "INSERT INTO JNS_INV (KD_JENIS, NM_JENIS) VALUES ('01', 'Dyes');"
     "INSERT INTO INVENT (KD_BARANG, NM_BARANG, SATUAN, KD_JENIS) VALUES ('0000001', 'Red dye', 'kg', '01')",
     "TxtKDBarang", "TxtNMBarang", "NM_BARANG", "TxtSatuan", "SATUAN", "CmdDel", "this item"},
};

// The case's row alone in its table, with the rows it needs.
void seedCase(db::Database& d, const MasterWindowCase& m) {
    d.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(m.table)));
    for (const QString& sql : QString::fromLatin1(m.insert).split(QLatin1Char(';'))) {
        if (sql.contains(QLatin1String("JNS_INV"))) d.exec("DELETE FROM JNS_INV");
        d.exec(sql);
    }
}

TEST_F(TwoClerksOnMasters, ASaveOrDeleteOverAnotherClerksChangeOrRemovalIsRefusedAndShowsTheRow) {
    enum class Steps { EditEditSameField, EditEditOtherFields, DeleteThenEdit, EditThenDelete };
    for (const MasterWindowCase& m : kMasterWindows) {
        for (Steps steps : {Steps::EditEditSameField, Steps::EditEditOtherFields, Steps::DeleteThenEdit,
                            Steps::EditThenDelete}) {
            if (steps == Steps::EditEditOtherFields && !m.box2) continue;
            SCOPED_TRACE(
                QStringLiteral("%1, case %2").arg(QLatin1String(m.window)).arg(int(steps)).toStdString());
            seedCase(db(), m);
            const QString word = QLatin1String(m.word);
            auto* a = open(clerkA(), QLatin1String(m.window));
            auto* b = open(clerkB(), QLatin1String(m.window));
            ASSERT_TRUE(a && b);
            ASSERT_EQ(text(a, QLatin1String(m.keyBox)), m.key);
            ASSERT_EQ(text(b, QLatin1String(m.keyBox)), m.key);
            const QString was1 = text(a, QLatin1String(m.box1));
            const QString box1 = QLatin1String(m.box1);
            auto value1 = [&] { return stored(m.table, m.keyColumn, m.key, m.column1).toString(); };

            switch (steps) {
            case Steps::EditEditSameField:
            case Steps::EditEditOtherFields: {
                const bool same = steps == Steps::EditEditSameField;
                const QString bBox = same ? box1 : QLatin1String(m.box2);
                click(a, "CmdEdit");
                type(a, box1, QStringLiteral("by A"));
                click(b, "CmdEdit");
                type(b, bBox, QStringLiteral("by B"));
                click(b, "CmdSave");
                EXPECT_TRUE(messages(clerkB()).isEmpty()) << messages(clerkB()).join('|').toStdString();
                click(a, "CmdSave");
                EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(word, false));
                EXPECT_EQ(lastBox(clerkA()).icon, platform::Icon::Exclamation);
                // Nothing of A's written; B's change stays and A's window shows it, still editing.
                EXPECT_EQ(value1(), same ? "by B" : was1);
                EXPECT_EQ(stored(m.table, m.keyColumn, m.key, same ? m.column1 : m.column2).toString(),
                          same ? value1() : QStringLiteral("by B"));
                EXPECT_EQ(text(a, bBox), "by B");
                EXPECT_EQ(text(a, box1), same ? "by B" : was1);
                EXPECT_TRUE(editing(a));
                // A's change made again on the row as it now stands is saved.
                type(a, box1, QStringLiteral("by A"));
                click(a, "CmdSave");
                EXPECT_EQ(messages(clerkA()).size(), 1);
                EXPECT_EQ(value1(), "by A");
                EXPECT_EQ(stored(m.table, m.keyColumn, m.key, same ? m.column1 : m.column2).toString(),
                          same ? value1() : QStringLiteral("by B"));
                break;
            }
            case Steps::DeleteThenEdit:
                click(a, "CmdEdit");
                type(a, box1, QStringLiteral("by A"));
                clerkB().ui().expectMessage(platform::Answer::Yes);
                click(b, QLatin1String(m.deleteButton));
                EXPECT_FALSE(stored(m.table, m.keyColumn, m.key, m.keyColumn).isValid());
                click(a, "CmdSave");
                EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(word, true));
                // Not made again; A's window has left the edit and shows the row no more.
                EXPECT_FALSE(stored(m.table, m.keyColumn, m.key, m.keyColumn).isValid());
                EXPECT_FALSE(editing(a));
                EXPECT_NE(text(a, QLatin1String(m.keyBox)), m.key);
                break;
            case Steps::EditThenDelete:
                click(b, "CmdEdit");
                type(b, box1, QStringLiteral("by B"));
                click(b, "CmdSave");
                // The row A decided to delete is not the row stored now: A sees it and decides again.
                clerkA().ui().expectMessage(platform::Answer::Yes);
                click(a, QLatin1String(m.deleteButton));
                EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(word, false));
                EXPECT_EQ(value1(), "by B");
                EXPECT_EQ(text(a, box1), "by B");
                clerkA().ui().expectMessage(platform::Answer::Yes);
                click(a, QLatin1String(m.deleteButton));
                EXPECT_FALSE(stored(m.table, m.keyColumn, m.key, m.keyColumn).isValid());
                break;
            }
            closeBoth(a, b);
        }
    }
}

// The second site's stock edit writes the stock through the stock book in the
// posting that compares the product as the window read it.
TEST_F(TwoClerksOnMasters, ASecondSiteStockEditOverAnotherClerksChangeIsRefused) {
    signInAs(clerkA(), QStringLiteral("ani"), QStringLiteral("SMG"), QStringLiteral("2"));
    db().exec("INSERT INTO SProduct (ProductID, Type, Name, Warna, ProductFeatureID, StokSmg) "
              "VALUES ('PQ000001', 1, 'Thread', 'Navy', 1, 10)");
    auto* a = open(clerkA(), QStringLiteral("FrmSProduct_smr"));
    auto* b = open(clerkB(), QStringLiteral("FrmSProduct_smr"));
    click(a, "CmdAddStock");
    type(a, "TxtQuantity", QStringLiteral("50"));
    click(b, "CmdEdit");
    type(b, "TxtName", QStringLiteral("Thread 2"));
    click(b, "CmdSave");
    click(a, "CmdSave");
    EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QStringLiteral("this product"), false));
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "StokSmg").toDouble(), 10.0);
    EXPECT_EQ(text(a, "TxtQuantity"), "10");
    EXPECT_EQ(text(a, "TxtName"), "Thread 2");
    EXPECT_TRUE(editing(a));
    type(a, "TxtQuantity", QStringLiteral("50"));
    click(a, "CmdSave");
    EXPECT_EQ(messages(clerkA()).size(), 1);
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "StokSmg").toDouble(), 50.0);
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "Name").toString(), "Thread 2");
    EXPECT_FALSE(editing(a));
}

// The stock edit starts from the row as stored now too: a change saved while the
// window stood open is shown at "Edit Stok", and the stock goes in over it.
TEST_F(TwoClerksOnMasters, AStockEditStartsFromTheRowAsStoredNow) {
    signInAs(clerkA(), QStringLiteral("ani"), QStringLiteral("SMG"), QStringLiteral("2"));
    db().exec("INSERT INTO SProduct (ProductID, Type, Name, Warna, ProductFeatureID, StokSmg) "
              "VALUES ('PQ000001', 1, 'Thread', 'Navy', 1, 10)");
    auto* a = open(clerkA(), QStringLiteral("FrmSProduct_smr"));
    auto* b = open(clerkB(), QStringLiteral("FrmSProduct_smr"));
    click(b, "CmdEdit");
    type(b, "TxtName", QStringLiteral("Thread 2"));
    click(b, "CmdSave");
    click(a, "CmdAddStock");
    EXPECT_EQ(text(a, "TxtName"), "Thread 2");
    type(a, "TxtQuantity", QStringLiteral("50"));
    click(a, "CmdSave");
    EXPECT_TRUE(messages(clerkA()).isEmpty()) << messages(clerkA()).join('|').toStdString();
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "StokSmg").toDouble(), 50.0);
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "Name").toString(), "Thread 2");
    EXPECT_FALSE(editing(a));
    closeBoth(a, b);
}

// Edit starts from the row as it is stored now: what another clerk saved while
// the window stood open is shown at Edit, and the save on it goes through.
TEST_F(TwoClerksOnMasters, AnEditStartsFromTheRowAsStoredNow) {
    for (const MasterWindowCase& m : kMasterWindows) {
        SCOPED_TRACE(m.window);
        seedCase(db(), m);
        auto* a = open(clerkA(), QLatin1String(m.window));
        auto* b = open(clerkB(), QLatin1String(m.window));
        ASSERT_TRUE(a && b);
        const QString box1 = QLatin1String(m.box1);
        const QString bBox = m.box2 ? QLatin1String(m.box2) : box1;
        click(b, "CmdEdit");
        type(b, bBox, QStringLiteral("by B"));
        click(b, "CmdSave");

        click(a, "CmdEdit");
        EXPECT_EQ(text(a, bBox), "by B") << "the row as stored now";
        type(a, box1, QStringLiteral("by A"));
        click(a, "CmdSave");
        EXPECT_TRUE(messages(clerkA()).isEmpty()) << messages(clerkA()).join('|').toStdString();
        EXPECT_FALSE(editing(a));
        EXPECT_EQ(stored(m.table, m.keyColumn, m.key, m.column1).toString(), "by A");
        if (m.box2) {
            EXPECT_EQ(stored(m.table, m.keyColumn, m.key, m.column2).toString(), "by B");
        }

        // A row removed before Edit is told at Edit, and leaves the window. (B's
        // first Delete shows B the row A saved; the second deletes it.)
        for (int i = 0; i < 2; ++i) {
            clerkB().ui().expectMessage(platform::Answer::Yes);
            click(b, QLatin1String(m.deleteButton));
        }
        ASSERT_FALSE(stored(m.table, m.keyColumn, m.key, m.keyColumn).isValid());
        click(a, "CmdEdit");
        EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QLatin1String(m.word), true));
        EXPECT_FALSE(editing(a));
        EXPECT_NE(text(a, QLatin1String(m.keyBox)), m.key);
        EXPECT_FALSE(stored(m.table, m.keyColumn, m.key, m.keyColumn).isValid()) << "not made again";
        closeBoth(a, b);
    }
}

// The product window open a while before Edit: a posting on the product's stock
// meanwhile is no change the clerk's save is refused for.
TEST_F(TwoClerksOnMasters, AProductOpenBeforeAPostingIsSavedAfterEdit) {
    db().exec("INSERT INTO SProduct (ProductID, Type, Name, Warna, ProductFeatureID, Quantity) "
              "VALUES ('PQ000001', 1, 'Thread', 'Navy', 1, 0)");
    db().exec("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES ('MC-07', 'Jet dyer 7')");
    auto* a = open(clerkA(), QStringLiteral("FrmSProduct"));
    ASSERT_EQ(text(a, "TxtProdID"), "PQ000001");

    planning::WorkEffortInput w;
    w.workEffortId = QStringLiteral("W00001");
    w.productId = QStringLiteral("PQ000001");
    w.machine = QStringLiteral("MC-07");
    w.cones = 40;
    w.schedStart = QDate(2026, 2, 12);
    w.schedComp = QDate(2026, 2, 19);
    planning::createWorkEffort(clerkB().db(), w, {QStringLiteral("budi"), QDateTime(QDate(2026, 2, 10), {})});
    expectConsistent();

    click(a, "CmdEdit");
    type(a, "TxtConID", QStringLiteral("by A"));
    click(a, "CmdSave");
    EXPECT_TRUE(messages(clerkA()).isEmpty()) << messages(clerkA()).join('|').toStdString();
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "ConID").toString(), "by A");
    EXPECT_EQ(stored("SProduct", "ProductID", "PQ000001", "QuantityInProduce").toDouble(), 40.0)
        << "the posting's stock stays";
    expectConsistent();
}

// Another user's posting holds the record and keeps it: B's save gives up
// after B's wait for a lock with the window's own words for its record, saves
// nothing and stays in the edit with what B typed; once the record is free the
// same save goes through.
TEST_F(TwoClerksOnMasters, ASaveOnARecordAnotherUserHoldsEndsWithTheWindowsOwnWords) {
    clerkB().db().setLockWait(300);
    for (const MasterWindowCase& m : kMasterWindows) {
        SCOPED_TRACE(m.window);
        seedCase(db(), m);
        auto* b = open(clerkB(), QLatin1String(m.window));
        ASSERT_EQ(text(b, QLatin1String(m.keyBox)), m.key);
        const QString box1 = QLatin1String(m.box1);
        const QString was = stored(m.table, m.keyColumn, m.key, m.column1).toString();
        click(b, "CmdEdit");
        type(b, box1, QStringLiteral("by B"));
        {
            db::Transaction hold(db());
            db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?%3")
                           .arg(QLatin1String(m.keyColumn), QLatin1String(m.table),
                                db().isPostgreSQL() ? QStringLiteral(" FOR UPDATE") : QString()),
                       {QLatin1String(m.key)});
            click(b, "CmdSave");
            ASSERT_EQ(messages(clerkB()).size(), 1) << messages(clerkB()).join('|').toStdString();
            EXPECT_EQ(lastBox(clerkB()).text, db::heldMessage(QLatin1String(m.word)));
            EXPECT_TRUE(editing(b));
            EXPECT_EQ(text(b, box1), "by B");
        }
        EXPECT_EQ(stored(m.table, m.keyColumn, m.key, m.column1).toString(), was);
        click(b, "CmdSave");
        EXPECT_EQ(messages(clerkB()).size(), 1) << messages(clerkB()).join('|').toStdString();
        EXPECT_EQ(stored(m.table, m.keyColumn, m.key, m.column1).toString(), "by B");
        EXPECT_FALSE(editing(b));
        b->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clerkB().ui().clearBoxes();
    }
}

} // namespace
