/*
 * Builds three windows: one browses and edits customs documents, one lists invoices in a grid that
 * reads as it scrolls, and one puts a tax code on a period's invoices. In the first, reload fills
 * docs_ and the grid, show copies a row into the boxes, and save passes on both the edited copy
 * and the row as read, so another user's change is noticed. Its Add button fills the second
 * window's boxes before showing it. The third plans, asks, applies, and then names the deliveries
 * that have no invoice.
 */
#include "exchange/CustomsWindows.h"
#include "controls/DateBox.h"
#include "db/RowAsRead.h"

#include "controls/ButtonEx.h"
#include "controls/KeyRanges.h"
#include "exchange/private/WidgetHelp_p.h"
#include "masterform/MasterRecords.h"

#include "platform/SharedPlace.h"
#include "platform/WindowShape.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace exchange {

// ---- Frm_VUR ---------------------------------------------------------------

Frm_VUR::Frm_VUR(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("Frm_VUR"));
}

void Frm_VUR::onLoad() {
    setWindowTitle(QStringLiteral("Input_VUR"));
    auto* top = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(QStringLiteral("VUR"), this), "Frame1");
    auto* form = new QFormLayout(Frame1);
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    // Being editable, the box reports each keystroke to typeChanged, which stays quiet until the
    // text equals a type that asks a question.
    Combo1->setEditable(true);
    Combo1->addItems({QString(), QStringLiteral("BC20"), QStringLiteral("BC23"), QStringLiteral("BC40")});
    TexCust = named(new QLineEdit(Frame1), "TexCust");
    platform::holdsValuesOf(*TexCust, 2); // the answer to the document type's question: "OK" or "NO"
    TxtNomor = named(new QLineEdit(Frame1), "TxtNomor");
    TxtSegel = named(new QLineEdit(Frame1), "TxtSegel");
    TxtInvoice = named(new QLineEdit(Frame1), "TxtInvoice");
    TxtDaftar = named(new QLineEdit(Frame1), "TxtDaftar");
    // A document may have no date: the box's least date stands for none, shown as a blank.
    TxtTglJthTmp = controls::dateBox(Frame1, "TxtTglJthTmp", ctx_.clock,
                                     {.format = QStringLiteral("dd/MM/yy"), .none = QDate(1752, 9, 14)});
    TxtTglJthTmp->setToolTip(QStringLiteral("dd/mm/yy"));
    for (QLineEdit* e : {TxtNomor, TxtSegel, TxtInvoice, TxtDaftar})
        e->setMaxLength(255);
    form->addRow(QStringLiteral("Document Name"), Combo1);
    form->addRow(QStringLiteral("Customer Name"), TexCust);
    form->addRow(QStringLiteral("No. Dokumen"), TxtNomor);
    form->addRow(QStringLiteral("No. Seal"), TxtSegel);
    form->addRow(QStringLiteral("No. Invoice"), TxtInvoice);
    form->addRow(QStringLiteral("No. Registration"), TxtDaftar);
    form->addRow(QStringLiteral("Document Date"), TxtTglJthTmp);
    DataGrid1 = listGrid(Frame1, "DataGrid1", {QStringLiteral("No. Dokumen")});
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    form->addRow(DataGrid1);
    top->addWidget(Frame1);

    auto* frame2 = named(new QGroupBox(this), "Frame2");
    // The browsing buttons and the editing ones take turns in one place.
    auto* place = new platform::SharedPlace(frame2);
    auto* row = new QHBoxLayout;
    auto* editRow = new QHBoxLayout;
    place->addRow(row);
    place->addRow(editRow);
    auto button = [&](QWidget* parent, QBoxLayout* l, const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), parent), name);
        l->addWidget(b);
        return b;
    };
    QPushButton* add = button(frame2, row, "CmdAdd", "Add");
    QPushButton* find = button(frame2, row, "CmdFind", "Find");
    QPushButton* edit = button(frame2, row, "CmdEdit", "Edit");
    QPushButton* del = button(frame2, row, "CmdDel", "Delete");
    QPushButton* exit = button(frame2, row, "CmdExit", "Quit");
    CmdSave = button(frame2, editRow, "CmdSave", "Save");
    CmdCancel = button(frame2, editRow, "CmdCancel", "Cancel");
    top->addWidget(frame2);
    auto* nav = new QHBoxLayout;
    QPushButton* first = button(this, nav, "CmdFirst", "<<");
    QPushButton* prev = button(this, nav, "CmdPrev", "<");
    QPushButton* next = button(this, nav, "CmdNext", ">");
    QPushButton* last = button(this, nav, "CmdLast", ">>");
    top->addLayout(nav);
    // These are the buttons hidden during an edit; Save and Cancel are left out because
    // buttonEnable gives them the opposite state.
    buttons_ = {add, edit, del, find, exit, first, prev, next, last};
    // Find and Delete have nothing to do: documents come from elsewhere.
    find->setEnabled(false);
    del->setEnabled(false);

    // An empty list is shown as row -1, which blanks the boxes. The last button gets there by
    // itself, since a size of 0 less 1 is -1.
    connect(first, &QPushButton::clicked, this, [this] { show(docs_.empty() ? -1 : 0); });
    connect(last, &QPushButton::clicked, this, [this] { show(int(docs_.size()) - 1); });
    // At either end of the list the step buttons do nothing; they do not wrap round.
    connect(prev, &QPushButton::clicked, this, [this] {
        if (current_ > 0) show(current_ - 1);
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (current_ + 1 < int(docs_.size())) show(current_ + 1);
    });
    connect(edit, &QPushButton::clicked, this, [this] {
        // With no current document, Save would have no row to write to, so the edit state is not
        // entered.
        if (current_ < 0) return;
        buttonEnable(false);
        TxtInvoice->setFocus();
    });
    connect(add, &QPushButton::clicked, this, [this] { this->add(); });
    connect(exit, &QPushButton::clicked, this, [this] {
        unloadForm();
        ctx_.windows.showModeless(QStringLiteral("FrmMain"));
    });
    connect(CmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // Connected after the items are added, so filling the box asks nothing. show() leaves Combo1
    // alone, so browsing asks nothing either.
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { typeChanged(t); });
    connect(DataGrid1, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (r >= 0 && r != current_) show(r);
    });
    buttonEnable(true);
    // show() reads docs_, so the list has to be loaded first.
    reload();
    show(docs_.empty() ? -1 : 0);
}

