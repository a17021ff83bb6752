/*
 * Shows a product's details, its open work efforts and its quantity in orders as soon as a full
 * code stands in the id box, without a button. Each change of the text goes to changed, which
 * looks the code up, clears the display or leaves it alone. lookUp then fills the window in three
 * separate steps: product, work efforts, orders. The boxes it fills are registered in boxes_ by
 * name when onLoad makes them, and kosong clears them through the same container.
 */
#include "masterdata/FrmCheckSProduct2.h"
#include "controls/Holds.h"
#include "db/BadValue.h"

#include "lookup/Lookup.h"
#include "masterdata/ProductCheck.h"
#include "util/Numbers.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace masterdata {

namespace {
// The product boxes: name, label, the column of the look-up it shows and that
// column of SProduct (the status shows "Lokal" or "Ekspor" instead).
struct Shown {
    const char* box;
    const char* label;
    // An index into the row that checkedProduct returns, so a change to the column order of that
    // query must be followed here.
    int column;
    const char* holds;
};
const Shown kDetail[] = {
    {"TxtJenis", "Type", 2, "jenis"},
    {"TxtPanjang", "Length", 3, "Panjang"},
    {"TxtSatuan", "Unit", 4, "Satuan"},
    {"TxtConID", "ConID", 10, "ConID"},
    {"TxtQuantity", "Quantity ", 7, "Quantity"},
    {"TxtColor", "Color", 5, "Color"},
    {"TxtCoun", "Coun", 6, "Coun"},
    {"TxtComment", "Comment", 9, "Note"},
    {"TxtGroup", "Group", 11, "Grup"},
    {"TxtStatus", "Status", 12, nullptr},
};
} // namespace

