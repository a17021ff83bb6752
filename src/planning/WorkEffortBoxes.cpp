/*
 * Builds the boxes of the work-effort windows and moves values between them and the stored row.
 * The add functions create the boxes and place them row by row, connectPickers() then wires them,
 * fillColumns() shows a stored work effort and boxInput() reads the boxes back for a save. What
 * fillColumns() showed is remembered in the shown fields and travels with the input, so that a
 * save can tell a changed box from an untouched one; clearBoxes() forgets it again. Object names
 * matter throughout, because refused figures find their box by name.
 */
#include "planning/WorkEffortBoxes.h"

#include "controls/ButtonEx.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "planning/private/PostingSteps_p.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/WindowShape.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace planning {

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Zero leaves Qt's own default limit in place.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog Qt makes push buttons auto-default, and Enter could then press one; both
    // settings are turned off.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QDateTimeEdit* datePicker(QWidget* parent, const char* name, const platform::Clock& clock) {
    return controls::dateBox(parent, name, clock, {.none = kNoDate});
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int limit, int height) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFixedHeight(height);
    platform::connectGuarded(m, &QPlainTextEdit::textChanged, m, [m, limit] {
        const QString t = m->toPlainText();
        if (t.size() > limit) {
            // Without the blocker setPlainText() would emit textChanged again and re-enter this
            // handler. With a limit of 250, a paste that brings the text to 300 characters leaves
            // the first 250. setPlainText() puts the cursor at the start, so it is moved back to
            // the end for typing to go on.
            const QSignalBlocker b(m);
            m->setPlainText(t.left(limit));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

controls::ButtonEx* commandButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new controls::ButtonEx(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(28);
    return b;
}

// The row comes back without a parent: the caller must add it to a layout, which then takes it
// over.
QHBoxLayout* commandRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

// The grid must already be set on a widget, which becomes the caption's parent. A span of -1
// carries the box to the grid's right edge.
void addLabelled(QGridLayout* g, int row, const char* caption, QWidget* box, int col, int span) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), g->parentWidget()), row, col);
    g->addWidget(box, row, col + 1, 1, span);
}

void addRowOf(QGridLayout* g, int row, const char* caption, std::initializer_list<QWidget*> controls) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), g->parentWidget()), row, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* w : controls)
        line->addWidget(w);
    g->addLayout(line, row, 1, 1, -1);
}

void addPairRow(QGridLayout* g, int& row, const char* firstCaption, QWidget* first, const char* secondCaption,
                QWidget* second) {
    // Both calls use the same row, and it moves on only after the second box is placed.
    addLabelled(g, row, firstCaption, first, 0);
    addLabelled(g, row, secondCaption, second, 2);
    ++row;
}

QLineEdit* hiddenBox(QWidget* parent, const char* name) {
    QLineEdit* e = lineEdit(parent, name);
    e->setVisible(false);
    return e;
}

void holdsNumberInFull(QWidget& box) {
    // Fifteen digits, a point and a minus sign make 15 + 1 + 1 = 17 characters.
    platform::holdsValuesOf(box, 17);
}

// The four descriptor boxes are dereferenced, so they must exist before this call; only conId may
// be null.
void ProductBoxes::declareDescriptors(QLineEdit* conId) {
    const QString product = QStringLiteral("SProduct");
    core::holdsColumn(*TxtProGrps, product, QStringLiteral("Grup"));
    core::holdsColumn(*TxtProCount, product, QStringLiteral("jenis"));
    core::holdsColumn(*TxtProLenght, product, QStringLiteral("Panjang"));
    core::holdsColumn(*TxtProColor, product, QStringLiteral("Color"));
    if (conId) core::holdsColumn(*conId, product, QStringLiteral("ConID"));
}

// Setting the colour reaches beyond its box: in WorkEffortFrame the change enables TxtSpec when
// the text is 996.
void ProductBoxes::showDescriptors(const QString& grup, const QString& panjang, const QString& color,
                                   const QString& count) {
    TxtProGrps->setText(grup);
    TxtProLenght->setText(panjang);
    TxtProColor->setText(color);
    TxtProCount->setText(count);
}

