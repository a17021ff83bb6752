/*
 * Corrects the stock of one product by hand. Typing in the ID box drives lookUp(), which fills the
 * read-only boxes and records the id in shown_; cmdUpdate() books the quantity only while the ID
 * box still equals shown_, so the clerk has seen the stock being changed. kosong() empties the
 * boxes and shown_ together, which keeps the two in step. For the warehouse, onActivate() presets
 * the direction and hides its choice, and the rest of the path is the same.
 */
#include "inventory/FrmAdjust.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "inventory/StockAdjust.h"
#include "inventory/private/Quantities_p.h"
#include "masterdata/StockBook.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace inventory {

namespace {
// Builds one named line edit; the read-only ones are filled by lookUp() and cannot be typed in.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}
} // namespace

FrmAdjust::FrmAdjust(core::AppContext& ctx) : ctx_(ctx) {}

void FrmAdjust::onLoad() {
    setWindowTitle(QStringLiteral("Form ADJUSTMEN"));
    auto* g = new QGridLayout(this);
    Txt_ProductID = box(this, "Txt_ProductID", false);
    Txt_Status = box(this, "Txt_Status", true);
    Txt_Grup = box(this, "Txt_Grup", true);
    Txt_Jenis = box(this, "Txt_Jenis", true);
    Txt_Panjang = box(this, "Txt_Panjang", true);
    Txt_Color = box(this, "Txt_Color", true);
    Txt_Stok = box(this, "Txt_Stok", true);
    Txt_adjust = box(this, "Txt_adjust", false);
    // The product's own columns, and the quantity it is adjusted by.
    const QString product = QStringLiteral("SProduct");
    core::holdsColumn(*Txt_ProductID, product, QStringLiteral("ProductID"));
    platform::holdsValuesOf(*Txt_Status, 6); // "Lokal", "Ekspor"
    core::holdsColumn(*Txt_Grup, product, QStringLiteral("Grup"));
    core::holdsColumn(*Txt_Jenis, product, QStringLiteral("jenis"));
    core::holdsColumn(*Txt_Panjang, product, QStringLiteral("Panjang"));
    core::holdsColumn(*Txt_Color, product, QStringLiteral("Color"));
    core::holdsColumn(*Txt_Stok, product, QStringLiteral("Quantity"));
    core::holdsColumn(*Txt_adjust, product, QStringLiteral("Quantity"));
    Txt_Ket = new QTextEdit(this);
    Txt_Ket->setObjectName(QStringLiteral("Txt_Ket"));
    Txt_Ket->setAcceptRichText(false);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({kReduce, kAdd});
    // Adding items to an empty combo box selects the first one, so the selection is removed here;
    // the clerk then has to choose a direction, and cmdUpdate() refuses an empty one.
    Combo1->setCurrentIndex(-1);

    // The last widget of each line advances row: ProductID is 0, Type 1, Color 2, Stock 3, the
    // quantity 4 and the description 5, which leaves 6 for the buttons.
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("ProductID"), this), row, 0);
    g->addWidget(Txt_ProductID, row, 1);
    g->addWidget(Txt_Status, row++, 2, Qt::AlignLeft); // "Lokal" or "Ekspor": its own width
    g->addWidget(new QLabel(QStringLiteral("Type"), this), row, 0);
    auto* type = new QHBoxLayout;
    type->addWidget(Txt_Grup);
    type->addWidget(Txt_Jenis);
    type->addWidget(Txt_Panjang);
    g->addLayout(type, row++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Color"), this), row, 0);
    g->addWidget(Txt_Color, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("Stock"), this), row, 0);
    g->addWidget(Txt_Stok, row++, 1);
    LblAdjust = new QLabel(QStringLiteral("Adjustmen"), this);
    LblAdjust->setObjectName(QStringLiteral("LblAdjust"));
    g->addWidget(LblAdjust, row, 0);
    auto* qty = new QHBoxLayout;
    qty->addWidget(Txt_adjust);
    qty->addWidget(new QLabel(QStringLiteral("Cones"), this));
    qty->addWidget(Combo1);
    g->addLayout(qty, row++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Desc"), this), row, 0);
    g->addWidget(Txt_Ket, row++, 1, 1, 2);
    // The description takes the spare width, right of the boxes above it.
    g->setColumnStretch(2, 1);
    setTabOrder(Combo1, Txt_Ket); // the description below the quantity's line

    auto* update = new controls::ButtonEx(QStringLiteral("Update"), this);
    update->setObjectName(QStringLiteral("Cmd_Update"));
    auto* cancel = new controls::ButtonEx(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(cancel);
    g->addLayout(buttons, row, 0, 1, 3);

    // textChanged also fires when code changes the text, so clearing the ID box after an update
    // runs lookUp() with an empty id.
    connect(Txt_ProductID, &QLineEdit::textChanged, this, [this](const QString& t) { lookUp(t); });
    connect(update, &QAbstractButton::clicked, this, [this] { cmdUpdate(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

void FrmAdjust::onActivate() {
    // The warehouse only books export reductions.
    if (ctx_.session.CurrentDivision.trimmed() != QLatin1String("warehouse")) return;
    setWindowTitle(QStringLiteral("EXPORT"));
    LblAdjust->setText(QStringLiteral("Qty"));
    // The hidden combo box still supplies the direction, since cmdUpdate() reads its current text;
    // without this selection the warehouse would be refused with no visible way to choose.
    Combo1->setCurrentIndex(Combo1->findText(kReduce));
    Combo1->hide();
    Txt_Ket->setPlainText(QStringLiteral("EXPORT") + QLatin1Char(' ') + kReduce);
}

// Leaves the ID box alone, because lookUp() calls this while the clerk is typing there, and leaves
// the direction as chosen for the next product.
void FrmAdjust::kosong() {
    for (QLineEdit* e : {Txt_Jenis, Txt_Panjang, Txt_Color, Txt_Stok, Txt_Grup, Txt_Status, Txt_adjust})
        e->clear();
    Txt_Ket->clear();
    shown_.clear();
}

// Runs on each change of the ID box. Up to 6 characters empty the form, 7 leave it as it is, and
// from 8 on each change queries the database. Shortening an id from 8 to 7 characters therefore
// keeps the old figures on show, with shown_ still holding the longer id.
void FrmAdjust::lookUp(const QString& id) {
    if (id.size() < 7) {
        kosong();
        return;
    }
    if (id.size() == 7) return;
    std::optional<AdjustView> v;
    try {
        v = adjustView(ctx_.db, id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    if (!v) {
        ctx_.ui.message(kNotFound, QStringLiteral("Mirta Security"), platform::Icon::Stop);
        return;
    }
    Txt_Grup->setText(v->grup);
    Txt_Jenis->setText(v->jenis);
    Txt_Panjang->setText(v->panjang);
    Txt_Color->setText(v->color);
    Txt_Stok->setText(util::valueText(v->quantity));
    Txt_Status->setText(localOrExport(v->eksIm));
    // Set last, once the boxes hold this product's figures; a failed or empty look-up returns
    // earlier and leaves shown_ unchanged.
    shown_ = id;
}

// Checks direction, product and quantity in that order and stops at the first one missing, with
// the entries left in place for correction.
void FrmAdjust::cmdUpdate() {
    if (Combo1->currentText().isEmpty()) {
        ctx_.ui.message(kNoDirection);
        return;
    }
    const QString id = Txt_ProductID->text();
    if (id.isEmpty()) {
        ctx_.ui.message(kNoProduct);
        return;
    }
    // Only the product whose stock is on show: an id shortened or changed since
    // its look-up names another product, or one the clerk has not seen.
    if (id != shown_) {
        // An empty shown_ means no product is on show, so the id counts as not found; otherwise
        // the message names the typed id whose stock has not been displayed.
        ctx_.ui.message(shown_.isEmpty() ? kNotFound : kNotShown.arg(id), QStringLiteral("Mirta Security"),
                        platform::Icon::Stop);
        Txt_ProductID->setFocus();
        return;
    }
    const auto qty = positiveQuantity(Txt_adjust->text());
    if (!qty) {
        ctx_.ui.message(util::quantityRefusal(Txt_adjust->text(), kBadQuantity), {}, platform::Icon::Stop);
        Txt_adjust->setFocus();
        return;
    }
    // The product can disappear between look-up and update, hence its own message here. Both
    // failures return before the form is emptied, so the clerk can try again.
    try {
        adjustStock(ctx_.db, id, *qty, Combo1->currentText(), Txt_Ket->toPlainText(), ctx_.clock.now());
    } catch (const masterdata::ProductNotFound&) {
        ctx_.ui.message(kNotFound, QStringLiteral("Mirta Security"), platform::Icon::Stop);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // Reached only after a booking that raised neither error; the form is then ready for the next
    // id.
    kosong();
    Txt_ProductID->clear();
    Txt_ProductID->setFocus();
}

} // namespace inventory
