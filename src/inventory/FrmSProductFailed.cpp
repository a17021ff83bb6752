#include "inventory/FrmSProductFailed.h"

#include "inventory/StockReports.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace inventory {

FrmSProductFailed::FrmSProductFailed(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSProductFailed::onLoad() {
    setWindowTitle(QStringLiteral("Product Failed"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Failed Product"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    auto picker = [frame, this](const char* name) {
        auto* d = new QDateTimeEdit(ctx_.clock.today(), frame);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    DTPicker1 = picker("DTPicker1");
    DTPicker2 = picker("DTPicker2");
    CBOdiv = new QComboBox(frame);
    CBOdiv->setObjectName(QStringLiteral("CBOdiv"));
    for (const auto& d : rejectDivisions())
        CBOdiv->addItem(QString::fromLatin1(d.name));
    CBOdiv->setCurrentText(QStringLiteral("ALL"));
    auto* ok = new QPushButton(QStringLiteral("OK"), frame);
    ok->setObjectName(QStringLiteral("CmdOK"));
    g->addWidget(new QLabel(QStringLiteral("From Date"), frame), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("To Date"), frame), 0, 2);
    g->addWidget(DTPicker2, 0, 3);
    g->addWidget(CBOdiv, 0, 4);
    g->addWidget(ok, 0, 5);
    main->addWidget(frame);

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new QStandardItemModel(DataGrid1);
    DataGrid1->setModel(model_);
    main->addWidget(DataGrid1);
    auto* print = new QPushButton(QStringLiteral("PRINT"), this);
    print->setObjectName(QStringLiteral("CmdPrint"));
    main->addWidget(print, 0, Qt::AlignRight);

    connect(ok, &QAbstractButton::clicked, this, [this] { cmdOK(); });
    connect(print, &QAbstractButton::clicked, this, [this] { cmdPrint(); });
}

void FrmSProductFailed::cmdOK() {
    db::Result r;
    try {
        r = failedProducts(ctx_.db, DTPicker1->date(), DTPicker2->date(),
                           rejectPrefix(CBOdiv->currentText()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    model_->clear();
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("PhysicalInventoryDate"), QStringLiteral("ConID"), QStringLiteral("Color"),
         QStringLiteral("FromWE"), QStringLiteral("Name"), QStringLiteral("Description"),
         QStringLiteral("Comment"), QStringLiteral("ForProductID"), QStringLiteral("Quantity")});
    for (int i = 0; i < r.size(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < r.columnCount(); ++c) {
            const QVariant v = r.at(i, c);
            row << new QStandardItem(c == 0 && !v.isNull() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                           : v.toString());
        }
        model_->appendRow(row);
    }
    DataGrid1->setColumnHidden(6, true);
}

void FrmSProductFailed::cmdPrint() {
    const QString formula =
        failedProductFormula(DTPicker1->date(), DTPicker2->date(), rejectPrefix(CBOdiv->currentText()));
    report::ReportRequest list;
    list.templatePath = kProductFailedTemplate;
    list.selectionFormula = formula;
    list.control = QStringLiteral("CrystalReport1");
    if (!ctx_.reports.runReport(list)) return;
    report::ReportRequest recap = list;
    recap.templatePath = kRekapProductFailedTemplate;
    recap.control = QStringLiteral("CrystalReport2");
    (void)ctx_.reports.runReport(recap); // the last step: a failure has been shown
}

} // namespace inventory
