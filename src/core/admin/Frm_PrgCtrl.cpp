/*
 * Shows the ProgramControl rows as 71 check boxes in captioned frames and saves the ones that were
 * switched. onLoad creates the boxes from a fixed layout table and then calls fill, which reads
 * the rows, gives box k the k-th row and keeps a copy of it in loaded_. update compares the boxes
 * with that copy, saves the differences in one call and fills again. A box's place comes from the
 * layout table but its caption from the row's position, so adding or removing a row shifts the
 * captions of the boxes after it.
 */
#include "admin/Frm_PrgCtrl.h"

#include "admin/ProgramControl.h"
#include "controls/ButtonEx.h"
#include "db/RowAsRead.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace core {

namespace {
// The frames and, top to bottom, their box numbers (positive) and headings.
struct Entry {
    // Numbers start at 1, which leaves 0 free to mark a heading; onLoad tells the two apart by
    // this field alone.
    int box;             // 0 for a heading
    const char* heading; // nullptr for a box
};
struct Frame {
    const char* caption;
    std::vector<Entry> entries;
};
Entry b(int k) {
    return {k, nullptr};
}
Entry h(const char* text) {
    return {0, text};
}
// Built once, on the first call. Each number from 1 to 71 must appear exactly once: fill() uses
// every slot of Check1 without a null test, so an omitted number would crash it, and a repeated
// one would leave an extra box that is never filled.
const std::vector<Frame>& frames() {
    static const std::vector<Frame> f = {
        {"Mnu - Inevntory Control System", {h("Inventory :"), b(1), b(2), b(3), b(4), b(16), b(5)}},
        {"Mnu - Product/Part/Bom",
         {h("Product :"),
          h("Master Product :"),
          b(17),
          b(6),
          b(18),
          b(7),
          b(19),
          b(8),
          b(20),
          b(9),
          h("Report :"),
          h("Order Delivery :"),
          b(21),
          b(10),
          h("Daily Order Delivery"),
          h("Monthly Order Delivery :"),
          h("Sort1"),
          h("Sort2"),
          b(23),
          b(12),
          h("Order Delivery Outstanding"),
          b(22),
          h("Report :"),
          h("Report Order (Daily/Monthly)"),
          h("Report Inventory")}},
        {"Ordering",
         {b(13),
          b(24),
          h("Cek PO :"),
          b(14),
          h("PO Not Deliver"),
          b(15),
          h("Sales Order Outstanding :"),
          b(25),
          h("Jawa Tengah"),
          h("Bandung"),
          h("All"),
          h("Purchase :"),
          b(26),
          b(28),
          b(29),
          h("Material Control System :"),
          b(30),
          h("Cek Purchase Order"),
          b(31),
          h("Invoice :"),
          b(32),
          h("Invoice Not Kurs Report"),
          b(33),
          b(34),
          h("Invoice Check"),
          h("Request Of Color Matching Form"),
          h("Request"),
          b(35),
          b(36),
          h("Supplier And Customer"),
          b(39),
          b(40),
          b(41),
          b(42)}},
        {"Process Plan",
         {h("WorkEffort :"),
          b(45),
          b(46),
          b(47),
          b(48),
          b(49),
          b(50),
          h("Production Report :"),
          b(51),
          b(52),
          b(71),
          b(53),
          h("Report :"),
          b(54),
          b(55),
          b(56),
          b(57),
          b(58),
          b(59),
          b(60)}},
        {"Form ADMIN", {b(27), b(61), b(62), b(63), b(64), b(65), b(66), b(67), b(68), b(69), b(70)}},
        {"Form Tidak dipakai", {b(11), b(37), b(38), b(43), b(44)}},
    };
    return f;
}
// Headings count as rows too. "Ordering" has 34 entries, so it is laid out in columns of 16, 16
// and 2.
constexpr int kRowsPerColumn = 16;
} // namespace

Frm_PrgCtrl::Frm_PrgCtrl(AppContext& ctx) : ctx_(ctx) {}

