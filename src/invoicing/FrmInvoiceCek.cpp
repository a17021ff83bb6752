/*
 * Shows a stored invoice beside the lines of its D.O, and in a second window moves the planned
 * start of listed work efforts to today. The invoice window fills its boxes once at load, then
 * readLines() fetches the lines into model_ and total() works the figures out from those rows, so
 * the amounts come from the lines shown and not from stored totals. The price editor is opened on
 * the selected row, and the lines are read again when the window is next activated. The work
 * effort window passes the rows it listed to the posting, so list() must have run before proses().
 */
#include "invoicing/FrmInvoiceCek.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"
#include "delivery/DeliveryOrders.h"
#include "invoicing/InvoicePostings.h"
#include "invoicing/SalesInvoices.h"
#include "invoicing/WorkEffortStartRepair.h"
#include "platform/ControlWidths.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace invoicing {

// The number is padded to seven digits because the caller finds the highest one in text order,
// where only equal widths sort as numbers do. For example "0000041" gives 42 and so "0000042", and
// an empty table starts at "0000001".
QString checkFormNumber(const QString& highest) {
    if (highest.isEmpty()) return QStringLiteral("0000001");
    const double n = util::leadingNumber(highest);
    // An empty text means that no number can be proposed: 9999999 plus one would need an eighth
    // digit, and a ten-digit number lies above the limit already.
    if (n >= 9999999) return {};
    return QString::number(qint64(n) + 1).rightJustified(7, QLatin1Char('0'));
}

FrmInvoiceCek::FrmInvoiceCek(core::AppContext& ctx) : ctx_(ctx) {}