QString shownText(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

QString shownNumber(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : util::quantityText(v.toDouble());
}

bool swallowEnterEscape(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An accepted key event is not passed on to the parent widget.
        e->accept();
        return true;
    default:
        return false;
    }
}

void tellFigureRefused(core::AppContext& ctx, QWidget& form, const FigureRefused& r, const QString& title) {
    ctx.ui.message(r.message(), title, platform::Icon::Exclamation);
    // A figure refused by checkQuantity() or checkAmount() names no box, so the message is all
    // there is to show.
    if (r.box().isEmpty()) return;
    // The search goes by object name, so the reader must have been given exactly the name the box
    // was built with. A hidden box such as TxtHours fails isVisible(), and the focus then stays
    // where it was.
    if (auto* e = form.findChild<QLineEdit*>(r.box()); e && e->isVisible() && e->isEnabled()) {
        e->setFocus();
        e->selectAll();
    }
}

void askParty(core::AppContext& ctx, QWidget& asker) {
    lookup::ask(ctx, asker, QStringLiteral("SWorkEffortPartyAssignment"), QStringLiteral("PartyID,Comment"),
                101);
}

// The request number is the caller's choice here, while askParty() has a fixed one.
void askMachine(core::AppContext& ctx, QWidget& asker, int request) {
    lookup::ask(ctx, asker, QStringLiteral("SFixedAsset"), QStringLiteral("FixedAssetID,Description"),
                request);
}

namespace {

void setDate(QDateTimeEdit* e, const QVariant& v) {
    // The picker keeps the day only.
    const QDateTime dt = v.toDateTime();
    // A null or unreadable value is handed on as a null QDate, meaning no date.
    controls::setDate(*e, dt.isValid() ? dt.date() : QDate());
}

} // namespace

QDate PlannedBoxes::dateOf(QDateTimeEdit* e) {
    return controls::dateOf(*e);
}

void PlannedBoxes::fillEmptyDates(const QDate& today) {
    // A picker the clerk is typing into holds no date yet: it takes today too.
    for (QDateTimeEdit* d : {TxtSchedStart, TxtSchedComp})
        if (d->date() == kNoDate) d->setDate(today);
}

// The ids of the work effort, product and machine are trimmed; the other texts go as they stand in
// their boxes. A FigureRefused raised on the way leaves the boxes as they were, so the clerk can
// correct the figure and save again.
WorkEffortInput PlannedBoxes::boxInput() const {
    WorkEffortInput in;
    in.workEffortId = TxtWorkEffortID->text().trimmed();
    // True only while the box still holds the id the window drew. With no id drawn, or another one
    // typed over it, the id counts as the clerk's own.
    in.proposal = !proposedId_.isEmpty() && in.workEffortId == proposedId_;
    in.poId = TxtPoId->text();
    in.description = TxtDesc->toPlainText();
    in.productId = TxtProductID->text().trimmed();
    in.machine = TxtFixedAss->text().trimmed();
    in.inventoryItem = TxtInvAss->text();
    // Each figure goes in under its box's object name, the one tellFigureRefused() searches for.
    // The hidden figures are read as well, so what fillColumns() loaded into them goes back with
    // the save.
    for (const QLineEdit* e : {TxtQuanToProd, TxtQuanToProdCH, TxtQuanProd, TxtQuanReject, TxtQuanProdCH,
                               TxtQuanRejectCH, TxtHours, TxtDollar})
        steps::readFigure(in, e->objectName(), e->text());
    in.qtyOrder = TxtQtyOrder->text();
    in.piece = CboSatuan->currentText();
    in.material = TxtMaterial->text();
    in.fastness = TxtFastness->text();
    in.oil = TxtOil->text();
    in.schedStart = dateOf(TxtSchedStart);
    in.schedComp = dateOf(TxtSchedComp);
    in.shownDescription = shownDescription_;
    in.shownSchedStart = shownSchedStart_;
    in.shownSchedComp = shownSchedComp_;
    in.shownCheeses = shownCheeses_;
    return in;
}

