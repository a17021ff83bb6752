/*
 * Records defect findings for a dyed lot, and can return the lot instead. A look-up tests the
 * lot's assignment to the session's division and offers to take back a hand-over; Update then
 * passes the id, kind and value to recordDefect, or the id to returnLot. Unlike the intake window
 * it keeps no admitted id: Update reads the box afresh and leaves the checks to those functions.
 * Both the look-up and Update end in clearFinding when the window should start over.
 */
#include "dyeinginspection/FrmDyeingIns_Masalah.h"

#include "controls/ButtonEx.h"
#include "dyeinginspection/Defects.h"
#include "dyeinginspection/FrmDyeingIns.h"
#include "dyeinginspection/Intake.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace dyeing {

FrmDyeingIns_Masalah::FrmDyeingIns_Masalah(core::AppContext& ctx) : InspectionFrame(ctx) {
    setObjectName(QStringLiteral("FrmDyeingIns_Masalah"));
}

void FrmDyeingIns_Masalah::onLoad() {
    // Each row's boxes are made as the frame reaches that row, so Tab takes them in their place.
    buildSkeleton(
        [&](QGridLayout* g, int row) {
            Cmb_Pilih = new QComboBox(this);
            Cmb_Pilih->setObjectName(QStringLiteral("Cmb_Pilih"));
            // Editable so that a prompt can stand in the box. Whatever text is there at Update
            // goes to recordDefect, which refuses it unless it is exactly one of the listed kinds.
            Cmb_Pilih->setEditable(true);
            Cmb_Pilih->setInsertPolicy(QComboBox::NoInsert);
            Cmb_Pilih->addItems(defectKindNames());
            // Must follow addItems: filling an empty box selects its first item and shows that
            // text, which would look like a chosen kind.
            Cmb_Pilih->setEditText(kKindPrompt);
            Txt_Ket = new QLineEdit(this);
            Txt_Ket->setObjectName(QStringLiteral("Txt_Ket"));
            Txt_Ket->setMaxLength(20);
            g->addWidget(Cmb_Pilih, row, 2, 1, 2);
            g->addWidget(Txt_Ket, row, 4);
        },
        [&](QGridLayout* g, int& row) {
            Txt_ProductID = new QLineEdit(this);
            Txt_ProductID->setObjectName(QStringLiteral("Txt_ProductID"));
            Txt_ProductID->setMaxLength(20);
            g->addWidget(Txt_ProductID, row, 1);
            ++row;
        });
    setWindowTitle(QStringLiteral("FrmProdctionActivUPdate - For ") + ctx_.session.CurrentDivision);
    // Only a choice from the list asks; typed text asks nothing. The box itself would take typed
    // text that spells an item as that item chosen (on Enter or on leaving the box), so those two
    // signals of its text no longer reach it, and Enter does nothing there.
    connect(Cmb_Pilih, qOverload<int>(&QComboBox::activated), this, [this](int i) { kindChosen(i); });
    // activated also fires when the item already selected is picked again, so picking Fastness
    // twice asks twice; texts set by code do not fire it.
    QLineEdit* typed = Cmb_Pilih->lineEdit();
    disconnect(typed, &QLineEdit::editingFinished, Cmb_Pilih, nullptr);
    disconnect(typed, &QLineEdit::returnPressed, Cmb_Pilih, nullptr);
    // Returning true swallows the key press, for the main Enter key and the keypad one; other keys
    // and events pass through.
    typed->installEventFilter(new platform::FunctionFilter(this, [](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }));
}

// Fills Txt_Ket for the two kinds that take an answer, with exactly the words checkFinding
// accepts. The names must match the table of kinds letter for letter, or the question is not
// asked. For other kinds the value box is left as it is.
void FrmDyeingIns_Masalah::kindChosen(int index) {
    const QString kind = Cmb_Pilih->itemText(index);
    QString question;
    if (kind == QLatin1String("Fastness"))
        question = QStringLiteral("FASTNESS OK ..? ");
    else if (kind == QLatin1String("Cek Dalam CH"))
        question = QStringLiteral("Cek Dalam CH OK ..? ");
    else
        return;
    const platform::Answer a = ctx_.ui.message(question, QStringLiteral("Konfirmasi"),
                                               platform::Icon::Question, platform::Buttons::YesNo);
    // Any answer but Yes becomes "NO".
    Txt_Ket->setText(a == platform::Answer::Yes ? QStringLiteral("OK") : QStringLiteral("NO"));
}

