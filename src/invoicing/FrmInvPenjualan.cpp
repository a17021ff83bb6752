/*
 * Shows the invoice register in a grid with the details of the current invoice, and starts adding,
 * editing, deleting, finding and printing from there. The shared state is the list in model_, the
 * position row_ and the search text findFrom_. A new list goes in through setList, which ends in
 * moveTo, and moveTo refreshes the boxes through showCurrent and FakturTpl. The commands read the
 * invoice from those boxes, so row_ must not change without moveTo. Adding and editing happen in a
 * modal FrmInvoice, whose invoiceSaved signal decides whether the list is read again.
 */
#include "invoicing/FrmInvPenjualan.h"
#include "db/BadValue.h"

#include "admin/Frm_PswdInside_Label.h"
#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "invoicing/FrmInvoice.h"
#include "invoicing/InvoicePostings.h"
#include "sales/ResultGrid.h"
#include "util/DateTexts.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace invoicing {

namespace {

// Column positions in the result of invoiceRegister. They index the model's cells and choose the
// hidden columns, so their order must match that query's columns.
enum Col { NoFaktur, TglFaktur, KD_Cust, Perusahaan, Valuta, Faktur, Total, Kurs, TotalDue, NoSuratJln };

// "#,##0" and "#,##0.00" in the machine's number settings: an exact figure (its
// decimal text) rounded once, half away from zero as the prints round it, grouped
// by thousands with the machine's group separator and its decimal separator
// before the decimals. In the C settings "1,234,567.50", in Indonesian "1.234.567,50".
QString grouped(const QString& exact, int decimals) {
    const QLocale machine;
    QString s = util::decimalText(exact, decimals);
    const bool neg = s.startsWith(QLatin1Char('-'));
    // The sign is set aside while the digits are grouped; left in place, "-123456" would gain a
    // separator right after the minus.
    if (neg) s.remove(0, 1);
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (decimals > 0) {
        if (dot < 0) {
            dot = s.size();
            s += QLatin1Char('.');
        }
        // Fills up the missing decimals: "1234567.5" with two decimals has one digit after the
        // point and gets one zero.
        s += QString(decimals - (s.size() - dot - 1), QLatin1Char('0'));
        s.replace(dot, 1, machine.decimalPoint());
    } else {
        dot = s.size();
    }
    // Works from the right, so an insertion does not shift the positions still to come. For
    // "1234567.50" the separators go in at 4 and then at 1; a number of three digits gets none.
    for (qsizetype i = dot - 3; i > 0; i -= 3)
        s.insert(i, machine.groupSeparator());
    return neg ? QLatin1Char('-') + s : s;
}

// Null and blank mean that there is no figure, and the box stays empty. A stored 0 is a figure and
// is shown.
std::optional<db::Money> amount(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return db::Money::fromVariant(v);
}

controls::ButtonEx* button(QWidget* parent, const QString& caption, const char* name) {
    auto* b = sales::named(new controls::ButtonEx(caption, parent), name);
    b->setMinimumHeight(28);
    return b;
}

} // namespace

// Only keeps the context. The widgets are made in onLoad, so the other methods depend on it having
// run.
FrmInvPenjualan::FrmInvPenjualan(core::AppContext& ctx) : ctx_(ctx) {}

