/*
 * Lays out the boxes the work-effort windows share and reacts as they change. A new id text goes
 * to idCheck(), which drops the last admission, checks the session's division against the
 * assignments, loads the row and fills the boxes; a party id gets there by way of the id box. A
 * product change fetches the weights that turn cones into cheeses. The filling_ flag holds that
 * conversion off while a stored row is being shown, and input() collects the boxes for a save.
 */
#include "planning/WorkEffortFrame.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace planning {

WorkEffortFrame::WorkEffortFrame(core::AppContext& ctx) : ctx_(ctx) {}

QPushButton* WorkEffortFrame::button(const char* name, const char* caption) {
    return pushButton(this, name, caption);
}

controls::ButtonEx* WorkEffortFrame::commandButton(const char* name, const char* caption) {
    // The qualifier is needed: inside the class the bare name finds this two-argument member and
    // hides the free function.
    return planning::commandButton(this, name, caption);
}

// The row counter is the caller's and ends on the first free row, so a window can go on adding its
// own rows to the returned grid.
QGridLayout* WorkEffortFrame::buildFrame(int& row, int fixedAssetRequest) {
    auto* g = new QGridLayout(this);
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        addLabelled(g, row, caption, w, col, span);
    };
    auto display = [&](const char* name) {
        QLineEdit* e = lineEdit(this, name);
        e->setReadOnly(true);
        return e;
    };

    addIdRow(this, g, row);

    // The limit of 8 matches showProduct(), which looks a product up only from 8 characters on.
    TxtProductID = lineEdit(this, "TxtProductID", 8);
    labelled("For Product ID", TxtProductID, 0);
    ++row;
    TxtProGrps = display("TxtProGrps");
    TxtProCount = display("TxtProCount");
    TxtProLenght = display("TxtProLenght");
    TxtProColor = display("TxtProColor");
    // Comes after the four display boxes, which it dereferences; null says this frame has no box
    // for the thread code.
    declareDescriptors(nullptr);
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 2);
    ++row;
    labelled("Lenght", TxtProLenght, 0);
    labelled("Color", TxtProColor, 2);
    ++row;

    addQuantityRow(this, g, row);
    addDateRow(this, g, row, ctx_.clock);

    TxtDesc = memo(this, "TxtDesc", 250, 60);
    labelled("Description", TxtDesc, 0, -1);
    ++row;

    TxtFixedAss = lineEdit(this, "TxtFixedAss");
    core::holdsColumn(*TxtFixedAss, QStringLiteral("SWorkEffortFixedAssetAssignment"),
                      QStringLiteral("FixedAssetID"));
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    addRowOf(g, row++, "Fixed Asset", {TxtFixedAss, CmdBrowseFixedAss});

    addPoRow(this, g, row);
    addQtyOrderRow(this, g, row, false);

    TxtMaterial = lineEdit(this, "TxtMaterial");
    core::holdsColumn(*TxtMaterial, QStringLiteral("SWorkEffort"), QStringLiteral("Material"));
    // The row of the material leaves room for the picker button some windows add after the box.
    materialRow_ = new QHBoxLayout;
    materialRow_->addWidget(TxtMaterial);
    g->addWidget(new QLabel(QStringLiteral("Material"), this), row, 0);
    g->addLayout(materialRow_, row++, 1, 1, -1);
    addFastnessRow(this, g, row, "TxtOil");
    // The description and the full-width rows take the spare width, past the captions and short boxes.
    g->setColumnStretch(4, 1);
    addHiddenBoxes(this);

    // The signals are connected after the boxes are built, since the handlers touch many of them
    // at once and would meet null pointers earlier.
    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { idCheck(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TxtProColor, &QLineEdit::textChanged, this, [this](const QString& c) {
        if (c == QLatin1String("996")) TxtSpec->setEnabled(true);
    });
    // textEdited fires for the clerk's typing but not for setText(), so filling the cones from a
    // stored row starts no conversion and no message.
    connect(TxtQuanToProd, &QLineEdit::textEdited, this, [this] { conesTyped(); });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    // The PO and its company come back through lookupAnswer().
    connectPickers(ctx_, *this, fixedAssetRequest);
    return g;
}

