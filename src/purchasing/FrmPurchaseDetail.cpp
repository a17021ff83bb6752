/*
 * Adds or changes one line of a purchase order. The user searches items on the left and takes one
 * over into the detail boxes on the right, where price, quantity, discount and tax are filled in;
 * OK then writes the line through addPurchaseLine or changePurchaseLine. The opener chooses the
 * mode and the line through properties that must be set before onLoad. When a line is changed, the
 * state read at the start is handed back at the save, so that another user's change in between is
 * noticed.
 */
#include "purchasing/FrmPurchaseDetail.h"

#include "controls/Holds.h"
#include "platform/ControlWidths.h"

#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchaseOrders.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace purchasing {

FrmPurchaseDetail::FrmPurchaseDetail(core::AppContext& ctx) : ctx_(ctx) {}

void FrmPurchaseDetail::build() {
    setWindowTitle(QStringLiteral("Browse"));
    auto* g = new QGridLayout(this);
    // The item's code and name, as the list is searched by them.
    Text1 = named(new QLineEdit(this), "Text1");
    core::holdsColumn(*Text1, QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"));
    Text2 = named(new QLineEdit(this), "Text2");
    core::holdsColumn(*Text2, QStringLiteral("INVENT"), QStringLiteral("NM_BARANG"));
    auto* l1 = named(new QLabel(QStringLiteral("&Code Like"), this), "Label1");
    auto* l2 = named(new QLabel(QStringLiteral("&Desc Like"), this), "Label2");
    // The buddies make the underlined letters of the two labels jump to their search boxes.
    l1->setBuddy(Text1);
    l2->setBuddy(Text2);
    List1 = named(new QListWidget(this), "List1");
    // A dozen items, each its code and its name.
    List1->setMinimumSize(
        platform::listNeed(*List1,
                           {{{}, core::widestValue(QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"))},
                            {{}, core::widestValue(QStringLiteral("INVENT"), QStringLiteral("NM_BARANG"))}},
                           12));
    CmdEntry = named(new QPushButton(QStringLiteral("&Entry"), this), "CmdEntry");

    Frame1 = named(new QGroupBox(QStringLiteral("Detail"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    TxtKdBrg = named(new QLineEdit(Frame1), "TxtKdBrg");
    TxtNmBarang = named(new QLineEdit(Frame1), "TxtNmBarang");
    // Code and name are filled by showItem, so the product that ok() sends is one that was read
    // from the item table and not typed.
    TxtKdBrg->setReadOnly(true);
    TxtNmBarang->setReadOnly(true);
    TxtUnitPrice = named(new QLineEdit(Frame1), "TxtUnitPrice");
    TxtQuantity = named(new QLineEdit(Frame1), "TxtQuantity");
    LblSatuan = named(new QLabel(Frame1), "LblSatuan");
    TxtDisc = named(new QLineEdit(Frame1), "TxtDisc");
    core::holdsColumn(*TxtKdBrg, QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"));
    core::holdsColumn(*TxtNmBarang, QStringLiteral("INVENT"), QStringLiteral("NM_BARANG"));
    core::holdsColumn(*LblSatuan, QStringLiteral("INVENT"), QStringLiteral("SATUAN"));
    for (const auto& [box, column] : {std::pair{TxtUnitPrice, "Unitprice"},
                                      std::pair{TxtQuantity, "Quantity"}, std::pair{TxtDisc, "Discount"}})
        core::holdsColumn(*box, QStringLiteral("PurchaseDetail"), QLatin1String(column));
    Opt_ppn = named(new QRadioButton(QStringLiteral("Tax"), Frame1), "Opt_ppn");
    Opt_Nonppn = named(new QRadioButton(QStringLiteral("Non Tax"), Frame1), "Opt_Nonppn");
    // Radio buttons with the same parent exclude each other, so one of the two is set from the
    // start and ok() needs to read Opt_ppn alone.
    Opt_Nonppn->setChecked(true);
    const std::pair<const char*, QWidget*> rows[] = {{"Item Code", TxtKdBrg},
                                                     {"Item Name", TxtNmBarang},
                                                     {"Unit Price", TxtUnitPrice},
                                                     {"Quantity", TxtQuantity},
                                                     {"Discount", TxtDisc}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        auto* l = new QLabel(QLatin1String(caption), Frame1);
        // Label1 and Label2 are the search captions, so numbering goes on at 3: row 0 gives Label3
        // and row 4 gives Label7.
        l->setObjectName(QStringLiteral("Label%1").arg(r + 3));
        f->addWidget(l, r, 0);
        if (box == TxtQuantity) {
            // The unit stands right beside the quantity.
            auto* quantity = new QHBoxLayout;
            quantity->addWidget(TxtQuantity);
            quantity->addWidget(LblSatuan);
            f->addLayout(quantity, r, 1);
        } else {
            f->addWidget(box, r, 1);
        }
        ++r;
    }
    // After five captions r is 5, so the tax choice takes row 5 and the stretch goes to row 6.
    f->addWidget(Opt_ppn, r, 0);
    f->addWidget(Opt_Nonppn, r, 1);
    f->setRowStretch(r + 1, 1); // the boxes stand at the frame's top, as tall as the list beside it is

    CmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    CmdCancel = named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");

    g->addWidget(l1, 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(Text2, 1, 1);
    g->addWidget(List1, 2, 0, 1, 2);
    g->addWidget(CmdEntry, 3, 1, Qt::AlignLeft);
    g->addWidget(Frame1, 0, 2, 3, 2);
    // The buttons of the row side by side.
    auto* commands = new QHBoxLayout;
    commands->addWidget(CmdOK);
    commands->addWidget(CmdCancel);
    g->addLayout(commands, 3, 2, 1, 2);
    // The list widens in the search boxes' column.
    g->setColumnStretch(1, 1);

    connect(CmdEntry, &QPushButton::clicked, this, [this] { entry(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { entry(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { ok(); });
    // Cancel does not close the window. It locks the detail side and opens the list again, so
    // another item can be chosen, also for an existing line.
    connect(CmdCancel, &QPushButton::clicked, this, [this] { objekNav(true); });
    // These are the three controls whose keys filterEvent handles; a control added there must be
    // added here too.
    for (QObject* o : std::initializer_list<QObject*>{Text1, Text2, List1})
        o->installEventFilter(this);
}

void FrmPurchaseDetail::onLoad() {
    build();
    // Read after build() and before fillList, which needs the table and field names.
    strOrderID_ = property("StrOrderID").toString();
    strTabel_ = property("StrTabel").toString();
    strField_ = property("StrField").toString();
    strKodeBrg_ = property("StrKodeBrg").toString();
    // Kept as a QVariant, just as the opener passed it, and handed on unconverted as the key of
    // the line.
    lineId_ = property("LineID");
    // A missing property gives 0, which is treated as a new line, since 2 is the one value tested
    // for.
    statusRecord_ = property("StatusRecord").toInt();
    fillList(0, {});
    if (statusRecord_ != 2) return; // a new line: both sides open, the boxes empty
    // Shows the item first, so its code and name are there even if the line itself cannot be read
    // afterwards.
    showItem(strKodeBrg_);
    showLine();
    // An existing line already has its item, so editing starts on the detail side; Cancel leads
    // back to the list.
    objekNav(false);
}

bool FrmPurchaseDetail::showLine() {
    try {
        if (const auto line = purchaseLine(ctx_.db, lineId_)) {
            // The snapshot against which changePurchaseLine compares. It is renewed whenever the
            // line is shown, so after a conflict the next OK is measured against the values the
            // user now sees.
            lineAsRead_ = line->asRead;
            // Must come before the price, because showItem writes the item's own price into the
            // same box. For an item priced 12.50 and ordered at 11.00, the reverse order would
            // show 12.50.
            showItem(line->productId);
            TxtUnitPrice->setText(line->unitPrice.toString(2));
            TxtQuantity->setText(util::quantityText(line->quantity));
            TxtDisc->setText(util::quantityText(line->discount));
            (line->ppn ? Opt_ppn : Opt_Nonppn)->setChecked(true);
            return true;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line cannot be read.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Reached both when the line is gone, without a message, and when reading failed, with one.
    // ok() closes the window in either case.
    return false;
}

// Opens one side and locks the other, so the item cannot change while its details are typed. OK
// and Cancel belong to neither side and stay usable.
void FrmPurchaseDetail::objekNav(bool list) {
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, List1, CmdEntry})
        w->setEnabled(list);
    Frame1->setEnabled(!list);
}

void FrmPurchaseDetail::fillList(int filter, const QString& text) {
    // Emptied before the query, so after an error the list is blank and does not show hits of an
    // earlier search.
    List1->clear();
    try {
        const db::Result r = itemList(ctx_.db, strTabel_, strField_, ItemFilter(filter), text);
        // Code and name are joined by a tab, and entry() cuts the code off at that tab; the two
        // must change together.
        for (int i = 0; i < r.size(); ++i)
            List1->addItem(r.at(i, 0).toString() + QLatin1Char('\t') + r.at(i, 1).toString());
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The items cannot be listed.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmPurchaseDetail::showItem(const QString& code) {
    try {
        // A code that is not found leaves the boxes as they are. A found one also replaces the
        // unit price, so choosing another item drops a price typed before.
        if (const auto item = inventItem(ctx_.db, code)) {
            TxtKdBrg->setText(item->code);
            TxtNmBarang->setText(item->name);
            LblSatuan->setText(item->unit);
            TxtUnitPrice->setText(item->price.toString(2));
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The item cannot be read.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmPurchaseDetail::entry() {
    const QListWidgetItem* it = List1->currentItem();
    // A list can have a current item that is not selected, so both are checked before an item is
    // taken over.
    if (!it || !it->isSelected()) return;
    // Takes the part before the first tab: "A01", tab, "Bolt" gives "A01".
    showItem(it->text().section(QLatin1Char('\t'), 0, 0));
    objekNav(false);
}

void FrmPurchaseDetail::ok() {
    LineInput in;
    in.orderId = strOrderID_;
    in.productId = TxtKdBrg->text();
    // Price, quantity and discount are passed as typed; a value the order rules reject comes back
    // as PurchaseRefused.
    in.unitPrice = TxtUnitPrice->text();
    in.quantity = TxtQuantity->text();
    in.discount = TxtDisc->text();
    in.ppn = Opt_ppn->isChecked();
    try {
        if (statusRecord_ == 2)
            changePurchaseLine(ctx_.db, lineId_, in, lineAsRead_);
        else
            addPurchaseLine(ctx_.db, in);
    } catch (const db::RowChangedMeanwhile& m) {
        // Names the item the window was opened with, as the box may meanwhile show another one
        // chosen from the list.
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("the line of %1").arg(strKodeBrg_), m.removed()),
            QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
        // A changed line is shown as it is stored; one that went is gone from the
        // order's list.
        if (m.removed() || !showLine()) unloadForm();
        return;
    } catch (const PurchaseRefused& r) {
        ctx_.ui.message(refusalMessage(r), QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
        // After a refusal the window stays open with the entries, so the user can correct them.
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line has not been saved.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // Reached only when the write went through; the branches above return first.
    unloadForm();
}

bool FrmPurchaseDetail::filterEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad; both start the
        // search.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == Text1 && enter) {
            fillList(int(ItemFilter::Code), Text1->text());
            // Returning true ends the handling of the key here, so Enter does not also act
            // elsewhere in the window.
            return true;
        }
        if (o == Text2 && enter) {
            fillList(int(ItemFilter::Name), Text2->text());
            return true;
        }
        if (o == List1 && enter) {
            ok();
            return true;
        }
        if (o == List1 && key == Qt::Key_Escape) {
            objekNav(true);
            return true;
        }
    }
    // Everything not handled above goes to the base class, so its own key handling keeps working.
    return platform::Form::filterEvent(o, e);
}

} // namespace purchasing
