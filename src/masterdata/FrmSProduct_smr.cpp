/*
 * Maintains the products of Type 1 in SProduct, one record at a time, in two modes that exclude
 * each other. Add and Edit open the descriptive boxes, while editStock() opens the quantity box
 * after checking the product's lock. The stockEdit_ flag makes cmdSave() hand over to saveStock(),
 * and cmdCancel() uses it to choose what to restore. Both ways of saving drop the stock columns
 * from the box values; the quantity is written through StockBook alone. Moving and finding are
 * held back during an edit and released by a save or a cancel.
 */
#include "masterdata/FrmSProduct_smr.h"
#include "platform/WindowShape.h"

#include "masterdata/ProductRules.h"
#include "masterdata/Products.h"
#include "masterdata/StockBook.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace masterdata {

using masterform::BoxOptions;

namespace {
BoxOptions limit(int n) {
    BoxOptions o;
    o.maxLength = n;
    return o;
}
// The boxes Edit and Add open and Edit Stock closes; the stock box the other way round.
const char* const kTextEnabled[] = {"TxtProdID",  "TxtName",    "TxtGroup", "TxtJenis",
                                    "TxtPanjang", "TxtColour",  "TxtConID", "TxtSavetyStock",
                                    "TxtStatus",  "TxtComment", "TxtBerat"};
// Zero-based column positions in SProduct, where position 0 is ProductID. The same numbers place
// the boxes and filter the values before a save, so they must follow the column order of SELECT *.
constexpr int kStokSmg = 41;
constexpr int kQuantityInOrder = 24;
} // namespace

FrmSProduct_smr::FrmSProduct_smr(core::AppContext& ctx) : MasterForm(ctx) {
    recordWord_ = QStringLiteral("this product");
}

int FrmSProduct_smr::level() const {
    return int(util::leadingNumber(ctx_.session.CurrentDivisionID));
}

void FrmSProduct_smr::onLoad() {
    setWindowTitle(QStringLiteral("Form Master Product Dozirire"));
    masterform::PatternLayout l;
    l.entryCaption = QStringLiteral("Master Product");
    l.grid = false;
    // Navigation is switched by Navig() in this window, because the stock edit and holdMoves()
    // need to control it themselves.
    l.navigationFollowsState = false;
    l.findButton = QStringLiteral("cmdFind");
    buildPattern(l);
    rec_.setTable(QStringLiteral("SProduct"));

    BoxOptions key = limit(8);
    key.readOnlyInEdit = true; // other tables store the code: it is typed only for a new product
    key.labelName = QStringLiteral("LblId");
    TxtProdID = addBox(QStringLiteral("TxtProdID"), QStringLiteral("Product ID"), 0, key);
    platform::holdsValuesOf(*addBox(QStringLiteral("TxtName"), QStringLiteral("Name"), 5),
                            50); // a product's name
    addBox(QStringLiteral("TxtGroup"), QStringLiteral("Group"), 12);
    addBox(QStringLiteral("TxtJenis"), QStringLiteral("Type"), 13);
    addBox(QStringLiteral("TxtPanjang"), QStringLiteral("Length"), 14);
    addBox(QStringLiteral("TxtColour"), QStringLiteral("Color"), 20);
    CmbWarna = addCombo(QStringLiteral("CmbWarna"), QString(), 38, colourDescriptions(), true);
    CmbWarna->setEditText(kNoColourDescription);
    addBox(QStringLiteral("TxtConID"), QStringLiteral("Con ID"), 19);
    addBox(QStringLiteral("TxtSavetyStock"), QStringLiteral("Savety Stock"), 26);
    TxtQuantity = addBox(QStringLiteral("TxtQuantity"), QStringLiteral("Quantity smr"), kStokSmg);
    // For display only: the box is disabled, and both save paths remove its column.
    addBox(QStringLiteral("TxtQuantityInOrder"), QStringLiteral("Quantity In Order"), kQuantityInOrder)
        ->setEnabled(false);
    platform::holdsValuesOf(*addBox(QStringLiteral("TxtStatus"), QStringLiteral("Status"), 25, limit(1)),
                            1); // "0" or "1"
    const QString hint = QStringLiteral("0[Local] , 1[Eksport]");
    LStatus = new QLabel(hint, this);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    platform::holdsValuesOf(*LStatus, int(hint.size())); // the hint, or "Lokal", "Ekspor"
    addBeside(LStatus);
    addMemo(QStringLiteral("TxtComment"), QStringLiteral("Comment"), 9);
    addBox(QStringLiteral("TxtBerat"), QStringLiteral("Cones Weight (gr)"), 16);
    addBox(QStringLiteral("TxtBeratChis"), QStringLiteral("Chis Weight (gr)"), 15);
    addBox(QStringLiteral("TxtBoxK"), QStringLiteral("Small Box Weight (gr)"), 39);
    addBox(QStringLiteral("TxtBoxB"), QStringLiteral("Big Box Weight (gr)"), 40);

    FraStock = new QGroupBox(this);
    FraStock->setObjectName(QStringLiteral("FraStock"));
    auto* stock = new QHBoxLayout(FraStock);
    auto* find2 = new QPushButton(QStringLiteral("&FIND"), FraStock);
    find2->setObjectName(QStringLiteral("CmdFind2"));
    auto* addStock = new QPushButton(QStringLiteral("EDIT S&TOCK"), FraStock);
    addStock->setObjectName(QStringLiteral("CmdAddStock"));
    stock->addWidget(find2);
    stock->addWidget(addStock);
    windowLayout()->addWidget(FraStock);
    connect(find2, &QAbstractButton::clicked, this, [this] { cmdFind(); });
    connect(addStock, &QAbstractButton::clicked, this, [this] { editStock(); });

    // Connected before opening(), so that the first product loaded also sets the label. "0" gives
    // "Lokal", "1" gives "Ekspor" and other text such as "2" blanks it. An empty box leaves the
    // label alone, which keeps the hint that cmdAdd() puts there.
    connect(findChild<QLineEdit*>(QStringLiteral("TxtStatus")), &QLineEdit::textChanged, this,
            [this](const QString& t) {
                if (t.isEmpty()) return;
                LStatus->setText(t == QLatin1String("0")   ? QStringLiteral("Lokal")
                                 : t == QLatin1String("1") ? QStringLiteral("Ekspor")
                                                           : QString());
            });
    opening();
}

