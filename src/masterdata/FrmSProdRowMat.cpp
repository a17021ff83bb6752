/*
 * Maintains the raw materials one row at a time, without a grid, and shows the position in the
 * window title. Adding and editing hold the move buttons until the row is saved or cancelled. A
 * save writes the row and books the typed stock in the same posting, and a new row also receives
 * its type and feature key there. Finding goes by product ID and can replace the row set that the
 * moves walk through.
 */
#include "masterdata/FrmSProdRowMat.h"

#include "lookup/Lookup.h"
#include "masterdata/ProductRules.h"
#include "masterdata/Products.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

FrmSProdRowMat::FrmSProdRowMat(core::AppContext& ctx) : MasterForm(ctx) {
    findForm_ = masterform::FindForm::SearchId;
    recordWord_ = QStringLiteral("this product");
}

void FrmSProdRowMat::onLoad() {
    setWindowTitle(QStringLiteral("Form Row Material Product"));
    masterform::PatternLayout l;
    l.entryCaption = QStringLiteral("Master Product Row Material");
    l.grid = false;
    // The move buttons are switched by holdMoves instead, so each way into or out of an open row
    // has to call it.
    l.navigationFollowsState = false;
    l.findButton = QStringLiteral("cmdFind");
    buildPattern(l);
    rec_.setTable(QStringLiteral("SProduct"));

    masterform::BoxOptions key;
    key.maxLength = 7;
    key.labelName = QStringLiteral("LblId");
    addBox(QStringLiteral("TxtProdID"), QStringLiteral("Product ID"), 0, key);
    addBox(QStringLiteral("TxtName"), QStringLiteral("Name"), 5);
    addCombo(QStringLiteral("TxtGroup"), QStringLiteral("Group"), 12,
             {QStringLiteral("TSP"), QStringLiteral("TWST"), QStringLiteral("HANK"), QStringLiteral("Fine-U"),
              QStringLiteral("LOFTY")},
             true);
    addBox(QStringLiteral("TxtJenis"), QStringLiteral("Type"), 13);
    addBox(QStringLiteral("TxtConID"), QStringLiteral("ConID"), 19);
    addBox(QStringLiteral("TxtBerat"), QStringLiteral("Unit Weight"), 16);
    addBeside(new QLabel(QStringLiteral("Kg"), this));
    addBox(QStringLiteral("TxtSupp"), QStringLiteral("Supplier"), 27);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("Command1"));
    addBeside(pick);
    connect(pick, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("PersonID,Perusahaan"), 180);
    });
    addBox(QStringLiteral("TxtSavetyStock"), QStringLiteral("Savety Stock"), 26);
    addBox(QStringLiteral("TxtQuantity"), QStringLiteral("Quantity"), 23);
    addMemo(QStringLiteral("TxtComment"), QStringLiteral("Comment"), 9);
    auto* feature = new QPushButton(QStringLiteral("Product &Feature"), entryFrame());
    feature->setObjectName(QStringLiteral("CmdFeature"));
    feature->setEnabled(false);
    entryFrame()->layout()->addWidget(feature);

    try {
        // cmdSave gives new rows the same Type 2, so they belong to this list when it is read
        // again.
        openSource(QStringLiteral("SELECT * FROM SProduct WHERE Type = 2 ORDER BY ProductID"));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

// position() counts from 0: on the first of 40 rows the title reads "Record 1 of 40".
void FrmSProdRowMat::recordCaption() {
    setWindowTitle(QStringLiteral("Record %1 of %2").arg(rec_.position() + 1).arg(rec_.rowCount()));
}

void FrmSProdRowMat::onActivate() {
    recordCaption();
}

void FrmSProdRowMat::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        QWidget* focus = focusWidget();
        // F5 opens the feature list only when no control has the focus or the Add button has it.
        // Elsewhere the key is still consumed and does not reach the base class.
        if (!focus || focus == this || focus == button(QStringLiteral("CmdAdd"))) {
            if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"))) {
                // The feature key is handed over before the window is shown, so that it opens for
                // the current product.
                f->presetVariable("StrProductFeatureID", masterform::MasterRecords::displayText(rec_.current(
                                                             QStringLiteral("ProductFeatureID"))));
                ctx_.windows.showModal(f);
            }
        }
        return;
    }
    MasterForm::keyPressEvent(e);
}

void FrmSProdRowMat::holdMoves(bool hold) {
    // Moving to another row while one is open would drop what was typed.
    setNavigationEnabled(!hold);
}

