/*
 * Maintains the thread products and, for the warehouse level, corrects their stock. opening() sets
 * the starting state: it reads a first set of rows, or the one product named by ShippProductID,
 * and then offers either the command bar or the stock frame. Each move runs a query of its own,
 * starting from the current product ID. Ordinary edits and stock edits both end in cmdSave, which
 * writes the row and books the typed quantity in one posting. stockEdit_ marks a stock edit, so
 * that saving or cancelling can put the warehouse view back.
 */
#include "masterdata/FrmSProduct.h"

#include "controls/ButtonEx.h"
#include "lookup/Lookup.h"
#include "masterdata/ProductRules.h"
#include "masterdata/Products.h"
#include "platform/WindowShape.h"
#include "util/Numbers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace masterdata {

using masterform::BoxOptions;
using masterform::SaveOutcome;

namespace {
const QString kAttention = QStringLiteral("ATTENTION");
// Limits only what is read at the start: navigate queries from the current ID and so reaches
// products beyond these 100.
const QString kOpeningSet =
    QStringLiteral("SELECT * FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 100");
// The boxes that TextEnable switches together.
const char* const kTextBoxes[] = {"TxtProdID",      "TxtName",   "TxtPanjang", "TxtColour", "TxtConID",
                                  "TxtSavetyStock", "TxtStatus", "TxtComment", "TxtBerat"};
} // namespace

FrmSProduct::FrmSProduct(core::AppContext& ctx) : MasterForm(ctx) {
    recordWord_ = QStringLiteral("this product");
}
FrmSProduct::~FrmSProduct() = default;

