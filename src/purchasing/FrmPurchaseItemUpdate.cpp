/*
 * Records a stock variance for one item, whose code the opener must have put in the StrKodeBarang
 * property before the form loads. Loading builds the controls and reads the item's code, name and
 * present quantity from INVENT into disabled boxes. Picking a reason opens or shuts the division
 * box. OK copies the controls into a Variance and leaves the judging and saving to postVariance,
 * whose answer decides between closing the form and a message that leaves the entries standing.
 * The controls themselves are the form's only working state.
 */
#include "purchasing/FrmPurchaseItemUpdate.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"

#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchasedGoods.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace purchasing {

FrmPurchaseItemUpdate::FrmPurchaseItemUpdate(core::AppContext& ctx) : ctx_(ctx) {}

void FrmPurchaseItemUpdate::onLoad() {
    setWindowTitle(QStringLiteral("Variance"));
    auto* main = new QVBoxLayout(this);
    auto* fra = new QGroupBox(QStringLiteral("Variance"), this);
    main->addWidget(fra);
    auto* g = new QGridLayout(fra);
    int row = 0;
    // Adds a captioned box as the next grid row. The counter is shared with the controls placed by
    // hand below, so the order of the calls is the order on screen and every row must advance it
    // once.
    auto line = [&](const char* name, const char* label, bool enabled) {
        auto* e = named(new QLineEdit(fra), name);
        e->setEnabled(enabled);
        g->addWidget(new QLabel(QString::fromLatin1(label), fra), row, 0);
        g->addWidget(e, row++, 1);
        return e;
    };
    TxtInvID = line("TxtInvID", "ProductID", false);
    core::holdsColumn(*TxtInvID, QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"));
    TxtNamaBrg = line("TxtNamaBrg", "Name", false);
    core::holdsColumn(*TxtNamaBrg, QStringLiteral("INVENT"), QStringLiteral("NM_BARANG"));
    TxtJumlah = line("TxtJumlah", "Quantity Before", false);
    core::holdsColumn(*TxtJumlah, QStringLiteral("PurchaseVariant"), QStringLiteral("QTYAwal"));
    TxtPhyInvDate = controls::dateBox(fra, "TxtPhyInvDate", ctx_.clock, {.day = ctx_.clock.today()});
    g->addWidget(new QLabel(QStringLiteral("Physical Inventory Date"), fra), row, 0);
    g->addWidget(TxtPhyInvDate, row++, 1);
    CboReason = named(new QComboBox(fra), "CboReason");
    CboReason->addItems(varianceReasons());
    // Filling an empty combo box selects its first entry, so the selection is taken back here. The
    // reason then reads as empty text until the clerk picks one.
    CboReason->setCurrentIndex(-1);
    g->addWidget(new QLabel(QStringLiteral("Reason"), fra), row, 0);
    g->addWidget(CboReason, row++, 1);
    CboDivisi = named(new QComboBox(fra), "CboDivisi");
    CboDivisi->setEditable(true);
    CboDivisi->setEnabled(false);
    // Its entries come with the reason "Used ": as wide as the longest of them and the prompt.
    qsizetype longest = kDivisionPrompt.size();
    for (const QString& d : varianceDivisions())
        longest = std::max(longest, d.size());
    platform::holdsValuesOf(*CboDivisi, int(longest));
    g->addWidget(CboDivisi, row++, 1);
    TxtQuantity = line("TxtQuantity", "Quantity", true);
    core::holdsColumn(*TxtQuantity, QStringLiteral("PurchaseVariant"), QStringLiteral("Qty"));
    TxtComment = named(new QTextEdit(fra), "TxtComment");
    // Tab moves on to the next control instead of putting a tab character in the comment.
    TxtComment->setTabChangesFocus(true);
    TxtComment->setFixedHeight(70);
    g->addWidget(new QLabel(QStringLiteral("Comment"), fra), row, 0);
    g->addWidget(TxtComment, row++, 1);
    // The boxes take the spare width, past their captions.
    g->setColumnStretch(1, 1);
    auto* bar = new QHBoxLayout;
    auto* okButton = named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    auto* cancel = named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");
    bar->addStretch();
    bar->addWidget(okButton);
    bar->addWidget(cancel);
    main->addLayout(bar);
    resize(460, 380);
    // Connected after both combo boxes exist: filling CboReason changes its current text, and
    // reasonPicked at that point would reach for a CboDivisi not yet created.
    connect(CboReason, &QComboBox::currentTextChanged, this, [this] { reasonPicked(); });
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });

    try {
        const db::Result r =
            ctx_.db.query(QStringLiteral("SELECT KD_BARANG, NM_BARANG, Qty FROM INVENT WHERE KD_BARANG = ?"),
                          {property("StrKodeBarang").toString()});
        // With no such item the boxes stay empty, and ok() then returns at once because TxtInvID
        // holds no code. A failed query ends the same way after its message.
        if (!r.empty()) {
            TxtInvID->setText(r.at(0, 0).toString());
            TxtNamaBrg->setText(r.at(0, 1).toString());
            TxtJumlah->setText(util::valueText(r.at(0, 2)));
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Variance"), platform::Icon::Stop);
    }
}

