#include "production/FrmProdctionActivUPdate.h"
#include "db/BadValue.h"

#include "controls/ButtonEx.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "planning/WorkEffortBoxes.h"
#include "platform/WindowShape.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace production {

namespace {

using planning::lineEdit;
using planning::shownNumber;
using planning::shownText;

} // namespace

FrmProdctionActivUPdate::FrmProdctionActivUPdate(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmProdctionActivUPdate"));
}

FrmProdctionActivUPdate::~FrmProdctionActivUPdate() = default;

int FrmProdctionActivUPdate::level() const {
    return int(util::leadingNumber(ctx_.session.CurrentDivisionID));
}

void FrmProdctionActivUPdate::buildControls() {
    auto* g = new QGridLayout(this);
    int row = 0;
    auto label = [&](const char* caption, int col) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        g->addWidget(l, row, col);
        return l;
    };
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        label(caption, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto button = [&](const char* name, const char* caption) {
        return planning::pushButton(this, name, caption);
    };
    auto display = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name);
        e->setEnabled(false);
        return e;
    };
    auto quantity = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name, 20);
        e->setAlignment(Qt::AlignRight);
        e->setText(QStringLiteral("0"));
        return e;
    };
    auto codeList = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false); // only listed codes can be chosen
        c->addItem(QString());
        return c;
    };
    auto picker = [&](const char* name) { return planning::datePicker(this, name, ctx_.clock); };
    const QString workEffort = QStringLiteral("SWorkEffort");

    Txt_Jam = display("Txt_Jam");
    platform::holdsFigure(*Txt_Jam, platform::Figure::DateTime);
    Txt_Jam->setAlignment(Qt::AlignCenter);
    g->addWidget(Txt_Jam, row, 4, 1, 2, Qt::AlignRight); // a stamp's width, at the top right
    ++row;

    TxtWorkEffortID = lineEdit(this, "TxtWorkEffortID", 7);
    TxtAssignTo = lineEdit(this, "TxtAssignTo", 20);
    CmdBrowseAssignTo = button("CmdBrowseAssignTo", "&Select");
    labelled("Work Effort ID", TxtWorkEffortID, 0);
    labelled("Asign To", TxtAssignTo, 2);
    g->addWidget(CmdBrowseAssignTo, row, 4);
    ++row;

    TxtName = display("TxtName");
    core::holdsColumn(*TxtName, workEffort, QStringLiteral("Name"));
    TxtPartOfWorkEffort = display("TxtPartOfWorkEffort");
    core::holdsColumn(*TxtPartOfWorkEffort, workEffort, QStringLiteral("PartOfWorkEffort"));
    // A name of fifty characters: the part it belongs to stands after it, on a row of their own.
    label("Name", 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(TxtName);
    nameRow->addWidget(new QLabel(QStringLiteral("Part Of Work Effort"), this));
    nameRow->addWidget(TxtPartOfWorkEffort);
    g->addLayout(nameRow, row, 1, 1, -1);
    ++row;

    TxtProductID = lineEdit(this, "TxtProductID", 8);
    TxtInvAss = display("TxtInvAss");
    core::holdsColumn(*TxtInvAss, QStringLiteral("SWorkEffortInventoryAssignment"),
                      QStringLiteral("InventoryItemID"));
    CmdBrowseInvAss = button("CmdBrowseInvAss", "...");
    CmdBrowseInvAss->setEnabled(false);
    labelled("For Product ID", TxtProductID, 0);
    labelled("Inventory Assignment", TxtInvAss, 2);
    g->addWidget(CmdBrowseInvAss, row, 4);
    ++row;

    TxtProGrps = display("TxtProGrps");
    TxtProCount = display("TxtProCount");
    TxtProLenght = display("TxtProLenght");
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 2);
    // The length and its caption together: the column after them holds wider boxes.
    auto* lengthPair = new QHBoxLayout;
    lengthPair->addWidget(new QLabel(QStringLiteral("Lenght"), this));
    lengthPair->addWidget(TxtProLenght);
    g->addLayout(lengthPair, row, 4, 1, 2);
    ++row;
    TxtProColor = display("TxtProColor");
    TxtConID = display("TxtConID");
    declareDescriptors(TxtConID);
    labelled("Color", TxtProColor, 0);
    labelled("ConID", TxtConID, 2);
    ++row;

    // Planned, what the stage before handed on, produced: one row each.
    TxtQuanToProd = lineEdit(this, "TxtQuanToProd", 20);
    TxtQuanAcceptCones = display("TxtQuanAcceptCones");
    planning::holdsNumberInFull(*TxtQuanAcceptCones);
    TxtQuanProd = lineEdit(this, "TxtQuanProd", 20);
    labelled("Quantiy To Produced(Cones)", TxtQuanToProd, 0);
    g->addWidget(TxtQuanAcceptCones, row, 2);
    labelled("Quantity Produced (Cones)", TxtQuanProd, 3);
    ++row;
    TxtQuanToProdCH = lineEdit(this, "TxtQuanToProdCH", 20);
    TxtQuanAcceptCH = display("TxtQuanAcceptCH");
    planning::holdsNumberInFull(*TxtQuanAcceptCH);
    TxtQuanProdCH = lineEdit(this, "TxtQuanProdCH", 20);
    labelled("Quantiy To Produced (CH)", TxtQuanToProdCH, 0);
    g->addWidget(TxtQuanAcceptCH, row, 2);
    labelled("Quantiy Produced (CH)", TxtQuanProdCH, 3);
    ++row;

    TxtBClass = quantity("TxtBClass");
    Cmb_BClass = codeList("Cmb_BClass");
    labelled("BClass Qty", TxtBClass, 0);
    labelled("Code", Cmb_BClass, 2);
    ++row;
    Txt_Rewind = quantity("Txt_Rewind");
    Cmb_Rewind = codeList("Cmb_Rewind");
    labelled("Rewind Qty", Txt_Rewind, 0);
    labelled("Code", Cmb_Rewind, 2);
    ++row;
    Txt_Waste = quantity("Txt_Waste");
    Cmb_Waste = codeList("Cmb_Waste");
    labelled("Waste Qty", Txt_Waste, 0);
    labelled("Code", Cmb_Waste, 2);
    Opt1 = new QRadioButton(QStringLiteral("Return"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt1->setAutoExclusive(false);
    g->addWidget(Opt1, row, 4);
    ++row;

    TxtFixedAss = lineEdit(this, "TxtFixedAss", 20);
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    labelled("Dyeing Mcn", TxtFixedAss, 0);
    g->addWidget(CmdBrowseFixedAss, row, 2);
    ++row;

    TxtDesc = planning::memo(this, "TxtDesc", 250, 56);
    labelled("Description", TxtDesc, 0, 5);
    ++row;

    TxtSchedStart = picker("TxtSchedStart");
    TxtSchedComp = picker("TxtSchedComp");
    label("Sched &Start Date", 0)->setBuddy(TxtSchedStart);
    g->addWidget(TxtSchedStart, row, 1);
    label("Sched &Comp Date", 2)->setBuddy(TxtSchedComp);
    g->addWidget(TxtSchedComp, row, 3);
    ++row;

    FrameProcessPlan = new QGroupBox(QStringLiteral("Process Plan"), this);
    FrameProcessPlan->setObjectName(QStringLiteral("FrameProcessPlan"));
    auto* pg = new QGridLayout(FrameProcessPlan);
    TxtHours = lineEdit(FrameProcessPlan, "TxtHours");
    TxtDollar = lineEdit(FrameProcessPlan, "TxtDollar");
    planning::holdsNumberInFull(*TxtHours);
    planning::holdsNumberInFull(*TxtDollar);
    pg->addWidget(new QLabel(QStringLiteral("TTL Hours Allowed"), FrameProcessPlan), 0, 0);
    pg->addWidget(TxtHours, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("TTL Dollars Allowed"), FrameProcessPlan), 0, 2);
    pg->addWidget(TxtDollar, 0, 3);
    FrameProcessPlan->setEnabled(false);
    // Across every column, so that it widens with the window as the notes do.
    g->addWidget(FrameProcessPlan, row, 0, 1, -1);
    ++row;

    TxtSpecTerms = planning::memo(this, "TxtSpecTerms", 150, 56);
    TxtSpecTerms->setEnabled(false);
    labelled("For Next Terms", TxtSpecTerms, 0, 5);
    ++row;

    // A taller window opens its room above the command buttons, not inside a frame.
    g->setRowStretch(row++, 1);
    g->addLayout(commandButtons(this), row, 0, 1, 6);
    // The two notes take the spare width, past the captions and boxes of the rows above.
    g->setColumnStretch(5, 1);

    auto hidden = [&](const char* name) { return planning::hiddenBox(this, name); };
    TxtQuanReject = hidden("TxtQuanReject");
    TxtQuanRejectCH = hidden("TxtQuanRejectCH");
    planning::holdsNumberInFull(*TxtQuanReject);
    planning::holdsNumberInFull(*TxtQuanRejectCH);
    TxtSpec = hidden("TxtSpec");
    core::holdsColumn(*TxtSpec, workEffort, QStringLiteral("SpecialTerms"));
    TxtSpec->setEnabled(false);
    TxtFixedAsset = hidden("TxtFixedAsset");
    core::holdsColumn(*TxtFixedAsset, workEffort, QStringLiteral("FIXEDASSETIDREPAIRED"));
    TxtType = hidden("TxtType");
    TxtInvProd = hidden("TxtInvProd");
    LabelRec = new QLabel(QStringLiteral("Rec :"), this);
    LabelRec->setVisible(false);
    Txt_Rec = hidden("Txt_Rec");
    platform::holdsFigure(*Txt_Rec, platform::Figure::Count);
    Txt_Lbl = hidden("Txt_Lbl");
    core::holdsColumn(*Txt_Lbl, workEffort, QStringLiteral("IL"));
    Txt_NMOP = hidden("Txt_NMOP");
    core::holdsColumn(*Txt_NMOP, QStringLiteral("WEForReportDiv"), QStringLiteral("NMOP"));

    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { stageGate(); });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TxtProColor, &QLineEdit::textChanged, this, [this] {
        // A special colour: the special-colour box (hidden here) takes the entry.
        if (TxtProColor->text() == QLatin1String("996")) TxtSpec->setEnabled(true);
    });
    // Only the user's own typing recomputes, never text set by the window.
    connect(TxtQuanProd, &QLineEdit::textEdited, this, [this] { producedConesTyped(); });
    connect(TxtQuanProdCH, &QLineEdit::textEdited, this, [this] { producedCheesesTyped(); });
    connectButtons(ctx_, *this);
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { update(); });
}