void FrmSProduct::onLoad() {
    setWindowTitle(QStringLiteral("Form Master Product"));
    masterform::PatternLayout l;
    l.entryCaption = QStringLiteral("Master Product");
    l.ownerDrawnButtons = true;
    l.grid = false;
    // The move buttons are switched through Navig instead.
    l.navigationFollowsState = false;
    l.findButton = QStringLiteral("cmdFind");
    l.addCaption = QStringLiteral("Add");
    l.editCaption = QStringLiteral("Edit");
    l.deleteCaption = QStringLiteral("Delete");
    l.findCaption = QStringLiteral("Find");
    l.exitCaption = QStringLiteral("Quit");
    l.saveCaption = QStringLiteral("Save");
    l.cancelCaption = QStringLiteral("Cancel");
    buildPattern(l);
    rec_.setTable(QStringLiteral("SProduct"));

    // addBeside places the button next to the box added last, so call this straight after the box
    // it serves. With autoDefault on, Enter in a dialog could press one of these buttons.
    auto lookupButton = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        addBeside(b);
        return b;
    };
    BoxOptions id;
    id.maxLength = 8;
    id.upperCase = true;
    TxtProdID = addBox(QStringLiteral("TxtProdID"), QStringLiteral("Product ID"), 0, id);
    addBox(QStringLiteral("TxtName"), QStringLiteral("Name"), 5)->setEnabled(false);
    auto* cmdName = lookupButton("cmdName");
    addMemo(QStringLiteral("TxtComment"), QStringLiteral("Comment"), 9);
    // Group and Type are not in kTextBoxes, so TextEnable does not open them for typing; the
    // look-up buttons beside them serve these two.
    addBox(QStringLiteral("TxtGroup"), QStringLiteral("Group"), 12)->setEnabled(false);
    auto* CmdBrwGrp = lookupButton("CmdBrwGrp");
    addBox(QStringLiteral("TxtJenis"), QStringLiteral("Type"), 13)->setEnabled(false);
    auto* CmdBrwJns = lookupButton("CmdBrwJns");
    addBox(QStringLiteral("TxtPanjang"), QStringLiteral("Length"), 14);
    addBox(QStringLiteral("TxtBeratChis"), QStringLiteral("Chis Weight (gr)"), 15);
    addBox(QStringLiteral("TxtBerat"), QStringLiteral("Cones Weight (gr)"), 16);
    addBox(QStringLiteral("TxtConID"), QStringLiteral("Con ID"), 19);
    BoxOptions upper;
    upper.upperCase = true;
    addBox(QStringLiteral("TxtColour"), QStringLiteral("Color"), 20, upper);
    addCombo(QStringLiteral("CmbWarna"), QString(), 38, colourDescriptions(), true);
    TxtQuantity = addBox(QStringLiteral("TxtQuantity"), QStringLiteral("Quantity"), 23);
    addBox(QStringLiteral("TxtQuantityInOrder"), QStringLiteral("Quantity In Order"), 24)->setEnabled(false);
    BoxOptions status;
    status.maxLength = 1;
    auto* TxtStatus = addBox(QStringLiteral("TxtStatus"), QStringLiteral("Status"), 25, status);
    platform::holdsValuesOf(*TxtStatus, 1); // "0", "1" or "2"
    LStatus = new QLabel(kStatusHint, this);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    platform::holdsValuesOf(*LStatus, int(kStatusHint.size())); // the hint, or "Local", "Export", "Import"
    addBeside(LStatus);
    addBox(QStringLiteral("TxtSavetyStock"), QStringLiteral("Savety Stock"), 26);
    addBox(QStringLiteral("TxtBoxK"), QStringLiteral("Small Box Weight (gr)"), 39);
    addBox(QStringLiteral("TxtBoxB"), QStringLiteral("Big Box Weight (gr)"), 40);
    addBox(QStringLiteral("TxtLblCol"), QStringLiteral("Color for Label"), 47, upper);
    BoxOptions hidden;
    hidden.hidden = true;
    addBox(QStringLiteral("TxtItemAcrd"), QString(), 48, hidden);
    for (const char* name : {"TxtBeratChis", "TxtBerat", "TxtQuantity", "TxtQuantityInOrder", "TxtStatus",
                             "TxtSavetyStock", "TxtBoxK", "TxtBoxB"})
        setBoxText(QLatin1String(name), QStringLiteral("0"));
    setBoxText(QStringLiteral("CmbWarna"), kNoColourDescription);
    setBoxText(QStringLiteral("TxtItemAcrd"), QStringLiteral("-"));
    // The ID box is opened by cmdAdd alone. An edit keeps it locked, so a stored product keeps its
    // ID.
    setIdBoxEnabled(false);

    // The stock frame of the warehouse level.
    auto* stock = new QGroupBox(this);
    stock->setObjectName(QStringLiteral("FraStock"));
    auto* stockRow = new QHBoxLayout(stock);
    auto* CmdAddStock = new controls::ButtonEx(QStringLiteral("Edit Stok"), stock);
    CmdAddStock->setObjectName(QStringLiteral("CmdAddStock"));
    auto* CmdFind2 = new controls::ButtonEx(QStringLiteral("Find Item"), stock);
    CmdFind2->setObjectName(QStringLiteral("CmdFind2"));
    stockRow->addWidget(CmdAddStock);
    stockRow->addWidget(CmdFind2);
    // Stays hidden until opening() finds the warehouse level.
    stock->setVisible(false);
    FraStock = stock;
    windowLayout()->addWidget(stock);

    Txt_DateTime = new QLineEdit(this);
    Txt_DateTime->setObjectName(QStringLiteral("Txt_DateTime"));
    Txt_DateTime->setReadOnly(true);
    platform::holdsFigure(*Txt_DateTime, platform::Figure::DateTime);
    windowLayout()->addWidget(Txt_DateTime);
    // The time comes from ctx_.clock, which also stamps InMastDate in cmdSave, so the box shows
    // the time a new product would get.
    Timer1 = guardedTimer(ctx_.clock, 1000, QStringLiteral("Clock"), [this] {
        Txt_DateTime->setText(ctx_.clock.now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    });
    Timer1->start();

    // Tab goes down the boxes, then along the record buttons as they stand
    // below them, and the clock box at the foot last.
    QWidget* before = findChild<QWidget*>(QStringLiteral("TxtLblCol"));
    for (const char* name :
         {"CmdFirst", "CmdPrev", "CmdNext", "CmdLast", "CmdAdd", "CmdEdit", "CmdDel", "cmdFind", "CmdExit",
          "CmdSave", "CmdCancel", "CmdAddStock", "CmdFind2", "Txt_DateTime"}) {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        setTabOrder(before, w);
        before = w;
    }

    connect(TxtStatus, &QLineEdit::textChanged, this, [this](const QString& t) {
        // An emptied box keeps the last caption, so the label does not change while the digit is
        // being replaced.
        if (!t.isEmpty()) LStatus->setText(eksImCaption(t));
    });
    connect(cmdName, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Idx,Keterangan"), 247);
    });
    connect(CmdBrwGrp, &QAbstractButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Grup"), 173); });
    connect(CmdBrwJns, &QAbstractButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Kode"), 174); });
    connect(CmdAddStock, &QAbstractButton::clicked, this, &FrmSProduct::editStock);
    connect(CmdFind2, &QAbstractButton::clicked, this, &FrmSProduct::cmdFind);
    // F5 on the Add button lists the product's features; the key then reaches the window as well.
    connect(static_cast<controls::ButtonEx*>(button(QStringLiteral("CmdAdd"))), &controls::ButtonEx::KeyDown,
            this, [this](int key, int) {
                // Only a mark: the list is opened by keyPressEvent when the same key arrives
                // there, so one press opens it once.
                if (key == Qt::Key_F5) f5FromAdd_ = true;
            });

    // Comes last because it switches FraStock and the buttons made above.
    opening();
}

// The level is the number at the start of the division ID, so "5" gives 5, which opening and
// cmdSave treat as the warehouse.
int FrmSProduct::level() const {
    return int(util::leadingNumber(ctx_.session.CurrentDivisionID));
}

// Brings the window back to its starting state: at load, after a delete, when the product was
// removed meanwhile, and when a move finds no row. If the read fails, it stops before switching
// any buttons.
void FrmSProduct::opening() {
    try {
        if (ShippStock)
            openSource(QStringLiteral("SELECT * FROM SProduct WHERE Type = 1 AND ProductID = ?"),
                       {ShippProductID});
        else
            openSource(kOpeningSet);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // The warehouse level gets the stock frame in place of the command bar; the other levels get
    // the reverse.
    const bool warehouse = level() == 5;
    commandBar()->setEnabled(!warehouse);
    FraStock->setVisible(warehouse);
    // With no rows there is nothing to move to, edit or delete.
    const bool any = !rec_.empty();
    Navig(any);
    for (const char* b : {"CmdEdit", "CmdDel", "cmdFind"})
        button(QLatin1String(b))->setEnabled(any);
}

void FrmSProduct::Navig(bool flag) {
    setNavigationEnabled(flag);
}

void FrmSProduct::TextEnable(bool flag) {
    for (const char* name : kTextBoxes)
        findChild<QWidget*>(QLatin1String(name))->setEnabled(flag);
    // Quantity runs against the other boxes: TextEnable(true) locks it and TextEnable(false) opens
    // it, which editStock relies on. With ShippStock set it follows the flag like the rest.
    TxtQuantity->setEnabled(ShippStock ? flag : !flag);
}

void FrmSProduct::setIdBoxEnabled(bool on) {
    TxtProdID->setEnabled(on);
    // Grey while it cannot be typed into, the window colour while a new ID is typed.
    TxtProdID->setStyleSheet(on ? QString() : QStringLiteral("QLineEdit { background-color: #E0E0E0; }"));
}

void FrmSProduct::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        // The window does not see its controls' keys, except the Add button's.
        QWidget* focus = focusWidget();
        // Read and cleared in one go, so a press on the Add button cannot count for a later F5
        // from another control.
        const bool fromAdd = f5FromAdd_;
        f5FromAdd_ = false;
        if (fromAdd || !focus || focus == this) listFeatures();
        return;
    }
    MasterForm::keyPressEvent(e);
}

