/*
 * Exercises the stock commands over SProduct: locking and opening delivery orders through Note,
 * starting a new stock period, and recounting the open orders and planned production of short
 * products. The commands take a context and talk through boxes, a progress bar or a report
 * request, while the functions beneath them take the database and can be called alone. Bar records
 * what a command does to the progress display. The recount tests add order lines and work efforts,
 * then compare the two figures stored with the product.
 */
#include "admin/StockCommands.h"
#include "AppTest.h"
#include "AtOnce.h"
#include "TestDb.h"
#include "Consistent.h"

using namespace testsupport;
using namespace core::admin;
using platform::Answer;

namespace {

// The main window's bar and label, as the commands drive them.
struct Bar : ProgressView {
    // The script is kept by reference so that hideProgress can count the boxes shown so far; it
    // must outlive the bar.
    explicit Bar(const platform::ScriptedUi& u) : ui(u) {}
    const platform::ScriptedUi& ui;
    bool visible = false;
    // -1 marks a bar that was never shown, as distinct from one shown with a maximum of 0.
    qint64 max = -1, value = -1;
    QString label;
    QStringList log;
    void showProgress(qint64 m, const QString& l) override {
        visible = true;
        max = m;
        value = 0;
        label = l;
        log << QStringLiteral("show %1").arg(m);
    }
    void setProgress(qint64 v) override { value = v; }
    void hideProgress() override {
        // A hide is logged only while the bar is visible, so a repeated hide adds no entry. The
        // box count tells whether the bar went before or after Finish.
        if (visible) log << QStringLiteral("hide at %1 after %2 boxes").arg(value).arg(ui.boxes().size());
        visible = false;
    }
};

class StockCommands : public AppTest {
protected:
    // Rows start as "Not Reset" unless a test says otherwise, so a command that writes "Reset"
    // leaves a visible mark.
    void product(const QString& id, int type, double qty, double stokAwal, double masuk, double keluar,
                 double adjust = 0, const QString& note = "Not Reset") {
        db().exec("INSERT INTO SProduct (ProductID, Type, Quantity, StokAwal, Masuk, Keluar, Adjust, Note) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, type, qty, stokAwal, masuk, keluar, adjust, note});
    }
    // Numbers are turned into doubles, since the driver may return integers and the rows are
    // compared with lists of doubles. The note stays text.
    QVariantList row(const QString& id) {
        const auto r = db().query("SELECT Quantity, StokAwal, Masuk, Keluar, Adjust, Note FROM SProduct "
                                  "WHERE ProductID = ?",
                                  {id});
        QVariantList out;
        for (int c = 0; c < r.columnCount(); ++c)
            out << (r.at(0, c).typeId() == QMetaType::QString ? r.at(0, c) : QVariant(r.at(0, c).toDouble()));
        return out;
    }
    QStringList notes() {
        const auto r = db().query("SELECT Note FROM SProduct ORDER BY ProductID");
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString();
        return out;
    }
};

TEST_F(StockCommands, ProtectAndUnprotectMarkEveryProduct) {
    product("P1", 1, 0, 0, 0, 0, 0, "Reset");
    product("R1", 2, 0, 0, 0, 0, 0, "Reset");
    product("X1", 4, 0, 0, 0, 0, 0, "Reset");
    Bar bar(ui());
    // The answer must be queued before the command asks.
    ui().expectMessage(Answer::No);
    protectDeliveryOrders(ctx(), bar, true);
    EXPECT_EQ(notes(), QStringList({"Reset", "Reset", "Reset"}));
    // The label is set even when the answer is No, so the bar is up before the question and has to
    // be taken down on this path too.
    EXPECT_EQ(bar.label, "Please wait ... System being Process of 3 data");
    EXPECT_FALSE(bar.visible);

    // The second round locks what is already locked and must end the same way.
    for (int i = 0; i < 2; ++i) {
        ui().expectMessage(Answer::Yes);
        protectDeliveryOrders(ctx(), bar, true);
        EXPECT_EQ(notes(), QStringList({"Not Reset", "Not Reset", "Not Reset"}));
    }
    // Finish is the last box, so the question is the one before it.
    const auto& q = ui().boxes()[ui().boxes().size() - 2];
    EXPECT_EQ(q.text, "You sure will lock access D.O ...? ");
    EXPECT_EQ(q.title, "Mirta Security");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(lastBox().text, "Finish");
    EXPECT_EQ(lastBox().title, platform::kProgramTitle);
    EXPECT_EQ(bar.value, 3);

    ui().expectMessage(Answer::Yes);
    protectDeliveryOrders(ctx(), bar, false);
    EXPECT_EQ(ui().boxes()[ui().boxes().size() - 2].text, "You sure will open access D.O ...? ");
    EXPECT_EQ(notes(), QStringList({"Reset", "Reset", "Reset"}));
}

// For Type 1 the present Quantity becomes the new StokAwal, the movements go to 0 and Note becomes
// "Reset". P1 goes from 80 to 120, and P2 carries its -5 over although it is negative. Types 2 and
// 4 keep their rows.
TEST_F(StockCommands, ResetStartsANewPeriodForThreadProducts) {
    product("P1", 1, 120, 80, 50, 10);
    product("P2", 1, -5, 3, 0, 8, 2, "Reset");
    product("R1", 2, 70, 10, 60, 0, 1);
    product("X1", 4, 7, 1, 6, 0);
    Bar bar(ui());
    resetBeginningStockCommand(ctx(), bar);
    EXPECT_EQ(row("P1"), QVariantList({120.0, 120.0, 0.0, 0.0, 0.0, "Reset"}));
    EXPECT_EQ(row("P2"), QVariantList({-5.0, -5.0, 0.0, 0.0, 0.0, "Reset"}));
    EXPECT_EQ(row("R1"), QVariantList({70.0, 10.0, 60.0, 0.0, 1.0, "Not Reset"}));
    EXPECT_EQ(row("X1"), QVariantList({7.0, 1.0, 6.0, 0.0, 0.0, "Not Reset"}));
    EXPECT_EQ(bar.log, QStringList({"show 2", "hide at 2 after 0 boxes"}))
        << "the full bar goes before Finish";
    EXPECT_EQ(messages(), QStringList{"Finish"});
    // Again at once: nothing further changes.
    EXPECT_EQ(resetBeginningStock(db()), 2);
    EXPECT_EQ(row("P1"), QVariantList({120.0, 120.0, 0.0, 0.0, 0.0, "Reset"}));
}

TEST_F(StockCommands, ResetWithNoThreadProductsStillFinishes) {
    product("R1", 2, 70, 10, 60, 0);
    Bar bar(ui());
    resetBeginningStockCommand(ctx(), bar);
    // With nothing to step through the bar is hidden only after the message, hence one box here
    // against none in the test above.
    EXPECT_EQ(bar.log, QStringList({"show 0", "hide at 0 after 1 boxes"}))
        << "the empty bar stays under Finish";
    EXPECT_EQ(messages(), QStringList{"Finish"});
}

TEST_F(StockCommands, AFailureHalfWayLeavesEveryRowAsItWas) {
    for (int i = 1; i <= 5; ++i)
        product(QStringLiteral("P%1").arg(i), 1, 100 + i, 1, 2, 3);
    const auto before = db().query("SELECT * FROM SProduct ORDER BY ProductID");
    // Throws from the progress callback at the third of five rows, when work has begun but is not
    // complete. Both functions must then undo what they wrote and let the error through.
    auto failAtThird = [](qint64 done, qint64) {
        if (done == 3) throw db::Error(db::Error::Kind::Other, "disk I/O error");
    };
    EXPECT_THROW(resetBeginningStock(db(), failAtThird), db::Error);
    EXPECT_THROW(setDeliveryOrderAccess(db(), kUnprotected, failAtThird), db::Error);
    const auto after = db().query("SELECT * FROM SProduct ORDER BY ProductID");
    // Every column of every row is compared, so a half-done write to a column the test does not
    // name would show as well.
    EXPECT_EQ(after.cells, before.cells);
}

class ColourStock : public StockCommands {
protected:
    // The figures are variants so that a test can store NULL, which a double could not express.
    void stock(const QString& id, QVariant qty, QVariant inProduce, QVariant inOrder, QVariant safety) {
        db().exec("INSERT INTO SProduct (ProductID, Type, Quantity, QuantityInProduce, QuantityInOrder, "
                  "SavetyStock) "
                  "VALUES (?, 1, ?, ?, ?, ?)",
                  {id, qty, inProduce, inOrder, safety});
    }
    void line(const QString& product, double qty, double delivered, int status) {
        // The counter lives across calls, which gives each line an order ID and item number of its
        // own.
        static int n = 0;
        ++n;
        db().exec("INSERT INTO SOrderItem (OrderID, OrderItemSeqID, ProductID, Quantity, Ndeliver, Status) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {QStringLiteral("O%1").arg(n), n, product, qty, delivered, status});
    }
    // Cones and cheeses go to separate columns, and only the cones are expected in
    // QuantityInProduce. The product is tied to the work effort through a second table, so both
    // rows are needed.
    void workEffort(const QString& id, const QString& product, double cones, double cheeses, int finish) {
        db().exec("INSERT INTO SWorkEffort (WorkEffortID, QtyToProduce, QtyToProduceChis, Finish) VALUES (?, "
                  "?, ?, ?)",
                  {id, cones, cheeses, finish});
        db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)",
                  {id, product});
    }
    // QuantityInOrder comes first and QuantityInProduce second.
    std::pair<QVariant, QVariant> figures(const QString& id) {
        const auto r =
            db().query("SELECT QuantityInOrder, QuantityInProduce FROM SProduct WHERE ProductID = ?", {id});
        return {r.at(0, 0), r.at(0, 1)};
    }
};

// A product is short when Quantity plus QuantityInProduce is below QuantityInOrder plus
// SavetyStock; only then are its figures rewritten. P1 has 0 against 10 and is short. P2 has 5 +
// 999 against 1 and is left alone, wrong figures included. P3 has 70 against 80.
TEST_F(ColourStock, ShortProductsAreRecomputedAndListed) {
    stock("P1", 0, 0, 0, 10); // short
    line("P1", 500, 200, 0);
    line("P1", 300, 0, 0);
    line("P1", 1000, 1000, 1);               // delivered in full
    workEffort("W00001", "P1", 40000, 9, 0); // beyond a 16-bit count
    // A stage of it plans no cones of its own.
    workEffort("W00001-1", "P1", 40000, 9, 0);
    // The link to W00001 makes this row a stage of it. Counted as well, it would double P1's 40000
    // cones to 80000.
    db().exec("UPDATE SWorkEffort SET PartOfWorkEffort = 'W00001' WHERE WorkEffortID = 'W00001-1'");
    workEffort("W00002", "P1", 100, 1, 1); // finished
    stock("P2", 5, 999, 1, 0);             // not short: wrong figures stay
    line("P2", 50, 0, 0);
    stock("P3", 0, 70, 80, 0); // short, nothing open: both figures become 0
    workEffort("W00003", "P3", 10, 1, 1);
    stock("P4", 0, 0, 0, QVariant()); // a missing figure is never short
    line("P4", 9, 0, 0);

    colourStockControlCommand(ctx());
    // The open lines give (500 - 200) + (300 - 0) = 600, and the delivered one adds nothing.
    EXPECT_EQ(figures("P1").first.toDouble(), 600);
    EXPECT_EQ(figures("P1").second.toDouble(), 40000);
    EXPECT_EQ(figures("P2").first.toDouble(), 1);
    EXPECT_EQ(figures("P2").second.toDouble(), 999);
    EXPECT_EQ(figures("P3").first.toDouble(), 0);
    EXPECT_EQ(figures("P3").second.toDouble(), 0);
    // The 9 still open on P4's line are not written, because a comparison with NULL is never true.
    EXPECT_EQ(figures("P4").first.toDouble(), 0);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "report/PCColorStockControl.rpt");
    // The report selects by the same comparison that decides which products are recounted.
    EXPECT_EQ(reports().requests[0].selectionFormula, "({SProduct.Quantity}+{SProduct.QuantityInProduce})<({"
                                                      "SProduct.QuantityInOrder}+{SProduct.SavetyStock})");
    EXPECT_TRUE(ui().boxes().empty());
}