// Level 5 gets a disabled command bar, and level 1 does not see the stock frame; other levels have
// both. editStock() overrides this for a while, and leaveStockEdit() calls here to restore it.
void FrmSProduct_smr::applyLevel() {
    const int lv = level();
    commandBar()->setEnabled(lv != 5);
    FraStock->setVisible(lv != 1);
}

// The window's starting state, used at load, after a delete, when the product was removed by
// someone else and when a move finds nothing. A failed query is reported, and the level and
// navigation are still set.
void FrmSProduct_smr::opening() {
    ButtonEnable(true);
    try {
        // Loads at most 100 products. navigate() runs a query of its own for each move, so the
        // buttons are not bound to this list.
        openSource(QStringLiteral("SELECT * FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 100"));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
    applyLevel();
    Navig(true);
}

void FrmSProduct_smr::TextEnable(bool flag) {
    // Each name must be the object name of a widget built in onLoad(): findChild() returns null
    // for an unknown name, and the call on it would crash.
    for (const char* name : kTextEnabled)
        findChild<QWidget*>(QLatin1String(name))->setEnabled(flag);
    TxtQuantity->setEnabled(!flag);
}

void FrmSProduct_smr::Navig(bool flag) {
    setNavigationEnabled(flag);
}

void FrmSProduct_smr::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        QWidget* focus = focusWidget();
        // The feature list opens only when no box is in use: focus nowhere, on the window itself
        // or on the Add button. Elsewhere F5 is swallowed and does not reach the base class.
        if (!focus || focus == this || focus == button(QStringLiteral("CmdAdd"))) {
            platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"));
            if (!f) return;
            // Must come before showModal(), since the list reads the group key when it is
            // activated.
            f->presetVariable("StrProductFeatureID", masterform::MasterRecords::displayText(
                                                         rec_.current(QStringLiteral("ProductFeatureID"))));
            ctx_.windows.showModal(f);
        }
        return;
    }
    MasterForm::keyPressEvent(e);
}

void FrmSProduct_smr::cmdAdd() {
    LStatus->setText(QStringLiteral("0[Lokal] , 1[Ekspor]"));
    MasterForm::cmdAdd();
    holdMoves(true);
    TxtProdID->setFocus();
    TextEnable(true);
    StatusRecord = 1;
    // Set after the base has started the new record, so nothing it does to the boxes can wipe the
    // prompt. cmdSave() refuses this text, which forces a real choice of colour.
    CmbWarna->setEditText(kNoColour);
}

void FrmSProduct_smr::cmdEdit() {
    // With no record there is nothing to edit, and StatusRecord must not be left at 2.
    if (!rec_.hasCurrent()) return;
    MasterForm::cmdEdit();
    holdMoves(true);
    TextEnable(true);
    StatusRecord = 2;
}

void FrmSProduct_smr::holdMoves(bool hold) {
    // Moving to another product while one is open would drop what was typed.
    Navig(!hold);
    // FIND and EDIT STOCK sit inside this frame, so disabling it blocks both at once.
    FraStock->setEnabled(!hold);
}

