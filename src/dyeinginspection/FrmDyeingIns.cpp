/*
 * Takes a dyed lot in, or returns it to production, in two steps: the look-up passes the typed id
 * through the intake gate, and Update posts for the id that was admitted. The members admitted_
 * and intakeSeen_ carry the gate's result from one step to the other, and forget() drops them
 * whenever a look-up fails or an Update succeeds. Posting is left to postIntake and postLotReturn;
 * this code gathers the boxes, asks the questions and reports refusals and database errors. The
 * return functions are free functions because the defect window uses returnLot too.
 */
#include "dyeinginspection/FrmDyeingIns.h"

#include "controls/ButtonEx.h"
#include "dyeinginspection/Intake.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace dyeing {

FrmDyeingIns::FrmDyeingIns(core::AppContext& ctx) : InspectionFrame(ctx) {
    setObjectName(QStringLiteral("FrmDyeingIns"));
}

// Builds the boxes first and then fills the lists from the database, so a failed read still leaves
// a complete window.
void FrmDyeingIns::onLoad() {
    // The blank first entry means nothing chosen; update() relies on it to notice a missing
    // inspector name.
    auto list = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false); // only listed entries can be chosen
        c->addItem(QString());
        return c;
    };
    // Starts at "0", so a box left alone hands "0" to the intake rather than an empty text.
    auto quantity = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(20);
        e->setAlignment(Qt::AlignRight);
        e->setText(QStringLiteral("0"));
        return e;
    };
    // The window's rows are made as the frame reaches them, so Tab takes them in their place.
    buildSkeleton([](QGridLayout*, int) {},
                  [&](QGridLayout* g, int& row) {
                      // These members are null until the frame runs this callback, and the queries
                      // further down add items to them. The row counter is shared with the frame:
                      // each of the three rows must end by advancing it, or the next one lands on
                      // the same grid line.
                      Cmb_Nama = list("Cmb_Nama");
                      Txt_BclassQty = quantity("Txt_BclassQty");
                      Cmb_BClass = list("Cmb_BClass");
                      Txt_WasteQty = quantity("Txt_WasteQty");
                      Cmb_Waste = list("Cmb_Waste");
                      g->addWidget(new QLabel(QStringLiteral("Name"), this), row, 0);
                      g->addWidget(Cmb_Nama, row, 1);
                      ++row;
                      g->addWidget(new QLabel(QStringLiteral("BClass Qty"), this), row, 0);
                      g->addWidget(Txt_BclassQty, row, 1);
                      g->addWidget(new QLabel(QStringLiteral("Code"), this), row, 3);
                      g->addWidget(Cmb_BClass, row, 4);
                      ++row;
                      g->addWidget(new QLabel(QStringLiteral("Waste Qty"), this), row, 0);
                      g->addWidget(Txt_WasteQty, row, 1);
                      g->addWidget(new QLabel(QStringLiteral("Code"), this), row, 3);
                      g->addWidget(Cmb_Waste, row, 4);
                      ++row;
                  });
    setWindowTitle(QStringLiteral("Form Dyeing Inspeksi Masuk - For ") + ctx_.session.CurrentDivision);
    // The lists are read one after another, and the first error skips the rest, leaving those with
    // their blank entry. Without inspector names an intake cannot pass update(), but a return
    // needs no name.
    try {
        for (const auto& [combo, group] :
             {std::pair{Cmb_BClass, "BCLASS_DY"}, std::pair{Cmb_Waste, "WASTE_DY"}}) {
            const db::Result r = ctx_.db.query(
                QStringLiteral("SELECT Kode FROM Code WHERE Grup = ? AND Kode IS NOT NULL ORDER BY Kode"),
                {QString::fromLatin1(group)});
            for (int i = 0; i < r.size(); ++i)
                combo->addItem(r.at(i, 0).toString());
        }
        // Status is one character: compared as text, as the user list has always been read.
        const db::Result u = ctx_.db.query(
            QStringLiteral("SELECT UserID FROM TblUser WHERE divisi = ? AND Status > ? ORDER BY UserID"),
            {QStringLiteral("dyeing"), QStringLiteral("1")});
        for (int i = 0; i < u.size(); ++i)
            Cmb_Nama->addItem(u.at(i, 0).toString());
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(dbError, QStringLiteral("The code and inspector lists cannot be read.")),
            QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    CmdUpdate->setEnabled(false); // until the gate admits a lot
}

// Undoes what an admission sets: the id, the intake seen and the Update button go together, so the
// button is not left on without a lot behind it. The boxes are not touched; callers clear them
// separately.
void FrmDyeingIns::forget() {
    admitted_.clear();
    intakeSeen_ = 0;
    CmdUpdate->setEnabled(false);
}

