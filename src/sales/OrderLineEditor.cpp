/*
 * Takes one order line from the clerk, new or stored, and hands it to the postings as a LineInput.
 * The form is built on load and filled once on its first activation; after that the text-change
 * signals of the product and part boxes drive the look-ups, whether the clerk types or the code
 * sets the text. OK checks the input, posts it and closes the form, or keeps it open where the
 * clerk can correct something. A stored line is carried as the snapshot the boxes were filled
 * from, so a save can tell that another user changed it meanwhile.
 */
#include "sales/OrderLineEditor.h"
#include "controls/DateBox.h"
#include "db/BadValue.h"

#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "sales/OrderItemWindow.h"
#include "sales/OrderQueries.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {

const QString kQuantityAboveZero = QStringLiteral("Quantity must be more than 0");
const QString kLineReady =
    QStringLiteral("Stock has been made ready for packing for this line: it keeps its product, and its "
                   "quantity may not fall below what is packed and ready. Nothing was changed.");

} // namespace

QLineEdit* OrderLineEditor::shown(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setEnabled(false);
    return e;
}

// The properties are defaults for an opener that sets none: with StatusRecord at 1 adding() is
// true, and only the value 2 turns the form into a change of a stored line.
OrderLineEditor::OrderLineEditor(core::AppContext& ctx, Setup setup) : ctx_(ctx), setup_(std::move(setup)) {
    setProperty("StatusRecord", 1);
    setProperty("EditProductFeature", false);
    setProperty("OrderType", 1);
}

