// The planning window worked through its controls: a PO, a machine and a
// material picked, cones typed, saved and continued; found again through
// Browse, changed, and cancelled.
#include "planning/FrmProdctionControl.h"
#include "../sales/SalesFixture.h"
#include "AppTest.h"
#include "Consistency.h"
#include "Consistent.h"
#include "DesktopLanguage.h"
#include "PlanningFixture.h"
#include "TypedQuantities.h"
#include "platform/WindowShape.h"
#include "sales/OrderPostings.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>

using namespace planningtest;
using planning::FrmProdctionControl;
using testsupport::expectConsistent;

namespace {

// The open work-effort list belongs to stage tracking; here a stand-in answers
// the asking window as the list does.
class OpenListStandIn : public platform::Form {
public:
    // The object name matches the name the window is registered under, and the context is ignored:
    // all behaviour comes from the onShow handler a test installs.
    explicit OpenListStandIn(core::AppContext&) { setObjectName(QStringLiteral("FrmProdutionList")); }
};

// Fixture for one planner on one database. It starts with a saved order of 120 for product kP1
// under PO-77, a material code, a fixed clock and a signed-in user, so a test needs only to open
// the window and type.
class PlanningWindow : public testsupport::AppTest {
protected:
    // The header is saved before the line because the line takes the order id that the save
    // returns. The customer's 2 comes back later as the front of "2-" plus the customer id, and
    // the material name is padded with blanks so that the picked value shows whether it is
    // trimmed.
    PlanningWindow() {
        seed(db());
        salestest::addCustomer(db(), salestest::kCust, QStringLiteral("PT Benang Jaya"), 2);
        const sales::PostingUser u{QStringLiteral("sales1"), kNow};
        sales::HeaderInput h;
        h.orderId = QStringLiteral("SO/260210-001");
        h.proposal = true;
        h.po = QStringLiteral("PO-77");
        h.orderDate = kNow;
        h.kdCust = salestest::kCust;
        const auto saved = sales::saveOrderHeader(db(), h, u);
        sales::LineInput l;
        l.orderId = saved.orderId;
        l.productId = kP1;
        l.quantity = 120;
        l.po = h.po;
        sales::addOrderLine(db(), l);
        db().exec("INSERT INTO Code (Grup, Kode, Keterangan, MTRL) VALUES ('M', '01', '  POLYESTER  ', 1)");
        clock().setNow(kNow);
        signInAs("pc1", "PC", "1");
        // Registered only when the name is free, so a window already registered under it is left
        // in place.
        if (!windows().isRegistered(QStringLiteral("FrmProdutionList")))
            core::registerWindow<OpenListStandIn>(ctx(), QStringLiteral("FrmProdutionList"));
    }

