/*
 * Provides two master windows over the one table INVENT, with a shared base for checking the type
 * code, finding an item by its code and deleting. Each window ties its boxes to column positions,
 * loads all items in code order and leaves browsing and storing to the record set. Saving first
 * checks the type code, then hands over a step that takes the new row's key within the same
 * posting. The first window numbers its items itself; the second has the code typed in, adds a
 * product feature key and leads on to the feature and stock windows.
 */
#include "purchasing/FrmInvent.h"
#include "controls/Holds.h"
#include "db/BadValue.h"

#include "lookup/Lookup.h"
#include "masterdata/Products.h"
#include "purchasing/PurchasedGoods.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace purchasing {

namespace {
// The boxes, the hidden grid columns and the save steps address columns by position, with 0 for
// KD_BARANG, so the column order of INVENT is part of what both windows rely on.
const QString kAllItems = QStringLiteral("SELECT * FROM INVENT ORDER BY KD_BARANG");
const QString kDeletePrompt = QStringLiteral("Are you sure you want to Delete this Record");
} // namespace

// Both saves call this first and stop on false. An empty code is refused without a query. A
// database error that counts as a bad value leaves known false, so such text ends in the same
// message as a code that does not exist; other errors go on to the caller. After a refusal the
// focus returns to the box for correction.
bool InventMasterBase::kindKnown() {
    const QString kind = boxText(QStringLiteral("TxtJenis"));
    bool known = false;
    try {
        known = !kind.isEmpty() &&
                ctx_.db.value(QStringLiteral("SELECT 1 FROM JNS_INV WHERE KD_JENIS = ?"), {kind}).isValid();
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (!known) {
        ctx_.ui.message(QStringLiteral("Type Code not found in the kinds of goods."), {},
                        platform::Icon::Stop);
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("TxtJenis"))) box->setFocus();
    }
    return known;
}

// Works in two steps: the database finds the item, then the code as stored is looked up among the
// loaded rows. If the database compares without regard to case, typing "ab1" may match "AB1", and
// the second step then searches for "AB1". The callers requery first so that items added by others
// are among the loaded rows. The window is redrawn even when nothing is found, because the requery
// may have changed the rows behind it.
void InventMasterBase::findCode(const QString& code) {
    // The code is compared in the database, as a bound text.
    const QVariant stored =
        ctx_.db.value(QStringLiteral("SELECT KD_BARANG FROM INVENT WHERE KD_BARANG = ?"), {code});
    if (stored.isValid() && rec_.findText(QStringLiteral("KD_BARANG"), stored.toString())) {
        showCurrent();
        return;
    }
    showCurrent();
    ctx_.ui.message(kNotFound2, {}, platform::Icon::Stop);
}

void InventMasterBase::cmdDelete() {
    if (!rec_.hasCurrent()) return;
    if (ctx_.ui.message(deletePrompt_, {}, platform::Icon::Question, platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return;
    const masterform::SaveOutcome r = rec_.deleteCurrent();
    // A true result means the outcome has already been dealt with, so neither the refusal message
    // nor the redraw below follows.
    if (showMeanwhile(r)) return;
    if (!r.ok()) showSaveRefused();
    // Runs after a deletion and after a refused one alike, so the boxes match whatever row is
    // current now.
    showCurrent();
}

// Form INVENT.

FrmInvent::FrmInvent(core::AppContext& ctx) : InventMasterBase(ctx) {
    findForm_ = masterform::FindForm::SearchId;
    deletePrompt_ = kDeletePrompt;
    recordWord_ = QStringLiteral("this item");
}

void FrmInvent::onLoad() {
    setWindowTitle(QStringLiteral("Form INVENT"));
    masterform::PatternLayout l;
    l.entryCaption = QStringLiteral("Master INVENT");
    buildPattern(l);
    rec_.setTable(QStringLiteral("INVENT"));
    masterform::BoxOptions code;
    code.labelName = QStringLiteral("LblKDBarang");
    // The box is disabled because the code is not the user's to choose: cmdAdd proposes one and
    // cmdSave settles it. The number after each caption is the column position, not the place on
    // the form, which is why it jumps from 5 to 9, 11 and 24.
    addBox(QStringLiteral("TxtKDBarang"), QStringLiteral("Item Code"), 0, code)->setEnabled(false);
    addBox(QStringLiteral("TxtNMBarang"), QStringLiteral("Item Name"), 1);
    addBox(QStringLiteral("TxtSatuan"), QStringLiteral("Unit"), 2);
    addBox(QStringLiteral("TxtNoPart"), QStringLiteral("No. Part"), 3);
    addBox(QStringLiteral("TxtJmlSatuan"), QStringLiteral("Unit qty"), 4);
    addBox(QStringLiteral("TxtJenis"), QStringLiteral("Type Code"), 5, masterform::BoxOptions::limit(2));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("Cmd_Browse"));
    browse->setVisible(false);
    platform::keepsRoomWhileHidden(*browse); // shown while a row is added or edited
    addBeside(browse);
    connect(browse, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("JNS_INV"), QStringLiteral("KD_JENIS,NM_JENIS"), 241);
    });
    addBox(QStringLiteral("TxtHarga"), QStringLiteral("Price"), 9);
    addBox(QStringLiteral("TxtQty"), QStringLiteral("Qty"), 11);
    addBox(QStringLiteral("TxtBerat"), QStringLiteral("Weight"), 24);
    // The rows are opened last, when the boxes that show them exist.
    guard(windowTitle(), [this] { openSource(kAllItems); });
}

