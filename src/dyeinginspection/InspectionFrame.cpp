/*
 * Builds the controls shared by two inspection windows and wires them to the look-up and update
 * each window supplies. buildSkeleton must run first, since the other methods use its controls
 * unchecked. A change of the id box calls the derived lookUp under the inLookUp_ guard; fillText
 * can then copy a stage row into the boxes. Changes of the party and product boxes trigger fills
 * of their own, whether typed or set by code. bersih and clearLot empty the boxes in two degrees.
 */
#include "dyeinginspection/InspectionFrame.h"

#include "controls/ButtonEx.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "dyeinginspection/MaterialRequests.h"
#include "planning/WorkEffortBoxes.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace dyeing {

namespace {
// A number as the stage shows it: up to 15 digits, its point and its sign.
constexpr int kShownNumber = 17;
} // namespace

// Starts from the exclamation mark, so a refusal that is neither critical nor informational keeps
// it.
void showRefusal(core::AppContext& ctx, const Refusal& r) {
    platform::Icon icon = platform::Icon::Exclamation;
    if (r.icon == Refusal::Icon::Critical) icon = platform::Icon::Stop;
    if (r.icon == Refusal::Icon::Information) icon = platform::Icon::Information;
    ctx.ui.message(r.text, r.title, icon);
}

InspectionFrame::InspectionFrame(core::AppContext& ctx) : ctx_(ctx) {}

// Takes the number at the start of the session's division id; int() cuts off any fraction.
int InspectionFrame::levelOf() const {
    return int(util::leadingNumber(ctx_.session.CurrentDivisionID));
}

QDate InspectionFrame::startDate() const {
    return controls::dateOf(*TxtSchedStart);
}