std::optional<double> PlannedBoxes::typedCones() const {
    const QString t = TxtQuanToProd->text();
    // Blank text gives 0 and "12x" gives no value; showCheeses() relies on that difference to
    // choose between a converted figure and an empty box.
    return t.trimmed().isEmpty() ? std::optional<double>(0.0) : util::readQuantity(t);
}

void PlannedBoxes::fillColumns(const StoredWorkEffort& w) {
    TxtName->setText(shownText(w.name));
    TxtFixedAsset->setText(shownText(w.fixedAssetRepaired));
    TxtDesc->setPlainText(shownText(w.description));
    // The start must be set before the completion, because a changed start moves the completion a
    // week on. For a row stored as 1 to 20 March, the first call leaves the completion at 8 March
    // and the second puts 20 March back; in the other order the stored completion would be lost.
    setDate(TxtSchedStart, w.schedStart);
    setDate(TxtSchedComp, w.schedComp);
    TxtDollar->setText(shownNumber(w.dollars));
    TxtHours->setText(shownNumber(w.hours));
    TxtSpec->setText(shownText(w.specialTerms));
    TxtQuanToProd->setText(shownNumber(w.cones));
    TxtQuanProd->setText(shownNumber(w.producedCones));
    TxtQuanReject->setText(shownNumber(w.rejectedCones));
    TxtQuanToProdCH->setText(shownNumber(w.cheeses));
    TxtQuanProdCH->setText(shownNumber(w.producedCheeses));
    TxtQuanRejectCH->setText(shownNumber(w.rejectedCheeses));
    TxtMaterial->setText(shownText(w.material));
    TxtFastness->setText(shownText(w.fastness));
    TxtOil->setText(shownText(w.oil));
    TxtQtyOrder->setText(shownText(w.qtyOrder));
    TxtPoId->setText(shownText(w.poId));
    // The shown values are read back from the boxes, not copied from the row. A memo cuts a text
    // longer than its limit, and compared with the uncut column that would pass for a change by
    // the planner.
    shownDescription_ = TxtDesc->toPlainText();
    shownSchedStart_ = dateOf(TxtSchedStart);
    shownSchedComp_ = dateOf(TxtSchedComp);
    // As a save reads the box; a stored figure no box can hold is refused by the save.
    shownCheeses_ = util::readQuantity(TxtQuanToProdCH->text()).value_or(0);
}

void PlannedBoxes::addIdRow(QWidget* parent, QGridLayout* g, int& row) {
    TxtWorkEffortID = lineEdit(parent, "TxtWorkEffortID", 7);
    TxtAssignTo = lineEdit(parent, "TxtAssignTo");
    core::holdsColumn(*TxtAssignTo, QStringLiteral("SWorkEffortPartyAssignment"), QStringLiteral("PartyID"));
    CmdBrowseAssignTo = pushButton(parent, "CmdBrowseAssignTo", "&Select");
    addLabelled(g, row, "Work Effort ID", TxtWorkEffortID, 0);
    addLabelled(g, row, "Asign To", TxtAssignTo, 2);
    g->addWidget(CmdBrowseAssignTo, row, 4, Qt::AlignLeft);
    ++row;
}

void PlannedBoxes::addQuantityRow(QWidget* parent, QGridLayout* g, int& row) {
    TxtQuanToProd = lineEdit(parent, "TxtQuanToProd");
    TxtQuanToProdCH = lineEdit(parent, "TxtQuanToProdCH");
    holdsNumberInFull(*TxtQuanToProd);
    holdsNumberInFull(*TxtQuanToProdCH);
    addPairRow(g, row, "Quantiy To Produced(Cones)", TxtQuanToProd, "Quantiy To Produced (CH)",
               TxtQuanToProdCH);
}

