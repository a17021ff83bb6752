/*
 * Asks while loading whether to make the dated stock backup, and makes the copy before onLoad()
 * returns. A refusal or a failed copy closes the form, while onActivate() writes the completion
 * text with the current date.
 */
#include "inventory/FrmCopyDbStokAwal.h"

#include "inventory/FrmCreatDbStokAwal.h"
#include "inventory/StockBackup.h"
#include "platform/WindowShape.h"
#include "util/DateTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

FrmCopyDbStokAwal::FrmCopyDbStokAwal(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCopyDbStokAwal::onLoad() {
    setWindowTitle(QStringLiteral("Copy Dbase Backup"));
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // "BackUp Stok Awal '28 September 2026' Sudah Selesai"
    platform::holdsValuesOf(*Label1, 50);
    main->addWidget(Label1);
    auto* finish = new QPushButton(QStringLiteral("FINISH .. !"), this);
    finish->setObjectName(QStringLiteral("Command1"));
    main->addWidget(finish, 0, Qt::AlignRight);
    connect(finish, &QAbstractButton::clicked, this, [this] { unloadForm(); });

    const QString folder = stockBackupFolder(ctx_.settings);
    // Any answer other than Yes counts as a refusal, and nothing is copied. The folder shown in
    // the question's title is the same one handed to the copy.
    if (ctx_.ui.message(QStringLiteral("Ending Backup copy of the database now...?"),
                        folder + QStringLiteral("\\SProduct.DatabaseName"), platform::Icon::None,
                        platform::Buttons::YesNo) != platform::Answer::Yes) {
        Label1->setText(FrmCreatDbStokAwal::kCanceled);
        unloadForm();
        return;
    }
    try {
        // The copy is dated from the application clock, which also supplies the date in the label.
        copyDatedBackup(folder, ctx_.clock.today());
    } catch (const BackupError& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        unloadForm();
    }
}

void FrmCopyDbStokAwal::onActivate() {
    Label1->setText(QStringLiteral("BackUp Stok Awal '") +
                    util::shownDate(ctx_.clock.today(), QStringLiteral("dd MMMM yyyy")) +
                    QStringLiteral("' Sudah Selesai"));
}

} // namespace inventory