void Frm_VUR::onActivate() {}

void Frm_VUR::reload() {
    docs_ = customsDocuments(ctx_.db);
    // Changing the row count can move the current cell; the blocker keeps that from calling show()
    // while current_ still belongs to the old list.
    const QSignalBlocker b(DataGrid1);
    DataGrid1->setRowCount(int(docs_.size()));
    for (size_t i = 0; i < docs_.size(); ++i)
        setCell(DataGrid1, int(i), 0, docs_[i].number);
}

// A row outside docs_ shows an empty document, so blank boxes mean that nothing is selected. The
// row is kept in current_ as given, and a negative value there is what Edit and Save test for.
void Frm_VUR::show(int row) {
    current_ = row;
    const CustomsDocument empty;
    const CustomsDocument& d = row >= 0 && row < int(docs_.size()) ? docs_[size_t(row)] : empty;
    TxtNomor->setText(d.number);
    TxtInvoice->setText(d.invoice);
    controls::setDate(*TxtTglJthTmp, d.date);
    TxtDaftar->setText(d.registration);
    TxtSegel->setText(d.seal);
    // The grid follows the boxes silently: with its signals blocked, selectRow cannot start
    // another round through currentCellChanged.
    const QSignalBlocker b(DataGrid1);
    if (row >= 0) DataGrid1->selectRow(row);
}

// True is the browsing state, false the editing one. Save and Cancel get the opposite of the
// browsing buttons, so the two sets are not offered together.
void Frm_VUR::buttonEnable(bool visible) {
    for (QPushButton* b : buttons_)
        b->setVisible(visible);
    CmdSave->setVisible(!visible);
    CmdCancel->setVisible(!visible);
    Frame1->setEnabled(!visible);
    // While a document is edited the list stays where it is: Save or Cancel first.
    DataGrid1->setEnabled(visible);
}

void Frm_VUR::typeChanged(const QString& text) {
    const QString question = customsTypeQuestion(text);
    // Any other text, a half-typed type included, leaves the earlier answer in TexCust.
    if (question.isEmpty()) return;
    const auto a = ctx_.ui.message(question, QStringLiteral("Confirmation"), platform::Icon::Question,
                                   platform::Buttons::YesNo);
    // OK records a yes to the question asked, not a kind of customer: BC20 and BC40 ask whether it
    // is KB, BC23 whether it is NON KB.
    TexCust->setText(a == platform::Answer::Yes ? QStringLiteral("OK") : QStringLiteral("NO"));
}

