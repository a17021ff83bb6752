#include "sales/FrmBrowseStatusPO.h"
#include "controls/DateBox.h"
#include "db/BadValue.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "sales/FrmBrowsePO.h"
#include "sales/OrderQueries.h"
#include "sales/ResultGrid.h"
#include "sales/SalesReports.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace sales {

namespace {

void fill(core::AppContext& ctx, ResultModel* model, const std::function<db::Result()>& query) {
    try {
        model->setResult(query());
    } catch (const db::Error& e) {
        model->clear();
        ctx.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
}

} // namespace

FrmBrowseStatusPO::FrmBrowseStatusPO(core::AppContext& ctx) : ctx_(ctx) {}

void FrmBrowseStatusPO::onLoad() {
    setWindowTitle(notDelivered() ? QStringLiteral("List PO Outstanding")
                                  : QStringLiteral("List PO Yang Telah Dibuat Surat Jalan "));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Text1 = named(new QLineEdit(this), "Text1");
    Text2 = named(new QLineEdit(this), "Text2");
    const QDate today = ctx_.clock.today();
    DTPicker1 =
        controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = QDate(today.year(), today.month(), 1)});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    model_ = new ResultModel(this);
    DataGrid1 = pickGrid(this, model_);
    // The area list is offered: "All AREA" prints every area.
    CmbWilayah = named(new QComboBox(this), "CmbWilayah");
    CmdPrintTotal = named(new QPushButton(QStringLiteral("PRINT &TOTAL"), this), "CmdPrintTotal");
    CmdPrint = named(new controls::ButtonEx(QStringLiteral("Print"), this), "CmdPrint");
    CmdOk = named(new controls::ButtonEx(QStringLiteral("OK"), this), "CmdOk");
    auto* frame = named(new QGroupBox(QStringLiteral("Cust Code"), this), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    TxtCust = named(new QLineEdit(frame), "TxtCust");
    CmdBrowse = named(new QPushButton(QStringLiteral("..."), frame), "CmdBrowse");
    fl->addWidget(TxtCust);
    fl->addWidget(CmdBrowse);
    CmdPrintCust = named(new controls::ButtonEx(QStringLiteral("View"), this), "CmdPrintCust");

    core::holdsColumn(*TxtCust, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    searchRows(*g, this, {Text1, Text2},
               {new QLabel(QStringLiteral("From Date"), this), DTPicker1,
                new QLabel(QStringLiteral("To Date"), this), DTPicker2},
               QStringLiteral("Company"));
    v->addWidget(DataGrid1);
    auto* foot = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{CmbWilayah, CmdPrintTotal, CmdPrint, CmdOk, frame, CmdPrintCust})
        foot->addWidget(w);
    // A wider window gives its room to the customer code box, not to the buttons.
    foot->setStretchFactor(frame, 1);
    v->addLayout(foot);

    connect(Text1, &QLineEdit::returnPressed, this, [this] { list(1, Text1->text()); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { list(2, Text2->text()); });
    // A click also copies the PO into the search box; a key only chooses it.
    DataGrid1->onChosen = [this](int row) { pick(row, false); };
    connect(DataGrid1, &QTableView::clicked, this, [this] {
        if (DataGrid1->chosenRow() >= 0) pick(DataGrid1->chosenRow(), true);
    });
    connect(CmdOk, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(CmdBrowse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 4);
    });
    connect(CmdPrint, &QAbstractButton::clicked, this,
            [this] { print(outstandingByArea(CmbWilayah->currentText())); });
    connect(CmdPrintTotal, &QPushButton::clicked, this, [this] { print(outstandingTotal()); });
    connect(CmdPrintCust, &QAbstractButton::clicked, this, [this] { view(); });

    list(0);
    try {
        CmbWilayah->addItems(areaList(ctx_.db));
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        CmbWilayah->addItem(QStringLiteral("All AREA"));
    }
}

void FrmBrowseStatusPO::onActivate() {
    if (!notDelivered()) {
        CmdPrint->setVisible(false);
        CmdPrintTotal->setVisible(false);
    }
}

void FrmBrowseStatusPO::list(int which, const QString& text) {
    const StatusList l = which == 1   ? StatusList::ByPo
                         : which == 2 ? StatusList::ByCompany
                                      : StatusList::Opening;
    fill(ctx_, model_, [&] { return poStatusList(ctx_.db, notDelivered(), l, text); });
}

void FrmBrowseStatusPO::pick(int row, bool intoBox) {
    chosen_ = model_->cell(row, 0).toString();
    if (intoBox) Text1->setText(chosen_);
}

void FrmBrowseStatusPO::ok() {
    if (chosen_.isEmpty())
        ctx_.ui.message(QStringLiteral("No Code Selected..!"), {}, platform::Icon::Exclamation);
    unloadForm();
}

void FrmBrowseStatusPO::print(const std::vector<report::ReportRequest>& requests) {
    for (const auto& r : requests)
        if (!ctx_.reports.runReport(r)) return;
}

void FrmBrowseStatusPO::view() {
    if (notDelivered() && TxtCust->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("Kode Customer harus diisi ..!"), QStringLiteral("Error"),
                        platform::Icon::Information);
        return;
    }
    print(statusCustomerPrint(notDelivered(), TxtCust->text(), controls::dateOf(*DTPicker1),
                              controls::dateOf(*DTPicker2)));
}

FrmBrowseOutStandingPO::FrmBrowseOutStandingPO(core::AppContext& ctx) : ctx_(ctx) {}

void FrmBrowseOutStandingPO::onLoad() {
    setWindowTitle(QStringLiteral("List PO Outstanding"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Text1 = named(new QLineEdit(this), "Text1");
    Text2 = named(new QLineEdit(this), "Text2");
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    auto* command1 = named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    model_ = new ResultModel(this);
    DataGrid1 = pickGrid(this, model_);
    auto* cmdOk = named(new controls::ButtonEx(QStringLiteral("OK"), this), "CmdOk");
    searchRows(*g, this, {Text1, Text2}, {new QLabel(QStringLiteral("Date"), this), DTPicker1, command1});
    v->addWidget(DataGrid1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(cmdOk);
    v->addLayout(foot);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { list(1, Text1->text()); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { list(2, Text2->text()); });
    connect(command1, &QPushButton::clicked, this, [this] { list(3); });
    DataGrid1->onChosen = [this](int row) { pick(row); };
    connect(cmdOk, &QAbstractButton::clicked, this, [this] {
        if (chosen_.isEmpty())
            ctx_.ui.message(QStringLiteral("No Code Selected..!"), {}, platform::Icon::Exclamation);
        unloadForm();
    });
    list(0);
}

void FrmBrowseOutStandingPO::list(int which, const QString& text) {
    const OutstandingList l = which == 1   ? OutstandingList::ByPo
                              : which == 2 ? OutstandingList::ByCompany
                              : which == 3 ? OutstandingList::ByDate
                                           : OutstandingList::Opening;
    fill(ctx_, model_, [&] { return outstandingPoList(ctx_.db, l, text, controls::dateOf(*DTPicker1)); });
}

void FrmBrowseOutStandingPO::pick(int row) {
    chosen_ = model_->cell(row, 0).toString();
}

} // namespace sales