void FrmProdctionActivUPdate::onLoad() {
    buildControls();
    resize(1000, 680);
    setWindowTitle(QStringLiteral("FrmProdctionActivUPdate - For ") + ctx_.session.CurrentDivision);
    // The clock shows a time from the start; the saves take the time from the clock itself.
    tick();
    timer_ = guardedTimer(ctx_.clock, 1000, QStringLiteral("Clock"), [this] { tick(); });
    timer_->start();
    TxtSchedStart->setDate(ctx_.clock.today());
    TxtSchedComp->setDate(ctx_.clock.today());
    createRecno();
    if (level() != 5) kodeCombo();
    // A rewind is not part of a dyeing report: the boxes are not offered there.
    if (level() == 2) {
        Txt_Rewind->setEnabled(false);
        Cmb_Rewind->setEnabled(false);
    }
    CmdUpdate->setEnabled(false); // until the gate admits a stage
}

void FrmProdctionActivUPdate::onActivate() {
    const bool pc = ctx_.session.CurrentDivision.trimmed() == QLatin1String("PC");
    for (QWidget* w : {static_cast<QWidget*>(TxtProductID), static_cast<QWidget*>(TxtQuanToProd),
                       static_cast<QWidget*>(TxtQuanToProdCH)})
        w->setEnabled(pc);
    for (QWidget* w : {TxtQuanProd, TxtQuanProdCH, TxtQuanReject, TxtQuanRejectCH})
        w->setEnabled(!pc);
}

