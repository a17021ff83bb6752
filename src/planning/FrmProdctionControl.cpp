#include "planning/FrmProdctionControl.h"

#include "controls/ButtonEx.h"
#include "planning/KeyCheck.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace planning {

namespace {

const QDate kNoDate(1900, 1, 1);

QString number(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    return QString::number(v.toDouble(), 'g', 15);
}

QString number(double v) {
    return QString::number(v, 'g', 15);
}

double numberOf(const QLineEdit* e) {
    return util::leadingNumber(e->text());
}

} // namespace

FrmProdctionControl::FrmProdctionControl(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmProdctionControl"));
}

static QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0, bool display = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->setEnabled(!display);
    return e;
}

void FrmProdctionControl::buildControls() {
    auto* g = new QGridLayout(this);
    int row = 0;
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    auto commandButton = [&](const char* name, const char* caption) {
        auto* b = new controls::ButtonEx(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto datePicker = [&](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The lowest date shows as an empty picker: no date.
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral(" "));
        return d;
    };

    TxtWorkEffortID = lineEdit(this, "TxtWorkEffortID", 7);
    TxtAssignTo = lineEdit(this, "TxtAssignTo");
    CmdBrowseAssignTo = button("CmdBrowseAssignTo", "&Select");
    labelled("Work Effort ID", TxtWorkEffortID, 0);
    labelled("Asign To", TxtAssignTo, 2);
    g->addWidget(CmdBrowseAssignTo, row, 4);
    ++row;

    TxtPoId = lineEdit(this, "TxtPoId");
    Command1 = button("Command1", "...");
    Command1->setToolTip(QStringLiteral("PO Number"));
    labelled("PO Number", TxtPoId, 0);
    g->addWidget(Command1, row, 2);
    ++row;

    TxtDesc = new QPlainTextEdit(this);
    TxtDesc->setObjectName(QStringLiteral("TxtDesc"));
    TxtDesc->setTabChangesFocus(true);
    TxtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDesc->setFixedHeight(60);
    connect(TxtDesc, &QPlainTextEdit::textChanged, this, [this] {
        // At most 250 characters, as the column holds.
        const QString t = TxtDesc->toPlainText();
        if (t.size() > 250) {
            const QSignalBlocker b(TxtDesc);
            TxtDesc->setPlainText(t.left(250));
            TxtDesc->moveCursor(QTextCursor::End);
        }
    });
    labelled("Description", TxtDesc, 0, 4);
    ++row;

    TxtProductID = lineEdit(this, "TxtProductID", 8);
    labelled("For Product ID", TxtProductID, 0);
    ++row;
    TxtProGrps = lineEdit(this, "TxtProGrps", 0, true);
    TxtProCount = lineEdit(this, "TxtProCount", 0, true);
    TxtProLenght = lineEdit(this, "TxtProLenght", 0, true);
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 2);
    labelled("Lenght", TxtProLenght, 4);
    ++row;
    TxtProColor = lineEdit(this, "TxtProColor", 0, true);
    TxtConID = lineEdit(this, "TxtConID", 0, true);
    labelled("Color", TxtProColor, 0);
    labelled("ConID", TxtConID, 2);
    ++row;

    TxtFixedAss = lineEdit(this, "TxtFixedAss");
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    labelled("Dyeing Mcn", TxtFixedAss, 0);
    g->addWidget(CmdBrowseFixedAss, row, 2);
    ++row;

    TxtQuanToProd = lineEdit(this, "TxtQuanToProd");
    TxtQuanToProdCH = lineEdit(this, "TxtQuanToProdCH");
    labelled("Quantiy To Produced(Cones)", TxtQuanToProd, 0);
    labelled("Quantiy To Produced (CH)", TxtQuanToProdCH, 2);
    ++row;

    TxtQtyOrder = lineEdit(this, "TxtQtyOrder");
    CboSatuan = new QComboBox(this);
    CboSatuan->setObjectName(QStringLiteral("CboSatuan"));
    CboSatuan->setEditable(true);
    CboSatuan->addItems({QStringLiteral("Cones"), QStringLiteral("CH")});
    CboSatuan->setCurrentIndex(-1);
    labelled("Qty Order", TxtQtyOrder, 0);
    g->addWidget(CboSatuan, row, 2);
    ++row;

    TxtMaterial = lineEdit(this, "TxtMaterial", 0, true);
    CmdBrwMtrl = button("CmdBrwMtrl", "...");
    labelled("Material", TxtMaterial, 0);
    g->addWidget(CmdBrwMtrl, row, 2);
    ++row;
    TxtFastness = lineEdit(this, "TxtFastness");
    TxtOIL = lineEdit(this, "TxtOIL");
    labelled("Fastness", TxtFastness, 0);
    labelled("OIL", TxtOIL, 2);
    ++row;

    TxtSchedStart = datePicker("TxtSchedStart");
    TxtSchedComp = datePicker("TxtSchedComp");
    labelled("Sched Start Date", TxtSchedStart, 0);
    labelled("Sched Comp Date", TxtSchedComp, 2);
    ++row;

    CmdDetail = commandButton("CmdDetail", "Browse");
    CmdUpdate = commandButton("CmdUpdate", "Update");
    CmdCancel = commandButton("CmdCancel", "Cancel");
    CmdLotOut = commandButton("CmdLotOut", "Cancel WE");
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(CmdDetail), static_cast<QWidget*>(CmdUpdate),
                       static_cast<QWidget*>(CmdLotOut), static_cast<QWidget*>(CmdCancel)}) {
        b->setMinimumSize(90, 28);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, ++row, 0, 1, 6);

    // The hidden controls: filled and read by the window only.
    auto hidden = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name);
        e->setVisible(false);
        return e;
    };
    TxtKd_Cust_Priroritas = hidden("TxtKd_Cust_Priroritas");
    Picker_DateTime = new QTimeEdit(QTime(9, 0), this);
    Picker_DateTime->setObjectName(QStringLiteral("Picker_DateTime"));
    Picker_DateTime->setVisible(false);
    Txt_DateTime = hidden("Txt_DateTime");
    Txt_DateTime2 = hidden("Txt_DateTime2");
    TxtDollar = hidden("TxtDollar");
    TxtHours = hidden("TxtHours");
    TxtQuanProd = hidden("TxtQuanProd");
    TxtQuanProdCH = hidden("TxtQuanProdCH");
    TxtQuanReject = hidden("TxtQuanReject");
    TxtQuanRejectCH = hidden("TxtQuanRejectCH");
    TxtSpecTerms = hidden("TxtSpecTerms");
    TxtSpec = hidden("TxtSpec");
    TxtSpec->setEnabled(false);
    TxtInvAss = hidden("TxtInvAss");
    TxtInvProd = hidden("TxtInvProd");
    TxtType = hidden("TxtType");
    TxtName = hidden("TxtName");
    TxtFixedAsset = hidden("TxtFixedAsset");
    TxtProductID_2 = hidden("TxtProductID_2");
    Txt_Control = hidden("Txt_Control");

    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { idCheck(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TxtQuanToProd, &QLineEdit::textEdited, this, [this] { conesTyped(); });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    connect(TxtSchedStart, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != kNoDate) TxtSchedComp->setDate(d.addDays(7));
    });
    connect(TxtSchedComp, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        Txt_DateTime2->setText(d == kNoDate ? QString() : QDateTime(d, Picker_DateTime->time()).toString());
    });
    // A PO, its customer and company name come back through lookupAnswer().
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (platform::Form* p = ctx_.windows.form(QStringLiteral("FrmBrowsePO"))) {
            p->presetVariable("FormRequest", 3);
            ctx_.windows.showModal(p);
        }
    });
    connect(CmdBrowseFixedAss, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SFixedAsset"), QStringLiteral("FixedAssetID,Description"),
                    171);
    });
    connect(CmdBrwMtrl, &QPushButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Keterangan"), 175); });
    connect(CmdBrowseAssignTo, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SWorkEffortPartyAssignment"),
                    QStringLiteral("PartyID,Comment"), 101);
    });
    connect(CmdDetail, &QAbstractButton::clicked, this, [this] { browseOpenWorkEfforts(); });
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { save(); });
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    connect(CmdLotOut, &QAbstractButton::clicked, this, [this] { lotOut(); });
}

