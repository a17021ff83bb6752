/*
 * Lets a clerk make an invoice from a D.O or edit a stored one, shows its lines with total, VAT
 * and total due, and hands the result to the save functions. The opener sets Aksi ("tambah" for
 * new, "ed" for edit) and the values that go with it before the window loads, because onLoad and
 * the first onActivate read them. A change of the D.O number drives the rest: lookUp checks it,
 * showLines refills the grid and lines_, and Total computes from lines_ and prices_. Those two
 * members, with invoice_, are also what save passes on as the state the clerk confirmed. A refused
 * save writes its message and shows the stored data again, so the clerk can go on from there.
 */
#include "invoicing/FrmInvoice.h"
#include "controls/DateBox.h"
#include "db/BadValue.h"

#include "controls/ButtonEx.h"
#include "invoicing/FrmSOrderItemDetails2.h"
#include "lookup/Lookup.h"
#include "platform/WindowShape.h"
#include "sales/ResultGrid.h"
#include "util/DateTexts.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace invoicing {

namespace {

const QString kConfirm = QStringLiteral("Confirm");
// The 30 here is wording only. The test is tooLateAfterDeliveryOrder, so a change of the allowance
// has to be made in both places.
const QString kTooLate = QStringLiteral("Invoice date should not be more than 30 days from D.O date");

// The limit also cuts text that code puts in with setText, so a stored value longer than maxLength
// would be shown, and later saved, shortened.
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    auto* e = sales::named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

QDateTimeEdit* when(QWidget* parent, const char* name, const platform::Clock& clock) {
    return controls::dateBox(parent, name, clock, {.format = QStringLiteral("dd/MM/yyyy HH:mm")});
}

// A name is given only to labels whose text is set later; fixed captions go without one.
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

FrmInvoice::FrmInvoice(core::AppContext& ctx) : ctx_(ctx) {}

// Builds all widgets first, then connects them, then puts in the starting values. The slots use
// the model, the labels and the buttons, so they must exist before a signal can fire, and the
// starting values must come after the connections because setting the D.O number is what loads its
// lines.
void FrmInvoice::onLoad() {
    setWindowTitle(QStringLiteral("Form Invoice"));
    auto* top = new QVBoxLayout(this);
    FraMaster = sales::named(new QGroupBox(QStringLiteral("Invoice"), this), "FraMaster");
    auto* g = new QGridLayout(FraMaster);
    TxtFaktur = box(FraMaster, "TxtFaktur", 1);
    TxtNoFaktur = box(FraMaster, "TxtNoFaktur", 10);
    // The clerk can't type the number: it comes from proposeNumber, from the stored invoice, or
    // from the save.
    TxtNoFaktur->setEnabled(false);
    TxtTglSrtJln = when(FraMaster, "TxtTglSrtJln", ctx_.clock);
    TxtTglJthTmp = when(FraMaster, "TxtTglJthTmp", ctx_.clock);
    // The limit of 8 matches the length at which lookUpUnchecked starts its full check. With a
    // lower limit here that check would never run.
    TxtNoSuratJln = box(FraMaster, "TxtNoSuratJln", 8);
    TxtCustID = box(FraMaster, "TxtCustID", 6);
    Command1 = sales::named(new QPushButton(QStringLiteral("..."), FraMaster), "Command1");
    TxtTglFaktur = when(FraMaster, "TxtTglFaktur", ctx_.clock);
    TxtValuta = box(FraMaster, "TxtValuta", 1);
    LblValuta = label(FraMaster, QString(), "LblValuta");
    platform::holdsValuesOf(*LblValuta, 6); // the currency's name: "Rupiah", "USD", "Yen"
    TxtKurs = box(FraMaster, "TxtKurs", 20);
    // Stays closed until currencyChanged meets a currency that takes a rate.
    TxtKurs->setEnabled(false);
    TxtPajakBM = box(FraMaster, "TxtPajakBM", 1);
    CmdSimpan = sales::named(new controls::ButtonEx(QStringLiteral("Simpan"), FraMaster), "CmdSimpan");
    CmdSimpan->setMinimumHeight(28);

    // What serves a box (its hint, its "...") stands right beside it.
    auto beside = [&](QWidget* box, QWidget* server, int row, int column) {
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(server);
        g->addLayout(line, row, column, 1, 2);
    };
    g->addWidget(label(FraMaster, QStringLiteral("Invoice")), 0, 0);
    beside(TxtFaktur, label(FraMaster, QStringLiteral("[ Y/N ]")), 0, 1);
    g->addWidget(label(FraMaster, QStringLiteral("Invoice Number")), 0, 3);
    g->addWidget(TxtNoFaktur, 0, 4);
    g->addWidget(label(FraMaster, QStringLiteral("D.O Date")), 1, 0);
    g->addWidget(TxtTglSrtJln, 1, 1, 1, 2);
    g->addWidget(label(FraMaster, QStringLiteral("Due Date")), 1, 3);
    g->addWidget(TxtTglJthTmp, 1, 4);
    g->addWidget(label(FraMaster, QStringLiteral("D.O Number")), 2, 0);
    g->addWidget(TxtNoSuratJln, 2, 1, 1, 2);
    g->addWidget(label(FraMaster, QStringLiteral("Customer ID")), 2, 3);
    beside(TxtCustID, Command1, 2, 4);
    g->addWidget(label(FraMaster, QStringLiteral("Invoice Date")), 3, 0);
    g->addWidget(TxtTglFaktur, 3, 1, 1, 2);
    g->addWidget(label(FraMaster, QStringLiteral("Currency")), 3, 3);
    g->addWidget(TxtValuta, 3, 4);
    g->addWidget(LblValuta, 3, 5);
    g->addWidget(label(FraMaster, QStringLiteral("Dollar currency")), 4, 0);
    g->addWidget(TxtKurs, 4, 1, 1, 2);
    g->addWidget(label(FraMaster, QStringLiteral("Luxury tax")), 4, 3);
    beside(TxtPajakBM, label(FraMaster, QStringLiteral("[ Y/N ]")), 4, 4);
    g->addWidget(CmdSimpan, 5, 4);
    top->addWidget(FraMaster);

    auto* frame2 = sales::named(new QGroupBox(QStringLiteral("Order"), this), "Frame2");
    auto* o = new QGridLayout(frame2);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(frame2, model_);
    CmdEdit = sales::named(new QPushButton(QStringLiteral("edit"), frame2), "CmdEdit");
    // Opened by lookUpUnchecked once a D.O has been found; until then there is no line to edit.
    CmdEdit->setEnabled(false);
    LblTotal = label(frame2, QString(), "LblTotal");
    LblVat = label(frame2, QString(), "LblVat");
    LblTotalDue = label(frame2, QString(), "LblTotalDue");
    LblHarVal = label(frame2, QStringLiteral("Rp"), "LblHarVal");
    LblHarVal2 = label(frame2, QStringLiteral("Rp"), "LblHarVal2");
    LblHarVal3 = label(frame2, QStringLiteral("Rp"), "LblHarVal3");
    for (QLabel* l : {LblTotal, LblVat, LblTotalDue}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::holdsValuesOf(*l, 20); // an amount of NUMERIC(19,4), plain, with all its decimals
    }
    // The currency's sign ("Rp.", "$", "Y") before each amount.
    for (QLabel* l : {LblHarVal, LblHarVal2, LblHarVal3})
        platform::holdsValuesOf(*l, 3);
    o->addWidget(DataGrid1, 0, 0, 1, 4);
    // The lines' list takes the spare width; the totals' amounts below it keep
    // their width beside their currency's sign.
    o->setColumnStretch(3, 1);
    o->addWidget(label(frame2, QStringLiteral("F3 = Edit")), 1, 0);
    o->addWidget(CmdEdit, 1, 3, Qt::AlignLeft);
    o->addWidget(label(frame2, QStringLiteral("Total          : ")), 2, 1);
    o->addWidget(LblHarVal, 2, 2);
    o->addWidget(LblTotal, 2, 3, Qt::AlignLeft);
    o->addWidget(label(frame2, QStringLiteral("Vat 10%     : ")), 3, 1);
    o->addWidget(LblHarVal2, 3, 2);
    o->addWidget(LblVat, 3, 3, Qt::AlignLeft);
    o->addWidget(label(frame2, QStringLiteral("Total Due  : ")), 4, 1);
    o->addWidget(LblHarVal3, 4, 2);
    o->addWidget(LblTotalDue, 4, 3, Qt::AlignLeft);
    top->addWidget(frame2);
    resize(760, 620);

    // textChanged fires for setText as well as for typing, so these four slots also run while the
    // form is being filled by code. The order of the setText calls in fillFromStoredInvoice
    // depends on that.
    connect(TxtNoSuratJln, &QLineEdit::textChanged, this, [this](const QString& t) { lookUp(t); });
    connect(TxtValuta, &QLineEdit::textChanged, this, [this] { currencyChanged(); });
    connect(TxtKurs, &QLineEdit::textChanged, this, [this] { rateChanged(); });
    connect(TxtPajakBM, &QLineEdit::textChanged, this, [this] { Total(); });
    connect(Command1, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 190);
    });
    connect(CmdEdit, &QAbstractButton::clicked, this, [this] { openPriceEditor(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { openPriceEditor(); });
    connect(CmdSimpan, &QAbstractButton::clicked, this, [this] {
        // A refused save leaves the window open with what was typed. A successful one has set
        // SudahSimpan, which keeps onUnload from asking about saving.
        if (save()) unloadForm();
    });

    // The mode is known before the load: a new invoice shows the D.O and its customer.
    TxtTglJthTmp->setDateTime(QDateTime(ctx_.clock.today(), QTime(0, 0)));
    userId_ = ctx_.session.CurrentUserID;
    SudahSimpan = false;
    if (Aksi == QLatin1String("tambah")) {
        // Runs lookUp through textChanged: a full number brings the lines, both dates and the
        // totals before the window is first activated.
        TxtNoSuratJln->setText(NSJ);
        TxtCustID->setText(CustID);
    }
}

// The first activation fills the form, by mode; later ones refresh it. A new invoice gets its
// number proposed again each time, since other users may have taken the earlier one meanwhile.
void FrmInvoice::onActivate() {
    userId_ = ctx_.session.CurrentUserID;
    if (!filled_) {
        // Filled once: later activations (after the price editor or the customer
        // look-up) keep what the user typed and only re-read the lines.
        filled_ = true;
        if (Aksi == QLatin1String("ed"))
            fillFromStoredInvoice();
        else
            proposeNumber();
    } else {
        // Without bound lines there is nothing to refresh, and a half-typed D.O number is left
        // alone.
        if (linesBound_) showLines(TxtNoSuratJln->text());
        if (Aksi == QLatin1String("tambah")) proposeNumber();
    }
    Total();
}

// Shows the number a new invoice would get now. It is not reserved: saveNewInvoice answers with
// the number really used, and save tells the clerk when the two differ. A FakStatus other than
// these two leaves the box as it is.
void FrmInvoice::proposeNumber() {
    if (FakStatus != QLatin1String("standart") && FakStatus != QLatin1String("sederhana")) return;
    const QString no = proposedNumber(ctx_.db, seriesOf(FakStatus), ctx_.clock.today());
    // An empty answer keeps the number held before instead of blanking the box.
    if (!no.isEmpty()) NoFakBaru = no;
    TxtNoFaktur->setText(NoFakBaru);
}

// Reads the invoice into invoice_ and spreads its content over the boxes. invoice_ is kept because
// save hands it over as the state the edit started from. Runs on the first activation of an edit,
// and again when a save finds that the invoice was changed by someone else.
void FrmInvoice::fillFromStoredInvoice() {
    invoice_ = invoiceAsRead(ctx_.db, NoFak);
    const auto c = contentOf(invoice_);
    if (!c) {
        ctx_.ui.message(QStringLiteral("Invoice %1 not found ..").arg(NoFak), QStringLiteral("Error"),
                        platform::Icon::Stop);
        // With the button off, onUnload does not offer to save either.
        CmdSimpan->setEnabled(false);
        return;
    }
    // Setting the D.O number below runs the look-up, which would replace the stored D.O and
    // invoice dates with the one from the lines. The flag holds that off until the boxes are
    // filled.
    keepDates_ = true;
    TxtFaktur->setText(c->faktur);
    TxtNoFaktur->setText(NoFak);
    TxtTglSrtJln->setDateTime(c->tglSrtJln);
    TxtTglJthTmp->setDateTime(c->tglJthTmp);
    TxtCustID->setText(c->custId);
    TxtPajakBM->setText(c->pajakBM);
    TxtTglFaktur->setDateTime(c->tglFaktur);
    // Comes after both dates, because currencyChanged compares them, and before the rate, because
    // rateChanged complains when the currency is empty.
    TxtValuta->setText(c->valuta);
    // setText with an unchanged text emits no textChanged, so on a second fill with the same D.O
    // the lines have to be read directly.
    if (TxtNoSuratJln->text() == c->noSuratJln)
        showLines(c->noSuratJln);
    else
        TxtNoSuratJln->setText(c->noSuratJln);
    TxtKurs->setText(c->kurs ? plainAmount(*c->kurs) : QString());
    keepDates_ = false;
    setWindowTitle(QStringLiteral("Form Invoice ") + QStringLiteral("Reff by ") + reff);
}

// Reads the D.O's lines twice: as a raw result for the grid and as lines_ for the figures, the
// price editor and the save. openPriceEditor takes the grid's row as the index into lines_, so
// both must keep the same order. An unknown or empty number gives an empty grid and no bound
// lines.
void FrmInvoice::showLines(const QString& deliverableId) {
    db::Result r = ctx_.db.query("SELECT * FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No",
                                 {deliverableId});
    lines_ = invoiceLines(ctx_.db, deliverableId);
    // The edit's prices belong to the lines shown; the grid shows them in place of the stored ones.
    std::erase_if(prices_, [this](const auto& p) {
        return std::none_of(lines_.begin(), lines_.end(),
                            [&](const InvoiceLine& l) { return l.no == p.first; });
    });
    const int no = r.column(QStringLiteral("No")), price = r.column(QStringLiteral("Unitprice"));
    // Cells lie row after row in one flat list. With 10 columns and the price in column 4, row 2
    // has its price at 2 * 10 + 4 = 24. A negative column index means the column isn't in the
    // result, and then nothing is replaced.
    for (int row = 0; no >= 0 && price >= 0 && row < r.size(); ++row)
        if (const auto p = prices_.find(r.at(row, no).toLongLong()); p != prices_.end())
            r.cells[size_t(row) * size_t(r.columnCount()) + size_t(price)] = plainAmount(p->second);
    model_->setResult(std::move(r));
    // While this is false, Total leaves the amounts alone and onActivate and showAsStored don't
    // read the lines again.
    linesBound_ = !lines_.empty();
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 0));
}