// Rows of the outer grid are fixed by number: 0 product, 1 Artikel, 2 quantity, 3 delivery date, 4
// stock figures, 5 part, 6 to 8 the hidden boxes, 9 the buttons. An editor that adds boxes through
// the two hooks has to fit around these. The signals are connected at the very end, so no look-up
// can run while a box it writes to is still null.
void OrderLineEditor::build() {
    setWindowTitle(setup_.title);
    auto* g = new QGridLayout(this);
    TxtProductID = named(new QLineEdit(this), "TxtProductID");
    TxtProductID->setMaxLength(8);
    CmdProdBrowse = named(new QPushButton(QStringLiteral("..."), this), "CmdProdBrowse");
    g->addWidget(new QLabel(QStringLiteral("Product ID"), this), 0, 0);
    // The "..." right beside the code it looks up.
    auto* product = new QHBoxLayout;
    product->addWidget(TxtProductID);
    product->addWidget(CmdProdBrowse);
    g->addLayout(product, 0, 1);

    auto* artikel = named(new QGroupBox(QStringLiteral("Artikel"), this), "Frame1");
    auto* a = new QGridLayout(artikel);
    TxtProductName = shown(artikel, "TxtProductName");
    TxtProdBahan = shown(artikel, "TxtProdBahan");
    TxtPanjang = shown(artikel, "TxtPanjang");
    TxtColor = shown(artikel, "TxtColor");
    const std::pair<const char*, QLineEdit*> art[] = {{"Name", TxtProductName},
                                                      {"Material", TxtProdBahan},
                                                      {"Len / unit", TxtPanjang},
                                                      {"Color", TxtColor}};
    // The name spans the frame, over the boxes an editor adds beside the others.
    for (int i = 0; i < 4; ++i) {
        a->addWidget(new QLabel(QLatin1String(art[i].first), artikel), i, 0);
        a->addWidget(art[i].second, i, 1, 1, i == 0 ? 2 : 1);
    }
    addArtikelBoxes(artikel, a);
    // The name takes the spare width, past the other boxes and what an editor adds beside them.
    a->setColumnStretch(2, 1);
    g->addWidget(artikel, 1, 0, 1, 3);

    TxtQuantity = named(new QLineEdit(this), "TxtQuantity");
    TxtQuantity->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Quantity :"), this), 2, 0);
    g->addWidget(TxtQuantity, 2, 1);
    addQuantityBoxes(g);
    TxtExtDelDate = controls::dateBox(this, "TxtExtDelDate", ctx_.clock);
    g->addWidget(new QLabel(QStringLiteral("Est Delivery Date"), this), 3, 0);
    g->addWidget(TxtExtDelDate, 3, 1);

    auto* current = named(new QGroupBox(QStringLiteral(" Current System "), this), "Frame2");
    auto* c = new QGridLayout(current);
    TxtStock = shown(current, "TxtStock");
    TxtQuanInOrder = shown(current, "TxtQuanInOrder");
    TxtReady = shown(current, "TxtReady");
    const std::pair<const char*, QLineEdit*> cur[] = {
        {"Stock", TxtStock}, {"In Order", TxtQuanInOrder}, {"Ready", TxtReady}};
    for (int i = 0; i < 3; ++i) {
        c->addWidget(new QLabel(QLatin1String(cur[i].first), current), 0, i);
        c->addWidget(cur[i].second, 1, i);
    }
    g->addWidget(current, 4, 0, 1, 3);

    // The part of a line is shown, never chosen here.
    FrmPart = named(new QGroupBox(QStringLiteral("Part"), this), "FrmPart");
    // Disabling the frame disables the boxes and the button in it, yet text set by code still
    // raises textChanged, so partLookUp fills the description all the same.
    FrmPart->setEnabled(false);
    auto* p = new QGridLayout(FrmPart);
    TXtPartID = named(new QLineEdit(FrmPart), "TXtPartID");
    auto* cmdPart = named(new QPushButton(QStringLiteral("..."), FrmPart), "CmdPartBrowse");
    TxtPartDesc = named(new QLineEdit(FrmPart), "TxtPartDesc");
    p->addWidget(new QLabel(QStringLiteral("Part ID"), FrmPart), 0, 0);
    auto* part = new QHBoxLayout;
    part->addWidget(TXtPartID);
    part->addWidget(cmdPart);
    p->addLayout(part, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("Description"), FrmPart), 1, 0);
    p->addWidget(TxtPartDesc, 1, 1, 1, 2);
    // The description takes the spare width, past its caption: a name of a
    // few characters, spanning the frame all the same.
    p->setColumnStretch(2, 1);
    platform::growsWithItsColumn(*TxtPartDesc);
    g->addWidget(FrmPart, 5, 0, 1, 3);
    // The frames across the window take the spare width, at the column right of the boxes.
    g->setColumnStretch(2, 1);

    // Carried through a save, never shown.
    const std::pair<const char*, const char*> hidden[] = {{"TxtShippIns", "Shipping Instruction"},
                                                          {"TxtItemDesc", "Item Description"},
                                                          {"TxtComment", "Comment"}};
    // The order of hidden fixes which box lands at which index, and the member assignments after
    // the loop rely on it: a row moved there needs the same move below, or a save writes one text
    // into another's column.
    QLineEdit* boxes[3];
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QLatin1String(hidden[i].second), this);
        boxes[i] = named(new QLineEdit(this), hidden[i].first);
        l->setVisible(false);
        boxes[i]->setVisible(false);
        g->addWidget(l, 6 + i, 0);
        g->addWidget(boxes[i], 6 + i, 1);
    }
    TxtShippIns = boxes[0];
    TxtItemDesc = boxes[1];
    TxtComment = boxes[2];

    // What each box shows of the line and its product.
    core::holdsColumns({{TxtProductName, "SProduct", "Name"},
                        {TxtProdBahan, "SProduct", "jenis"},
                        {TxtPanjang, "SProduct", "Panjang"},
                        {TxtColor, "SProduct", "Color"},
                        {TxtQuantity, "SOrderItem", "Quantity"},
                        {TxtStock, "SProduct", "Quantity"},
                        {TxtQuanInOrder, "SProduct", "QuantityInOrder"},
                        {TxtReady, "SProduct", "Quantity"},
                        {TXtPartID, "SOrderItem", "PartId"},
                        {TxtPartDesc, "SPart", "Name"},
                        {TxtShippIns, "SOrderItem", "ShippingInstructions"},
                        {TxtItemDesc, "SOrderItem", "ItemDescription"},
                        {TxtComment, "SOrderItem", "Comment"}});

    CmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    CmdCancel = named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");
    // OK and CANCEL together at the right, as in every order-line window.
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(CmdOK);
    commands->addWidget(CmdCancel);
    g->addLayout(commands, 9, 0, 1, 3);

    // textChanged is also raised by setText, which is how showLine gets the product and part
    // details without calling the look-ups itself.
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TXtPartID, &QLineEdit::textChanged, this, [this] { partLookUp(); });
    connect(CmdProdBrowse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SProduct"), QStringLiteral("ProductID,Name"), 21);
    });
    connect(CmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
}