    // Shows the window by name and then looks it up, so the pointer belongs to the instance now
    // open. Call it again after a save answered with No instead of keeping the old pointer.
    FrmProdctionControl* openPlanning() {
        windows().showModeless(QStringLiteral("FrmProdctionControl"));
        return windows().existing<FrmProdctionControl>(QStringLiteral("FrmProdctionControl"));
    }
    // Installs the handler that takes the first row of a look-up and confirms it. It has to run
    // before the click that opens the look-up, since the handler acts while that window is being
    // shown.
    void pickFirst(const char* window) {
        windows().onShow(window, [](platform::Form& b) {
            pickRow(&b, "List1", 0);
            click(&b, "CmdOK");
        });
    }
};

// Follows one work effort through its whole life, with each step building on the rows the last one
// stored. The count of kP1 in production tells the story: 1000 at the start, 1100 after saving 100
// cones, 1120 after the change to 120, and 1000 again after the lot out.
TEST_F(PlanningWindow, CreateContinueBrowseChangeAndLotOut) {
    auto* f = openPlanning();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "FrmProdctionActivUPdate - For PC");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "W00001");
    EXPECT_EQ(f->mode(), FrmProdctionControl::Mode::New);
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), kNow.date());
    EXPECT_EQ(control<QTimeEdit>(f, "Picker_DateTime")->time(), QTime(9, 0));
    EXPECT_FALSE(control(f, "TxtKd_Cust_Priroritas")->isVisible());
    EXPECT_LE(f->width(), platform::kScreenWidth);
    EXPECT_LE(f->height(), platform::kScreenHeight);

    // The handler is set before Command1 is clicked, because the PO list is answered while it is
    // being shown. Picking the PO also brings the customer with its priority in front.
    windows().onShow("FrmBrowsePO", [](platform::Form& p) {
        pickRow(&p, "DataGrid1", 0);
        click(&p, "CmdOk");
    });
    click(f, "Command1");
    EXPECT_EQ(text(f, "TxtPoId"), "PO-77");
    EXPECT_EQ(text(f, "TxtKd_Cust_Priroritas"), "2-" + salestest::kCust);
    pickFirst("FrmBrowse");
    click(f, "CmdBrowseFixedAss");
    EXPECT_EQ(text(f, "TxtFixedAss"), kMachine);
    pickFirst("FrmBrowse");
    click(f, "CmdBrwMtrl");
    EXPECT_EQ(text(f, "TxtMaterial"), "POLYESTER");

    // A start date picked before a picker survives it; the completion follows the start.
    control<QDateTimeEdit>(f, "TxtSchedStart")->setDate(QDate(2026, 2, 12));
    // The completion lands seven days after the start: the 12th gives the 19th, with no date typed
    // into the second picker.
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedComp")->date(), QDate(2026, 2, 19));
    f->activate();
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), QDate(2026, 2, 12));

    // The product goes in before the cones because the conversion needs its weight: for kP1 four
    // cones make one cheese, so 100 cones show 25.
    type(f, "TxtProductID", kP1);
    EXPECT_EQ(text(f, "TxtProColor"), "RED");
    type(f, "TxtQuanToProd", "100");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "25");
    // Enter and Escape do nothing here.
    pressKey(f, "TxtQuanToProd", Qt::Key_Return);
    pressKey(f, "TxtQuanToProd", Qt::Key_Escape);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(count(db(), "SWorkEffort"), 0);

    // The answer is queued before the click that raises the question. Yes keeps the window open
    // for the next work effort.
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    EXPECT_EQ(messages().last(), "Work Effort Updated, Continue....?");
    // One save writes five rows: the parent W00001 and one row for each of four stages, whose ids
    // share its digits behind another letter.
    EXPECT_EQ(count(db(), "SWorkEffort"), 5);
    EXPECT_EQ(inProduce(db(), kP1), 1100.0);
    EXPECT_EQ(db().value("SELECT SpecialTerms FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
              "2-" + salestest::kCust);
    // The dyeing row joins the day from the date picker with the 9:00 from the separate time
    // picker.
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00001'").toDateTime(),
              QDateTime(QDate(2026, 2, 12), QTime(9, 0)));
    // Continued: the next id, empty boxes, no customer carried over, today's dates.
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "W00002");
    EXPECT_EQ(text(f, "TxtProductID"), "");
    EXPECT_EQ(text(f, "TxtQuanToProd"), "");
    EXPECT_EQ(text(f, "TxtKd_Cust_Priroritas"), "");
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), kNow.date());

    // Found again through Browse, shown, changed.
    windows().onShow("FrmProdutionList", [f](platform::Form&) {
        lookup::LookupAnswer a;
        a.box = QStringLiteral("TxtWorkEffortID");
        a.value = QStringLiteral("W00001");
        f->lookupAnswer(a);
    });
    click(f, "CmdDetail");
    EXPECT_EQ(f->mode(), FrmProdctionControl::Mode::Existing);
    EXPECT_EQ(text(f, "TxtProductID"), kP1);
    EXPECT_EQ(text(f, "TxtQuanToProd"), "100");
    EXPECT_EQ(text(f, "TxtFixedAss"), kMachine);
    EXPECT_EQ(text(f, "TxtPoId"), "PO-77");
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), QDate(2026, 2, 12));
    type(f, "TxtQuanToProd", "120");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "30");
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    // A change books only the difference: 120 cones replace 100, so the count rises by 20 and not
    // by another 120.
    EXPECT_EQ(inProduce(db(), kP1), 1120.0);
    // The new cheese figure has to reach the stage rows too, not just the parent.
    EXPECT_EQ(db().value("SELECT Ch FROM SWorkEffort WHERE WorkEffortID = 'D00001'").toDouble(), 30.0);
    EXPECT_EQ(db().value("SELECT SpecialTerms FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
              "2-" + salestest::kCust)
        << "no PO picked: the stored customer stays";
    EXPECT_EQ(count(db(), "SWorkEffort"), 5);

    // Lot out: asked first, then once only.
    type(f, "TxtWorkEffortID", "W00001");
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdLotOut");
    EXPECT_EQ(inProduce(db(), kP1), 1120.0);
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdLotOut");
    // The lot out takes back the 120 cones now planned, not the 100 first saved, and marks the
    // parent and its stages alike.
    EXPECT_EQ(inProduce(db(), kP1), 1000.0);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort WHERE Name = 'LOT OUT / CANCEL'").toInt(), 5);
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "W00001");
    EXPECT_EQ(text(f, "TxtProductID"), "");
    // The id stays in its box after a lot out, so the button can be pressed again. The question
    // still comes, but the stored state then stops a second subtraction, which would leave 880.
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdLotOut");
    EXPECT_EQ(messages().last(), "Work effort W00001 is cancelled or finished already.");
    EXPECT_EQ(inProduce(db(), kP1), 1000.0);
}