void FrmProdctionControl::onLoad() {
    buildControls();
    resize(820, 560);
    // The dates are set here and after each continued save, not at every
    // activation: a date the user picked survives the pickers' dialogs.
    resetDates();
    try {
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    TxtWorkEffortID->setText(proposedId_);
    mode_ = Mode::New;
    setWindowTitle(QStringLiteral("FrmProdctionActivUPdate - For ") + ctx_.session.CurrentDivision);
}

void FrmProdctionControl::onActivate() {
    Txt_DateTime->setText(QDateTime(dateOf(TxtSchedStart), Picker_DateTime->time()).toString());
    Txt_DateTime2->setText(dateOf(TxtSchedComp).isValid() ? QDateTime(dateOf(TxtSchedComp), {}).toString()
                                                          : QString());
    const bool pc = ctx_.session.CurrentDivision.trimmed() == QLatin1String("PC");
    TxtProductID->setEnabled(pc);
    TxtQuanToProd->setEnabled(pc);
    TxtQuanToProdCH->setEnabled(pc);
}

void FrmProdctionControl::keyPressEvent(QKeyEvent* e) {
    // Neither Enter nor Escape does anything in this window by itself.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        platform::Form::keyPressEvent(e);
    }
}

void FrmProdctionControl::prefillLot(const QString& machine, const QString& workEffortId,
                                     const QString& productId, double cheeses, const QString& description,
                                     const QString& kind, bool special) {
    ensureLoaded();
    TxtFixedAss->setText(machine);
    TxtWorkEffortID->setText(workEffortId);
    TxtProductID->setText(productId);
    TxtQuanToProdCH->setText(number(cheeses));
    TxtDesc->setPlainText(description);
    Txt_Control->setText(kind);
    if (special) Picker_DateTime->setTime(QTime(19, 0));
}