void FrmInvent::cmdAdd() {
    std::optional<QString> code;
    try {
        // The code is fetched before the window switches to adding, so a database error or an
        // exhausted number range leaves it as it was. It is only a proposal and reserves nothing;
        // the final code is taken in cmdSave.
        code = proposedItemCode(ctx_.db);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    if (!code) {
        ctx_.ui.message(QStringLiteral("The item codes are used up (9999999)."), {}, platform::Icon::Stop);
        return;
    }
    MasterForm::cmdAdd();
    findChild<QAbstractButton*>(QStringLiteral("Cmd_Browse"))->setVisible(true);
    setBoxText(QStringLiteral("TxtKDBarang"), *code);
    findChild<QLineEdit*>(QStringLiteral("TxtNMBarang"))->setFocus();
}

void FrmInvent::cmdEdit() {
    if (!rec_.hasCurrent()) return;
    MasterForm::cmdEdit();
    setNavigationEnabled(false);
    findChild<QAbstractButton*>(QStringLiteral("Cmd_Browse"))->setVisible(true);
}

void FrmInvent::cmdSave() {
    if (!rec_.hasCurrent()) return;
    if (!kindKnown()) return;
    const bool adding = rec_.adding();
    // Read before saving, because showCurrent later fills the box with the stored code and the
    // proposed one would be lost for the comparison at the end.
    const QString shown = boxText(QStringLiteral("TxtKDBarang"));
    QString taken;
    masterform::MasterRecords::NewRowStep step;
    if (adding)
        // The code is taken in the posting that adds the item: two users adding at once get two codes.
        step = [this, &taken](std::vector<masterform::ColumnValue>& values) {
            const auto code = nextItemCode(ctx_.db);
            // The last code may have gone to someone else since cmdAdd checked, so the range is
            // tested again. Throwing keeps the item from being added without a code of its own.
            if (!code) throw db::Error(db::Error::Kind::Other, QStringLiteral("The item codes are used up."));
            taken = *code;
            // The collected values may already hold the proposed code from the box. It is removed
            // first so that column 0 appears once, with the code just taken.
            std::erase_if(values, [](const masterform::ColumnValue& v) { return v.position == 0; });
            values.push_back({0, taken});
        };
    // After a failed save the window stays in its adding or editing state with the entries in
    // place, so the user can correct them and save again.
    if (!saveRow({}, step).ok()) return;
    ButtonEnable(true);
    findChild<QAbstractButton*>(QStringLiteral("Cmd_Browse"))->setVisible(false);
    if (adding) {
        // The requery brings the new row into the loaded set, and the search then makes it
        // current. It must look for the code taken, since the proposed one may now belong to
        // another user's item.
        rec_.requery();
        rec_.findText(QStringLiteral("KD_BARANG"), taken);
    }
    showCurrent();
    // Example: 1000012 was proposed, another user saved it first and this item got 1000013. The
    // two differ, so the message names both; when they are equal nothing is said.
    if (adding && taken != shown)
        ctx_.ui.message(
            QStringLiteral("Item Code %1 has been taken by another user.\nThis item is saved as %2.")
                .arg(shown, taken),
            {}, platform::Icon::Information);
}

void FrmInvent::cmdCancel() {
    MasterForm::cmdCancel();
    findChild<QAbstractButton*>(QStringLiteral("Cmd_Browse"))->setVisible(false);
}

void FrmInvent::cmdFind() {
    const auto answer = ctx_.ui.input(kSearchPrompt, kSearchTitle);
    if (!answer || answer->isEmpty()) return;
    guard(QStringLiteral("Find"), [&] {
        // Reloads first, so that an item added by another user since the window opened can be
        // found.
        rec_.requery();
        findCode(*answer);
    });
}

// Form Row Material Product.

FrmSMaterial::FrmSMaterial(core::AppContext& ctx) : InventMasterBase(ctx) {
    deletePrompt_ = kDeletePrompt;
    recordWord_ = QStringLiteral("this material");
}

void FrmSMaterial::onLoad() {
    setWindowTitle(QStringLiteral("Form Row Material Product"));
    masterform::PatternLayout l;
    l.entryCaption = QStringLiteral("Master Product Row Material");
    // This window switches the navigation itself: off in cmdAdd and cmdEdit, on again in cmdSave
    // and cmdCancel. A new way into or out of editing has to do the same.
    l.navigationFollowsState = false;
    buildPattern(l);
    rec_.setTable(QStringLiteral("INVENT"));
    masterform::BoxOptions key;
    key.maxLength = 7;
    // The code is typed when an item is added and locked afterwards, so an edit cannot turn one
    // item into another.
    key.readOnlyInEdit = true;
    key.labelName = QStringLiteral("LblProdID");
    addBox(QStringLiteral("TxtProdID"), QStringLiteral("Product ID"), 0, key);
    addBox(QStringLiteral("TxtName"), QStringLiteral("Name"), 1);
    addCombo(QStringLiteral("TxtGroup"), QStringLiteral("PartID"), 3,
             {QStringLiteral("TSP"), QStringLiteral("TWST"), QStringLiteral("HANK"), QStringLiteral("Fine-U"),
              QStringLiteral("LOFTY")},
             true);
    auto* jenis =
        addBox(QStringLiteral("TxtJenis"), QStringLiteral("Type"), 5, masterform::BoxOptions::limit(2));
    auto* browseJenis = new QPushButton(QStringLiteral("..."), this);
    browseJenis->setObjectName(QStringLiteral("CmdBrowseJenis"));
    addBeside(browseJenis);
    auto* addJenis = new QPushButton(QStringLiteral("+"), this);
    addJenis->setObjectName(QStringLiteral("CmdTambahJenis"));
    addBeside(addJenis);
    auto* lblJenis = new QLabel(this);
    lblJenis->setObjectName(QStringLiteral("LblJenis"));
    core::holdsColumn(*lblJenis, QStringLiteral("JNS_INV"), QStringLiteral("NM_JENIS"));
    addBeside(lblJenis);
    addBox(QStringLiteral("TxtConID"), QStringLiteral("Unit"), 2);
    addBox(QStringLiteral("TxtBerat"), QStringLiteral("Price"), 9);
    addBox(QStringLiteral("TxtSavetyStock"), QStringLiteral("Savety Stock"), 8);
    addBox(QStringLiteral("TxtQuantity"), QStringLiteral("Quantity"), 11);
    // Supplier and comment have no column of their own: they are kept in spare columns of INVENT.
    auto* suppBox =
        addBox(QStringLiteral("TxtSupp"), QStringLiteral("Supplier"), 13, masterform::BoxOptions::limit(6));
    core::holdsColumn(*suppBox, QStringLiteral("SUPP"), QStringLiteral("KD_SUPP"));
    auto* supp = new QPushButton(QStringLiteral("..."), this);
    supp->setObjectName(QStringLiteral("Command1"));
    addBeside(supp);
    addMemo(QStringLiteral("TxtComment"), QStringLiteral("Comment"), 12);
    auto* featureButton = new QPushButton(QStringLiteral("Product &Feature"), entryFrame());
    featureButton->setObjectName(QStringLiteral("CmdFeature"));
    entryFrame()->layout()->addWidget(featureButton);
    auto* stock = new QPushButton(QStringLiteral("Material Stock Update"), this);
    stock->setObjectName(QStringLiteral("Command2"));
    windowLayout()->addWidget(stock);

    // textChanged also fires when the program sets the text, unlike textEdited, so the name
    // follows a change of record as well as typing. It is connected before the rows are opened, so
    // the first record is covered too.
    connect(jenis, &QLineEdit::textChanged, this, [this] { kindChanged(); });
    connect(browseJenis, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("JNS_INV"), QStringLiteral("KD_JENIS,NM_JENIS"), 270);
    });
    connect(addJenis, &QAbstractButton::clicked, this, [this] {
        if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmMasterInv2field"))) {
            f->presetVariable("TypeForm", 24);
            ctx_.windows.showModal(f);
        }
    });
    connect(supp, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SUPP"), QStringLiteral("KD_SUPP,Company"), 2);
    });
    connect(featureButton, &QAbstractButton::clicked, this, [this] { feature(); });
    connect(stock, &QAbstractButton::clicked, this, [this] { stockUpdate(); });
    guard(windowTitle(), [this] {
        openSource(kAllItems);
        // Positions are those of the SELECT: of columns 0 to 11 this leaves 0 (the code), 5 (the
        // type code) and 9 (the price).
        hideGridColumns({1, 2, 3, 4, 6, 7, 8, 10, 11});
    });
}