// Aksi and NoFak must be set before this runs, since the mode is chosen here once. The controls
// are built first, then filled from the invoice; any other Aksi leaves the boxes empty and the
// dates at today.
void FrmInvoiceCek::onLoad() {
    setWindowTitle(QStringLiteral("Form Invoice CEK"));
    auto* outer = new QGridLayout(this);
    auto* FraMaster = sales::named(new QGroupBox(QStringLiteral("Invoice"), this), "FraMaster");
    auto* g = new QGridLayout(FraMaster);
    const QDate today = ctx_.clock.today();
    // Every box made here starts disabled, so the form displays without taking input; currency()
    // later opens the rate box alone. A maxLength of 0 leaves Qt's own limit in place.
    auto text = [&](const char* name, int maxLength) {
        auto* b = sales::named(new QLineEdit(FraMaster), name);
        if (maxLength) b->setMaxLength(maxLength);
        b->setEnabled(false);
        return b;
    };
    TxtFaktur = text("TxtFaktur", 1);
    TxtNoFaktur = text("TxtNoFaktur", 0);
    TxtTglSrtJln = controls::dateBox(FraMaster, "TxtTglSrtJln", ctx_.clock,
                                     {.format = QStringLiteral("dd/MM/yy"), .day = today});
    TxtTglJthTmp = controls::dateBox(FraMaster, "TxtTglJthTmp", ctx_.clock,
                                     {.format = QStringLiteral("dd/MM/yy"), .day = today});
    TxtNoSuratJln = text("TxtNoSuratJln", 8);
    TxtCustID = text("TxtCustID", 6);
    auto* Command1 = sales::named(new QPushButton(QStringLiteral("..."), FraMaster), "Command1");
    Command1->setEnabled(false);
    TxtTglFaktur = controls::dateBox(FraMaster, "TxtTglFaktur", ctx_.clock,
                                     {.format = QStringLiteral("dd/MM/yy"), .day = today});
    TxtValuta = text("TxtValuta", 1);
    LblValuta = sales::named(new QLabel(FraMaster), "LblValuta");
    TxtKurs = text("TxtKurs", 20);
    TxtPajakBM = text("TxtPajakBM", 1);
    core::holdsColumn(*TxtNoFaktur, QStringLiteral("SalesInvoice"), QStringLiteral("NoFaktur"));
    platform::holdsValuesOf(*LblValuta, 6); // the currency's name: "Rupiah", "USD", "Yen"
    int row = 0;
    // Each call takes the next grid row, so the order of the calls is the order on screen. A
    // widget given as beside wins over a hint; with neither, the box stands alone in column 1.
    auto add = [&](const QString& caption, QWidget* w, QWidget* beside = nullptr, const QString& hint = {}) {
        g->addWidget(new QLabel(caption, FraMaster), row, 0);
        if (beside || !hint.isEmpty()) {
            // What serves the box (its "...", its hint, the currency's name) stands right beside it.
            auto* line = new QHBoxLayout;
            line->addWidget(w);
            line->addWidget(beside ? beside : new QLabel(hint, FraMaster));
            g->addLayout(line, row, 1, 1, 2);
        } else {
            g->addWidget(w, row, 1);
        }
        ++row;
    };
    add(QStringLiteral("Invoice"), TxtFaktur, nullptr, QStringLiteral("[ Y/N ]"));
    add(QStringLiteral("Invoice Number"), TxtNoFaktur);
    add(QStringLiteral("D.O Date"), TxtTglSrtJln, nullptr, QStringLiteral("dd/mm/yy"));
    add(QStringLiteral("Due date"), TxtTglJthTmp, nullptr, QStringLiteral("dd/mm/yy"));
    add(QStringLiteral("D.O Number"), TxtNoSuratJln);
    add(QStringLiteral("Customer ID"), TxtCustID, Command1);
    add(QStringLiteral("Invoice Date"), TxtTglFaktur);
    add(QStringLiteral("Currency"), TxtValuta, LblValuta);
    add(QStringLiteral("Dollar Currency"), TxtKurs);
    add(QStringLiteral("Luxury tax"), TxtPajakBM, nullptr, QStringLiteral("[ Y/N ]"));
    outer->addWidget(FraMaster, 0, 0);

    auto* Frame2 = sales::named(new QGroupBox(QStringLiteral("Order"), this), "Frame2");
    auto* f = new QGridLayout(Frame2);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(Frame2, model_);
    f->addWidget(DataGrid1, 0, 0, 1, 4);
    // The lines' list takes the spare width, beside the totals' amounts below it.
    f->setColumnStretch(3, 1);
    auto* CmdEdit = sales::named(new QPushButton(QStringLiteral("&EDIT"), Frame2), "CmdEdit");
    CmdEdit->hide();
    CmdEdit->setEnabled(false);
    f->addWidget(sales::named(new QLabel(QStringLiteral("F3 = Edit"), Frame2), "Label13"), 1, 0);
    int r = 2;
    // The tuples hold the addresses of the label members, so this loop sets the members
    // themselves. It must run before currency() and total(), which write to these labels. The sign
    // reads "Rp" until currency() replaces it.
    for (auto [caption, sign, signName, value, valueName] :
         {std::tuple{"Total          : ", &LblHarVal, "LblHarVal", &LblTotal, "LblTotal"},
          std::tuple{"Vat 10%     : ", &LblHarVal2, "LblHarVal2", &LblVat, "LblVat"},
          std::tuple{"Total Due  : ", &LblHarVal3, "LblHarVal3", &LblTotalDue, "LblTotalDue"}}) {
        *sign = sales::named(new QLabel(QStringLiteral("Rp"), Frame2), signName);
        *value = sales::named(new QLabel(Frame2), valueName);
        (*value)->setAlignment(Qt::AlignRight);
        platform::holdsValuesOf(**sign, 3);   // "Rp.", "$", "Y"
        platform::holdsValuesOf(**value, 20); // an amount of NUMERIC(19,4), plain, with all its decimals
        f->addWidget(new QLabel(QLatin1String(caption), Frame2), r, 1);
        f->addWidget(*sign, r, 2);
        f->addWidget(*value, r, 3, Qt::AlignLeft); // beside its currency's sign
        ++r;
    }
    outer->addWidget(Frame2, 0, 1);
    // The order's lines take the spare width; the invoice's header keeps its own.
    outer->setColumnStretch(1, 1);
    auto* CmdSimpan = sales::named(new QPushButton(QStringLiteral("&Save"), this), "CmdSimpan");
    CmdSimpan->hide();
    CmdSimpan->setEnabled(false);
    outer->addWidget(CmdSimpan, 1, 1, Qt::AlignRight);
    resize(1100, 460);

    // The double-click makes its row the current one, and openPriceEditor() takes the line from
    // there.
    connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] { openPriceEditor(); });

    if (aksi_ == QLatin1String("tambah")) {
        // The save of this mode is reached by no control; the number is shown only.
        TxtNoFaktur->setText(checkFormNumber(
            ctx_.db.value(QStringLiteral("SELECT NoFaktur FROM SalesInvoice ORDER BY NoFaktur DESC LIMIT 1"))
                .toString()));
    } else if (aksi_ == QLatin1String("ed")) {
        const auto c = loadInvoice(ctx_.db, noFak_);
        // Without the invoice the window stays up with blank boxes and today's dates, and no lines
        // are read.
        if (!c) {
            ctx_.ui.message(QStringLiteral("Invoice %1 tidak ditemukan").arg(noFak_),
                            QStringLiteral("PERHATIAN"), platform::Icon::Stop);
            return;
        }
        TxtFaktur->setText(c->faktur);
        TxtNoFaktur->setText(noFak_);
        // A date missing from the invoice leaves the box at today, the day it was built with.
        if (c->tglSrtJln.isValid()) TxtTglSrtJln->setDate(c->tglSrtJln.date());
        if (c->tglJthTmp.isValid()) TxtTglJthTmp->setDate(c->tglJthTmp.date());
        TxtCustID->setText(c->custId);
        TxtPajakBM->setText(c->pajakBM);
        if (c->tglFaktur.isValid()) TxtTglFaktur->setDate(c->tglFaktur.date());
        TxtValuta->setText(c->valuta);
        TxtNoSuratJln->setText(c->noSuratJln);
        // An invoice without a rate shows a blank box rather than a zero.
        TxtKurs->setText(c->kurs ? plainAmount(*c->kurs) : QString());
        // Both calls depend on the boxes filled above: currency() reads the two dates and the
        // currency code, readLines() the D.O number, and total() the luxury tax flag.
        currency();
        readLines();
    }
}