// An order line is booked while the recalculation runs, at the same moment:
// the figure written holds the line's booking, whichever reads first.
TEST(ColourStockAtOnce, ABookingAtTheSameMomentIsKept) {
    // P1 is short before either side starts, 0 against 300 + 10, so the recount does write its
    // figure.
    auto t = TestDb::shareable();
    t->db().exec("INSERT INTO SProduct (ProductID, Type, Quantity, QuantityInProduce, QuantityInOrder, "
                 "SavetyStock) VALUES ('P1', 1, 0, 0, 300, 10)");
    t->db().exec("INSERT INTO SOrderItem (OrderID, OrderItemSeqID, ProductID, Quantity, Ndeliver, Status) "
                 "VALUES ('O1', 1, 'P1', 300, 0, 0)");
    postAtOnce(
        *t,
        [](db::Database& x) {
            // A line and its booking, as the order posting writes them.
            x.exec("INSERT INTO SOrderItem (OrderID, OrderItemSeqID, ProductID, Quantity, Ndeliver, Status) "
                   "VALUES ('O2', 2, 'P1', 50, 0, 0)");
            // The booking adds to the stored figure. A recount that summed the lines before this
            // and wrote afterwards would put 300 back and lose the 50.
            x.exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder + 50 WHERE ProductID = 'P1'");
        },
        [](db::Database& x) { core::admin::recalcColourStock(x); });
    // 300 from the first line and 50 from the second, in whichever order the two sides ran.
    EXPECT_EQ(t->db().value("SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'").toDouble(), 350);
}

