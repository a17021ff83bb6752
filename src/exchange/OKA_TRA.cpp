/*
 * Shows the lots of a dyeing file beside the open lots of the database and carries them from one
 * to the other. onLoad() builds the widgets and reads the file into records_; onActivate() fills
 * both grids from there, so it needs onLoad() first. transfer() stores records_ and lists the open
 * lots again, and useRow() takes one listed lot on to another window. listedIds_ ties the rows of
 * DataGrid1 to database ids and is rebuilt together with them in gridOKA().
 */
#include "exchange/OKA_TRA.h"

#include "exchange/DyeingLots.h"
#include "exchange/private/WidgetHelp_p.h"
#include "platform/WindowShape.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace exchange {

QString dyeingLotImportFile(const platform::Settings& settings) {
    return settings.value(QStringLiteral("Exchange/DyeingLotImportFile"), QStringLiteral("A:\\OKA.TRA"))
        .toString();
}

OKA_TRA::OKA_TRA(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("OKA_TRA"));
}

void OKA_TRA::onLoad() {
    setWindowTitle(QStringLiteral("Transfer WE"));
    auto* g = new QGridLayout(this);
    LblFile = named(new QLabel(this), "LblFile");
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setReadOnly(true);
    platform::holdsFigure(*Text1, platform::Figure::Count); // the lots the file holds
    QStringList captions;
    for (const QString& c : lotLineCaptions())
        captions << c;
    Isi = listGrid(this, "Isi", captions);
    // Ten widths in twips for the kLinesPerLot columns; a larger kLinesPerLot would read past the
    // end of the array.
    const int widths[] = {800, 800, 800, 1000, 800, 500, 800, 800, 1000, 1000};
    for (int c = 0; c < kLinesPerLot; ++c)
        Isi->setColumnWidth(c, platform::twipsToPixels(widths[c]));
    Isi->setEnabled(false);
    DataGrid1 = listGrid(this, "DataGrid1",
                         {QStringLiteral("Msn"), QStringLiteral("LOT"), QStringLiteral("Grp"),
                          QStringLiteral("ConID"), QStringLiteral("PJG"), QStringLiteral("Col"),
                          QStringLiteral("SPC"), QStringLiteral("QTY"), QStringLiteral("Comm")});
    const int listWidths[] = {600, 900, 600, 600, 600, 700, 1000, 800, 1950};
    for (int c = 0; c < 9; ++c)
        DataGrid1->setColumnWidth(c, platform::twipsToPixels(listWidths[c]));
    mdpBar1 = named(new QProgressBar(this), "mdpBar1");
    mdpBar2 = named(new QProgressBar(this), "mdpBar2");
    Cmd_Transfer = named(new QPushButton(QStringLiteral("TRANSFER"), this), "Cmd_Transfer");

    g->addWidget(LblFile, 0, 0, 1, 3);
    g->addWidget(Text1, 0, 3);
    g->addWidget(Isi, 1, 0, 1, 4);
    g->addWidget(named(new QLabel(QStringLiteral("Reading Data Source ..."), this), "Label1"), 2, 0);
    g->addWidget(mdpBar1, 2, 1, 1, 3);
    g->addWidget(DataGrid1, 3, 0, 1, 4);
    g->addWidget(named(new QLabel(QStringLiteral("Transfer Data"), this), "Label2"), 4, 0);
    // The transfer bar takes the spare width, its button kept beside it.
    auto* transferRow = new QHBoxLayout;
    transferRow->addWidget(mdpBar2, 1);
    transferRow->addWidget(Cmd_Transfer);
    g->addLayout(transferRow, 4, 1, 1, 3);
    // The lists and the reading bar take the spare width, past the captions.
    g->setColumnStretch(3, 1);
    resize(platform::twipsToPixels(11000), platform::twipsToPixels(9000));

    connect(Cmd_Transfer, &QPushButton::clicked, this, [this] { transfer(); });
    connect(DataGrid1, &QTableWidget::doubleClicked, this, [this](const QModelIndex& ix) {
        if (ix.isValid()) useRow(ix.row());
    });
    // Comes last because it writes to LblFile, Text1 and Cmd_Transfer, which must exist by then.
    readFile();
}

void OKA_TRA::readFile() {
    const QString path = dyeingLotImportFile(ctx_.settings);
    LblFile->setText(path);
    // The setting may hold backslashes: on Windows A:\OKA.TRA is opened as A:/OKA.TRA, while the
    // label and messages show the path as set.
    QFile f(QDir::fromNativeSeparators(path));
    // The file is only read: it belongs to the dyeing side.
    if (!f.open(QIODevice::ReadOnly)) {
        // Without records there is nothing to store; lots already in the database can still be
        // used by double-click.
        Cmd_Transfer->setEnabled(false);
        ctx_.ui.message(QStringLiteral("Can not read %1: %2").arg(path, f.errorString()),
                        QStringLiteral("Transfer"), platform::Icon::Exclamation);
        return;
    }
    records_ = decodeLots(f.readAll());
    readable_ = true;
    if (records_.empty()) {
        Cmd_Transfer->setEnabled(false);
        ctx_.ui.message(QStringLiteral("%1 holds no lot.").arg(path), QStringLiteral("Transfer"),
                        platform::Icon::Exclamation);
        return;
    }
    Text1->setText(QString::number(records_.size() - 1));
}