// Goes through the refusals in the order the save checks them: the machine first, then the ids,
// then whether the product exists. Each step mends just enough to reach the next check, so moving
// a line changes which message appears.
TEST_F(PlanningWindow, SaveChecksAndUnknownProduct) {
    auto* f = openPlanning();
    type(f, "TxtProductID", kP1);
    // The product is filled here, so the missing machine is what stops the save.
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "You must fill Machine number");
    type(f, "TxtFixedAss", kMachine);
    type(f, "TxtProductID", "");
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "You must fill WorkEffort ID and Product ID");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    type(f, "TxtProductID", "NOPE0001");
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Product NOPE0001 is not in the product list. Nothing was saved.");
    EXPECT_EQ(count(db(), "SWorkEffort"), 0);
    // Cones before a product: the conversion warns.
    type(f, "TxtProductID", "");
    // With the product box empty there is no weight to convert with, so the warning comes from
    // typing the cones, before any save.
    type(f, "TxtQuanToProd", "5");
    EXPECT_EQ(lastBox().text, "You must fill Product ID first");
    // The party look-up that finds nothing empties the id.
    type(f, "TxtAssignTo", "NOBODY");
    EXPECT_EQ(lastBox().text, "Data Not Found ");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "");
    // Lot out of a work effort that is not saved asks nothing.
    type(f, "TxtWorkEffortID", "W00001");
    // A box with just an Ok button is a notice and not a Yes/No question, so no answer is queued
    // for it.
    click(f, "CmdLotOut");
    EXPECT_EQ(lastBox().buttons, platform::Buttons::Ok);
}

// The figures the planner types are read whole or refused saying why: nothing
// is saved, the window keeps what was typed; a figure held is saved as read.
TEST_F(PlanningWindow, TypedFiguresAreReadWholeOrRefusedSayingWhy) {
    auto* f = openPlanning();
    // Puts the window back to a state that would save. The product precedes the cones so that they
    // convert, and the cheese box then holds 25 until a case types over it.
    auto fill = [&] {
        type(f, "TxtFixedAss", kMachine);
        type(f, "TxtProductID", kP1);
        type(f, "TxtQuanToProd", "100");
    };
    struct Box {
        const char* name;
        // The text each refusal must begin with. It is compared letter for letter, so it follows
        // the spelling the window uses.
        const char* caption;
    };
    const Box boxes[] = {{"TxtQuanToProd", "Quantiy To Produced(Cones)"},
                         {"TxtQuanToProdCH", "Quantiy To Produced (CH)"}};
    struct Extra {
        const char* typed;
        // The ending expected after the caption; null stands for the longer text about the decimal
        // point and group separators.
        const char* why;
    };
    // Shared by "1,500" and the refused entries of the common table, where it is the wording
    // handed to refusedAs.
    const QString comma = QStringLiteral(
        " must be a number: the decimal point is \".\" and a figure has no group separators (12.5, 1500).");
    const Extra extras[] = {
        {"12 kg", " must be a number."}, {"1,500", nullptr}, {"-4", " must not be below 0."}};
    // Repeated under each desktop language because a locale may read a comma as a decimal point or
    // as a group separator. The outcome must be the same under all of them.
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        for (const Box& b : boxes) {
            const QString caption = QString::fromLatin1(b.caption);
            // Runs one refused entry: fill the window, spoil one box, try to save, then check the
            // message, the text left in the box and that the window is still open as a new entry.
            // The message check is passed in because the table and the extras word theirs
            // differently.
            auto refused = [&](const QString& typed, const std::function<bool(const QString&)>& told) {
                SCOPED_TRACE(testing::Message()
                             << language.name().toStdString() << " " << b.name << " " << typed.toStdString());
                // Filled anew for each entry, since the one before left its bad text in the box.
                // Without this, a case for the cheese box could be refused over the cones instead.
                fill();
                type(f, b.name, typed);
                click(f, "CmdUpdate");
                EXPECT_TRUE(told(lastBox().text)) << lastBox().text.toStdString();
                EXPECT_EQ(text(f, b.name), typed);
                EXPECT_EQ(f->mode(), FrmProdctionControl::Mode::New);
                EXPECT_FALSE(f->isUnloaded());
            };
            // Entries marked Held are figures the window accepts, so they are passed over here.
            for (const testsupport::TypedQuantity& q : testsupport::kTypedQuantities)
                if (q.outcome != testsupport::TypedQuantity::Outcome::Held)
                    refused(QString::fromLatin1(q.typed), [&](const QString& told) {
                        return told.startsWith(caption) && q.refusedAs(told, caption + comma);
                    });
            for (const Extra& x : extras)
                refused(QString::fromLatin1(x.typed), [&](const QString& told) {
                    return told == caption + (x.why ? QString::fromLatin1(x.why) : comma);
                });
        }
    }
    // Checked once after all the refusals: a single save that slipped through would leave rows
    // behind or move the count off 1000.
    EXPECT_EQ(count(db(), "SWorkEffort"), 0);
    EXPECT_EQ(inProduce(db(), kP1), 1000.0);

    // Figures held are saved as read.
    fill();
    // Blanks around a figure are dropped, so " 12 " counts as 12 cones and shows 12 / 4 = 3
    // cheeses.
    type(f, "TxtQuanToProd", " 12 ");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "3");
    // Typed after the cones, so it replaces the converted 3. The two figures are stored
    // independently: 12 cones stay 12, and 1.23456 cheeses are kept to four decimals as 1.2346.
    type(f, "TxtQuanToProdCH", "1.23456");
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    EXPECT_EQ(db().value("SELECT QtyToProduce FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDouble(),
              12.0);
    EXPECT_EQ(db().value("SELECT Ch FROM SWorkEffort WHERE WorkEffortID = 'B00001'").toDouble(), 1.2346);
    EXPECT_EQ(inProduce(db(), kP1), 1012.0);
}

