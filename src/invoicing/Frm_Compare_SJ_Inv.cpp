/*
 * Brings a D.O, its invoice and its sales order together in one window and records the outcome.
 * go() drives the look-ups, which pass the D.O, invoice and PO numbers to one another through the
 * text boxes, so their order matters. save() then stores what the look-ups left in the boxes and
 * in the date and amount members, provided the D.O number is still the one last looked up. Widgets
 * of the other variant stay null, which is why the code asks admin_ before touching them.
 */
#include "invoicing/Frm_Compare_SJ_Inv.h"
#include "controls/Holds.h"
#include "platform/ControlWidths.h"
#include "platform/WindowShape.h"

#include "invoicing/Comparison.h"
#include "invoicing/InvoicePostings.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace invoicing {

namespace {

const QString kInformation = QStringLiteral("Information");
const QString kAttention = QStringLiteral("ATTENTION");

} // namespace

CompareWindow::CompareWindow(core::AppContext& ctx, bool admin) : ctx_(ctx), admin_(admin) {}

// Lays out both variants on one grid. The shared boxes take rows 0 to 6 and the remark row 7, and
// the fixed row numbers for the list and the invoice panel below count on that.
void CompareWindow::onLoad() {
    setWindowTitle(admin_ ? QStringLiteral("Compare Sj & Invoice For Admin")
                          : QStringLiteral("Compare Sj & Invoice"));
    auto* g = new QGridLayout(this);
    int row = 0;
    // Builds a captioned box and moves row on. A read-only box is disabled altogether, which keeps
    // the user out while setText still fills it.
    auto boxRow = [&](const char* name, const QString& caption, bool readOnly) {
        auto* b = sales::named(new QLineEdit(this), name);
        b->setEnabled(!readOnly);
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(b, row++, 1);
        return b;
    };
    Txt_Deliver = boxRow("Txt_Deliver", QStringLiteral("D.O Number"), false);
    Txt_Cust = boxRow("Txt_Cust", QStringLiteral("Customer Name"), true);
    Txt_DoDate = boxRow("Txt_DoDate", QStringLiteral("D.O Date"), true);
    Txt_PO = boxRow("Txt_PO", QStringLiteral("PO"), true);
    // Open from the start for the administrator. In the plain window it stays disabled unless
    // onActivate() finds the check mode.
    Txt_InvNum = boxRow("Txt_InvNum", QStringLiteral("Invoice Number"), !admin_);
    Txt_InvDate = boxRow("Txt_InvDate", QStringLiteral("Invoice Date"), true);
    Txt_Dpp = boxRow("Txt_Dpp", QStringLiteral("DPP"), true);
    // Each box as wide as its column's values: a customer's name, a PO, a date with its time, an amount.
    for (auto [b, length] : {std::pair{Txt_Deliver, 8}, std::pair{Txt_Cust, 50}, std::pair{Txt_DoDate, 20},
                             std::pair{Txt_PO, 50}, std::pair{Txt_InvNum, 10}, std::pair{Txt_InvDate, 20},
                             std::pair{Txt_Dpp, 20}})
        platform::holdsValuesOf(*b, length);
    auto* Label8 = sales::named(new QLabel(QStringLiteral("Remark"), this), "Label8");
    Combo1 = sales::named(new QComboBox(this), "Combo1");
    // save() stores just the first character of the chosen text, so an item must begin with its
    // own one-character code.
    Combo1->addItems(
        {QStringLiteral("1 Tidak diakui di PC"), QStringLiteral("2 Tidak diakui di Sales/Marketing")});
    // No remark is preselected, so save() can tell that the user has not chosen one.
    Combo1->setCurrentIndex(-1);
    g->addWidget(Label8, row, 0);
    g->addWidget(Combo1, row++, 1);

    auto* info = new QGroupBox(QStringLiteral("INFO :"), this);
    auto* il = new QVBoxLayout(info);
    Label10 = sales::named(new QLabel(info), "Label10");
    Label11 = sales::named(new QLabel(info), "Label11");
    Label12 = sales::named(new QLabel(info), "Label12");
    for (QLabel* l : {Label10, Label11, Label12})
        il->addWidget(l);
    // Each a caption joined to the order's values: the customer's code and
    // company, the PO, the user who entered it.
    platform::holdsValuesOf(*Label10, 20 + 6 + 1 + 150);
    // The first number in these sums is the length of the caption: "Input SO(No PO) : " has 18
    // characters, and 50 are left for the value. A caption changed in information() needs its
    // number changed here.
    platform::holdsValuesOf(*Label11, 18 + 50);
    platform::holdsValuesOf(*Label12, 23 + 50);
    // The row is set aside now and filled further down, because the two variants give the info box
    // different neighbours.
    const int infoRow = row++;

    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    // The D.O's lines come with GO: a product, its quantity and, but for the
    // administrator, its price.
    QList<platform::ColumnShape> lines{
        {QStringLiteral("ProductID"), platform::sampleValue(platform::ValueKind::Code, 8)},
        {QStringLiteral("Quantity"), platform::sampleValue(platform::ValueKind::Number)}};
    // Must agree with linesLookUp(), which asks for prices under the same condition.
    if (!admin_)
        lines.push_back({QStringLiteral("UnitPrice"), platform::sampleValue(platform::ValueKind::Number)});
    platform::reserveColumns(*DataGrid1, lines);
    g->addWidget(DataGrid1, 0, 2, 8, 2);
    // The lines' list takes the spare width, right of the boxes and their captions.
    g->setColumnStretch(3, 1);

    if (admin_) {
        Label13 = sales::named(new QLabel(this), "Label13");
        Label13->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        platform::holdsFigure(*Label13, platform::Figure::Quantity); // the lines' quantities summed
        // The sum stands right of the info, under the lines; the info takes
        // the row's spare width, and the sum keeps its room while it blinks.
        platform::keepsRoomWhileHidden(*Label13);
        auto* infoLine = new QHBoxLayout;
        infoLine->addWidget(info, 1);
        infoLine->addWidget(Label13);
        g->addLayout(infoLine, infoRow, 0, 1, 4);
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        // Each tick flips the label's visibility, so at 300 ms the sum is shown and hidden in
        // turn.
        connect(Timer1, &QTimer::timeout, this, [this] { Label13->setVisible(!Label13->isVisible()); });
        Timer1->start(300);
        // These hidden boxes carry the customer codes of the D.O and the invoice from the look-ups
        // to the consistency check in go().
        Txt_KdCustSJ = sales::named(new QLineEdit(this), "Txt_KdCustSJ");
        Txt_KdCustInv = sales::named(new QLineEdit(this), "Txt_KdCustInv");
        Txt_KdCustSJ->hide();
        Txt_KdCustInv->hide();
        for (QLineEdit* b : {Txt_KdCustSJ, Txt_KdCustInv})
            core::holdsColumn(*b, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
        Txt_Reason = sales::named(new QPlainTextEdit(this), "Txt_Reason");
        // Tab moves on to the next control instead of typing a tab into the reason.
        Txt_Reason->setTabChangesFocus(true);
        Txt_Reason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Txt_Reason->setMaximumHeight(90);
        g->addWidget(Txt_Reason, row++, 0, 1, 4);
        Txt_QtyID = boxRow("Txt_QtyID", QStringLiteral("VurID"), false);
        core::holdsColumn(*Txt_QtyID, QStringLiteral("SalesInvoice"), QStringLiteral("Qty"));
        auto* c = sales::named(new QPushButton(QStringLiteral("C"), this), "TarveloButton4");
        c->setEnabled(false);
        // The button stands right beside the quantity it serves.
        g->removeWidget(Txt_QtyID);
        auto* qty = new QHBoxLayout;
        qty->addWidget(Txt_QtyID);
        qty->addWidget(c);
        // boxRow has already moved row on, so row - 1 is the row where the caption stands.
        g->addLayout(qty, row - 1, 1);
    } else {
        g->addWidget(info, infoRow, 0, 1, 2);
        // The invoice as stored, beside the comparison.
        auto* panel = new QGroupBox(this);
        auto* pl = new QGridLayout(panel);
        int r = 0;
        // Each entry joins the member to set, its object name and its caption. The position in the
        // list also decides place and width, so reordering the entries means revising the index
        // test below.
        for (auto [box, name, caption] :
             {std::tuple{&Txt_Faktur, "Txt_Faktur", "Tx Inv"},
              std::tuple{&Txt_TglSrtJln, "Txt_TglSrtJln", "D.O date"},
              std::tuple{&Txt_TglJthTmp, "Txt_TglJthTmp", "Due date"},
              std::tuple{&Txt_Valuta, "Txt_Valuta", "Valuta"}, std::tuple{&Txt_Pbm, "Txt_Pbm", "PBM"},
              std::tuple{&Txt_Kurs, "Txt_Kurs", "Kurs"}, std::tuple{&Txt_CustID, "Txt_CustID", "CustID"}}) {
            *box = sales::named(new QLineEdit(panel), name);
            (*box)->setReadOnly(true);
            platform::holdsValuesOf(**box,
                                    r == 1 || r == 2 || r == 5 ? 20 : 8); // the dates and the rate, codes
            // Two boxes to a row, each with its caption on the left: entry 5 lands in row 2, with
            // the caption in column 2 and the box in column 3.
            pl->addWidget(new QLabel(QLatin1String(caption), panel), r / 2, (r % 2) * 2);
            pl->addWidget(*box, r / 2, (r % 2) * 2 + 1);
            ++r;
        }
        pl->setRowStretch(pl->rowCount(), 1); // the boxes at the panel's top
        g->addWidget(panel, 8, 2, 2, 2);
    }

    auto* buttons = new QHBoxLayout;
    auto* goButton = sales::named(new QPushButton(QStringLiteral("GO"), this), "TarveloButton1");
    auto* saveButton = sales::named(new QPushButton(QStringLiteral("Save"), this), "TarveloButton2");
    auto* report = sales::named(new QPushButton(QStringLiteral("View Report"), this), "TarveloButton3");
    for (QPushButton* b : {goButton, saveButton, report})
        buttons->addWidget(b);
    // In the plain window row is 9 here, while the invoice panel covers rows 8 and 9. The extra 1
    // puts the buttons in row 10, below the panel.
    g->addLayout(buttons, row + 1, 0, 1, 4);
    resize(980, 560);

    connect(goButton, &QAbstractButton::clicked, this, [this] { go(); });
    connect(saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    connect(report, &QAbstractButton::clicked, this, [this] {
        report::ReportRequest r;
        r.templatePath = QStringLiteral("\\report\\Compare_SJ_INV.rpt");
        r.control = QStringLiteral("CrystalReport1");
        (void)ctx_.reports.runReport(r); // the report service tells when it cannot print
    });
    // The whole number, typed or pasted, or Enter starts the look-up.
    connect(Txt_Deliver, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited reports the user's edits and not setText, so the look-ups can fill this box
        // without starting another search. In check mode the search goes by invoice number, and
        // typing here starts nothing.
        if (t.size() == 8 && !checkMode()) go();
    });
    // Enter also takes a number of another length, which the test for 8 characters above would
    // leave waiting.
    connect(Txt_Deliver, &QLineEdit::returnPressed, this, [this] {
        if (!checkMode()) go();
    });
    // At 10 characters the administrator's window first finds the D.O behind the invoice, while
    // the plain window goes straight to go().
    connect(Txt_InvNum, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() == 10) admin_ ? invoiceNumberLookUp() : go();
    });
    connect(Txt_InvNum, &QLineEdit::returnPressed, this, [this] { admin_ ? invoiceNumberLookUp() : go(); });
}