// The length test keeps a new invoice, whose D.O box is empty, from querying at each activation.
void FrmInvoiceCek::onActivate() {
    // Back from the price editor: the lines and figures are read again.
    if (TxtNoSuratJln->text().size() >= 7) readLines();
}

// A failed query throws before setResult() is reached, so the earlier rows stay, and the return
// leaves the figures that belong to them.
void FrmInvoiceCek::readLines() {
    try {
        model_->setResult(
            ctx_.db.query(QStringLiteral("SELECT * FROM SOrderDeliveryDetail WHERE DeliverableID = ? "
                                         "ORDER BY No"),
                          {TxtNoSuratJln->text()}));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("PERHATIAN"), platform::Icon::Stop);
        return;
    }
    total();
}

// Works from the rows model_ already holds and does not query, so a changed price counts only
// after readLines().
void FrmInvoiceCek::total() {
    // The invoice's own figures, from the lines shown (Quantity and Unitprice).
    std::vector<InvoiceLine> lines;
    const db::Result& r = model_->result();
    for (int i = 0; i < r.size(); ++i) {
        InvoiceLine l;
        // The columns are taken by position from a SELECT *, so a change in the table's column
        // order must be followed here and in openPriceEditor(). The price is carried as text,
        // which avoids a detour through a double.
        l.quantity = r.at(i, 5).toDouble();
        l.unitPrice = r.at(i, 8).toString();
        lines.push_back(std::move(l));
    }
    const Figures f = figuresOf(lines, TxtPajakBM->text());
    LblTotal->setText(plainAmount(f.total));
    // The VAT can be absent, and then its label is emptied so that no amount from an earlier run
    // stays behind.
    if (f.vat)
        LblVat->setText(plainAmount(*f.vat));
    else
        LblVat->clear();
    LblTotalDue->setText(plainAmount(f.totalDue));
}

// Sets the currency's name, the sign before the three amounts and whether the rate can be typed,
// all from the one-digit code. A code other than 1, 2 or 3 gives a blank name, "Rp." and a closed
// rate box.
void FrmInvoiceCek::currency() {
    // Exactly 30 days still passes: a D.O of 1 March allows an invoice date of 31 March, while 1
    // April is 31 days and is refused. The return then leaves name, signs and rate box as they
    // were.
    if (controls::dateOf(*TxtTglSrtJln).daysTo(controls::dateOf(*TxtTglFaktur)) > 30) {
        ctx_.ui.message(
            QStringLiteral("Tanggal faktur tidak boleh lebih dari 30 hari dari tanggal surat jalan"),
            QStringLiteral("PERHATIAN"), platform::Icon::Stop);
        return;
    }
    const QString v = TxtValuta->text();
    QString name, sign = QStringLiteral("Rp.");
    if (v == QLatin1String("1")) {
        name = QStringLiteral("Rupiah");
    } else if (v == QLatin1String("2")) {
        name = QStringLiteral("USD");
        sign = QStringLiteral("$");
    } else if (v == QLatin1String("3")) {
        name = QStringLiteral("Yen");
        sign = QStringLiteral("Y");
    }
    TxtKurs->setEnabled(v == QLatin1String("2"));
    LblValuta->setText(name);
    for (QLabel* l : {LblHarVal, LblHarVal2, LblHarVal3})
        l->setText(sign);
}