void WorkEffortFrame::onActivate() {
    // Dates are set at load and after a continued save; an activation fills
    // only an empty picker, so a date picked before a dialog survives it.
    fillEmptyDates(ctx_.clock.today());
    const bool pc = ctx_.session.CurrentDivision.trimmed() == QLatin1String("PC");
    // One group is enabled exactly when the other is not: division "PC" gets the product and the
    // quantities to produce, any other division the produced and rejected ones.
    for (QLineEdit* e : {TxtProductID, TxtQuanToProd, TxtQuanToProdCH})
        e->setEnabled(pc);
    for (QLineEdit* e : {TxtQuanProd, TxtQuanProdCH, TxtQuanReject, TxtQuanRejectCH})
        e->setEnabled(!pc);
}

bool WorkEffortFrame::levelOne() const {
    return util::leadingNumber(ctx_.session.CurrentDivisionID) == 1;
}

// Comparing the text as well as the state ties the admission to the very id that was checked.
bool WorkEffortFrame::holdsAdmittedId() const {
    return shown_ != Shown::None && TxtWorkEffortID->text() == admittedId_;
}

void WorkEffortFrame::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box == QLatin1String("TxtDesc")) {
        TxtDesc->setPlainText(a.value);
        return;
    }
    // The PO picker's customer code has no box here.
    if (a.box == QLatin1String("TxtKd_Cust_Priroritas")) return;
    // Setting the text fires the box's change signal, so an answer for the party or product box
    // also runs its look-up. An answer for a box this window does not have is dropped.
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

void WorkEffortFrame::databaseError(const db::Error& e, const QString& what) {
    // A given text must contain %1, where the database's message goes; an empty one shows that
    // message alone.
    ctx_.ui.message(db::clerkMessage(e, what.isEmpty() ? e.message() : what.arg(e.message())), {},
                    platform::Icon::Stop);
}

void WorkEffortFrame::notFound() {
    ctx_.ui.message(QStringLiteral("Data Not Found"), QStringLiteral("Error"), platform::Icon::Exclamation);
}

void WorkEffortFrame::idCheck() {
    const QString id = TxtWorkEffortID->text();
    // The old admission is dropped before anything else, so each early return and each database
    // error below leaves no work effort admitted.
    shown_ = Shown::None;
    stored_.reset();
    admittedId_.clear();
    if (id.size() < 6) {
        clearBoxes();
        return;
    }
    const QString level = ctx_.session.CurrentDivisionID.trimmed();
    try {
        const QVariant party = ctx_.db.value(
            QStringLiteral(
                "SELECT pa.PartyID FROM SWorkEffortPartyAssignment pa INNER JOIN SWorkEffort w "
                "ON w.WorkEffortID = pa.WorkEffortID WHERE pa.WorkEffortID = ? AND pa.PartyID = ?"),
            {id, level});
        QString taken;
        if (party.isValid()) {
            taken = party.toString().trimmed();
        } else {
            if (!levelOne()) {
                notFound();
                return;
            }
            // With no assignment row, level one stands in as the owner. At level "1" the id passes
            // the comparison below and is loaded or becomes new; at level "5" the clerk has
            // already been told that nothing was found.
            taken = QStringLiteral("1");
        }
        if (taken != level) return;
        const std::optional<StoredWorkEffort> w = loadWorkEffort(ctx_.db, id);
        if (w) {
            fillText(*w);
            shown_ = Shown::Stored;
            stored_ = w;
        } else if (levelOne()) {
            shown_ = Shown::New;
        } else {
            notFound();
            return;
        }
        // Set last, once the id is known to be stored or new.
        admittedId_ = id;
    } catch (const db::Error& e) {
        databaseError(e, {});
    }
}