void Frm_VUR::save() {
    if (current_ < 0) return;
    // The copy carries the id over and takes the edits, while docs_ keeps the values as read for
    // the comparison in saveCustomsDocument.
    CustomsDocument d = docs_[size_t(current_)];
    d.number = TxtNomor->text();
    d.invoice = TxtInvoice->text();
    d.date = controls::dateOf(*TxtTglJthTmp);
    d.registration = TxtDaftar->text();
    d.seal = TxtSegel->text();
    // A document that was removed or changed meanwhile falls through to the reload below, so the
    // typed values give way to the stored ones. Only a db::Error caught below returns early.
    try {
        if (!saveCustomsDocument(ctx_.db, d, &docs_[size_t(current_)]))
            ctx_.ui.message(QStringLiteral("The document was deleted meanwhile; nothing was saved."),
                            QStringLiteral("Input_VUR"), platform::Icon::Exclamation);
    } catch (const db::RowChangedMeanwhile& m) {
        // The list then shows the documents as they now stand.
        ctx_.ui.message(m.removed() ? QStringLiteral("The document was deleted meanwhile; nothing was saved.")
                                    : db::changedMeanwhileMessage(QStringLiteral("this document"), false),
                        QStringLiteral("Input_VUR"), platform::Icon::Exclamation);
    } catch (const db::Error& e) {
        // The window stays in its editing state after this message, with the typed values still in
        // the boxes for another try.
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The document was not saved.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // The new list may be shorter, so the position is held inside it: row 4 of a list now four
    // long becomes row 3, and an empty list gives -1.
    const int keep = current_;
    reload();
    buttonEnable(true);
    show(std::min(keep, int(docs_.size()) - 1));
}

// show() refills the document boxes from docs_, which discards the edits without reading the
// database again.
void Frm_VUR::cancel() {
    buttonEnable(true);
    show(current_);
}

// Writes nothing itself: it hands the invoice, the customer answer and the date now in the boxes
// to the input window.
void Frm_VUR::add() {
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmInputVUR"));
    if (!f) return;
    // Controls are addressed by object name, so these strings must match the names given in
    // FrmInputVUR::onLoad.
    f->presetControl(QStringLiteral("Txt_NoInvoice"), "text", TxtInvoice->text());
    f->presetControl(QStringLiteral("Txt_Cust"), "text", TexCust->text());
    // The date travels as text because the receiving box is a plain line edit; an invalid date
    // becomes an empty string.
    f->presetControl(QStringLiteral("Txt_Tgl"), "text",
                     controls::dateOf(*TxtTglJthTmp).toString(QStringLiteral("dd/MM/yyyy")));
    ctx_.windows.showModal(f);
}

// ---- FrmInputVUR -------------------------------------------------------------

namespace {

// The rows of a query, read through the database layer a range at a time as
// the grid scrolls, whatever their number; no statement stays open between
// ranges. A read that fails (a lost connection among others) ends the list
// where it stands and is handed to onError; the rows read before it stay.
class KeyRangeRowsModel : public QAbstractTableModel {
public:
    // The number of rows asked for in one step: a larger one means fewer reads but a longer wait
    // for each.
    static constexpr int kBatch = 256;

    KeyRangeRowsModel(std::unique_ptr<controls::KeyRanges> rows,
                      std::function<void(const db::Error&)> onError, QObject* parent)
        : QAbstractTableModel(parent), rows_(std::move(rows)), onError_(std::move(onError)) {}

    // Counts the rows fetched so far, not those in the table. A valid parent is a cell, and cells
    // have no children in a flat table.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(read_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    // The edit role hands out the value as read, the display role its text, so code that needs the
    // real type should ask for the edit role.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        const QVariant& v = read_[size_t(index.row())][size_t(index.column())];
        // Shown as every bound grid shows a value: an amount with all its digits.
        return role == Qt::DisplayRole ? QVariant(masterform::MasterRecords::displayText(v)) : v;
    }
    // Headed by the names the layer gives, spelt as on every engine.
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        // value() gives an empty string for a section outside the list, so asking before the
        // columns are known does no harm.
        return columns_.value(section);
    }
    // Turns false for good once a failed read has dropped the reader, which is how the list ends
    // where it stands.
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && rows_ && !rows_->atEnd();
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent)) return;
        // Rows are collected here first because beginInsertRows needs their number before read_
        // grows. It also keeps the rows delivered before a read fails.
        std::vector<std::vector<QVariant>> batch;
        std::optional<db::Error> failed;
        try {
            rows_->read(kBatch, [&](const db::Cursor& c) {
                std::vector<QVariant> row(size_t(rows_->columns().size()));
                for (int i = 0; i < int(row.size()); ++i)
                    row[size_t(i)] = c.value(i);
                batch.push_back(std::move(row));
            });
        } catch (const db::Error& e) {
            failed = e;
        }
        // Columns are announced once, as soon as the reader knows them and ahead of the first
        // rows, so the headings do not depend on any row being found.
        if (columns_.isEmpty() && !rows_->columns().isEmpty()) {
            beginInsertColumns({}, 0, int(rows_->columns().size()) - 1);
            columns_ = rows_->columns();
            endInsertColumns();
        }
        // Dropped before the new rows are announced, because a view told of them may ask for more
        // and canFetchMore must already say no.
        if (failed) rows_.reset();
        if (!batch.empty()) {
            // The last index is inclusive: with 256 rows held and 256 new ones, the range is 256
            // to 511.
            beginInsertRows({}, int(read_.size()), int(read_.size() + batch.size()) - 1);
            for (auto& r : batch)
                read_.push_back(std::move(r));
            endInsertRows();
        }
        // Told last, when rows, columns and reader agree again: a message box lets the view
        // repaint and call back into this model.
        if (failed && onError_) onError_(*failed);
    }