void CompareWindow::onActivate() {
    // The check mode's caption comes after the load: its invoice number is typed.
    if (checkMode()) Txt_InvNum->setEnabled(true);
}

// The window title is the sole record of this mode, so the text must match to the letter. The
// administrator's window is never in it, whatever its title.
bool CompareWindow::checkMode() const {
    return !admin_ && windowTitle() == QLatin1String("Check Invoice ...");
}

// An invalid date becomes empty text. The administrator's form drops the time, so 5 March 2024 at
// any hour reads "05-03-24", and go() compares the D.O and invoice dates in that form.
QString CompareWindow::shown(const QDateTime& d) const {
    if (!d.isValid()) return {};
    return admin_ ? d.toString(QStringLiteral("dd-MM-yy")) : QLocale().toString(d, QLocale::ShortFormat);
}

// Runs the whole look-up for the number typed. A db::Error from any step ends it with a message,
// and boxes filled before that step keep their new values.
void CompareWindow::go() {
    try {
        // An earlier comparison merely prompts a question here, so the user can look at the D.O
        // again. save() is where a second record is refused.
        const bool seen = checkMode() ? invoiceCompared(ctx_.db, Txt_InvNum->text())
                                      : deliveryOrderCompared(ctx_.db, Txt_Deliver->text());
        if (seen &&
            ctx_.ui.message(QStringLiteral("D.O already in compare, continue ....?"), kAttention,
                            platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        if (checkMode()) {
            // The invoice names its D.O; the rest follows from that.
            invoiceLookUp();
            // invoiceLookUp() empties this box when it finds nothing, so empty text is the sign to
            // stop before the D.O is looked up.
            if (Txt_InvNum->text().isEmpty()) return;
            // The invoice is read a second time because invoiceLookUp() fills the boxes but does
            // not hand back the D.O number.
            const QString doNo = invoiceByNumber(ctx_.db, Txt_InvNum->text()).noSuratJln;
            Txt_Deliver->setText(doNo);
            deliveryOrderLookUp();
        } else {
            deliveryOrderLookUp();
            invoiceLookUp();
        }
        linesLookUp();
        // Set after the look-ups, so a database error in one of them leaves the earlier value.
        // save() compares the D.O box with it.
        lastGo_ = Txt_Deliver->text();
        // Without a PO there is no sales order to look up, nor a customer code to check against.
        if (Txt_PO->text().isEmpty()) return;
        // Has to run before the consistency check, which uses the orderCust_ it sets.
        information();
        if (admin_)
            for (const QString& m :
                 consistencyMessages(Txt_DoDate->text(), Txt_InvDate->text(), Txt_KdCustSJ->text(),
                                     Txt_KdCustInv->text(), orderCust_))
                ctx_.ui.message(m, kAttention, platform::Icon::Information);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kAttention, platform::Icon::Exclamation);
    }
}

// Shows the D.O's date, PO and customer. The date is also kept in doDate_, because save() needs
// the value itself and not the shortened text.
void CompareWindow::deliveryOrderLookUp() {
    const ComparedDeliveryOrder d = compareDeliveryOrder(ctx_.db, Txt_Deliver->text());
    if (!d.found) {
        ctx_.ui.message(QStringLiteral("D.O Number not found /cancel ..."), kInformation,
                        platform::Icon::Information);
        // The stored date goes together with its box, so save() cannot pick up the date of an
        // earlier D.O.
        doDate_ = {};
        for (QLineEdit* b : {Txt_DoDate, Txt_PO, Txt_Cust})
            b->clear();
        return;
    }
    doDate_ = d.date;
    Txt_DoDate->setText(shown(d.date));
    Txt_PO->setText(d.po);
    if (admin_) Txt_KdCustSJ->setText(d.kdCust);
    // The D.O can exist while its customer does not. Date and PO then stay on show, and just the
    // name is cleared.
    if (d.customerFound) {
        Txt_Cust->setText(d.customerName);
        return;
    }
    Txt_Cust->clear();
    if (admin_) {
        // Fills the info labels from the PO set above before the message opens, so the order's
        // customer code can be read beside it.
        information();
        ctx_.ui.message(QStringLiteral("Customer Code for D.O Not Found, Please Check .. !"));
    } else {
        ctx_.ui.message(QStringLiteral("Customer Code not found, Please Check .. !"));
    }
}

// Finds the invoice by its own number in check mode and otherwise by the D.O number. The D.O box
// must therefore be filled first outside check mode.
void CompareWindow::invoiceLookUp() {
    const ComparedInvoice i = checkMode() ? invoiceByNumber(ctx_.db, Txt_InvNum->text())
                                          : invoiceOfDeliveryOrder(ctx_.db, Txt_Deliver->text());
    // A warning only: the look-up goes on with the invoice it was given. The text says 2 for
    // larger counts as well.
    if (i.count >= 2)
        ctx_.ui.message(admin_ ? QStringLiteral("There are 2 invoice numbers ...")
                               : QStringLiteral("There are 2 invoice numbers..."),
                        kInformation, platform::Icon::Information);
    if (i.count == 0) {
        ctx_.ui.message(admin_ ? QStringLiteral("Invoice Number Not Found  ...")
                               : QStringLiteral("Invoice not found  ..."),
                        kInformation, platform::Icon::Information);
        // The kept date and amount are emptied along with the boxes, so a comparison saved without
        // an invoice carries no values from an earlier one.
        invDate_ = {};
        dpp_.reset();
        for (QLineEdit* b : {Txt_InvNum, Txt_InvDate, Txt_Dpp})
            b->clear();
        // The last invoice's customer must not stand in for a missing one.
        if (admin_) Txt_KdCustInv->clear();
        if (!admin_)
            for (QLineEdit* b :
                 {Txt_Faktur, Txt_TglSrtJln, Txt_TglJthTmp, Txt_Valuta, Txt_Pbm, Txt_Kurs, Txt_CustID})
                b->clear();
        return;
    }
    Txt_InvNum->setText(i.noFaktur);
    invDate_ = i.tglFaktur;
    Txt_InvDate->setText(shown(i.tglFaktur));
    // The amount is kept as Money for save(), while the box gets a text form of it.
    dpp_ = i.total;
    Txt_Dpp->setText(plainAmount(i.total));
    // Must return here: the boxes below belong to the plain window's panel and are null for the
    // administrator.
    if (admin_) {
        Txt_KdCustInv->setText(i.custId);
        return;
    }
    Txt_Faktur->setText(i.faktur);
    Txt_TglSrtJln->setText(shown(i.tglSrtJln));
    Txt_TglJthTmp->setText(shown(i.tglJthTmp));
    Txt_Valuta->setText(i.valuta);
    Txt_Pbm->setText(i.pajakBM);
    // A missing rate gives an empty box, which sets it apart from a rate of 0.
    Txt_Kurs->setText(i.kurs ? plainAmount(*i.kurs) : QString());
    Txt_CustID->setText(i.custId);
}

void CompareWindow::linesLookUp() {
    db::Result r = comparedLines(ctx_.db, Txt_Deliver->text(), !admin_);
    // The sum has to be taken before the result is moved into the model on the next line.
    if (admin_) Label13->setText(util::quantityText(quantitySum(r)));
    model_->setResult(std::move(r));
}

void CompareWindow::information() {
    const OrderInformation o = orderInformation(ctx_.db, Txt_PO->text());
    // Taken over before the test for a missing order, so the code of the order looked up before
    // does not linger.
    orderCust_ = o.kdCust;
    if (!o.found) {
        for (QLabel* l : {Label10, Label11, Label12})
            l->clear();
        return;
    }
    Label10->setText(QStringLiteral("Input SO(KD_Cust) : ") + o.kdCust + QLatin1Char('/') + o.perusahaan);
    Label11->setText(QStringLiteral("Input SO(No PO) : ") + o.po);
    Label12->setText(QStringLiteral("Input SO(User Entry) : ") + o.userEntry);
}

// The administrator's way in by invoice number: it finds the D.O number, puts it in its box and
// lets go() do the rest. When nothing is found, the boxes stay as they are.
void CompareWindow::invoiceNumberLookUp() {
    try {
        const ComparedInvoice i = invoiceByNumber(ctx_.db, Txt_InvNum->text());
        if (i.count >= 2)
            ctx_.ui.message(QStringLiteral("There are 2 invoice numbers ..."), kInformation,
                            platform::Icon::Information);
        if (i.count == 0) {
            ctx_.ui.message(QStringLiteral("Invoice number not found  ..."), kInformation,
                            platform::Icon::Information);
            return;
        }
        // The D.O is already in its box, so the look-up and its messages are not repeated.
        if (Txt_Deliver->text() == i.noSuratJln) return;
        Txt_Deliver->setText(i.noSuratJln);
        // setText does not raise textEdited, so go() has to be called here. A number of another
        // length is just put in the box, and the user starts the look-up.
        if (i.noSuratJln.size() == 8) go();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kAttention, platform::Icon::Exclamation);
    }
}

