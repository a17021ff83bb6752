/*
 * Asks for consent, builds the backup's working table while the window loads, and then offers the
 * button that leads to the next step. All of it runs inside onLoad: a refusal or a BackupError
 * closes the window again, and Command1 appears after createWorkingTable has returned normally.
 */
#include "inventory/FrmCreatDbStokAwal.h"

#include "inventory/StockBackup.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

FrmCreatDbStokAwal::FrmCreatDbStokAwal(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCreatDbStokAwal::onLoad() {
    setWindowTitle(QStringLiteral("Create Dbase Backup"));
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Stays hidden until the table is built, so the next step cannot be opened from here without
    // it.
    Command1->hide();
    main->addWidget(Label1);
    main->addWidget(Label2);
    main->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QAbstractButton::clicked, this, [this] {
        // unloadForm can report that the window did not close; FrmStokAwalBckp is then not opened
        // on top of it.
        if (!unloadForm()) return;
        ctx_.windows.showModal(QStringLiteral("FrmStokAwalBckp"));
    });

    const QString folder = stockBackupFolder(ctx_.settings);
    if (ctx_.ui.message(QStringLiteral("Start Backup of the database now...?"),
                        folder + QStringLiteral("\\Master.DatabaseName"), platform::Icon::None,
                        platform::Buttons::YesNo) != platform::Answer::Yes) {
        Label1->setText(kCanceled);
        unloadForm();
        return;
    }
    try {
        createWorkingTable(folder);
    } catch (const BackupError& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        unloadForm();
        return;
    }
    Label1->setText(QStringLiteral("Step 1 finish"));
    Label2->setText(QStringLiteral("Continue to next step.. "));
    Command1->show();
}

} // namespace inventory
