/*
 * Fills small code and master tables of a database with sample rows. writeSiteCodes describes each
 * table in memory as a Rows and hands them one by one to fill, which writes only into a table that
 * holds no row yet. A second run therefore adds nothing to the tables the first one filled.
 * Nothing here opens a transaction, and a table written halfway would count as done, so the caller
 * has to keep the writes together.
 */
#include "SiteCodes.h"

#include <QDate>

namespace datagen {

namespace {

// One table to fill. Each row gives as many values as there are columns, in the same order. Table
// and column names go into the SQL text as they stand, so they have to be fixed names from the
// code; the values are bound.
struct Rows {
    const char* table;
    QStringList columns;
    std::vector<db::Params> rows;
};

// Written only into a table without rows: a site's own codes stay as they are.
void fill(db::Database& db, const Rows& t) {
    const QString table = QLatin1String(t.table);
    // Gives a valid value as soon as one row exists, whoever wrote it. The whole table is then
    // left alone, even where it lacks some of the codes below.
    if (db.value(QStringLiteral("SELECT 1 FROM %1").arg(table)).isValid()) return;
    // One placeholder per column: for SReason this is INSERT INTO SReason (ReasonID, Description)
    // VALUES (?, ?).
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, t.columns.join(QStringLiteral(", ")),
                 QStringList(t.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (const db::Params& row : t.rows)
        db.exec(sql, row);
}

// A code table of the data-administration editor: its key, then Description.
Rows codes(const char* table, const char* key, std::vector<db::Params> rows) {
    return {table, {QLatin1String(key), QStringLiteral("Description")}, std::move(rows)};
}

} // namespace

// The lots are dated from the day passed in: with 2024-01-01, L0001 is created on 2023-12-12 and
// expires on 2026-01-01. All three lots are thus created before that day.
void writeSiteCodes(db::Database& db, const QStringList& machines, const QStringList& groups,
                    const QDate& from) {
    // Wraps text for binding. A bare number in the rows is bound as a number, s("1") as text, and
    // the tables differ: DFacility's keys are text, DProductFeature's are numbers. A new row has
    // to follow the kind its column already uses.
    const auto s = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
    // The rows name each other by code, so a changed code must be changed wherever it is used.
    // Item I00001 has type 2 of DInventoryItem, lot L0001, container C003, facility GDG2 and part
    // GY302; C003 itself is placed in GDG2, and the 1200 on hand equals the lot's quantity. Types
    // 1 to 4 in SWorkEffortType are the keys of DWorkEffortType.
    const std::vector<Rows> tables = {
        // Why the stages set cones aside: the reject recorder's reasons.
        codes("SReason", "ReasonID",
              {{s("R01"), s("BELANG")},
               {s("R02"), s("KOTOR")},
               {s("R03"), s("PUTUS")},
               {s("R04"), s("SALAH WARNA")},
               {s("R05"), s("CONE RUSAK")},
               {s("R06"), s("BERAT KURANG")}}),
        codes("DInventoryItem", "Type",
              {{s("1"), s("Thread")},
               {s("2"), s("Grey yarn")},
               {s("3"), s("Dyestuff")},
               {s("4"), s("Chemical")},
               {s("5"), s("Packing")}}),
        codes("SContainerType", "ContainerTypeID",
              {{s("BOXK"), s("Box kecil")}, {s("BOXB"), s("Box besar")}, {s("PALET"), s("Palet")}}),
        codes("SInventoryItemStatusType", "InventoryItemStatusID",
              {{s("1"), s("Good")}, {s("2"), s("On hold")}, {s("3"), s("Rejected")}, {s("4"), s("Used up")}}),
        codes("DInventoryItemConfiguration", "Type", {{s("1"), s("Packed in")}, {s("2"), s("Made from")}}),
        codes("DFacility", "Type",
              {{s("1"), s("Warehouse")}, {s("2"), s("Production floor")}, {s("3"), s("Office")}}),
        codes("DFixedAsset", "Type",
              {{s("1"), s("Machine")}, {s("2"), s("Vehicle")}, {s("3"), s("Building")}}),
        codes("DProductFeature", "Type",
              {{1, s("Colour")}, {2, s("Length")}, {3, s("Count")}, {4, s("Fastness")}}),
        codes("DWorkEffort", "Type", {{s("1"), s("Production")}, {s("2"), s("Maintenance")}}),
        codes("DWorkEffortAssociation", "Type", {{s("1"), s("Dependency")}, {s("2"), s("Breakdown")}}),
        codes("DWorkEffortType", "Type",
              {{1, s("Dyeing")}, {2, s("Winding")}, {3, s("Inspection")}, {4, s("Packing")}}),
        codes("DWorkEffortTypeAssociation", "Type", {{s("1"), s("Precedes")}, {s("2"), s("Part of")}}),
        codes("DWorkRequirement", "Type",
              {{s("1"), s("Production")}, {s("2"), s("Maintenance")}, {s("3"), s("Sample")}}),
        codes("SFacilityType", "FacilityTypeID", {{s("GDG"), s("Gudang")}, {s("PRD"), s("Produksi")}}),
        codes("SFixedAssetType", "FixAssetTypeID",
              {{s("DYE"), s("Dyeing machine")},
               {s("WND"), s("Winding machine")},
               {s("INS"), s("Inspection table")}}),
        codes("SWorkEffortRoleType", "RoleTypeID", {{s("OPR"), s("Operator")}, {s("SPV"), s("Supervisor")}}),
        codes("SWorkEffortStatusType", "StatusTypeID",
              {{s("OPEN"), s("Open")}, {s("DONE"), s("Finished")}, {s("CANCEL"), s("Cancelled")}}),
        codes("SRatingType", "RatingTypeID",
              {{s("A"), s("Excellent")}, {s("B"), s("Good")}, {s("C"), s("Fair")}}),
        codes("SPreferenceType", "PreferenceTypeID",
              {{s("1"), s("First choice")}, {s("2"), s("Second choice")}}),
        {"SWorkEffortType",
         {"WorkEffortTypeID", "Description", "Type", "PartId", "StandardHours"},
         {{s("DYE"), s("Dyeing"), 1, s(""), 8},
          {s("WND"), s("Winding"), 2, s(""), 4},
          {s("INS"), s("Inspection"), 3, s(""), 2},
          {s("PCK"), s("Packing"), 4, s(""), 1}}},
        {"SSkillType",
         {"SSkillTypeId", "Description"},
         {{s("DYR"), s("Dyer")},
          {s("WND"), s("Winder")},
          {s("INS"), s("Inspector")},
          {s("LAB"), s("Colourist")}}},
        {"SFacility",
         {"FacilityID", "Type", "FacilityTypeID", "Description", "SquareFootAge"},
         {{s("GDG1"), s("1"), s("GDG"), s("Gudang barang jadi"), s("1200")},
          {s("GDG2"), s("1"), s("GDG"), s("Gudang bahan baku"), s("800")},
          {s("DYE1"), s("2"), s("PRD"), s("Ruang dyeing"), s("1500")},
          {s("WND1"), s("2"), s("PRD"), s("Ruang winding"), s("1000")}}},
        {"SContainer",
         {"ContainerID", "ContainerTypeID", "FacilityID"},
         {{s("C001"), s("BOXB"), s("GDG1")},
          {s("C002"), s("BOXK"), s("GDG1")},
          {s("C003"), s("PALET"), s("GDG2")}}},
        {"SLot",
         {"LotID", "CreationDate", "Quantity", "ExpirationDate"},
         {{s("L0001"), from.addDays(-20), 1200, from.addYears(2)},
          {s("L0002"), from.addDays(-12), 800, from.addYears(2)},
          {s("L0003"), from.addDays(-5), 950, from.addYears(2)}}},
        // Raw materials (part type 2): the grey yarn the dye house colours, and its cones.
        {"SPart",
         {"PartID", "Type", "Name"},
         {{s("GY302"), 2, s("GY30/2")},
          {s("GY402"), 2, s("GY40/2")},
          {s("GY503"), 2, s("GY50/3")},
          {s("CONE"), 2, s("CONE")}}},
        {"SInventoryItem",
         {"InventoryItemID", "Type", "LotID", "ContainerID", "FacilityID", "QuantityOnhand", "PartID",
          "Description", "SafetyStock", "ReorderQty", "QuantityOrders"},
         {{s("I00001"), s("2"), s("L0001"), s("C003"), s("GDG2"), 1200, s("GY302"), s("Grey yarn 30/2"), 300,
           600, 0},
          {s("I00002"), s("2"), s("L0002"), s("C003"), s("GDG2"), 800, s("GY402"), s("Grey yarn 40/2"), 300,
           600, 0},
          {s("I00003"), s("2"), s("L0003"), s("C003"), s("GDG2"), 950, s("GY503"), s("Grey yarn 50/3"), 300,
           600, 0},
          {s("I00004"), s("5"), s(""), s("C001"), s("GDG1"), 20000, s("CONE"), s("Paper cone"), 5000, 10000,
           0}}},
        // The dye house's dyestuffs and auxiliaries, received by the material receipt.
        {"Material_INV",
         {"Kode", "Nama"},
         {{s("DS-B79"), s("DISPERSE BLUE 79")},
          {s("DS-R167"), s("DISPERSE RED 167")},
          {s("DS-Y54"), s("DISPERSE YELLOW 54")},
          {s("DS-BK"), s("DISPERSE BLACK")},
          {s("AX-LEV"), s("LEVELLING AGENT")},
          {s("AX-ACD"), s("ACETIC ACID")},
          {s("AX-SIL"), s("SILICONE OIL")}}},
    };
    // Written in list order, so the rows a table names go in before its own: lots, containers and
    // parts come before SInventoryItem.
    for (const Rows& t : tables)
        fill(db, t);

    // The lot cards' machines and groups.
    Rows mesin{"Mesin", {QStringLiteral("MesinID")}, {}};
    // One row per entry, repeats included, so the caller has to pass each machine once.
    for (const QString& m : machines)
        mesin.rows.push_back({m});
    // An empty list inserts nothing and leaves the table without rows, so a later run can still
    // fill it.
    fill(db, mesin);
    Rows grp{"Grp", {QStringLiteral("Grps")}, {}};
    for (const QString& g : groups)
        grp.rows.push_back({g});
    // Grp is judged apart from Mesin: a site with its own machines but no groups still gets these.
    fill(db, grp);
}

} // namespace datagen
