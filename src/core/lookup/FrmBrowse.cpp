#include "lookup/FrmBrowse.h"

#include "controls/ButtonEx.h"
#include "lookup/Lookup.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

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
    Label3 = new QLabel(QStringLiteral("Number                     PO"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setVisible(false);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->installEventFilter(this);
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
    grid->addWidget(CmdCancel, 4, 2);
    setFixedClientTwips(5400, 5600);

    connect(Text1, &QLineEdit::returnPressed, this, [this] { fill(Filter::Code, Text1->text()); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { fill(Filter::Description, Text2->text()); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmBrowse::ok);
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });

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
        } catch (const db::Error&) {
        }
    fill(Filter::None, {});
}

void FrmBrowse::fill(Filter filter, const QString& text) {
    List1->clear();
    const RequestCode* r = findRequest(request_);
    const ListQuery q = listQuery(r, table_, fields_, filter, text, tableColumns_);
    if (!q.valid) return;
    db::Result rows;
    try {
        rows = ctx_.db.query(q.sql, q.params);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Browse"), platform::Icon::Exclamation);
        return;
    }
    const bool oneColumn = rows.columnCount() < 2 || (r && r->oneColumn);
    for (int i = 0; i < rows.size(); ++i) {
        QString line = rows.at(i, 0).toString();
        if (!oneColumn) line += QLatin1Char('\t') + rows.at(i, 1).toString();
        List1->addItem(line);
    }
}

QStringList FrmBrowse::lines() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void FrmBrowse::ok() {
    const QListWidgetItem* current = List1->currentItem();
    const QString line = current ? current->text() : QString();
    const RequestCode* r = findRequest(request_);
    if (!r) {
        unloadForm();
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

bool FrmBrowse::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
        if (key == Qt::Key_Escape) {
            unloadForm();
            return true;
        }
    }
    return platform::Form::eventFilter(o, e);
}

} // namespace lookup
