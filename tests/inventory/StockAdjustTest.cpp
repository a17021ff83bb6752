// Stock adjustment: the arithmetic, the posting as one piece, the refusals and
// the warehouse's export mode.
#include "inventory/StockAdjust.h"
#include "AppTest.h"
#include "TestDb.h"
#include "TypedQuantities.h"
#include "inventory/FrmAdjust.h"
#include "masterdata/StockBook.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <functional>
#include <QLabel>

using namespace testsupport;
using namespace inventory;

namespace {

// Checks stock adjustments at two levels: direct calls of adjustStock, and the FrmAdjust window
// worked through its controls. Both are judged by reading SProduct and the log SProductAdjust back
// from the test database. The fixture seeds the figures that the expectations are worked out from:
// P0000001 with 100 in stock and 5 in Adjust, P0000002 with 40 and 0. The window tests enter an
// id, a direction and a quantity, then click Cmd_Update and look at the message box as well as the
// tables. The schema test stands outside the fixture because it builds an older database by hand.
class StockAdjust : public AppTest {
protected:
    StockAdjust() {
        db().exec(
            "INSERT INTO SProduct (ProductID, Type, Grup, jenis, Panjang, Color, Quantity, Adjust, EksIm) "
            "VALUES ('P0000001', 1, 'FINE-U', '50/3', '5000', 'RED01', 100, 5, 0), "
            "('P0000002', 1, 'LOFTY', '60/2', '3000', 'BLU02', 40, 0, 2)");
    }
    // The column name is pasted into the SQL because a placeholder can stand only for a value, so
    // it has to be a literal from the test. The id is bound.
    double stock(const char* column, const char* id = "P0000001") {
        return db()
            .value(QStringLiteral("SELECT %1 FROM SProduct WHERE ProductID = ?").arg(column), {id})
            .toDouble();
    }
    // Counts the rows of all products, so a refusal test also notices a row logged under the wrong
    // id.
    int logRows() { return db().value("SELECT COUNT(*) FROM SProductAdjust").toInt(); }
};

TEST_F(StockAdjust, ReductionAndAdditionBothRaiseAdjust) {
    const QDateTime now(QDate(2014, 3, 25), QTime(10, 0));
    adjustStock(db(), "P0000001", 30, kReduce, "opname", now);
    // Quantity follows the direction while Adjust adds up what was moved either way: 100 - 30 = 70
    // with 5 + 30 = 35, then 70 + 30 = 100 with 35 + 30 = 65.
    EXPECT_EQ(stock("Quantity"), 70);
    EXPECT_EQ(stock("Adjust"), 35);
    adjustStock(db(), "P0000001", 30, kAdd, {}, now);
    EXPECT_EQ(stock("Quantity"), 100);
    EXPECT_EQ(stock("Adjust"), 65);
    // Both rows carry the same time, so only the remark can order them. COALESCE gives the
    // addition's absent remark a fixed place, which leaves the "opname" row at index 1.
    const auto log = db().query("SELECT ProductID, Quantity, Tanggal, Keterangan FROM SProductAdjust ORDER "
                                "BY COALESCE(Keterangan, '')");
    // An ASSERT, since the checks below read the second row and make no sense without it.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(1, 1).toDouble(), 30); // the quantity without its direction
    EXPECT_EQ(log.at(1, 2).toDateTime(), now);
    EXPECT_EQ(log.at(1, 3).toString(), "opname");
}

TEST_F(StockAdjust, TheLogRebuildsTheStockChange) {
    const QDateTime now(QDate(2014, 3, 25), QTime(10, 0));
    adjustStock(db(), "P0000001", 30, kReduce, {}, now);
    adjustStock(db(), "P0000001", 12.5, kAdd, {}, now);
    adjustStock(db(), "P0000001", 4, kReduce, {}, now);
    adjustStock(db(), "P0000002", 7, kAdd, {}, now);
    // 100 - 30 + 12.5 - 4 = 78.5. The 7 goes to the other product.
    EXPECT_DOUBLE_EQ(stock("Quantity"), 78.5);
    // Multiplying by Direction gives the signed change, which works only while an addition is
    // stored as 1 and a reduction as -1.
    const auto change = [&](const char* id) {
        return db()
            .value("SELECT SUM(Quantity * Direction) FROM SProductAdjust WHERE ProductID = ?", {id})
            .toDouble();
    };
    // -30 + 12.5 - 4 = -21.5, the same as 78.5 - 100.
    EXPECT_DOUBLE_EQ(change("P0000001"), 78.5 - 100);
    EXPECT_DOUBLE_EQ(change("P0000002"), stock("Quantity", "P0000002") - 40);
    // Without the direction the log sums to 30 + 12.5 + 4 = 46.5. Adjust started at 5 and stands
    // at 51.5, so the seed is taken off before comparing.
    EXPECT_DOUBLE_EQ(
        db().value("SELECT SUM(Quantity) FROM SProductAdjust WHERE ProductID = 'P0000001'").toDouble(),
        stock("Adjust") - 5)
        << "the typed quantities, as Adjust counts them";
}

TEST(StockAdjustSchema, StoredAdjustmentsGainADirectionThatIsNotRecorded) {
    // A database from before the direction was kept: the log without the column.
    testsupport::TestDb t(false);
    db::Database& d = t.db();
    d.execScript("CREATE TABLE SchemaVersion (Component TEXT PRIMARY KEY, Version INTEGER NOT NULL)");
    // The stored version 1 has to be in place before ensure runs, because it marks the inventory
    // tables as an older layout to be upgraded.
    d.exec("INSERT INTO SchemaVersion (Component, Version) VALUES ('inventory', 1)");
    d.execScript(
        "CREATE TABLE SProductAdjust (ProductID TEXT, Quantity REAL, Tanggal TIMESTAMP, Keterangan TEXT)");
    d.exec("INSERT INTO SProductAdjust (ProductID, Quantity, Keterangan) VALUES ('P0000001', 30, 'old')");

    testsupport::fullSchema().ensure(d);
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'inventory'").toInt(), 3);
    // The old row holds 30 but not whether stock went up or down. It gets a marker of its own
    // instead of a guessed sign.
    EXPECT_EQ(d.value("SELECT Direction FROM SProductAdjust WHERE Keterangan = 'old'").toInt(),
              kDirectionNotRecorded);
    // The script above made no SProduct table, so the product can be inserted only after ensure
    // has run.
    d.exec("INSERT INTO SProduct (ProductID, Type, Quantity, Adjust) VALUES ('P0000001', 1, 100, 0)");
    adjustStock(d, "P0000001", 10, kReduce, "new", QDateTime(QDate(2014, 3, 25), QTime(10, 0)));
    EXPECT_EQ(d.value("SELECT Direction FROM SProductAdjust WHERE Keterangan = 'new'").toInt(),
              kAdjustmentReduction);
    testsupport::fullSchema().ensure(d); // a second start changes nothing
    // The old row and the new one: the second ensure neither drops nor copies log rows.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SProductAdjust").toInt(), 2);
}

TEST_F(StockAdjust, UnknownProductWritesNoLogRow) {
    EXPECT_THROW(adjustStock(db(), "NOPE0001", 5, kAdd, {}, clock().now()), masterdata::ProductNotFound);
    // The exception alone would not show whether a log row had been left behind.
    EXPECT_EQ(logRows(), 0);
}

// Gives the window tests a suite name of their own while they keep the seeded products and the
// helpers.
class AdjustWindow : public StockAdjust {};

TEST_F(AdjustWindow, MovesTheStoredStockNotTheFigureShown) {
    auto* w = open("FrmAdjust");
    type(w, "Txt_ProductID", "P0000001");
    // The look-up needs no button: entering the eighth character of the id fills the figures.
    EXPECT_EQ(text(w, "Txt_Stok"), "100");
    EXPECT_EQ(text(w, "Txt_Status"), "Lokal");
    EXPECT_EQ(text(w, "Txt_Grup"), "FINE-U");
    // A delivery posted by someone else while the figure is on screen.
    db().transact([&] { masterdata::StockBook(db()).deliveredMainSite("P0000001", 10); });
    type(w, "Txt_adjust", "30");
    type(w, "Combo1", kReduce);
    type(w, "Txt_Ket", "hitung ulang");
    click(w, "Cmd_Update");
    // 100 - 10 delivered - 30 = 60. Working from the 100 on screen would give 70 and lose the
    // delivery.
    EXPECT_EQ(stock("Quantity"), 60);
    // 5 + 30: the delivery moves Quantity but is not counted in Adjust.
    EXPECT_EQ(stock("Adjust"), 35);
    EXPECT_EQ(db().value("SELECT Direction FROM SProductAdjust").toInt(), kAdjustmentReduction);
    EXPECT_EQ(text(w, "Txt_ProductID"), "");
    EXPECT_EQ(text(w, "Txt_Stok"), "");
    EXPECT_EQ(text(w, "Combo1"), kReduce); // the direction stays for the next one
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AdjustWindow, LookUpAtEightClearsBelowSeven) {
    auto* w = open("FrmAdjust");
    type(w, "Txt_ProductID", "P0000002");
    EXPECT_EQ(text(w, "Txt_Status"), "Ekspor"); // import shows as export
    // Leaves the seven characters P000000, at which the figures stay. The next Backspace leaves
    // six, and they are cleared.
    pressKey(w, "Txt_ProductID", Qt::Key_Backspace);
    EXPECT_EQ(text(w, "Txt_Stok"), "40");
    pressKey(w, "Txt_ProductID", Qt::Key_Backspace);
    EXPECT_EQ(text(w, "Txt_Stok"), "");
    type(w, "Txt_ProductID", "X0000009");
    // The whole list is compared, so this also shows that the look-up and the two Backspaces above
    // raised no box.
    EXPECT_EQ(messages(), QStringList{FrmAdjust::kNotFound});
    EXPECT_EQ(lastBox().title, "Mirta Security");
}

TEST_F(AdjustWindow, RefusesBeforeAnythingIsWritten) {
    struct Case {
        const char* id;
        const char* qty;
        const char* direction;
        QString message;
    };
    // The first case lacks both product and direction and expects the direction message, which
    // fixes the order of those two checks.
    for (const Case& c :
         {Case{"", "5", "", FrmAdjust::kNoDirection}, Case{"", "5", "Penambahan", FrmAdjust::kNoProduct},
          Case{"P0000001", "0", "Penambahan", FrmAdjust::kBadQuantity},
          Case{"P0000001", "-4", "Pengurangan", FrmAdjust::kBadQuantity},
          Case{"P0000001", "0.00004", "Penambahan", FrmAdjust::kBadQuantity}, // 0 at the quantities' scale
          Case{"P0000001", "x", "Pengurangan", FrmAdjust::kBadQuantity},
          Case{"X0000009", "5", "Penambahan", FrmAdjust::kNotFound}}) {
        auto* w = open("FrmAdjust");
        type(w, "Txt_ProductID", c.id);
        type(w, "Combo1", c.direction);
        type(w, "Txt_adjust", c.qty);
        // Entering X0000009 already raises the not-found box. Clearing here makes sure the message
        // compared below comes from the click.
        ui().clearBoxes();
        click(w, "Cmd_Update");
        EXPECT_EQ(lastBox().text, c.message) << c.id << " " << c.qty;
        w->forceUnload();
    }
    // Checked once after the loop, since a posting by any of the cases would still show here.
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(stock("Quantity"), 100);
}

// The posting goes to the product on show and no other: an id cut to seven
// characters keeps the figures of the one looked up, and may name a product
// (a reject's id has seven) the clerk has not seen.
TEST_F(AdjustWindow, PostsOnlyToTheProductShown) {
    // With this row in the table a posting to the cut id would find a product, so the refusal
    // cannot come from a missing row.
    db().exec("INSERT INTO SProduct (ProductID, Type, Quantity, Adjust) VALUES ('P000000', 4, 7, 0)");
    struct Case {
        const char* name;
        std::function<void(platform::Form*)> typeId;
        QString message;
    };
    // The message depends on what is on show. If a product was looked up and the id then changed,
    // kNotShown names the id now in the box; if nothing was looked up, it is kNotFound, even
    // though P000000 exists. P0000002X is typed key by key, so P0000002 is on show after the
    // eighth character and the ninth makes it another id.
    const Case cases[] = {
        {"cut to seven after a look-up",
         [&](platform::Form* w) {
             type(w, "Txt_ProductID", "P0000002");
             pressKey(w, "Txt_ProductID", Qt::Key_Backspace);
         },
         FrmAdjust::kNotShown.arg("P000000")},
        {"typed to seven, never looked up",
         [&](platform::Form* w) { type(w, "Txt_ProductID", "P000000"); }, FrmAdjust::kNotFound},
        {"changed to one that is not found",
         [&](platform::Form* w) { type(w, "Txt_ProductID", "P0000002X"); },
         FrmAdjust::kNotShown.arg("P0000002X")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = open("FrmAdjust");
        c.typeId(w);
        type(w, "Combo1", kAdd);
        type(w, "Txt_adjust", "5");
        ui().clearBoxes();
        click(w, "Cmd_Update");
        EXPECT_EQ(lastBox().text, c.message);
        w->forceUnload();
    }
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(stock("Quantity", "P000000"), 7);
    EXPECT_EQ(stock("Quantity", "P0000002"), 40);
}

// An addition typed in any form, under either desktop language: a figure past
// the range or no figure at all is refused naming it, and the stock stays.
TEST_F(AdjustWindow, ReadsEveryTypedFormOfTheQuantityAlike) {
    // The expected stock, starting from the seeded 100. It runs on through both languages because
    // the stored stock is not reset between entries.
    util::QuantitySum held;
    held.add(100);
    for (const QLocale& language : kDesktopLanguages) {
        const DesktopLanguage desktop(language);
        for (const TypedQuantity& q : kTypedQuantities) {
            SCOPED_TRACE(language.name().toStdString() + " \"" + q.typed + "\"");
            // Accepted entries add log rows as the loops go on, so each entry is compared with the
            // count just before it.
            const int logged = logRows();
            auto* w = open("FrmAdjust");
            type(w, "Txt_ProductID", "P0000001");
            type(w, "Combo1", kAdd);
            type(w, "Txt_adjust", q.typed);
            ui().clearBoxes();
            click(w, "Cmd_Update");
            if (q.outcome == TypedQuantity::Outcome::Held) {
                held.add(q.held);
                EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
                EXPECT_EQ(logRows(), logged + 1);
            } else {
                EXPECT_TRUE(q.refusedAs(lastBox().text, FrmAdjust::kBadQuantity))
                    << lastBox().text.toStdString();
                EXPECT_EQ(logRows(), logged);
            }
            // Compared as quantity text, so that rounding remainders of many additions in a double
            // do not count as a difference. After a refusal this shows the stock unmoved.
            EXPECT_EQ(util::quantityText(stock("Quantity")), util::quantityText(held.value()));
            w->forceUnload();
        }
    }
}

TEST_F(AdjustWindow, WarehouseOnlyReducesForExport) {
    // The blanks around the division name must not keep the window from opening in export mode.
    signInAs("BUDI", " warehouse ", "5");
    auto* w = open("FrmAdjust");
    EXPECT_EQ(w->windowTitle(), "EXPORT");
    EXPECT_EQ(text(w, "LblAdjust"), "Qty");
    EXPECT_TRUE(control(w, "Combo1")->isHidden());
    // The hidden box still holds the direction, and the posting below depends on it: 100 - 25 =
    // 75.
    EXPECT_EQ(text(w, "Combo1"), kReduce);
    EXPECT_EQ(text(w, "Txt_Ket"), "EXPORT Pengurangan");
    // Sets the id in one step instead of key by key. The look-up must leave the preset remark
    // alone.
    w->presetControl("Txt_ProductID", "text", "P0000001"); // the id arrives in one piece
    EXPECT_EQ(text(w, "Txt_Ket"), "EXPORT Pengurangan");
    type(w, "Txt_adjust", "25");
    click(w, "Cmd_Update");
    EXPECT_EQ(stock("Quantity"), 75);
    EXPECT_EQ(db().value("SELECT Keterangan FROM SProductAdjust").toString(), "EXPORT Pengurangan");
}

TEST_F(AdjustWindow, OtherDivisionsSeeTheWindowAsDesigned) {
    signInAs("ANI", "sales", "6");
    auto* w = open("FrmAdjust");
    EXPECT_EQ(w->windowTitle(), "Form ADJUSTMEN");
    EXPECT_FALSE(control(w, "Combo1")->isHidden());
    // No direction is chosen beforehand here, and Cmd_Update refuses until one is.
    EXPECT_EQ(text(w, "Combo1"), "");
}

} // namespace
