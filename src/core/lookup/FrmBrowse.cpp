#include "lookup/FrmBrowse.h"
#include "db/BadValue.h"
#include "db/Schema.h"

#include "controls/ButtonEx.h"
#include "lookup/Lookup.h"
#include "lookup/LookupModel.h"
#include "platform/ControlWidths.h"
#include "platform/GridColumns.h"
#include "platform/WindowShape.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace lookup {

FrmBrowse::FrmBrowse(core::AppContext& ctx) : ctx_(ctx) {}

void FrmBrowse::onLoad() {
    setWindowTitle(QStringLiteral("Browse"));
    auto* grid = new QGridLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("&Code Like"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1->setBuddy(Text1);
    auto* Label2 = new QLabel(QStringLiteral("&Desc Like"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label2->setBuddy(Text2);
    // A pattern of a code or of a description, of whichever table the request lists.
    for (QLineEdit* e : {Text1, Text2})
        platform::holdsValuesOf(*e, platform::kLongestLine);
    Label3 = new QLabel(QStringLiteral("Number                     PO"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setVisible(false);
    // Code and description in columns of their own; the rows come from the
    // model a batch at a time as the list scrolls.
    model_ = new LookupModel(this);
    model_->setErrorHandler([this](const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Browse"), platform::Icon::Exclamation);
    });
    List1 = new controls::PickGrid(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(model_);
    List1->setSelectionBehavior(QAbstractItemView::SelectRows);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setTabKeyNavigation(false);
    List1->setShowGrid(false);
    List1->setWordWrap(false);
    List1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    List1->verticalHeader()->hide();
    List1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    List1->horizontalHeader()->setStretchLastSection(true);
    List1->horizontalHeader()->setHighlightSections(false);
    List1->installEventFilter(this);
    // The list is filled before the dialog shows: its code column is fitted
    // once the list shows, and kept within half the list's width as it changes.
    List1->viewport()->installEventFilter(this);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    CmdOK = new controls::ButtonEx(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new controls::ButtonEx(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 2);
    grid->addWidget(Label3, 2, 0, 1, 3);
    grid->addWidget(List1, 3, 0, 1, 3);
    grid->addWidget(CmdOK, 4, 1);
    grid->addWidget(CmdCancel, 4, 2, Qt::AlignLeft);
    // The list and the search boxes take the spare width, past the captions.
    grid->setColumnStretch(2, 1);
    // Wide enough for a code and a fifty-character description side by side.
    setFixedClientTwips(9000, 6600);

    connect(List1, &QAbstractItemView::doubleClicked, this, [this] { ok(); });
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmBrowse::ok);
    connect(CmdCancel, &QAbstractButton::clicked, this, &FrmBrowse::cancel);

    table_ = property("StrTabel").toString();
    fields_ = property("StrField").toString();
    request_ = property("FormRequest").toInt();
    if (!asker_) {
        const auto shown = ctx_.windows.shownForms();
        if (!shown.empty() && shown.back() != this) asker_ = shown.back();
    }
    // The table's columns decide which conditions of the request apply to it.
    if (isPlainName(table_)) try {
            tableColumns_ = ctx_.db.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table_)).columns;
        } catch (const db::Error& dbErr) {
            if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        }
    fill(Filter::None, {});
}

void FrmBrowse::fill(Filter filter, const QString& text) {
    model_->clear();
    const RequestCode* r = findRequest(request_);
    const ListQuery q = listQuery(r, table_, fields_, filter, text, tableColumns_);
    if (!q.valid) return;
    // A read that fails is told by the model's error handler.
    // A list of a table's rows by its key follows that key's index alone.
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    const auto first = schema && !q.keyColumn.isEmpty() && schema->namesRows(table_, q.keyColumn)
                           ? controls::KeyRanges::FirstKey::NamesRows
                           : controls::KeyRanges::FirstKey::Any;
    model_->reset(std::make_unique<controls::KeyRanges>(ctx_.db, q.rows, q.params, q.keys, first),
                  q.oneColumn, q.limit);
    codeWidth_ = -1;
    // A list not yet shown is fitted as it shows, in the font and width it shows in.
    if (List1->isVisible()) fitColumns();
}

// The code column as wide as the codes in sight, as every grid measures its
// columns, and at most half the list; the description the rest. The codes are
// measured once a fill: a list that only changes its width keeps their measure.
void FrmBrowse::fitColumns() {
    if (model_->columnCount() < 2) return;
    if (codeWidth_ < 0) codeWidth_ = platform::columnNeed(*List1, 0);
    const int most = List1->viewport()->width() / 2;
    List1->setColumnWidth(0, most > 0 ? std::min(codeWidth_, most) : codeWidth_);
}

QStringList FrmBrowse::lines() const {
    QStringList out;
    for (int i = 0; i < model_->lineCount(); ++i)
        out << model_->line(i);
    return out;
}

QString FrmBrowse::chosenLine() const {
    const int row = List1->chosenRow();
    return row >= 0 ? model_->line(row) : QString();
}

void FrmBrowse::ok() {
    const QString line = chosenLine();
    const RequestCode* r = findRequest(request_);
    if (!r) {
        cancel();
        return;
    }
    const QString value = cutLine(*r, line);
    if (r->prints) {
        // One receipt after the other: the dialog stays open.
        report::ReportRequest req;
        req.templatePath = QStringLiteral("report/FormPurchaseOrderMasuk.rpt");
        req.selectionFormula = QStringLiteral("{PurchaseMasuk.Nomor}=") + report::FormulaText(value);
        (void)ctx_.reports.runReport(req); // nothing follows: a failure has been shown
        return;
    }
    // The rest of the list is not needed; the asker's own handling may query at once.
    model_->stop();
    LookupAnswer a;
    a.request = request_;
    a.value = value;
    a.line = line;
    a.box = QString::fromLatin1(r->box);
    a.variable = QString::fromLatin1(r->variable);
    a.flag = QString::fromLatin1(r->flag);
    // The asker writes its own box while the dialog is still open.
    if (asker_) {
        if (auto* asker = dynamic_cast<LookupAsker*>(asker_.data()))
            asker->lookupAnswer(a);
        else
            deliver(*asker_, a);
    }
    unloadForm();
}

bool FrmBrowse::onUnload() {
    if (model_) model_->stop(); // however the dialog closes, its statement goes with it
    return true;
}

void FrmBrowse::cancel() {
    model_->stop();
    unloadForm();
}

// The dialog's own keys, whatever the window default: Enter in a filter box
// runs that filter, Enter in the list takes the line, Escape in the list
// cancels. Escape in a filter box does nothing.
bool FrmBrowse::filterEvent(QObject* o, QEvent* e) {
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Show) && o == List1->viewport()) fitColumns();
    if (e->type() == QEvent::KeyPress && (o == List1 || o == Text1 || o == Text2)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == List1) {
            if (enter) {
                ok();
                return true;
            }
            if (key == Qt::Key_Escape) {
                cancel();
                return true;
            }
        } else {
            if (enter) {
                if (o == Text1)
                    fill(Filter::Code, Text1->text());
                else
                    fill(Filter::Description, Text2->text());
                return true;
            }
            if (key == Qt::Key_Escape) return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

} // namespace lookup
