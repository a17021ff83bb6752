/*
 * Builds and drives the window that creates or changes a sub work effort and prints a range of
 * them. onLoad adds a material button, print boxes and command buttons to the common frame and
 * wires each to its action. save turns the boxes into a WorkEffortInput, refuses an id the window
 * has not admitted, and creates or changes the record according to shown_; success leads to
 * continueAfterSave, which closes the window or readies it for the next entry. newFinishDye_ links
 * the two: save reads it as the mode, continueAfterSave may set it anew.
 */
#include "planning/FrmProdctionControlSub.h"
#include "db/RowAsRead.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "report/ReportService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace planning {

FrmProdctionControlSub::FrmProdctionControlSub(core::AppContext& ctx) : WorkEffortFrame(ctx) {
    setObjectName(QStringLiteral("FrmProdctionControlSub"));
}

// Both ids pass through report::FormulaText and are filled in by a single arg call, so a "%2"
// typed in the first id is not taken for the second place marker. The SubWE condition leaves work
// efforts in the range that are not marked so out of the print.
QString FrmProdctionControlSub::printFormula(const QString& fromWe, const QString& toWe) {
    return QStringLiteral("{SWorkEffort.WorkEffortID} in %1 to %2 And {SWorkEffort.SubWE} = 1")
        .arg(report::FormulaText(fromWe), report::FormulaText(toWe));
}

// buildFrame has to come first: it hands back the grid, and the rows below are placed from the row
// counter it was given. The print frame, the label, the stretch row and the command buttons each
// take the next row, so a further row goes in with its own row++ at the wanted place.
void FrmProdctionControlSub::onLoad() {
    int row = 0;
    QGridLayout* g = buildFrame(row, 172);

    // The material comes from the code list only.
    TxtMaterial->setReadOnly(true);
    CmdBrwsMtrl = button("CmdBrwsMtrl", "...");
    materialRow_->addWidget(CmdBrwsMtrl);
    setTabOrder(TxtMaterial, CmdBrwsMtrl); // Tab goes to the button beside the box
    connect(CmdBrwsMtrl, &QPushButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Keterangan"), 176); });

    auto* printFrame = new QGroupBox(QStringLiteral("Print"), this);
    auto* pg = new QGridLayout(printFrame);
    TxtFromWE = new QLineEdit(printFrame);
    TxtFromWE->setObjectName(QStringLiteral("TxtFromWE"));
    TxtToWE = new QLineEdit(printFrame);
    TxtToWE->setObjectName(QStringLiteral("TxtToWE"));
    // Work-effort ids, typed: as wide as the id's column.
    for (QLineEdit* e : {TxtFromWE, TxtToWE})
        core::holdsColumn(*e, QStringLiteral("SWorkEffort"), QStringLiteral("WorkEffortID"));
    Cmd_Print = new QPushButton(QStringLiteral("&Print"), printFrame);
    Cmd_Print->setObjectName(QStringLiteral("Cmd_Print"));
    // In a dialog, Enter typed in a text box can press an auto-default button. With that turned
    // off, Enter in an id box does not start a print.
    Cmd_Print->setAutoDefault(false);
    pg->addWidget(new QLabel(QStringLiteral("From WE"), printFrame), 0, 0);
    pg->addWidget(TxtFromWE, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("To WE"), printFrame), 0, 2);
    pg->addWidget(TxtToWE, 0, 3);
    pg->addWidget(Cmd_Print, 0, 4);
    // A column span of -1 reaches the right edge of the grid, however many columns buildFrame laid
    // out.
    g->addWidget(printFrame, row++, 0, 1, -1);

    Label34 = new QLabel(QStringLiteral("WE Ganti Label"), this);
    Label34->setObjectName(QStringLiteral("Label34"));
    QFont f = Label34->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Label34->setFont(f);
    Label34->setStyleSheet(QStringLiteral("color: #b00000;"));
    Label34->setVisible(false);
    g->addWidget(Label34, row++, 0, 1, 5);
    // A taller window opens its room above the command buttons, not inside the print frame.
    g->setRowStretch(row++, 1);

    CmdDetail = commandButton("CmdDetail", "&Browse");
    CmdUpdate = commandButton("CmdUpdate", "&Update");
    CmdCancel = commandButton("CmdCancel", "&Cancel");
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(CmdDetail), static_cast<QWidget*>(CmdUpdate),
                       static_cast<QWidget*>(CmdCancel)})
        buttons->addWidget(b);
    g->addLayout(buttons, row++, 0, 1, 5);

    connect(Cmd_Print, &QPushButton::clicked, this, [this] { print(); });
    connect(CmdDetail, &QAbstractButton::clicked, this, [this] { browseOpenWorkEfforts(); });
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { save(); });
    // The main window comes to the front again when this modal window closes.
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });

    resize(820, 620);
    resetDates();
    // An id is proposed here only if levelOne() holds, the same split that continueAfterSave
    // makes.
    if (levelOne()) proposeNextId();
    setWindowTitle(QStringLiteral("Creat SubWE - From Dyeing"));
}