// Cones typed convert with the product's weights in whole grams, and what the
// cheese box shows is what the save stores.
TEST_F(PlanningWindow, TheCheesesShownAreTheCheesesSaved) {
    // A weight with half a gram tells the roundings apart. Taken as 62 g, 100 cones weigh 6200 g
    // and give 6.2 cheeses of 1000 g; 62.5 would give 6.25 and 63 would give 6.3.
    db().exec("UPDATE SProduct SET Berat = 62.5 WHERE ProductID = ?", {kP2});
    auto* f = openPlanning();
    type(f, "TxtFixedAss", kMachine);
    type(f, "TxtProductID", kP2);
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        type(f, "TxtQuanToProd", "100");
        EXPECT_EQ(text(f, "TxtQuanToProdCH"), "6.2");
        // At this size a locale's grouping would show, for instance as 62,000, and the save would
        // then refuse the window's own figure.
        type(f, "TxtQuanToProd", "1000000");
        EXPECT_EQ(text(f, "TxtQuanToProdCH"), "62000") << "plain digits, no grouping";
        // Cones that are no figure yet convert to no cheeses.
        type(f, "TxtQuanToProd", "1,5");
        EXPECT_EQ(text(f, "TxtQuanToProdCH"), "");
    }
    // The loop ends with "1,5" in the box, so a readable figure has to be typed before the save.
    type(f, "TxtQuanToProd", "100");
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    EXPECT_EQ(db().value("SELECT QtyToProduceChis FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDouble(),
              6.2);
}

// Covers opening the window with a lot already given: the prefill happens before the window is
// shown, and showing it must keep the given id and cheeses instead of starting on the next free
// id.
TEST_F(PlanningWindow, PrefillFromALot) {
    // Obtains the form without showing it, which leaves room to prefill it first.
    auto* f = windows().form<FrmProdctionControl>(QStringLiteral("FrmProdctionControl"));
    ASSERT_TRUE(f);
    f->prefillLot(kMachine, "W00420", kP2, 40, "Lot 420", "2", true);
    windows().showModeless(f);
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "W00420");
    EXPECT_EQ(text(f, "TxtProColor"), "RED");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "40");
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdUpdate");
    // The prefilled lot starts at 19:00 on the current day, where a window opened the ordinary way
    // offers 9:00.
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00420'").toDateTime(),
              QDateTime(kNow.date(), QTime(19, 0)));
    EXPECT_EQ(db().value("SELECT QtyToProduceChis FROM SWorkEffort WHERE WorkEffortID = 'W00420'").toDouble(),
              40.0);
}

