#include "lookup/Lookup.h"
#include "AppTest.h"
#include "lookup/FrmBrowse.h"
#include "lookup/RequestCodes.h"

#include <QLineEdit>
#include <QListWidget>
#include <set>

using namespace testsupport;
using lookup::Filter;

namespace {

// One table that carries every column the requests' own conditions and orders name.
class Lookup : public AppTest {
protected:
    Lookup() {
        // Codes and names compare without regard to case, as in the program's own tables.
        const QString text = db().isPostgreSQL() ? "citext" : "TEXT COLLATE NOCASE";
        db().execScript(
            QStringLiteral("CREATE TABLE LkRows (Code %1, Descr %1, PartyID %1, Status INTEGER, "
                           "PC INTEGER, Kode %1, MTRL INTEGER, nofaktur %1, Type %1, Perusahaan %1, "
                           "Nomor %1, KD_Jenis %1, OrderID %1)")
                .arg(text));
        struct Row {
            const char *code, *descr, *party;
            int status, pc;
            const char* kode;
            int mtrl;
            const char *faktur, *type, *company, *nomor, *jenis, *order;
        } rows[] = {
            {"A1", "Alpha", "8", 1, 1, "X", 1, "07001", "0", "Zeta", "N1", "K2", "O1"},
            {"B2", "Beta", "8", 0, 1, "PRD", 0, "08001", "1", "Yankee", "N2", "K1", "O2"},
            {"C3", "Gamma", "9", 1, 0, "X", 1, "07002", "0", "Xray", "N3", "K3", "O1"},
            {"D4", "Del_ta", "9", 0, 1, "X", 0, "09001", "1", "Whisky", "N4", "K4", "O3"},
            {"E'5", "Eps 5%", "8", 1, 0, "X", 0, "10001", "1", "Victor", "N5", "K5", "O3"},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO LkRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {r.code, r.descr, r.party, r.status, r.pc, r.kode, r.mtrl, r.faktur, r.type, r.company,
                       r.nomor, r.jenis, r.order});
    }

    QStringList codes(int request, const QString& fields, Filter filter = Filter::None,
                      const QString& text = {}) {
        const auto* r = lookup::findRequest(request);
        const QStringList cols = db().query("SELECT * FROM LkRows WHERE 1 = 0").columns;
        const auto q = lookup::listQuery(r, "LkRows", fields, filter, text, cols);
        EXPECT_TRUE(q.valid);
        const auto res = db().query(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < res.size(); ++i)
            out << res.at(i, 0).toString();
        return out;
    }
};

// A form that asks, with the boxes the requests write.
class Asker : public platform::Form {
public:
    Asker() {
        for (const char* name : {"TxtSupplier", "TxtFixedAss", "TxtProductID"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
        }
    }
};

TEST_F(Lookup, EveryRequestListsItsOwnRowsAndItsFiltersKeepThem) {
    struct Case {
        std::vector<int> requests;
        const char* fields;
        const char* list;        // codes of the first list, in order
        const char* activeMatch; // the description filter on an empty text: active rows only
    } cases[] = {
        {{2,   3,   21,  22,  31,  33,  34,  41,  43,  44,  51,  52,  61,  62,  63,  64,  71,  72,  73,
          74,  81,  82,  91,  92,  93,  94,  95,  101, 102, 103, 104, 105, 114, 120, 130, 131, 132, 133,
          134, 140, 150, 151, 152, 153, 160, 161, 170, 171, 172, 200, 210, 250, 260, 270, 999},
         "Code,Descr",
         "A1 B2 C3 D4 E'5",
         "A1 C3 E'5"},
        {{4}, "Code,Descr", "E'5 D4 C3 B2 A1", "E'5 C3 A1"},
        {{5}, "Code,Descr", "A1 B2 C3 D4 E'5", "A1 B2 C3 D4 E'5"}, // receipts: no Status condition
        {{11, 113, 190, 230}, "Code,Descr", "A1 E'5", "A1 E'5"},
        {{243, 244, 246}, "Code,Descr", "E'5 A1", "E'5 A1"},
        {{112, 180}, "Code,Descr", "C3 D4", "C3"},
        {{220, 240}, "Code,Descr", "A1 B2 E'5", "A1 E'5"},
        {{173, 174}, "Code", "A1 D4", "A1"},
        {{175, 176}, "Code", "A1 C3", "A1 C3"},
        {{241}, "Code,Descr", "B2 A1 C3 D4 E'5", "A1 C3 E'5"},
        {{242}, "Code,Descr", "E'5 D4 C3 B2 A1", "E'5 C3 A1"},
        {{247}, "Code,Descr", "B2", ""},
        {{248}, "Code", "A1 C3", "A1 C3"},
        {{110}, "OrderID", "O1", "O1"},
        {{111}, "OrderID", "O2 O3", "O3"},
    };
    std::set<int> covered;
    for (const auto& c : cases)
        for (int request : c.requests) {
            covered.insert(request);
            const QStringList list = QString::fromLatin1(c.list).split(' ', Qt::SkipEmptyParts);
            const QStringList active = QString::fromLatin1(c.activeMatch).split(' ', Qt::SkipEmptyParts);
            EXPECT_EQ(codes(request, c.fields), list) << request;
            // An empty filter lists what the request lists: its condition stays.
            EXPECT_EQ(codes(request, c.fields, Filter::Code, ""), list) << request;
            EXPECT_EQ(codes(request, c.fields, Filter::Description, ""), active) << request;
        }
    for (const auto& r : lookup::requestCodes()) {
        if (r.code != 1) {
            EXPECT_TRUE(covered.count(r.code)) << "request " << r.code << " has no case";
        }
    }
}

TEST_F(Lookup, FiltersMatchTheTypedTextAsItStands) {
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "'"), QStringList{"E'5"});
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "x' OR '1'='1"), QStringList{});
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "a"), QStringList{"A1"}) << "codes ignore letter case";
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Description, "5%"), QStringList{"E'5"}) << "% is a character";
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Description, "l_t"), QStringList{}) << "_ is a character";
    EXPECT_EQ(codes(112, "Code,Descr", Filter::Code, "4"), QStringList{"D4"});
    EXPECT_EQ(codes(113, "Code,Descr", Filter::Code, "3"), QStringList{})
        << "a customer pick offers no supplier";
    EXPECT_EQ(codes(173, "Code", Filter::Description, "D"), QStringList{}) << "inactive, one column";
    // Names that are not plain names never reach the SQL.
    EXPECT_FALSE(lookup::listQuery(nullptr, "LkRows; DROP TABLE LkRows", "Code,Descr").valid);
    EXPECT_FALSE(lookup::listQuery(nullptr, "LkRows", "Code,Descr FROM LkRows --").valid);
}

