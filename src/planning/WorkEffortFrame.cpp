#include "planning/WorkEffortFrame.h"

#include "controls/ButtonEx.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace planning {

namespace {

// The lowest date shows as an empty picker: no date.
const QDate kNoDate(1900, 1, 1);

QString number(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    return QString::number(v.toDouble(), 'g', 15);
}

QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

double numberOf(const QLineEdit* e) {
    return util::leadingNumber(e->text());
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

} // namespace

WorkEffortFrame::WorkEffortFrame(core::AppContext& ctx) : ctx_(ctx) {}

QPushButton* WorkEffortFrame::button(const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

controls::ButtonEx* WorkEffortFrame::commandButton(const char* name, const char* caption) {
    auto* b = new controls::ButtonEx(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(90, 28);
    return b;
}

QGridLayout* WorkEffortFrame::buildFrame(int& row, int fixedAssetRequest) {
    auto* g = new QGridLayout(this);
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto datePicker = [&](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral(" "));
        return d;
    };
    auto display = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name);
        e->setReadOnly(true);
        return e;
    };

    TxtWorkEffortID = lineEdit(this, "TxtWorkEffortID", 7);
    TxtAssignTo = lineEdit(this, "TxtAssignTo");
    CmdBrowseAssignTo = button("CmdBrowseAssignTo", "&Select");
    labelled("Work Effort ID", TxtWorkEffortID, 0);
    labelled("Asign To", TxtAssignTo, 2);
    g->addWidget(CmdBrowseAssignTo, row, 4);
    ++row;

    TxtProductID = lineEdit(this, "TxtProductID", 8);
    labelled("For Product ID", TxtProductID, 0);
    ++row;
    TxtProGrps = display("TxtProGrps");
    TxtProCount = display("TxtProCount");
    TxtProLenght = display("TxtProLenght");
    TxtProColor = display("TxtProColor");
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 2);
    ++row;
    labelled("Lenght", TxtProLenght, 0);
    labelled("Color", TxtProColor, 2);
    ++row;

    TxtQuanToProd = lineEdit(this, "TxtQuanToProd");
    TxtQuanToProdCH = lineEdit(this, "TxtQuanToProdCH");
    labelled("Quantiy To Produced(Cones)", TxtQuanToProd, 0);
    labelled("Quantiy To Produced (CH)", TxtQuanToProdCH, 2);
    ++row;

    TxtSchedStart = datePicker("TxtSchedStart");
    TxtSchedComp = datePicker("TxtSchedComp");
    labelled("Sched Start Date", TxtSchedStart, 0);
    labelled("Sched Comp Date", TxtSchedComp, 2);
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

    TxtFixedAss = lineEdit(this, "TxtFixedAss");
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    labelled("Fixed Asset", TxtFixedAss, 0);
    g->addWidget(CmdBrowseFixedAss, row, 2);
    ++row;

    TxtPoId = lineEdit(this, "TxtPoId");
    Command1 = button("Command1", "...");
    Command1->setToolTip(QStringLiteral("PO Number"));
    labelled("PO Number", TxtPoId, 0);
    g->addWidget(Command1, row, 2);
    ++row;

    TxtQtyOrder = lineEdit(this, "TxtQtyOrder");
    CboSatuan = new QComboBox(this);
    CboSatuan->setObjectName(QStringLiteral("CboSatuan"));
    CboSatuan->addItems({QStringLiteral("Cones"), QStringLiteral("CH")});
    CboSatuan->setCurrentIndex(-1);
    labelled("Qty Order", TxtQtyOrder, 0);
    g->addWidget(CboSatuan, row, 2);
    ++row;

    TxtMaterial = lineEdit(this, "TxtMaterial");
    labelled("Material", TxtMaterial, 0);
    ++row;
    TxtFastness = lineEdit(this, "TxtFastness");
    TxtOil = lineEdit(this, "TxtOil");
    labelled("Fastness", TxtFastness, 0);
    labelled("OIL", TxtOil, 2);
    ++row;

    auto hidden = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name);
        e->setVisible(false);
        return e;
    };
    TxtName = hidden("TxtName");
    TxtFixedAsset = hidden("TxtFixedAsset");
    TxtSpec = hidden("TxtSpec");
    TxtSpec->setEnabled(false);
    TxtQuanProd = hidden("TxtQuanProd");
    TxtQuanReject = hidden("TxtQuanReject");
    TxtQuanProdCH = hidden("TxtQuanProdCH");
    TxtQuanRejectCH = hidden("TxtQuanRejectCH");
    TxtInvAss = hidden("TxtInvAss");
    TxtHours = hidden("TxtHours");
    TxtDollar = hidden("TxtDollar");

    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { idCheck(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TxtProColor, &QLineEdit::textChanged, this, [this](const QString& c) {
        if (c == QLatin1String("996")) TxtSpec->setEnabled(true);
    });
    connect(TxtQuanToProd, &QLineEdit::textEdited, this, [this] { conesTyped(); });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    connect(TxtSchedStart, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != kNoDate) TxtSchedComp->setDate(d.addDays(7));
    });
    connect(CmdBrowseAssignTo, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SWorkEffortPartyAssignment"),
                    QStringLiteral("PartyID,Comment"), 101);
    });
    connect(CmdBrowseFixedAss, &QPushButton::clicked, this, [this, fixedAssetRequest] {
        lookup::ask(ctx_, *this, QStringLiteral("SFixedAsset"), QStringLiteral("FixedAssetID,Description"),
                    fixedAssetRequest);
    });
    // The PO and its company come back through lookupAnswer().
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (platform::Form* p = ctx_.windows.form(QStringLiteral("FrmBrowsePO"))) {
            p->presetVariable("FormRequest", 3);
            ctx_.windows.showModal(p);
        }
    });
    return g;
}