void WorkEffortFrame::fillText(const StoredWorkEffort& w) {
    // Setting the product below runs productLookUp() at once, and the flag makes it stop before it
    // recalculates the stored cheeses.
    filling_ = true;
    fillColumns(w);
    CboSatuan->setCurrentIndex(CboSatuan->findText(shownText(w.piece)));
    if (w.parentProductId) {
        TxtProductID->setText(*w.parentProductId);
        TxtQuanToProd->setText(shownNumber(w.parentCones));
        TxtQuanToProdCH->setText(shownNumber(w.parentCheeses));
    }
    TxtInvAss->setText(w.inventoryItem.value_or(QString()));
    // The work effort's own product, where it has one, replaces the parent's set above, while the
    // parent's quantities stay in their boxes.
    if (w.productId) TxtProductID->setText(*w.productId);
    TxtFixedAss->setText(w.machine.value_or(QString()));
    // Fastness comes with the work effort, after the product look-up has run.
    TxtFastness->setText(shownText(w.fastness));
    filling_ = false;
}

void WorkEffortFrame::productLookUp() {
    // A product that is not found leaves no weights behind: the conversion
    // gives 0 instead of using the product shown before.
    weights_ = {};
    try {
        if (const auto w = showProduct(ctx_.db, nullptr)) weights_ = *w;
    } catch (const db::Error& e) {
        databaseError(e, {});
    }
    // Cones typed before the product changed: their cheeses are the new product's.
    if (filling_ || TxtQuanToProd->text().trimmed().isEmpty()) return;
    showCheeses(conesToChis(TxtProductID->text(), weights_, typedCones().value_or(0)));
}

void WorkEffortFrame::conesTyped() {
    const auto chis = conesToChis(TxtProductID->text(), weights_, typedCones().value_or(0));
    // Only typing brings up this message; a product change goes through the same conversion
    // without it.
    if (!chis) ctx_.ui.message(kProductMissingMessage, kProductMissingTitle, platform::Icon::Exclamation);
    showCheeses(chis);
}

// Text such as "12x" is converted as 0 by the callers, so it is tested again here and the box is
// emptied instead of showing that 0. Without a conversion result the box shows 0.
void WorkEffortFrame::showCheeses(const std::optional<double>& chis) {
    // Cones that are no figure convert to no cheeses: the save names the box.
    if (chis && !typedCones()) {
        TxtQuanToProdCH->clear();
        return;
    }
    // Two decimals without grouping: the save reads the box back as a number.
    TxtQuanToProdCH->setText(cheesesText(weights_, chis.value_or(0), 2));
}

void WorkEffortFrame::partyLookUp() {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return;
    QVariant id;
    try {
        id = ctx_.db.value(
            QStringLiteral("SELECT WorkEffortID FROM SWorkEffortPartyAssignment WHERE PartyID = ?"), {party});
    } catch (const db::Error& e) {
        databaseError(e, {});
        return;
    }
    if (!id.isValid()) {
        ctx_.ui.message(QStringLiteral("Data Not Found "), QStringLiteral("Error"),
                        platform::Icon::Exclamation);
        // An emptied id sends idCheck() to clearBoxes(), which leaves the party box alone, so its
        // text is still there to be selected for retyping.
        TxtWorkEffortID->clear();
        TxtAssignTo->setFocus();
        TxtAssignTo->selectAll();
        return;
    }
    // The change signal of the id box does the rest: idCheck() checks and loads this work effort.
    TxtWorkEffortID->setText(id.toString());
}

void WorkEffortFrame::resetDates() {
    // Start first: its change moves the completion a week on, and the next line brings that back
    // to today.
    TxtSchedStart->setDate(ctx_.clock.today());
    TxtSchedComp->setDate(ctx_.clock.today());
}

void WorkEffortFrame::proposeNextId() {
    try {
        // If this throws, the earlier proposal and the id box both stay as they were.
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        databaseError(e, {});
        return;
    }
    TxtWorkEffortID->setText(proposedId_);
}

void WorkEffortFrame::browseOpenWorkEfforts() {
    ctx_.windows.showModal(QStringLiteral("FrmProdutionList"));
}

// Lets a FigureRefused from boxInput() pass to the caller, which has to show it.
WorkEffortInput WorkEffortFrame::input() const {
    WorkEffortInput in = boxInput();
    // The special-colour box holds the stored terms of a shown work effort.
    in.customer = TxtSpec->text();
    return in;
}

} // namespace planning
