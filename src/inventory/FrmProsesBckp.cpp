#include "inventory/FrmProsesBckp.h"

#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace inventory {

FrmProsesBckp::FrmProsesBckp(core::AppContext& ctx) : ctx_(ctx) {}

void FrmProsesBckp::onLoad() {
    setWindowTitle(QStringLiteral("BackUp Beginning Stock"));
    auto* g = new QGridLayout(this);
    // The instructions run on past the steps' buttons, which stand side by side.
    g->addWidget(new QLabel(QStringLiteral("Do the Backup Procedure"), this), 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("According to instructions "), this), 1, 0, 1, 4);
    g->setColumnStretch(3, 1);
    static const char* const kSteps[] = {"FrmCreatDbStokAwal", "FrmStokAwalBckp", "FrmCopyDbStokAwal"};
    for (int i = 0; i < 3; ++i) {
        active_[size_t(i)] = new QLabel(QStringLiteral("Active"), this);
        active_[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        platform::keepsRoomWhileHidden(*active_[size_t(i)]); // shown while its step is open
        steps_[size_t(i)] = new QPushButton(QString::number(i + 1), this);
        steps_[size_t(i)]->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        // Steps 2 and 3 are reached through step 1 only, so each run starts from a fresh table.
        steps_[size_t(i)]->setEnabled(i == 0);
        g->addWidget(active_[size_t(i)], 2, i);
        g->addWidget(steps_[size_t(i)], 3, i);
        const QString form = QLatin1String(kSteps[i]);
        connect(steps_[size_t(i)], &QAbstractButton::clicked, this,
                [this, form] { ctx_.windows.showModal(form); });
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command4"));
    g->addWidget(close, 4, 2);
    connect(close, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

void FrmProsesBckp::onActivate() {
    for (size_t i = 0; i < 3; ++i)
        active_[i]->setVisible(steps_[i]->isEnabled());
}

} // namespace inventory
