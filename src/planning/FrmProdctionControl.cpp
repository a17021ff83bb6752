/*
 * Turns the boxes of one window into calls that create, change or cancel a work effort, and puts
 * stored values back into the boxes. The work-effort id drives it: a change of its text, whether
 * typed, picked, prefilled or proposed, runs idCheck(), which loads the stored row and sets mode_
 * and shown_. save() reads these two to choose between creating and changing, and passes shown_ on
 * so that another user's change is noticed. Product and cone entries keep the cheeses in step
 * through weights_. onLoad() must have built the controls before the other methods touch them.
 */
#include "planning/FrmProdctionControl.h"
#include "db/RowAsRead.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "planning/private/KeyCheck_p.h"
#include "platform/WindowShape.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace planning {

// Only the name is set here. The controls do not exist until onLoad() runs buildControls(), so a
// caller that writes boxes before the window is shown has to go through ensureLoaded(), as
// prefillLot() does.
FrmProdctionControl::FrmProdctionControl(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmProdctionControl"));
}

// With display set the box is disabled: the user cannot type in it, but setText() still fills it
// and its signals still fire.
static QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0, bool display = false) {
    QLineEdit* e = planning::lineEdit(parent, name, maxLength);
    e->setEnabled(!display);
    return e;
}

// Builds the rows from top to bottom and connects the signals last, because the reactions read and
// write boxes all over the window. The object names matter too: lookupAnswer() finds its target
// box by name.
void FrmProdctionControl::buildControls() {
    auto* g = new QGridLayout(this);
    int row = 0;
    auto labelled = [&](const char* caption, QWidget* w, int col, int span = 1) {
        addLabelled(g, row, caption, w, col, span);
    };
    auto button = [&](const char* name, const char* caption) { return pushButton(this, name, caption); };

    addIdRow(this, g, row);
    addPoRow(this, g, row);

    TxtDesc = memo(this, "TxtDesc", 250, 60);
    labelled("Description", TxtDesc, 0, -1);
    ++row;

    TxtProductID = box(this, "TxtProductID", 8);
    labelled("For Product ID", TxtProductID, 0);
    ++row;
    TxtProGrps = box(this, "TxtProGrps", 0, true);
    TxtProCount = box(this, "TxtProCount", 0, true);
    TxtProLenght = box(this, "TxtProLenght", 0, true);
    labelled("Grps", TxtProGrps, 0);
    labelled("Count", TxtProCount, 2);
    labelled("Lenght", TxtProLenght, 4);
    g->setAlignment(TxtProLenght, Qt::AlignLeft); // as wide as Grps and Count, in the stretched column
    ++row;
    TxtProColor = box(this, "TxtProColor", 0, true);
    TxtConID = box(this, "TxtConID", 0, true);
    declareDescriptors(TxtConID);
    labelled("Color", TxtProColor, 0);
    labelled("ConID", TxtConID, 2);
    ++row;

    TxtFixedAss = box(this, "TxtFixedAss");
    core::holdsColumn(*TxtFixedAss, QStringLiteral("SWorkEffortFixedAssetAssignment"),
                      QStringLiteral("FixedAssetID"));
    CmdBrowseFixedAss = button("CmdBrowseFixedAss", "...");
    addRowOf(g, row++, "Dyeing Mcn", {TxtFixedAss, CmdBrowseFixedAss});

    addQuantityRow(this, g, row);
    addQtyOrderRow(this, g, row, true);

    TxtMaterial = box(this, "TxtMaterial", 0, true);
    core::holdsColumn(*TxtMaterial, QStringLiteral("SWorkEffort"), QStringLiteral("Material"));
    CmdBrwMtrl = button("CmdBrwMtrl", "...");
    addRowOf(g, row++, "Material", {TxtMaterial, CmdBrwMtrl});
    addFastnessRow(this, g, row, "TxtOIL");
    addDateRow(this, g, row, ctx_.clock);
    // The description and the full-width rows take the spare width, past the captions and short boxes.
    g->setColumnStretch(5, 1);

    CmdDetail = commandButton(this, "CmdDetail", "Browse");
    CmdUpdate = commandButton(this, "CmdUpdate", "Update");
    // Made in the order they stand, which is the order Tab takes them.
    CmdLotOut = commandButton(this, "CmdLotOut", "Cancel WE");
    CmdCancel = commandButton(this, "CmdCancel", "Cancel");
    g->addLayout(commandRow({CmdDetail, CmdUpdate, CmdLotOut, CmdCancel}), ++row, 0, 1, 6);

    // The hidden controls: filled and read by the window only.
    auto hidden = [&](const char* name) { return hiddenBox(this, name); };
    TxtKd_Cust_Priroritas = hidden("TxtKd_Cust_Priroritas");
    core::holdsColumn(*TxtKd_Cust_Priroritas, QStringLiteral("SWorkEffort"), QStringLiteral("SpecialTerms"));
    // Holds the start's time of day, as the date pickers keep only the day. It stands at 9:00
    // until a stored work effort or a special lot (19:00) sets it.
    Picker_DateTime = new QTimeEdit(QTime(9, 0), this);
    Picker_DateTime->setObjectName(QStringLiteral("Picker_DateTime"));
    Picker_DateTime->setVisible(false);
    Txt_DateTime = hidden("Txt_DateTime");
    Txt_DateTime2 = hidden("Txt_DateTime2");
    for (QLineEdit* e : {Txt_DateTime, Txt_DateTime2})
        platform::holdsFigure(*e, platform::Figure::DateTime);
    addHiddenBoxes(this);
    TxtSpecTerms = hidden("TxtSpecTerms");
    TxtInvProd = hidden("TxtInvProd");
    TxtType = hidden("TxtType");
    TxtProductID_2 = hidden("TxtProductID_2");
    core::holdsColumn(*TxtProductID_2, QStringLiteral("SProduct"), QStringLiteral("ProductID"));
    Txt_Control = hidden("Txt_Control");
    platform::holdsValuesOf(*Txt_Control, 1); // the import's kind of lot, "1" or "2"

    // textChanged also fires on setText(), so ids and products written by code get the same
    // look-up as typed ones. Setting a text equal to the present one fires nothing.
    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { idCheck(); });
    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    // textEdited, unlike textChanged, fires for the user's typing only. The cones that fillText()
    // writes therefore do not recalculate the cheeses stored beside them.
    connect(TxtQuanToProd, &QLineEdit::textEdited, this, [this] { conesTyped(); });
    connect(TxtAssignTo, &QLineEdit::textChanged, this, [this] { partyLookUp(); });
    // A PO, its customer and company name come back through lookupAnswer().
    connectPickers(ctx_, *this, 171);
    // kNoDate is the picker's empty state and gives an empty text; another day is joined with the
    // time in Picker_DateTime.
    connect(TxtSchedComp, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) {
        Txt_DateTime2->setText(d == kNoDate ? QString() : QDateTime(d, Picker_DateTime->time()).toString());
    });
    connect(CmdBrwMtrl, &QPushButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Code"), QStringLiteral("Keterangan"), 175); });
    connect(CmdDetail, &QAbstractButton::clicked, this, [this] { browseOpenWorkEfforts(); });
    connect(CmdUpdate, &QAbstractButton::clicked, this, [this] { save(); });
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    connect(CmdLotOut, &QAbstractButton::clicked, this, [this] { lotOut(); });
}