// The checks run before the database is touched: figures that can be read, then an id and a
// product, then an admitted id. Each failure tells the user and returns. Failures of the save
// itself end the same way, except that a record changed meanwhile is also looked up again by
// idCheck.
void FrmProdctionControlSub::save() {
    WorkEffortInput w;
    try {
        w = input();
    } catch (const FigureRefused& r) {
        tellFigureRefused(ctx_, *this, r);
        return;
    }
    if (w.workEffortId.isEmpty() || w.productId.isEmpty()) {
        ctx_.ui.message(PlanningRefused(PlanningRefused::Reason::NoIdOrProduct).message(),
                        kProductMissingTitle, platform::Icon::Exclamation);
        return;
    }
    // Only the work effort the look-up admitted for this id is saved: while the
    // box holds another id the window shows no work effort of its own.
    if (!holdsAdmittedId()) {
        ctx_.ui.message(QStringLiteral("Work effort %1 is not shown in this window. Nothing was saved.")
                            .arg(w.workEffortId),
                        kProductMissingTitle, platform::Icon::Exclamation);
        return;
    }
    SubWorkEffortInput in;
    in.workEffort = w;
    // The mode is a plain int that can be set from outside as a property, so it is forced into 0
    // to 2 before the cast: -1 becomes 0 and 7 becomes 2.
    in.mode = static_cast<SubWorkEffortMode>(std::clamp(newFinishDye_, 0, 2));
    in.productLinks = ctx_.session.CurrentDivisionID == QLatin1String("1");
    in.asRead = stored_;
    try {
        // Only a new work effort gets the user and the time passed along, and only it can come
        // back under another id. If 105 was typed but taken meanwhile, s.workEffortId might hold
        // 106, and the message names both.
        if (shown_ == Shown::New) {
            const WorkEffortSaved s =
                createSubWorkEffort(ctx_.db, in, {ctx_.session.CurrentUserID, ctx_.clock.now()});
            if (s.renumbered)
                ctx_.ui.message(
                    QStringLiteral("Work effort %1 was taken by another user meanwhile; this work effort "
                                   "was saved as %2.")
                        .arg(w.workEffortId, s.workEffortId),
                    QStringLiteral("Info"), platform::Icon::Information);
        } else {
            changeSubWorkEffort(ctx_.db, in);
        }
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("work effort %1").arg(w.workEffortId), m.removed()),
            {}, platform::Icon::Exclamation);
        idCheck(); // the work effort as it now stands
        return;
    } catch (const PlanningRefused& r) {
        // The save can refuse a missing id or product too; that refusal gets the same title as the
        // check made above.
        ctx_.ui.message(r.message(),
                        r.reason() == PlanningRefused::Reason::NoIdOrProduct ? kProductMissingTitle
                                                                             : QString(),
                        platform::Icon::Exclamation);
        return;
    } catch (const FigureRefused& r) {
        tellFigureRefused(ctx_, *this, r);
        return;
    } catch (const db::Error& e) {
        databaseError(e, QStringLiteral("The work effort was not saved: %1"));
        return;
    }
    // Reached only when the save threw nothing, since each catch above returns.
    continueAfterSave();
}

// An answer other than Yes closes the window. Without levelOne() the boxes are only emptied and
// the mode stays; with it the next id is proposed and, unless the mode is ChangeLabel, the user
// picks the mode of the next entry.
void FrmProdctionControlSub::continueAfterSave() {
    const QString title = QStringLiteral("Kestrova Consulting");
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"), title, platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    if (!levelOne()) {
        clearBoxes();
        resetDates();
        return;
    }
    proposeNextId();
    clearBoxes();
    resetDates();
    // A window opened for a change of label goes on making change-label work efforts.
    if (newFinishDye_ == static_cast<int>(SubWorkEffortMode::ChangeLabel)) return;
    const bool fromDyeing =
        ctx_.ui.message(QStringLiteral("Sub WE from Dyeing ....?"), title, platform::Icon::Question,
                        platform::Buttons::YesNo) == platform::Answer::Yes;
    // Yes gives 0 and No gives 1. The next save reads this value, so the title below has to follow
    // the same answer.
    newFinishDye_ = fromDyeing ? 0 : 1;
    setWindowTitle(fromDyeing ? QStringLiteral("Creat SubWE - From Dyeing")
                              : QStringLiteral("Creat SubWE - From WareHouse"));
}

void FrmProdctionControlSub::print() {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\SubWEDetail.rpt");
    r.selectionFormula = printFormula(TxtFromWE->text(), TxtToWE->text());
    r.control = QStringLiteral("CrystalReport1");
    // The window stays open for the next range; a failed request has told the user why.
    (void)ctx_.reports.runReport(r);
}

} // namespace planning
