/*
 * Edits the rows of SInventoryItem on top of ResourceMaster, which is driven by the design handed
 * to its constructor. The overrides here mostly call the base action and then Navigator, because
 * the four movement buttons depend on the row count and position that the action may have changed.
 * Saving and deleting are written out in full, since they also sort out the possible outcomes of a
 * write.
 */
#include "inventory/FrmInvItem.h"

#include "inventory/InventoryItems.h"
#include "lookup/Lookup.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

FrmInvItem::FrmInvItem(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d;
          d.caption = QStringLiteral("Inventory Items");
          d.frameCaption = QStringLiteral("Inventory Item");
          d.table = QStringLiteral("SInventoryItem");
          d.source = QStringLiteral("SELECT * FROM SInventoryItem");
          d.openAtActivation = false;
          d.focusBox = QStringLiteral("TxtInvItemID");
          d.boxes = {{"TxtInvItemID", "Inventory Item ID ", 0, BoxKind::Text, 6},
                     {"TxtType", "Type", 1},
                     {"TxtLotID", "Lot ID", 2},
                     {"TxtContainerID", "Container ID", 3},
                     {"TxtFacilityID", "Facility ID", 4},
                     {"TxtQOH", "Quantity On Hand", 5},
                     {"TxtSerial", "Serial Number", 6},
                     {"TxtPartID", "Part ID", 7},
                     {"TxtDescription", "Description", 8},
                     {"TxtSafetyStock", "Safety Stock", 9},
                     {"TxtReorderQ", "Reorder Quantity", 10}};
          return d;
      }()) {}

// Gives the inherited widgets this window's own object names and adds the pick buttons. CmdDel is
// fetched under the name the pattern gave it, and is called CmdDelete from here on.
void FrmInvItem::afterBuild() {
    entryFrame()->setObjectName(QStringLiteral("Frame1"));
    commandBar()->setObjectName(QStringLiteral("FraCommand"));
    button(QStringLiteral("CmdDel"))->setObjectName(QStringLiteral("CmdDelete"));
    addPicks({
        {"Command1", "TxtType", "DInventoryItem", "Type,Description", 130},
        {"Command5", "TxtLotID", "SLot", "LotID,Quantity", 131},
        {"Command4", "TxtContainerID", "SContainer", "ContainerID,ContainerTypeID", 132},
        {"Command3", "TxtFacilityID", "SFacility", "FacilityID,Description", 133},
        {"Command2", "TxtPartID", "SPart", "PartID,Name", 134},
    });
}

// The base call goes first: Navigator reads the row count and position of rec_, which have to
// describe the opened table.
void FrmInvItem::opening() {
    ResourceMaster::opening();
    Navigator();
}

// navigatorState works out all four flags from the row count and the position, so every action
// that changes either must end here or the buttons show the earlier state.
void FrmInvItem::Navigator() {
    const NavigatorState s = navigatorState(rec_.rowCount(), rec_.position());
    button(QStringLiteral("CmdFirst"))->setEnabled(s.first);
    button(QStringLiteral("CmdPrev"))->setEnabled(s.previous);
    button(QStringLiteral("CmdNext"))->setEnabled(s.next);
    button(QStringLiteral("CmdLast"))->setEnabled(s.last);
}

// Writes the boxes as a new row while rec_ is adding, otherwise over the current row. The outcome
// is then sorted in order: a change made meanwhile, a refusal, success. The first two return
// early, so the button state is reset by awal(true) only after a successful save.
void FrmInvItem::cmdSave() {
    const SaveOutcome r = rec_.adding() ? rec_.saveNew(boxValues()) : rec_.saveCurrent(boxValues());
    if (showMeanwhile(r)) {
        Navigator();
        return;
    }
    if (!r.ok()) {
        // A position of 0 or more names the box whose typed value was refused, and figureRefusal
        // may have a specific text for it. With a negative position, or no such text, the general
        // kSaveRefused message is shown.
        const QString figure = r.position >= 0 ? figureRefusal(r.position, r.typed) : QString();
        if (figure.isEmpty())
            ctx_.ui.message(kSaveRefused);
        else
            ctx_.ui.message(figure, {}, platform::Icon::Stop);
        return;
    }
    awal(true);
    showCurrent();
    Navigator();
}

void FrmInvItem::cmdCancel() {
    ResourceMaster::cmdCancel();
    Navigator();
}

// Nothing is touched unless the answer is Yes. With no current row the delete is skipped, but the
// boxes and buttons are still refreshed.
void FrmInvItem::cmdDelete() {
    if (ctx_.ui.message(QStringLiteral("Do you want to Delete Item ID ") +
                            boxText(QStringLiteral("TxtInvItemID")),
                        QStringLiteral("Delete"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (rec_.hasCurrent()) {
        const SaveOutcome r = rec_.deleteCurrent();
        if (showMeanwhile(r)) {
            Navigator();
            return;
        }
        if (!r.ok()) ctx_.ui.message(kSaveRefused);
        // The row shown afterwards is the last one; an emptied table has none to move to, hence
        // the check.
        if (!rec_.empty()) rec_.moveLast();
    }
    showCurrent();
    Navigator();
}

void FrmInvItem::cmdFirst() {
    ResourceMaster::cmdFirst();
    Navigator();
}
void FrmInvItem::cmdPrevious() {
    ResourceMaster::cmdPrevious();
    Navigator();
}
void FrmInvItem::cmdNext() {
    ResourceMaster::cmdNext();
    Navigator();
}
void FrmInvItem::cmdLast() {
    ResourceMaster::cmdLast();
    Navigator();
}

} // namespace inventory
