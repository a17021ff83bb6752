/*
 * Books materials received against a purchase order: the main window lists the order's lines above
 * the receipt's lines, and a dialog saves one received line at a time. A double click on an order
 * line presets the dialog's properties and shows it modally; the dialog writes through
 * saveMaterialLine and hands the receipt's number back in its SavedID property. The number in the
 * main window is a mere proposal until the first line is saved; from then on kept_ makes the next
 * lines pass it along as NoID.
 */
#include "purchasing/FrmMaterialMSK.h"
#include "controls/Holds.h"
#include "db/BadValue.h"
#include "platform/WindowShape.h"

#include "lookup/Lookup.h"
#include "purchasing/MaterialReceipts.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/private/PurchaseGridView_p.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace purchasing {

namespace {
// A box with what stands right beside it (its buttons, a name, a unit) in a row of their own.
QHBoxLayout* row(std::initializer_list<QWidget*> controls) {
    // The layout has no parent here; the addLayout call that receives it takes ownership. The
    // widgets must already have their own parent.
    auto* r = new QHBoxLayout;
    for (QWidget* w : controls)
        r->addWidget(w);
    return r;
}
} // namespace

// Keeps the context and nothing else; the controls stay null until onLoad builds them.
FrmMaterialMSK::FrmMaterialMSK(core::AppContext& ctx) : ctx_(ctx) {}