// Lays out the window row by row, handing over to the derived window twice. top gets the row by
// value and so stays on the id's row; below gets it by reference and can advance it for as many
// rows as it adds.
void InspectionFrame::buildSkeleton(const std::function<void(QGridLayout*, int)>& top,
                                    const std::function<void(QGridLayout*, int&)>& below) {
    auto* g = new QGridLayout(this);
    int row = 0;
    // Captures row by reference, so the pair lands on whatever row is current at the call. The
    // caption goes in col and the widget in col + 1, widened by span columns.
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto box = [&](const char* name, int maxLength = 0) { return planning::lineEdit(this, name, maxLength); };
    // Shown but not typed into: code can still set the text of a disabled box, and its textChanged
    // connections still fire.
    auto display = [&](const char* name, bool grey = false) {
        QLineEdit* e = box(name);
        e->setEnabled(false);
        if (grey) e->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
        return e;
    };
    auto button = [&](const char* name, const char* caption) {
        return planning::pushButton(this, name, caption);
    };
    auto picker = [&](const char* name) { return planning::datePicker(this, name, ctx_.clock); };

    // Each row's controls are made in reading order, the window's own ones on the
    // first row included, so that Tab takes them as they stand.
    TxtWorkEffortID = box("TxtWorkEffortID", 7);
    labelled("Work Effort ID", TxtWorkEffortID, 0);
    top(g, row);
    ++row;
    TxtAssignTo = box("TxtAssignTo", 20);
    CmdBrowseAssignTo = button("CmdBrowseAssignTo", "&Select");
    labelled("Asign To", TxtAssignTo, 0);
    g->addWidget(CmdBrowseAssignTo, row, 2);
    TxtFixedAss = box("TxtFixedAss", 20);
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    // The machine's "..." right beside its box.
    auto* machine = new QHBoxLayout;
    machine->addWidget(TxtFixedAss);
    machine->addWidget(CmdBrowseFixedAss);
    g->addWidget(new QLabel(QStringLiteral("Fixed Asset"), this), row, 3);
    g->addLayout(machine, row, 4);
    ++row;
    const QString workEffort = QStringLiteral("SWorkEffort"), product = QStringLiteral("SProduct");
    TxtPartOfWorkEffort = display("TxtPartOfWorkEffort");
    core::holdsColumn(*TxtPartOfWorkEffort, workEffort, QStringLiteral("PartOfWorkEffort"));
    TxtName = display("TxtName", true);
    core::holdsColumn(*TxtName, workEffort, QStringLiteral("Name"));
    labelled("Part Of Work Effort", TxtPartOfWorkEffort, 0);
    labelled("Name", TxtName, 3);
    ++row;
    TxtDesc = planning::memo(this, "TxtDesc", 250, 52);
    labelled("Description", TxtDesc, 0, 5);
    ++row;
    TxtProductID = display("TxtProductID");
    TxtProductID->setMaxLength(20);
    labelled("For Product ID", TxtProductID, 0);
    TxtInvAss = display("TxtInvAss", true);
    core::holdsColumn(*TxtInvAss, QStringLiteral("SWorkEffortInventoryAssignment"),
                      QStringLiteral("InventoryItemID"));
    labelled("Inventory Assignment", TxtInvAss, 3);
    ++row;
    TxtProGrps = display("TxtProGrps");
    TxtProCount = display("TxtProCount");
    TxtProLenght = display("TxtProLenght");
    TxtProColor = display("TxtProColor");
    TxtConID = display("TxtConID");
    for (const auto& [shown, column] :
         {std::pair{TxtProGrps, "Grup"}, std::pair{TxtProCount, "jenis"}, std::pair{TxtProLenght, "Panjang"},
          std::pair{TxtProColor, "Color"}, std::pair{TxtConID, "ConID"}})
        core::holdsColumn(*shown, product, QLatin1String(column));
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 3);
    ++row;
    labelled("Lenght", TxtProLenght, 0);
    labelled("Color", TxtProColor, 3);
    ++row;
    labelled("ConID", TxtConID, 0);
    TxtSpec = box("TxtSpec", 100);
    // Stays closed until the colour box shows 996; see the connection below.
    TxtSpec->setEnabled(false);
    labelled("Special Color", TxtSpec, 3);
    ++row;
    TxtQuanToProd = display("TxtQuanToProd");
    TxtQuanToProdCH = display("TxtQuanToProdCH");
    platform::holdsValuesOf(*TxtQuanToProd, kShownNumber);
    platform::holdsValuesOf(*TxtQuanToProdCH, kShownNumber);
    labelled("Quantiy To Produced(Cones)", TxtQuanToProd, 0);
    labelled("Quantiy To Produced (CH)", TxtQuanToProdCH, 3);
    ++row;
    TxtSchedStart = picker("TxtSchedStart");
    TxtSchedComp = picker("TxtSchedComp");
    auto* ls = new QLabel(QStringLiteral("Sched &Start Date"), this);
    // The buddy makes the caption's Alt shortcut move the focus to the picker, which a plain label
    // could not do by itself.
    ls->setBuddy(TxtSchedStart);
    auto* lc = new QLabel(QStringLiteral("Sched &Comp Date"), this);
    lc->setBuddy(TxtSchedComp);
    g->addWidget(ls, row, 0);
    g->addWidget(TxtSchedStart, row, 1);
    g->addWidget(lc, row, 3);
    g->addWidget(TxtSchedComp, row, 4);
    ++row;
    TxtBClass = box("TxtBClass", 20);
    labelled("BClass Qty(Cones)", TxtBClass, 0);
    Opt1 = new QRadioButton(QStringLiteral("Dikembalikan (masalah)"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt1->setAutoExclusive(false); // a second click clears it
    g->addWidget(Opt1, row, 3, 1, 2);
    ++row;
    // Called before the command buttons are added, which puts the window's own rows between the
    // shared ones and the buttons.
    below(g, row);

    FrameProcessPlan = new QGroupBox(QStringLiteral("Process Plan"), this);
    FrameProcessPlan->setObjectName(QStringLiteral("FrameProcessPlan"));
    auto* pg = new QGridLayout(FrameProcessPlan);
    TxtHours = new QLineEdit(FrameProcessPlan);
    TxtHours->setObjectName(QStringLiteral("TxtHours"));
    TxtDollar = new QLineEdit(FrameProcessPlan);
    TxtDollar->setObjectName(QStringLiteral("TxtDollar"));
    core::holdsColumn(*TxtHours, workEffort, QStringLiteral("TTLHoursAllowed"));
    core::holdsColumn(*TxtDollar, workEffort, QStringLiteral("TTLDollarsAllowed"));
    pg->addWidget(TxtHours, 0, 0);
    pg->addWidget(TxtDollar, 0, 1);
    // The frame is hidden, but its boxes exist and hold text, so code can fill, read and clear
    // them like the visible ones.
    FrameProcessPlan->setVisible(false);

    // Row 100 keeps the buttons last however many rows below has added, as long as those stay
    // under 100. Unused rows of the grid take no height.
    g->addLayout(commandButtons(this), 100, 0, 1, 6);
    // The right-hand boxes of names and notes and the description take the spare width, past
    // the captions.
    g->setColumnStretch(4, 1);
    g->setColumnStretch(5, 1);

    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] {
        // The fill writes the stored id back into the box; that is no new id.
        if (inLookUp_) return;
        // The rollback restores the flag on every way out of lookUp, an early return or an
        // exception included. A flag left at true would make the box ignore all later ids.
        const QScopedValueRollback<bool> guard(inLookUp_, true);
        lookUp();
    });
    // This and the next connection also react to text set by code, so an answer from a lookup
    // window or a fill brings up the related data as typing does.
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { showPartyWorkEffort(ctx_); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { showProduct(ctx_.db); });
    connect(TxtProColor, &QLineEdit::textChanged, this, [this] {
        // Only this exact colour text opens the special colour box and moves the focus there.
        if (TxtProColor->text() == QLatin1String("996")) {
            TxtSpec->setEnabled(true);
            TxtSpec->setFocus();
        }
    });
    connectButtons(ctx_, *this);
    // The call is virtual, so the button reaches the derived window's own update.
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { update(); });
}