// Sets the prompt as plain edit text, which selects no item and so triggers no question.
void FrmDyeingIns_Masalah::clearFinding() {
    bersih();
    Txt_Ket->clear();
    Cmb_Pilih->setEditText(kKindPromptCleared);
}

// Runs in three steps: find the lot, show it, then settle an earlier hand-over. An id under six
// characters clears the window without a query, since it cannot be five digits with something
// before them.
void FrmDyeingIns_Masalah::lookUp() {
    const QString id = TxtWorkEffortID->text();
    if (id.size() < 6) {
        clearFinding();
        return;
    }
    try {
        // Reuses the gate's result type but not the gate. Two things are needed for Admitted: an
        // assignment of this id to the session's division, and a stage that loadStage finds.
        // Missing either gives the same refusal and the same message.
        const IntakeGateResult g = [&] {
            // The defect window shows a lot whatever its material and intakes: only its assignment counts.
            IntakeGateResult r;
            const QVariant party = ctx_.db.value(
                QStringLiteral(
                    "SELECT a.PartyID FROM SWorkEffort w INNER JOIN SWorkEffortPartyAssignment a ON "
                    "a.WorkEffortID = w.WorkEffortID WHERE w.WorkEffortID = ? AND a.PartyID = ?"),
                {id, ctx_.session.CurrentDivisionID.trimmed()});
            // An invalid value means that the query found no row, so the id is unknown or not
            // assigned to this division.
            if (!party.isValid()) {
                r.kind = IntakeGateResult::Kind::Refused;
                return r;
            }
            if (auto s = production::loadStage(ctx_.db, id)) {
                r.stage = *s;
                r.kind = IntakeGateResult::Kind::Admitted;
            } else {
                r.kind = IntakeGateResult::Kind::Refused;
            }
            return r;
        }();
        if (g.kind == IntakeGateResult::Kind::Refused) {
            clearLot();
            ctx_.ui.message(kDataNotFound, QStringLiteral("Error"), platform::Icon::Exclamation);
            return;
        }
        // The level decides only whether the boxes are filled; the hand-over check below runs for
        // every level.
        if (levelOf() == 2) fillText(g.stage);
        const QString stored = g.stage.workEffortId;
        // With no register row there is nothing to ask, and the lot stays on screen ready for a
        // finding.
        if (handOverRows(ctx_.db, stored) == 0) return;
        // Yes deletes one register row at once, without waiting for Update. Any other answer
        // leaves the register alone and clears the window.
        if (ctx_.ui.message(QStringLiteral("Data Sudah Pernah dikirim, update lagi ?"), {},
                            platform::Icon::Question, platform::Buttons::YesNo) == platform::Answer::Yes)
            takeBackHandOver(ctx_.db, stored);
        else
            clearFinding();
    } catch (const db::Error& dbError) {
        clearLot();
        ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                        QStringLiteral("Error"), platform::Icon::Exclamation);
    }
}

// Works on the id as it stands in the box, with or without a look-up before it. The copy taken
// here keeps the id usable in the error text whatever happens to the box.
void FrmDyeingIns_Masalah::update() {
    const QString id = TxtWorkEffortID->text();
    if (id.isEmpty()) {
        ctx_.ui.message(kMustFill, QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
        return;
    }
    if (Opt1->isChecked()) {
        // A return is chosen for one Update, never for the ones after it.
        Opt1->setChecked(false);
        // A return that is refused, declined or failed leaves the finding's boxes filled;
        // returnLot has already told the user why or asked.
        if (returnLot(ctx_, id, startDate())) clearFinding();
        return;
    }
    DefectRecorded done;
    try {
        // The kind and value go in as typed. On a refusal or database error the boxes keep their
        // contents for another try.
        done = recordDefect(ctx_.db, {id, Cmb_Pilih->currentText(), Txt_Ket->text(), ctx_.clock.now()});
    } catch (const Refused& r) {
        showRefusal(ctx_, r.refusal());
        return;
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The finding for %1 was not saved: the database refused it. Nothing was "
                               "written.")
                    .arg(id.trimmed())),
            QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // The log row is already saved here, so entering the same finding again after the intake would
    // add a second one.
    if (done.intakeId == 0) {
        // Logged, but the lot has no intake to take the value.
        ctx_.ui.message(kNoIntake, QStringLiteral("Error"), platform::Icon::Exclamation);
        clearFinding();
        TxtWorkEffortID->clear();
        return;
    }
    // Shows the product that was stored with the finding while the question is open; it may come
    // from the lot's production or from its intake.
    Txt_ProductID->setText(done.productId);
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"),
                        QStringLiteral("Kestrova Consulting"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    clearFinding();
}

} // namespace dyeing