private:
    // Null after a failed read; every use must follow a canFetchMore check or come before the
    // reset.
    std::unique_ptr<controls::KeyRanges> rows_;
    std::function<void(const db::Error&)> onError_;
    // Empty until a fetch has brought the names, and not changed afterwards.
    QStringList columns_;
    // Rows stay here for the life of the model, so memory grows with how far the user scrolls.
    std::vector<std::vector<QVariant>> read_;
};

} // namespace

FrmInputVUR::FrmInputVUR(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmInputVUR"));
}

void FrmInputVUR::onLoad() {
    setWindowTitle(QStringLiteral("InputInvoice"));
    auto* g = new QGridLayout(this);
    DataGrid1 = named(new QTableView(this), "DataGrid1");
    // The grid reads the invoices through the database layer as it scrolls,
    // whatever their number: a read that fails, a lost connection among
    // others, is told to the clerk, and the next step connects again.
    const auto failed = [this](const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The invoices could not be read.\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    };
    // The grid is the model's parent, so the model goes when the grid does. The error callback
    // captures this window, which in turn is the grid's parent.
    auto* model = new KeyRangeRowsModel(
        // The invoice number is the table's key.
        std::make_unique<controls::KeyRanges>(ctx_.db, QStringLiteral("SELECT * FROM SalesInvoice"),
                                              db::Params{}, QStringList{QStringLiteral("NoFaktur")},
                                              controls::KeyRanges::FirstKey::NamesRows),
        failed, DataGrid1);
    // The first range is read before the grid gets the model, so columns and rows are there from
    // the start. If the read fails, the clerk is told and the window still opens with whatever was
    // read.
    model->fetchMore({});
    DataGrid1->setModel(model);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* inv = named(new QLineEdit(this), "Txt_NoInvoice");
    auto* cust = named(new QLineEdit(this), "Txt_Cust");
    auto* tgl = named(new QLineEdit(this), "Txt_Tgl");
    CmdSave = named(new controls::ButtonEx(this), "CmdSave");
    CmdSave->setCaption(QStringLiteral("Save"));
    g->addWidget(DataGrid1, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Invoice"), this), 1, 0);
    g->addWidget(inv, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Customer"), this), 2, 0);
    g->addWidget(cust, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Invoice Date"), this), 3, 0);
    g->addWidget(tgl, 3, 1);
    g->addWidget(CmdSave, 3, 3, Qt::AlignLeft);
    // The list takes the spare width, over the Save button's column.
    g->setColumnStretch(3, 1);
    // What the document window hands over: its invoice, the answer to its
    // question ("OK" or "NO") and its date.
    core::holdsColumn(*inv, QStringLiteral("Doc_VUR"), QStringLiteral("NoInvoice"));
    platform::holdsValuesOf(*cust, 2);
    platform::holdsFigure(*tgl, platform::Figure::Date);
    // The size is given in twips, 1440 to the inch: at 96 dots per inch it comes to 800 by about
    // 467 pixels.
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(7000));
}

// ---- Frm_ReconsKB -------------------------------------------------------------

Frm_ReconsKB::Frm_ReconsKB(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("Frm_ReconsKB"));
}

void Frm_ReconsKB::onLoad() {
    setWindowTitle(QStringLiteral("Recons Data VUR"));
    auto* g = new QGridLayout(this);
    Txt_Kode = named(new QLineEdit(this), "Txt_Kode");
    Txt_Kode->setMaxLength(50);
    // One reading of the clock serves both boxes, so the period starts as the single current day
    // even when the window opens around midnight.
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    Command1 = named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    TarveloButton1 = named(new controls::ButtonEx(this), "TarveloButton1");
    TarveloButton1->setCaption(QStringLiteral("GO"));
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    Label2 = named(new QLabel(QStringLiteral("Process ..."), this), "Label2");
    g->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    g->addWidget(Txt_Kode, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fr"), this), 1, 0);
    g->addWidget(DTPicker1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("To"), this), 2, 0);
    g->addWidget(DTPicker2, 2, 1);
    g->addWidget(Command1, 2, 2);
    g->addWidget(Label2, 3, 0);
    g->addWidget(ProgressBar1, 3, 1);
    g->addWidget(TarveloButton1, 3, 2);
    // The progress row shows once a period is loaded: its room is kept till then.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(TarveloButton1)}) {
        platform::keepsRoomWhileHidden(*w);
        w->setVisible(false);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { load(); });
    connect(TarveloButton1, &QAbstractButton::clicked, this, [this] { go(); });
}