// The division matters for the first entry of varianceReasons() alone, recognised by its text, so
// the order of that list is part of the rule. With another reason the box is disabled and its text
// emptied, so that no division picked earlier is sent along.
void FrmPurchaseItemUpdate::reasonPicked() {
    if (CboReason->currentText() == varianceReasons().first()) {
        // Emptied first, or returning to this reason would list the divisions twice.
        CboDivisi->clear();
        CboDivisi->setEnabled(true);
        CboDivisi->addItems(varianceDivisions());
        // Must follow addItems, which selects the first division in the emptied box; the prompt
        // then replaces that text.
        CboDivisi->setEditText(kDivisionPrompt);
    } else {
        CboDivisi->setEnabled(false);
        // Its entries come with the reason "Used ": as wide as the longest of them and the prompt.
        qsizetype longest = kDivisionPrompt.size();
        for (const QString& d : varianceDivisions())
            longest = std::max(longest, d.size());
        platform::holdsValuesOf(*CboDivisi, int(longest));
        CboDivisi->setEditText({});
    }
}

void FrmPurchaseItemUpdate::ok() {
    if (TxtInvID->text().isEmpty()) return;
    Variance v;
    v.itemCode = TxtInvID->text();
    v.actionDate = controls::dateOf(*TxtPhyInvDate);
    // The quantity as read when the form loaded; it is not read again before posting.
    v.quantityBefore = TxtJumlah->text();
    v.quantity = TxtQuantity->text();
    v.reason = CboReason->currentText();
    v.division = CboDivisi->currentText();
    v.comment = TxtComment->toPlainText();
    const QString title = QStringLiteral("Variance");
    VariancePost r;
    try {
        r = postVariance(ctx_.db, v);
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The variance has not been saved.\n") + e.message()), title,
            platform::Icon::Stop);
        return;
    }
    // Posted alone closes the form. The other answers return to it with the entries kept, and
    // where one control needs correcting the focus goes there.
    switch (r) {
    case VariancePost::Posted:
        unloadForm();
        return;
    case VariancePost::NoItem:
        ctx_.ui.message(QStringLiteral("This item is no longer there; nothing has been saved."), title,
                        platform::Icon::Stop);
        return;
    case VariancePost::NoReason:
        ctx_.ui.message(QStringLiteral("Choose a Reason."), title, platform::Icon::Exclamation);
        CboReason->setFocus();
        return;
    case VariancePost::NoDivision:
        ctx_.ui.message(QStringLiteral("Choose the division that used the material."), title,
                        platform::Icon::Exclamation);
        CboDivisi->setFocus();
        return;
    case VariancePost::BadQuantity:
        ctx_.ui.message(QStringLiteral("Quantity must be a number other than 0."), title,
                        platform::Icon::Exclamation);
        TxtQuantity->setFocus();
        return;
    }
}

} // namespace purchasing
