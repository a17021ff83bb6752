#include "sales/FrmBrowsePO.h"

#include "controls/ButtonEx.h"
#include "lookup/Lookup.h"
#include "sales/ResultGrid.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace sales {

const PoHandOver* poHandOver(int request) {
    static const PoHandOver codes[] = {
        {1, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtPO")}, false},
        {2, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtDelivery")}, false},
        // The planning window takes the PO, the customer text and the company, with no flag.
        {3,
         {},
         {},
         {QStringLiteral("TxtPoId"), QStringLiteral("TxtKd_Cust_Priroritas"), QStringLiteral("TxtDesc")},
         false},
        {4, QStringLiteral("FrmSOrderItem"), QStringLiteral("BrowsePO"), {QStringLiteral("TxtPO")}, false},
        {5, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtPO")}, false},
        {6, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtDelivery")}, false},
        {8, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtDelivery")}, false},
        {9, {}, QStringLiteral("BrowsePO"), {QStringLiteral("TxtPO")}, true},
    };
    for (const auto& c : codes)
        if (c.request == request) return &c;
    return nullptr;
}

FrmBrowsePO::FrmBrowsePO(core::AppContext& ctx) : ctx_(ctx) {
    setProperty("FormRequest", 0);
}

void FrmBrowsePO::onLoad() {
    setWindowTitle(QStringLiteral("Browse PO"));
    auto* g = new QGridLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    DTPicker1 = datePicker(this, "DTPicker1", ctx_.clock.today());
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    model_ = new ResultModel(this);
    DataGrid1 = listGrid(this, model_);
    CmdOk = new controls::ButtonEx(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    g->addWidget(new QLabel(QStringLiteral("PO NUMBER"), this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Customer"), this), 0, 2);
    g->addWidget(Text2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 4);
    g->addWidget(DTPicker1, 0, 5);
    g->addWidget(Command1, 0, 6);
    g->addWidget(DataGrid1, 1, 0, 1, 7);
    g->addWidget(CmdOk, 2, 6);

    connect(Text1, &QLineEdit::returnPressed, this, [this] { show(PoList::ByPo, Text1->text()); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { show(PoList::ByCompany, Text2->text()); });
    connect(Command1, &QPushButton::clicked, this, [this] { show(PoList::ByDate); });
    connect(DataGrid1, &QTableView::clicked, this, [this] { pick(); });
    connect(CmdOk, &QAbstractButton::clicked, this, [this] { ok(); });
    DataGrid1->installEventFilter(this);

    if (!asker_) {
        const auto shown = ctx_.windows.shownForms();
        if (!shown.empty() && shown.back() != this) asker_ = shown.back();
    }
    const PoHandOver* h = poHandOver(property("FormRequest").toInt());
    show(h && h->exportList ? PoList::Export : PoList::Domestic);
}

void FrmBrowsePO::show(PoList list, const QString& text) {
    try {
        model_->setResult(poPickList(ctx_.db, list, text, DTPicker1->date()));
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Browse PO"), platform::Icon::Exclamation);
    }
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 0));
}

void FrmBrowsePO::pick() {
    if (model_->rowCount() == 0) return;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    po_ = model_->cell(row, 0).toString();
    company_ = model_->cell(row, 2).toString();
    // Only the domestic lists carry the customer's status and code.
    customer_ = model_->columnCount() >= 5
                    ? model_->cell(row, 4).toString() + QLatin1Char('-') + model_->cell(row, 3).toString()
                    : QString();
}

bool FrmBrowsePO::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) pick();
    return platform::Form::filterEvent(o, e);
}

void FrmBrowsePO::ok() {
    if (po_.isEmpty())
        ctx_.ui.message(QStringLiteral("No Code Selected..!"), {}, platform::Icon::Exclamation);
    const bool rows = model_->rowCount() > 0;
    const int request = property("FormRequest").toInt();
    const QString po = po_, customer = customer_, company = company_;
    QPointer<QWidget> asker = asker_;
    unloadForm();
    const PoHandOver* h = poHandOver(request);
    if (!rows || !h) return;

    QWidget* to = asker.data();
    if (!h->window.isEmpty()) {
        // From the main window: the order window opens without waiting, then takes the PO.
        platform::Form* f = ctx_.windows.form(h->window);
        if (!f) return;
        ctx_.windows.showModeless(f);
        to = f;
    }
    if (!to) return;
    const QStringList values{po, customer, company};
    auto* receiver = dynamic_cast<lookup::LookupAsker*>(to);
    for (int i = 0; i < h->boxes.size(); ++i) {
        lookup::LookupAnswer a;
        a.request = request;
        a.value = values.value(i);
        a.line = po;
        a.box = h->boxes[i];
        // The flag goes first: the receiver's box loads the PO only while it is True.
        if (i == 0 && !h->flag.isEmpty()) {
            if (receiver)
                a.flag = h->flag;
            else
                to->setProperty(h->flag.toLatin1().constData(), true);
        }
        if (receiver)
            receiver->lookupAnswer(a);
        else
            lookup::deliver(*to, a);
    }
}

} // namespace sales