void OKA_TRA::onActivate() {
    gridOKA();
    fillPreview();
}

void OKA_TRA::fillPreview() {
    Isi->setRowCount(int(records_.size()));
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so an empty file
    // gets a maximum of 1 and the bar rests at 0.
    mdpBar1->setMaximum(std::max<int>(1, int(records_.size())));
    mdpBar1->setValue(0);
    for (size_t j = 0; j < records_.size(); ++j) {
        for (int c = 0; c < kLinesPerLot; ++c)
            setCell(Isi, int(j), c, records_[j][size_t(c)]);
        mdpBar1->setValue(int(j) + 1);
    }
    Isi->setEnabled(!records_.empty());
}

// Grid rows and listedIds_ are filled in one loop, so row r of DataGrid1 is the lot listedIds_[r].
// Sorting the grid, or changing one without the other, would make useRow() take the wrong lot.
void OKA_TRA::gridOKA() {
    const auto lots = openLots(ctx_.db);
    DataGrid1->setRowCount(int(lots.size()));
    listedIds_.clear();
    // List columns: T0, T7, T1, T2, T3, T4, T8, T5, T9.
    const int order[] = {0, 7, 1, 2, 3, 4, 8, 5, 9};
    // order[c] is the index into the lot's values: column 1, LOT, shows values[7] and column 6,
    // SPC, shows values[8]. Index 6 appears in no column.
    for (size_t r = 0; r < lots.size(); ++r) {
        for (int c = 0; c < 9; ++c)
            setCell(DataGrid1, int(r), c, lots[r].values[size_t(order[c])]);
        listedIds_.push_back(lots[r].id);
    }
}

void OKA_TRA::transfer() {
    if (records_.empty()) return;
    if (ctx_.ui.message(QStringLiteral("Are you sure, want to transfer WORKEFFORT data ....?"),
                        QStringLiteral("Confirm"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    ctx_.ui.message(QStringLiteral("Transfer now.."), QStringLiteral("Transfer"));
    mdpBar2->setMaximum(int(records_.size()));
    mdpBar2->setValue(0);
    try {
        storeLots(ctx_.db, ctx_.runKey, records_);
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("Transfer failed, nothing was stored.\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
        // The button stays enabled on this path, so the user can try again with the same records_.
        gridOKA();
        return;
    }
    mdpBar2->setValue(int(records_.size()));
    gridOKA();
    // Off after a success, so the same records are not stored twice from this window.
    Cmd_Transfer->setEnabled(false);
    ctx_.ui.message(QStringLiteral("Transfer Completed"), QStringLiteral("Completed"));
}

void OKA_TRA::useRow(int row) {
    if (row < 0 || row >= int(listedIds_.size())) return;
    const qint64 id = listedIds_[size_t(row)];
    LotRecord lot;
    // Read again from the database, since the grid holds only nine of the lot's values and may be
    // older than the stored row.
    for (const StoredLot& l : openLots(ctx_.db))
        if (l.id == id) lot = l.values;

    // Division 1 goes on to the planning window with the lot's values. Another division, or an id
    // that is no number (toInt() gives 0), gets the stage window without them.
    if (ctx_.session.CurrentDivisionID.trimmed().toInt() != 1) {
        ctx_.windows.showModal(QStringLiteral("FrmProdctionActivUPdate"));
    } else {
        const auto prefill = prefillOf(lot);
        if (const QString* refused = std::get_if<QString>(&prefill)) {
            // The lot stays listed: nothing was planned from it.
            ctx_.ui.message(*refused, QStringLiteral("Transfer WE"), platform::Icon::Exclamation);
            return;
        }
        const PlanningPrefill& p = std::get<PlanningPrefill>(prefill);
        const bool special =
            ctx_.ui.message(QStringLiteral("Create Special WORKEFFORT ....?"), QStringLiteral("Confirm"),
                            platform::Icon::Question, platform::Buttons::YesNo) == platform::Answer::Yes;
        platform::Form* planning = ctx_.windows.form(QStringLiteral("FrmProdctionControl"));
        // Leaves before markLotUsed(), so the lot stays in the list.
        if (!planning) return;
        // prefillLot is called by name through Qt's meta-object system, so the compiler does not
        // check that the arguments match its parameters in number, type and order. The answer
        // above goes in twice, as "1" and true or as "2" and false.
        QMetaObject::invokeMethod(
            planning, "prefillLot", Q_ARG(QString, p.machine), Q_ARG(QString, p.workEffortId),
            Q_ARG(QString, p.productId), Q_ARG(double, p.cheeses), Q_ARG(QString, p.description),
            Q_ARG(QString, special ? QStringLiteral("1") : QStringLiteral("2")), Q_ARG(bool, special));
        ctx_.windows.showModal(planning);
    }
    // Used once looked at, saved or not; a row another import took away is simply gone.
    markLotUsed(ctx_.db, id);
    gridOKA();
}

} // namespace exchange