void FrmSProduct::listFeatures() {
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"));
    if (!f) return;
    // The key is set before the window is shown, so that it lists the features of the current
    // product.
    f->presetVariable("StrProductFeatureID", masterform::MasterRecords::displayText(
                                                 rec_.current(QStringLiteral("ProductFeatureID"))));
    ctx_.windows.showModal(f);
}

void FrmSProduct::cmdAdd() {
    LStatus->setText(kStatusHint);
    ButtonEnable(false);
    rec_.addNew();
    showCurrent();
    setIdBoxEnabled(true);
    // Also locks Quantity unless ShippStock is set, so a new product normally starts with the
    // stock "0" given below.
    TextEnable(true);
    TxtProdID->setFocus();
    StatusRecord = 1;
    // The defaults are set after showCurrent, which would otherwise replace them with the values
    // of the new row.
    setBoxText(QStringLiteral("CmbWarna"), kNoColourDescription);
    for (const char* name : {"TxtSavetyStock", "TxtQuantity", "TxtQuantityInOrder", "TxtStatus", "TxtBerat",
                             "TxtBeratChis", "TxtBoxK", "TxtBoxB"})
        setBoxText(QLatin1String(name), QStringLiteral("0"));
    setBoxText(QStringLiteral("TxtItemAcrd"), QStringLiteral("-"));
}

