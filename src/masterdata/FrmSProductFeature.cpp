/*
 * Lets the user pick a feature type, write its description and store both under the feature group
 * and product given by the caller. The caller must fill StrProductFeatureID and StrProductID
 * before OK is pressed, because ok() hands them to saveFeature() as they are. The window closes
 * itself only after a feature was added or replaced; on every other outcome it stays open with the
 * typed text.
 */
#include "masterdata/FrmSProductFeature.h"

#include "masterdata/ProductFeatures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace masterdata {

FrmSProductFeature::FrmSProductFeature(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSProductFeature::onLoad() {
    setWindowTitle(QStringLiteral("Procuct Feature"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    CboProductFeat = new QComboBox(frame);
    CboProductFeat->setObjectName(QStringLiteral("CboProductFeat"));
    CboProductFeat->setEditable(false);
    TxtDescription = new QTextEdit(frame);
    TxtDescription->setObjectName(QStringLiteral("TxtDescription"));
    // The description is saved through toPlainText(), so formatting is refused on entry and pasted
    // text looks the way it will be stored.
    TxtDescription->setAcceptRichText(false);
    TxtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(new QLabel(QStringLiteral("Product Feature"), frame), CboProductFeat);
    form->addRow(new QLabel(QStringLiteral("Description"), frame), TxtDescription);
    main->addWidget(frame);
    auto* buttons = new QHBoxLayout();
    auto* CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    auto* CmdCancel = new QPushButton(QStringLiteral("&CANCEL"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    for (auto* b : {CmdOK, CmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmSProductFeature::ok);
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });

    // A failed read is reported but does not stop the window from opening; the list of types is
    // then simply empty.
    try {
        CboProductFeat->addItems(featureTypeNames(ctx_.db));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
    // Qt selects the first item when an empty, non-editable box is filled. Without this reset, OK
    // could save under a type nobody picked.
    CboProductFeat->setCurrentIndex(-1); // nothing chosen yet
}

void FrmSProductFeature::ok() {
    FeatureSave r = FeatureSave::NoType;
    try {
        r = saveFeature(ctx_.db, StrProductFeatureID, StrProductID, CboProductFeat->currentText(),
                        TxtDescription->toPlainText());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // Each refusal returns with the window open, so the user can correct the choice and press OK
    // again without retyping the description.
    switch (r) {
    case FeatureSave::NoType:
        ctx_.ui.message(QStringLiteral("Choose a Product Feature first"), {}, platform::Icon::Exclamation);
        return;
    case FeatureSave::NoGroup:
        ctx_.ui.message(QStringLiteral("There is no feature group to write to"), {},
                        platform::Icon::Exclamation);
        return;
    case FeatureSave::Added:
    case FeatureSave::Replaced:
        unloadForm();
        return;
    }
}

bool FrmSProductFeature::onUnload() {
    // Tells the order-line editor, when it is open beneath, not to reload the line on its return.
    if (platform::Form* details = ctx_.windows.existing(QStringLiteral("FrmSOrderItemDetails")))
        details->setProperty("EditProductFeature", true);
    return true;
}

} // namespace masterdata