TEST_F(Lookup, ProductRequestListsThreadTypesOnly) {
    db().exec("DELETE FROM Dpart");
    db().exec("INSERT INTO Dpart (Type, Description) VALUES (1, 'Thread'), (2, 'Raw')");
    db().exec(
        "INSERT INTO SProduct (ProductID, Name, Type) VALUES ('TH000001', 'Red', 1), ('RM000001', 'Dye', 2), "
        "('TH000002', 'Blue', 1)");
    const auto* r = lookup::findRequest(1);
    auto run = [&](Filter f, const QString& text) {
        const auto q = lookup::listQuery(r, "SProduct", "ProductID,Name", f, text,
                                         db().query("SELECT * FROM SProduct WHERE 1 = 0").columns);
        const auto res = db().query(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < res.size(); ++i)
            out << res.at(i, 0).toString();
        return out;
    };
    EXPECT_EQ(run(Filter::None, {}), QStringList({"TH000001", "TH000002"}));
    EXPECT_EQ(run(Filter::Code, "0001"), QStringList({"TH000001"}));
    EXPECT_EQ(run(Filter::Description, "e"), QStringList({"TH000001", "TH000002"}));
}

TEST(LookupCut, PartsOfTheChosenLine) {
    struct Case {
        int request;
        const char* line;
        const char* value;
    } cases[] = {
        {21, "TH12345678\tRed thread", "TH123456"}, // first 8 of a longer code
        {21, "AB\tRed thread", "AB"},               // a short code drags nothing along
        {101, "W12345\tx", "W12345"},
        {102, "D\tDyeing", "D"},
        {170, "M01\tJet 1", "M01"},
        {4, "CUST01x\tCompany", "CUST01"},
        {113, "KVM051\tCompany", "KVM051"},
        {113, "KVM051\t", "KVM051"}, // a null description
        {113, "NOTAB", "NOTAB"},
        {113, "", ""},
        {1, " TH000001 \tRed", "TH000001"},
        {173, "  GROUP A  ", "GROUP A"},
        {247, "001\tRed Thread", "Red Thread"},
        {247, "01\tRed Thread", "Red Thread"},
        {247, "001\tAAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEEEEEEEEFF",
         "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEEEEEEEE"},
        {248, "07.001-26.00000001", "07.001-26.00000001"},
        {5, "MTR0000001\tPO01", "MTR0000001"},
    };
    for (const auto& c : cases) {
        const auto* r = lookup::findRequest(c.request);
        ASSERT_NE(r, nullptr) << c.request;
        EXPECT_EQ(lookup::cutLine(*r, QString::fromLatin1(c.line)), QString::fromLatin1(c.value))
            << c.request << " " << c.line;
    }
    EXPECT_EQ(lookup::findRequest(999), nullptr);
}