void OrderLineEditor::onLoad() {
    build();
}

QString OrderLineEditor::orderWindowText(const char* box) const {
    if (QWidget* w = ctx_.windows.existing(setup_.orderWindow))
        if (auto* e = w->findChild<QLineEdit*>(QLatin1String(box))) return e->text();
    return {};
}

// The form can be activated more than once, for example when the clerk comes back from a look-up;
// filled_ keeps a later activation from overwriting what has been typed. An opener that sets
// EditProductFeature gets no filling at all.
void OrderLineEditor::onActivate() {
    if (!property("EditProductFeature").toBool() && !filled_) {
        filled_ = true;
        QDate date = ctx_.clock.today();
        TxtExtDelDate->setDateTime(QDateTime(date, QTime(0, 0)));
        if (!adding()) {
            // The key has to be taken before showLine runs, since that replaces StrOrderSeqID with
            // the line number. With key 5120 and line number 37 the property reads 37 afterwards,
            // while lineKey_ still holds 5120 for the save.
            lineKey_ = property("StrOrderSeqID").toString().toLongLong();
            try {
                // The boxes show what the save will be compared with.
                line_ = lineAsShown(ctx_.db, setup_.book->tables.item, lineKey_);
            } catch (const db::Error& dbErr) {
                if (!db::isBadValue(dbErr)) throw; // the guard tells the user
            }
            if (const auto line = shownLine(line_)) showLine(*line);
        }
    }
    if (ctx_.windows.existing(setup_.orderWindow)) setProperty("PoNum", orderWindowText("TxtPO"));
}

void OrderLineEditor::showLine(const StoredLine& line) {
    TxtQuantity->setText(util::quantityText(line.quantity));
    // Comes before the product code is set: setting the code can start productLookUp at once, and
    // with it showProduct, so an editor has been given its stored line by then.
    showStoredLine(lineKey_);
    TxtProductID->setText(line.productId);
    TxtShippIns->setText(line.shippingInstructions);
    TXtPartID->setText(line.partId);
    TxtItemDesc->setText(line.itemDescription);
    TxtComment->setText(line.comment);
    setProperty("StrOrderSeqID", QString::number(line.lineNumber));
    // A changed line keeps its delivery date unless the user picks another.
    if (line.estDeliveryDate.isValid())
        TxtExtDelDate->setDateTime(QDateTime(line.estDeliveryDate.date(), QTime(0, 0)));
}

