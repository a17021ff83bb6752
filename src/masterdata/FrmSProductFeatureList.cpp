/*
 * Shows the features of one group in a two-column grid that cannot be edited. onLoad() builds the
 * empty grid once, and onActivate() fills it from the database, so StrProductFeatureID must be set
 * before the window is activated.
 */
#include "masterdata/FrmSProductFeatureList.h"

#include "masterdata/ProductFeatures.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

FrmSProductFeatureList::FrmSProductFeatureList(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSProductFeatureList::onLoad() {
    setWindowTitle(QStringLiteral("List Product Features"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* inner = new QVBoxLayout(frame);
    auto* grid = new QTableView(frame);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new QStandardItemModel(0, 2, grid);
    grid->setModel(model_);
    grid->horizontalHeader()->setStretchLastSection(true);
    inner->addWidget(grid);
    main->addWidget(frame);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setAutoDefault(false);
    main->addWidget(ok, 0, Qt::AlignRight);
    // OK, or Escape in the grid, closes the list.
    connect(ok, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    closeOnEscape(grid);
    // A twip is 1/1440 inch, so the client area is 5 inches by about 2.9.
    setFixedClientTwips(7200, 4200);
}

void FrmSProductFeatureList::onActivate() {
    // Activation can happen more than once. Clearing first keeps rows from piling up, and leaves
    // an empty grid rather than old rows when the query fails.
    model_->removeRows(0, model_->rowCount());
    db::Result r;
    try {
        r = featureLines(ctx_.db, StrProductFeatureID);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // A result without column names still gets two headings, to match the two cells read per row.
    model_->setHorizontalHeaderLabels(
        r.columns.isEmpty() ? QStringList{QStringLiteral("Description"), QStringLiteral("Description")}
                            : r.columns);
    for (int i = 0; i < r.size(); ++i)
        model_->appendRow(
            {new QStandardItem(r.at(i, 0).toString()), new QStandardItem(r.at(i, 1).toString())});
}

} // namespace masterdata