bool FrmProdctionActivUPdate::onUnload() {
    if (timer_) timer_->stop();
    return true;
}

void FrmProdctionActivUPdate::keyPressEvent(QKeyEvent* e) {
    if (!planning::swallowEnterEscape(e)) platform::Form::keyPressEvent(e);
}

void FrmProdctionActivUPdate::tick() {
    Txt_Jam->setText(ctx_.clock.now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

void FrmProdctionActivUPdate::lookupAnswer(const lookup::LookupAnswer& a) {
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

void FrmProdctionActivUPdate::kodeCombo() {
    const QString division = ctx_.session.CurrentDivision;
    const std::pair<QComboBox*, const char*> lists[] = {
        {Cmb_BClass, "BCLASS"}, {Cmb_Rewind, "REWIND"}, {Cmb_Waste, "WASTE"}};
    for (const auto& [combo, group] : lists) {
        QStringList codes;
        try {
            codes = reportCodes(ctx_.db, QString::fromLatin1(group), division);
        } catch (const db::Error& dbError) {
            ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The code list cannot be read.")), {},
                            platform::Icon::Exclamation);
            return;
        }
        combo->addItems(codes);
    }
}

void FrmProdctionActivUPdate::createRecno() {
    try {
        shownReceipt_ = proposedReceiptNumber(ctx_.db);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        shownReceipt_ = 0;
    }
    Txt_Rec->setText(shownReceipt_ > 0 ? QString::number(shownReceipt_) : QString());
}

void FrmProdctionActivUPdate::bersih() {
    for (QLineEdit* e :
         {TxtFixedAss, TxtProductID, TxtQuanProd, TxtQuanAcceptCones, TxtQuanAcceptCH, TxtQuanReject,
          TxtQuanToProd, TxtQuanProdCH, TxtQuanRejectCH, TxtQuanToProdCH, TxtPartOfWorkEffort})
        e->clear();
    TxtDesc->clear();
    TxtSpec->clear();
    for (QLineEdit* e : {TxtBClass, Txt_Rewind, Txt_Waste})
        e->setText(QStringLiteral("0"));
}

void FrmProdctionActivUPdate::forget() {
    admitted_.clear();
    reportsSeen_ = 0;
    CmdUpdate->setEnabled(false);
}

void FrmProdctionActivUPdate::refuse(const Refusal& r) {
    forget();
    bersih();
    for (QLineEdit* e : {TxtName, TxtInvAss, TxtFixedAsset, TxtHours, TxtDollar, Txt_Lbl, Txt_NMOP})
        e->clear();
    ctx_.ui.message(r.text, r.title, r.critical ? platform::Icon::Stop : platform::Icon::Exclamation);
}

void FrmProdctionActivUPdate::stageGate() {
    // The fill writes the stored id back into the box; that is no new id.
    if (inGate_) return;
    const QScopedValueRollback<bool> guard(inGate_, true);
    GateResult g;
    try {
        g = production::stageGate(ctx_.db, TxtWorkEffortID->text(), ctx_.session.CurrentDivisionID);
    } catch (const db::Error& dbError) {
        refuse({db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                QStringLiteral("Error"), false});
        return;
    }
    switch (g.kind) {
    case GateResult::Kind::Short:
    case GateResult::Kind::NoStage:
        forget();
        bersih();
        return;
    case GateResult::Kind::Refused:
        refuse(g.refusal);
        return;
    case GateResult::Kind::Admitted:
        break;
    }
    fillText(g.stage);
    TxtQuanAcceptCones->setText(shownNumber(g.acceptCones));
    TxtQuanAcceptCH->setText(shownNumber(g.acceptCheeses));
    if (g.schedStart.isValid() && g.schedStart.toDateTime().isValid())
        TxtSchedStart->setDate(g.schedStart.toDateTime().date());
    if (g.label) Txt_Lbl->setText(*g.label);
    admitted_ = g.stage.workEffortId;
    reportsSeen_ = g.reportsSeen;
    CmdUpdate->setEnabled(true);
}

void FrmProdctionActivUPdate::fillText(const StageView& s) {
    fillStageColumns(s);
    TxtFixedAsset->setText(shownText(s.fixedAssetRepaired));
    controls::setDate(*TxtSchedComp, s.schedComp.toDateTime().date());
    TxtQuanProd->setText(shownNumber(s.parentFound ? s.parentCones : s.cones));
    TxtQuanReject->setText(shownNumber(s.rejectedCones));
    TxtQuanProdCH->setText(shownNumber(s.parentFound ? s.parentCheeses : s.cheeses));
    TxtQuanRejectCH->setText(shownNumber(s.rejectedCheeses));
    TxtSpecTerms->setPlainText(nextTermsMemo_);
    TxtBClass->setText(s.bClass.isNull() ? QStringLiteral("0") : shownNumber(s.bClass));
    if (s.inventoryItem) TxtInvAss->setText(*s.inventoryItem);
}

void FrmProdctionActivUPdate::partyLookUp() {
    if (showPartyWorkEffort(ctx_)) partyFound_ = true;
}

void FrmProdctionActivUPdate::productLookUp() {
    // No product: no weights to convert with.
    const std::optional<ProductView> p = showProduct(ctx_.db);
    // Whole grams, as planning converted the planned cones.
    weights_ = p ? planning::coneWeights(p->berat, p->chis) : planning::ConeWeights{};
}

namespace {

// A box's figure as the conversions read it while the clerk types: an empty
// box is 0, a text that is no figure (yet) none.
std::optional<double> figureOf(const QLineEdit* e) {
    const QString t = e->text();
    return t.trimmed().isEmpty() ? std::optional<double>(0.0) : util::readQuantity(t);
}

// What the stage was handed minus what it produced; empty while either is no figure.
void showRemainder(QLineEdit* into, const QLineEdit* accepted, const QLineEdit* produced) {
    const std::optional<double> a = figureOf(accepted), p = figureOf(produced);
    if (a && p)
        into->setText(util::quantityText(util::QuantitySum().add(*a).subtract(*p).value()));
    else
        into->clear();
}

} // namespace

void FrmProdctionActivUPdate::producedConesTyped() {
    if (level() == 2) return;
    showRemainder(TxtQuanReject, TxtQuanAcceptCones, TxtQuanProd);
}

void FrmProdctionActivUPdate::producedCheesesTyped() {
    if (level() == 3) {
        const std::optional<double> cheeses = figureOf(TxtQuanProdCH);
        const std::optional<double> cones =
            planning::chisToCones(TxtProductID->text(), weights_, cheeses.value_or(0));
        if (!cones) {
            ctx_.ui.message(planning::kProductMissingMessage, planning::kProductMissingTitle,
                            platform::Icon::Exclamation);
            TxtQuanProd->setText(QStringLiteral("0"));
        } else if (cheeses) {
            // Cheeses that are no figure leave the cones as they were: the save names the cheeses.
            TxtQuanProd->setText(planning::wholeConesText(*cones));
        }
        // The converted cones are what winding reports: their reject follows them.
        producedConesTyped();
    }
    if (level() != 2) showRemainder(TxtQuanRejectCH, TxtQuanAcceptCH, TxtQuanProdCH);
}

std::optional<StageReportInput> FrmProdctionActivUPdate::reportInput() {
    StageReportInput in;
    struct Box {
        QLineEdit* box;
        const char* name;
        double* into;
        bool emptyIsZero;
        bool negativeAllowed;
    };
    if (TxtBClass->text().trimmed().isEmpty()) TxtBClass->setText(QStringLiteral("0"));
    const bool rewindOffered = Txt_Rewind->isEnabled();
    double rewind = 0;
    const Box boxes[] = {
        {TxtQuanToProd, "Quantiy To Produced(Cones)", &in.toProduce, true, false},
        {TxtQuanToProdCH, "Quantiy To Produced (CH)", &in.toProduceCheeses, true, false},
        {TxtQuanProd, "Quantity Produced (Cones)", &in.produced, false, false},
        {TxtQuanProdCH, "Quantiy Produced (CH)", &in.producedCheeses, false, false},
        {TxtQuanReject, "Quantity Rejected (Cones)", &in.rejected, true, true},
        {TxtQuanRejectCH, "Quantiy Rejected (CH)", &in.rejectedCheeses, true, true},
        {TxtBClass, "BClass Qty", &in.bClass, true, false},
        {Txt_Rewind, "Rewind Qty", &rewind, true, false},
        {Txt_Waste, "Waste Qty", &in.waste, true, false},
    };
    try {
        for (const Box& b : boxes) {
            if (b.box == Txt_Rewind && !rewindOffered) continue;
            *b.into = planning::quantityIn(b.box->text(), QString::fromLatin1(b.name),
                                           {b.emptyIsZero, b.negativeAllowed}, b.box->objectName());
        }
        // Carried from the stage row as stored.
        in.hours = planning::quantityIn(TxtHours->text(), QStringLiteral("TTL Hours Allowed"), {true, true},
                                        TxtHours->objectName());
        in.dollars = planning::amountIn(TxtDollar->text(), QStringLiteral("TTL Dollars Allowed"),
                                        {true, true}, TxtDollar->objectName());
    } catch (const planning::FigureRefused& r) {
        planning::tellFigureRefused(ctx_, *this, r, QStringLiteral("Mirta Security"));
        return std::nullopt;
    }
    in.rewind = rewind;
    in.workEffortId = admitted_;
    in.level = ctx_.session.CurrentDivisionID;
    in.reportsSeen = reportsSeen_;
    in.now = ctx_.clock.now();
    in.productId = TxtProductID->text().trimmed();
    in.description = TxtDesc->toPlainText();
    in.specialTerms = TxtSpec->text();
    in.machine = TxtFixedAss->text().trimmed();
    in.label = Txt_Lbl->text();
    in.nmop = Txt_NMOP->text();
    in.conId = TxtConID->text();
    in.bClassCode = Cmb_BClass->currentText();
    in.rewindCode = rewindOffered ? Cmb_Rewind->currentText() : QString();
    in.wasteCode = Cmb_Waste->currentText();
    in.schedComp = controls::dateOf(*TxtSchedComp);
    in.proposedReceipt = shownReceipt_;
    return in;
}

bool FrmProdctionActivUPdate::saveReport() {
    const std::optional<StageReportInput> in = reportInput();
    if (!in) return false;
    StageReportSaved saved;
    try {
        saved = postStageReport(ctx_.db, *in);
    } catch (const StageRefused& r) {
        refuse(r.refusal());
        return false;
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The report of %1 was not saved: the database refused it. Nothing was "
                               "written.")
                    .arg(admitted_)),
            QStringLiteral("Error"), platform::Icon::Stop);
        return false;
    }
    nextTermsMemo_ = TxtSpecTerms->toPlainText();
    if (saved.receiptNo && *saved.receiptNo != shownReceipt_)
        ctx_.ui.message(
            QStringLiteral("Receipt number %1 was taken by another user meanwhile; this receipt was "
                           "saved as %2.")
                .arg(shownReceipt_)
                .arg(*saved.receiptNo),
            QStringLiteral("Info"), platform::Icon::Information);
    return true;
}