void WorkEffortFrame::onActivate() {
    // Dates are set at load and after a continued save; an activation fills
    // only an empty picker, so a date picked before a dialog survives it.
    for (QDateEdit* d : {TxtSchedStart, TxtSchedComp})
        if (d->date() == kNoDate) d->setDate(ctx_.clock.today());
    const bool pc = ctx_.session.CurrentDivision.trimmed() == QLatin1String("PC");
    for (QLineEdit* e : {TxtProductID, TxtQuanToProd, TxtQuanToProdCH})
        e->setEnabled(pc);
    for (QLineEdit* e : {TxtQuanProd, TxtQuanProdCH, TxtQuanReject, TxtQuanRejectCH})
        e->setEnabled(!pc);
}

bool WorkEffortFrame::levelOne() const {
    return util::leadingNumber(ctx_.session.CurrentDivisionID) == 1;
}

bool WorkEffortFrame::holdsAdmittedId() const {
    return shown_ != Shown::None && TxtWorkEffortID->text() == admittedId_;
}

void WorkEffortFrame::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box == QLatin1String("TxtDesc")) {
        TxtDesc->setPlainText(a.value);
        return;
    }
    // The PO picker's customer code has no box here.
    if (a.box == QLatin1String("TxtKd_Cust_Priroritas")) return;
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

void WorkEffortFrame::databaseError(const db::Error& e, const QString& what) {
    ctx_.ui.message(what.isEmpty() ? e.message() : what.arg(e.message()), {}, platform::Icon::Stop);
}

void WorkEffortFrame::notFound() {
    ctx_.ui.message(QStringLiteral("Data Not Found"), QStringLiteral("Error"), platform::Icon::Exclamation);
}

void WorkEffortFrame::idCheck() {
    const QString id = TxtWorkEffortID->text();
    shown_ = Shown::None;
    admittedId_.clear();
    if (id.size() < 6) {
        clearBoxes();
        return;
    }
    const QString level = ctx_.session.CurrentDivisionID.trimmed();
    try {
        const QVariant party = ctx_.db.value(
            QStringLiteral(
                "SELECT pa.PartyID FROM SWorkEffortPartyAssignment pa INNER JOIN SWorkEffort w "
                "ON w.WorkEffortID = pa.WorkEffortID WHERE pa.WorkEffortID = ? AND pa.PartyID = ?"),
            {id, level});
        QString taken;
        if (party.isValid()) {
            taken = party.toString().trimmed();
        } else {
            if (!levelOne()) {
                notFound();
                return;
            }
            taken = QStringLiteral("1");
        }
        if (taken != level) return;
        const std::optional<StoredWorkEffort> w = loadWorkEffort(ctx_.db, id);
        if (w) {
            fillText(*w);
            shown_ = Shown::Stored;
        } else if (levelOne()) {
            shown_ = Shown::New;
        } else {
            notFound();
            return;
        }
        admittedId_ = id;
    } catch (const db::Error& e) {
        databaseError(e, {});
    }
}

QDate WorkEffortFrame::dateOf(const QDateEdit* e) const {
    return e->date() == kNoDate ? QDate() : e->date();
}