void FrmProdctionControl::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box == QLatin1String("TxtDesc")) {
        TxtDesc->setPlainText(a.value);
        return;
    }
    if (a.box == QLatin1String("TxtKd_Cust_Priroritas")) customerPicked_ = true;
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

void FrmProdctionControl::setToday(QDateEdit* e) {
    e->setDate(ctx_.clock.today());
}

QDate FrmProdctionControl::dateOf(const QDateEdit* e) const {
    return e->date() == kNoDate ? QDate() : e->date();
}

void FrmProdctionControl::setDate(QDateEdit* e, const QVariant& v) {
    const QDateTime dt = v.toDateTime();
    // The picker keeps the day only; the start time lives in Picker_DateTime.
    e->setDate(dt.isValid() ? dt.date() : kNoDate);
}

void FrmProdctionControl::resetDates() {
    setToday(TxtSchedStart);
    setToday(TxtSchedComp);
}

void FrmProdctionControl::idCheck() {
    const QString id = TxtWorkEffortID->text();
    if (id.size() < 6) {
        clearBoxes();
        return;
    }
    std::optional<StoredWorkEffort> w;
    try {
        w = loadWorkEffort(ctx_.db, id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
        return;
    }
    if (!w) {
        mode_ = Mode::New;
        return;
    }
    mode_ = Mode::Existing;
    fillText(*w);
}

void FrmProdctionControl::fillText(const StoredWorkEffort& w) {
    auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    TxtName->setText(text(w.name));
    TxtFixedAsset->setText(text(w.fixedAssetRepaired));
    TxtDesc->setPlainText(text(w.description));
    setDate(TxtSchedStart, w.schedStart);
    setDate(TxtSchedComp, w.schedComp);
    TxtDollar->setText(number(w.dollars));
    TxtHours->setText(number(w.hours));
    TxtSpec->setText(text(w.specialTerms));
    // The stored customer stays unless a PO is picked again.
    customerPicked_ = false;
    TxtKd_Cust_Priroritas->clear();
    TxtQuanToProd->setText(number(w.cones));
    TxtQuanProd->setText(number(w.producedCones));
    TxtQuanReject->setText(number(w.rejectedCones));
    TxtQuanToProdCH->setText(number(w.cheeses));
    TxtQuanProdCH->setText(number(w.producedCheeses));
    TxtQuanRejectCH->setText(number(w.rejectedCheeses));
    TxtSpecTerms->setText(nextTerms_);
    TxtMaterial->setText(text(w.material));
    TxtFastness->setText(text(w.fastness));
    TxtOIL->setText(text(w.oil));
    TxtQtyOrder->setText(text(w.qtyOrder));
    CboSatuan->setEditText(text(w.piece));
    TxtPoId->setText(text(w.poId));
    if (w.parentProductId) {
        TxtProductID->setText(*w.parentProductId);
        TxtProductID_2->setText(*w.parentProductId);
        TxtQuanToProd->setText(number(w.parentCones));
        TxtQuanToProdCH->setText(number(w.parentCheeses));
    }
    if (w.inventoryItem) TxtInvAss->setText(*w.inventoryItem);
    if (w.productId) {
        TxtProductID->setText(*w.productId);
        TxtProductID_2->setText(*w.productId);
    }
    if (w.machine) TxtFixedAss->setText(*w.machine);
}

void FrmProdctionControl::productLookUp() {
    const QString id = TxtProductID->text();
    if (id.size() < 8) {
        for (QLineEdit* e : {TxtProColor, TxtProCount, TxtProGrps, TxtProLenght, TxtFastness, TxtConID})
            e->clear();
        return;
    }
    try {
        const db::Result r = ctx_.db.query(
            QStringLiteral(
                "SELECT Grup, Panjang, Color, jenis, ConID, Berat, Chis FROM SProduct WHERE ProductID = ?"),
            {id});
        if (r.empty()) return;
        TxtProGrps->setText(r.at(0, 0).toString());
        TxtProLenght->setText(r.at(0, 1).toString());
        TxtProColor->setText(r.at(0, 2).toString());
        TxtProCount->setText(r.at(0, 3).toString());
        TxtConID->setText(r.at(0, 4).toString());
        weights_ = coneWeights(r.at(0, 5).toDouble(), r.at(0, 6).toDouble());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
}

void FrmProdctionControl::conesTyped() {
    const auto chis = conesToChis(TxtProductID->text(), weights_, numberOf(TxtQuanToProd));
    if (!chis) {
        ctx_.ui.message(kProductMissingMessage, kProductMissingTitle, platform::Icon::Exclamation);
        TxtQuanToProdCH->clear();
        return;
    }
    TxtQuanToProdCH->setText(number(*chis));
}

void FrmProdctionControl::partyLookUp() {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return;
    const auto id = checkKey(ctx_,
                             {KeyMustBe::Stored,
                              QStringLiteral("Data Not Found "),
                              QStringLiteral("Error"),
                              nullptr,
                              TxtAssignTo,
                              {}},
                             [&]() -> std::optional<QString> {
                                 const QVariant v = ctx_.db.value(
                                     QStringLiteral("SELECT WorkEffortID FROM SWorkEffortPartyAssignment "
                                                    "WHERE PartyID = ?"),
                                     {party});
                                 if (!v.isValid()) return std::nullopt;
                                 return v.toString();
                             });
    if (!id) {
        if (id.lookedUp) TxtWorkEffortID->clear();
        return;
    }
    TxtWorkEffortID->setText(*id.row);
    assignFound_ = true;
}

void FrmProdctionControl::clearBoxes() {
    for (QLineEdit* e :
         {TxtFixedAss, TxtProductID, TxtQuanProd, TxtQuanReject, TxtQuanToProd, TxtQuanProdCH,
          TxtQuanRejectCH, TxtQuanToProdCH, TxtSpec, TxtMaterial, TxtFastness, TxtOIL, TxtQtyOrder, TxtPoId})
        e->clear();
    TxtDesc->clear();
    TxtSchedStart->setDate(kNoDate);
    TxtSchedComp->setDate(kNoDate);
}

WorkEffortInput FrmProdctionControl::input() const {
    WorkEffortInput in;
    in.workEffortId = TxtWorkEffortID->text().trimmed();
    in.proposal = !proposedId_.isEmpty() && in.workEffortId == proposedId_;
    in.poId = TxtPoId->text();
    in.description = TxtDesc->toPlainText();
    in.productId = TxtProductID->text().trimmed();
    in.machine = TxtFixedAss->text().trimmed();
    in.inventoryItem = TxtInvAss->text();
    in.cones = numberOf(TxtQuanToProd);
    in.cheeses = numberOf(TxtQuanToProdCH);
    in.producedCones = numberOf(TxtQuanProd);
    in.rejectedCones = numberOf(TxtQuanReject);
    in.producedCheeses = numberOf(TxtQuanProdCH);
    in.rejectedCheeses = numberOf(TxtQuanRejectCH);
    in.dollars = numberOf(TxtDollar);
    in.hours = numberOf(TxtHours);
    in.qtyOrder = TxtQtyOrder->text();
    in.piece = CboSatuan->currentText();
    in.material = TxtMaterial->text();
    in.fastness = TxtFastness->text();
    in.oil = TxtOIL->text();
    in.schedStart = dateOf(TxtSchedStart);
    in.schedComp = dateOf(TxtSchedComp);
    in.startTime = Picker_DateTime->time();
    if (customerPicked_) in.customer = TxtKd_Cust_Priroritas->text();
    return in;
}

void FrmProdctionControl::refused(const PlanningRefused& r) {
    const QString title =
        r.reason() == PlanningRefused::Reason::NoIdOrProduct ? kProductMissingTitle : QString();
    ctx_.ui.message(r.message(), title, platform::Icon::Exclamation);
}

void FrmProdctionControl::save() {
    Txt_DateTime2->setText(dateOf(TxtSchedComp).isValid()
                               ? QDateTime(dateOf(TxtSchedComp), Picker_DateTime->time()).toString()
                               : QString());
    const WorkEffortInput in = input();
    const PlanningUser user{ctx_.session.CurrentUserID, ctx_.clock.now()};
    QString savedId = in.workEffortId;
    try {
        if (mode_ == Mode::New) {
            const WorkEffortSaved s = createWorkEffort(ctx_.db, in, user);
            savedId = s.workEffortId;
            if (s.renumbered)
                ctx_.ui.message(
                    QStringLiteral("Work effort %1 was taken by another user meanwhile; this work effort "
                                   "was saved as %2.")
                        .arg(in.workEffortId, s.workEffortId),
                    QStringLiteral("Info"), platform::Icon::Information);
        } else {
            changeWorkEffort(ctx_.db, in);
        }
    } catch (const PlanningRefused& r) {
        refused(r);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The work effort was not saved: %1").arg(e.message()), {},
                        platform::Icon::Stop);
        return;
    }
    nextTerms_ = TxtSpecTerms->text();
    customerPicked_ = false;
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"), QStringLiteral("Info"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    try {
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    TxtWorkEffortID->setText(proposedId_);
    clearBoxes();
    // The customer belongs to the PO just saved, not to the next work effort.
    TxtKd_Cust_Priroritas->clear();
    resetDates();
}

void FrmProdctionControl::lotOut() {
    const QString id = TxtWorkEffortID->text().trimmed();
    if (mode_ != Mode::Existing || !isParentId(id)) {
        ctx_.ui.message(QStringLiteral("Show a saved work effort (W and five digits) first."), {},
                        platform::Icon::Exclamation);
        return;
    }
    if (ctx_.ui.message(QStringLiteral("Cancel work effort %1 and its stages (LOT OUT)?").arg(id),
                        QStringLiteral("Cancel WE"), platform::Icon::Question, platform::Buttons::YesNo,
                        2) != platform::Answer::Yes)
        return;
    try {
        planning::lotOut(ctx_.db, id, {ctx_.session.CurrentUserID, ctx_.clock.now()});
    } catch (const PlanningRefused& r) {
        refused(r);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The work effort was not cancelled: %1").arg(e.message()), {},
                        platform::Icon::Stop);
        return;
    }
    clearBoxes();
}

void FrmProdctionControl::browseOpenWorkEfforts() {
    // The list answers through lookupAnswer() with the box TxtWorkEffortID.
    ctx_.windows.showModal(QStringLiteral("FrmProdutionList"));
}

} // namespace planning