void FrmSProduct_smr::showLock() {
    ctx_.ui.message(kLocked, kLockedTitle, platform::Icon::Stop);
}

// All checks come first and return without touching the window's mode; only when they pass is the
// stock edit switched on.
void FrmSProduct_smr::editStock() {
    const QString id = TxtProdID->text();
    QVariant passKey;
    try {
        // The lock is read from the database and not from the loaded row, which may be older.
        // PassKey 1 means locked; a null converts to 0 and counts as open.
        const db::Result r = ctx_.db.query(
            QStringLiteral("SELECT PassKey FROM SProduct WHERE Type = 1 AND ProductID = ?"), {id});
        if (r.empty() || !rec_.hasCurrent()) {
            ctx_.ui.message(kNotFound2, {}, platform::Icon::Stop);
            return;
        }
        passKey = r.at(0, 0);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    if (passKey.toInt() == 1) {
        showLock();
        return;
    }
    if (!readCurrentAgain()) return;
    stockEdit_ = true;
    FraStock->hide();
    Navig(false);
    MasterForm::cmdEdit();
    StatusRecord = 2;
    TextEnable(false);
    // applyLevel() may have disabled the bar, as for level 5. Without this line such a user could
    // change the quantity but not reach Save or Cancel.
    commandBar()->setEnabled(true);
    TxtQuantity->setFocus();
    TxtQuantity->selectAll();
}

void FrmSProduct_smr::leaveStockEdit() {
    // Back to the layout of the user's own level.
    stockEdit_ = false;
    applyLevel();
    Navig(true);
}

// Returns true when the stock edit is over, either saved or ended by a lock, and false when it
// should stay open for another try. cmdSave() leaves the stock mode only on true.
bool FrmSProduct_smr::saveStock() {
    const auto qty = rec_.toColumnValue(kStokSmg, TxtQuantity->text());
    // Two cases are refused: text that gives no value for the column, and a null value. Only the
    // first can have a specific message from figureRefusal(); otherwise the general refusal is
    // shown.
    if (!qty || qty->isNull()) {
        const QString figure = qty ? QString() : figureRefusal(kStokSmg, TxtQuantity->text());
        if (figure.isEmpty())
            showSaveRefused();
        else
            ctx_.ui.message(figure, {}, platform::Icon::Stop);
        return false;
    }
    std::vector<masterform::ColumnValue> values = boxValues();
    std::erase_if(values, [](const masterform::ColumnValue& v) {
        return v.position == kStokSmg || v.position == kQuantityInOrder;
    });
    const QString id = rec_.current(0).toString();
    // A local exception type, since the callback returns nothing. It carries the refusal out
    // through saveCurrent() and cannot be confused with a database error.
    struct Locked {};
    masterform::SaveOutcome r;
    try {
        // The product as the window read it, the other boxes and the stock in one posting.
        r = rec_.saveCurrent(values, [&] {
            // The lock is asked again now: one set since Edit Stock began still holds.
            if (!StockBook(ctx_.db).setSecondSiteStock(id, qty->toDouble())) throw Locked{};
        });
    } catch (const Locked&) {
        showLock();
        rec_.refreshCurrent();
        return true; // the edit ends, with the stored stock shown
    }
    // Has to stand before showMeanwhile(), which would treat this as an ordinary change and keep
    // the edit open on a locked product.
    if (r.kind == masterform::SaveOutcome::Kind::ChangedMeanwhile &&
        rec_.current(QStringLiteral("PassKey")).toInt() == 1) {
        // What changed is the stock lock: the clerk cannot go on, so the lock is told
        // and the edit ends, as when the lock is found at Edit Stock.
        showLock();
        return true;
    }
    if (showMeanwhile(r)) return false;
    if (!r.ok()) {
        showSaveRefused(r);
        return false;
    }
    return true;
}

void FrmSProduct_smr::cmdSave() {
    const QString warna = CmbWarna->currentText();
    // Tested ahead of the stock branch, so saving a stock correction also needs a colour in the
    // box.
    if (warna.isEmpty() || warna == kNoColour) {
        ctx_.ui.message(kNoWarna, QStringLiteral("PERHATIAN"), platform::Icon::Stop);
        return;
    }
    if (stockEdit_) {
        if (!saveStock()) return;
        leaveStockEdit();
        ButtonEnable(true);
        showCurrent();
        return;
    }
    std::vector<std::pair<QString, QVariant>> extra;
    masterform::MasterRecords::NewRowStep step;
    // The ID checks and the extra columns are for new products only; an edit skips this block and
    // saves with extra and step empty.
    if (StatusRecord == 1 && rec_.adding()) {
        const QString id = TxtProdID->text();
        NewProductCheck check = NewProductCheck::Ok;
        try {
            check = checkNewProductId(ctx_.db, id);
        } catch (const db::Error& e) {
            ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
            return;
        }
        if (check == NewProductCheck::Exists) {
            ctx_.ui.message(QStringLiteral("Product with %1 ID already Exist").arg(id), kSecurityTitle,
                            platform::Icon::Stop);
            selectAll(QStringLiteral("TxtProdID"));
            return;
        }
        // The box accepts at most 8 characters, so a code can only be too short, never too long.
        if (check == NewProductCheck::TooShort) {
            ctx_.ui.message(kIdLength, QStringLiteral("Mirta Warning"), platform::Icon::Exclamation);
            selectAll(QStringLiteral("TxtProdID"));
            return;
        }
        // Type 1 is what this window's queries select on; without it the new product would not
        // appear here again. KodeVUR is "FG00" followed by the Con ID, so a Con ID of "12" gives
        // "FG0012".
        extra = {{QStringLiteral("Type"), 1},
                 {QStringLiteral("KodeVUR"), QStringLiteral("FG00") + boxText(QStringLiteral("TxtConID"))},
                 {QStringLiteral("Warna"), warna}};
        // The feature key is taken inside the posting that adds the product.
        step = [this](std::vector<masterform::ColumnValue>& values) {
            values.push_back(
                {rec_.columnOf(QStringLiteral("ProductFeatureID")), QVariant(nextProductFeatureId(ctx_.db))});
        };
    }
    // Stock columns move only through the stock book.
    std::vector<masterform::ColumnValue> values = boxValues();
    std::erase_if(values, [](const masterform::ColumnValue& v) {
        return v.position == kStokSmg || v.position == kQuantityInOrder;
    });
    // A box may already supply the same column. Its value is removed first, so the column is sent
    // once and the value from extra wins.
    for (const auto& [column, value] : extra) {
        const int p = rec_.columnOf(column);
        std::erase_if(values, [p](const masterform::ColumnValue& v) { return v.position == p; });
        values.push_back({p, value});
    }
    const auto r = rec_.adding() ? rec_.saveNew(values, step) : rec_.saveCurrent(values);
    // Both early returns skip the release below, so the typed values stay and navigation remains
    // held while the user tries again.
    if (showMeanwhile(r)) return;
    if (!r.ok()) {
        showSaveRefused(r);
        return;
    }
    holdMoves(false);
    ButtonEnable(true);
    showCurrent();
}

void FrmSProduct_smr::cmdCancel() {
    // Each mode undoes its own restrictions: the stock edit restores the level's layout, the
    // others only release navigation and the stock frame.
    if (stockEdit_)
        leaveStockEdit();
    else
        holdMoves(false);
    MasterForm::cmdCancel();
}

void FrmSProduct_smr::cmdDelete() {
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to Delete this Record"), {},
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (rec_.hasCurrent()) {
        const auto r = rec_.deleteCurrent();
        // Returns without calling opening(), because showMeanwhile() has already done so when the
        // product was removed.
        if (showMeanwhile(r)) return;
        if (!r.ok()) showSaveRefused();
    }
    opening();
}

// True means the user has been told and the caller must stop; false means nothing happened
// meanwhile and the caller goes on to check r.ok().
bool FrmSProduct_smr::showMeanwhile(const masterform::SaveOutcome& r) {
    if (!MasterForm::showMeanwhile(r)) return false;
    // The product is gone: the window opens again as after a delete.
    if (r.kind == masterform::SaveOutcome::Kind::RemovedMeanwhile) opening();
    return true;
}

void FrmSProduct_smr::cmdFind() {
    findByQuery(kProductByIdSql, kAllProductsSql);
}

void FrmSProduct_smr::navigate(ProductMove move) {
    // The current ProductID is read before open() replaces the records, as it is the point the
    // move starts from.
    const ProductQuery q = threadProductMove(move, rec_.current(0).toString());
    try {
        rec_.open(q.sql, q.params);
        // No product in that direction, or none at all: the window falls back to its opening list
        // instead of showing an empty record.
        if (rec_.empty()) {
            opening();
            return;
        }
        showCurrent();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void FrmSProduct_smr::cmdFirst() {
    navigate(ProductMove::First);
}
void FrmSProduct_smr::cmdLast() {
    navigate(ProductMove::Last);
}
void FrmSProduct_smr::cmdNext() {
    navigate(ProductMove::Next);
}
void FrmSProduct_smr::cmdPrevious() {
    navigate(ProductMove::Previous);
}

} // namespace masterdata
