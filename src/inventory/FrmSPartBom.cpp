/*
 * Edits the lines of the SPartBom table through the ResourceMaster pattern and lists, in a grid of
 * its own, the lines whose ForPartID is the one now in its box. That grid is read-only and has its
 * own model, so the base class does not keep it up to date: FillGrid does, at opening, when a part
 * box changes and after save, cancel, delete and find. The second window is a plain listing,
 * filled once at load. Both windows turn a query result into text cells with fillModel.
 */
#include "inventory/FrmSPartBom.h"

#include "lookup/Lookup.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace inventory {

// clear() drops the headings together with the rows, so the labels are set again after it. A
// result without rows leaves a grid with headings only. The model owns the items appended to it.
void fillModel(QStandardItemModel& model, const db::Result& r) {
    model.clear();
    model.setHorizontalHeaderLabels(r.columns);
    for (int i = 0; i < r.size(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < r.columnCount(); ++c)
            row << new QStandardItem(MasterRecords::displayText(r.at(i, c)));
        model.appendRow(row);
    }
}

FrmSPartBom::FrmSPartBom(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          // The base class needs the finished design in its own initialiser, so a lambda builds it
          // and is called on the spot.
          ResourceDesign d;
          d.caption = QStringLiteral("Part Bill Of Material");
          d.frameCaption = QStringLiteral("Part BOM");
          d.table = QStringLiteral("SPartBom");
          d.source = QStringLiteral("SELECT * FROM SPartBom ORDER BY PartBomID");
          d.openAtActivation = false;
          d.boxes = {{"TxtForPartID", "For Part ID", 1},
                     {"TxtInPartID", "In Part ID", 2},
                     {"DTPicker1", "From Date", 3, BoxKind::Date},
                     {"DTPicker2", "Thru Date", 4, BoxKind::Date},
                     {"TxtQU", "Quantity Used", 5},
                     {"TxtInstructions", "Instructions", 6, BoxKind::Memo},
                     {"TxtComment", "Comment", 7, BoxKind::Memo}};
          return d;
      }()) {}

void FrmSPartBom::afterBuild() {
    rec_.setAutoKey(QStringLiteral("PartBomID"));
    // The pattern's grid would list the whole table: this window's grid lists one bill.
    grid()->setObjectName(QStringLiteral("AdoMasterGrid"));
    // Hidden rather than deleted, because grid() goes on returning it. The name DataGrid1 goes to
    // the grid made below.
    grid()->hide();
    lines_ = new QTableView(entryFrame());
    lines_->setObjectName(QStringLiteral("DataGrid1"));
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new QStandardItemModel(lines_);
    lines_->setModel(model_);
    entryFrame()->layout()->addWidget(lines_);

    addPicks({{"Command1", "TxtForPartID", "SPart", "PartID,Name", 160},
              {"Command2", "TxtInPartID", "SPart", "PartID,Name", 161}});
    // Either box refills the grid, though the query reads only TxtForPartID; a new TxtInPartID
    // runs the same query again. Typing counts as a change, so each character typed runs one.
    for (const char* box : {"TxtForPartID", "TxtInPartID"})
        connect(findChild<QLineEdit*>(QLatin1String(box)), &QLineEdit::textChanged, this,
                [this] { FillGrid(); });
}

void FrmSPartBom::opening() {
    ResourceMaster::opening();
    FillGrid();
}

// The query runs before fillModel is entered, so a database error leaves the rows already shown in
// place. The guard covers a call made before afterBuild has created the model.
void FrmSPartBom::FillGrid() {
    if (!model_) return;
    try {
        fillModel(*model_, ctx_.db.query(QStringLiteral(
                                             "SELECT * FROM SPartBom WHERE ForPartID = ? ORDER BY PartBomID"),
                                         {boxText(QStringLiteral("TxtForPartID"))}));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

// The base class goes first, so that the grid reads the table as the step left it. The text
// signals would not be enough: saving a new quantity changes neither part box.
void FrmSPartBom::cmdSave() {
    ResourceMaster::cmdSave();
    FillGrid();
}

void FrmSPartBom::cmdCancel() {
    ResourceMaster::cmdCancel();
    FillGrid();
}

void FrmSPartBom::cmdDelete() {
    ResourceMaster::cmdDelete();
    FillGrid();
}

// A found line may have the same two parts as the one before it; the boxes then emit no change, so
// the grid is filled here.
void FrmSPartBom::cmdFind() {
    ResourceMaster::cmdFind();
    FillGrid();
}

FrmCheckSpartBom::FrmCheckSpartBom(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCheckSpartBom::onLoad() {
    setWindowTitle(QStringLiteral("Part Bill Of Material List"));
    auto* main = new QVBoxLayout(this);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new QStandardItemModel(grid);
    grid->setModel(model);
    main->addWidget(grid);
    try {
        // Inner joins: a bill line appears only if its ForPartID exists in SPart and that part's
        // type exists in Dpart. Name and Description therefore belong to the part the line is for,
        // not to InPartID.
        fillModel(*model,
                  ctx_.db.query(QStringLiteral(
                      "SELECT SpartBom.InPartID, SpartBom.ForPartID, SpartBom.FromDate, SpartBom.ThruDate, "
                      "SpartBom.QuantityUsed, SpartBom.Instructions, SpartBom.Comment, SPart.Name, "
                      "Dpart.Description "
                      "FROM (Dpart INNER JOIN SPart ON Dpart.Type = SPart.Type) INNER JOIN SpartBom ON "
                      "SPart.PartID = SpartBom.ForPartID ORDER BY SpartBom.PartBomID")));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

} // namespace inventory
