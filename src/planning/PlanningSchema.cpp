// Tables of the work-effort planning.
#include "db/Schema.h"

namespace {

// Declares the planning tables through chained calls, where notNull() and zero() qualify the
// column named just before them. registerSchema_planning runs the three groups and adds the
// upgrade to version 2, which takes its layout from these same declarations. Parents and stages
// share SWorkEffort, tied by PartOfWorkEffort. The INSERT of createSubWorkEffort names no Finish,
// so a new parent is open only through the zero() here, and SchedStartDate needs a time because
// moveDyeingStart keeps the stage's hour.
void registerWorkEfforts(db::SchemaRegistry& reg) {
    // A parent "W00042" and its four stages "A00042" ... "D00042". Finish and
    // QtyProduced start at 0: the open-work queries select on them.
    reg.table("SWorkEffort", "planning")
        .code("WorkEffortID", 10)
        .notNull()
        .code("PartOfWorkEffort", 10)
        .code("CorespondingPoid", 50)
        .code("SpecialTerms", 100)
        .code("Description", 250)
        .quantity("QtyToProduce")
        .quantity("QtyProduced")
        .zero()
        .quantity("QtyRejected")
        .quantity("QtyToProduceChis")
        .quantity("QtyProducedCHIS")
        .quantity("QtyRejectedChis")
        .quantity("Ch")
        .code("QtyOrder", 30) // written as typed
        .code("Piece", 10)
        .code("Material", 100)
        .code("Fastness", 100)
        .code("Oil", 100)
        .dateTime("SchedStartDate")
        .dateTime("SchedCompDate")
        .date("Startdate")
        .date("CompleteDate")
        .date("InputDate")
        .quantity("TTLDollarsAllowed")
        .quantity("TTLHoursAllowed")
        .integer("Finish")
        .zero()
        .date("FinishDate")
        .code("Name", 50)
        .date("TglCancel")
        .code("UserCancel", 50)
        .date("MasalahDate")
        .quantity("BClassQty")
        .code("IL", 100)
        .integer("SubWE")
        .integer("Khusus")
        .code("Kelas", 1)
        .code("WORKEFFORTIDVERSION", 20)
        .code("FIXEDASSETIDREPAIRED", 20)
        .primaryKey({"WorkEffortID"})
        .numberIndex("WorkEffortID")
        .index({"PartOfWorkEffort"})
        .index({"CorespondingPoid"})
        .index({"Finish"})
        .index({"SchedStartDate"});

    // Has no primary key because one work effort holds several party rows: WorkEffortID repeats,
    // and a lookup by it gives a set of rows.
    reg.table("SWorkEffortPartyAssignment", "planning")
        .code("WorkEffortID", 10)
        .code("PartyID", 20)
        .dateTime("FromDate")
        .dateTime("ThruDate")
        .code("FacilityID", 20)
        .code("RoleTypeID", 20)
        .memo("Comment")
        .index({"WorkEffortID"})
        .index({"PartyID"});

    // One row per parent work effort each (kept by the planning and stage windows).
    reg.table("SWorkEffortInventoryProduced", "planning")
        .code("WorkEffortID", 10)
        .code("ProductID", 20)
        .index({"WorkEffortID"})
        .index({"ProductID"});
    // The inventory item may be left empty in the window, so readers must expect a parent without
    // a row here.
    reg.table("SWorkEffortInventoryAssignment", "planning")
        .code("WorkEffortID", 10)
        .code("InventoryItemID", 20)
        .index({"WorkEffortID"});
    // A sub work effort may be saved with no machine, so a join that requires a row here would
    // drop such parents from a list.
    reg.table("SWorkEffortFixedAssetAssignment", "planning")
        .code("WorkEffortID", 10)
        .code("FixedAssetID", 20)
        .index({"WorkEffortID"});
}

void registerTypesAndStandards(db::SchemaRegistry& reg) {
    // The code-table editor edits the first two columns.
    reg.table("SWorkEffortType", "planning")
        .code("WorkEffortTypeID", 6)
        .notNull()
        .code("Description", 100)
        .integer("Type")
        .code("PartId", 20)
        .quantity("StandardHours")
        .primaryKey({"WorkEffortTypeID"});
    // The same From and To pair may occur twice, so an update or delete must go by RowKey. Only
    // the From side is indexed.
    reg.table("SWorkEffortTypeAssociation", "planning")
        .code("WorkEffortTypeIdFrom", 6)
        .code("WorkEffortTypeIdTo", 6)
        .code("Type", 1)
        .code("Description", 100)
        .autoId("RowKey") // rows may say the same: the key tells them apart
        .index({"WorkEffortTypeIdFrom"});

    // The three Est columns are text, unlike the quantities of the next two tables: they sort as
    // text ("10" before "9") and need converting before any arithmetic.
    reg.table("SWorkEffortFixedAssetStandard", "planning")
        .code("WorkEffortTypeID", 6)
        .code("EstQuantity", 30) // the boxes' texts, unconverted
        .code("EstDuration", 30)
        .code("EstCost", 30)
        .code("FixedAssetTypeId", 6)
        .autoId("RowKey")
        .index({"WorkEffortTypeID"});
    reg.table("SWorkEffortPartStandard", "planning")
        .code("WorkEffortTypeID", 6)
        .code("PartId", 20)
        .quantity("EstQuantity")
        .quantity("EstCost")
        .autoId("RowKey")
        .index({"WorkEffortTypeID"});
    reg.table("SWorkEffortSkillsStandard", "planning")
        .code("WorkEffortTypeID", 6)
        .code("SkillTypeId", 6)
        .quantity("EstNumOfPeople")
        .quantity("EstDuration")
        .quantity("EstCost")
        .autoId("RowKey")
        .index({"WorkEffortTypeID"});
    // Skill types: listed by the skill-standard picker, kept outside the program.
    reg.table("SSkillType", "planning")
        .code("SSkillTypeId", 6)
        .notNull()
        .code("Description", 100)
        .primaryKey({"SSkillTypeId"});

    // EstBudget and Quantity are text here too, so a sum over them needs a conversion first.
    reg.table("SWorkRequirement", "planning")
        .code("WorkRequirementID", 20)
        .notNull()
        .code("Type", 1)
        .code("DeliverableID", 20)
        .code("ProductID", 20)
        .code("FixedAssetID", 20)
        .memo("Description")
        .dateTime("RequiredByDate")
        .code("EstBudget", 30)
        .code("Quantity", 30)
        .memo("Reason")
        .primaryKey({"WorkRequirementID"});
}

// A column inserted or moved among the first ten of LOT shifts what the later boxes show and save.
// Date stands at position 10, just past the bound ones, so a new column belongs after Fastness.
void registerLotCards(db::SchemaRegistry& reg) {
    // The lot-card window binds its ten boxes to the first ten columns by position.
    reg.table("LOT", "planning")
        .code("LotID", 20)
        .notNull()            // 0
        .code("MesinID", 20)  // 1
        .code("Grp", 20)      // 2
        .code("Count", 20)    // 3
        .code("Length", 20)   // 4
        .code("Color", 20)    // 5
        .code("SPColor", 20)  // 6
        .code("Amount", 20)   // 7
        .code("Command", 100) // 8
        .code("Fastness", 50) // 9
        .date("Date")
        .primaryKey({"LotID"});
    // No key is declared, so the same machine, color and item can stand in several rows, even for
    // one date.
    reg.table("LotLeft", "planning")
        .code("MesinID", 20)
        .code("ColorID", 20)
        .code("InventoryItemID", 20)
        .code("grp", 20)
        .date("Date")
        .index({"Date"});
    // The key is the whole row, so a machine can be listed only once.
    reg.table("Mesin", "planning").code("MesinID", 20).notNull().primaryKey({"MesinID"});
    reg.table("Grp", "planning").code("Grps", 20).notNull().primaryKey({"Grps"});
}

} // namespace

void registerSchema_planning(db::SchemaRegistry& reg) {
    registerWorkEfforts(reg);
    registerTypesAndStandards(reg);
    registerLotCards(reg);

    // Version 2: the type associations and the standards gain their key, so that a change
    // reaches the one row shown; stored rows are numbered in their order.
    reg.migration("planning", 2, [](db::Database& db) {
        // The lambda captures nothing, so it cannot use the outer registry and builds its own to
        // know the tables' layout.
        db::SchemaRegistry layout;
        // This nested call also registers the migration on layout, but layout serves only
        // remakeTable below, so it goes no deeper. It yields the declarations as they stand today,
        // not as they were at version 2: a column added later to one of the four tables is already
        // there after this step, and a later migration adding it must allow for that.
        registerSchema_planning(layout);
        // These are the four tables declared with autoId("RowKey") above. Each name must match its
        // declaration, since the layout is looked up by it.
        for (const char* t : {"SWorkEffortTypeAssociation", "SWorkEffortFixedAssetStandard",
                              "SWorkEffortPartStandard", "SWorkEffortSkillsStandard"})
            layout.remakeTable(db, QLatin1String(t));
    });
}
