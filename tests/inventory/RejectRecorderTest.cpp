// The reject recorder: the reject product's series by division, both rows in
// one posting, and the dialog's refusals and its answer to the opener.
#include "inventory/RejectRecorder.h"
#include "AppTest.h"
#include "TypedQuantities.h"
#include "inventory/FrmSInvItemVar.h"

#include <QComboBox>

using namespace testsupport;
using namespace inventory;

namespace {

// The seed gives SProduct a single row, P0000001, and SReason two reasons. Later checks count on
// this: one product is left after refusals, and the dialog's reason list has two entries.
class RejectRecorder : public AppTest {
protected:
    RejectRecorder() {
        db().exec("INSERT INTO SReason (ReasonID, Description) VALUES ('R1', 'Belang'), ('R2', 'Kotor')");
        db().exec("INSERT INTO SProduct (ProductID, Type, Name) VALUES ('P0000001', 1, 'Thread')");
    }
    // Type 4 is the type a recorded reject gets, so by default these rows stand for rejects from
    // earlier. Pass another type for an id that belongs to an ordinary product.
    void product(const QString& id, int type = 4) {
        db().exec("INSERT INTO SProduct (ProductID, Type) VALUES (?, ?)", {id, type});
    }
    // A complete, recordable entry in which the level alone varies; a test that needs a failure
    // spoils one field of it. The date ends up in the variance row, while now, with its time,
    // becomes the reject product's IntroDate.
    RejectEntry entry(const QString& level) {
        RejectEntry e;
        e.level = level;
        e.productId = "P0000001";
        e.reasonId = "R2";
        e.quantity = 12;
        e.comment = "basah";
        e.workEffort = "B00042";
        e.date = QDate(2014, 3, 5);
        e.now = QDateTime(QDate(2014, 3, 5), QTime(14, 30));
        return e;
    }
    // A bound parameter cannot stand for a table name, so the name is put into the statement's
    // text. Pass literals, as the callers here do.
    int rows(const char* table) {
        return db().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
};

TEST_F(RejectRecorder, EachDivisionHasItsSeriesNameAndUnit) {
    struct Case {
        const char* level;
        const char* prefix;
        const char* name;
        const char* unit;
    };
    for (const Case& c : {Case{"2", "AR", "Rejected Product From DYEING", "CHIS"},
                          Case{"3", "BR", "Rejected Product From WENDING", "Cones"},
                          Case{"4", "CR", "Rejected Product From INSPECTION", "Cones"},
                          Case{"5", "DR", "Rejected Product From WAREHOUSE", "Cones"}}) {
        const auto s = rejectSeries(c.level);
        ASSERT_TRUE(s) << c.level;
        EXPECT_EQ(s->prefix, c.prefix);
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->unit, c.unit);
    }
    // The level has to match exactly: "12" is not taken for its first digit, and " 3" is not
    // trimmed to 3.
    for (const char* level : {"0", "1", "6", "12", "", " 3"})
        EXPECT_FALSE(rejectSeries(level)) << level;
}

TEST_F(RejectRecorder, NextIdFollowsTheHighestOfTheSeries) {
    // With no BR product present, the series starts at 1, padded to five digits.
    EXPECT_EQ(recordReject(db(), entry("3")), "BR00001");
    // The higher number goes in first, so the next id must come from the maximum and not from the
    // row added last: 999 + 1 gives CR01000, where following CR00005 would give CR00006.
    product("CR00999");
    product("CR00005");
    EXPECT_EQ(recordReject(db(), entry("4")), "CR01000");
    // The step from 9999 to 10000 fills the padding. The second recording then has to count on
    // from the id that the first one wrote.
    product("DR09999");
    EXPECT_EQ(recordReject(db(), entry("5")), "DR10000");
    EXPECT_EQ(recordReject(db(), entry("5")), "DR10001");
    // A longer id that merely starts with the prefix is no number of the series.
    product("AR000500", 1);
    // Had AR000500 been read as number 500, this would be AR00501.
    EXPECT_EQ(recordReject(db(), entry("2")), "AR00001");
}

TEST_F(RejectRecorder, WritesTheRejectProductAndItsVarianceRowTogether) {
    const QString id = recordReject(db(), entry("2"));
    const auto p = db().query(
        "SELECT Type, Name, Satuan, Quantity, PartID, IntroDate FROM SProduct WHERE ProductID = ?", {id});
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.at(0, 0).toInt(), 4);
    EXPECT_EQ(p.at(0, 1).toString(), "Rejected Product From DYEING");
    EXPECT_EQ(p.at(0, 2).toString(), "CHIS");
    EXPECT_EQ(p.at(0, 3).toDouble(), 12);
    // PartID leads from the reject product back to the product that was rejected.
    EXPECT_EQ(p.at(0, 4).toString(), "P0000001");
    EXPECT_EQ(p.at(0, 5).toDateTime(), QDateTime(QDate(2014, 3, 5), QTime(14, 30)));
    const auto v =
        db().query("SELECT PhysicalInventoryDate, ReasonID, ProductID, Quantity, Comment, ForProductID, "
                   "FromWE FROM SInventoryItemVariance");
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v.at(0, 0).toDate(), QDate(2014, 3, 5));
    EXPECT_EQ(v.at(0, 1).toString(), "R2");
    // The two ids must not be swapped: ProductID is the product the quantity was lost from,
    // ForProductID the new reject product, the id recordReject returned.
    EXPECT_EQ(v.at(0, 2).toString(), "P0000001");
    EXPECT_EQ(v.at(0, 3).toDouble(), 12);
    EXPECT_EQ(v.at(0, 4).toString(), "basah");
    EXPECT_EQ(v.at(0, 5).toString(), id);
    EXPECT_EQ(v.at(0, 6).toString(), "B00042");
}