void FrmInvoice::clearDeliveryOrder() {
    TxtNoSuratJln->clear(); // runs the look-up of the empty text: no lines
    showLines(QString());
}

// Runs at every change of the D.O box, so it must cope with half-typed text. Only a value the
// database rejects as such is answered here; other database errors go on to the caller.
void FrmInvoice::lookUp(const QString& text) {
    try {
        lookUpUnchecked(text);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // A number the database cannot even look for is no D.O.
        ctx_.ui.message(QStringLiteral("D.O number not found .."), QStringLiteral("Error"),
                        platform::Icon::Stop);
        model_->clear();
        lines_.clear();
        linesBound_ = false;
    }
}

// Below 8 characters the text counts as unfinished: the grid shows the lines of exactly that
// number, usually none, and no message appears. So "1234567" only empties the list, and the eighth
// character starts the checks. Deleting one character likewise takes the former D.O's lines off
// the screen.
void FrmInvoice::lookUpUnchecked(const QString& text) {
    if (text.size() < 8) {
        showLines(text);
        return;
    }
    DeliveryOrderLookup r;
    try {
        // An edit names its own invoice, since the D.O it reads is already billed by that one; a
        // new invoice has none to name.
        r = lookUpDeliveryOrder(ctx_.db, text, Aksi == QLatin1String("ed") ? NoFak : QString());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        ctx_.ui.message(QStringLiteral("D.O number not found .."), QStringLiteral("Error"),
                        platform::Icon::Stop);
        return;
    }
    switch (r.kind) {
    case DeliveryOrderLookup::Kind::Cancelled:
        ctx_.ui.message(QStringLiteral("This D.O has been canceled .."), QStringLiteral("Info"),
                        platform::Icon::Stop);
        return;
    case DeliveryOrderLookup::Kind::AlreadyInvoiced:
        tellAlreadyInvoiced(*r.other);
        // Emptying the box runs lookUp again inside this call, so lines_ has changed by the time
        // it returns. That is why these cases leave at once.
        clearDeliveryOrder();
        return;
    case DeliveryOrderLookup::Kind::NoLines:
        ctx_.ui.message(QStringLiteral("D.O number not found .."), QStringLiteral("Error"),
                        platform::Icon::Stop);
        clearDeliveryOrder();
        TxtNoSuratJln->setFocus();
        return;
    case DeliveryOrderLookup::Kind::Found:
        break;
    }
    showLines(text);
    if (!keepDates_) {
        // Both boxes get the same value from the first line, so a new invoice starts with equal
        // dates and save asks about a difference only after one has been changed.
        TxtTglSrtJln->setDateTime(lines_.front().tglCetak);
        TxtTglFaktur->setDateTime(lines_.front().tglCetak);
    }
    Total();
    CmdSimpan->setEnabled(true);
    CmdEdit->setEnabled(true);
    DataGrid1->setEnabled(true);
}