void Frm_PrgCtrl::onLoad() {
    setWindowTitle(QStringLiteral("Program Control"));
    auto* outer = new QVBoxLayout(this);
    auto* framesRow = new QHBoxLayout;
    outer->addLayout(framesRow);
    // The frames in three columns: the long ones alone, the short ones stacked.
    const int columnOf[] = {0, 1, 2, 1, 0, 0};
    std::array<QVBoxLayout*, 3> columns{};
    for (auto& c : columns) {
        c = new QVBoxLayout;
        framesRow->addLayout(c, 1);
    }
    int frameNo = 0;
    for (const Frame& fr : frames()) {
        auto* box = new QGroupBox(QString::fromUtf8(fr.caption), this);
        auto* inFrame = new QHBoxLayout(box);
        QVBoxLayout* list = nullptr;
        int i = 0;
        for (const Entry& e : fr.entries) {
            // Entry 0 meets the test as well, so a column exists before the first widget is added;
            // entry 16 starts the second one. The stretch closes the finished column and keeps its
            // rows at the top.
            if (i++ % kRowsPerColumn == 0) {
                if (list) list->addStretch();
                list = new QVBoxLayout;
                list->setSpacing(2);
                inFrame->addLayout(list);
            }
            if (e.box) {
                auto* c = new QCheckBox(box);
                c->setObjectName(QStringLiteral("Check1(%1)").arg(e.box));
                // Box numbers start at 1 and the array at 0: box 71 goes into Check1[70].
                Check1[size_t(e.box - 1)] = c;
                list->addWidget(c);
            } else {
                auto* l = new QLabel(QString::fromUtf8(e.heading), box);
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
                list->addWidget(l);
            }
        }
        if (list) list->addStretch();
        // columnOf is read in the order of the table: frames 0, 4 and 5 stack in the first column,
        // 1 and 3 in the second, and 2 stands in the third. A new frame needs its own entry there,
        // or this would read past the end.
        columns[size_t(columnOf[frameNo++])]->addWidget(box);
    }
    for (auto* c : columns)
        c->addStretch();
    CmdUpdate = new controls::ButtonEx(QStringLiteral("Update"), this);
    CmdUpdate->setObjectName(QStringLiteral("CmdUpdate"));
    outer->addWidget(CmdUpdate, 0, Qt::AlignRight);
    connect(CmdUpdate, &QAbstractButton::clicked, this, &Frm_PrgCtrl::update);
    // Must follow the loop above, since it writes to all the boxes.
    fill();
}

// Box k shows the k-th row in ascending No; boxes beyond the rows stay blank.
void Frm_PrgCtrl::fill() {
    std::vector<admin::ProgramSwitch> rows;
    try {
        rows = admin::loadProgramSwitches(ctx_.db);
    } catch (const db::Error& e) {
        // Carries on with no rows after a failed read: rowCount_ becomes 0, all boxes are blanked
        // and hidden, and update has nothing to write.
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Limits both directions. With 80 rows the last 9 are neither shown nor written; with 60,
    // boxes 61 to 71 get an empty switch, whose on() is false.
    rowCount_ = int(std::min(rows.size(), size_t(kBoxes)));
    for (size_t k = 0; k < size_t(kBoxes); ++k) {
        loaded_[k] = k < size_t(rowCount_) ? rows[k] : admin::ProgramSwitch{};
        Check1[k]->setText(loaded_[k].ket);
        Check1[k]->setChecked(loaded_[k].on());
    }
    // A box without a caption (no row behind it, or a row that only holds a
    // place) switches nothing anyone could name: it is not shown.
    for (auto* c : Check1)
        c->setVisible(!c->text().isEmpty());
}

// Each box goes to the row it was loaded from, by key, and only when it changed.
void Frm_PrgCtrl::update() {
    std::vector<admin::SwitchChange> changes;
    // on() is true only for a stored 1, so a row holding null or another number shows as off and
    // is left as it is unless its box gets ticked.
    for (size_t k = 0; k < size_t(rowCount_); ++k)
        if (Check1[k]->isChecked() != loaded_[k].on())
            changes.push_back({loaded_[k], Check1[k]->isChecked()});
    if (changes.empty()) return;
    try {
        admin::saveProgramSwitches(ctx_.db, changes);
    } catch (const db::RowChangedMeanwhile& e) {
        // Another administrator switched meanwhile: the boxes show the switches as they now stand.
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("the program control"), e.removed()), {},
                        platform::Icon::Exclamation);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        // Returns without refilling, so the ticks stay as the user set them and Update can be
        // pressed again. After a concurrent change the code goes on to fill() instead, which drops
        // them.
        return;
    }
    // Also refreshes loaded_. Without it the next Update would compare with the old states and
    // pass outdated rows to saveProgramSwitches, which would refuse them.
    fill();
}

} // namespace core