TEST_F(RejectRecorder, AVarianceRowThatFailsTakesItsRejectProductAlong) {
    RejectEntry e = entry("3");
    // At 23 characters the reason does not fit its column, so the database refuses the variance
    // row. The reject product must then be gone too, or a product would stand without its
    // variance.
    e.reasonId = "TOO-LONG-FOR-THE-COLUMN";
    EXPECT_THROW(recordReject(db(), e), db::Error);
    EXPECT_EQ(rows("SInventoryItemVariance"), 0);
    EXPECT_FALSE(db().value("SELECT 1 FROM SProduct WHERE ProductID LIKE 'BR%'").isValid());
    // The number was not used up: the next recording gets it.
    EXPECT_EQ(recordReject(db(), entry("3")), "BR00001");
}

// The dialog as a stage window opens it.
class RejectDialog : public RejectRecorder {
protected:
    // Runs the work on the dialog once it shows. It has to be handed over before the opener is
    // called, because the opener returns the finished recording and leaves no later chance to act
    // on the form.
    RejectRecording openWith(const QString& quantity, std::function<void(platform::Form&)> work) {
        windows().onShow("FrmSInvItemVar", std::move(work));
        return openRejectRecorder(ctx(), "P0000001", quantity, "C00007");
    }
};

TEST_F(RejectDialog, OkRecordsAndTellsTheOpener) {
    // The third argument is the level, and the dialog takes the series from the user signed in:
    // level 4 gives CR.
    signInAs("ANI", "inspection", "4");
    const auto r = openWith("30.00004", [](platform::Form& f) {
        EXPECT_EQ(text(&f, "TxtInvID"), "P0000001");
        EXPECT_EQ(text(&f, "TxtQuantity"), "30.00004");
        EXPECT_EQ(control<QComboBox>(&f, "CboReason")->count(), 2);
        type(&f, "CboReason", "Belang");
        click(&f, "CmdOK");
        EXPECT_TRUE(f.isUnloaded());
    });
    EXPECT_TRUE(r.recorded);
    EXPECT_EQ(r.rejectId, "CR00001");
    EXPECT_EQ(db().value("SELECT FromWE FROM SInventoryItemVariance").toString(), "C00007");
    // The box shows 30.00004 as passed in, but four decimals are kept, so the row holds 30.
    EXPECT_EQ(db().value("SELECT Quantity FROM SInventoryItemVariance").toDouble(), 30) << "at the scale";
    EXPECT_EQ(db().value("SELECT PhysicalInventoryDate FROM SInventoryItemVariance").toDate(),
              clock().today());
}