// Sets both dates to today by the context's clock, replacing whatever the pickers held before
// activation. The product and quantity boxes are locked again, even if a window had opened them.
void InspectionFrame::onActivate() {
    TxtSchedStart->setDate(ctx_.clock.today());
    TxtSchedComp->setDate(ctx_.clock.today());
    for (QLineEdit* e : {TxtProductID, TxtQuanToProd, TxtQuanToProdCH})
        e->setEnabled(false);
}

// The answer names its target by object name, so renaming a box breaks the link without an error:
// an unknown name is simply ignored. An answer for the id box starts a look-up, because setText
// fires textChanged.
void InspectionFrame::lookupAnswer(const lookup::LookupAnswer& a) {
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

// A stage without a valid completion date leaves the picker at its present date, as a date picker
// has no blank state here. A missing inventory item empties its box, so none from an earlier lot
// remains.
void InspectionFrame::fillText(const production::StageView& s) {
    fillStageColumns(s);
    if (s.schedComp.toDateTime().isValid()) TxtSchedComp->setDate(s.schedComp.toDateTime().date());
    TxtBClass->setText(planning::shownNumber(s.bClass));
    TxtInvAss->setText(s.inventoryItem.value_or(QString()));
}

// Leaves the id and party boxes alone. Clearing the product box fires its textChanged, and
// showProduct then runs for the empty id.
void InspectionFrame::bersih() {
    for (QLineEdit* e : {TxtFixedAss, TxtProductID, TxtQuanToProd, TxtQuanToProdCH, TxtPartOfWorkEffort})
        e->clear();
    TxtDesc->clear();
    TxtSpec->clear();
    TxtBClass->clear();
}

// Goes further than bersih, to the name, inventory, contract and hidden plan boxes. The typed id
// stays, so it can be corrected.
void InspectionFrame::clearLot() {
    bersih();
    for (QLineEdit* e : {TxtName, TxtInvAss, TxtHours, TxtDollar, TxtConID})
        e->clear();
}

} // namespace dyeing