TEST_F(Lookup, AnswerGoesToTheAskersOwnBoxWhileTheDialogIsOpen) {
    Asker exportOrder, planning;
    exportOrder.setObjectName("FrmSOrderItem_Exp");
    planning.setObjectName("FrmProdctionControl");
    bool dialogOpenWhenWritten = false;
    QObject::connect(control<QLineEdit>(&exportOrder, "TxtSupplier"), &QLineEdit::textChanged, [&] {
        auto* f = windows().existing("FrmBrowse");
        dialogOpenWhenWritten = f && !f->isUnloaded();
    });
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines(), QStringList({"A1\tAlpha", "E'5\tEps 5%"}));
        control<QListWidget>(&f, "List1")->setCurrentRow(1);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), exportOrder, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&exportOrder, "TxtSupplier"), "E'5");
    EXPECT_TRUE(dialogOpenWhenWritten);
    EXPECT_EQ(text(&planning, "TxtSupplier"), "");

    // A machine picked for the planning window lands there only.
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        control<QListWidget>(&f, "List1")->setCurrentRow(2);
        pressKey(&f, "List1", Qt::Key_Return);
    });
    lookup::ask(ctx(), planning, "LkRows", "Code,Descr", 171);
    EXPECT_EQ(text(&planning, "TxtFixedAss"), "C3");
    EXPECT_EQ(text(&exportOrder, "TxtFixedAss"), "");

    // The code filter narrows the list within the request; OK with no line empties the box.
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        type(&f, "Text1", "'");
        pressKey(&f, "Text1", Qt::Key_Return);
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines(), QStringList({"E'5\tEps 5%"}));
        type(&f, "Text1", "zzz");
        pressKey(&f, "Text1", Qt::Key_Return);
        EXPECT_TRUE(static_cast<lookup::FrmBrowse&>(f).lines().isEmpty());
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), exportOrder, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&exportOrder, "TxtSupplier"), "");

    // Cancel and Escape write nothing.
    control<QLineEdit>(&exportOrder, "TxtSupplier")->setText("KEEP");
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        control<QListWidget>(&f, "List1")->setCurrentRow(0);
        pressKey(&f, "List1", Qt::Key_Escape);
        EXPECT_TRUE(f.isUnloaded());
    });
    lookup::ask(ctx(), exportOrder, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&exportOrder, "TxtSupplier"), "KEEP");
}

TEST_F(Lookup, VariablesAndFlagsOfTheAsker) {
    Asker customer;
    windows().onShow("FrmBrowse", [&](platform::Form& f) { click(&f, "CmdOK"); }); // no line chosen
    lookup::ask(ctx(), customer, "LkRows", "Code,Descr", 220);
    EXPECT_EQ(customer.property("Kodecust").toString(), "");
    EXPECT_TRUE(customer.property("FindRecord").toBool());

    Asker editor;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        control<QListWidget>(&f, "List1")->setCurrentRow(0);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), editor, "LkRows", "Code,Descr", 21);
    EXPECT_EQ(text(&editor, "TxtProductID"), "A1");
    EXPECT_TRUE(editor.property("EditProductFeature").toBool());

    // An asker with logic of its own receives the answer itself.
    struct Own : Asker, lookup::LookupAsker {
        lookup::LookupAnswer got;
        void lookupAnswer(const lookup::LookupAnswer& a) override { got = a; }
    } own;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        control<QListWidget>(&f, "List1")->setCurrentRow(0);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), own, "LkRows", "Code,Descr", 260);
    EXPECT_EQ(own.got.request, 260);
    EXPECT_EQ(own.got.value, "A1");
    EXPECT_EQ(own.got.variable, "KodeBarang");
    EXPECT_EQ(own.property("KodeBarang"), QVariant()) << "the asker wrote nothing it did not mean to";
}

TEST_F(Lookup, ReceiptsArePrintedOneAfterTheOther) {
    Asker mainWindow;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        auto* list = control<QListWidget>(&f, "List1");
        list->setCurrentRow(0);
        click(&f, "CmdOK");
        list->setCurrentRow(2);
        emit list->itemDoubleClicked(list->currentItem());
        EXPECT_FALSE(f.isUnloaded());
        pressKey(&f, "List1", Qt::Key_Escape);
    });
    lookup::ask(ctx(), mainWindow, "LkRows", "Code,Descr", 5);
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "report/FormPurchaseOrderMasuk.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{PurchaseMasuk.Nomor}='A1'");
    EXPECT_EQ(reports().requests[1].selectionFormula, "{PurchaseMasuk.Nomor}='C3'");
}

} // namespace