// Runs on each change of the code box. A code shorter than 8 characters leaves the boxes and the
// OK button as the last look-up set them; an unknown code disables OK, and the next one that is
// found enables it again.
void OrderLineEditor::productLookUp() {
    const QString id = TxtProductID->text();
    if (id.size() < 8) return;
    db::Result r;
    try {
        r = ctx_.db.query(
            QStringLiteral("SELECT ProductID, Name, jenis, Panjang, Satuan, Color, Coun, Quantity, "
                           "QuantityInOrder FROM SProduct WHERE ProductID = ?"),
            {id});
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        return;
    }
    if (r.empty()) {
        ctx_.ui.message(QStringLiteral("Product Not Found, You Must Entry Product First"),
                        setup_.productCaption, platform::Icon::Exclamation);
        CmdOK->setEnabled(false);
        TxtProductID->setFocus();
        TxtProductID->selectAll();
        return;
    }
    TxtProductName->setText(r.at(0, 1).toString());
    TxtProdBahan->setText(r.at(0, 2).toString());
    TxtPanjang->setText(r.at(0, 3).toString());
    TxtColor->setText(r.at(0, 5).toString());
    TxtStock->setText(util::quantityText(r.at(0, 7).toDouble()));
    TxtQuanInOrder->setText(util::quantityText(r.at(0, 8).toDouble()));
    // Ready is stock less what is in order: 120 in stock and 45 in order give 75. There is no
    // floor at zero, so a product ordered beyond its stock gives a negative figure.
    TxtReady->setText(util::quantityText(
        util::QuantitySum().add(r.at(0, 7).toDouble()).subtract(r.at(0, 8).toDouble()).value()));
    // Gets the whole row, including Satuan and Coun in columns 4 and 6, which this class itself
    // does not show. Values are found by position, so the SELECT list must keep its order.
    showProduct(r);
    CmdOK->setEnabled(true);
}

void OrderLineEditor::partLookUp() {
    if (TXtPartID->text().size() < 6) return;
    if (const auto name = sales::partName(ctx_.db, TXtPartID->text())) TxtPartDesc->setText(*name);
}