void FrmInvoiceCek::openPriceEditor() {
    const QModelIndex i = DataGrid1->currentIndex();
    if (model_->rowCount() > 0 && i.isValid()) {
        // The presets must be in place before showModal(), because the editor reads its line by
        // LineNo when it is activated. No Invoice is preset here, and the editor's ok() chooses
        // its way of saving by that.
        if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSOrderItemDetails2"))) {
            // The line by its own key; D.O and product for the record.
            f->presetVariable("LineNo", model_->cell(i.row(), 0).toLongLong());
            f->presetVariable("DeliverID", model_->cell(i.row(), 1).toString());
            f->presetVariable("ProductID", model_->cell(i.row(), 4).toString());
            ctx_.windows.showModal(f);
        }
    }
    total();
}

// ---- CompareDataBase ----------------------------------------------------------------

CompareDataBase::CompareDataBase(core::AppContext& ctx) : ctx_(ctx) {}

// The dates are set while the boxes are built, before their signals are connected, so the list is
// first read by the call at the end, when grid and model exist.
void CompareDataBase::onLoad() {
    setWindowTitle(QStringLiteral("Compare Invoice - D.O"));
    auto* g = new QGridLayout(this);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    g->addWidget(new QLabel(QStringLiteral("Planned from"), this), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("to"), this), 0, 2);
    g->addWidget(DTPicker2, 0, 3);
    model_ = new sales::ResultModel(this);
    grid_ = sales::listGrid(this, model_);
    grid_->setObjectName(QStringLiteral("DataGrid1"));
    platform::reserveColumns(
        *grid_, {{QStringLiteral("WorkEffortID"), platform::sampleValue(platform::ValueKind::Code, 10)},
                 {QStringLiteral("SchedStartDate"), platform::sampleValue(platform::ValueKind::DateTime)}});
    g->addWidget(grid_, 1, 0, 1, 4);
    // The list takes the spare width, past the dates' captions.
    g->setColumnStretch(3, 1);
    ProgressBar1 = sales::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    auto* CmdProses = sales::named(new QPushButton(QStringLiteral("Proses"), this), "CmdProses");
    // The bar takes the row's spare width, its button kept at the right.
    auto* run = new QHBoxLayout;
    run->addWidget(ProgressBar1, 1);
    run->addWidget(CmdProses);
    g->addLayout(run, 2, 0, 1, 4);
    resize(560, 400);
    connect(DTPicker1, &QDateTimeEdit::dateChanged, this, [this] { list(); });
    connect(DTPicker2, &QDateTimeEdit::dateChanged, this, [this] { list(); });
    connect(CmdProses, &QAbstractButton::clicked, this, [this] { proses(); });
    list();
}

// Runs at load, on each date change and after a run. A failed query leaves the earlier rows in the
// grid.
void CompareDataBase::list() {
    try {
        model_->setResult(
            plannedWorkEfforts(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2)));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message());
    }
}

// Works on the rows as list() last read them, not on a fresh query, which lets a row changed since
// then be noticed.
void CompareDataBase::proses() {
    ProgressBar1->setValue(0);
    // The maximum is at least 1 because a QProgressBar with a range of 0 to 0 shows a busy
    // indicator. With no rows the bar still ends full, at 1 of 1.
    ProgressBar1->setMaximum(std::max<int>(1, model_->rowCount()));
    try {
        moveStartDates(ctx_.db, model_->result(), ctx_.clock.today(),
                       [this](int n) { ProgressBar1->setValue(n); });
    } catch (const db::RowChangedMeanwhile& changed) {
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("a listed work effort"), changed.removed()));
        // Reading again gives the next run the rows as they now stand; with the old ones it would
        // meet the same change.
        list();
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("Nothing was changed: ") + e.message()));
        return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    ctx_.ui.message(QStringLiteral("Finish"));
    // The moved work efforts now start today, so they leave the list unless the chosen days
    // include today.
    list();
}

} // namespace invoicing