void FrmSMaterial::recordCaption() {
    // The position counts from 0, so the first of 12 rows reads "Record 1 of 12".
    setWindowTitle(QStringLiteral("Record %1 of %2").arg(rec_.position() + 1).arg(rec_.rowCount()));
}

void FrmSMaterial::onActivate() {
    recordCaption();
    // While a row is being added or edited the code stays waiting, since a search would move away
    // from the unsaved entries. The next activation outside editing picks it up.
    if (KodeBarang.isEmpty() || editing()) return;
    const QString code = KodeBarang;
    // Cleared before the search, not after: findCode may show a message, and an activation when
    // that closes would otherwise start the same search again.
    KodeBarang.clear();
    guard(windowTitle(), [&] {
        rec_.requery();
        findCode(code);
    });
}

// Runs on each change of the box, so half-typed codes are normal here: entering "12" asks for "1"
// and then for "12". An unknown code or a bad value therefore just empties the label, and the
// message is left to kindKnown at saving.
void FrmSMaterial::kindChanged() {
    auto* lbl = findChild<QLabel*>(QStringLiteral("LblJenis"));
    try {
        const QVariant name = ctx_.db.value(QStringLiteral("SELECT NM_JENIS FROM JNS_INV WHERE KD_JENIS = ?"),
                                            {boxText(QStringLiteral("TxtJenis"))});
        lbl->setText(name.isValid() ? name.toString() : QString());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        lbl->clear();
    }
}

