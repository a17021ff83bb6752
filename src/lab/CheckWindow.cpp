/*
 * Runs the windows in which a fastness or oil check is requested and its laboratory result
 * recorded. CheckWindow holds the common flow, and the two derived windows supply the boxes, the
 * calculation and the calls that store data. A derived onLoad has to build the widgets first,
 * because activation, look-up and saving use them without a null test. Text in the work-effort box
 * drives the look-up, which fills the product boxes and switches Save on or off. The signed-in
 * division decides whether activation proposes an id or loads a check, and whether a save stores a
 * request or a result.
 */
#include "lab/CheckWindow.h"

#include "lab/LabNumbers.h"
#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "platform/WindowShape.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace lab {

// No widget is made here; the pointers stay null until the derived onLoad runs.
CheckWindow::CheckWindow(core::AppContext& ctx, CheckKind kind) : ctx_(ctx), kind_(kind) {}

// Takes up rows 0 to 3 and columns 0 to 3 of the grid, so the callers place their own boxes from
// row 4 on.
void CheckWindow::buildWorkEffort(QGridLayout* g) {
    // The caption goes into `col` and the box into the column after it, which is why the calls
    // pass 0 or 2.
    auto box = [&](const char* name, const QString& caption, int row, int col) {
        g->addWidget(new QLabel(caption, this), row, col);
        auto* b = named(new QLineEdit(this), name);
        g->addWidget(b, row, col + 1);
        return b;
    };
    TxtWE = box("TxtWE", QStringLiteral("WorkEffortID"), 0, 0);
    TxtWE->setMaxLength(20);
    // The work effort's product, machine and cheeses, as the look-up reads them.
    const QString product = QStringLiteral("SProduct");
    TxtConID = box("TxtConID", QStringLiteral("ConID"), 1, 0);
    core::holdsColumn(*TxtConID, product, QStringLiteral("ConID"));
    TxtPanjang = box("TxtPanjang", QStringLiteral("m"), 1, 2);
    core::holdsColumn(*TxtPanjang, product, QStringLiteral("Panjang"));
    TxtColor = box("TxtColor", QStringLiteral("Color"), 2, 0);
    core::holdsColumn(*TxtColor, product, QStringLiteral("Color"));
    TxtMesin = box("TxtMesin", QStringLiteral("Machine"), 2, 2);
    core::holdsColumn(*TxtMesin, QStringLiteral("SWorkEffortFixedAssetAssignment"),
                      QStringLiteral("FixedAssetID"));
    TxtCH = box("TxtCH", QStringLiteral("Ch"), 3, 0);
    core::holdsColumn(*TxtCH, QStringLiteral("SWorkEffort"), QStringLiteral("Ch"));
    for (QLineEdit* b : {TxtConID, TxtPanjang, TxtColor, TxtMesin, TxtCH})
        greyBox(b);
    // textChanged also fires when code sets the text, so viewCheck gets the product boxes filled
    // just by setting the id.
    connect(TxtWE, &QLineEdit::textChanged, this, [this] { lookUp(); });
}