FrmCheckSProduct2::FrmCheckSProduct2(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCheckSProduct2::onLoad() {
    setWindowTitle(QStringLiteral("Check Product"));
    auto* g = new QGridLayout(this);
    // Registers each display box in boxes_, which is how lookUp finds it and kosong clears it.
    // TxtProductID is made without this helper on purpose of use: clearing the display must not
    // wipe the code being typed.
    auto make = [this](const char* name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        boxes_.insert(QLatin1String(name), e);
        return e;
    };
    TxtProductID = new QLineEdit(this);
    TxtProductID->setObjectName(QStringLiteral("TxtProductID"));
    TxtProductID->setMaxLength(8);
    TxtProductID->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Product ID"), this), 0, 0);
    auto* id = new QHBoxLayout; // the key's hint right beside the box
    id->addWidget(TxtProductID);
    id->addWidget(new QLabel(QStringLiteral("F2=Browse"), this));
    g->addLayout(id, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Product Name"), this), 1, 0);
    QLineEdit* name = make("TxtProductName", this);
    const QString product = QStringLiteral("SProduct");
    core::holdsColumn(*name, product, QStringLiteral("Name"));
    g->addWidget(name, 1, 1, 1, 2);

    auto* frame = new QGroupBox(QStringLiteral("Detail"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    for (const Shown& s : kDetail) {
        QLineEdit* e = make(s.box, frame);
        // Only the status has no column here, because its box shows one of two words instead of
        // the stored value; its width is set for six characters.
        if (s.holds)
            core::holdsColumn(*e, product, QLatin1String(s.holds));
        else
            platform::holdsValuesOf(*e, 6); // "Lokal", "Ekspor"
        form->addRow(QLatin1String(s.label), e);
    }
    QLineEdit* inOrders = make("TxtQuantityInOrders", frame);
    core::holdsColumn(*inOrders, product, QStringLiteral("QuantityInOrder"));
    form->addRow(QStringLiteral("Quantity In Orders"), inOrders);
    g->addWidget(frame, 2, 0, 1, 3);

    g->addWidget(new QLabel(QStringLiteral("Produced"), this), 3, 0);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    g->addWidget(List1, 4, 0, 1, 2);
    auto* total = new QGridLayout;
    total->addWidget(new QLabel(QStringLiteral("Production Total"), this), 0, 0, 1, 2);
    QLineEdit* produced = make("Text1", this);
    platform::holdsFigure(*produced, platform::Figure::Quantity); // the cones the open work efforts produce
    total->addWidget(produced, 1, 0);
    total->addWidget(new QLabel(QStringLiteral("CONES"), this), 1, 1);
    g->addLayout(total, 4, 2, Qt::AlignTop);
    // The produced list and the product's name share the spare width; the captions keep theirs.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);

    // Connected last, when all the boxes and the list exist, since the handler writes to them. A
    // code set by the pick list fires this signal too.
    connect(TxtProductID, &QLineEdit::textChanged, this, [this](const QString& t) { changed(t); });
}

void FrmCheckSProduct2::onActivate() {
    TxtProductID->setFocus();
}

bool FrmCheckSProduct2::filterEvent(QObject* o, QEvent* e) {
    // F2 counts only in the id box; the pick list is asked to work on this window, and its choice
    // then runs through changed like typed text.
    if (o == TxtProductID && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        lookup::ask(ctx_, *this, QStringLiteral("SProduct"), QStringLiteral("ProductID,Name"), 1);
        return true;
    }
    return platform::Form::filterEvent(o, e);
}

// With the box limited to 8 characters, 8 means a full code and starts the look-up, and 6 or fewer
// clears the display. At exactly 7 nothing happens, so deleting the last character of a full code
// keeps the details in view until a second one goes.
void FrmCheckSProduct2::changed(const QString& code) {
    if (code.size() >= 8)
        lookUp(code);
    else if (code.size() <= 6)
        kosong();
}

void FrmCheckSProduct2::kosong() {
    for (QLineEdit* e : std::as_const(boxes_))
        e->clear();
    List1->clear();
}

void FrmCheckSProduct2::lookUp(const QString& code) {
    // Each step stands on its own: a failing one leaves its boxes and the next still runs.
    try {
        // An empty result means the code is unknown. The message is shown, but the method does not
        // return, so the two later steps still run for that code.
        if (const auto p = checkedProduct(ctx_.db, code)) {
            box(QStringLiteral("TxtProductName"))->setText(p->at(0, 1).toString());
            for (const Shown& s : kDetail) {
                const QVariant v = p->at(0, s.column);
                if (!v.isNull()) box(QLatin1String(s.box))->setText(util::valueText(v));
            }
            // Works on the raw value that the loop above has just put into the box, so it must
            // come after the loop: "0" becomes "Lokal" and other text becomes "Ekspor".
            QLineEdit* status = box(QStringLiteral("TxtStatus"));
            status->setText(status->text() == QLatin1String("0") ? QStringLiteral("Lokal")
                                                                 : QStringLiteral("Ekspor"));
        } else {
            ctx_.ui.message(kNotFound, QStringLiteral("Mirta Security"), platform::Icon::Stop);
        }
    } catch (const db::Error& dbErr) {
        // Only a bad value lets the following steps go on. Any other database error leaves lookUp
        // here, and neither the work efforts nor the orders are read.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    // Emptied before the query, so lines of the previous product do not stay when the query fails.
    List1->clear();
    util::QuantitySum total;
    try {
        // Each work effort gives one line, its id and quantity parted by a tab, and adds to the
        // total: quantities of 120 and 80 make two lines and a total of 200.
        for (const OpenWorkEffort& w : openWorkEfforts(ctx_.db, code)) {
            List1->addItem(w.workEffortId + QLatin1Char('\t') + util::quantityText(w.qtyToProduce));
            total.add(w.qtyToProduce);
        }
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    // Outside the try, so the total is written after a bad value as well and does not keep the
    // previous product's figure.
    box(QStringLiteral("Text1"))->setText(util::quantityText(total.value()));
    // Stays 0 when the query meets a bad value, and that 0 is then what the box shows.
    double open = 0;
    try {
        open = openOrderQuantity(ctx_.db, code);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    box(QStringLiteral("TxtQuantityInOrders"))->setText(util::quantityText(open));
}

} // namespace masterdata
