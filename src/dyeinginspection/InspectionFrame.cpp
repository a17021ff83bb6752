#include "dyeinginspection/InspectionFrame.h"

#include "controls/ButtonEx.h"
#include "dyeinginspection/MaterialRequests.h"
#include "production/FrmProdutionList.h"
#include "util/Numbers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace dyeing {

namespace {

const QDate kNoDate(1900, 1, 1);

QString text(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

QString number(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toDouble(), 'g', 15);
}

} // namespace

void showRefusal(core::AppContext& ctx, const Refusal& r) {
    platform::Icon icon = platform::Icon::Exclamation;
    if (r.icon == Refusal::Icon::Critical) icon = platform::Icon::Stop;
    if (r.icon == Refusal::Icon::Information) icon = platform::Icon::Information;
    ctx.ui.message(r.text, r.title, icon);
}

InspectionFrame::InspectionFrame(core::AppContext& ctx) : ctx_(ctx) {}

int InspectionFrame::levelOf() const {
    return int(util::leadingNumber(ctx_.session.CurrentDivisionID));
}

QDate InspectionFrame::startDate() const {
    return TxtSchedStart->date() == kNoDate ? QDate() : TxtSchedStart->date();
}

void InspectionFrame::buildSkeleton(const std::function<void(QGridLayout*, int)>& top,
                                    const std::function<void(QGridLayout*, int&)>& below) {
    auto* g = new QGridLayout(this);
    int row = 0;
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto box = [&](const char* name, int maxLength = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    auto display = [&](const char* name, bool grey = false) {
        QLineEdit* e = box(name);
        e->setEnabled(false);
        if (grey) e->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
        return e;
    };
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto picker = [&](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral(" "));
        return d;
    };

    TxtWorkEffortID = box("TxtWorkEffortID", 7);
    TxtAssignTo = box("TxtAssignTo", 20);
    CmdBrowseAssignTo = button("CmdBrowseAssignTo", "&Select");
    labelled("Work Effort ID", TxtWorkEffortID, 0);
    top(g, row);
    ++row;
    labelled("Asign To", TxtAssignTo, 0);
    g->addWidget(CmdBrowseAssignTo, row, 2);
    TxtFixedAss = box("TxtFixedAss", 20);
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    labelled("Fixed Asset", TxtFixedAss, 3);
    g->addWidget(CmdBrowseFixedAss, row, 5);
    ++row;
    TxtPartOfWorkEffort = display("TxtPartOfWorkEffort");
    TxtName = display("TxtName", true);
    labelled("Part Of Work Effort", TxtPartOfWorkEffort, 0);
    labelled("Name", TxtName, 3);
    ++row;
    TxtDesc = new QPlainTextEdit(this);
    TxtDesc->setObjectName(QStringLiteral("TxtDesc"));
    TxtDesc->setTabChangesFocus(true);
    TxtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDesc->setFixedHeight(52);
    connect(TxtDesc, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = TxtDesc->toPlainText();
        if (t.size() > 250) { // as the column takes
            const QSignalBlocker b(TxtDesc);
            TxtDesc->setPlainText(t.left(250));
            TxtDesc->moveCursor(QTextCursor::End);
        }
    });
    labelled("Description", TxtDesc, 0, 5);
    ++row;
    TxtProductID = display("TxtProductID");
    TxtProductID->setMaxLength(20);
    labelled("For Product ID", TxtProductID, 0);
    TxtInvAss = display("TxtInvAss", true);
    labelled("Inventory Assignment", TxtInvAss, 3);
    ++row;
    TxtProGrps = display("TxtProGrps");
    TxtProCount = display("TxtProCount");
    TxtProLenght = display("TxtProLenght");
    TxtProColor = display("TxtProColor");
    TxtConID = display("TxtConID");
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 3);
    ++row;
    labelled("Lenght", TxtProLenght, 0);
    labelled("Color", TxtProColor, 3);
    ++row;
    labelled("ConID", TxtConID, 0);
    TxtSpec = box("TxtSpec", 100);
    TxtSpec->setEnabled(false);
    labelled("Special Color", TxtSpec, 3);
    ++row;
    TxtQuanToProd = display("TxtQuanToProd");
    TxtQuanToProdCH = display("TxtQuanToProdCH");
    labelled("Quantiy To Produced(Cones)", TxtQuanToProd, 0);
    labelled("Quantiy To Produced (CH)", TxtQuanToProdCH, 3);
    ++row;
    TxtSchedStart = picker("TxtSchedStart");
    TxtSchedComp = picker("TxtSchedComp");
    auto* ls = new QLabel(QStringLiteral("Sched &Start Date"), this);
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
    below(g, row);

    FrameProcessPlan = new QGroupBox(QStringLiteral("Process Plan"), this);
    FrameProcessPlan->setObjectName(QStringLiteral("FrameProcessPlan"));
    auto* pg = new QGridLayout(FrameProcessPlan);
    TxtHours = new QLineEdit(FrameProcessPlan);
    TxtHours->setObjectName(QStringLiteral("TxtHours"));
    TxtDollar = new QLineEdit(FrameProcessPlan);
    TxtDollar->setObjectName(QStringLiteral("TxtDollar"));
    pg->addWidget(TxtHours, 0, 0);
    pg->addWidget(TxtDollar, 0, 1);
    FrameProcessPlan->setVisible(false);

    CmdDetail = new controls::ButtonEx(QStringLiteral("&Browse"), this);
    CmdDetail->setObjectName(QStringLiteral("CmdDetail"));
    CmdUpdate = new controls::ButtonEx(QStringLiteral("&Update"), this);
    CmdUpdate->setObjectName(QStringLiteral("CmdUpdate"));
    CmdCancel = new controls::ButtonEx(QStringLiteral("&Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(CmdDetail), static_cast<QWidget*>(CmdUpdate),
                       static_cast<QWidget*>(CmdCancel)}) {
        b->setMinimumSize(90, 28);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 100, 0, 1, 6);

    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] {
        // The fill writes the stored id back into the box; that is no new id.
        if (inLookUp_) return;
        const QScopedValueRollback<bool> guard(inLookUp_, true);
        lookUp();
    });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TxtProColor, &QLineEdit::textChanged, this, [this] {
        if (TxtProColor->text() == QLatin1String("996")) {
            TxtSpec->setEnabled(true);
            TxtSpec->setFocus();
        }
    });
    connect(CmdBrowseAssignTo, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SWorkEffortPartyAssignment"),
                    QStringLiteral("PartyID,Comment"), 101);
    });
    connect(CmdBrowseFixedAss, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SFixedAsset"), QStringLiteral("FixedAssetID,Description"),
                    170);
    });
    connect(CmdDetail, &QAbstractButton::clicked, this,
            [this] { production::FrmProdutionList::ask(ctx_, *this); });
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { update(); });
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