TEST_F(PlanningWindow, EmptiedDatesAreFilledAgainAndASaveNeedsBoth) {
    auto* f = openPlanning();
    // The mouse click below needs the window really on screen, with its controls laid out.
    showOnScreen(f);
    auto* start = control<QDateTimeEdit>(f, "TxtSchedStart");
    auto* comp = control<QDateTimeEdit>(f, "TxtSchedComp");
    // Leaves both date pickers alone, so the save that follows can fail on nothing but the dates.
    auto fill = [&] {
        type(f, "TxtFixedAss", kMachine);
        type(f, "TxtProductID", kP1);
        type(f, "TxtQuanToProd", "100");
    };
    // Typing the id goes through ids shorter than six characters: the boxes and both pickers empty.
    type(f, "TxtWorkEffortID", "W00001");
    EXPECT_EQ(start->date(), planning::kNoDate);
    EXPECT_EQ(comp->date(), planning::kNoDate);

    // An empty picker's calendar opens at this month, not in 1900.
    QTest::mouseClick(comp, Qt::LeftButton, {}, QPoint(comp->width() - 6, comp->height() / 2));
    QCalendarWidget* calendar = comp->calendarWidget();
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), kNow.date().year());
    EXPECT_EQ(calendar->monthShown(), kNow.date().month());
    // The popup is a window of its own and would otherwise stay open over the steps that follow.
    calendar->window()->hide();
    EXPECT_EQ(comp->date(), planning::kNoDate) << "opening the calendar picks no day";

    fill();
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "You must fill Sched Start Date and Sched Comp Date. Nothing was saved.");
    EXPECT_EQ(count(db(), "SWorkEffort"), 0);

    // One picker filled is not enough; an activation fills the empty one with today.
    start->setDate(QDate(2026, 2, 12));
    // Emptied after the start is set, because setting the start fills the completion too. In the
    // other order both pickers would hold a date and the save would go through.
    comp->setDate(planning::kNoDate);
    click(f, "CmdUpdate");
    EXPECT_EQ(count(db(), "SWorkEffort"), 0);
    f->activate();
    EXPECT_EQ(start->date(), QDate(2026, 2, 12)) << "a picked date stays";
    EXPECT_EQ(comp->date(), kNow.date());
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdUpdate");
    // Counts the stage rows, which point to their parent through PartOfWorkEffort; the parent
    // itself is not among the four.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort WHERE Startdate IS NOT NULL AND CompleteDate IS "
                         "NOT NULL AND PartOfWorkEffort = 'W00001'")
                  .toInt(),
              4);
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00001'").toDateTime(),
              QDateTime(QDate(2026, 2, 12), QTime(9, 0)))
        << "dyeing control lists the job";
}

// An activation fills a picker the clerk is typing into with today, as it
// fills an empty one: the typed text goes with it, and Tab keeps today.
TEST_F(PlanningWindow, AnActivationReplacesADateBeingTyped) {
    auto* f = openPlanning();
    showOnScreen(f);
    auto* start = control<QDateTimeEdit>(f, "TxtSchedStart");
    type(f, "TxtWorkEffortID", "W00001");
    ASSERT_EQ(start->date(), planning::kNoDate);
    ASSERT_TRUE(tabInto(f, "TxtSchedStart"));
    // Day and month are typed but the year is not touched, so the edit is still in progress when
    // the activation comes.
    QTest::keyClicks(f->focusWidget(), "0412");
    f->activate();
    EXPECT_EQ(start->date(), kNow.date());
    EXPECT_EQ(start->text(), kNow.date().toString("dd/MM/yyyy"));
    // Focus may rest on the picker or on the line edit inside it, and both count as being in the
    // picker.
    auto inStart = [&] { return f->focusWidget() == start || start->isAncestorOf(f->focusWidget()); };
    // Tab steps through day, month and year before it leaves the picker. The limit of four presses
    // makes a picker that holds the focus fail the next check instead of looping for ever.
    for (int i = 0; i < 4 && inStart(); ++i)
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(inStart());
    EXPECT_EQ(start->date(), kNow.date());
}