void FrmMaterialMSK::onLoad() {
    setWindowTitle(QStringLiteral("Receipt Material"));
    auto* main = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    main->addLayout(head);

    TxtNomor = named(new QLineEdit(this), "TxtNomor");
    TxtNomor->setReadOnly(true);
    // The 17 is the length of the pattern: 7 for "MTR-IN/", 6 for the day, 1 for the dash and 3
    // for the counter.
    platform::holdsValuesOf(*TxtNomor, 17); // a receipt's number, "MTR-IN/201225-001"
    auto* cmdNew = named(new QPushButton(QStringLiteral("New"), this), "CmdNew");
    cmdNew->setToolTip(QStringLiteral("Nomor Baru"));
    head->addWidget(new QLabel(QStringLiteral("Number"), this), 0, 0);
    head->addLayout(row({TxtNomor, cmdNew}), 0, 1);

    TxtSupp = named(new QLineEdit(this), "TxtSupp");
    core::holdsColumn(*TxtSupp, QStringLiteral("Material_TRANS"), QStringLiteral("SuppID"));
    auto* cmdBrowse = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowse");
    cmdBrowse->setToolTip(QStringLiteral("Cari Supplier"));
    LblSupp = named(new QLabel(this), "LblSupp");
    core::holdsColumn(*LblSupp, QStringLiteral("SUPP"), QStringLiteral("COMPANY"));
    head->addWidget(new QLabel(QStringLiteral("Supplier / Vendor"), this), 1, 0);
    head->addLayout(row({TxtSupp, cmdBrowse, LblSupp}), 1, 1);

    TxtPO = named(new QLineEdit(this), "TxtPO");
    core::holdsColumn(*TxtPO, QStringLiteral("Material_TRANS"), QStringLiteral("PO"));
    auto* cmdBrowsePO = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowsePO");
    auto* cmdInput = named(new QPushButton(QStringLiteral("INPUT"), this), "CmdInput");
    head->addWidget(new QLabel(QStringLiteral("Purchase Order"), this), 2, 0);
    head->addLayout(row({TxtPO, cmdBrowsePO, cmdInput}), 2, 1);

    TxtSJ = named(new QLineEdit(this), "TxtSJ");
    core::holdsColumn(*TxtSJ, QStringLiteral("PurchaseMasuk"),
                      QStringLiteral("NoSJ")); // a supplier's D.O number
    head->addWidget(new QLabel(QStringLiteral("D.O Supplier"), this), 3, 0);
    head->addLayout(row({TxtSJ}), 3, 1);

    auto* fra1 = new QGroupBox(QStringLiteral("Data Purchasing Order"), this);
    auto* l1 = new QVBoxLayout(fra1);
    lines_ = new PurchaseGridModel(this);
    DataGrid1 = purchaseGrid(fra1, "DataGrid1", lines_);
    l1->addWidget(DataGrid1);
    main->addWidget(fra1);

    auto* fra2 = new QGroupBox(QStringLiteral("Receipt"), this);
    auto* l2 = new QVBoxLayout(fra2);
    receipt_ = new PurchaseGridModel(this);
    DataGrid2 = purchaseGrid(fra2, "DataGrid2", receipt_);
    l2->addWidget(DataGrid2);
    main->addWidget(fra2);
    resize(900, 600);

    // Connected after both the boxes and the models exist, since the handlers use them without a
    // null check.
    connect(cmdNew, &QPushButton::clicked, this, [this] { newNumber(); });
    connect(TxtSupp, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SUPP"), QStringLiteral("KD_SUPP,Company"), 2);
    });
    connect(cmdBrowsePO, &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmBrowsePOPurchase")); });
    connect(cmdInput, &QPushButton::clicked, this, [this] { loadOrder(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { openLine(); });

    // Needs TxtNomor, so it comes after the controls are built. It also gives showReceiptLines a
    // number to query on activation.
    newNumber();
}

void FrmMaterialMSK::newNumber() {
    // Cleared before the number is fetched, so the next saved line starts a receipt of its own
    // instead of joining the previous one.
    kept_ = false;
    try {
        // The number is proposed, not reserved: another user may save under it first, which
        // openLine checks once the dialog has closed.
        TxtNomor->setText(proposedMaterialReceipt(ctx_.db, ctx_.clock.today()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmMaterialMSK::onActivate() {
    // Both grids are read again on each activation, so they show what is stored now and not what
    // was loaded earlier.
    showReceiptLines();
    loadOrder();
}

void FrmMaterialMSK::showReceiptLines() {
    try {
        receipt_->setResult(materialReceiptLines(ctx_.db, TxtNomor->text()));
    } catch (const db::Error& e) {
        // Emptied on failure, so that lines of another receipt do not stay on show under this
        // number.
        receipt_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Columns 0 to 4 are hidden again after each load, because a model given a new result may
    // rebuild the header's sections.
    for (int c = 0; c < 5; ++c)
        DataGrid2->setColumnHidden(c, true);
}

void FrmMaterialMSK::loadOrder() {
    // An order number of 9 characters or fewer is taken as empty or half typed. As this also runs
    // on activation, querying it would bring up the "not found" message again and again.
    if (TxtPO->text().size() < 10) return;
    db::Result r;
    try {
        r = materialOrderLines(ctx_.db, TxtPO->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (r.empty()) {
        // Nothing of another order may stay on show under this number.
        lines_->clear();
        LblSupp->clear();
        ctx_.ui.message(QStringLiteral("PO tidak ditemukan .. !!"), QStringLiteral("Data Not Find"),
                        platform::Icon::Exclamation);
        return;
    }
    // Column 5 repeats the order's supplier on its lines, so the first row is enough; the empty
    // check above guarantees that row. It must be read before the result is moved into the model.
    const QString supplier = r.at(0, 5).toString();
    lines_->setResult(std::move(r));
    DataGrid1->setColumnWidth(1, platform::twipsToPixels(4000));
    DataGrid1->setColumnWidth(2, platform::twipsToPixels(1000));
    DataGrid1->setColumnWidth(4, platform::twipsToPixels(800));
    // The supplier has its own box above, so its column is hidden.
    DataGrid1->setColumnHidden(5, true);
    // A change of this text fires supplierChanged, which looks up the company name for the label.
    TxtSupp->setText(supplier);
}

void FrmMaterialMSK::supplierChanged() {
    try {
        // Runs at each change of the box, so a half-typed code that matches no supplier is normal:
        // the label goes blank and no message appears.
        const auto company = supplierCompany(ctx_.db, TxtSupp->text());
        LblSupp->setText(company.value_or(QString()));
    } catch (const db::Error& dbErr) {
        // A text the database rejects as a value counts as no match. Other database errors are
        // passed on, since a blank label would hide them.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        LblSupp->clear();
    }
}

void FrmMaterialMSK::openLine() {
    const int row = currentRow(DataGrid1);
    // Without a current row there is no item to receive.
    if (row < 0) return;
    const QString item = lines_->cell(row, 0).toString();
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmMaterialDetail"));
    if (!f) return;
    // An empty NoID tells the dialog that no line is stored yet. With "MTR-IN/201225-001"
    // proposed, the first line goes out with an empty NoID, the second with the number under which
    // the first was saved.
    f->presetVariable("NoID", kept_ ? TxtNomor->text() : QString());
    f->presetVariable("ProposedID", TxtNomor->text());
    f->presetVariable("PurPO", TxtPO->text());
    f->presetVariable("PurProduk", item);
    f->presetVariable("PurSupp", TxtSupp->text());
    f->presetCaption(QStringLiteral("Input Detail - ") + item);
    // Finds the label by its object name, so "LblSupp" must match the name given in
    // FrmMaterialDetail::onLoad.
    f->presetControl(QStringLiteral("LblSupp"), "text", LblSupp->text());
    // The pointer turns null if the dialog is destroyed while it is shown, so the property below
    // is not read from a dead object.
    QPointer<platform::Form> dialog(f);
    ctx_.windows.showModal(f);
    const QString saved = dialog ? dialog->property("SavedID").toString() : QString();
    // SavedID is set after a successful save and nowhere else in the dialog, so empty means
    // cancelled or closed, and the receipt stays as it was.
    if (saved.isEmpty()) return;
    // Asked while kept_ still holds its old value: a difference matters for the first line, when
    // the number was still a proposal. If -001 was proposed and -002 comes back, the user is told
    // before the box changes.
    if (!kept_ && saved != TxtNomor->text())
        ctx_.ui.message(
            QStringLiteral("Number %1 has been taken by another user.\nThis receipt is saved as %2.")
                .arg(TxtNomor->text(), saved),
            QStringLiteral("Receipt Material"), platform::Icon::Information);
    kept_ = true;
    // The box must hold the saved number before showReceiptLines runs, as that queries by the
    // box's text.
    TxtNomor->setText(saved);
    showReceiptLines();
}

FrmMaterialDetail::FrmMaterialDetail(core::AppContext& ctx) : ctx_(ctx) {}

void FrmMaterialDetail::onLoad() {
    setWindowTitle(QStringLiteral("Input Detail"));
    auto* main = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    main->addLayout(g);
    auto* lblSupp = named(new QLabel(this), "LblSupp");
    core::holdsColumn(*lblSupp, QStringLiteral("SUPP"), QStringLiteral("COMPANY"));
    g->addWidget(lblSupp, 0, 0, 1, 2);
    TxtKDProduk = named(new QLineEdit(this), "TxtKDProduk");
    core::holdsColumn(*TxtKDProduk, QStringLiteral("Material_INV"), QStringLiteral("Kode"));
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowse");
    LblProduk = named(new QLabel(this), "LblProduk");
    core::holdsColumn(*LblProduk, QStringLiteral("Material_INV"), QStringLiteral("Nama"));
    g->addWidget(new QLabel(QStringLiteral("Product"), this), 1, 0);
    g->addLayout(row({TxtKDProduk, browse, LblProduk}), 1, 1);
    // Both amounts start at 0, and saving with neither filled in is answered by the
    // NothingReceived message.
    TxtQty = named(new QLineEdit(QStringLiteral("0"), this), "TxtQty");
    core::holdsColumn(*TxtQty, QStringLiteral("Material_TRANS"), QStringLiteral("Qty"));
    g->addWidget(new QLabel(QStringLiteral("Qty"), this), 2, 0);
    g->addLayout(row({TxtQty, new QLabel(QStringLiteral("Pcs"), this)}), 2, 1);
    // Set once when the dialog opens, so a look-up does not wipe a typed weight.
    TxtKg = named(new QLineEdit(QStringLiteral("0"), this), "TxtKg");
    core::holdsColumn(*TxtKg, QStringLiteral("Material_TRANS"), QStringLiteral("Berat"));
    g->addLayout(row({TxtKg, new QLabel(QStringLiteral("Gr/Kg/L"), this)}), 3, 1);
    auto* saveButton = named(new QPushButton(QStringLiteral("Save"), this), "CmdSave");
    saveButton->setToolTip(QStringLiteral("Simpan"));
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "CmdCancel");
    cancel->setToolTip(QStringLiteral("Batal"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(saveButton);
    bar->addWidget(cancel);
    main->addLayout(bar);
    resize(520, 180);

    // The name is shown for checking by eye; save passes the code alone and relies on
    // saveMaterialLine to refuse an unknown one.
    connect(TxtKDProduk, &QLineEdit::textChanged, this, [this] {
        try {
            LblProduk->setText(materialName(ctx_.db, TxtKDProduk->text()).value_or(QString()));
        } catch (const db::Error& dbErr) {
            if (!db::isBadValue(dbErr)) throw; // the guard tells the user
            LblProduk->clear();
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("Material_INV"), QStringLiteral("KODE,Nama"), 3);
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void FrmMaterialDetail::save() {
    MaterialLine line;
    // Empty for a receipt's first line; the number actually used comes back in out.receipt either
    // way.
    line.keptReceipt = property("NoID").toString();
    line.day = ctx_.clock.today();
    line.now = ctx_.clock.now();
    line.supplier = property("PurSupp").toString();
    line.orderId = property("PurPO").toString();
    // Two different codes travel together: the item on the purchase order line, preset by the
    // opener, and the material typed by the user.
    line.productId = property("PurProduk").toString();
    line.material = TxtKDProduk->text();
    // The amounts go over as typed text. Whether they are valid numbers is decided by
    // saveMaterialLine, which reports BadPieces or BadWeight.
    line.pieces = TxtQty->text();
    line.weight = TxtKg->text();
    MaterialOutcome out;
    try {
        out = saveMaterialLine(ctx_.db, line);
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line has not been saved.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        // The dialog stays open with its entries, so the user can try again without retyping.
        return;
    }
    const QString title = QStringLiteral("Save Error");
    // Only Saved closes the dialog. There is no default branch, so a result added to MaterialSave
    // needs its own case here, or Save would seem to do nothing.
    switch (out.result) {
    case MaterialSave::Saved:
        // Must be set before unloading, because openLine reads it as soon as showModal returns.
        setProperty("SavedID", out.receipt);
        unloadForm();
        return;
    case MaterialSave::UnknownMaterial:
        ctx_.ui.message(QStringLiteral("Material code not found .. !!"), title, platform::Icon::Stop);
        TxtKDProduk->setFocus();
        return;
    case MaterialSave::BadPieces:
        ctx_.ui.message(QStringLiteral("Qty must be a number of 0 or more."), title, platform::Icon::Stop);
        TxtQty->setFocus();
        return;
    case MaterialSave::BadWeight:
        ctx_.ui.message(QStringLiteral("Gr/Kg/L must be a number of 0 or more."), title,
                        platform::Icon::Stop);
        TxtKg->setFocus();
        return;
    case MaterialSave::NothingReceived:
        ctx_.ui.message(QStringLiteral("Fill in the Qty or the Gr/Kg/L received."), title,
                        platform::Icon::Stop);
        TxtQty->setFocus();
        return;
    // No box gets the focus, as the order and item were preset by the opener and cannot be
    // corrected in this dialog.
    case MaterialSave::NoOrderLine:
        ctx_.ui.message(
            QStringLiteral("This purchase order line is no longer there; nothing has been saved."), title,
            platform::Icon::Stop);
        return;
    // The counter has three digits, so a day ends at -999. Nothing typed here can help, hence no
    // focus change.
    case MaterialSave::NumbersUsedUp:
        ctx_.ui.message(QStringLiteral("Today's 999 receipt numbers are used up; nothing has been saved."),
                        title, platform::Icon::Stop);
        return;
    }
}

} // namespace purchasing