void InspectionFrame::onActivate() {
    TxtSchedStart->setDate(ctx_.clock.today());
    TxtSchedComp->setDate(ctx_.clock.today());
    for (QLineEdit* e : {TxtProductID, TxtQuanToProd, TxtQuanToProdCH})
        e->setEnabled(false);
}

void InspectionFrame::lookupAnswer(const lookup::LookupAnswer& a) {
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

void InspectionFrame::fillText(const production::StageView& s) {
    if (TxtWorkEffortID->text() != s.workEffortId) TxtWorkEffortID->setText(s.workEffortId);
    TxtName->setText(text(s.name));
    TxtDesc->setPlainText(text(s.description));
    if (s.schedStart.toDateTime().isValid()) TxtSchedStart->setDate(s.schedStart.toDateTime().date());
    if (s.schedComp.toDateTime().isValid()) TxtSchedComp->setDate(s.schedComp.toDateTime().date());
    TxtDollar->setText(number(s.dollars));
    TxtHours->setText(number(s.hours));
    TxtSpec->setText(text(s.specialTerms));
    TxtPartOfWorkEffort->setText(s.partOf);
    TxtQuanToProd->setText(number(s.cones));
    TxtQuanToProdCH->setText(number(s.cheeses));
    TxtBClass->setText(number(s.bClass));
    if (s.parentFound) {
        TxtProductID->setText(text(s.parentProductId));
        TxtQuanToProd->setText(number(s.parentCones));
        TxtQuanToProdCH->setText(number(s.parentCheeses));
    }
    TxtInvAss->setText(s.inventoryItem.value_or(QString()));
    if (s.ownProductId) TxtProductID->setText(*s.ownProductId);
    if (s.machine) TxtFixedAss->setText(*s.machine);
}

void InspectionFrame::bersih() {
    for (QLineEdit* e : {TxtFixedAss, TxtProductID, TxtQuanToProd, TxtQuanToProdCH, TxtPartOfWorkEffort})
        e->clear();
    TxtDesc->clear();
    TxtSpec->clear();
    TxtBClass->clear();
}

void InspectionFrame::clearLot() {
    bersih();
    for (QLineEdit* e : {TxtName, TxtInvAss, TxtHours, TxtDollar, TxtConID})
        e->clear();
}

void InspectionFrame::productLookUp() {
    const QString id = TxtProductID->text();
    std::optional<production::ProductView> p;
    if (id.size() >= 7) try {
            p = production::lookUpProduct(ctx_.db, id);
        } catch (const db::Error&) {
        }
    if (!p) {
        // No product: nothing of another product stays beside the box.
        for (QLineEdit* e : {TxtProColor, TxtProCount, TxtProGrps, TxtProLenght, TxtConID})
            e->clear();
        return;
    }
    TxtProGrps->setText(p->grup);
    TxtProLenght->setText(p->panjang);
    TxtProColor->setText(p->color);
    TxtProCount->setText(p->jenis);
    TxtConID->setText(p->conId);
}

void InspectionFrame::partyLookUp() {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return;
    QVariant id;
    try {
        id = ctx_.db.value(
            QStringLiteral("SELECT MIN(WorkEffortID) FROM SWorkEffortPartyAssignment WHERE PartyID = ?"),
            {party});
    } catch (const db::Error&) {
        return;
    }
    if (!id.isValid() || id.isNull()) {
        ctx_.ui.message(QStringLiteral("Data Not Found "), QStringLiteral("Error"),
                        platform::Icon::Exclamation);
        TxtWorkEffortID->clear();
        TxtAssignTo->setFocus();
        TxtAssignTo->selectAll();
        return;
    }
    TxtWorkEffortID->setText(id.toString());
}

} // namespace dyeing