// The recount gives each short product what the postings keep in its figures:
// the open quantity of its domestic lines and of its export lines, none of the
// "SB/" series (the second order screen's lines book nothing). A product whose
// figures stand for their rows keeps them; a figure that lost its rows' count
// gets it again; and every figure stands for its rows afterwards.
TEST_F(ColourStock, TheRecountKeepsWhatThePostingsBook) {
    const struct {
        const char* product;
        double domestic, exported, sb; // open quantities of its lines
        double stored;                 // QuantityInOrder before the recount
        double safety;
    } cases[] = {
        {"P1", 40, 25, 30, 65, 0}, // booked as the postings book it
        {"P2", 10, 5, 0, 0, 10},   // lost its lines' count
        {"P3", 0, 0, 30, 0, 1},    // only a line of the "SB/" series
        {"P4", 0, 12, 0, 12, 0},   // only an export line
    };
    int n = 0;
    for (const auto& c : cases) {
        // Stock and production are 0, so a product is short as soon as stored plus safety is above
        // 0. That holds for all four: 65, 10, 1 and 12.
        stock(c.product, 0, 0, c.stored, c.safety);
        const auto add = [&](const char* table, const QString& order, double qty) {
            // A quantity of 0 adds no row, so P3 really has nothing but its "SB/" line.
            if (qty == 0) return;
            db().exec(QStringLiteral("INSERT INTO %1 (OrderID, ProductID, Quantity, Ndeliver, Status) "
                                     "VALUES (?, ?, ?, 0, 0)")
                          .arg(QLatin1String(table)),
                      {order, c.product, qty});
        };
        // One number per product keeps the order IDs apart; the first becomes SO/251201-001.
        ++n;
        add("SOrderItem", QStringLiteral("SO/251201-%1").arg(n, 3, 10, QLatin1Char('0')), c.domestic);
        add("SOrderItemEXP", QStringLiteral("EXP/251201-%1").arg(n, 3, 10, QLatin1Char('0')), c.exported);
        add("SOrderItem", QStringLiteral("SB/251201-%1").arg(n, 3, 10, QLatin1Char('0')), c.sb);
    }
    EXPECT_EQ(recalcColourStock(db()), 4);
    for (const auto& c : cases) {
        // P1 ends at 40 + 25 = 65, not 95, as the 30 of its "SB/" line stay out. P2 rises from 0
        // to 15.
        EXPECT_EQ(figures(c.product).first.toDouble(), c.domestic + c.exported) << c.product;
        // No work efforts were added, so nothing is in production.
        EXPECT_EQ(figures(c.product).second.toDouble(), 0) << c.product;
    }
    // Must follow the recount: before it P2 stores 0 while its lines have 15 open.
    expectConsistent(db());
}

} // namespace