// Only plans and uncovers the progress row and the GO button. go() makes a plan of its own, so
// dates changed after OK still count.
void Frm_ReconsKB::load() {
    plan_ = planTaxCode(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(TarveloButton1)})
        w->setVisible(true);
}

void Frm_ReconsKB::go() {
    const QString code = Txt_Kode->text().trimmed();
    // An empty code is turned away, as it would blank NoPajak on every planned invoice.
    if (code.isEmpty()) {
        ctx_.ui.message(QStringLiteral("Type the code first."), QStringLiteral("Recons Data VUR"),
                        platform::Icon::Exclamation);
        Txt_Kode->setFocus();
        return;
    }
    // Each GO works the whole period again from its first line.
    plan_ = planTaxCode(ctx_.db, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
    // The number shown counts invoices, not delivery lines. The plan it comes from is the one
    // applied after Yes; any other answer leaves the invoices as they are. A period with nothing
    // to change still asks, with 0.
    if (ctx_.ui.message(QStringLiteral("%1 invoice(s) will get the code %2. Continue?")
                            .arg(plan_.invoices.size())
                            .arg(code),
                        QStringLiteral("Confirm"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    Label2->setVisible(true);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a moving busy
    // indicator.
    ProgressBar1->setMaximum(std::max(1, plan_.lines));
    ProgressBar1->setValue(0);
    try {
        applyTaxCode(ctx_.db, plan_, code);
    } catch (const db::RowChangedMeanwhile&) {
        Label2->setVisible(false);
        // There is no automatic second try: the clerk agreed to a particular set of invoices, and
        // pressing GO makes a new plan and asks again.
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("the invoices of the period"), false) +
                            QStringLiteral(" Press GO again."),
                        QStringLiteral("Recons Data VUR"), platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        Label2->setVisible(false);
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("Nothing was changed.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // These lines had no invoice to update. There is one message per line, so a delivery with
    // three such lines is named three times.
    for (const auto& m : plan_.missing)
        ctx_.ui.message(QStringLiteral("Invoice is nothing .. !!\nNo SJ : '%1'\nCust  : '%2' ")
                            .arg(m.deliverableId, m.kdCust),
                        QStringLiteral("mo nginformasiin nich.."), platform::Icon::Information);
    // The bar goes from empty to full in one step, since applyTaxCode is a single call that
    // reports nothing on the way.
    ProgressBar1->setValue(ProgressBar1->maximum());
    ctx_.ui.message(QStringLiteral("Processed Finish !!!"));
    // Label and bar return to rest, ready for another GO, which shows the label again.
    Label2->setVisible(false);
    ProgressBar1->setValue(0);
}

} // namespace exchange
