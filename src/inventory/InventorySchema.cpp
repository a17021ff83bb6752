// Tables of the inventory, resources and stock control. Their windows bind
// boxes to columns by position, so the column order is part of each table.
#include "db/Schema.h"

namespace {

// The code tables of the generic two-column editor: column 0 the key, column 1
// the description. The key's type follows the columns that refer to it.
void registerCodeTables(db::SchemaRegistry& reg) {
    struct CodeTable {
        const char* table;
        const char* key;
        bool numeric; // joined with a number column elsewhere
    };
    static const CodeTable kTables[] = {
        {"SReason", "ReasonID", false},
        {"DInventoryItem", "Type", false},
        {"SContainerType", "ContainerTypeID", false},
        {"SInventoryItemStatusType", "InventoryItemStatusID", false},
        {"DInventoryItemConfiguration", "Type", false},
        {"DFacility", "Type", false},
        {"DFixedAsset", "Type", false},
        {"Dpart", "Type", true},           // SProduct.Type and SPart.Type are numbers
        {"DProductFeature", "Type", true}, // SProductFeature.Type is a number
        {"DWorkEffort", "Type", false},
        {"DWorkEffortAssociation", "Type", false},
        {"DWorkEffortType", "Type", true}, // SWorkEffortType.Type is a number
        {"DWorkEffortTypeAssociation", "Type", false},
        {"DWorkRequirement", "Type", false},
        {"SFacilityType", "FacilityTypeID", false},
        {"SFixedAssetType", "FixAssetTypeID", false},
        {"SWorkEffortRoleType", "RoleTypeID", false},
        {"SWorkEffortStatusType", "StatusTypeID", false},
        {"SRatingType", "RatingTypeID", false},
        {"SPreferenceType", "PreferenceTypeID", false},
    };
    for (const auto& c : kTables) {
        auto t = reg.table(QString::fromLatin1(c.table), "inventory");
        if (c.numeric)
            t.integer(QString::fromLatin1(c.key)).notNull();
        else
            t.code(QString::fromLatin1(c.key), 6).notNull();
        t.code("Description", 100).primaryKey({QString::fromLatin1(c.key)});
    }
    // Kinds of purchased goods.
    reg.table("JNS_INV", "inventory")
        .code("KD_JENIS", 6)
        .notNull()
        .code("NM_JENIS", 100)
        .primaryKey({"KD_JENIS"});
}

void registerItems(db::SchemaRegistry& reg) {
    reg.table("SInventoryItem", "inventory")
        .code("InventoryItemID", 6)
        .notNull()                  // 0
        .code("Type", 6)            // 1
        .code("LotID", 6)           // 2
        .code("ContainerID", 6)     // 3
        .code("FacilityID", 6)      // 4
        .quantity("QuantityOnhand") // 5
        .code("SerialNumber", 50)   // 6
        .code("PartID", 6)          // 7
        .code("Description", 100)   // 8
        .quantity("SafetyStock")    // 9
        .quantity("ReorderQty")     // 10
        .quantity("QuantityOrders") // after 10
        .primaryKey({"InventoryItemID"})
        .index({"PartID"});

    reg.table("SInventoryItemStatus", "inventory")
        .code("InventoryItemID", 6)
        .notNull()
        .code("InventoryItemStatusID", 6)
        .date("DateTime")
        .primaryKey({"InventoryItemID"});

    reg.table("SInventoryItemConfiguration", "inventory")
        .date("FromDate")               // 0
        .code("For_InventoryItemID", 6) // 1
        .code("In_InventoryItemID", 6)  // 2
        .code("ConfigurationType", 6)   // 3
        .date("ThruDate")               // 4
        .quantity("Quantity")           // 5
        .memo("Comment")                // 6
        // Rows may say the same but for the comment: the key tells them apart.
        .autoId("RowKey") // 7
        .index({"For_InventoryItemID"});

    // Rejects: appended only.
    reg.table("SInventoryItemVariance", "inventory")
        .date("PhysicalInventoryDate")
        .code("ReasonID", 6)
        .code("ProductID", 20)
        .quantity("Quantity")
        .memo("Comment")
        .code("ForProductID", 20)
        .code("FromWE", 20)
        .index({"ForProductID"})
        .index({"PhysicalInventoryDate"});

    // Manual stock adjustments: appended only. Quantity is what was typed; Direction
    // the way it moved the stock: 1 up, -1 down, 0 not recorded.
    reg.table("SProductAdjust", "inventory")
        .code("ProductID", 20)
        .quantity("Quantity")
        .dateTime("Tanggal")
        .memo("Keterangan")
        .integer("Direction")
        .notNull()
        .zero()
        .index({"ProductID"})
        .index({"Tanggal"});

    // Version 2: adjustments record their direction. Rows stored before keep 0, "not
    // recorded", rather than a direction nobody wrote down.
    reg.migration("inventory", 2, [](db::Database& db) {
        db.execScript(
            QStringLiteral("ALTER TABLE SProductAdjust ADD COLUMN Direction INTEGER NOT NULL DEFAULT 0"));
    });
}

void registerResources(db::SchemaRegistry& reg) {
    reg.table("SFixedAsset", "inventory")
        .code("FixedAssetID", 6)
        .notNull()                      // 0
        .code("Type", 50)               // 1
        .code("Name", 100)              // 2
        .date("DateAcquired")           // 3
        .date("DateLastServiced")       // 4
        .date("DateNextService")        // 5
        .quantity("ProductionCapacity") // 6
        .code("Description", 240)       // 7
        .primaryKey({"FixedAssetID"});

    reg.table("SLot", "inventory")
        .code("LotID", 6)
        .notNull()              // 0
        .date("CreationDate")   // 1
        .quantity("Quantity")   // 2
        .date("ExpirationDate") // 3
        .primaryKey({"LotID"});

    reg.table("SFacility", "inventory")
        .code("FacilityID", 6)
        .notNull()                 // 0
        .code("Type", 50)          // 1
        .code("FacilityTypeID", 6) // 2
        .code("Description", 100)  // 3
        .code("SquareFootAge", 6)  // 4
        .primaryKey({"FacilityID"});

    reg.table("SContainer", "inventory")
        .code("ContainerID", 6)
        .notNull()                  // 0
        .code("ContainerTypeID", 6) // 1
        .code("FacilityID", 6)      // 2
        .primaryKey({"ContainerID"});

    reg.table("SPart", "inventory")
        .code("PartID", 6)
        .notNull()       // 0
        .integer("Type") // 1: a Dpart type
        .code("Name", 6) // 2: the window takes six characters
        .primaryKey({"PartID"});

    reg.table("SPartBom", "inventory")
        .autoId("PartBomID")      // 0
        .code("ForPartID", 6)     // 1
        .code("InPartID", 6)      // 2
        .date("FromDate")         // 3
        .date("ThruDate")         // 4
        .quantity("QuantityUsed") // 5
        .memo("Instructions")     // 6
        .memo("Comment")          // 7
        .index({"ForPartID"});

    reg.table("SSupplierProduct", "inventory")
        .date("AvailableFromDate")    // 0
        .code("ProductID", 20)        // 1
        .bigint("OrgID")              // 2
        .code("RatingTypeID", 6)      // 3
        .code("PreferenceTypeID", 6)  // 4
        .date("AvailableThruDate")    // 5
        .quantity("StandardLeadTime") // 6
        .memo("Comment")              // 7
        // Rows may say the same but for the comment: the key tells them apart.
        .autoId("RowKey") // 8
        .index({"ProductID"});
}

} // namespace

void registerSchema_inventory(db::SchemaRegistry& reg) {
    registerCodeTables(reg);
    registerItems(reg);
    registerResources(reg);

    // Version 3: the item configurations and the supplier products gain their key, so that
    // an edit or a delete reaches the one row shown; stored rows are numbered in their order.
    reg.migration("inventory", 3, [](db::Database& db) {
        db::SchemaRegistry layout;
        registerSchema_inventory(layout);
        for (const char* t : {"SInventoryItemConfiguration", "SSupplierProduct"})
            layout.remakeTable(db, QLatin1String(t));
    });

    reg.seed("inventory", [](db::Database& db) {
        // The part and product types; the product look-up lists the products of type 1.
        static const std::pair<int, const char*> kPartTypes[] = {
            {1, "Thread Product"}, {2, "Raw Material"}, {4, "Reject Product"}};
        for (const auto& [type, name] : kPartTypes)
            if (!db.value("SELECT 1 FROM Dpart WHERE Type = ?", {type}).isValid())
                db.exec("INSERT INTO Dpart (Type, Description) VALUES (?, ?)",
                        {type, QString::fromLatin1(name)});
    });
}
