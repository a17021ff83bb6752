/*
 * Lists the rejects between two dates, for one division or all, and prints the same selection as
 * two reports. The controls are built once at load and the grid stays empty until OK runs the
 * query. OK and PRINT each read the date boxes and the division for themselves, so printing does
 * not depend on the grid having been filled. The column list at the top serves both the reserved
 * widths and the headings.
 */
#include "inventory/FrmSProductFailed.h"
#include "controls/DateBox.h"

#include "inventory/StockReports.h"
#include "platform/ControlWidths.h"
#include "util/Numbers.h"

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

namespace {
using platform::sampleValue;
using platform::ValueKind;
// The list's columns, with what each shows at its widest: the day, the
// product's ConID and colour, the work effort, the reject's name ("Rejected
// Product From INSPECTION"), the reason, a comment (hidden), the product it
// came from and the quantity.
const QList<platform::ColumnShape>& failedColumns() {
    // Built at the first call and kept, so the reference stays valid. The order must be that of
    // the columns failedProducts returns, because cmdOK puts headings and values together by
    // position only.
    static const QList<platform::ColumnShape> columns = {
        {QStringLiteral("PhysicalInventoryDate"), sampleValue(ValueKind::Date)},
        {QStringLiteral("ConID"), sampleValue(ValueKind::Code, 6)},
        {QStringLiteral("Color"), sampleValue(ValueKind::Code, 6)},
        {QStringLiteral("FromWE"), sampleValue(ValueKind::Code, 10)},
        {QStringLiteral("Name"), sampleValue(ValueKind::Code, 32)},
        {QStringLiteral("Description"), sampleValue(ValueKind::Code, 20)},
        {QStringLiteral("Comment"), QString()},
        {QStringLiteral("ForProductID"), sampleValue(ValueKind::Code, 8)},
        {QStringLiteral("Quantity"), sampleValue(ValueKind::Number)},
    };
    return columns;
}
// Counted from 0 in the list above: PhysicalInventoryDate is 0, Description 5, Comment 6. It has
// to move with the list, as both the width reservation and the hiding use it.
constexpr int kCommentColumn = 6;
} // namespace

FrmSProductFailed::FrmSProductFailed(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSProductFailed::onLoad() {
    setWindowTitle(QStringLiteral("Product Failed"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Failed Product"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    // Both boxes start at today by the application's clock, so an untouched window covers a single
    // day.
    auto picker = [frame, this](const char* name) {
        return controls::dateBox(frame, name, ctx_.clock, {.day = ctx_.clock.today()});
    };
    DTPicker1 = picker("DTPicker1");
    DTPicker2 = picker("DTPicker2");
    CBOdiv = new QComboBox(frame);
    CBOdiv->setObjectName(QStringLiteral("CBOdiv"));
    for (const auto& d : rejectDivisions())
        CBOdiv->addItem(QString::fromLatin1(d.name));
    // The box is not editable, so this selects the entry with that text; rejectDivisions has to
    // supply one for it to take effect.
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
    // Its rows come with OK: it opens as wide as they will need (the comment hidden).
    QList<platform::ColumnShape> shown = failedColumns();
    // Works on a copy, so the shared list keeps its nine columns while eight are reserved.
    shown.removeAt(kCommentColumn);
    platform::reserveColumns(*DataGrid1, shown);
    main->addWidget(DataGrid1);
    auto* print = new QPushButton(QStringLiteral("PRINT"), this);
    print->setObjectName(QStringLiteral("CmdPrint"));
    main->addWidget(print, 0, Qt::AlignRight);

    connect(ok, &QAbstractButton::clicked, this, [this] { cmdOK(); });
    connect(print, &QAbstractButton::clicked, this, [this] { cmdPrint(); });
}

// The result is fetched before the model is touched: after a database error the message is shown
// and the earlier rows stay.
void FrmSProductFailed::cmdOK() {
    db::Result r;
    try {
        r = failedProducts(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                           rejectPrefix(CBOdiv->currentText()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    model_->clear();
    QStringList headings;
    for (const platform::ColumnShape& c : failedColumns())
        headings << c.heading;
    // The headings come from the column list, not from the result's own names. They also create
    // the nine columns, so an empty result still has a comment column to hide.
    model_->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < r.size(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < r.columnCount(); ++c) {
            const QVariant v = r.at(i, c);
            // Only the first column is written as a day, so 5 March 2024 reads 05/03/2024. A null
            // date takes the other branch with the remaining values, as there is no day to format.
            row << new QStandardItem(c == 0 && !v.isNull() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                           : util::valueText(v));
        }
        model_->appendRow(row);
    }
    // Needed after every fill: clear() removed the columns, and the view's hidden state went with
    // them.
    DataGrid1->setColumnHidden(kCommentColumn, true);
}

// One formula is made for both prints, so the recap covers the same rejects as the list.
void FrmSProductFailed::cmdPrint() {
    const QString formula = failedProductFormula(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                                 rejectPrefix(CBOdiv->currentText()));
    report::ReportRequest list;
    list.templatePath = kProductFailedTemplate;
    list.selectionFormula = formula;
    list.control = QStringLiteral("CrystalReport1");
    // If the list fails, the recap is not tried, which spares the user a second message.
    if (!ctx_.reports.runReport(list)) return;
    // A copy of the first request, so the selection formula carries over and only the template and
    // the control change.
    report::ReportRequest recap = list;
    recap.templatePath = kRekapProductFailedTemplate;
    recap.control = QStringLiteral("CrystalReport2");
    (void)ctx_.reports.runReport(recap); // the last step: a failure has been shown
}

} // namespace inventory