void FrmInvoice::tellAlreadyInvoiced(const ExistingInvoice& e) {
    ctx_.ui.message(alreadyInvoicedText(e), QStringLiteral("Perhatian"), platform::Icon::Exclamation);
}

// Computes from the lines held in memory, with the edit's prices in place of the stored ones, and
// does not query the database. The text of the luxury tax box goes into the figures too, which is
// why a change there runs this. Figures without a VAT leave that label empty.
void FrmInvoice::Total() {
    if (!linesBound_) return;
    const Figures f = figuresOf(withPrices(lines_, prices_), TxtPajakBM->text());
    LblTotal->setText(plainAmount(f.total));
    LblVat->setText(f.vat ? plainAmount(*f.vat) : QString());
    LblTotalDue->setText(plainAmount(f.totalDue));
}

// Sets the currency's name and the sign before the three amounts, and opens or closes the rate
// box. When the invoice date is too late it stops after the message, and name, signs and rate box
// stay as they were.
void FrmInvoice::currencyChanged() {
    if (tooLateAfterDeliveryOrder(controls::dateTimeOf(*TxtTglSrtJln), controls::dateTimeOf(*TxtTglFaktur))) {
        ctx_.ui.message(kTooLate, QStringLiteral("ATTENTION"), platform::Icon::Stop);
        return;
    }
    const Currency c = currencyOf(TxtValuta->text());
    LblValuta->setText(c.name);
    for (QLabel* l : {LblHarVal, LblHarVal2, LblHarVal3})
        l->setText(c.sign);
    TxtKurs->setEnabled(c.rate); // a rate typed before stays and is saved
}

