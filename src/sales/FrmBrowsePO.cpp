#include "sales/FrmBrowsePO.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "sales/ResultGrid.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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

void searchRows(QGridLayout& g, QWidget* window, const std::array<QLineEdit*, 2>& boxes,
                const QList<QWidget*>& byDate, const QString& customerCaption) {
    // What the clerk searches by: a PO, a customer's company.
    core::holdsColumn(*boxes[0], QStringLiteral("SOrder"), QStringLiteral("PO"));
    core::holdsColumn(*boxes[1], QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    auto* dates = new QHBoxLayout;
    for (QWidget* w : byDate)
        dates->addWidget(w);
    g.addWidget(new QLabel(QStringLiteral("PO NUMBER"), window), 0, 0);
    g.addWidget(boxes[0], 0, 1);
    g.addLayout(dates, 0, 2);
    g.addWidget(new QLabel(customerCaption, window), 1, 0);
    g.addWidget(boxes[1], 1, 1, 1, 2);
    // The company box widens past the PO box; the date controls stay beside the PO.
    g.setColumnStretch(2, 1);
    // Tab in reading order: the PO, the date controls beside it, then the company.
    QWidget* last = boxes[0];
    for (QWidget* w : byDate)
        if (w->focusPolicy() != Qt::NoFocus) {
            QWidget::setTabOrder(last, w);
            last = w;
        }
    QWidget::setTabOrder(last, boxes[1]);
}

FrmBrowsePO::FrmBrowsePO(core::AppContext& ctx) : ctx_(ctx) {
    setProperty("FormRequest", 0);
}

void FrmBrowsePO::onLoad() {
    setWindowTitle(QStringLiteral("Browse PO"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    model_ = new ResultModel(this);
    DataGrid1 = pickGrid(this, model_);
    CmdOk = new controls::ButtonEx(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    searchRows(*g, this, {Text1, Text2}, {new QLabel(QStringLiteral("Date"), this), DTPicker1, Command1});
    v->addWidget(DataGrid1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(CmdOk);
    v->addLayout(foot);

    connect(Text1, &QLineEdit::returnPressed, this, [this] { show(PoList::ByPo, Text1->text()); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { show(PoList::ByCompany, Text2->text()); });
    connect(Command1, &QPushButton::clicked, this, [this] { show(PoList::ByDate); });
    connect(CmdOk, &QAbstractButton::clicked, this, [this] { ok(); });
    DataGrid1->onChosen = [this](int row) { pick(row); };

    if (!asker_) {
        const auto shown = ctx_.windows.shownForms();
        if (!shown.empty() && shown.back() != this) asker_ = shown.back();
    }
    const PoHandOver* h = poHandOver(property("FormRequest").toInt());
    show(h && h->exportList ? PoList::Export : PoList::Domestic);
}

void FrmBrowsePO::show(PoList list, const QString& text) {
    try {
        model_->setResult(poPickList(ctx_.db, list, text, controls::dateOf(*DTPicker1)));
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Browse PO"), platform::Icon::Exclamation);
    }
}

void FrmBrowsePO::pick(int row) {
    po_ = model_->cell(row, 0).toString();
    company_ = model_->cell(row, 2).toString();
    // Only the domestic lists carry the customer's status and code.
    customer_ = model_->columnCount() >= 5
                    ? model_->cell(row, 4).toString() + QLatin1Char('-') + model_->cell(row, 3).toString()
                    : QString();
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