// Each outcome but Admitted ends with forget(), so an id admitted earlier cannot be posted after a
// later look-up fails. Short and Silent clear the window without a message, Refused shows the
// gate's reason, and a database error is treated like a refusal with its own text.
void FrmDyeingIns::lookUp() {
    IntakeGateResult g;
    try {
        g = intakeGate(ctx_.db, TxtWorkEffortID->text(), ctx_.session.CurrentDivisionID);
    } catch (const db::Error& dbError) {
        forget();
        clearLot();
        ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                        QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    switch (g.kind) {
    case IntakeGateResult::Kind::Short:
        forget();
        bersih();
        return;
    case IntakeGateResult::Kind::Silent:
        forget();
        clearLot();
        return;
    case IntakeGateResult::Kind::Refused:
        // Nothing of the lot shown before stays to be posted under this id.
        forget();
        clearLot();
        showRefusal(ctx_, g.refusal);
        return;
    case IntakeGateResult::Kind::Admitted:
        break;
    }
    // An earlier intake does not block the lot: the inspector is told about it, and the admission
    // goes on.
    if (g.before)
        ctx_.ui.message(earlierIntakeText(TxtWorkEffortID->text(), *g.before), QStringLiteral("Confirm"),
                        platform::Icon::Information);
    fillText(g.stage);
    // Takes the id from the stage that was loaded, not from the box, so later edits of the box do
    // not change what Update posts.
    admitted_ = g.stage.workEffortId;
    intakeSeen_ = g.before ? g.before->id : 0;
    CmdUpdate->setEnabled(true);
}

// Hands the boxes over largely as text, leaving postIntake to judge them. On false the boxes and
// the admission stay as they were, so the inspector can correct an entry and press Update again.
bool FrmDyeingIns::saveIntake() {
    IntakeInput in;
    in.workEffortId = admitted_;
    // The intake that the look-up showed goes along with the post, 0 when there was none.
    in.intakeSeen = intakeSeen_;
    in.level = ctx_.session.CurrentDivisionID;
    in.productId = TxtProductID->text().trimmed();
    in.inspector = Cmb_Nama->currentText();
    in.bClassQty = Txt_BclassQty->text();
    in.bClassCode = Cmb_BClass->currentText();
    in.wasteQty = Txt_WasteQty->text();
    in.wasteCode = Cmb_Waste->currentText();
    in.description = TxtDesc->toPlainText();
    in.specialTerms = TxtSpec->text();
    in.stageBClass = TxtBClass->text();
    in.dollars = TxtDollar->text();
    in.hours = TxtHours->text();
    in.now = ctx_.clock.now();
    try {
        postIntake(ctx_.db, in);
    } catch (const Refused& r) {
        showRefusal(ctx_, r.refusal());
        return false;
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The intake of %1 was not saved: the database refused it. Nothing was "
                               "written.")
                    .arg(admitted_)),
            QStringLiteral("Error"), platform::Icon::Stop);
        return false;
    }
    return true;
}

// The counts in the question come from planLotReturn and serve the question alone: the plan is not
// passed on to the posting. A refusal or database error shows its own box and counts as not
// confirmed.
bool confirmReturn(core::AppContext& ctx, const QString& typedId) {
    LotReturn plan;
    try {
        plan = planLotReturn(ctx.db, typedId);
    } catch (const Refused& r) {
        showRefusal(ctx, r.refusal());
        return false;
    } catch (const db::Error& dbError) {
        ctx.ui.message(db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                       QStringLiteral("Error"), platform::Icon::Exclamation);
        return false;
    }
    const QString question =
        QStringLiteral(
            "Return lot %1 to production? Its %2 work efforts are reopened as \"Masalah\", and %3 stage "
            "reports and %4 hand-over rows are deleted.")
            .arg(plan.number)
            .arg(plan.workEfforts)
            .arg(plan.reports)
            .arg(plan.handOvers);
    // Anything other than Yes declines.
    return ctx.ui.message(question, QStringLiteral("Confirm"), platform::Icon::Question,
                          platform::Buttons::YesNo, 2) == platform::Answer::Yes;
}

// The single way to a return for both windows. The intake window passes its admitted id, the
// defect window the text of its box, which is why the error text trims it.
bool returnLot(core::AppContext& ctx, const QString& typedId, const QDate& masalahDate) {
    if (!confirmReturn(ctx, typedId)) return false;
    try {
        postLotReturn(ctx.db, typedId, masalahDate, ctx.clock.now());
    } catch (const Refused& r) {
        showRefusal(ctx, r.refusal());
        return false;
    } catch (const db::Error& dbError) {
        ctx.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The return of %1 was not saved: the database refused it. Nothing was "
                               "written.")
                    .arg(typedId.trimmed())),
            QStringLiteral("Error"), platform::Icon::Stop);
        return false;
    }
    return true;
}

bool FrmDyeingIns::saveReturn() {
    if (!returnLot(ctx_, admitted_, startDate())) return false;
    bersih();
    return true;
}

// Two kinds of Update share this path, chosen by Opt1: a return or an intake. The order of checks
// matters: the filled boxes first, then the admission, then the inspector's name, which is asked
// for an intake only.
void FrmDyeingIns::update() {
    if (TxtProductID->text().isEmpty() || TxtWorkEffortID->text().isEmpty()) {
        ctx_.ui.message(kMustFill, QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
        return;
    }
    if (admitted_.isEmpty()) return; // Update is off until the gate admits a lot
    if (!Opt1->isChecked() && Cmb_Nama->currentText().isEmpty()) {
        ctx_.ui.message(kNameMissing, QStringLiteral("Attention"), platform::Icon::Information);
        return;
    }
    // The choice is read before Opt1 is cleared below. After a declined return the lot is still
    // admitted, so pressing Update again means an intake unless Opt1 is chosen anew.
    const bool saved = Opt1->isChecked() ? saveReturn() : saveIntake();
    // A return is chosen for one Update, never for the ones after it.
    Opt1->setChecked(false);
    if (!saved) return;
    // Comes before the question, so the lot just posted is no longer admitted while the box is
    // open or after it.
    forget(); // taken in: a further intake needs the gate again
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"), QStringLiteral("Confirm"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    bersih();
}

} // namespace dyeing
