/*
 * Shows one D.O line with its product and takes a new unit price for it. The opener presets
 * LineNo; activation reads that line into line_ and fills the boxes, and the product and colour
 * boxes pass their changes on through textChanged. ok() then either stores the price at once or,
 * when Invoice is set, has it checked and hands it to the opener by priceTaken. line_ goes along
 * both ways as the row the user saw, so a change made meanwhile can be told.
 */
#include "invoicing/FrmSOrderItemDetails2.h"
#include "controls/Holds.h"

#include "invoicing/InvoicePostings.h"
#include "platform/ControlWidths.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace invoicing {

FrmSOrderItemDetails2::FrmSOrderItemDetails2(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderItemDetails2::onLoad() {
    setWindowTitle(QStringLiteral("Order Item Detail"));
    auto* g = new QGridLayout(this);
    // Boxes made here are for display and stay disabled; TxtUnitPrice is built without this helper
    // because it is the one to type in.
    auto shown = [this](QWidget* parent, const char* name) {
        auto* e = sales::named(new QLineEdit(parent), name);
        e->setEnabled(false);
        return e;
    };
    auto* art = sales::named(new QGroupBox(QStringLiteral("Artikel"), this), "Frame1");
    auto* a = new QGridLayout(art);
    TxtProductID = shown(art, "TxtProductID");
    CmdProdBrowse = sales::named(new QPushButton(QStringLiteral("..."), art), "CmdProdBrowse");
    CmdProdBrowse->setEnabled(false);
    TxtProductName = shown(art, "TxtProductName");
    TxtProdBahan = shown(art, "TxtProdBahan");
    txtCount = shown(art, "txtCount");
    TxtPanjang = shown(art, "TxtPanjang");
    TxtSat = shown(art, "TxtSat");
    TxtColor = shown(art, "TxtColor");
    TxtNote = shown(art, "TxtNote");
    a->addWidget(new QLabel(QStringLiteral("Product ID"), art), 0, 0);
    a->addWidget(TxtProductID, 0, 1);
    a->addWidget(CmdProdBrowse, 0, 2);
    a->addWidget(new QLabel(QStringLiteral("Name"), art), 1, 0);
    a->addWidget(TxtProductName, 1, 1, 1, 3);
    a->addWidget(new QLabel(QStringLiteral("Material"), art), 2, 0);
    a->addWidget(TxtProdBahan, 2, 1);
    a->addWidget(txtCount, 2, 2, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Len / Unit"), art), 3, 0);
    a->addWidget(TxtPanjang, 3, 1);
    a->addWidget(TxtSat, 3, 2, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Color"), art), 4, 0);
    a->addWidget(TxtColor, 4, 1);
    a->addWidget(new QLabel(QStringLiteral("Note"), art), 5, 0);
    a->addWidget(TxtNote, 5, 1, 1, 3);
    // The name and the note take the spare width, past the boxes beside the others.
    a->setColumnStretch(3, 1);
    g->addWidget(art, 0, 0, 1, 4);
    // The product's frame takes the spare width, right of the buttons below it.
    g->setColumnStretch(3, 1);

    TxtQuantity = shown(this, "TxtQuantity");
    TxtQuantity->setAlignment(Qt::AlignRight);
    TxtUnitPrice = sales::named(new QLineEdit(this), "TxtUnitPrice");
    TxtUnitPrice->setAlignment(Qt::AlignRight);
    // What each box shows of the D.O line and its product.
    const struct {
        QLineEdit* box;
        const char* table;
        const char* column;
    } holds[] = {{TxtProductID, "SProduct", "ProductID"}, {TxtProductName, "SProduct", "Name"},
                 {TxtProdBahan, "SProduct", "jenis"},     {txtCount, "SProduct", "Coun"},
                 {TxtPanjang, "SProduct", "Panjang"},     {TxtSat, "SProduct", "Satuan"},
                 {TxtColor, "SProduct", "Color"},         {TxtQuantity, "SOrderDeliveryDetail", "Quantity"}};
    for (const auto& h : holds)
        core::holdsColumn(*h.box, QLatin1String(h.table), QLatin1String(h.column));
    platform::holdsFigure(*TxtUnitPrice, platform::Figure::Amount); // the line's price
    platform::holdsValuesOf(*TxtNote, platform::kLongestLine); // a note of the special colour, not stored
    g->addWidget(new QLabel(QStringLiteral("Quantity Delivered"), this), 1, 0);
    g->addWidget(TxtQuantity, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Unit Price"), this), 2, 0);
    g->addWidget(TxtUnitPrice, 2, 1);

    // The part frame of the order-line editor's layout: out of use here.
    auto* part = sales::named(new QGroupBox(QStringLiteral("Part"), this), "Frame2");
    part->setEnabled(false);
    auto* p = new QGridLayout(part);
    TXtPartID = sales::named(new QLineEdit(part), "TXtPartID");
    CmdPartBrowse = sales::named(new QPushButton(QStringLiteral("..."), part), "CmdPartBrowse");
    TxtPartDesc = sales::named(new QLineEdit(part), "TxtPartDesc");
    p->addWidget(TXtPartID, 0, 0);
    p->addWidget(CmdPartBrowse, 0, 1);
    p->addWidget(TxtPartDesc, 0, 2);
    part->hide();

    CmdFeature = sales::named(new QPushButton(QStringLiteral("&FEATURE"), this), "CmdFeature");
    CmdFeature->setEnabled(false);
    CmdOK = sales::named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    CmdCancel = sales::named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");
    // The features at the left, OK and CANCEL together at the right.
    auto* commands = new QHBoxLayout;
    commands->addWidget(CmdFeature);
    commands->addStretch(1);
    commands->addWidget(CmdOK);
    commands->addWidget(CmdCancel);
    g->addLayout(commands, 3, 0, 1, 4);
    resize(520, 360);

    // Filling the product box is what loads the product's details. textChanged fires only when the
    // text differs, so a refill with the same product does not query again.
    connect(TxtProductID, &QLineEdit::textChanged, this, [this](const QString& t) { productLookUp(t); });
    // Colour 996, with or without spaces around it, opens the note and moves the cursor there;
    // with another colour the note is closed.
    connect(TxtColor, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool special = t.trimmed() == QLatin1String("996");
        TxtNote->setEnabled(special);
        if (special) TxtNote->setFocus();
    });
    connect(CmdOK, &QAbstractButton::clicked, this, [this] { ok(); });
    // Leaving this way sets no saved_ and emits nothing, so a typed price is dropped.
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

// The focus is set before the fill, so that a line of colour 996 can still take it to the note.
void FrmSOrderItemDetails2::onActivate() {
    TxtUnitPrice->setFocus();
    fillText();
}

// Refreshes line_ together with the boxes, so that what ok() compares is what the user sees. A
// line that does not exist leaves the boxes untouched, and so does a null value for its own box.
void FrmSOrderItemDetails2::fillText() {
    line_ = lineAsRead(ctx_.db, LineNo);
    if (!line_.exists()) return;
    const QVariant quantity = line_.value(QStringLiteral("Quantity"));
    const QVariant product = line_.value(QStringLiteral("ProductID"));
    const QVariant price = line_.value(QStringLiteral("Unitprice"));
    if (!quantity.isNull()) TxtQuantity->setText(util::quantityText(quantity.toDouble()));
    if (!product.isNull()) TxtProductID->setText(product.toString());
    // A held price goes before the stored one: it was given in an edit not yet saved, so the D.O
    // line still carries the old price.
    if (Held)
        TxtUnitPrice->setText(plainAmount(*Held));
    else if (!price.isNull())
        TxtUnitPrice->setText(util::valueText(price));
}

// Runs on each change of the product box. Texts under 8 characters are not looked up, and an
// unknown product leaves the other boxes as they are.
void FrmSOrderItemDetails2::productLookUp(const QString& id) {
    if (id.size() < 8) return;
    const db::Result r = ctx_.db.query(
        "SELECT Name, jenis, Coun, Panjang, Satuan, Color FROM SProduct WHERE ProductID = ?", {id});
    if (r.empty()) return;
    // The positions 0 to 5 follow the column order of the SELECT. Setting the colour also triggers
    // the rule for the note.
    TxtProductName->setText(r.at(0, 0).toString());
    TxtProdBahan->setText(r.at(0, 1).toString());
    txtCount->setText(r.at(0, 2).toString());
    TxtPanjang->setText(r.at(0, 3).toString());
    TxtSat->setText(r.at(0, 4).toString());
    TxtColor->setText(r.at(0, 5).toString());
}

// The window closes when the price is accepted, or when the line is gone or invoiced. It stays
// open for a refused entry, a changed line or a database error, so the user can try again.
void FrmSOrderItemDetails2::ok() {
    const auto price = parseUnitPrice(TxtUnitPrice->text());
    if (!price) {
        ctx_.ui.message(QStringLiteral("Unit price must be a number of 0 or more (at most 4 decimals) .."),
                        QStringLiteral("Order Item Detail"), platform::Icon::Stop);
        TxtUnitPrice->setFocus();
        return;
    }
    try {
        // Without an Invoice the price is written to the line now. With one, checkEditPrice() is
        // not even given the price: it looks only at whether the line may take one, and the
        // storing is left to the invoice's own save.
        const PriceOutcome o = Invoice.isEmpty()
                                   ? setLinePrice(ctx_.db, LineNo, *price, Reff, ctx_.clock.now(), line_)
                                   : checkEditPrice(ctx_.db, LineNo, Invoice, line_);
        switch (o.kind) {
        case PriceOutcome::Kind::Saved:
            break;
        case PriceOutcome::Kind::Gone:
            ctx_.ui.message(QStringLiteral("This D.O line is no longer there, nothing was saved .."),
                            QStringLiteral("Order Item Detail"), platform::Icon::Stop);
            unloadForm();
            return;
        // This kind must come with its invoice filled in, since the message reads it without a
        // test.
        case PriceOutcome::Kind::Invoiced:
            // The invoice form's own words for an invoiced D.O; its prices stay as invoiced.
            ctx_.ui.message(alreadyInvoicedText(*o.invoice), QStringLiteral("Perhatian"),
                            platform::Icon::Exclamation);
            unloadForm();
            return;
        case PriceOutcome::Kind::ChangedMeanwhile:
            ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this D.O line"), false),
                            QStringLiteral("Order Item Detail"), platform::Icon::Stop);
            // Held has to go first, or fillText() would show the held price again instead of the
            // stored one. The fill also renews line_, so the next OK compares with the current
            // row.
            Held.reset(); // the line as it now stands
            fillText();
            TxtUnitPrice->setFocus();
            return;
        }
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(dbError, QStringLiteral("The price could not be saved, please try again ..")),
            QStringLiteral("Order Item Detail"), platform::Icon::Stop);
        return;
    }
    // Reached only with the kind Saved, as the other outcomes return above. In an edit it means
    // that the price was accepted, not that it is in the database.
    saved_ = true;
    // Sent before the window unloads, and only for an edit, where the opener must keep the price
    // itself. A price stored directly can be read back from the line.
    if (!Invoice.isEmpty()) emit priceTaken(LineNo, *price);
    unloadForm();
}

} // namespace invoicing
