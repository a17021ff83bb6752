#include "export/FrmSOrderItem_Exp.h"

#include "export/ExportOrders.h"
#include "lookup/Lookup.h"
#include "sales/FrmBrowsePO.h"
#include "sales/FrmSOrderItemDetails.h"
#include "util/Numbers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace exporting {

using sales::gridText;
using sales::named;

namespace {

const QString kMirta = QStringLiteral("Mirta Security");
const QString kMustFill = QStringLiteral("You must fill Order ID and Supplier ID And PO Number");
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

bool dateIsEmpty(const QDateTimeEdit* d) {
    return d->dateTime() == kNoDate;
}

QString orderFormula(const QString& orderId) {
    return QStringLiteral("{SOrderEXP.OrderID}=") + report::FormulaText(orderId);
}

} // namespace

FrmSOrderItem_Exp::FrmSOrderItem_Exp(core::AppContext& ctx) : ctx_(ctx) {
    setProperty("Purchase", false);
    setProperty("BrowsePO", false);
}

void FrmSOrderItem_Exp::build() {
    auto* g = new QGridLayout(this);
    auto* lblOrder = named(new QLabel(QStringLiteral("Order ID"), this), "Label6");
    TxtOrderID = named(new QLineEdit(this), "TxtOrderID");
    CmdBrowseOrder = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseOrder");
    auto* lblPo = named(new QLabel(QStringLiteral("&PO Number"), this), "Label1");
    TxtPO = named(new QLineEdit(this), "TxtPO");
    lblPo->setBuddy(TxtPO);
    CmdBrowsePO = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowsePO");
    Label7 = named(new QLabel(QStringLiteral("Customer ID"), this), "Label7");
    TxtSupplier = named(new QLineEdit(this), "TxtSupplier");
    CmdBrowseSupp = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseSupp");
    LblKet = named(new QLabel(this), "LblKet");
    auto* lblDate = named(new QLabel(QStringLiteral("&Order Date"), this), "Label8");
    TxtOrderDate = named(new QDateTimeEdit(this), "TxtOrderDate");
    TxtOrderDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TxtOrderDate->setMinimumDateTime(kNoDate);
    TxtOrderDate->setSpecialValueText(QStringLiteral(" "));
    TxtOrderDate->setCalendarPopup(true);
    lblDate->setBuddy(TxtOrderDate);
    auto* lblDivisi = named(new QLabel(QStringLiteral("Divisi Code"), this), "Label9");
    TxtDivisi = named(new QLineEdit(this), "TxtDivisi");
    auto* lblPbb = named(new QLabel(QStringLiteral("Rq No"), this), "Label10");
    TxtPbb = named(new QLineEdit(this), "TxtPbb");
    lblPbb->setVisible(false);
    TxtPbb->setVisible(false);
    auto* lblCur = named(new QLabel(QStringLiteral("Currency"), this), "Lblcur");
    auto* lCurrency = named(new QLabel(this), "LCurrency");
    TxtCurrency = named(new QLineEdit(this), "TxtCurrency");
    TxtCurrency->setMaxLength(1);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCur, lCurrency, TxtCurrency})
        w->setVisible(false);
    TxtOrderID->setMaxLength(14);
    TxtSupplier->setMaxLength(6);
    TxtPO->setMaxLength(30);
    TxtDivisi->setMaxLength(10);
    TxtPbb->setMaxLength(10);
    TxtOrderID->setReadOnly(true);
    TxtSupplier->setReadOnly(true);
    ChkRetur = named(new QCheckBox(QStringLiteral("Retur Order"), this), "ChkRetur");
    CmdDetail = named(new QPushButton(QStringLiteral("&DETAIL"), this), "CmdDetail");
    Command1 = named(new QPushButton(QStringLiteral("Cancel Order"), this), "Command1");

    Frame1 = named(new QGroupBox(QStringLiteral("Order"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    CmdAdd = named(new QPushButton(QStringLiteral("&ADD"), Frame1), "CmdAdd");
    CmdEdit = named(new QPushButton(QStringLiteral("&EDIT"), Frame1), "CmdEdit");
    CmdRemove = named(new QPushButton(QStringLiteral("&DELETE"), Frame1), "CmdRemove");
    DataGrid1 = named(new QTableView(Frame1), "DataGrid1");
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lblharga = named(new QLabel(QStringLiteral("Total : Rp."), Frame1), "Lblharga");
    LblTotal = named(new QLabel(Frame1), "LblTotal");
    f->addWidget(CmdAdd, 0, 0);
    f->addWidget(CmdEdit, 0, 1);
    f->addWidget(CmdRemove, 0, 2);
    f->addWidget(DataGrid1, 1, 0, 1, 4);
    f->addWidget(Lblharga, 2, 2);
    f->addWidget(LblTotal, 2, 3);
    const char* hints[] = {"F2 = Add", "F3 = Edit", "F4 = Delete", "F9 = Print"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QLatin1String(hints[i]), Frame1);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        f->addWidget(l, 3, i);
    }
    Text1 = named(new QLineEdit(QStringLiteral("0"), this), "Text1");
    Text1->setVisible(false);
    auto* label12 = named(new QLabel(QStringLiteral("Maximum limit record 13 Item"), this), "Label12");
    label12->setVisible(false);

    g->addWidget(lblOrder, 0, 0);
    g->addWidget(TxtOrderID, 0, 1);
    g->addWidget(CmdBrowseOrder, 0, 2);
    g->addWidget(lblPo, 1, 0);
    g->addWidget(TxtPO, 1, 1);
    g->addWidget(CmdBrowsePO, 1, 2);
    g->addWidget(Label7, 2, 0);
    g->addWidget(TxtSupplier, 2, 1);
    g->addWidget(CmdBrowseSupp, 2, 2);
    g->addWidget(LblKet, 2, 3);
    g->addWidget(lblDate, 3, 0);
    g->addWidget(TxtOrderDate, 3, 1);
    g->addWidget(lblDivisi, 4, 0);
    g->addWidget(TxtDivisi, 4, 1);
    g->addWidget(lblPbb, 5, 0);
    g->addWidget(TxtPbb, 5, 1);
    g->addWidget(ChkRetur, 4, 3);
    g->addWidget(lblCur, 5, 2);
    g->addWidget(TxtCurrency, 5, 3);
    g->addWidget(lCurrency, 5, 4);
    g->addWidget(CmdDetail, 6, 1);
    g->addWidget(Command1, 6, 3);
    g->addWidget(Frame1, 7, 0, 1, 4);

    // The window keeps one width in both states and whatever a label shows: the
    // customer's name and the total wrap or cut, they do not widen the window.
    // The order number box holds a whole number ("SO/yymmdd-nnn" and longer prefixes).
    TxtOrderID->setMinimumWidth(
        TxtOrderID->fontMetrics().horizontalAdvance(QStringLiteral("WWW/000000-0000")));
    for (QLabel* l : {LblKet, LblTotal}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(platform::twipsToPixels(2400));
    }
    DataGrid1->setMinimumHeight(DataGrid1->verticalHeader()->defaultSectionSize() * 8);
    g->setColumnStretch(3, 1);

    model_ = new ResultModel(this);

    connect(TxtOrderID, &QLineEdit::textChanged, this, [this] { showOrderByNumber(); });
    connect(TxtPO, &QLineEdit::textChanged, this, [this] {
        if (property("BrowsePO").toBool()) pickedPoLookUp();
    });
    connect(TxtPO, &QLineEdit::returnPressed, this, [this] { poLookUpOnEnter(); });
    connect(TxtSupplier, &QLineEdit::textChanged, this, [this] { companyName(); });
    connect(CmdBrowseOrder, &QPushButton::clicked, this, [this] {
        loading();
        ChkRetur->setChecked(false);
    });
    connect(CmdBrowsePO, &QPushButton::clicked, this, [this] {
        if (auto* p = ctx_.windows.form<sales::FrmBrowsePO>(QStringLiteral("FrmBrowsePO"))) {
            p->presetVariable("FormRequest", 9);
            p->setAsker(this);
            ctx_.windows.showModal(p);
        }
    });
    connect(CmdBrowseSupp, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 113);
    });
    connect(CmdDetail, &QPushButton::clicked, this, [this] { detail(); });
    connect(Command1, &QPushButton::clicked, this, [this] { cancelOrder(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { newLine(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { editLine(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { removeLine(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { editLine(); });
    TxtPO->installEventFilter(this);
    TxtOrderID->installEventFilter(this);
    CmdDetail->installEventFilter(this);
    DataGrid1->installEventFilter(this);
}

void FrmSOrderItem_Exp::onLoad() {
    build();
    objNav(true);
    loading();
}

void FrmSOrderItem_Exp::loading() {
    try {
        proposal_ = proposedExportOrderNumber(ctx_.db, ctx_.clock.today());
    } catch (const db::Error& e) {
        proposal_.clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
    TxtOrderID->setText(proposal_);
    setWindowTitle(QStringLiteral("Form sales Order"));
    Label7->setText(QStringLiteral("Customer ID"));
    lineType_ = 1;
    TxtOrderDate->setDateTime(QDateTime(ctx_.clock.today(), QTime(0, 0)));
}

void FrmSOrderItem_Exp::onActivate() {
    if (source_) lookUp(source_->first, source_->second);
    if (property("BrowsePO").toBool()) {
        // The PO pick has filled the window already.
        setProperty("BrowsePO", false);
        return;
    }
    if (!TxtOrderID->text().isEmpty()) {
        lookUp(LineLookup::ByNumberOnActivation, TxtOrderID->text());
        if (model_->rowCount() > 0) bindGrid();
    }
    Label7->setText(QStringLiteral("CustomerID"));
    total();
    recount();
}

void FrmSOrderItem_Exp::kosong() {
    TxtPO->clear();
    TxtPbb->clear();
    TxtDivisi->clear();
    TxtCurrency->clear();
}

void FrmSOrderItem_Exp::objNav(bool header) {
    for (QWidget* w : std::initializer_list<QWidget*>{TxtOrderID, TxtPO, TxtSupplier, TxtOrderDate, TxtPbb,
                                                      TxtDivisi, TxtCurrency, CmdBrowseOrder, CmdBrowseSupp})
        w->setEnabled(header);
    Frame1->setEnabled(!header);
}

void FrmSOrderItem_Exp::resetTotal() {
    Lblharga->setText(QStringLiteral("Total : Rp."));
    LblTotal->clear();
}

void FrmSOrderItem_Exp::lookUp(LineLookup how, const QString& key) {
    source_ = std::make_pair(how, key);
    try {
        model_->setResult(exportOrderLines(ctx_.db, how, key));
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmSOrderItem_Exp::bindGrid() {
    DataGrid1->setModel(model_);
    bound_ = true;
    for (int c = 0; c < model_->columnCount(); ++c)
        DataGrid1->setColumnHidden(c, false);
    for (int c : sales::kHiddenLineColumns)
        if (c < model_->columnCount()) DataGrid1->setColumnHidden(c, true);
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 2));
}

void FrmSOrderItem_Exp::unbindGrid() {
    DataGrid1->setModel(nullptr);
    bound_ = false;
}

std::optional<qint64> FrmSOrderItem_Exp::currentLineKey() const {
    if (!bound_ || model_->rowCount() == 0) return std::nullopt;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    const QVariant v = model_->cell(row, sales::kLineKeyColumn);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

int FrmSOrderItem_Exp::firstLineType() const {
    const QVariant v = model_->cell(0, sales::kLineTypeColumn);
    return v.isNull() || v.toString().isEmpty() ? 2 : int(util::leadingNumber(v.toString()));
}

void FrmSOrderItem_Exp::clearHeaderAndDate() {
    // The date box keeps its value.
    TxtPO->clear();
    TxtDivisi->clear();
    TxtPbb->clear();
    TxtPO->setFocus();
}

void FrmSOrderItem_Exp::showHeader(const OrderHeader& h) {
    const QString kd = sales::customerCode(ctx_.db, h.personId);
    // The PO of the order's first line, which is what the lines are found by.
    TxtPO->setText(model_->cell(0, sales::kLinePoColumn).toString());
    if (!kd.isEmpty()) TxtSupplier->setText(kd);
    TxtOrderDate->setDateTime(h.orderDate.isValid() ? h.orderDate : kNoDate);
    TxtDivisi->setText(h.divisiCode);
    TxtPbb->setText(h.pbb);
    CmdDetail->setFocus();
}

void FrmSOrderItem_Exp::showOrderByNumber() {
    const QString id = TxtOrderID->text();
    kosong();
    resetTotal();
    if (id.size() <= 12) {
        model_->clear();
        source_.reset();
        unbindGrid();
        return;
    }
    lookUp(LineLookup::ByNumber, id);
    if (model_->rowCount() == 0) return;
    bindGrid();
    const int type = firstLineType();
    try {
        const auto h = exportOrderHeader(ctx_.db, id);
        if (!h || type != lineType_)
            clearHeaderAndDate();
        else
            showHeader(*h);
    } catch (const db::Error&) {
        // A value that cannot be read leaves its box as it is.
    }
    total();
}

bool FrmSOrderItem_Exp::showOrderOfPo(LineLookup how) {
    resetTotal();
    lookUp(how, TxtPO->text());
    if (model_->rowCount() == 0) return false;
    const int type = firstLineType();
    // The lowest order carrying the PO; a different number shows that order's own lines.
    TxtOrderID->setText(model_->cell(0, 0).toString());
    bindGrid();
    try {
        const auto h = exportOrderHeader(ctx_.db, TxtOrderID->text());
        if (h && type == lineType_)
            showHeader(*h);
        else
            clearHeaderAndDate();
    } catch (const db::Error&) {
    }
    return true;
}

void FrmSOrderItem_Exp::pickedPoLookUp() {
    if (!showOrderOfPo(LineLookup::ByPickedPo)) return;
    try {
        ChkRetur->setChecked(exportPoMarkedRetur(ctx_.db, TxtPO->text()));
    } catch (const db::Error&) {
    }
}

void FrmSOrderItem_Exp::poLookUpOnEnter() {
    if (showOrderOfPo(LineLookup::ByPoOnEnter)) total();
}

void FrmSOrderItem_Exp::poCheck() {
    // Only another order's lines make the PO taken: the order shown keeps its own PO.
    bool taken = false;
    try {
        taken = exportPoInUse(ctx_.db, TxtPO->text(), TxtOrderID->text());
    } catch (const db::Error&) {
    }
    if (taken) {
        ctx_.ui.message(QStringLiteral("Po Number Is Already Exists"), {}, platform::Icon::Exclamation);
        CmdDetail->setEnabled(false);
    } else {
        CmdDetail->setEnabled(true);
    }
}

void FrmSOrderItem_Exp::companyName() {
    try {
        if (const auto name = sales::companyName(ctx_.db, TxtSupplier->text().trimmed()))
            LblKet->setText(*name);
    } catch (const db::Error&) {
    }
}

void FrmSOrderItem_Exp::total() {
    if (DataGrid1->model() != model_ || model_->columnCount() <= 3) return;
    double sum = 0;
    for (int r = 0; r < model_->rowCount(); ++r)
        sum += util::leadingNumber(model_->cell(r, sales::kLineQuantityColumn).toString()) *
               util::leadingNumber(model_->cell(r, sales::kLinePriceColumn).toString());
    LblTotal->setText(QString::number(sum, 'g', 15));
}

void FrmSOrderItem_Exp::recount() {
    Text1->setText(QString::number(bound_ ? model_->rowCount() : 0));
}

void FrmSOrderItem_Exp::detail() {
    if (TxtPO->text().isEmpty() || TxtSupplier->text().isEmpty() || TxtOrderID->text().isEmpty()) {
        ctx_.ui.message(kMustFill, kMirta, platform::Icon::Exclamation);
        recount();
        return;
    }
    if (CmdDetail->text() == QLatin1String("&DETAIL")) {
        HeaderInput in;
        in.orderId = TxtOrderID->text();
        in.proposal = !proposal_.isEmpty() && in.orderId == proposal_;
        in.po = TxtPO->text();
        in.orderDate =
            dateIsEmpty(TxtOrderDate) ? QDateTime(ctx_.clock.today(), QTime(0, 0)) : TxtOrderDate->dateTime();
        in.kdCust = TxtSupplier->text();
        in.divisi = TxtDivisi->text();
        in.pbb = TxtPbb->text();
        in.retur = ChkRetur->isChecked();
        HeaderSaved saved;
        try {
            saved = saveExportHeader(ctx_.db, in, {ctx_.session.CurrentUserID, ctx_.clock.now()});
        } catch (const PostingRefused&) {
            ctx_.ui.message(QStringLiteral("Customer ID Not Found"), kMirta, platform::Icon::Exclamation);
            recount();
            return;
        } catch (const db::Error& e) {
            ctx_.ui.message(QStringLiteral("The order has not been saved.\n") + e.message(),
                            QStringLiteral("Error"), platform::Icon::Stop);
            recount();
            return;
        }
        proposal_.clear(); // saved: the number is the order's own from now on
        if (saved.orderId != in.orderId) {
            // The number is the order's own now: showing it again would clear the header boxes.
            const QSignalBlocker block(TxtOrderID);
            TxtOrderID->setText(saved.orderId);
            ctx_.ui.message(
                QStringLiteral("Order ID %1 has been taken by another user.\nThis order is saved as %2.")
                    .arg(in.orderId, saved.orderId),
                kMirta, platform::Icon::Information);
        }
        objNav(false);
        CmdDetail->setText(QStringLiteral("&OK"));
        Command1->setEnabled(false);
    } else {
        try {
            deleteEmptyExportHeader(ctx_.db, TxtOrderID->text());
        } catch (const db::Error& e) {
            ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
            recount();
            return;
        }
        objNav(true);
        CmdDetail->setText(QStringLiteral("&DETAIL"));
        Command1->setEnabled(true);
    }
    recount();
}

void FrmSOrderItem_Exp::newLine() {
    if (TxtOrderID->text().isEmpty()) return;
    // F2 reaches here from the number box too, before DETAIL has saved the order. A
    // proposed number is not this order's until DETAIL: another user may have saved it.
    const bool proposed = !proposal_.isEmpty() && TxtOrderID->text() == proposal_;
    bool saved = false;
    try {
        saved = !proposed && exportOrderHeader(ctx_.db, TxtOrderID->text()).has_value();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (!saved) {
        ctx_.ui.message(sales::orderNotSavedMessage(TxtOrderID->text()), kMirta, platform::Icon::Exclamation);
        return;
    }
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSOrderItemDetailsEXP"));
    if (!f) return;
    f->presetVariable("StatusRecord", 1);
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("EditProductFeature", false);
    f->presetVariable("OrderType", 1);
    f->presetVariable("PoNum", TxtPO->text());
    ctx_.windows.showModal(f);
}

void FrmSOrderItem_Exp::editLine() {
    const auto key = currentLineKey();
    if (!key) return;
    if (TxtOrderID->text().isEmpty()) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSOrderItemDetailsEXP"));
    if (!f) return;
    f->presetVariable("StatusRecord", 2);
    f->presetVariable("StrOrderSeqID", QString::number(*key));
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("EditProductFeature", false);
    f->presetVariable("OrderType", 1);
    ctx_.windows.showModal(f);
}

void FrmSOrderItem_Exp::removeLine() {
    const auto key = currentLineKey();
    if (!key) return;
    try {
        if (ctx_.ui.message(QStringLiteral("Are you sure ?"), QStringLiteral("Confirm"),
                            platform::Icon::Question, platform::Buttons::YesNo) == platform::Answer::Yes)
            removeExportLine(ctx_.db, *key, TxtSupplier->text(),
                             {ctx_.session.CurrentUserID, ctx_.clock.now()});
    } catch (const PostingRefused&) {
        ctx_.ui.message(QStringLiteral("This line has been packed for export; it cannot be removed."), kMirta,
                        platform::Icon::Information);
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The line has not been removed.\n") + e.message(),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
    if (source_) lookUp(source_->first, source_->second);
    if (bound_) bindGrid();
}

void FrmSOrderItem_Exp::cancelOrder() {
    if (ctx_.ui.message(QStringLiteral("Are You Sure"), {}, platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    CancelInput in;
    in.orderId = TxtOrderID->text();
    in.orderDate = dateIsEmpty(TxtOrderDate) ? QDateTime() : TxtOrderDate->dateTime();
    in.po = TxtPO->text();
    in.kdCust = TxtSupplier->text();
    try {
        cancelExportOrder(ctx_.db, in, {ctx_.session.CurrentUserID, ctx_.clock.now()});
    } catch (const PostingRefused&) {
        ctx_.ui.message(QStringLiteral("Data Tidak Ada"), {}, platform::Icon::Information);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The order has not been cancelled.\n") + e.message(),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    kosong();
    model_->clear();
    source_.reset();
    unbindGrid();
}

void FrmSOrderItem_Exp::featureList() {
    const auto key = currentLineKey();
    if (!key) return;
    QVariant number;
    try {
        number = exportLineNumberOf(ctx_.db, *key);
    } catch (const db::Error&) {
        return;
    }
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"));
    if (!f) return;
    f->presetVariable("StrProductFeatureID", number.toString());
    ctx_.windows.showModal(f);
}

void FrmSOrderItem_Exp::printOrder(const QString& formula) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\SalesOrderExport.rpt");
    r.selectionFormula = formula;
    r.control = QStringLiteral("CrystalReport1");
    (void)ctx_.reports.runReport(r); // nothing follows the print
}

bool FrmSOrderItem_Exp::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        newLine();
        return true;
    case Qt::Key_F3:
        editLine();
        return true;
    case Qt::Key_F4:
        removeLine();
        return true;
    case Qt::Key_F5:
        featureList();
        return true;
    default:
        return false;
    }
}

bool FrmSOrderItem_Exp::eventFilter(QObject* o, QEvent* e) {
    if (o == TxtPO && e->type() == QEvent::FocusOut) {
        poCheck();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return platform::Form::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (o == DataGrid1) {
        // The grid's keys act only while it lists a line.
        if (!bound_ || model_->rowCount() == 0) return false;
        if (key == Qt::Key_F9) {
            printOrder(orderFormula(TxtOrderID->text()));
            return true;
        }
        return functionKey(key);
    }
    if (o == TxtOrderID || o == CmdDetail) {
        if (TxtOrderID->text().isEmpty()) return false;
        if (key == Qt::Key_F9) {
            if (o == TxtOrderID) {
                printOrder(orderFormula(TxtOrderID->text()));
            } else if (TxtPO->text().isEmpty()) {
                ctx_.ui.message(QStringLiteral("PO Tidak Boleh Kosong"), {}, platform::Icon::Exclamation);
            } else {
                printOrder(orderFormula(TxtOrderID->text()) +
                           QStringLiteral(" And {SOrderItemEXP.CorespondingPoid}=") +
                           report::FormulaText(TxtPO->text()));
            }
            return true;
        }
        return functionKey(key);
    }
    return platform::Form::eventFilter(o, e);
}

} // namespace exporting