void PlannedBoxes::addDateRow(QWidget* parent, QGridLayout* g, int& row, const platform::Clock& clock) {
    TxtSchedStart = datePicker(parent, "TxtSchedStart", clock);
    TxtSchedComp = datePicker(parent, "TxtSchedComp", clock);
    addPairRow(g, row, "Sched Start Date", TxtSchedStart, "Sched Comp Date", TxtSchedComp);
}

void PlannedBoxes::addPoRow(QWidget* parent, QGridLayout* g, int& row) {
    TxtPoId = lineEdit(parent, "TxtPoId");
    core::holdsColumn(*TxtPoId, QStringLiteral("SWorkEffort"), QStringLiteral("CorespondingPoid"));
    Command1 = pushButton(parent, "Command1", "...");
    Command1->setToolTip(QStringLiteral("PO Number"));
    addRowOf(g, row, "PO Number", {TxtPoId, Command1});
    ++row;
}

void PlannedBoxes::addQtyOrderRow(QWidget* parent, QGridLayout* g, int& row, bool editableUnit) {
    TxtQtyOrder = lineEdit(parent, "TxtQtyOrder");
    core::holdsColumn(*TxtQtyOrder, QStringLiteral("SWorkEffort"), QStringLiteral("QtyOrder"));
    CboSatuan = new QComboBox(parent);
    CboSatuan->setObjectName(QStringLiteral("CboSatuan"));
    CboSatuan->setEditable(editableUnit);
    CboSatuan->addItems({QStringLiteral("Cones"), QStringLiteral("CH")});
    // Adding items to an empty combo box selects the first one. Clearing the choice keeps "Cones"
    // from being saved as a unit that nobody picked.
    CboSatuan->setCurrentIndex(-1);
    addRowOf(g, row, "Qty Order", {TxtQtyOrder, CboSatuan});
    ++row;
}

void PlannedBoxes::addFastnessRow(QWidget* parent, QGridLayout* g, int& row, const char* oilName) {
    TxtFastness = lineEdit(parent, "TxtFastness");
    TxtOil = lineEdit(parent, oilName);
    // Texts of up to a hundred characters: each on a row of its own, taking its room.
    core::holdsColumn(*TxtFastness, QStringLiteral("SWorkEffort"), QStringLiteral("Fastness"));
    core::holdsColumn(*TxtOil, QStringLiteral("SWorkEffort"), QStringLiteral("Oil"));
    // The row number is used first and then moved on, so the two boxes land on consecutive rows.
    addRowOf(g, row++, "Fastness", {TxtFastness});
    addRowOf(g, row++, "OIL", {TxtOil});
}

// These boxes are children of the window though they stay hidden: findChild() reaches them, so a
// picker's answer can fill them, and boxInput() reads them like the others.
void PlannedBoxes::addHiddenBoxes(QWidget* parent) {
    auto hidden = [parent](const char* name) { return hiddenBox(parent, name); };
    const QString workEffort = QStringLiteral("SWorkEffort");
    TxtName = hidden("TxtName");
    core::holdsColumn(*TxtName, workEffort, QStringLiteral("Name"));
    TxtFixedAsset = hidden("TxtFixedAsset");
    core::holdsColumn(*TxtFixedAsset, workEffort, QStringLiteral("FIXEDASSETIDREPAIRED"));
    TxtSpec = hidden("TxtSpec");
    core::holdsColumn(*TxtSpec, workEffort, QStringLiteral("SpecialTerms"));
    TxtSpec->setEnabled(false);
    TxtQuanProd = hidden("TxtQuanProd");
    TxtQuanReject = hidden("TxtQuanReject");
    TxtQuanProdCH = hidden("TxtQuanProdCH");
    TxtQuanRejectCH = hidden("TxtQuanRejectCH");
    TxtInvAss = hidden("TxtInvAss");
    core::holdsColumn(*TxtInvAss, QStringLiteral("SWorkEffortInventoryAssignment"),
                      QStringLiteral("InventoryItemID"));
    TxtHours = hidden("TxtHours");
    TxtDollar = hidden("TxtDollar");
    for (QLineEdit* e : {TxtQuanProd, TxtQuanReject, TxtQuanProdCH, TxtQuanRejectCH, TxtHours, TxtDollar})
        holdsNumberInFull(*e);
}

