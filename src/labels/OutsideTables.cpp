#include "labels/OutsideTables.h"

namespace labels {

void registerProductionLookupTables(db::SchemaRegistry& reg) {
    reg.table("EDITWE", "production").code("PRDCTNO").notNull().code("Item").primaryKey({"PRDCTNO"});
}

void registerProductTables(db::SchemaRegistry& reg) {
    // One row per item code and process; the label windows read process "50ISP".
    reg.table("produk", "product")
        .code("itemcodeacrd")
        .notNull()
        .code("itemprocess")
        .notNull()
        .code("productid")
        .code("conid")
        .code("Color")
        .code("colpalma")
        .integer("eksim")
        .primaryKey({"itemcodeacrd", "itemprocess"});
}

} // namespace labels
