/*
 * Runs the product transfer of the beginning-stock backup and leads on to the next window. Start
 * does the work in one call, with a callback that moves the bar and the label. OK stays disabled
 * until a transfer has ended without an error, then closes this window and opens
 * FrmCopyDbStokAwal. After a failure the window stays ready for another start.
 */
#include "inventory/FrmStokAwalBckp.h"

#include "inventory/StockBackup.h"
#include "platform/WindowShape.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {
const QString kStepDone = QStringLiteral("Beginning Stock BackUp step 2 completed, Please goto next step..!");
} // namespace

FrmStokAwalBckp::FrmStokAwalBckp(core::AppContext& ctx) : ctx_(ctx) {}

void FrmStokAwalBckp::onLoad() {
    setWindowTitle(QStringLiteral("Transfer Dbase SProduct"));
    auto* main = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    // Both labels show as the transfer runs and ends; their room is kept meanwhile.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    platform::holdsValuesOf(*Label1, 17); // "Please Wait", "Transfer Complete"
    platform::keepsRoomWhileHidden(*Label1);
    Label1->hide();
    Label2 = new QLabel(kStepDone, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    platform::keepsRoomWhileHidden(*Label2);
    Label2->hide();
    main->addWidget(ProgressBar1);
    main->addWidget(Label1);
    main->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setEnabled(false);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);
    connect(Command1, &QAbstractButton::clicked, this, [this] { start(); });
    connect(Command2, &QAbstractButton::clicked, this, [this] {
        // If the window refuses to close, the next step is not opened.
        if (!unloadForm()) return;
        ctx_.windows.showModal(QStringLiteral("FrmCopyDbStokAwal"));
    });
}

void FrmStokAwalBckp::start() {
    ProgressBar1->setValue(0);
    Label1->show();
    try {
        transferProducts(ctx_.db, stockBackupFolder(ctx_.settings), [this](int done, int total) {
            // The maximum goes first because a progress bar ignores a value outside its range:
            // with the default maximum of 100, record 250 of 300 would not show.
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            Label1->setText(QStringLiteral("Please Wait"));
        });
        // Complete only once the table is closed and checked, not at its last record.
        Label1->setText(QStringLiteral("Transfer Complete"));
    } catch (const BackupError& e) {
        // Returning here leaves Start enabled and OK disabled, so the transfer can be repeated but
        // not skipped. The next start sets the bar back to 0.
        Label1->hide();
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    } catch (const db::Error& e) {
        Label1->hide();
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // Reached only after success. The two buttons change places, so the same window cannot run the
    // transfer twice.
    Command1->setEnabled(false);
    Command2->setEnabled(true);
    ProgressBar1->hide();
    Label2->setText(kStepDone);
    Label2->show();
}

} // namespace inventory