void OrderLineEditor::ok() {
    const QString po = property("PoNum").toString();
    const QString product = TxtProductID->text();
    try {
        // An early answer for the clerk only. addOrderLine makes the same check again within its
        // transaction, because another user can add the product between this query and the save;
        // that later check still applies when a bad value makes this query fail.
        if (adding() && poHasProduct(ctx_.db, setup_.book->tables, po, product)) {
            ctx_.ui.message(QStringLiteral("ProductID already exists"), setup_.duplicateCaption,
                            platform::Icon::Information);
            return;
        }
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    const QString qtyText = TxtQuantity->text().trimmed();
    if (qtyText.isEmpty() || !controls::dateTimeOf(*TxtExtDelDate).isValid()) {
        ctx_.ui.message(setup_.fillMessage, {}, platform::Icon::Exclamation);
        return;
    }
    const std::optional<double> typed = util::readQuantity(qtyText);
    if (!typed) {
        ctx_.ui.message(util::quantityRefusal(qtyText, QStringLiteral("Quantity must be a number")), {},
                        platform::Icon::Exclamation);
        TxtQuantity->setFocus();
        return;
    }
    const double qty = *typed;
    // Written as a negated comparison, so a NaN is refused too. Zero and -3 get the message about
    // more than 0, while 2.5 passes the first test, fails isWholeQuantity and gets the message
    // that names the product.
    if (!(qty > 0) || !isWholeQuantity(qty)) {
        ctx_.ui.message(qty > 0 ? wholeQuantityRefusal(product) : kQuantityAboveZero, {},
                        platform::Icon::Exclamation);
        TxtQuantity->setFocus();
        TxtQuantity->selectAll();
        return;
    }
    // For a change, the order number and PO filled in here have no effect: changeOrderLine keeps
    // the stored line's own.
    LineInput in;
    in.orderId = property("StrOrderID").toString();
    in.type = property("OrderType").toInt();
    in.productId = product;
    in.quantity = qty;
    in.estDeliveryDate = controls::dateOf(*TxtExtDelDate);
    in.partId = TXtPartID->text();
    in.shippingInstructions = TxtShippIns->text();
    in.itemDescription = TxtItemDesc->text();
    in.comment = TxtComment->text();
    in.po = po;
    // Null when the order window is closed: a new line is then posted with an empty header
    // snapshot, so there is nothing to compare, but the posting still requires a saved header.
    auto* orderWindow = ctx_.windows.existing<OrderItemWindow>(setup_.orderWindow);
    try {
        if (adding()) {
            // The line goes to the header the order window shows, and to no other.
            const LineAdded added = addOrderLine(ctx_.db, *setup_.book, in,
                                                 orderWindow ? orderWindow->headerRead() : db::RowAsRead());
            setProperty("StrOrderSeqID", QString::number(added.lineNumber));
        } else {
            // The customer is wanted for the edit log only, and line_ lets the posting refuse when
            // the stored line no longer matches what the boxes were filled from.
            changeOrderLine(ctx_.db, *setup_.book, lineKey_, in, orderWindowText("TxtSupplier"),
                            {ctx_.session.CurrentUserID, ctx_.clock.now()}, line_);
        }
    } catch (const db::RowChangedMeanwhile& e) {
        // The exception names the table of the row that differed. A changed header concerns the
        // whole order, so it is handed to the order window and this form closes; a changed line
        // can be shown again right here.
        if (e.table().compare(setup_.book->tables.order, Qt::CaseInsensitive) == 0) {
            ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this order"), e.removed()),
                            QStringLiteral("Information"), platform::Icon::Exclamation);
            if (orderWindow) orderWindow->headerChangedMeanwhile(e.removed());
            unloadForm();
            return;
        }
        std::optional<StoredLine> now;
        if (!e.removed()) {
            // The snapshot has to be renewed along with the boxes: with the old one, each further
            // OK would be refused for the same change.
            line_ = line_.reread(ctx_.db);
            now = shownLine(line_);
        }
        if (!now) {
            ctx_.ui.message(setup_.changedMeanwhile, QStringLiteral("Information"),
                            platform::Icon::Information);
            unloadForm();
            return;
        }
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this line"), false),
                        QStringLiteral("Information"), platform::Icon::Exclamation);
        showLine(*now);
        return;
    } catch (const PostingRefused& r) {
        // The form stays open for the reasons that another product or quantity can settle. A
        // missing header and the reasons that fall to default, such as LineNotFound or
        // LineDelivered, close it.
        switch (r.reason()) {
        case PostingRefused::Reason::DuplicateProduct:
            ctx_.ui.message(QStringLiteral("ProductID already exists"), setup_.duplicateCaption,
                            platform::Icon::Information);
            break;
        case PostingRefused::Reason::UnknownProduct:
            ctx_.ui.message(QStringLiteral("Product Not Found, You Must Entry Product First"),
                            setup_.productCaption, platform::Icon::Exclamation);
            break;
        case PostingRefused::Reason::BadQuantity:
            ctx_.ui.message(setup_.refusedQuantity, {}, platform::Icon::Exclamation);
            break;
        case PostingRefused::Reason::LineReady:
            ctx_.ui.message(kLineReady, QStringLiteral("Information"), platform::Icon::Exclamation);
            break;
        case PostingRefused::Reason::NoOrderHeader:
            ctx_.ui.message(orderNotSavedMessage(in.orderId), QStringLiteral("Information"),
                            platform::Icon::Exclamation);
            unloadForm();
            break;
        default:
            ctx_.ui.message(setup_.changedMeanwhile, QStringLiteral("Information"),
                            platform::Icon::Information);
            unloadForm();
        }
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line has not been saved.\n") + e.message(),
                                         QStringLiteral("this line")),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // The order window lists the lines again when it becomes active.
    unloadForm();
}

// Marks a stored line protected when the setup asks for it; the lineKey_ test leaves out a form
// that has not taken a key yet. protectOrderLine returns false when the line changed since line_
// was read; that result is not needed, since the form closes either way.
void OrderLineEditor::cancel() {
    if (setup_.protectsOnCancel && !adding() && lineKey_ != 0) try {
            protectOrderLine(ctx_.db, lineKey_, line_);
        } catch (const db::Error& dbErr) {
            if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        }
    unloadForm();
}

} // namespace sales
