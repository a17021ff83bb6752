// Tables of invoicing: the sales invoices with their edit log, the D.O and
// invoice comparisons, the monthly budget, and the view of USD invoice lines.
#include "db/Schema.h"

namespace {

// The invoice columns an edit may change, as the edit log keeps them.
enum class Kind { Text, When, Amount };
struct LoggedColumn {
    const char* name;
    Kind kind;
    int length;
};
const LoggedColumn kLogged[] = {
    {"Faktur", Kind::Text, 1},     {"NoFaktur", Kind::Text, 10}, {"TglSrtJln", Kind::When, 0},
    {"TglJthTmp", Kind::When, 0},  {"CustID", Kind::Text, 6},    {"PajakBM", Kind::Text, 1},
    {"TglFaktur", Kind::When, 0},  {"Valuta", Kind::Text, 1},    {"Kurs", Kind::Amount, 0},
    {"NoSuratJln", Kind::Text, 8}, {"Total", Kind::Amount, 0},   {"TotalDue", Kind::Amount, 0},
};

} // namespace

void registerSchema_invoicing(db::SchemaRegistry& reg) {
    // One invoice per D.O. The invoice windows bind their boxes by position
    // (0 to 8 and 12) and the accounting export reads 0 to 13: keep the order.
    reg.table("SalesInvoice", "invoicing")
        .code("NoFaktur", 10)
        .notNull()
        .code("Faktur", 1)
        .dateTime("TglSrtJln")
        .dateTime("TglJthTmp")
        .code("CustID", 6)
        .code("PajakBM", 1)
        .dateTime("TglFaktur")
        .code("Valuta", 1)
        .code("NoSuratJln", 8)
        .money("Total")
        .money("TotalDue")
        .quantity("Qty")
        .money("Kurs")
        .code("NoPajak", 50)
        .code("UserName", 50)
        .dateTime("LastEditDate")
        .code("EditReff", 50)
        .primaryKey({"NoFaktur"})
        .unique({"NoSuratJln"})
        .index({"TglFaktur"})
        .index({"CustID"})
        .numberIndex("NoFaktur");

    // The edit log: the invoice before and after each saved edit.
    auto log = reg.table("SalesInvoiceEdit", "invoicing");
    for (const char* prefix : {"", "To"})
        for (const auto& c : kLogged) {
            const QString name = QLatin1String(prefix) + QLatin1String(c.name);
            switch (c.kind) {
            case Kind::Text:
                log.code(name, c.length);
                break;
            case Kind::When:
                log.dateTime(name);
                break;
            case Kind::Amount:
                log.money(name);
                break;
            }
        }
    log.dateTime("LastEditDate").code("EditReff", 50).code("UserName", 50).index({"NoFaktur"});

    // One row per compared D.O; a D.O is recorded once.
    reg.table("Compare_SjToInv", "invoicing")
        .code("Customer")
        .code("DelNum", 8)
        .notNull()
        .dateTime("DelDate")
        .code("InvNum", 10)
        .dateTime("InvDate")
        .money("DPP")
        .code("Remark", 1)
        .dateTime("CompareDate")
        .memo("Reason")
        .primaryKey({"DelNum"})
        .index({"InvNum"});

    // The monthly sales budget, per working day; DateCode is yymm01.
    reg.table("Budget", "invoicing")
        .code("DateCode", 6)
        .notNull()
        .quantity("HariKerja")
        .money("Amount")
        .quantity("kg")
        .primaryKey({"DateCode"});

    // The lines of USD invoices (currency "2"): a D.O line of an invoiced D.O,
    // with its weight in kilograms from the product's grams per cone.
    reg.view(
        "xvr_InvUSD", "invoicing",
        "SELECT SalesInvoice.NoFaktur, SalesInvoice.TglFaktur, SalesInvoice.CustID, SalesInvoice.Kurs, "
        "SOrderDeliveryDetail.DeliverableID, SOrderDeliveryDetail.ProductID, SOrderDeliveryDetail.Quantity, "
        "SOrderDeliveryDetail.Unitprice, "
        "SOrderDeliveryDetail.Quantity * COALESCE(SProduct.Berat, 0) / 1000.0 AS BeratAmountDet "
        "FROM SalesInvoice "
        "INNER JOIN SOrderDeliveryDetail ON SOrderDeliveryDetail.DeliverableID = SalesInvoice.NoSuratJln "
        "LEFT JOIN SProduct ON SProduct.ProductID = SOrderDeliveryDetail.ProductID "
        "WHERE SalesInvoice.Valuta = '2'");
}