// Only warns and moves the focus; the typed rate stays in its box.
void FrmInvoice::rateChanged() {
    if (!TxtValuta->text().isEmpty()) return;
    ctx_.ui.message(QStringLiteral("You must fill currency"), QStringLiteral("ATTENTION"),
                    platform::Icon::Stop);
    TxtValuta->setFocus();
}

// Opens the editor on the current line and waits for it to close. For an edit of an invoice, the
// new price comes back through priceTaken and is kept in prices_ until save hands it to
// saveInvoiceEdit, so closing without saving drops it.
void FrmInvoice::openPriceEditor() {
    if (lines_.empty()) {
        Total();
        return;
    }
    const QModelIndex cur = DataGrid1->currentIndex();
    const InvoiceLine& line =
        lines_.at(size_t(cur.isValid() ? std::min(cur.row(), int(lines_.size()) - 1) : 0));
    if (auto* ed = ctx_.windows.form<FrmSOrderItemDetails2>(QStringLiteral("FrmSOrderItemDetails2"))) {
        // line refers into lines_, which showLines replaces when this window is activated again.
        // Its values are therefore taken before showModal and not used afterwards.
        ed->LineNo = line.no;
        ed->DeliverID = line.deliverableId;
        ed->ProductID = line.productId;
        ed->Reff = reff;
        if (Aksi == QLatin1String("ed")) {
            ed->Invoice = NoFak;
            // A price taken earlier in this edit is not stored yet, so the editor has to be told
            // of it.
            if (const auto held = prices_.find(line.no); held != prices_.end()) ed->Held = held->second;
            connect(ed, &FrmSOrderItemDetails2::priceTaken, this,
                    [this](qint64 lineNo, const db::Money& price) { prices_[lineNo] = price; });
        }
        ctx_.windows.showModal(ed);
    }
    // The editor has written the line: read the lines again and recompute.
    const int row = cur.isValid() ? cur.row() : 0;
    showLines(TxtNoSuratJln->text());
    if (row < model_->rowCount()) DataGrid1->setCurrentIndex(model_->index(row, 0));
    Total();
}

