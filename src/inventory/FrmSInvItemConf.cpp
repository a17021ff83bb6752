#include "inventory/FrmSInvItemConf.h"

#include <QAbstractButton>

namespace inventory {

FrmSInvItemConf::FrmSInvItemConf(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d;
          d.caption = QStringLiteral("Inventory Configuration");
          d.frameCaption = QStringLiteral("Master");
          d.table = QStringLiteral("SInventoryItemConfiguration");
          d.source = QStringLiteral("SELECT * FROM SInventoryItemConfiguration");
          d.focusBox = QStringLiteral("DTPicker1");
          // The table has no key of its own: a row is found by what it says.
          d.keyColumns = {QStringLiteral("FromDate"),           QStringLiteral("For_InventoryItemID"),
                          QStringLiteral("In_InventoryItemID"), QStringLiteral("ConfigurationType"),
                          QStringLiteral("ThruDate"),           QStringLiteral("Quantity")};
          d.boxes = {
              {"DTPicker1", "From Date", 0, BoxKind::Date},
              {"Combo1", "For Inventory Item ID", 1, BoxKind::Combo, 0, "select * from SInventoryItem"},
              {"Combo2", "In Inventory Item ID", 2, BoxKind::Combo, 0, "select * from SInventoryItem"},
              {"Combo3", "Type", 3, BoxKind::Combo, 0, "select * From DInventoryItemConfiguration"},
              {"DTPicker2", "Thru Date", 4, BoxKind::Date},
              {"Text2", "Quantity", 5},
              {"Text3", "Comment", 6}};
          return d;
      }()) {}

void FrmSInvItemConf::afterBuild() {
    // The pattern's Find button of this window keeps the name the window gave it.
    button(QStringLiteral("CmdFind"))->setObjectName(QStringLiteral("cmdFind"));
}

} // namespace inventory