void FrmSProduct::cmdEdit() {
    if (!rec_.hasCurrent()) return;
    ButtonEnable(false);
    TextEnable(true);
    // Has to follow TextEnable(true), which has just locked this box when ShippStock is not set.
    TxtQuantity->setEnabled(true); // an ordinary edit may correct the stock
    setIdBoxEnabled(false);
    StatusRecord = 2;
}

// Turns the warehouse view into an edit of the stock. The row is read again first, so that the
// edit starts from the quantity now stored, and nothing changes if that fails.
void FrmSProduct::editStock() {
    if (!rec_.hasCurrent() || !readCurrentAgain()) return;
    stockEdit_ = true;
    FraStock->setVisible(false);
    Navig(false);
    cmdEdit();
    // cmdEdit has just opened the text boxes. This locks those in kTextBoxes again and, with
    // ShippStock not set, leaves Quantity open.
    TextEnable(false);
    // The bar is off at the warehouse level, and a disabled parent keeps its buttons disabled, so
    // Save and Cancel need it on.
    commandBar()->setEnabled(true);
    ButtonEnable(false);
    TxtQuantity->setFocus();
    TxtQuantity->selectAll();
}

// Undoes what editStock switched. stockEdit_ is cleared here, so callers test it before the call.
void FrmSProduct::leaveStockEdit() {
    commandBar()->setEnabled(false);
    FraStock->setVisible(true);
    Navig(true);
    stockEdit_ = false;
}

// Tells the user why a new product is refused and returns false. On true, vur holds the code found
// for its type and group. The ID is checked first, and kodeVur is asked only for an acceptable
// one.
bool FrmSProduct::saveNewChecks(QString& vur) {
    const QString id = TxtProdID->text();
    switch (checkNewProductId(ctx_.db, id)) {
    case NewProductCheck::Exists:
        ctx_.ui.message(QStringLiteral("Product with %1 ID already Exist").arg(id), kSecurityTitle,
                        platform::Icon::Stop);
        selectAll(QStringLiteral("TxtProdID"));
        return false;
    case NewProductCheck::TooShort:
        ctx_.ui.message(kIdLength, QStringLiteral("Mirta Warning"), platform::Icon::Exclamation);
        selectAll(QStringLiteral("TxtProdID"));
        return false;
    case NewProductCheck::Ok:
        break;
    }
    const auto code =
        kodeVur(ctx_.db, boxText(QStringLiteral("TxtJenis")), boxText(QStringLiteral("TxtGroup")));
    if (!code) {
        ctx_.ui.message(
            QStringLiteral("Type of thread does not exist.. !!!\r\n\r\nPlease, check your list of types "
                           "of thread"),
            kAttention, platform::Icon::Exclamation);
        return false;
    }
    vur = *code;
    return true;
}

void FrmSProduct::cmdSave() {
    if (colourDescriptionMissing(boxText(QStringLiteral("CmbWarna")))) {
        ctx_.ui.message(kNoColour, kAttention, platform::Icon::Stop);
        return;
    }
    // The stock goes through the stock book, in the posting of the row.
    const std::optional<QVariant> typed = rec_.toColumnValue(kQuantityPosition, TxtQuantity->text());
    // Converted before anything is written, so a quantity that the column cannot take leaves the
    // row open and the database untouched.
    if (!typed) {
        showValueRefused(kQuantityPosition, TxtQuantity->text());
        return;
    }
    // The stock the user started from, or a null value for a new product. bookTypedStock gets it
    // with the typed figure: 40 read and 55 typed are passed as both numbers.
    const QVariant read = rec_.adding() ? QVariant() : rec_.current(kQuantityPosition);
    const QList<int> stockBoxes = {kQuantityPosition, kQuantityInOrderPosition};
    // Captures locals by reference, so it may run only while cmdSave is still active. A new
    // product's ID is still in the box; for an edited one the stored ID is taken.
    const auto bookStock = [&] {
        const QString id = rec_.adding() ? TxtProdID->text() : rec_.current(0).toString();
        bookTypedStock(ctx_.db, id, *typed, read);
    };
    SaveOutcome r;
    if (rec_.adding()) {
        QString vur;
        // Only for a new product: an edited one would be found under its own ID and refused.
        if (!saveNewChecks(vur)) return;
        // Only the column is looked up ahead; the key itself is drawn when saveRow calls the step.
        const int featureColumn = rec_.columnOf(QStringLiteral("ProductFeatureID"));
        r = saveRow(
            {{QStringLiteral("Type"), 1},
             {QStringLiteral("KodeVUR"), vur},
             {QStringLiteral("InMastDate"), ctx_.clock.now()},
             {QStringLiteral("UserEntry"), ctx_.session.CurrentUserID.toUpper()},
             {QStringLiteral("ColPalma"),
              labelColour(boxText(QStringLiteral("TxtLblCol")), boxText(QStringLiteral("TxtColour")))},
             {QStringLiteral("ItemCodeAcrd"), QStringLiteral("-")}},
            [this, featureColumn](std::vector<masterform::ColumnValue>& values) {
                values.push_back({featureColumn, nextProductFeatureId(ctx_.db)});
            },
            stockBoxes, bookStock);
    } else {
        // No extra columns are passed for an edit: the type, thread code, entry date and entry
        // user keep the values given when the product was added.
        r = saveRow({}, {}, stockBoxes, bookStock);
    }
    // After a refusal the row, the typed values and a stock edit all stay open for another try or
    // a cancel.
    if (!r.ok()) return;
    if (stockEdit_) leaveStockEdit();
    ButtonEnable(true);
    setIdBoxEnabled(false);
    showCurrent();
    for (const char* b : {"CmdEdit", "CmdDel", "cmdFind"})
        button(QLatin1String(b))->setEnabled(true);
    // At the warehouse level the moves were already freed by leaveStockEdit.
    if (!stockEdit_ && level() != 5) Navig(true);
}