// Covers a save made on outdated data from both sides: it is refused while the stored row differs
// from what was shown, and once the window has reloaded it writes only what the planner altered.
TEST_F(PlanningWindow, AChangeKeepsWhatTheStagesAndOthersWroteSinceItWasShown) {
    // Created directly in the database, so that the window loads it as an existing work effort.
    planning::createWorkEffort(db(), fixtureInput(), kUser);
    auto* f = openPlanning();
    // Typing the id loads the row, and what is read at this moment is what the later save is
    // compared with.
    type(f, "TxtWorkEffortID", "W00001");
    ASSERT_EQ(f->mode(), FrmProdctionControl::Mode::Existing);

    // Meanwhile the warehouse closes the job and another planner rewrites the description and date.
    db().exec("UPDATE SWorkEffort SET QtyProduced = 96, QtyRejected = 4, QtyProducedCHIS = 24, "
              "QtyRejectedChis = 1, TTLDollarsAllowed = 50, TTLHoursAllowed = 7, Finish = 1 "
              "WHERE WorkEffortID = 'W00001'");
    auto other = fixtureInput("W00001", false);
    other.description = QStringLiteral("Rush order");
    other.schedComp = QDate(2026, 2, 25);
    planning::changeWorkEffort(db(), other);

    // The window read the work effort before: its save is refused, and it shows what is stored now.
    type(f, "TxtQtyOrder", "130");
    click(f, "CmdUpdate");
    EXPECT_TRUE(lastBox().text.startsWith("Another user changed work effort W00001 meanwhile"));
    EXPECT_EQ(db().value("SELECT QtyOrder FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(), "120");
    EXPECT_EQ(control<QPlainTextEdit>(f, "TxtDesc")->toPlainText(), "Rush order");
    // Saved again on what the planner now sees, the order quantity alone is the planner's.
    type(f, "TxtQtyOrder", "130");
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    const db::Result w =
        db().query("SELECT QtyProduced, QtyRejected, QtyProducedCHIS, QtyRejectedChis, TTLDollarsAllowed, "
                   "TTLHoursAllowed, Description, SchedCompDate, QtyOrder FROM SWorkEffort "
                   "WHERE WorkEffortID = 'W00001'");
    // The produced, rejected and allowed figures come from the warehouse update and must come
    // through the planner's save untouched.
    EXPECT_EQ(w.at(0, 0).toDouble(), 96);
    EXPECT_EQ(w.at(0, 1).toDouble(), 4);
    EXPECT_EQ(w.at(0, 2).toDouble(), 24);
    EXPECT_EQ(w.at(0, 3).toDouble(), 1);
    EXPECT_EQ(w.at(0, 4).toDouble(), 50);
    EXPECT_EQ(w.at(0, 5).toDouble(), 7);
    EXPECT_EQ(w.at(0, 6).toString(), "Rush order");
    EXPECT_EQ(w.at(0, 7).toDateTime().date(), QDate(2026, 2, 25));
    EXPECT_EQ(w.at(0, 8).toString(), "130");

    // What the planner changes is written.
    type(f, "TxtWorkEffortID", "W00001");
    control<QPlainTextEdit>(f, "TxtDesc")->setPlainText("Two shifts");
    control<QDateTimeEdit>(f, "TxtSchedComp")->setDate(QDate(2026, 3, 2));
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    EXPECT_EQ(db().value("SELECT Description FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
              "Two shifts");
    EXPECT_EQ(
        db().value("SELECT SchedCompDate FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDateTime().date(),
        QDate(2026, 3, 2));
    EXPECT_EQ(db().value("SELECT QtyProduced FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDouble(), 96);
}

// The cheese box depends on both cones and product, so changing either converts again. For a
// stored work effort the saved figure counts instead, as it may have been typed by hand.
TEST_F(PlanningWindow, CheesesFollowAProductChangedAfterTheCones) {
    db().exec("UPDATE SProduct SET Berat = 500 WHERE ProductID = ?", {kP2});
    auto* f = openPlanning();
    type(f, "TxtFixedAss", kMachine);
    type(f, "TxtProductID", kP1);
    type(f, "TxtQuanToProd", "100");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "25");
    // Cones that are no figure give no cheeses, never those of the number they start with.
    for (const char* typed : {"100,5", "100 kg", "1,500", "1e400"}) {
        type(f, "TxtQuanToProd", typed);
        EXPECT_EQ(text(f, "TxtQuanToProdCH"), "") << typed;
        // Typing the product again sets off the conversion from the other side, which must leave
        // the box empty as well.
        type(f, "TxtProductID", kP1);
        EXPECT_EQ(text(f, "TxtQuanToProdCH"), "") << typed << ", the product read again";
    }
    type(f, "TxtQuanToProd", "100");
    // The cones are typed before the product changes: 100 cones at 500 g make 50 cheeses, where
    // kP1 gave 25.
    type(f, "TxtProductID", kP2);
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "50");
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdUpdate");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort WHERE QtyToProduceChis = 50").toInt(), 5)
        << "the parent and all four stages";

    // A stored work effort shows its stored cheeses, not a conversion.
    db().exec("UPDATE SWorkEffort SET QtyToProduceChis = 48 WHERE WorkEffortID = 'W00001'");
    f = openPlanning();
    type(f, "TxtWorkEffortID", "W00001");
    EXPECT_EQ(text(f, "TxtProductID"), kP2);
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "48");
}

// Two planners on one database, each with the planning window on a connection of its own.
class PlanningClerks : public testsupport::TwoClerksTest {
protected:
    // Builds its own small data set instead of the seed, and the counts in production start
    // without the 1000 of the other fixture. Both clerks get the same clock and user, so they
    // differ in nothing but their connection and windows.
    PlanningClerks() {
        addProduct(db(), kP1);
        addProduct(db(), kP2);
        db().exec("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES (?, 'Jet dyer 7')", {kMachine});
        planning::createWorkEffort(db(), fixtureInput(), kUser);
        for (auto* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(kNow);
            signInAs(*c, "pc1", "PC", "1");
            if (!c->windows().isRegistered(QStringLiteral("FrmProdutionList")))
                core::registerWindow<OpenListStandIn>(c->ctx(), QStringLiteral("FrmProdutionList"));
        }
    }
    // Typing the id loads the work effort, so this call fixes the moment from which another
    // clerk's change counts as made meanwhile.
    static FrmProdctionControl* openOn(testsupport::TestApp& clerk, const QString& id) {
        clerk.windows().showModeless(QStringLiteral("FrmProdctionControl"));
        auto* f = clerk.windows().existing<FrmProdctionControl>(QStringLiteral("FrmProdctionControl"));
        type(f, "TxtWorkEffortID", id);
        return f;
    }
};

// Both windows load W00001 before B saves, which makes A's copy outdated. Had A's new product been
// written over B's 120 cones, the counts of the two products would no longer match the stored work
// effort.
TEST_F(PlanningClerks, AChangeNeverWritesOverAnotherPlannersChange) {
    auto* a = openOn(clerkA(), "W00001");
    auto* b = openOn(clerkB(), "W00001");
    ASSERT_EQ(a->mode(), FrmProdctionControl::Mode::Existing);
    type(b, "TxtQuanToProd", "120");
    clerkB().ui().expectMessage(platform::Answer::No);
    click(b, "CmdUpdate");
    ASSERT_EQ(inProduce(db(), kP1), 120.0);

    // No answer is queued, because the save is expected to be refused before it asks whether to
    // continue.
    type(a, "TxtProductID", kP2);
    click(a, "CmdUpdate");
    EXPECT_EQ(lastBox().text,
              "Another user changed work effort W00001 meanwhile: nothing was saved. The window "
              "now shows it as it is stored.");
    EXPECT_EQ(inProduce(db(), kP1), 120.0) << "B's cones stay with B's product";
    EXPECT_EQ(inProduce(db(), kP2), 0.0);
    EXPECT_EQ(text(a, "TxtQuanToProd"), "120") << "A's window shows the work effort as it is stored";
    EXPECT_EQ(text(a, "TxtProductID"), kP1);
    const auto found = datagen::checkConsistency(db());
    EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();

    // A's change on what A now sees is A's decision.
    type(a, "TxtProductID", kP2);
    ui().expectMessage(platform::Answer::No);
    click(a, "CmdUpdate");
    // On the second try the whole 120 moves from one product to the other, so the first falls to
    // nothing and the second takes it all.
    EXPECT_EQ(inProduce(db(), kP1), 0.0);
    EXPECT_EQ(inProduce(db(), kP2), 120.0);
}

// A dyeing start repaired (the start-date repair window) while a planner has the
// work effort open: the planner's save writes what the planner changed and
// keeps the repair; a start the planner changed too is refused.
TEST_F(PlanningClerks, ARepairedDyeingStartSurvivesAPlannersSave) {
    struct Case {
        const char* change;
        std::function<void(FrmProdctionControl*)> work;
        // True where the planner edits the start itself, the value that the repair also changes;
        // edits to other figures can stand beside the repair.
        bool refused;
    };
    const Case cases[] = {
        {"a new order quantity", [](FrmProdctionControl* a) { type(a, "TxtQtyOrder", "150"); }, false},
        {"new cheeses", [](FrmProdctionControl* a) { type(a, "TxtQuanToProdCH", "30"); }, false},
        {"a new start day",
         [](FrmProdctionControl* a) {
             control<QDateTimeEdit>(a, "TxtSchedStart")->setDate(QDate(2026, 2, 25));
         },
         true},
        {"a new start time",
         [](FrmProdctionControl* a) { control<QTimeEdit>(a, "Picker_DateTime")->setTime(QTime(19, 0)); },
         true},
    };
    // The repaired start falls on clerk B's current day but at 9:00, not at the 7:30 the clock is
    // set to.
    const QDateTime repairedTo(QDate(2026, 2, 20), QTime(9, 0));
    clerkB().clock().setNow(QDateTime(repairedTo.date(), QTime(7, 30)));
    // Raised before its first use, so the cases run on W00002 to W00005 and W00001 from the
    // fixture is left alone.
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QString id = QStringLiteral("W0000%1").arg(++n);
        const QString dyeing = QStringLiteral("A0000%1").arg(n);
        // Each case has a day of its own, from the 14th to the 17th. The repair works on a range
        // of dates, so it meets this case's job and not the earlier ones, already moved to the
        // 20th.
        const QDate planned(2026, 2, 12 + n);
        planning::createWorkEffort(db(), fixtureInput(id, false), kUser);
        // The dyeing start was moved by an earlier change; the parent keeps the day it was planned for.
        auto moved = fixtureInput(id, false);
        moved.schedStart = planned;
        // Tells the change which start the planner had been shown, so that moving it to the
        // planned day is taken as an ordinary edit.
        moved.shownSchedStart = fixtureInput().schedStart;
        planning::changeWorkEffort(db(), moved);

        // Opened before the repair runs, so A's window still holds the start that the repair is
        // about to replace.
        auto* a = openOn(clerkA(), id);
        ASSERT_EQ(a->mode(), FrmProdctionControl::Mode::Existing);
        auto* repair = open(clerkB(), "CompareDataBase");
        // Both ends of the range are set to the same day to confine the repair to this job.
        control<QDateTimeEdit>(repair, "DTPicker1")->setDate(planned);
        control<QDateTimeEdit>(repair, "DTPicker2")->setDate(planned);
        click(repair, "CmdProses");
        EXPECT_EQ(lastBox(clerkB()).text, "Finish");
        repair->forceUnload();
        expectConsistent(db());

        c.work(a);
        if (!c.refused) clerkA().ui().expectMessage(platform::Answer::No);
        click(a, "CmdUpdate");
        const auto stored = [&](const QString& column, const QString& row) {
            return db().value(QStringLiteral("SELECT %1 FROM SWorkEffort WHERE WorkEffortID = ?").arg(column),
                              {row});
        };
        EXPECT_EQ(stored("SchedStartDate", dyeing).toDateTime(), repairedTo) << "the repair stays";
        if (c.refused) {
            EXPECT_EQ(lastBox(clerkA()).text,
                      QStringLiteral("Another user changed work effort %1 meanwhile: nothing was saved. The "
                                     "window now shows it as it is stored.")
                          .arg(id));
            // A refusal leaves the window open with the reloaded work effort, so it is closed here
            // to give the next case a fresh one. After a save answered with No this is not needed.
            a->forceUnload();
        } else {
            EXPECT_EQ(lastBox(clerkA()).text, "Work Effort Updated, Continue....?");
        }
        // Comparing the pointers works because c refers to an element of the same array. Only the
        // first case changes the order quantity and only the second the cheeses, so elsewhere the
        // original 120 and 25 must remain.
        EXPECT_EQ(stored("QtyOrder", id).toString(), c.change == cases[0].change ? "150" : "120");
        EXPECT_EQ(stored("Ch", dyeing).toDouble(), c.change == cases[1].change ? 30.0 : 25.0);
        expectConsistent(db());
    }
}

// The special mark compares the work effort as the special window shows it.
TEST_F(PlanningClerks, TheSpecialMarkIsNotSetOnAWorkEffortChangedMeanwhile) {
    // The special window reads the work effort before B saves, so its first attempt to mark rests
    // on outdated data.
    auto* a = open(clerkA(), "FrmWEKhusus");
    type(a, "TxtWorkEffortID", "W00001");
    auto* b = openOn(clerkB(), "W00001");
    type(b, "TxtQtyOrder", "150");
    clerkB().ui().expectMessage(platform::Answer::No);
    click(b, "CmdUpdate");

    const auto marked = [&] {
        return db().value("SELECT COUNT(*) FROM SWorkEffort WHERE Khusus = 1").toInt();
    };
    click(a, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Another user changed work effort W00001 meanwhile: nothing was saved. The "
                              "window now shows it as it is stored.");
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(text(a, "TxtQtyOrder"), "150") << "the work effort as it now stands";
    // The refusal reloaded the window, so the same click now agrees with the stored row and marks
    // the parent with its four stages.
    click(a, "CmdUpdate");
    EXPECT_EQ(marked(), 5);
}

} // namespace
