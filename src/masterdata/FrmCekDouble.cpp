/*
 * Shows how many "#" codes there are and, on the button, writes the repeated ones to the list
 * file. onLoad builds the window and takes a first count; run reads both lists again, then updates
 * the count and the bar, and writes the file last.
 */
#include "masterdata/FrmCekDouble.h"

#include "controls/XP_ProgressBar.h"
#include "masterdata/DuplicateProducts.h"
#include "platform/WindowShape.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

FrmCekDouble::FrmCekDouble(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCekDouble::onLoad() {
    setWindowTitle(QStringLiteral("Cek Master Double data"));
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    platform::holdsFigure(*Label1, platform::Figure::Count); // how many codes were read
    Label2 = new QLabel(QDir::toNativeSeparators(duplicateListFile(ctx_.settings, ctx_.folder)), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    mdpBar1 = new controls::XP_ProgressBar(this);
    mdpBar1->setObjectName(QStringLiteral("mdpBar1"));
    auto* cek = new QPushButton(QStringLiteral("Cek"), this);
    cek->setObjectName(QStringLiteral("Command1"));
    main->addWidget(Label1);
    main->addWidget(Label2);
    main->addWidget(mdpBar1);
    main->addWidget(cek, 0, Qt::AlignRight);
    connect(cek, &QAbstractButton::clicked, this, [this] { run(); });
    // A database error here is shown and leaves the count blank, but the window still opens and
    // the button can try again.
    try {
        Label1->setText(QString::number(hashCodes(ctx_.db).size()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void FrmCekDouble::run() {
    // Every run reads the codes afresh, so a second run checks again.
    QStringList codes, doubles;
    // Both queries finish before any widget changes, so a database error leaves the count and the
    // bar as they were.
    try {
        codes = hashCodes(ctx_.db);
        doubles = duplicateHashCodes(ctx_.db);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    Label1->setText(QString::number(codes.size()));
    mdpBar1->setMax(codes.size());
    mdpBar1->setValue(0);
    const QString file = duplicateListFile(ctx_.settings, ctx_.folder);
    // No repeated codes also counts as success, and the run goes on to the finish message. A
    // failed write returns with the bar still at 0.
    if (!writeDuplicateList(file, doubles)) {
        ctx_.ui.message(QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(file)), {},
                        platform::Icon::Stop);
        return;
    }
    mdpBar1->setValue(codes.size());
    ctx_.ui.message(kFinish);
}

} // namespace masterdata