void FrmSProdRowMat::cmdAdd() {
    MasterForm::cmdAdd();
    holdMoves(true);
    findChild<QLineEdit*>(QStringLiteral("TxtProdID"))->setFocus();
    StatusRecord = 1;
}

void FrmSProdRowMat::cmdEdit() {
    if (!rec_.hasCurrent()) return;
    MasterForm::cmdEdit();
    holdMoves(true);
    findChild<QLineEdit*>(QStringLiteral("TxtProdID"))->setFocus();
    StatusRecord = 2;
}

void FrmSProdRowMat::cmdSave() {
    masterform::MasterRecords::NewRowStep step;
    std::vector<std::pair<QString, QVariant>> extra;
    // StatusRecord keeps its value after a save or a cancel, so adding() has to confirm that a new
    // row is really open.
    if (StatusRecord == 1 && rec_.adding()) {
        extra = {{QStringLiteral("Type"), 2}};
        // The feature key is taken inside the posting that adds the raw material.
        step = [this](std::vector<masterform::ColumnValue>& values) {
            values.push_back(
                {rec_.columnOf(QStringLiteral("ProductFeatureID")), QVariant(nextProductFeatureId(ctx_.db))});
        };
    }
    // The stock goes through the stock book, in the posting of the row.
    const std::optional<QVariant> typed =
        rec_.toColumnValue(kQuantityPosition, boxText(QStringLiteral("TxtQuantity")));
    // No value means that the text does not fit the column. This is settled before anything is
    // written.
    if (!typed) {
        showValueRefused(kQuantityPosition, boxText(QStringLiteral("TxtQuantity")));
        return;
    }
    // The stock as read with the row, or a null value for a new one. With 40 read and 55 typed,
    // bookTypedStock gets both figures, not just the new one.
    const QVariant read = rec_.adding() ? QVariant() : rec_.current(kQuantityPosition);
    const auto bookStock = [&] {
        // The ID may have been changed with the row: the stock is the row's as now stored.
        const std::optional<QVariant> id = rec_.toColumnValue(0, boxText(QStringLiteral("TxtProdID")));
        bookTypedStock(ctx_.db, id ? id->toString() : rec_.current(0).toString(), *typed, read);
    };
    // The two positions mark the stock columns for saveRow, and bookStock books the typed
    // quantity. After a refusal nothing below runs: the moves stay held and the row can be
    // corrected or cancelled.
    if (!saveRow(extra, step, {kQuantityPosition, kQuantityInOrderPosition}, bookStock).ok()) return;
    holdMoves(false);
    ButtonEnable(true);
    showCurrent();
}

void FrmSProdRowMat::cmdCancel() {
    holdMoves(false);
    MasterForm::cmdCancel();
}

void FrmSProdRowMat::cmdDelete() {
    // Set before the base class runs, since that is where the question is asked.
    deletePrompt_ = QStringLiteral("Are you sure you want to Delete this Record");
    MasterForm::cmdDelete();
}

void FrmSProdRowMat::cmdFind() {
    const auto answer = ctx_.ui.input(kSearchPrompt, kSearchTitle);
    // A cancelled prompt and an empty answer both leave the row set as it is.
    if (!answer || answer->isEmpty()) return;
    try {
        // The answer "1024" replaces the row set with that one product, while "ABC" only reads the
        // present set again.
        rec_.requery();
        // Only an answer that reads as a number looks the product up, of whatever type.
        if (masterform::MasterRecords::readsAsNumber(*answer))
            rec_.open(QStringLiteral("SELECT * FROM SProduct WHERE ProductID = ?"), {*answer});
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // Runs for an empty result too, and before the message, so the former product is not left on
    // show behind it.
    showCurrent();
    if (rec_.empty()) ctx_.ui.message(kNotFound2, {}, platform::Icon::Stop);
}

// In all four moves the caption is refreshed after the base class has moved, when the position is
// the new one.
void FrmSProdRowMat::cmdFirst() {
    MasterForm::cmdFirst();
    recordCaption();
}
void FrmSProdRowMat::cmdPrevious() {
    MasterForm::cmdPrevious();
    recordCaption();
}
void FrmSProdRowMat::cmdNext() {
    MasterForm::cmdNext();
    recordCaption();
}
void FrmSProdRowMat::cmdLast() {
    MasterForm::cmdLast();
    recordCaption();
}

} // namespace masterdata