void FrmSMaterial::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        QWidget* focus = focusWidget();
        // F5 opens the feature list only when no entry field has the focus: nothing, the window
        // itself or the Add button.
        if (rec_.hasCurrent() && (!focus || focus == this || focus == button(QStringLiteral("CmdAdd")))) {
            if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"))) {
                f->presetVariable("StrProductFeatureID", masterform::MasterRecords::displayText(rec_.current(
                                                             QStringLiteral("ProductFeatureId"))));
                ctx_.windows.showModal(f);
            }
        }
        // F5 ends here even when no list was opened; it does not reach the base class.
        return;
    }
    MasterForm::keyPressEvent(e);
}

void FrmSMaterial::cmdAdd() {
    MasterForm::cmdAdd();
    setNavigationEnabled(false);
    findChild<QLineEdit*>(QStringLiteral("TxtProdID"))->setFocus();
    // 1 stands for adding a row, 2 in cmdEdit for editing one.
    StatusRecord = 1;
}

void FrmSMaterial::cmdEdit() {
    if (!rec_.hasCurrent()) return;
    MasterForm::cmdEdit();
    setNavigationEnabled(false);
    StatusRecord = 2;
}

void FrmSMaterial::cmdSave() {
    if (!rec_.hasCurrent()) return;
    if (!kindKnown()) return;
    masterform::MasterRecords::NewRowStep step;
    std::vector<std::pair<QString, QVariant>> extra;
    if (rec_.adding()) {
        // Only a new row is given a Type and a feature key. An edit passes neither, so the item
        // keeps the key its features are filed under.
        extra = {{QStringLiteral("Type"), QStringLiteral("2")}};
        // The feature key is taken in the posting that adds the item, from the products' series.
        step = [this](std::vector<masterform::ColumnValue>& values) {
            // The step works with positions, and no box fixes one for this column, so it is looked
            // up by name.
            values.push_back({rec_.columnOf(QStringLiteral("ProductFeatureId")),
                              QVariant(masterdata::nextProductFeatureId(ctx_.db))});
        };
    }
    if (!saveRow(extra, step).ok()) return;
    ButtonEnable(true);
    setNavigationEnabled(true);
    showCurrent();
}