void CheckWindow::buildButtons(QGridLayout* g, int row, int span) {
    auto* bar = new QHBoxLayout;
    CmdSave = named(new QPushButton(QStringLiteral("Save"), this), "CmdSave");
    auto* exit = named(new QPushButton(QStringLiteral("Exit"), this), "CmdExit");
    // The stretch comes first and pushes both buttons to the right end of the bar.
    bar->addStretch();
    bar->addWidget(CmdSave);
    bar->addWidget(exit);
    g->addLayout(bar, row, 0, 1, span);
    connect(CmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(exit, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Made with the window as parent, but the caller adds it to the layout of Frame1, and Qt then
// makes it a child of that frame. It is therefore disabled together with the frame.
QLabel* CheckWindow::verdictLabel() {
    LblKet = named(new QLabel(this), "LblKet");
    platform::holdsValuesOf(*LblKet, int(QStringLiteral("OUT Fastness").size())); // the longest verdict
    QFont f = LblKet->font();
    f.setPointSize(24);
    f.setBold(true);
    LblKet->setFont(f);
    LblKet->setMinimumHeight(48);
    return LblKet;
}

// TxtWE is left alone, as lookUp calls this while the user is working in that box.
void CheckWindow::clearProducts() {
    for (QLineEdit* b : {TxtConID, TxtPanjang, TxtColor, TxtMesin, TxtCH})
        b->clear();
}

// Runs on each change of the id and ends with the product boxes and Save matching the outcome:
// filled and enabled when the work effort is found, empty and disabled when it is not found or the
// read fails.
void CheckWindow::lookUp() {
    const QString id = TxtWE->text();
    // Spares the database a read for every key typed: "12345" stops here, the sixth character
    // starts the look-up.
    if (id.size() != 6) return;
    // Dyeing asks for a fastness check by a stage number; the stored check and
    // every oil check name the work effort itself.
    const bool byStage = kind_ == CheckKind::Fastness && !labSide();
    try {
        const std::optional<WorkEffortInfo> w = lookUpWorkEffort(ctx_.db, id, byStage);
        clearProducts();
        if (w) {
            TxtConID->setText(w->conId);
            TxtPanjang->setText(w->panjang);
            TxtColor->setText(w->color);
            TxtMesin->setText(w->machine);
            TxtCH->setText(w->ch);
        }
        // Save depends on the work effort being found, not on the other boxes being filled in.
        CmdSave->setEnabled(w.has_value());
    } catch (const db::Error& e) {
        clearProducts();
        CmdSave->setEnabled(false);
        showFailure(ctx_, QStringLiteral("The work effort could not be read."), e);
    }
}

// The id is only shown here, not reserved as far as this window relies on it: saveRequest returns
// the id really used, and save compares the two.
void CheckWindow::propose() {
    try {
        idBox_->setText(proposedCheckId(ctx_.db, kind_, ctx_.clock.today()));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The next check id could not be read."), e);
    }
}

// Outside the laboratory each activation shows a fresh proposal and locks the laboratory's frame.
// In the laboratory the id already in the box selects the check to load.
void CheckWindow::onActivate() {
    if (!labSide()) {
        propose();
        Frame1->setEnabled(false);
        return;
    }
    Frame1->setEnabled(true);
    const QString id = idBox_->text();
    // Emptied before the early return and the read, so that an empty id, an unknown check or a
    // failed read does not leave the previous check's values behind for the next save to compare
    // with.
    checkAsRead_ = {};
    if (id.isEmpty()) return;
    try {
        if (const std::optional<StoredCheck> c = findCheck(ctx_.db, kind_, id)) {
            checkAsRead_ = c->asRead;
            viewCheck(*c);
        } else
            ctx_.ui.message(kCheckNotFound, QStringLiteral("Error"), platform::Icon::Stop);
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The check could not be read."), e);
    }
}

// Asks for confirmation, stores, then clears the boxes. Every failure branch returns early, so
// afterSave runs only when the data has been stored.
void CheckWindow::save() {
    if (ctx_.ui.message(confirmText(), confirmTitle(), platform::Icon::Information,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    try {
        if (requestSave()) {
            // Kept before the save because the stored id may differ from the proposal; the user is
            // told only in that case.
            const QString shown = idBox_->text();
            const QString id = saveRequest();
            if (id != shown)
                ctx_.ui.message(QStringLiteral("The request is saved under the id %1.").arg(id),
                                QStringLiteral("Information"), platform::Icon::Information);
            bersih();
            // Replaces the id just used, so the window is ready for another request without being
            // activated again.
            propose();
        } else {
            saveResult();
            // Without the new copy, a second save of the same check would be compared with the
            // values from before this one and be taken for another user's change.
            if (checkAsRead_.isSet()) checkAsRead_ = checkAsRead_.reread(ctx_.db); // this save's own change
            bersih();
        }
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("check %1").arg(idBox_->text()), m.removed()),
            QStringLiteral("Error"), platform::Icon::Exclamation);
        // On the laboratory side this also renews checkAsRead_, so the next save is compared with
        // the row now on show.
        onActivate(); // the check as it now stands
        return;
    } catch (const Refused& r) {
        // Nothing was written: the window stays as it was, to be mended.
        showRefusal(ctx_, r);
        return;
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The check has not been saved."), e);
        return;
    }
    afterSave();
}

// ---- fastness

FrmCekFastness::FrmCekFastness(core::AppContext& ctx) : CheckWindow(ctx, CheckKind::Fastness) {}

// idBox_ and Frame1 are created here because onActivate uses both.
void FrmCekFastness::onLoad() {
    setWindowTitle(QStringLiteral("Cek FASTNESS"));
    auto* g = new QGridLayout(this);
    buildWorkEffort(g);
    g->addWidget(new QLabel(QStringLiteral("Operator Name"), this), 4, 0);
    TxtOprName = named(new QLineEdit(this), "TxtOprName");
    core::holdsColumn(*TxtOprName, QStringLiteral("FastnessCek"), QStringLiteral("Operator"));
    g->addWidget(TxtOprName, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Fastness ID"), this), 5, 0);
    idBox_ = named(new QLineEdit(this), "TxtFastnessID");
    core::holdsColumn(*idBox_, QStringLiteral("FastnessCek"), QStringLiteral("FastID"));
    // Closed to typing only; propose can still set the text.
    idBox_->setReadOnly(true);
    g->addWidget(idBox_, 5, 1);
    Frame1 = named(new QGroupBox(QStringLiteral("Lab"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    f->addWidget(new QLabel(QStringLiteral("RC (g/l)"), Frame1), 0, 0);
    TxtRC = named(new QLineEdit(Frame1), "TxtRC");
    f->addWidget(TxtRC, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Value"), Frame1), 1, 0);
    TxtNilai = named(new QLineEdit(Frame1), "TxtNilai");
    core::holdsColumn(*TxtRC, QStringLiteral("FastnessCek"), QStringLiteral("rc"));
    core::holdsColumn(*TxtNilai, QStringLiteral("FastnessCek"), QStringLiteral("Nilai"));
    f->addWidget(TxtNilai, 1, 1);
    numberBox(TxtRC);
    numberBox(TxtNilai);
    f->addWidget(new QLabel(QStringLiteral("Name (LAB)"), Frame1), 2, 0);
    TxtLabName = named(new QLineEdit(Frame1), "TxtLabName");
    core::holdsColumn(*TxtLabName, QStringLiteral("FastnessCek"), QStringLiteral("LabFName"));
    f->addWidget(TxtLabName, 2, 1);
    f->addWidget(verdictLabel(), 3, 0, 1, 2);
    g->addWidget(Frame1, 6, 0, 1, 4);
    g->setColumnStretch(3, 1); // the frame and the buttons' bar widen in the last column
    buildButtons(g, 7, 4);
    // There is no work effort yet; lookUp enables the button once it finds one.
    CmdSave->setEnabled(false);
    // Only the value is watched, since calculate does not use the RC figure.
    connect(TxtNilai, &QLineEdit::textChanged, this, [this] { calculate(); });
    resize(560, 420);
}

// Works on the text as it is typed. When no verdict can be given the label is emptied, so an
// earlier verdict does not stay beside a changed value.
void FrmCekFastness::calculate() {
    const std::optional<Verdict> v = fastnessVerdict(readNumber(TxtNilai->text()));
    if (v)
        showVerdict(LblKet, v->text, v->ok);
    else
        LblKet->clear();
}

void FrmCekFastness::viewCheck(const StoredCheck& c) {
    // A changed id sets off lookUp, which reads the product boxes; they are not taken from the
    // stored check.
    TxtWE->setText(c.partOfWorkEffort);
    TxtOprName->setText(c.name);
}

QString FrmCekFastness::saveRequest() {
    // The empty third field is the place where the oil window passes its division.
    return requestFastness(ctx_.db, {TxtWE->text(), TxtOprName->text(), {}, ctx_.clock.now()});
}

void FrmCekFastness::saveResult() {
    // checkAsRead_ goes along so that a check changed since it was shown is reported to save as
    // RowChangedMeanwhile.
    recordFastness(ctx_.db,
                   {idBox_->text(), TxtRC->text(), TxtNilai->text(), TxtLabName->text(), ctx_.clock.now()},
                   checkAsRead_);
}

// The work effort and the check id stay. Clearing TxtNilai runs calculate again, which brings the
// verdict up to date.
void FrmCekFastness::bersih() {
    clearProducts();
    for (QLineEdit* b : {TxtOprName, TxtRC, TxtNilai, TxtLabName})
        b->clear();
}

// ---- oil

FrmCekOil::FrmCekOil(core::AppContext& ctx) : CheckWindow(ctx, CheckKind::Oil) {}

void FrmCekOil::onLoad() {
    setWindowTitle(QStringLiteral("Cek OIL"));
    auto* g = new QGridLayout(this);
    buildWorkEffort(g);
    g->addWidget(new QLabel(QStringLiteral("Division"), this), 4, 0);
    Combo1 = named(new QComboBox(this), "Combo1");
    // The list is a help, not a limit: another division can be typed.
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("DYEING"), QStringLiteral("WINDING"), QStringLiteral("INSPEKSI"),
                      QStringLiteral("GUDANG"), QStringLiteral("P. KONTROL")});
    // Adding items to an empty box selects the first one; this undoes it, so DYEING is not sent by
    // default.
    Combo1->setCurrentIndex(-1);
    g->addWidget(Combo1, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Input Name"), this), 5, 0);
    TxtInpName = named(new QLineEdit(this), "TxtInpName");
    core::holdsColumn(*TxtInpName, QStringLiteral("OilCek"), QStringLiteral("RqName"));
    g->addWidget(TxtInpName, 5, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CEK ID"), this), 6, 0);
    idBox_ = named(new QLineEdit(this), "TxtCekID");
    core::holdsColumn(*idBox_, QStringLiteral("OilCek"), QStringLiteral("CekID"));
    idBox_->setReadOnly(true);
    g->addWidget(idBox_, 6, 1);
    Frame1 = named(new QGroupBox(QStringLiteral("Lab"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    // Adds one row with caption, box and unit. `column` may be null for a box that has no stored
    // column behind it.
    auto weight = [&](const char* name, const QString& caption, const QString& unit, int row,
                      const char* column) {
        f->addWidget(new QLabel(caption, Frame1), row, 0);
        auto* b = named(new QLineEdit(Frame1), name);
        if (column) core::holdsColumn(*b, QStringLiteral("OilCek"), QLatin1String(column));
        // The unit stands right after its box, however wide the column of the boxes.
        auto* withUnit = new QHBoxLayout;
        withUnit->addWidget(b);
        withUnit->addWidget(new QLabel(unit, Frame1));
        f->addLayout(withUnit, row, 1, 1, 2);
        return b;
    };
    TxtBB = weight("TxtBB", QStringLiteral("Weight"), QStringLiteral("Gr"), 0, "BrtBenang");
    TxtBC = weight("TxtBC", QStringLiteral("Cup Weight"), QStringLiteral("Gr"), 1, "BrtCup");
    TxtBCO = weight("TxtBCO", QStringLiteral("Cup + Oil Weight"), QStringLiteral("Gr"), 2, "BrtCupOil");
    // The percentage is worked out, not stored.
    TxtOIL = weight("TxtOIL", QStringLiteral("% OIL"), QStringLiteral("%"), 3, nullptr);
    platform::holdsFigure(*TxtOIL, platform::Figure::Percent);
    TxtOIL->setReadOnly(true);
    TxtOIL->setAlignment(Qt::AlignRight);
    for (QLineEdit* b : {TxtBB, TxtBC, TxtBCO})
        numberBox(b);
    f->addWidget(new QLabel(QStringLiteral("Name (LAB)"), Frame1), 4, 0);
    TxtLabName = named(new QLineEdit(Frame1), "TxtLabName");
    core::holdsColumn(*TxtLabName, QStringLiteral("OilCek"), QStringLiteral("LabName"));
    f->addWidget(TxtLabName, 4, 1, 1, 2);
    Label18 = named(new QLabel(Frame1), "Label18");
    platform::holdsValuesOf(*Label18, int(kOilStandard.size()));
    f->addWidget(Label18, 5, 0, 1, 3);
    f->addWidget(verdictLabel(), 6, 0, 1, 3);
    g->addWidget(Frame1, 7, 0, 1, 4);
    g->setColumnStretch(3, 1); // the frame and the buttons' bar widen in the last column
    buildButtons(g, 8, 4);
    // The percentage needs all three weights, so a change in one of them recalculates it. TxtOIL
    // is not connected, and writing the result there starts no further round.
    for (QLineEdit* b : {TxtBB, TxtBC, TxtBCO})
        connect(b, &QLineEdit::textChanged, this, [this] { calculate(); });
    resize(560, 520);
}

void FrmCekOil::calculate() {
    const std::optional<double> p =
        oilPercent(readWeight(TxtBB->text()), readWeight(TxtBC->text()), readWeight(TxtBCO->text()));
    // Set ahead of the early return, so the standard is shown even when there is no percentage.
    Label18->setText(kOilStandard);
    // Without a thread weight there is no percentage to judge.
    if (!p) {
        TxtOIL->clear();
        LblKet->clear();
        return;
    }
    TxtOIL->setText(showNumber(*p, 2));
    // Judged on the calculated figure itself, not on the text shown in TxtOIL.
    const Verdict v = oilVerdict(*p);
    showVerdict(LblKet, v.text, v.ok);
}

void FrmCekOil::viewCheck(const StoredCheck& c) {
    TxtWE->setText(c.partOfWorkEffort);
    TxtInpName->setText(c.name);
}

QString FrmCekOil::saveRequest() {
    // currentText covers a typed division as well as a chosen one.
    return requestOil(ctx_.db, {TxtWE->text(), TxtInpName->text(), Combo1->currentText(), ctx_.clock.now()});
}

void FrmCekOil::saveResult() {
    recordOil(
        ctx_.db,
        {idBox_->text(), TxtBB->text(), TxtBC->text(), TxtBCO->text(), TxtLabName->text(), ctx_.clock.now()},
        checkAsRead_);
}

// Combo1 is not touched, so the division stays for the next request.
void FrmCekOil::bersih() {
    clearProducts();
    for (QLineEdit* b : {TxtInpName, TxtBB, TxtBC, TxtBCO, TxtOIL, TxtLabName})
        b->clear();
}

void FrmCekOil::afterSave() {
    // Guards against storing the same entry twice. Only lookUp enables the button again, when a
    // changed id leads to a work effort.
    CmdSave->setEnabled(false);
}

} // namespace lab