InvoiceHeader FrmInvoice::header() const {
    InvoiceHeader h;
    h.faktur = TxtFaktur->text();
    h.tglSrtJln = controls::dateTimeOf(*TxtTglSrtJln);
    h.tglJthTmp = controls::dateTimeOf(*TxtTglJthTmp);
    h.custId = TxtCustID->text();
    h.pajakBM = TxtPajakBM->text();
    h.tglFaktur = controls::dateTimeOf(*TxtTglFaktur);
    h.valuta = TxtValuta->text();
    // Passed on as typed. A text that is no number of 0 or more comes back from the save as
    // BadRate.
    h.kurs = TxtKurs->text();
    h.noSuratJln = TxtNoSuratJln->text();
    return h;
}

// Returns true only when the invoice has been written. Checks and questions come first, from the
// D.O number to the dates, and each can end the attempt with nothing stored. After that the save
// functions decide, and any refusal ends in showAsStored.
bool FrmInvoice::save() {
    using platform::Answer;
    using platform::Buttons;
    using platform::Icon;
    if (TxtNoSuratJln->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must fill D.O number .."), kConfirm, Icon::Information);
        return false;
    }
    // Brings the amounts up to date before the clerk is asked to confirm them.
    Total();
    if (ctx_.ui.message(QStringLiteral("Data is correct ...?"), kConfirm, Icon::Stop, Buttons::YesNo) !=
        Answer::Yes)
        return false;
    const bool isNew = Aksi == QLatin1String("tambah");
    // onUnload clears Aksi, so a form that has been closed saves nothing.
    if (!isNew && Aksi != QLatin1String("ed")) return false;
    if (tooLateAfterDeliveryOrder(controls::dateTimeOf(*TxtTglSrtJln), controls::dateTimeOf(*TxtTglFaktur))) {
        ctx_.ui.message(kTooLate, QStringLiteral("ATTENTION"), Icon::Stop);
        return false;
    }
    // Asked for a new invoice only; an edit may keep differing dates without a question.
    if (isNew && controls::dateTimeOf(*TxtTglFaktur) != controls::dateTimeOf(*TxtTglSrtJln) &&
        ctx_.ui.message(QStringLiteral("Invoice date not the same as D.O date, Continue....?"), kConfirm,
                        Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    // The figures the clerk has just confirmed are those of these lines (with
    // the edit's prices): the save stores them or nothing.
    AsConfirmed confirmed;
    confirmed.lines = lines_;
    confirmed.invoice = invoice_;
    SaveOutcome o;
    try {
        o = isNew ? saveNewInvoice(ctx_.db, header(), seriesOf(FakStatus), ctx_.clock.today(), userId_,
                                   confirmed)
                  : saveInvoiceEdit(ctx_.db, NoFak, header(), reff, userId_, ctx_.clock.now(), confirmed,
                                    prices_);
    } catch (const InvoiceError&) {
        // Another user billed the D.O between the checks and the insert.
        if (auto other =
                invoiceBillingDeliveryOrder(ctx_.db, TxtNoSuratJln->text(), isNew ? QString() : NoFak))
            tellAlreadyInvoiced(*other);
        showAsStored();
        return false;
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("The invoice could not be saved, nothing was written. Please try again ..")),
            QStringLiteral("Error"), Icon::Stop);
        showAsStored();
        return false;
    }
    if (o.kind != SaveOutcome::Kind::Saved) {
        // Another user's change is shown as it is stored, without the edit's prices.
        if (o.kind == SaveOutcome::Kind::ChangedMeanwhile ||
            o.kind == SaveOutcome::Kind::LinesChangedMeanwhile)
            prices_.clear();
        // Comes before showAsStored because for ChangedMeanwhile it fills the form again, D.O
        // number included, and the lines must then be read for that number.
        tellOutcome(o);
        showAsStored();
        return false;
    }
    SudahSimpan = true;
    emit invoiceSaved();
    // The box still holds the proposal: if it shows 12 and the save answers 13, the message names
    // both. The box must not be overwritten before this.
    if (isNew && o.noFaktur != TxtNoFaktur->text())
        ctx_.ui.message(
            QStringLiteral("Invoice number %1 has been taken by another user; this invoice is saved as %2.")
                .arg(TxtNoFaktur->text(), o.noFaktur),
            QStringLiteral("Info"), Icon::Information);
    TxtNoFaktur->setText(o.noFaktur);
    return true;
}

