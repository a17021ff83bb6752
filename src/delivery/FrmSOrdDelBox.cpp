/*
 * Shows one D.O line with its product and quantity, and takes two box counts for it. onLoad builds
 * the controls, the first onActivate reads the line through showLine, and ok stores the counts and
 * closes the window. Between reading and saving the window keeps no_ and line_, the row as it was
 * read, so that the save can tell whether the row has changed since. When the line turns out to be
 * missing, on reading or on saving, lineGone leaves Cancel as the only way on.
 */
#include "delivery/FrmSOrdDelBox.h"

#include "controls/Holds.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ListGrid.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace delivery {

using sales::named;

namespace {
const QString kTitle = QStringLiteral("Create Qty BOX");
}

FrmSOrdDelBox::FrmSOrdDelBox(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrdDelBox::onLoad() {
    setWindowTitle(kTitle);
    auto* v = new QVBoxLayout(this);
    auto* frame = named(new QGroupBox(QStringLiteral("Qty Box"), this), "Frame1");
    auto* g = new QGridLayout(frame);
    auto label = [frame](const char* name, const QString& caption) {
        return named(new QLabel(caption, frame), name);
    };
    // These four boxes are disabled because ok saves only the two counts; the rest is there to
    // identify the line.
    auto shown = [frame](const char* name) {
        auto* e = named(new QLineEdit(frame), name);
        e->setEnabled(false);
        return e;
    };
    Txt_Deliverableid = shown("Txt_Deliverableid");
    Txt_ConId = shown("Txt_ConId");
    Txt_Color = shown("Txt_Color");
    Txt_Quantity = shown("Txt_Quantity");
    g->addWidget(label("Label1", QStringLiteral("DeliverID")), 0, 0);
    g->addWidget(Txt_Deliverableid, 0, 1);
    g->addWidget(label("Label3", QStringLiteral("ConID")), 0, 2);
    g->addWidget(Txt_ConId, 0, 3);
    g->addWidget(label("Label8", QStringLiteral("Color")), 0, 4);
    g->addWidget(Txt_Color, 0, 5);
    g->addWidget(label("Label9", QStringLiteral("Quantity")), 0, 6);
    g->addWidget(Txt_Quantity, 0, 7);
    Txt_BoxK = named(new QLineEdit(frame), "Txt_BoxK");
    Txt_BoxB = named(new QLineEdit(frame), "Txt_BoxB");
    // The line's D.O, product and quantity, and its counts of boxes.
    core::holdsColumn(*Txt_Deliverableid, QStringLiteral("SOrderDeliveryDetail"),
                      QStringLiteral("DeliverableID"));
    core::holdsColumn(*Txt_ConId, QStringLiteral("SProduct"), QStringLiteral("ConID"));
    core::holdsColumn(*Txt_Color, QStringLiteral("SProduct"), QStringLiteral("Color"));
    core::holdsColumn(*Txt_Quantity, QStringLiteral("SOrderDeliveryDetail"), QStringLiteral("Quantity"));
    core::holdsColumn(*Txt_BoxK, QStringLiteral("SOrderDeliveryDetail"), QStringLiteral("BoxK"));
    core::holdsColumn(*Txt_BoxB, QStringLiteral("SOrderDeliveryDetail"), QStringLiteral("BoxB"));
    g->addWidget(label("Label6", QStringLiteral("Small Box")), 1, 0);
    g->addWidget(Txt_BoxK, 1, 1);
    g->addWidget(label("Label7", QStringLiteral("Big Box")), 1, 2);
    g->addWidget(Txt_BoxB, 1, 3);
    model_ = new CaptionedModel(this);
    DataGrid1 = sales::listGrid(frame, model_);
    g->addWidget(DataGrid1, 2, 0, 1, 8);
    // The list takes the spare width, past the line's captions and boxes.
    g->setColumnStretch(7, 1);
    v->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    CmdPrint = named(new QPushButton(QStringLiteral("&OK"), this), "CmdPrint");
    CmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "CmdCancel");
    buttons->addStretch();
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdCancel);
    v->addLayout(buttons);
    connect(CmdPrint, &QPushButton::clicked, this, [this] { ok(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void FrmSOrdDelBox::onActivate() {
    if (shown_) return; // the line is read once, when the window opens
    // Set before the read: showLine can put up a message, and an activation arriving meanwhile
    // must not start a second read over the first.
    shown_ = true;
    showLine();
}

void FrmSOrdDelBox::showLine() {
    // A missing or non-numeric NoDel becomes 0 here and is looked up like any other number.
    const qint64 no = property("NoDel").toString().trimmed().toLongLong();
    std::optional<BoxLine> line;
    db::Result grid;
    try {
        line = boxLine(ctx_.db, no);
        if (line)
            grid = ctx_.db.query(
                QStringLiteral("SELECT d.No, d.DeliverableID, p.ConID, p.Color, d.Quantity AS Qty, "
                               "d.BoxK AS BK, d.BoxB AS BB FROM SOrderDeliveryDetail d "
                               "JOIN SProduct p ON p.ProductID = d.ProductID WHERE d.No = ?"),
                {no});
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    if (!line) {
        lineGone();
        return;
    }
    // no_ and line_ must come from the same read, since ok hands both to saveBoxCounts. They are
    // set only once the line is known to exist.
    no_ = line->no;
    line_ = line->asRead;
    model_->setResult(std::move(grid));
    // The result has to be in the model first, because a header view ignores a hide for a column
    // it does not have yet. Column 0 is d.No.
    DataGrid1->setColumnHidden(0, true);
    // Positions follow the SELECT above, counted from 0: Qty is 4, BK is 5 and BB is 6. Reordering
    // the SELECT means changing these captions and widths too.
    model_->setCaptions({{5, QStringLiteral("Box K")}, {6, QStringLiteral("Box B")}});
    DataGrid1->setColumnWidth(5, platform::twipsToPixels(600));
    DataGrid1->setColumnWidth(6, platform::twipsToPixels(600));
    Txt_Deliverableid->setText(line->deliverableId);
    Txt_ConId->setText(line->conId);
    Txt_Color->setText(line->color);
    Txt_Quantity->setText(util::quantityText(line->quantity));
    // A line not yet boxed shows empty count boxes.
    Txt_BoxK->setText(line->boxK < 1 ? QString() : QString::number(line->boxK));
    Txt_BoxB->setText(line->boxB < 1 ? QString() : QString::number(line->boxB));
    Txt_BoxK->setFocus();
}

// Another user may have removed it since the list was read.
void FrmSOrdDelBox::lineGone() {
    ctx_.ui.message(QStringLiteral("The D.O line is no longer there."), kTitle, platform::Icon::Exclamation);
    CmdPrint->setEnabled(false);
    Txt_BoxK->setEnabled(false);
    Txt_BoxB->setEnabled(false);
}

// Closes the window only after a successful save. A plain database error leaves the typed counts
// in place for another try.
void FrmSOrdDelBox::ok() {
    const std::optional<qint64> small = parseBoxCount(Txt_BoxK->text());
    const std::optional<qint64> big = parseBoxCount(Txt_BoxB->text());
    if (!small || !big) {
        // The focus goes to the box at fault. If both are wrong it goes to the small count, and
        // the big one is reported at the next OK.
        ctx_.ui.message(QStringLiteral("A box count is a whole number of 0 or more."), kTitle,
                        platform::Icon::Exclamation);
        (small ? Txt_BoxB : Txt_BoxK)->setFocus();
        return;
    }
    try {
        // A false result is handled as a line that no longer exists, the same as a conflict whose
        // removed() is true.
        if (!saveBoxCounts(ctx_.db, no_, *small, *big, line_)) {
            lineGone();
            return;
        }
    } catch (const db::RowChangedMeanwhile& changed) {
        if (changed.removed()) {
            lineGone();
            return;
        }
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this D.O line"), false), kTitle,
                        platform::Icon::Exclamation);
        // Reading again replaces the typed counts and also line_, so the next OK is compared with
        // the row as it stands now. If the row has vanished by then, showLine ends in lineGone.
        showLine();
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    unloadForm();
}

} // namespace delivery