// Call this once the rows stand. The buttons and pickers connected here come from addIdRow(),
// addDateRow() and addPoRow(), and CmdBrowseFixedAss from the window itself. The handlers keep
// references to ctx and form, so both must outlive the connections.
void PlannedBoxes::connectPickers(core::AppContext& ctx, QWidget& form, int fixedAssetRequest) {
    platform::connectGuarded(TxtSchedStart, &QDateTimeEdit::dateChanged, &form, [this](const QDate& d) {
        // A start of 1 March gives a completion of 8 March. Emptying the start sets it to kNoDate,
        // and without the test the completion would then become 8 January 1900.
        if (d != kNoDate) TxtSchedComp->setDate(d.addDays(7));
    });
    platform::connectGuarded(CmdBrowseAssignTo, &QPushButton::clicked, &form,
                             [&ctx, &form] { askParty(ctx, form); });
    platform::connectGuarded(CmdBrowseFixedAss, &QPushButton::clicked, &form,
                             [&ctx, &form, fixedAssetRequest] { askMachine(ctx, form, fixedAssetRequest); });
    platform::connectGuarded(Command1, &QPushButton::clicked, &form, [&ctx] {
        if (platform::Form* p = ctx.windows.form(QStringLiteral("FrmBrowsePO"))) {
            // The preset goes in before the modal call, so it is in place by the time the picker
            // is shown.
            p->presetVariable("FormRequest", 3);
            ctx.windows.showModal(p);
        }
    });
}

std::optional<ConeWeights> PlannedBoxes::showProduct(db::Database& db, QLineEdit* conId) {
    const QString id = TxtProductID->text();
    // A shorter text is an id still being typed, so it costs no query. Fastness is emptied along
    // with the descriptors, which is why a caller that fills a stored fastness must do so after
    // setting the product. The list may contain a null conId, hence the test inside the loop.
    if (id.size() < 8) {
        for (QLineEdit* e : {TxtProColor, TxtProCount, TxtProGrps, TxtProLenght, TxtFastness, conId})
            if (e) e->clear();
        return std::nullopt;
    }
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT Grup, Panjang, Color, jenis, ConID, Berat, Chis FROM SProduct WHERE ProductID = ?"),
        {id});
    if (r.empty()) return std::nullopt;
    showDescriptors(r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString(),
                    r.at(0, 3).toString());
    if (conId) conId->setText(r.at(0, 4).toString());
    // The indexes follow the order of the SELECT list, with Berat at 5 and Chis at 6; a column put
    // in ahead of them shifts both.
    return coneWeights(r.at(0, 5).toDouble(), r.at(0, 6).toDouble());
}

// The id box is left alone, so idCheck() can call this from that box's own change signal. The
// product is cleared ahead of the cheeses on purpose: its change can run the window's product
// look-up, which writes the cheeses again while cones still stand in their box, and the later
// clear removes them.
void PlannedBoxes::clearBoxes() {
    // The hidden boxes too: nothing of a work effort shown before goes into the next one.
    for (QLineEdit* e : {TxtFixedAss, TxtProductID, TxtQuanProd, TxtQuanReject, TxtQuanToProd, TxtQuanProdCH,
                         TxtQuanRejectCH, TxtQuanToProdCH, TxtSpec, TxtMaterial, TxtFastness, TxtOil,
                         TxtQtyOrder, TxtPoId, TxtName, TxtFixedAsset, TxtInvAss, TxtHours, TxtDollar})
        e->clear();
    // Unset means no stored work effort is shown, which differs from one shown with an empty
    // description or 0 cheeses.
    shownDescription_.reset();
    shownSchedStart_.reset();
    shownSchedComp_.reset();
    shownCheeses_.reset();
    TxtDesc->clear();
    controls::setDate(*TxtSchedStart, {});
    controls::setDate(*TxtSchedComp, {});
}

} // namespace planning
