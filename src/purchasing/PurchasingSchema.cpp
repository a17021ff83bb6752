// Tables of purchasing and materials.
#include "db/Schema.h"

void registerSchema_purchasing(db::SchemaRegistry& reg) {
    // Purchase orders. OrderID is three year digits, "-" and six counter digits.
    // Kurs is the currency code (1 Rupiah, 2 USD, 3 Yen), not a rate.
    reg.table("Purchase", "purchasing")
        .code("OrderID", 14)
        .notNull()
        .code("SuppID", 6)
        .date("OrderDate")
        .date("ShipDate")
        .bigint("OrgID")
        .code("DivisiCode", 3)
        .code("Pbb", 20)
        .code("Kurs", 1)
        .integer("Immediate")
        .quantity("PayInDays")
        .primaryKey({"OrderID"})
        .index({"OrderDate"})
        .index({"DivisiCode", "Pbb"})
        .unique({"Pbb"}) // a request number names one order; an empty one is stored as NULL
        .index({"SuppID"});

    // Purchase order lines, addressed by OrderID and ProductID.
    reg.table("PurchaseDetail", "purchasing")
        .code("OrderID", 14)
        .code("ProductID", 20)
        .money("Unitprice")
        .quantity("Quantity")
        .quantity("Discount")
        .integer("PPN")
        .quantity("Masuk")
        .zero()
        .integer("Finish")
        .zero()
        .autoId("LineID") // a purchase order may hold one item twice: this tells the lines apart
        .index({"OrderID", "ProductID"})
        .index({"ProductID"});

    // Material receipt lines; every line of one receipt carries its TransID.
    reg.table("Material_TRANS", "purchasing")
        .code("TransID", 17)
        .date("Tanggal")
        .dateTime("Jam")
        .code("SuppID", 6)
        .code("PO", 14)
        .code("Kode", 20)
        .code("ProductID", 20)
        .quantity("Qty")
        .quantity("Berat")
        .index({"TransID"})
        .index({"Kode"})
        .numberIndex("TransID");

    // Materials with their received totals; the totals start at 0 because a
    // receipt adds to them.
    reg.table("Material_INV", "purchasing")
        .code("Kode", 20)
        .notNull()
        .code("Nama")
        .quantity("IN_pcs")
        .zero()
        .quantity("IN_kg")
        .zero()
        .quantity("IN_raw")
        .zero()
        .primaryKey({"Kode"});

    // Goods received against purchase order lines. Nomor is mmyy-NNNNN, shared
    // by the lines of one receipt; NoUrut is its counter as a number, so it
    // sorts in counter order.
    reg.table("PurchaseMasuk", "purchasing")
        .code("OrderID", 14)
        .code("ProductID", 20)
        .quantity("Quantity")
        .money("Unitprice")
        .code("NoSJ")
        .memo("Keterangan")
        .date("Tanggal")
        .dateTime("Jam")
        .code("Nomor", 10)
        .integer("NoUrut")
        .code("Warna")
        .code("ukuran")
        .code("penerima")
        .index({"Nomor"})
        .index({"NoUrut"})
        .index({"Tanggal"})
        .index({"OrderID", "ProductID"});

    // Purchased goods. The master windows bind their boxes by position, so the
    // order of the columns is fixed; the spare columns keep the positions of
    // columns no window names.
    reg.table("INVENT", "purchasing")
        .code("KD_BARANG", 7)
        .notNull()                // 0
        .code("NM_BARANG")        // 1
        .code("SATUAN")           // 2
        .code("NO_PART")          // 3
        .quantity("JML_SATUAN")   // 4
        .code("KD_JENIS", 2)      // 5
        .code("Spare06")          // 6
        .code("Spare07")          // 7
        .quantity("SAFETY_STOCK") // 8
        .money("HARGA")           // 9
        .code("Spare10")          // 10
        .quantity("Qty")          // 11
        .code("Spare12")
        .code("Spare13")
        .code("Spare14")
        .code("Spare15")
        .code("Spare16")
        .code("Spare17")
        .code("Spare18")
        .code("Spare19")
        .code("Spare20")
        .code("Spare21")
        .code("Spare22")
        .code("Spare23")
        .quantity("BERAT") // 24
        .quantity("Qty_Print")
        .zero()
        .code("Type", 2)
        .bigint("ProductFeatureId")
        .primaryKey({"KD_BARANG"})
        .numberIndex("KD_BARANG")
        .index({"KD_JENIS"});

    // Recorded stock variances of purchased goods; only ever added.
    reg.table("PurchaseVariant", "purchasing")
        .code("KD_BARANG", 7)
        .date("ActionDate")
        .quantity("QTYAwal")
        .quantity("Qty")
        .code("Reason")
        .code("divisi")
        .memo("Comment")
        .index({"KD_BARANG"});
}