// Records the outcome after three checks: the D.O has no record yet, a remark is chosen, and the
// boxes belong to the number shown. The window is cleared only once the record is stored.
void CompareWindow::save() {
    try {
        if (deliveryOrderCompared(ctx_.db, Txt_Deliver->text())) {
            ctx_.ui.message(QStringLiteral("Sory, to avoid mistake, then the data cannot be save 2 times..."),
                            QStringLiteral("INFORMATION"), platform::Icon::Information);
            return;
        }
        if (Combo1->currentIndex() < 0) {
            ctx_.ui.message(QStringLiteral("Remark must be filled !"), kAttention, platform::Icon::Stop);
            return;
        }
        // If the number is edited after GO, the other boxes still describe the earlier D.O, and
        // saving would mix the two. The test for empty text is needed as well, because after
        // bersih() both the box and lastGo_ are empty and would match.
        if (Txt_Deliver->text().isEmpty() || Txt_Deliver->text() != lastGo_) {
            ctx_.ui.message(QStringLiteral("Press GO for this D.O Number first."), kAttention,
                            platform::Icon::Stop);
            return;
        }
        ComparisonRecord r;
        r.customer = Txt_Cust->text();
        r.delNum = Txt_Deliver->text();
        r.delDate = doDate_;
        r.invNum = Txt_InvNum->text();
        r.invDate = invDate_;
        r.dpp = dpp_;
        // "2 Tidak diakui di Sales/Marketing" is stored as "2".
        r.remark = Combo1->currentText().left(1);
        if (admin_) r.reason = Txt_Reason->toPlainText();
        // The answer given here decides, even though the D.O was checked above: another user may
        // have recorded it in between. A refusal gets the same message as the first check.
        if (!saveComparison(ctx_.db, r, ctx_.clock.now())) {
            ctx_.ui.message(QStringLiteral("Sory, to avoid mistake, then the data cannot be save 2 times..."),
                            QStringLiteral("INFORMATION"), platform::Icon::Information);
            return;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The comparison was not saved: ") + e.message()),
                        kAttention, platform::Icon::Exclamation);
        // Leaves before the window is cleared, so the user can try again without typing everything
        // anew.
        return;
    }
    bersih();
    Txt_Deliver->setFocus();
}

// Empties the boxes and the values kept beside them together. With lastGo_ empty, save() refuses
// until GO has run for another number.
void CompareWindow::bersih() {
    for (QLineEdit* b : {Txt_Deliver, Txt_DoDate, Txt_PO, Txt_Cust, Txt_InvNum, Txt_InvDate, Txt_Dpp})
        b->clear();
    for (QLabel* l : {Label10, Label11, Label12})
        l->clear();
    lastGo_.clear();
    doDate_ = invDate_ = {};
    dpp_.reset();
}

} // namespace invoicing