void FrmProdctionControl::onLoad() {
    buildControls();
    resize(820, 560);
    // The dates are set here and after each continued save, not at every
    // activation: a date the user picked survives the pickers' dialogs.
    resetDates();
    // A failed proposal is reported but does not stop the window: the id box then stays empty and
    // the user can still enter an id.
    try {
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    // Setting the text runs idCheck(), which may set mode_ itself; the line after it makes sure
    // that the window opens in New.
    TxtWorkEffortID->setText(proposedId_);
    mode_ = Mode::New;
    setWindowTitle(QStringLiteral("FrmProdctionActivUPdate - For ") + ctx_.session.CurrentDivision);
}

void FrmProdctionControl::onActivate() {
    // A clearing empties the pickers; a save needs both dates.
    fillEmptyDates(ctx_.clock.today());
    Txt_DateTime->setText(QDateTime(dateOf(TxtSchedStart), Picker_DateTime->time()).toString());
    // A QDateTime made from a valid day and a null time stands at midnight. save() writes this box
    // again with the picker's time before it reads the boxes.
    Txt_DateTime2->setText(dateOf(TxtSchedComp).isValid() ? QDateTime(dateOf(TxtSchedComp), {}).toString()
                                                          : QString());
    // Only the PC division may type the product, cones and cheeses. The name is trimmed first, so
    // "PC " counts as well. Disabled boxes are still filled by code.
    const bool pc = ctx_.session.CurrentDivision.trimmed() == QLatin1String("PC");
    TxtProductID->setEnabled(pc);
    TxtQuanToProd->setEnabled(pc);
    TxtQuanToProdCH->setEnabled(pc);
}

void FrmProdctionControl::keyPressEvent(QKeyEvent* e) {
    if (!swallowEnterEscape(e)) platform::Form::keyPressEvent(e);
}

// The order matters because the writes set off reactions. The id comes first of the lot's own
// figures, since idCheck() may clear the boxes or fill them from a stored row; the cheeses come
// after the product, since productLookUp() may recalculate or clear them.
void FrmProdctionControl::prefillLot(const QString& machine, const QString& workEffortId,
                                     const QString& productId, double cheeses, const QString& description,
                                     const QString& kind, bool special) {
    ensureLoaded();
    TxtFixedAss->setText(machine);
    TxtWorkEffortID->setText(workEffortId);
    TxtProductID->setText(productId);
    TxtQuanToProdCH->setText(util::quantityText(cheeses));
    TxtDesc->setPlainText(description);
    Txt_Control->setText(kind);
    if (special) Picker_DateTime->setTime(QTime(19, 0));
}

void FrmProdctionControl::lookupAnswer(const lookup::LookupAnswer& a) {
    // The description is a QPlainTextEdit, which the QLineEdit search below would not find.
    if (a.box == QLatin1String("TxtDesc")) {
        TxtDesc->setPlainText(a.value);
        return;
    }
    // Marks the customer as chosen by the user, so that input() passes it on. Without the mark a
    // save leaves the customer out.
    if (a.box == QLatin1String("TxtKd_Cust_Priroritas")) customerPicked_ = true;
    // An answer for a box name that this window lacks is dropped. An answer for TxtWorkEffortID
    // runs idCheck() and so shows the picked work effort.
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(a.value);
}

// The day comes from the context's clock, the same one that stamps a save.
void FrmProdctionControl::setToday(QDateTimeEdit* e) {
    e->setDate(ctx_.clock.today());
}

void FrmProdctionControl::resetDates() {
    setToday(TxtSchedStart);
    setToday(TxtSchedComp);
}

void FrmProdctionControl::idCheck() {
    const QString id = TxtWorkEffortID->text();
    // A parent id is W and five digits, six characters. While "W0012" stands in the box nothing is
    // looked up and the boxes are cleared; "W00123" is looked up.
    if (id.size() < 6) {
        clearBoxes();
        return;
    }
    std::optional<StoredWorkEffort> w;
    // Dropped before the load, so that a failed read or an unknown id cannot leave the previous
    // work effort behind as the row a later save is compared with.
    shown_.reset();
    try {
        w = loadWorkEffort(ctx_.db, id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
        return;
    }
    // An unknown id means a new work effort. The other boxes keep what they hold, so entries made
    // before the id was changed are not lost.
    if (!w) {
        mode_ = Mode::New;
        return;
    }
    mode_ = Mode::Existing;
    shown_ = w;
    fillText(*w);
}

void FrmProdctionControl::fillText(const StoredWorkEffort& w) {
    // While this is set, productLookUp() refreshes the weights but leaves the cheeses alone.
    // Otherwise the second write of TxtProductID below would replace the stored cheeses with
    // calculated ones. A return added before the end must set it back to false.
    filling_ = true;
    // The start time lives in Picker_DateTime; the pickers keep the day only.
    fillColumns(w);
    // The stored customer stays unless a PO is picked again.
    customerPicked_ = false;
    TxtKd_Cust_Priroritas->clear();
    TxtSpecTerms->setText(nextTerms_);
    CboSatuan->setEditText(shownText(w.piece));
    // Taken after the columns are filled, so it is the time shown for this work effort. input()
    // passes it on beside the picker's present time, which lets a changed start be told from an
    // untouched one.
    shownStartTime_ = Picker_DateTime->time();
    if (w.parentProductId) {
        TxtProductID->setText(*w.parentProductId);
        TxtProductID_2->setText(*w.parentProductId);
        TxtQuanToProd->setText(shownNumber(w.parentCones));
        TxtQuanToProdCH->setText(shownNumber(w.parentCheeses));
    }
    if (w.inventoryItem) TxtInvAss->setText(*w.inventoryItem);
    // The work effort's own product comes after the parent's and replaces it in both product
    // boxes. The parent's cones and cheeses, written above, stay.
    if (w.productId) {
        TxtProductID->setText(*w.productId);
        TxtProductID_2->setText(*w.productId);
    }
    if (w.machine) TxtFixedAss->setText(*w.machine);
    filling_ = false;
}

// Runs on each change of the product text. showProduct() returns the cone weights when it finds
// the product; conesTyped() uses them later without reading the database again.
void FrmProdctionControl::productLookUp() {
    // A product that is not found leaves no weights behind.
    weights_ = {};
    bool found = false;
    try {
        if (const auto w = showProduct(ctx_.db, TxtConID)) {
            weights_ = *w;
            found = true;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    // Cones typed before the product changed: their cheeses are the new product's, or none yet.
    if (filling_ || TxtQuanToProd->text().trimmed().isEmpty()) return;
    // Cones that cannot be read give no cheeses, and neither does a product that was not found. In
    // both cases the cheeses box is emptied rather than left with the former product's figure.
    const std::optional<double> cones = util::readQuantity(TxtQuanToProd->text());
    const auto chis = cones ? conesToChis(TxtProductID->text(), weights_, *cones) : std::nullopt;
    if (found && chis)
        TxtQuanToProdCH->setText(util::quantityText(*chis));
    else
        TxtQuanToProdCH->clear();
}

void FrmProdctionControl::conesTyped() {
    // The cones read whole, as the save reads them: a text that is no figure
    // yet ("12,5", "12 kg") gives no cheeses, never those of the number it starts with.
    const std::optional<double> cones = util::readQuantity(TxtQuanToProd->text());
    // An unreadable figure is passed as 0 so that the product is still checked: no result brings
    // the product message, while a good product with unreadable cones just empties the cheeses.
    const auto chis = conesToChis(TxtProductID->text(), weights_, cones.value_or(0));
    if (!chis) {
        ctx_.ui.message(kProductMissingMessage, kProductMissingTitle, platform::Icon::Exclamation);
        TxtQuanToProdCH->clear();
        return;
    }
    if (!cones) {
        TxtQuanToProdCH->clear();
        return;
    }
    TxtQuanToProdCH->setText(util::quantityText(*chis));
}

// Shows the work effort a party is assigned to. Texts under six characters are not looked up.
// Writing the id found runs idCheck(), which loads that work effort; clearing the id empties the
// boxes the same way.
void FrmProdctionControl::partyLookUp() {
    const QString party = TxtAssignTo->text();
    if (party.size() < 6) return;
    const auto id = checkKey(ctx_,
                             {KeyMustBe::Stored,
                              QStringLiteral("Data Not Found "),
                              QStringLiteral("Error"),
                              nullptr,
                              TxtAssignTo,
                              {}},
                             [&]() -> std::optional<QString> {
                                 const QVariant v = ctx_.db.value(
                                     QStringLiteral("SELECT WorkEffortID FROM SWorkEffortPartyAssignment "
                                                    "WHERE PartyID = ?"),
                                     {party});
                                 // An invalid QVariant means that the party has no assignment row,
                                 // which checkKey() needs to be told as nullopt.
                                 if (!v.isValid()) return std::nullopt;
                                 return v.toString();
                             });
    if (!id) {
        if (id.lookedUp) TxtWorkEffortID->clear();
        return;
    }
    TxtWorkEffortID->setText(*id.row);
    assignFound_ = true;
}

WorkEffortInput FrmProdctionControl::input() const {
    WorkEffortInput in = boxInput();
    in.startTime = Picker_DateTime->time();
    // Set only when a stored work effort is on show; a new one has no earlier start to compare
    // with.
    if (shown_) in.shownStartTime = shownStartTime_;
    if (customerPicked_) in.customer = TxtKd_Cust_Priroritas->text();
    return in;
}

// Shared by save() and lotOut(). Only the missing id or product has a title of its own.
void FrmProdctionControl::refused(const PlanningRefused& r) {
    const QString title =
        r.reason() == PlanningRefused::Reason::NoIdOrProduct ? kProductMissingTitle : QString();
    ctx_.ui.message(r.message(), title, platform::Icon::Exclamation);
}

void FrmProdctionControl::save() {
    Txt_DateTime2->setText(dateOf(TxtSchedComp).isValid()
                               ? QDateTime(dateOf(TxtSchedComp), Picker_DateTime->time()).toString()
                               : QString());
    // Read once, before any message is shown, so the posting and the messages after it speak of
    // the same values.
    const WorkEffortInput in = input();
    const PlanningUser user{ctx_.session.CurrentUserID, ctx_.clock.now()};
    QString savedId = in.workEffortId;
    try {
        if (mode_ == Mode::New) {
            // The id in the box is only a proposal. Another user may have taken it since, so the
            // posting returns the id it really used, and the user is told when the two differ.
            const WorkEffortSaved s = createWorkEffort(ctx_.db, in, user);
            savedId = s.workEffortId;
            if (s.renumbered)
                ctx_.ui.message(
                    QStringLiteral("Work effort %1 was taken by another user meanwhile; this work effort "
                                   "was saved as %2.")
                        .arg(in.workEffortId, s.workEffortId),
                    QStringLiteral("Info"), platform::Icon::Information);
        } else {
            changeWorkEffort(ctx_.db, in, shown_ ? &*shown_ : nullptr);
        }
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("work effort %1").arg(in.workEffortId), m.removed()),
            {}, platform::Icon::Exclamation);
        // This replaces what the user typed and renews shown_; without it the next save would be
        // compared with the outdated row again. If the row was removed, nothing is found and mode_
        // becomes New.
        idCheck(); // the work effort as it now stands
        return;
    } catch (const PlanningRefused& r) {
        refused(r);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The work effort was not saved: %1").arg(e.message())), {},
            platform::Icon::Stop);
        return;
    }
    // Kept for fillText(), which writes these terms into TxtSpecTerms whenever a stored work
    // effort is shown.
    nextTerms_ = TxtSpecTerms->text();
    customerPicked_ = false;
    if (ctx_.ui.message(QStringLiteral("Work Effort Updated, Continue....?"), QStringLiteral("Info"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes) {
        unloadForm();
        return;
    }
    try {
        proposedId_ = proposedWorkEffortCodes(ctx_.db).parent;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    // A new id runs idCheck(), which returns the window to New when no such row is stored. That
    // path leaves the other boxes filled, so they are cleared separately below.
    TxtWorkEffortID->setText(proposedId_);
    clearBoxes();
    // The customer belongs to the PO just saved, not to the next work effort.
    TxtKd_Cust_Priroritas->clear();
    resetDates();
}

void FrmProdctionControl::lotOut() {
    const QString id = TxtWorkEffortID->text().trimmed();
    // Both tests are needed: the id must belong to a stored row on show, and it must be a
    // parent's, because the cancelling covers the parent together with its stages.
    if (mode_ != Mode::Existing || !isParentId(id)) {
        ctx_.ui.message(QStringLiteral("Show a saved work effort (W and five digits) first."), {},
                        platform::Icon::Exclamation);
        return;
    }
    if (ctx_.ui.message(QStringLiteral("Cancel work effort %1 and its stages (LOT OUT)?").arg(id),
                        QStringLiteral("Cancel WE"), platform::Icon::Question, platform::Buttons::YesNo,
                        2) != platform::Answer::Yes)
        return;
    try {
        // The namespace is spelled out because the member lotOut() hides the posting of the same
        // name.
        planning::lotOut(ctx_.db, id, {ctx_.session.CurrentUserID, ctx_.clock.now()});
    } catch (const PlanningRefused& r) {
        refused(r);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The work effort was not cancelled: %1").arg(e.message())), {},
            platform::Icon::Stop);
        return;
    }
    clearBoxes();
}

void FrmProdctionControl::browseOpenWorkEfforts() {
    // The list answers through lookupAnswer() with the box TxtWorkEffortID.
    ctx_.windows.showModal(QStringLiteral("FrmProdutionList"));
}

} // namespace planning