void FrmInvPenjualan::onLoad() {
    setWindowTitle(QStringLiteral("Form Invoice"));
    auto* top = new QVBoxLayout(this);
    auto* menu = sales::named(new QMenuBar(this), "MenuBar");
    QMenu* rep = menu->addMenu(QStringLiteral("&Report"));
    rep->setObjectName(QStringLiteral("MnuReport"));
    struct Entry {
        const char* name;
        const char* caption;
        const char* proses;
        bool separatorAfter;
    };
    const Entry entries[] = {
        {"MnuInvHarRup", "Invoice Harian Rupiah dan USD", "HarianRp", false},
        {"MnuInvHarRpSaja", "Invoice Harian Rupiah", "HarianRpSaja", true},
        {"MnuInvoiceBulananRp", "Invoice &Bulanan Rupiah dan USD", "BulananRp", false},
        {"MnuInvoiceBulananRpSaja", "Invoice Bulanan Rupiah", "BulananRpSaja", true},
        {"MnuInvUSDHarianBulanan", "Invoice USD Harian/Bulanan", "BulananUSD Harian/Bulanan", true},
        {"MnuInvHarRupY", "Invoice Harian Rupiah Pajak", "HarianRpY", false},
        {"MnuInvHarRupN", "Invoice Harian Rupiah Tanpa Pajak", "HarianRpN", false},
        {"MnuInvoiceBulananRpY", "Invoice Bulanan Rupiah Pajak", "BulananRpY", false},
        {"MnuInvoiceBulananRpN", "Invoice Bulanan Rupiah Tanpa Pajak", "BulananRpN", true},
    };
    for (const Entry& e : entries) {
        QAction* a = rep->addAction(QLatin1String(e.caption));
        a->setObjectName(QLatin1String(e.name));
        // The lambda keeps its own copy of this text, because the entries are gone by the time the
        // menu is used. The text reaches FrmInvLaporan unchanged as its Proses, so it is a key and
        // not a caption.
        const QString proses = QLatin1String(e.proses);
        connect(a, &QAction::triggered, this, [this, proses] { openReport(proses); });
        if (e.separatorAfter) rep->addSeparator();
    }
    QAction* receipt = rep->addAction(QStringLiteral("&Tanda Terima"));
    receipt->setObjectName(QStringLiteral("MnuTandaTerima"));
    // Unlike the entries above, this prints the current invoice directly. The action is not in
    // needRow_, so it can be chosen with an empty list, and planPrint then receives an empty
    // CurrentInvoice.
    connect(receipt, &QAction::triggered, this, [this] { print(InvoicePrint::Receipt); });
    top->setMenuBar(menu);

    Framaster = sales::named(new QGroupBox(QStringLiteral("Sales"), this), "Framaster");
    auto* g = new QGridLayout(Framaster);
    auto ro = [this](const char* name) {
        auto* e = sales::named(new QLineEdit(Framaster), name);
        e->setReadOnly(true);
        return e;
    };
    auto lbl = [this](const char* name) { return sales::named(new QLabel(Framaster), name); };
    LblFak = lbl("LblFak");
    LblPjk = lbl("LblPjk");
    TxtCustID = ro("TxtCustID");
    TxtCustName = ro("TxtCustName");
    TxtValuta = ro("TxtValuta");
    TxtNoFaktur = ro("TxtNoFaktur");
    // Hidden but in use: openEdit and del take the invoice number from this box, and current takes
    // the delivery order number from TxtSJ.
    TxtNoFaktur->hide();
    TxtSJ = ro("TxtSJ");
    TxtSJ->hide();
    Label16 = lbl("Label16");
    Label12 = lbl("Label12");
    Label14 = lbl("Label14");
    Label15 = lbl("Label15");
    Label8 = lbl("Label8");
    Label13 = lbl("Label13");
    // What each shows, whichever invoice is current: its number and tax flag,
    // its customer, the currency's name ("Rupiah", "US $" or the code as
    // stored), the rate, DPP and PPN as grouped amounts, and the total and the
    // amount due in dollars with their cents ("$ 9,999,999,999,999.99").
    core::holdsColumn(*LblFak, QStringLiteral("SalesInvoice"), QStringLiteral("NoFaktur"));
    core::holdsColumn(*TxtNoFaktur, QStringLiteral("SalesInvoice"), QStringLiteral("NoFaktur"));
    core::holdsColumn(*LblPjk, QStringLiteral("SalesInvoice"), QStringLiteral("Faktur"));
    core::holdsColumn(*TxtSJ, QStringLiteral("SalesInvoice"), QStringLiteral("NoSuratJln"));
    core::holdsColumn(*TxtCustID, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    core::holdsColumn(*TxtCustName, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    platform::holdsValuesOf(*TxtValuta, 6);
    for (QLabel* l : {Label12, Label14, Label15})
        platform::holdsFigure(*l, platform::Figure::Amount);
    // For the longest amount the sign and space take 2 characters, 13 digits with 4 separators 17,
    // and the point with the cents 3, which makes 22.
    for (QLabel* l : {Label8, Label13})
        platform::holdsValuesOf(*l, 22);
    // The total with its cents, of 14 digits ("99,999,999,999,999.99"), in
    // digits wider than the font's average character.
    platform::holdsValuesOf(*Label16, 24);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(Framaster, model_);
    g->addWidget(new QLabel(QStringLiteral("Invoice            :"), Framaster), 0, 0);
    g->addWidget(LblFak, 0, 1);
    g->addWidget(LblPjk, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Customer ID        :"), Framaster), 1, 0);
    g->addWidget(TxtCustID, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Customer Name  :  "), Framaster), 2, 0);
    g->addWidget(TxtCustName, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Currency         :"), Framaster), 3, 0);
    g->addWidget(TxtValuta, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Total                :"), Framaster), 4, 0);
    g->addWidget(Label16, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Curr"), Framaster), 1, 4);
    g->addWidget(Label12, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("DPP"), Framaster), 2, 4);
    g->addWidget(Label14, 2, 5);
    g->addWidget(Label8, 2, 6);
    g->addWidget(new QLabel(QStringLiteral("PPN"), Framaster), 3, 4);
    g->addWidget(Label15, 3, 5);
    g->addWidget(Label13, 3, 6);
    g->addWidget(DataGrid1, 5, 0, 1, 7);
    // The list takes the spare width, right of the amounts above it; the
    // customer's name takes its share in its last column, which holds the
    // rest of its width past the invoice number and its flag.
    g->setColumnStretch(6, 1);
    g->setColumnStretch(3, 1);
    g->addWidget(TxtNoFaktur, 6, 0);
    g->addWidget(TxtSJ, 6, 1);
    top->addWidget(Framaster);

    auto* allowance = new QHBoxLayout;
    Lbl_Reff = sales::named(new QLabel(this), "Lbl_Reff");
    // The two boxes are the edit allowance itself, not just its display: edit reads its counts
    // back from them. Starting equal, at 0 and 0, they make the first edit ask for access.
    Txt_For = sales::named(new QLineEdit(QStringLiteral("0"), this), "Txt_For");
    Txt_To = sales::named(new QLineEdit(QStringLiteral("0"), this), "Txt_To");
    core::holdsColumn(*Lbl_Reff, QStringLiteral("TblUser"), QStringLiteral("UserID"));
    for (QLineEdit* e : {Txt_For, Txt_To}) {
        e->setReadOnly(true);
        platform::holdsValuesOf(*e, 5); // a count of edits
    }
    allowance->addWidget(new QLabel(QStringLiteral("Reff"), this));
    allowance->addWidget(Lbl_Reff);
    allowance->addWidget(new QLabel(QStringLiteral("For"), this));
    allowance->addWidget(Txt_For);
    allowance->addWidget(new QLabel(QStringLiteral("To"), this));
    allowance->addWidget(Txt_To);
    allowance->addStretch();
    top->addLayout(allowance);

    auto* nav = new QHBoxLayout;
    auto* CmdFirst = sales::named(new QPushButton(QStringLiteral("|<"), this), "CmdFirst");
    auto* CmdPrev = sales::named(new QPushButton(QStringLiteral("<"), this), "CmdPrev");
    auto* CmdNext = sales::named(new QPushButton(QStringLiteral(">"), this), "CmdNext");
    auto* CmdLast = sales::named(new QPushButton(QStringLiteral(">|"), this), "CmdLast");
    auto* CmdAdd = button(this, QStringLiteral("Add"), "CmdAdd");
    auto* CmdEdit = button(this, QStringLiteral("Edit"), "CmdEdit");
    auto* CmdDel = button(this, QStringLiteral("Delete"), "CmdDel");
    cmdFind = button(this, QStringLiteral("Find"), "cmdFind");
    auto* CmdExit = button(this, QStringLiteral("Quit"), "CmdExit");
    for (QWidget* w : std::initializer_list<QWidget*>{CmdFirst, CmdPrev, CmdNext, CmdLast, CmdAdd, CmdEdit,
                                                      CmdDel, cmdFind, CmdExit})
        nav->addWidget(w);
    top->addLayout(nav);
    auto* prints = new QHBoxLayout;
    auto* cmdPrintInv = button(this, QStringLiteral("Print Invoice"), "cmdPrintInv");
    auto* CmdInvPajak = button(this, QStringLiteral("Faktur Standar"), "CmdInvPajak");
    auto* CmdInvPajakSdh = button(this, QStringLiteral("Faktur Sederhana"), "CmdInvPajakSdh");
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrintInv, CmdInvPajak, CmdInvPajakSdh})
        prints->addWidget(w);
    prints->addStretch();
    top->addLayout(prints);
    // These act on a current invoice, so setList disables them when the list is empty. Add, Find
    // and Quit stay out, so that an empty register can still be filled, searched or closed.
    needRow_ = {CmdFirst, CmdPrev,     CmdNext,     CmdLast,       CmdEdit,
                CmdDel,   cmdPrintInv, CmdInvPajak, CmdInvPajakSdh};
    resize(900, 640);

    connect(CmdFirst, &QAbstractButton::clicked, this, [this] { moveTo(0); });
    // This step and the next stop at the ends of the list: from row 0 it stays on 0, and in a list
    // of 5 the next step from row 4 stays on 4.
    connect(CmdPrev, &QAbstractButton::clicked, this, [this] { moveTo(std::max(0, row_ - 1)); });
    connect(CmdNext, &QAbstractButton::clicked, this,
            [this] { moveTo(std::min(model_->rowCount() - 1, row_ + 1)); });
    connect(CmdLast, &QAbstractButton::clicked, this, [this] { moveTo(model_->rowCount() - 1); });
    connect(CmdAdd, &QAbstractButton::clicked, this, [this] { add(); });
    connect(CmdEdit, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(CmdDel, &QAbstractButton::clicked, this, [this] { del(); });
    connect(cmdFind, &QAbstractButton::clicked, this, [this] { find(); });
    connect(CmdExit, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    connect(cmdPrintInv, &QAbstractButton::clicked, this, [this] { print(InvoicePrint::Invoice); });
    connect(CmdInvPajak, &QAbstractButton::clicked, this, [this] { print(InvoicePrint::StandardTax); });
    connect(CmdInvPajakSdh, &QAbstractButton::clicked, this, [this] { print(InvoicePrint::SimplifiedTax); });
    // Lets eventFilter see the keys pressed while the Find button has the focus.
    cmdFind->installEventFilter(this);

    // Browsing only: the list and its boxes move through navigation and Find.
    Framaster->setEnabled(false);
    // Has to come last, since it fills the model, the grid, the boxes and the buttons made above.
    reload();
}

void FrmInvPenjualan::reload() {
    // Forgetting the search makes later re-reads after a save or a conflict fetch the whole
    // register too.
    findFrom_.reset();
    setList(invoiceRegister(ctx_.db));
}

// The invoice form, modal. Only a save re-reads the list, and then the list the user had
// (a Find list stays a Find list); closing the form without saving leaves the register as it was.
void FrmInvPenjualan::showInvoice(FrmInvoice* f) {
    bool saved = false;
    const auto c = connect(f, &FrmInvoice::invoiceSaved, this, [&saved] { saved = true; });
    ctx_.windows.showModal(f);
    // The lambda refers to the local variable saved, so the connection must not outlive this call.
    disconnect(c);
    if (!saved) return;
    db::Result r = invoiceRegister(ctx_.db, findFrom_);
    // The saved change may have taken the last match out of the Find list; the whole register is
    // then shown in place of an empty list.
    if (r.empty() && findFrom_) {
        reload();
        return;
    }
    setList(std::move(r));
}

void FrmInvPenjualan::setList(db::Result r) {
    model_->setResult(std::move(r));
    if (model_->rowCount() > 0) {
        DataGrid1->setColumnHidden(KD_Cust, true);
        DataGrid1->setColumnHidden(Perusahaan, true);
        // The rest of the invoice as read, for the delete to compare.
        for (int c = NoSuratJln + 1; c < model_->columnCount(); ++c)
            DataGrid1->setColumnHidden(c, true);
    }
    for (QAbstractButton* b : needRow_)
        b->setEnabled(model_->rowCount() > 0);
    // A new list starts at its first row. For an empty one, -1 makes hasCurrent false, and
    // showCurrent writes empty texts.
    moveTo(model_->rowCount() > 0 ? 0 : -1);
}

// The upper bound covers the moment when the list has been replaced by a shorter one and row_
// still holds the old position.
bool FrmInvPenjualan::hasCurrent() const {
    return row_ >= 0 && row_ < model_->rowCount();
}

void FrmInvPenjualan::moveTo(int row) {
    // Set before anything else, because the grid, showCurrent and FakturTpl all take the row from
    // it.
    row_ = row;
    if (hasCurrent()) DataGrid1->setCurrentIndex(model_->index(row_, 0));
    showCurrent();
    FakturTpl();
}

void FrmInvPenjualan::showCurrent() {
    auto cell = [this](int c) { return hasCurrent() ? model_->cell(row_, c) : QVariant(); };
    LblFak->setText(cell(NoFaktur).toString());
    TxtNoFaktur->setText(cell(NoFaktur).toString());
    TxtCustID->setText(cell(KD_Cust).toString());
    TxtCustName->setText(cell(Perusahaan).toString());
    TxtValuta->setText(registerCurrencyName(cell(Valuta).toString()));
    TxtSJ->setText(cell(NoSuratJln).toString());
    // No figure of the invoice shown before stays beside this one, also when one
    // of this row's figures cannot be read (past the range: refused, not shown).
    for (QLabel* l : {Label16, Label12, Label14, Label15, Label8, Label13})
        l->clear();
    const auto total = amount(cell(Total));
    const auto kurs = amount(cell(Kurs));
    const auto due = amount(cell(TotalDue));
    // DPP and PPN as the tax invoice prints them: the exact products, rounded once.
    const QString tenth = QStringLiteral("0.1");
    if (total) Label16->setText(grouped(total->toString(), 2));
    if (kurs) Label12->setText(QStringLiteral("Rp ") + grouped(kurs->toString(), 0));
    // Both figures need the total and the rate; if one is missing, both boxes stay empty. PPN is
    // multiplied out from the total and not taken from the rounded DPP: a total of 100.30 at a
    // rate of 15 is 1,504.5, shown as 1,505, and its PPN of 150.45 is shown as 150, where a tenth
    // of 1,505 would round to 151.
    if (total && kurs) {
        Label14->setText(QStringLiteral("Rp ") +
                         grouped(util::productText({total->toString(), kurs->toString()}, 0), 0));
        Label15->setText(QStringLiteral("Rp ") +
                         grouped(util::productText({total->toString(), kurs->toString(), tenth}, 0), 0));
    }
    // The dollar figures depend on TotalDue alone, so they appear without a rate as well. An
    // amount due of 1,234.55 gives a tax of 123.455, shown as 123.46.
    if (due) {
        Label8->setText(QStringLiteral("$ ") + grouped(due->toString(), 2));
        Label13->setText(QStringLiteral("$ ") + grouped(util::productText({due->toString(), tenth}, 2), 2));
    }
}

void FrmInvPenjualan::FakturTpl() {
    if (!hasCurrent()) return;
    // Only a Y, in either case, is shown as the tax flag; another value, such as N, leaves the
    // label empty.
    LblPjk->setText(model_->cell(row_, Faktur).toString().toUpper() == QLatin1String("Y")
                        ? QStringLiteral("Y")
                        : QString());
}

CurrentInvoice FrmInvPenjualan::current() const {
    if (!hasCurrent()) return {};
    // The currency comes from the model, because TxtValuta shows the name made by
    // registerCurrencyName and not the stored code. The other texts are as showCurrent wrote them.
    return {LblFak->text(), TxtCustID->text(), TxtSJ->text(), model_->cell(row_, Valuta).toString()};
}

void FrmInvPenjualan::add() {
    // Cancelling the question gives an empty number, which goes through the same check as a typed
    // one.
    const QString doNo = ctx_.ui.input(QStringLiteral("Masukan No Surat Jalan .."), QStringLiteral("Mirta"))
                             .value_or(QString());
    NewInvoiceCheck c;
    try {
        c = checkNewInvoice(ctx_.db, doNo);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // A number the database cannot take as a value is answered like a D.O without lines.
        c.kind = NewInvoiceCheck::Kind::NoLines;
    }
    if (c.kind == NewInvoiceCheck::Kind::NoLines) {
        ctx_.ui.message(QStringLiteral("No Surat Jalan Tidak ada.."), QStringLiteral("Error"),
                        platform::Icon::Stop);
        return;
    }
    if (c.kind == NewInvoiceCheck::Kind::AlreadyInvoiced) {
        // This branch reads c.other without testing it, so checkNewInvoice must set it whenever it
        // reports AlreadyInvoiced.
        ctx_.ui.message(QStringLiteral("Surat Jalan ini sudah dibuat Invoice.\r\nNo. Invoice  = ") +
                            c.other->noFaktur + QStringLiteral("\r\nTgl. Invoice = ") +
                            util::shownDate(c.other->tglFaktur, QStringLiteral("dd/MMM/yyyy")) +
                            QStringLiteral("\r\nUser         = ") + c.other->userName,
                        QStringLiteral("Perhatian"), platform::Icon::Exclamation);
        return;
    }
    if (auto* f = ctx_.windows.form<FrmInvoice>(QStringLiteral("FrmInvoice"))) {
        // The fields are the form's input and are set before it is shown. Aksi names the task:
        // "tambah" here, "ed" in openEdit.
        f->FakStatus = c.fakStatus;
        f->NSJ = doNo;
        f->CustID = c.custId;
        f->Aksi = QStringLiteral("tambah");
        showInvoice(f);
    }
}

// One grant of access covers several openings: Txt_For holds the number granted and Txt_To the
// number used. With a grant of 3 the first edit sets them to 3 and 1, the next two raise Txt_To to
// 2 and 3, and the fourth finds them equal and asks again. The allowance belongs to the window, so
// moving to another invoice does not reset it.
void FrmInvPenjualan::edit() {
    if (!hasCurrent()) return;
    const qint64 to = Txt_To->text().toLongLong();
    const qint64 forCount = Txt_For->text().toLongLong();
    if (to < forCount) {
        // Counted before the form opens, so closing it without saving uses up one edit too.
        Txt_To->setText(QString::number(to + 1));
        openEdit();
        return;
    }
    if (to > forCount) return;
    const auto grant = core::askAccess(ctx_, QStringLiteral("Invoice"), core::kInvoiceAccessCaption);
    // Without a grant, or with a count below 1, the counts and the user in Lbl_Reff stay as they
    // were.
    if (!grant || grant->count < 1) return;
    Txt_For->setText(QString::number(grant->count));
    Txt_To->setText(QStringLiteral("1"));
    Lbl_Reff->setText(grant->userId);
    openEdit();
}

void FrmInvPenjualan::openEdit() {
    const QString no = TxtNoFaktur->text();
    if (auto* f = ctx_.windows.form<FrmInvoice>(QStringLiteral("FrmInvoice"))) {
        // The user ID from the grant goes along with each edit made under it.
        f->reff = Lbl_Reff->text();
        f->Aksi = QStringLiteral("ed");
        f->NoFak = no;
        showInvoice(f);
    }
}

void FrmInvPenjualan::del() {
    if (!hasCurrent()) return;
    const QString no = TxtNoFaktur->text();
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to Delete Record with No.Faktur ") + no, {},
                        platform::Icon::Question, platform::Buttons::YesNo) == platform::Answer::Yes) {
        try {
            // Gone already: nothing left to delete.
            if (deleteInvoice(ctx_.db, no, registerRowAsRead(model_->result(), row_)).kind ==
                DeleteOutcome::Kind::ChangedMeanwhile) {
                ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("invoice ") + no, false), {},
                                platform::Icon::Exclamation);
                // Returns before the reload below, so that a Find list is kept and the user sees
                // the invoice that was refused.
                showAsStored(no);
                return;
            }
        } catch (const db::Error& dbError) {
            ctx_.ui.message(
                db::clerkMessage(dbError,
                                 QStringLiteral("The invoice could not be deleted, please try again ..")),
                QStringLiteral("Error"), platform::Icon::Stop);
        }
    }
    // Reached after a deletion, after the answer No and after a database error alike: a Find list
    // ends here, and the first invoice becomes current.
    reload();
}

// The list the user had, read again, with the invoice current as it is stored now.
void FrmInvPenjualan::showAsStored(const QString& noFaktur) {
    // setList has already made the first row current; that row stays current when the invoice is
    // no longer in the list.
    setList(invoiceRegister(ctx_.db, findFrom_));
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->cell(r, NoFaktur).toString() == noFaktur) {
            moveTo(r);
            return;
        }
}

void FrmInvPenjualan::find() {
    const QString answer =
        ctx_.ui.input(QStringLiteral("Input the ID you want to search !"), QStringLiteral("Mirta Search"))
            .value_or(QString());
    // An empty answer or a cancelled question leaves the list and the current invoice alone.
    if (answer.isEmpty()) {
        FakturTpl();
        return;
    }
    // Stays empty when the read is refused as a bad value, so that case ends in the same message
    // as a search without a match.
    db::Result r;
    try {
        r = invoiceRegister(ctx_.db, answer);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // An answer the database cannot even compare finds nothing.
    }
    if (r.empty()) {
        ctx_.ui.message(QStringLiteral("Data not Found !"), {}, platform::Icon::Stop);
        // A search without a match also ends an earlier Find list.
        reload();
        return;
    }
    // Remembered only once rows were found, so that showInvoice and showAsStored can read the same
    // list again.
    findFrom_ = answer;
    setList(std::move(r));
}

// planPrint decides from the current invoice and the kind of print, and gives back either a
// refusal to explain or a request to run. Nothing is printed after a refusal or a failed read.
void FrmInvPenjualan::print(InvoicePrint what) {
    PrintPlan p;
    try {
        p = planPrint(ctx_.db, what, current());
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(dbError, QStringLiteral("The invoice could not be read, please try again ..")),
            QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (p.refusal != PrintPlan::Refusal::None) {
        using R = PrintPlan::Refusal;
        const PrintMessage m = refusalMessage(p.refusal);
        const platform::Icon icon =
            p.refusal == R::UseSimplified || p.refusal == R::UseStandard       ? platform::Icon::Exclamation
            : p.refusal == R::CancelledInvoice || p.refusal == R::CancelledTax ? platform::Icon::Stop
                                                                               : platform::Icon::Information;
        ctx_.ui.message(m.text, m.title, icon);
        return;
    }
    (void)ctx_.reports.runReport(p.request); // the print is the command's last step
}

void FrmInvPenjualan::openReport(const QString& proses) {
    if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmInvLaporan"))) {
        // Set before the modal call, so that the window has its report key when it is shown.
        f->presetVariable("Proses", proses);
        ctx_.windows.showModal(f);
    }
}

bool FrmInvPenjualan::filterEvent(QObject* o, QEvent* e) {
    if (o == cmdFind && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9) {
        print(InvoicePrint::QuickTax);
        // Ends the key press here, so the button does not receive it; other events go on to the
        // base class.
        return true;
    }
    return platform::Form::filterEvent(o, e);
}

} // namespace invoicing