TEST_F(RejectDialog, RefusesWhatCannotBeRecordedAndWritesNothing) {
    struct Case {
        const char* level;
        const char* reason;
        const char* quantity;
        QString message;
    };
    // Each case spoils one thing and keeps the rest valid, so the message can come from that one
    // check alone.
    for (const Case& c :
         {Case{"1", "Belang", "5", FrmSInvItemVar::kNoSeries},
          Case{"2", "Unknown", "5", FrmSInvItemVar::kNoReason}, Case{"2", "", "5", FrmSInvItemVar::kNoReason},
          Case{"2", "Belang", "", FrmSInvItemVar::kBadQuantity},
          Case{"2", "Belang", "0", FrmSInvItemVar::kBadQuantity},
          Case{"2", "Belang", "-3", FrmSInvItemVar::kBadQuantity},
          Case{"2", "Belang", "0.00004", FrmSInvItemVar::kBadQuantity}, // 0 at the quantities' scale
          Case{"2", "Belang", "abc", FrmSInvItemVar::kBadQuantity}}) {
        signInAs("ANI", "x", c.level);
        // Without this the boxes of earlier cases would still be in messages(), which is compared
        // as a whole list.
        ui().clearBoxes();
        const auto r = openWith(c.quantity, [&](platform::Form& f) {
            type(&f, "CboReason", c.reason);
            click(&f, "CmdOK");
            EXPECT_FALSE(f.isUnloaded());
        });
        EXPECT_FALSE(r.recorded);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.level << c.reason << c.quantity;
    }
    EXPECT_EQ(rows("SInventoryItemVariance"), 0);
    // The one product left is the fixture's own.
    EXPECT_EQ(rows("SProduct"), 1);
}

// The reject's quantity typed in any form, under either desktop language: a
// figure past the range or no figure at all is refused naming it, and neither
// the reject product nor its variance row is written.
TEST_F(RejectDialog, ReadsEveryTypedFormOfTheQuantityAlike) {
    signInAs("ANI", "inspection", "4");
    for (const QLocale& language : kDesktopLanguages) {
        const DesktopLanguage desktop(language);
        for (const TypedQuantity& q : kTypedQuantities) {
            SCOPED_TRACE(language.name().toStdString() + " \"" + q.typed + "\"");
            // Recordings pile up over both loops, so the count before this one is the base for the
            // checks below.
            const int variances = rows("SInventoryItemVariance");
            ui().clearBoxes();
            const auto r = openWith(q.typed, [&](platform::Form& f) {
                type(&f, "CboReason", "Belang");
                click(&f, "CmdOK");
                // A refusal leaves the dialog open; Cancel closes it, so the opener gets its
                // answer of nothing recorded.
                if (!f.isUnloaded()) click(&f, "CmdCancel");
            });
            if (q.outcome == TypedQuantity::Outcome::Held) {
                ASSERT_TRUE(r.recorded) << messages().join(" | ").toStdString();
                // Rows of earlier figures are still in the table, so the row is found by the
                // reject id just returned.
                EXPECT_EQ(db().value("SELECT Quantity FROM SInventoryItemVariance WHERE ForProductID = ?",
                                     {r.rejectId})
                              .toDouble(),
                          q.held);
                EXPECT_EQ(rows("SInventoryItemVariance"), variances + 1);
            } else {
                EXPECT_FALSE(r.recorded);
                EXPECT_TRUE(q.refusedAs(lastBox().text, FrmSInvItemVar::kBadQuantity))
                    << lastBox().text.toStdString();
                EXPECT_EQ(rows("SInventoryItemVariance"), variances);
                // Each recording so far added one product and one variance row; the 1 is the
                // seeded product.
                EXPECT_EQ(rows("SProduct"), 1 + variances);
            }
        }
    }
}

TEST_F(RejectDialog, EmptyProductAndCancelWriteNothing) {
    signInAs("ANI", "winding", "3");
    windows().onShow("FrmSInvItemVar", [](platform::Form& f) {
        type(&f, "CboReason", "Belang");
        type(&f, "TxtQuantity", "4");
        click(&f, "CmdOK"); // TxtInvID empty: nothing happens
        EXPECT_FALSE(f.isUnloaded());
        click(&f, "CmdCancel");
    });
    // Called directly because openWith passes a fixed product, and the empty one is the point
    // here.
    EXPECT_FALSE(openRejectRecorder(ctx(), "").recorded);
    // OK without a product is silent as well as without effect.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(rows("SInventoryItemVariance"), 0);
}

} // namespace
