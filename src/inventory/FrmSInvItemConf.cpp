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
          // Rows may say the same but for the comment: each has a key of its own.
          d.rowKey = QStringLiteral("RowKey");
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
