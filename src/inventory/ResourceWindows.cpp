#include "inventory/ResourceWindows.h"

namespace inventory {

namespace {
ResourceDesign fixedAsset() {
    ResourceDesign d;
    d.caption = QStringLiteral("Master Fixed Asset");
    d.frameCaption = QStringLiteral("Master Fixed Asset");
    d.table = QStringLiteral("SFixedAsset");
    d.source = QStringLiteral("SELECT * FROM SFixedAsset");
    d.openAtActivation = false;
    d.focusBox = QStringLiteral("TxtFixedAssetID");
    d.boxes = {{"TxtFixedAssetID", "Fixed Asset ID", 0, BoxKind::Text, 6},
               {"TxtType", "Type", 1},
               {"TxtName", "Name", 2},
               {"DTPicker1", "Date Acquired", 3, BoxKind::Date},
               {"DTPicker2", "Date Last Serviced", 4, BoxKind::Date},
               {"DTPicker3", "Date Next Service", 5, BoxKind::Date},
               {"TxtProductionCapacity", "Production Capacity", 6},
               {"TxtDesc", "Description", 7, BoxKind::Memo, 240}};
    return d;
}

ResourceDesign location(const char* caption, const char* table) {
    ResourceDesign d;
    d.caption = QLatin1String(caption);
    d.frameCaption = QStringLiteral("Master");
    d.table = QLatin1String(table);
    d.source = QStringLiteral("SELECT * FROM %1").arg(d.table);
    d.focusBox = QStringLiteral("TxtID");
    d.deleteNamesId = true;
    return d;
}
} // namespace

FrmFixedAsset::FrmFixedAsset(core::AppContext& ctx) : ResourceMaster(ctx, fixedAsset()) {}

FrmMasterInvSLot::FrmMasterInvSLot(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d = location("Inventory Lots", "SLot");
          d.boxes = {{"TxtID", "Lot ID", 0, BoxKind::Text, 6},
                     {"TxtCreationDate", "Creation Date", 1, BoxKind::Date},
                     {"Text1", "Quantity", 2},
                     {"TxtExpirationDate", "Expiration Date", 3, BoxKind::Date}};
          return d;
      }()) {}

FrmMasterInvSFac::FrmMasterInvSFac(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d = location("Inventory Facility", "SFacility");
          d.boxes = {{"TxtID", "Facility ID", 0, BoxKind::Text, 6},
                     {"Text1", "Type", 1},
                     {"Text2", "Fasility Type ID", 2, BoxKind::Text, 6},
                     {"Text3", "Description", 3, BoxKind::Text, 100},
                     {"Text4", "SquareFootAge", 4, BoxKind::Text, 6}};
          return d;
      }()) {}

FrmSContainer::FrmSContainer(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d = location("Inventory Containers", "SContainer");
          d.boxes = {{"TxtID", "Container ID", 0, BoxKind::Text, 6},
                     {"Combo1", "Container Type ID", 1, BoxKind::Combo, 0, "select * From SContainerType"},
                     {"Combo2", "Facility ID", 2, BoxKind::Combo, 0, "select * from SFacility"}};
          return d;
      }()) {}

} // namespace inventory
