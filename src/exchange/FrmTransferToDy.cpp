/*
 * One window with two jobs, chosen by StatusTrans, which has to be set before the form loads. For
 * dyeing lots, loading reads the waiting lots, activation shows their number or closes the form
 * when there are none, and the button leads to dyTra(), which exports the file and starts the
 * converter. For invoices the date boxes and the button show at once, and the button counts the
 * invoices and then writes them as CSV. Both jobs ask before sending and close the form at the
 * end, whether they finished, failed or were declined.
 */
#include "exchange/FrmTransferToDy.h"
#include "controls/DateBox.h"

#include "controls/XP_ProgressBar.h"
#include "exchange/InvoiceCsv.h"
#include "exchange/Shell.h"
#include "exchange/private/WidgetHelp_p.h"
#include "platform/WindowShape.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace exchange {

namespace {
// Matched exactly, case included, against StatusTrans; with any other text the button stays
// hidden.
const QString kDyeing = QStringLiteral("DyeingTra");
const QString kInvoice = QStringLiteral("InvTra");
} // namespace

FrmTransferToDy::FrmTransferToDy(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmTransferToDy"));
}

void FrmTransferToDy::onLoad() {
    setWindowTitle(QStringLiteral("Transfer To DY System"));
    auto* g = new QGridLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Loading data .."), this), "Label1");
    // What it tells: the lots or invoices waiting ("12 Lot"), then "Transfer Data. Please Wait ..".
    platform::holdsValuesOf(*Label1, int(QStringLiteral("Transfer Data. Please Wait ..").size()));
    // The button and the bar show once there is something to send; their room is kept till then.
    CmdTrans = named(new QPushButton(QStringLiteral("Transfer Now .."), this), "CmdTrans");
    platform::keepsRoomWhileHidden(*CmdTrans);
    CmdTrans->setVisible(false);
    XP_ProgressBar1 = named(new controls::XP_ProgressBar(this), "XP_ProgressBar1");
    platform::keepsRoomWhileHidden(*XP_ProgressBar1);
    XP_ProgressBar1->setVisible(false);
    XP_ProgressBar1->setMinimumHeight(18);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    auto* l2 = named(new QLabel(QStringLiteral("Invoice Date"), this), "Label2");
    auto* l3 = named(new QLabel(QStringLiteral("To Date"), this), "Label3");
    g->addWidget(l2, 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(l3, 1, 0);
    g->addWidget(DTPicker2, 1, 1);
    g->addWidget(Label1, 2, 0, 1, 2);
    g->addWidget(XP_ProgressBar1, 3, 0, 1, 2);
    g->addWidget(CmdTrans, 4, 1);
    setTabOrder(DTPicker2, CmdTrans); // the button below the dates
    setFixedClientTwips(5400, 2800);
    connect(CmdTrans, &QPushButton::clicked, this, [this] {
        Label1->setText(QStringLiteral("Transfer Data. Please Wait .."));
        if (StatusTrans == kDyeing) {
            dyTra();
        } else if (StatusTrans == kInvoice) {
            // Only puts the count on the label; invTra() reads the invoices again for itself and
            // writes that second list.
            loadInv();
            invTra();
        }
    });

    // The mode decides here what is shown and whether lots_ is filled. Changing StatusTrans to the
    // dyeing mode after loading would leave lots_ empty, and activation would then report nothing
    // to transfer and close.
    const bool invoice = StatusTrans == kInvoice;
    for (QWidget* w : {static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(DTPicker2),
                       static_cast<QWidget*>(l2), static_cast<QWidget*>(l3)})
        w->setVisible(invoice);
    if (StatusTrans == kDyeing) lots_ = lotsToExport(ctx_.db);
    if (invoice) CmdTrans->setVisible(true);
}

void FrmTransferToDy::onActivate() {
    // The invoice mode needs nothing here, as its button was already shown in onLoad().
    if (StatusTrans != kDyeing) return;
    Label1->setText(QString::number(lots_.size()) + QStringLiteral(" Lot"));
    if (lots_.empty()) {
        ctx_.ui.message(QStringLiteral("Nothing Data to Transfer ..!"), QStringLiteral("Empty"),
                        platform::Icon::Stop);
        unloadForm();
        return;
    }
    CmdTrans->setVisible(true);
    XP_ProgressBar1->setVisible(true);
}

void FrmTransferToDy::dyTra() {
    // The bar is scaled by the lots read at loading, while the export below reads its own list, so
    // the two numbers can differ. That is why the bar is later set to its own maximum and not to
    // the number written.
    XP_ProgressBar1->setMax(qint64(lots_.size()));
    XP_ProgressBar1->setValue(0);
    if (ctx_.ui.message(QStringLiteral("Data ready to Transfer. Are you sure.."), QStringLiteral("Confirm"),
                        platform::Icon::None, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    const QString file = ctx_.folder.file(kDyeingLotExportFile);
    LotExportResult r;
    try {
        // Read again: another user may have sent some of these meanwhile.
        r = exportLots(ctx_.db, lotsToExport(ctx_.db), file);
    } catch (const TransferError& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        unloadForm();
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The lots were written but could not be recorded.\n") +
                                    e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
        unloadForm();
        return;
    }
    XP_ProgressBar1->setValue(XP_ProgressBar1->Max());
    XP_ProgressBar1->setVisible(false);
    if (!r.skipped.isEmpty())
        ctx_.ui.message(QStringLiteral("These lots were not transferred:\n") +
                            r.skipped.join(QLatin1Char('\n')),
                        QStringLiteral("Transfer"), platform::Icon::Exclamation);
    // Nothing written means there is nothing to convert: the form closes without the finish
    // message and without starting the converter.
    if (r.written == 0) {
        unloadForm();
        return;
    }
    ctx_.ui.message(QStringLiteral("Finish. This form will be close."));
    // Started only after exportLots() has returned, so the converter does not run ahead of the
    // file it is meant to read. A failed start is reported, but the export stands.
    const QString converter = ctx_.folder.file(kDyeingLotConverter);
    if (!shellOpen(converter))
        ctx_.ui.message(QStringLiteral("%1 could not be started.").arg(QDir::toNativeSeparators(converter)),
                        QStringLiteral("Transfer"), platform::Icon::Exclamation);
    unloadForm();
}

int FrmTransferToDy::loadInv() {
    // Both dates count as whole days: 1 May to 3 May takes everything from 1 May 00:00 up to, but
    // not including, 4 May 00:00. A first date after the last one finds nothing.
    const int n = int(loadCsvInvoices(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2)).size());
    Label1->setText(QString::number(n) + QStringLiteral(" Invoice"));
    return n;
}

void FrmTransferToDy::invTra() {
    // Read before the question, so what is written is the list as it stood when the user was
    // asked.
    const auto invoices = loadCsvInvoices(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
    if (!invoices.empty()) XP_ProgressBar1->setMax(qint64(invoices.size()));
    XP_ProgressBar1->setValue(0);
    if (ctx_.ui.message(QStringLiteral("Data ready to Transfer. Are you sure.."), QStringLiteral("Confirm"),
                        platform::Icon::None, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    // Leaves before the file is touched, so an empty range does not replace an earlier invoice
    // file with an empty one.
    if (invoices.empty()) {
        unloadForm();
        return;
    }
    try {
        const QString file = ctx_.folder.file(kInvoiceCsvFile);
        // The lock has to stay a named variable so that it lasts until the write is over.
        // lockTransfer() also makes the folder, which writeFileInPlace() does not do, so it must
        // come first. The CSV text is built before the file is opened, so an amount out of range
        // throws with the old file still in place.
        const auto lock = lockTransfer(file);
        writeFileInPlace(file, invoiceCsv(invoices));
    } catch (const TransferError& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        unloadForm();
        return;
    }
    XP_ProgressBar1->setValue(qint64(invoices.size()));
    ctx_.ui.message(QStringLiteral("Finish. This form will be close."));
    unloadForm();
}

} // namespace exchange