bool FrmProdctionActivUPdate::saveReturn() {
    // A date still being typed is settled, or refused, before the question.
    const QDate start = controls::dateOf(*TxtSchedStart);
    ReturnPlan plan;
    try {
        plan = planReturn(ctx_.db, admitted_);
    } catch (const db::Error& dbError) {
        ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                        QStringLiteral("Error"), platform::Icon::Exclamation);
        return false;
    }
    QString question =
        QStringLiteral(
            "Return work effort %1? It and its four stages are reopened as \"Masalah\", and %2 report "
            "rows are deleted.")
            .arg(plan.parent)
            .arg(plan.rowsToDelete());
    if (plan.conesInStock != 0)
        question += QStringLiteral(" The %1 cones it brought into stock are taken out again.")
                        .arg(util::quantityText(plan.conesInStock));
    if (ctx_.ui.message(question, QStringLiteral("Confirm"), platform::Icon::Question,
                        platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return false;
    try {
        postReturn(ctx_.db, admitted_, start, ctx_.clock.now());
    } catch (const StageRefused& r) {
        refuse(r.refusal());
        return false;
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The return of %1 was not saved: the database refused it. Nothing was "
                               "written.")
                    .arg(plan.parent)),
            QStringLiteral("Error"), platform::Icon::Stop);
        return false;
    }
    bersih();
    return true;
}

void FrmProdctionActivUPdate::update() {
    if (TxtProductID->text().isEmpty() || TxtWorkEffortID->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must fill WorkEffort ID and Product ID"),
                        QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
        return;
    }
    if (admitted_.isEmpty()) return; // Update is off until the gate admits a stage
    const bool saved = Opt1->isChecked() ? saveReturn() : saveReport();
    // A return is chosen for one Update, never for the ones after it.
    Opt1->setChecked(false);
    if (!saved) return;
    // The stage is reported: a further report needs the gate again.
    forget();
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"), QStringLiteral("Confirm"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    bersih();
    createRecno();
}

} // namespace production