void FrmSProduct::cmdCancel() {
    // The warehouse view is restored before the base class closes the row, in the same order as in
    // cmdSave.
    if (stockEdit_) leaveStockEdit();
    MasterForm::cmdCancel();
    setIdBoxEnabled(false);
}

void FrmSProduct::cmdDelete() {
    if (!rec_.hasCurrent()) return;
    if (ctx_.ui.message(kDeletePrompt, {}, platform::Icon::Question, platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return;
    const SaveOutcome r = rec_.deleteCurrent();
    // showMeanwhile returns true once it has told the user, and reopens the window itself if the
    // product is gone. Any other failure is reported below, and the window is then read afresh, as
    // after a successful delete.
    if (showMeanwhile(r)) return;
    if (!r.ok()) showSaveRefused();
    opening();
}

// Returns true when the outcome has been dealt with here. The stock message is only for an open
// edit, so a delete goes on to the base class's handling.
bool FrmSProduct::showMeanwhile(const SaveOutcome& r) {
    // Stock moved by a posting or another user: the window's own words name the stock now stored.
    if (r.kind == SaveOutcome::Kind::ChangedMeanwhile && editing() &&
        r.columns.contains(QStringLiteral("Quantity"), Qt::CaseInsensitive)) {
        ctx_.ui.message(
            QStringLiteral("The stock of this product was changed to %1 while you were editing it.\r\n"
                           "Check the quantity and save again.")
                .arg(masterform::MasterRecords::displayText(rec_.current(QStringLiteral("Quantity")))),
            kAttention, platform::Icon::Exclamation);
        // The current row now holds the new stock, and the next save takes it as the figure read.
        // With 40 at first and 30 after another posting, the message names 30 and the next save
        // starts from 30.
        showCurrent();
        return true;
    }
    if (!MasterForm::showMeanwhile(r)) return false;
    // The product is gone: the window opens again as after a delete.
    if (r.kind == SaveOutcome::Kind::RemovedMeanwhile) opening();
    return true;
}

// Serves the command bar and the Find Item button in the stock frame, which is the way to search
// while the bar is off.
void FrmSProduct::cmdFind() {
    findByQuery(kProductByIdSql, kAllProductsSql);
}

void FrmSProduct::navigate(ProductMove move) {
    // A pending new or changed product stays until it is saved or cancelled.
    if (editing()) return;
    // The query is built from the move and the current ID, and its result replaces the row set
    // instead of stepping through the rows already read.
    const ProductQuery q = threadProductMove(move, rec_.current(0).toString());
    try {
        openSource(q.sql, q.params);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // A move that finds no row would leave the window without a product, so it goes back to the
    // starting set.
    if (rec_.empty()) opening();
}

// The four moves differ only in the ProductMove they pass; the check for an open row and the error
// handling are in navigate.
void FrmSProduct::cmdFirst() {
    navigate(ProductMove::First);
}
void FrmSProduct::cmdLast() {
    navigate(ProductMove::Last);
}
void FrmSProduct::cmdNext() {
    navigate(ProductMove::Next);
}
void FrmSProduct::cmdPrevious() {
    navigate(ProductMove::Previous);
}

} // namespace masterdata