void WorkEffortFrame::fillText(const StoredWorkEffort& w) {
    // Every box takes its column, empty where the column is: nothing of the
    // work effort shown before is saved into this one.
    auto setDate = [](QDateEdit* e, const QVariant& v) {
        const QDateTime dt = v.toDateTime();
        e->setDate(dt.isValid() ? dt.date() : kNoDate);
    };
    TxtName->setText(text(w.name));
    TxtFixedAsset->setText(text(w.fixedAssetRepaired));
    TxtDesc->setPlainText(text(w.description));
    setDate(TxtSchedStart, w.schedStart);
    setDate(TxtSchedComp, w.schedComp);
    TxtDollar->setText(number(w.dollars));
    TxtHours->setText(number(w.hours));
    TxtSpec->setText(text(w.specialTerms));
    TxtQuanToProd->setText(number(w.cones));
    TxtQuanProd->setText(number(w.producedCones));
    TxtQuanReject->setText(number(w.rejectedCones));
    TxtQuanToProdCH->setText(number(w.cheeses));
    TxtQuanProdCH->setText(number(w.producedCheeses));
    TxtQuanRejectCH->setText(number(w.rejectedCheeses));
    TxtMaterial->setText(text(w.material));
    TxtFastness->setText(text(w.fastness));
    TxtOil->setText(text(w.oil));
    TxtQtyOrder->setText(text(w.qtyOrder));
    CboSatuan->setCurrentIndex(CboSatuan->findText(text(w.piece)));
    TxtPoId->setText(text(w.poId));
    if (w.parentProductId) {
        TxtProductID->setText(*w.parentProductId);
        TxtQuanToProd->setText(number(w.parentCones));
        TxtQuanToProdCH->setText(number(w.parentCheeses));
    }
    TxtInvAss->setText(w.inventoryItem.value_or(QString()));
    if (w.productId) TxtProductID->setText(*w.productId);
    TxtFixedAss->setText(w.machine.value_or(QString()));
    // Fastness comes with the work effort, after the product look-up has run.
    TxtFastness->setText(text(w.fastness));
}

void WorkEffortFrame::productLookUp() {
    const QString id = TxtProductID->text();
    // A product that is not found leaves no weights behind: the conversion
    // gives 0 instead of using the product shown before.
    weights_ = {};
    if (id.size() < 8) {
        for (QLineEdit* e : {TxtProColor, TxtProCount, TxtProGrps, TxtProLenght, TxtFastness})
            e->clear();
        return;
    }
    try {
        const db::Result r = ctx_.db.query(
            QStringLiteral(
                "SELECT Grup, Panjang, Color, jenis, Berat, Chis FROM SProduct WHERE ProductID = ?"),
            {id});
        if (r.empty()) return;
        TxtProGrps->setText(r.at(0, 0).toString());
        TxtProLenght->setText(r.at(0, 1).toString());
        TxtProColor->setText(r.at(0, 2).toString());
        TxtProCount->setText(r.at(0, 3).toString());
        weights_ = coneWeights(r.at(0, 4).toDouble(), r.at(0, 5).toDouble());
    } catch (const db::Error& e) {
        databaseError(e, {});
    }
}

void WorkEffortFrame::conesTyped() {
    const auto chis = conesToChis(TxtProductID->text(), weights_, numberOf(TxtQuanToProd));
    if (!chis) ctx_.ui.message(kProductMissingMessage, kProductMissingTitle, platform::Icon::Exclamation);
    // Two decimals without grouping: the save reads the box back as a number.
    TxtQuanToProdCH->setText(QString::number(chis.value_or(0), 'f', 2));
}

void WorkEffortFrame::partyLookUp() {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return;
    QVariant id;
    try {
        id = ctx_.db.value(
            QStringLiteral("SELECT WorkEffortID FROM SWorkEffortPartyAssignment WHERE PartyID = ?"), {party});
    } catch (const db::Error& e) {
        databaseError(e, {});
        return;
    }
    if (!id.isValid()) {
        ctx_.ui.message(QStringLiteral("Data Not Found "), QStringLiteral("Error"),
                        platform::Icon::Exclamation);
        TxtWorkEffortID->clear();
        TxtAssignTo->setFocus();
        TxtAssignTo->selectAll();
        return;
    }
    TxtWorkEffortID->setText(id.toString());
}

void WorkEffortFrame::clearBoxes() {
    for (QLineEdit* e :
         {TxtFixedAss, TxtProductID, TxtQuanProd, TxtQuanReject, TxtQuanToProd, TxtQuanProdCH,
          TxtQuanRejectCH, TxtQuanToProdCH, TxtSpec, TxtMaterial, TxtFastness, TxtOil, TxtQtyOrder, TxtPoId})
        e->clear();
    TxtDesc->clear();
    TxtSchedStart->setDate(kNoDate);
    TxtSchedComp->setDate(kNoDate);
}

void WorkEffortFrame::resetDates() {
    TxtSchedStart->setDate(ctx_.clock.today());
    TxtSchedComp->setDate(ctx_.clock.today());
}

void WorkEffortFrame::proposeNextId() {
    try {
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        databaseError(e, {});
        return;
    }
    TxtWorkEffortID->setText(proposedId_);
}

void WorkEffortFrame::browseOpenWorkEfforts() {
    ctx_.windows.showModal(QStringLiteral("FrmProdutionList"));
}

WorkEffortInput WorkEffortFrame::input() const {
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
    in.oil = TxtOil->text();
    in.schedStart = dateOf(TxtSchedStart);
    in.schedComp = dateOf(TxtSchedComp);
    // The special-colour box holds the stored terms of a shown work effort.
    in.customer = TxtSpec->text();
    return in;
}

} // namespace planning