void FrmSMaterial::cmdCancel() {
    MasterForm::cmdCancel();
    setNavigationEnabled(true);
}

void FrmSMaterial::cmdFind() {
    lookup::ask(ctx_, *this, QStringLiteral("INVENT"), QStringLiteral("KD_BARANG,NM_BARANG"), 260);
}

// The feature window needs a key to file features under, so this makes sure the item has one
// before opening it. A key that is NULL or 0 counts as none.
void FrmSMaterial::feature() {
    if (!rec_.hasCurrent()) return;
    if (rec_.adding()) {
        // The feature key is given at Save; features are kept once the item exists.
        ctx_.ui.message(QStringLiteral("Save the item first, then add its features."), {},
                        platform::Icon::Information);
        return;
    }
    const QString code = rec_.current(0).toString();
    QVariant key = rec_.current(QStringLiteral("ProductFeatureId"));
    if (key.isNull() || key.toLongLong() == 0) {
        // An item added in the other master has no key yet: it gets one now, once.
        guard(QStringLiteral("Product Feature"), [&] {
            ctx_.db.transact([&] {
                const qint64 k = masterdata::nextProductFeatureId(ctx_.db);
                // The condition repeats the test made on the loaded row, which may be out of date.
                // If another user has given the item a key meanwhile, say 57, the update changes
                // no row, 57 stays and the number taken here is not used.
                ctx_.db.exec(QStringLiteral("UPDATE INVENT SET ProductFeatureId = ? WHERE KD_BARANG = ? AND "
                                            "(ProductFeatureId IS NULL OR ProductFeatureId = 0)"),
                             {k, code});
            });
            rec_.refreshCurrent();
        });
        // Read from the refreshed row instead of using k, so the window gets the key that is
        // stored, whoever set it.
        key = rec_.current(QStringLiteral("ProductFeatureId"));
    }
    if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeature"))) {
        f->presetVariable("StrProductFeatureID", masterform::MasterRecords::displayText(key));
        f->presetVariable("StrProductID", code);
        ctx_.windows.showModal(f);
    }
}

// The stock window is given the code in the box, which during an add may not be stored yet. The
// reload afterwards is skipped while adding or editing, because showing the stored row would
// overwrite what the user has typed.
void FrmSMaterial::stockUpdate() {
    if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseItemUpdate"))) {
        f->presetVariable("StrKodeBarang", boxText(QStringLiteral("TxtProdID")));
        ctx_.windows.showModal(f);
    }
    // The stock was lowered in the database: show it.
    if (!editing() && rec_.hasCurrent())
        guard(QStringLiteral("Material Stock Update"), [this] {
            rec_.refreshCurrent();
            showCurrent();
        });
}

// The four moves are overridden only to renew the caption, which holds the record number and would
// otherwise keep showing the row just left.
void FrmSMaterial::cmdFirst() {
    MasterForm::cmdFirst();
    recordCaption();
}
void FrmSMaterial::cmdPrevious() {
    MasterForm::cmdPrevious();
    recordCaption();
}
void FrmSMaterial::cmdNext() {
    MasterForm::cmdNext();
    recordCaption();
}
void FrmSMaterial::cmdLast() {
    MasterForm::cmdLast();
    recordCaption();
}

void FrmSMaterial::cmdExit() {
    MasterForm::cmdExit();
}

} // namespace purchasing
