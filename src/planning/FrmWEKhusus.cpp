/*
 * Runs a window that marks one work effort with a class letter and sends either of two report sets
 * to print. onLoad puts the class box and five buttons under the common frame and wires them.
 * khusus marks from the id box, the class box and the record in stored_, while printAll works
 * through the template list its button passes. Printing takes nothing from the boxes, so it does
 * not depend on a marking made before.
 */
#include "planning/FrmWEKhusus.h"

#include "controls/ButtonEx.h"
#include "db/RowAsRead.h"
#include "planning/SubWorkEfforts.h"
#include "report/ReportService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace planning {

FrmWEKhusus::FrmWEKhusus(core::AppContext& ctx) : WorkEffortFrame(ctx) {
    setObjectName(QStringLiteral("FrmWEKhusus"));
}

// printAll requests the reports in list order, so the order here is the order of printing.
QStringList FrmWEKhusus::localTemplates() {
    return {QStringLiteral("\\report\\WEKhusus_DY.rpt"), QStringLiteral("\\report\\WEKhusus_WD.rpt"),
            QStringLiteral("\\report\\WEKhusus_INS.rpt")};
}

QStringList FrmWEKhusus::exportTemplates() {
    return {QStringLiteral("\\report\\WEKhusus_DY_EXP.rpt"), QStringLiteral("\\report\\WEKhusus_WD_EXP.rpt"),
            QStringLiteral("\\report\\WEKhusus_INS_EXP.rpt")};
}

void FrmWEKhusus::onLoad() {
    int row = 0;
    QGridLayout* g = buildFrame(row, 171);

    CmbKelas = new QComboBox(this);
    CmbKelas->setObjectName(QStringLiteral("CmbKelas"));
    CmbKelas->setEditable(true);
    // Text typed into the box is accepted as well as the four entries; NoInsert keeps it from
    // being added to the list.
    CmbKelas->setInsertPolicy(QComboBox::NoInsert);
    CmbKelas->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // The class is one letter, as its column holds.
    CmbKelas->lineEdit()->setMaxLength(1);
    g->addWidget(new QLabel(QStringLiteral("Kelas"), this), row, 0);
    g->addWidget(CmbKelas, row++, 1);

    CmdUpdate = commandButton("CmdUpdate", "&Update");
    CmdPrintL = commandButton("CmdPrintL", "&Print Local");
    CmdPrintE = commandButton("CmdPrintE", "&Print Export");
    CmdDetail = commandButton("CmdDetail", "&Browse");
    CmdCancel = commandButton("CmdCancel", "&Cancel");
    auto* buttons = new QHBoxLayout;
    // Holds the button placed last, null before the first one. Five buttons give four tab links:
    // Browse, Update, Print Local, Print Export, Cancel.
    QWidget* before = nullptr;
    for (QWidget* b : {static_cast<QWidget*>(CmdDetail), static_cast<QWidget*>(CmdUpdate),
                       static_cast<QWidget*>(CmdPrintL), static_cast<QWidget*>(CmdPrintE),
                       static_cast<QWidget*>(CmdCancel)}) {
        buttons->addWidget(b);
        // Tab takes them as they stand.
        if (before) setTabOrder(before, b);
        before = b;
    }
    g->addLayout(buttons, row++, 0, 1, 5);

    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { khusus(); });
    connect(CmdPrintL, &QAbstractButton::clicked, this,
            [this] { printAll(localTemplates(), QStringLiteral("Print Local")); });
    connect(CmdPrintE, &QAbstractButton::clicked, this,
            [this] { printAll(exportTemplates(), QStringLiteral("Print Export")); });
    connect(CmdDetail, &QAbstractButton::clicked, this, [this] { browseOpenWorkEfforts(); });
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });

    resize(820, 600);
    resetDates();
    // Set once: a class chosen before a dialog is still chosen after it.
    CmbKelas->setCurrentIndex(0);
    if (levelOne()) proposeNextId();
    setWindowTitle(QStringLiteral("FrmProdctionActivUPdate - For ") + ctx_.session.CurrentDivision);
}

// The id is copied before the try, so a message names the id that was sent even if the box
// changes. Only a successful marking reaches clearBoxes.
void FrmWEKhusus::khusus() {
    const QString id = TxtWorkEffortID->text().trimmed();
    try {
        // With no record in stored_ a null pointer goes along instead of the address of the
        // record.
        markSpecial(ctx_.db, id, CmbKelas->currentText(), stored_ ? &*stored_ : nullptr);
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("work effort %1").arg(id), m.removed()),
                        {}, platform::Icon::Exclamation);
        idCheck(); // the work effort as it now stands
        return;
    } catch (const PlanningRefused&) {
        // The only refusal: no work effort of that id.
        ctx_.ui.message(QStringLiteral("Data Not Found"), QStringLiteral("Error"),
                        platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        databaseError(e, QStringLiteral("The work effort was not marked: %1"));
        return;
    }
    clearBoxes();
}

// Stops at the first failure: if the second of three reports fails, the first has already been
// requested and the third is not.
void FrmWEKhusus::printAll(const QStringList& templates, const QString& command) {
    for (const QString& t : templates) {
        report::ReportRequest r;
        r.templatePath = t;
        r.control = QStringLiteral("CrystalReport1");
        r.command = command;
        // A failed request has told the user why; the rest would fail alike.
        if (!ctx_.reports.runReport(r)) return;
    }
}

} // namespace planning