// Gives the message for each way a save can be refused. Some cases do more: NotFound turns the
// save button off, BadRate moves the focus to the rate, and ChangedMeanwhile reloads the invoice.
// The switch has no default, so a compiler can warn when a new kind is not handled.
void FrmInvoice::tellOutcome(const SaveOutcome& o) {
    using K = SaveOutcome::Kind;
    using platform::Icon;
    switch (o.kind) {
    case K::Saved:
        return;
    case K::NoDeliveryOrder:
        ctx_.ui.message(QStringLiteral("You must fill D.O number .."), kConfirm, Icon::Information);
        return;
    case K::NoLines:
        ctx_.ui.message(QStringLiteral("D.O number not found .."), QStringLiteral("Error"), Icon::Stop);
        return;
    case K::Cancelled:
        ctx_.ui.message(QStringLiteral("This D.O has been canceled .."), QStringLiteral("Info"), Icon::Stop);
        return;
    case K::TooLate:
        ctx_.ui.message(kTooLate, QStringLiteral("ATTENTION"), Icon::Stop);
        return;
    case K::CustomerDiffers:
        ctx_.ui.message(QStringLiteral("Customer code not same, cannot save..."), QStringLiteral("Error"),
                        Icon::Stop);
        return;
    case K::AlreadyInvoiced:
        tellAlreadyInvoiced(*o.other);
        return;
    case K::SeriesUsedUp:
        ctx_.ui.message(QStringLiteral("No invoice number is left in this year's series, cannot save..."),
                        QStringLiteral("Error"), Icon::Stop);
        return;
    case K::NotFound:
        ctx_.ui.message(QStringLiteral("Invoice %1 not found, cannot save...").arg(NoFak),
                        QStringLiteral("Error"), Icon::Stop);
        CmdSimpan->setEnabled(false); // as when it is not found on opening: nothing left to save
        return;
    case K::BadRate:
        ctx_.ui.message(QStringLiteral("Dollar currency must be a number of 0 or more .."),
                        QStringLiteral("ATTENTION"), Icon::Stop);
        TxtKurs->setFocus();
        return;
    case K::ChangedMeanwhile:
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this invoice"), false),
                        QStringLiteral("ATTENTION"), Icon::Stop);
        // Also renews invoice_, so the next save starts from the invoice as it is now. save has
        // already emptied prices_, so no price of the old edit is laid over the new lines.
        fillFromStoredInvoice();
        return;
    case K::LinesChangedMeanwhile:
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this D.O"), false),
                        QStringLiteral("ATTENTION"), Icon::Stop);
        return;
    }
}

// After a refused save: the lines and figures as they are stored now, and for
// a new invoice the number it would get now.
void FrmInvoice::showAsStored() {
    if (linesBound_) showLines(TxtNoSuratJln->text());
    Total();
    if (Aksi == QLatin1String("tambah")) proposeNumber();
}

// Offers to save only while the save button is enabled; it is off when the edited invoice could
// not be found. Closing goes on in every case, even when the save is refused.
bool FrmInvoice::onUnload() {
    if (CmdSimpan->isEnabled()) {
        // The window closes whatever that save answers.
        if (!SudahSimpan && ctx_.ui.message(QStringLiteral("Do you want to save before close the form"),
                                            QStringLiteral("Mirta Warning"), platform::Icon::Exclamation,
                                            platform::Buttons::YesNo) == platform::Answer::Yes)
            (void)save();
        // Must follow the save, which refuses to run without a mode.
        Aksi.clear();
    }
    return true;
}

} // namespace invoicing
