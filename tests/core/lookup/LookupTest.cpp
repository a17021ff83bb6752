/*
 * Checks a lookup all the way from a request's number to the text written back into the form that
 * asked. lookup::listQuery turns a request, its fields and a filter into SQL, and the rows that
 * come back are compared with lists written out by hand. Other tests take the cutting of a chosen
 * line, or the list's model reading in batches, on their own. The dialog tests register a handler
 * with windows().onShow before calling lookup::ask, act as the user inside it, and read the
 * asker's boxes and properties once ask has returned. Many tests share the fixture's five rows, so
 * changing one row moves many expected lists.
 */
#include "lookup/Lookup.h"
#include "AppTest.h"
#include "WindowChecks.h"
#include "lookup/FrmBrowse.h"
#include "lookup/LookupModel.h"
#include "lookup/RequestCodes.h"
#include "platform/GridColumns.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <set>

using namespace testsupport;
using lookup::Filter;

namespace {

// One table that carries every column the requests' own conditions and orders name.
class Lookup : public AppTest {
protected:
    // The five rows mix their values so that different conditions keep different rows: Status 1
    // leaves A1, C3 and E'5, PartyID 8 leaves A1, B2 and E'5, and both together leave A1 and E'5.
    // The quote in E'5, the percent sign in its description and the underscore in Del_ta give the
    // filters characters that mean something in SQL.
    Lookup() {
        // Codes and names compare without regard to case, as in the program's own tables.
        const QString text = db().isPostgreSQL() ? "citext" : "TEXT COLLATE NOCASE";
        // The insert below names no columns, so the thirteen columns here, the members of Row and
        // the thirteen placeholders must keep one order. The single arg call puts the same text
        // type in place of each %1.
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

    // Returns the first column of a request's list, in order, after checking that reading the same
    // rows through KeyRanges gives the same list. The checks are EXPECTs because a GoogleTest
    // ASSERT cannot stand in a function that returns a value. A number with no request, such as
    // 999, gives a null r, and listQuery must still build a valid plain list from it.
    QStringList codes(int request, const QString& fields, Filter filter = Filter::None,
                      const QString& text = {}) {
        const auto* r = lookup::findRequest(request);
        // The false condition brings back no rows but still the table's column names, which
        // listQuery needs beside the request.
        const QStringList cols = db().query("SELECT * FROM LkRows WHERE 1 = 0").columns;
        const auto q = lookup::listQuery(r, "LkRows", fields, filter, text, cols);
        EXPECT_TRUE(q.valid);
        const auto res = db().query(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < res.size(); ++i)
            out << res.at(i, 0).toString();
        // Read as the dialog reads it, a range of one row at a time: the same list.
        controls::KeyRanges ranged(db(), q.rows, q.params, q.keys);
        // The ranged reading is ended by counting: a limit of 0 means no limit, any other value
        // stops the loop once that many codes are in. Reading one row at a time keeps the count
        // from overshooting.
        QStringList byRanges;
        while (!ranged.atEnd() && (q.limit == 0 || byRanges.size() < q.limit))
            ranged.read(1, [&](const db::Cursor& c) { byRanges << c.text(0); });
        EXPECT_EQ(byRanges, out) << request << " " << q.rows.toStdString();
        // A first key whose column holds each value once in these rows is read as a key
        // that names them: by that key alone, the same list.
        static const QStringList eachOnce = {"Code", "Descr", "nofaktur", "Perusahaan", "Nomor", "KD_Jenis"};
        // NamesRows is right here only because of the fixture's data. OrderID is left out since A1
        // and C3 share O1, and PartyID and Type repeat as well. A new fixture row that repeats a
        // value in one of the listed columns would break this reading. Requests with an empty
        // keyColumn skip it.
        if (eachOnce.contains(q.keyColumn, Qt::CaseInsensitive)) {
            controls::KeyRanges named(db(), q.rows, q.params, q.keys, controls::KeyRanges::FirstKey::NamesRows);
            QStringList byKey;
            while (!named.atEnd() && (q.limit == 0 || byKey.size() < q.limit))
                named.read(2, [&](const db::Cursor& c) { byKey << c.text(0); });
            EXPECT_EQ(byKey, out) << request << " by " << q.keyColumn.toStdString();
        }
        return out;
    }
};

// A form that asks, with the boxes the requests write.
class Asker : public platform::Form {
public:
    // The answer finds its box by object name, so these must be spelled as the requests spell
    // them. The form is each box's parent and deletes it.
    Asker() {
        for (const char* name : {"TxtSupplier", "TxtFixedAss", "TxtProductID"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
        }
    }
};

// Requests that should give the same result share one case, and each is listed three times:
// without a filter, with an empty code filter and with an empty description filter. For 220 the
// list is A1 B2 E'5, the rows of PartyID 8; the empty description filter then drops B2, whose
// Status is 0.
TEST_F(Lookup, EveryRequestListsItsOwnRowsAndItsFiltersKeepThem) {
    struct Case {
        std::vector<int> requests;
        const char* fields;
        const char* list;        // codes of the first list, in order
        const char* activeMatch; // the description filter on an empty text: active rows only
    } cases[] = {
        {{2,   3,   21,  22,  31,  33,  34,  41,  43,  44,  51,  52,  53,  61,  62,  63,  64,  71,  72,
          73,  74,  81,  82,  91,  92,  93,  94,  95,  101, 102, 103, 104, 105, 114, 120, 130, 131, 132,
          133, 134, 140, 150, 151, 152, 153, 160, 161, 170, 171, 172, 200, 210, 250, 260, 270, 999},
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
    // Collects the requests that were run, so that a request added to the program without a case
    // here fails the loop at the end.
    std::set<int> covered;
    for (const auto& c : cases)
        for (int request : c.requests) {
            covered.insert(request);
            // Skipping empty parts turns an empty string into an empty list. Without it the split
            // would give one empty entry, and request 247, which expects no active rows, could not
            // match.
            const QStringList list = QString::fromLatin1(c.list).split(' ', Qt::SkipEmptyParts);
            const QStringList active = QString::fromLatin1(c.activeMatch).split(' ', Qt::SkipEmptyParts);
            EXPECT_EQ(codes(request, c.fields), list) << request;
            // An empty filter lists what the request lists: its condition stays.
            EXPECT_EQ(codes(request, c.fields, Filter::Code, ""), list) << request;
            EXPECT_EQ(codes(request, c.fields, Filter::Description, ""), active) << request;
        }
    // Request 1 is exempt because it has a test of its own further down, on the product tables
    // instead of LkRows.
    for (const auto& r : lookup::requestCodes()) {
        if (r.code != 1) {
            EXPECT_TRUE(covered.count(r.code)) << "request " << r.code << " has no case";
        }
    }
}

// The typed text may stand anywhere in the column, so a lone quote finds E'5. The text with OR in
// it finds nothing: it is compared as a whole with the codes and does not become part of the
// condition.
TEST_F(Lookup, FiltersMatchTheTypedTextAsItStands) {
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "'"), QStringList{"E'5"});
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "x' OR '1'='1"), QStringList{});
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, "a"), QStringList{"A1"}) << "codes ignore letter case";
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Description, "5%"), QStringList{"E'5"}) << "% is a character";
    EXPECT_EQ(codes(2, "Code,Descr", Filter::Description, "l_t"), QStringList{}) << "_ is a character";
    // D4 has Status 0 and is still found: the narrowing to active rows comes with the description
    // filter, not with the code filter.
    EXPECT_EQ(codes(112, "Code,Descr", Filter::Code, "4"), QStringList{"D4"});
    EXPECT_EQ(codes(113, "Code,Descr", Filter::Code, "3"), QStringList{})
        << "a customer pick offers no supplier";
    // D4 is on the unfiltered list of request 173, but a description filter keeps rows of Status 1
    // only, so nothing is left.
    EXPECT_EQ(codes(173, "Code", Filter::Description, "D"), QStringList{}) << "inactive, one column";
    // A NUL is a character like any other: no code holds one, so nothing matches.
    for (const QString& withNul :
         {QString(QChar(0)), QStringLiteral("A") + QChar(0), QChar(0) + QStringLiteral("1")}) {
        EXPECT_EQ(codes(2, "Code,Descr", Filter::Code, withNul), QStringList{});
        EXPECT_EQ(codes(2, "Code,Descr", Filter::Description, withNul), QStringList{});
    }
    // Names that are not plain names never reach the SQL.
    EXPECT_FALSE(lookup::listQuery(nullptr, "LkRows; DROP TABLE LkRows", "Code,Descr").valid);
    // The field list is held to plain names just as the table name is. Both queries are only built
    // and looked at, not run.
    EXPECT_FALSE(lookup::listQuery(nullptr, "LkRows", "Code,Descr FROM LkRows --").valid);
}

TEST(LookupFilter, TypedTextIsOneBoundValueOrNone) {
    struct Case {
        QString column, text, sql;
        db::Params params;
    } cases[] = {
        {"Code", "", "Code IS NOT NULL", {}},
        {"Code", "ab", "Code LIKE ? ESCAPE '\\'", {"%ab%"}},
        {"SUPP.KD_SUPP", "5%_\\", "SUPP.KD_SUPP LIKE ? ESCAPE '\\'", {"%5\\%\\_\\\\%"}},
        {"Code", "x' OR '1'='1", "Code LIKE ? ESCAPE '\\'", {"%x' OR '1'='1%"}},
        {"Code", QString("a") + QChar(0) + "b", "1 = 0", {}},
    };
    for (const auto& c : cases) {
        const auto f = lookup::filterCondition(c.column, c.text);
        // Text holding a NUL also counts as valid: it gives a condition that matches no row,
        // whereas valid is false for a column name that cannot be used.
        EXPECT_TRUE(f.valid) << c.text.toStdString();
        EXPECT_EQ(f.sql, c.sql) << c.text.toStdString();
        EXPECT_EQ(f.params, c.params) << c.text.toStdString();
    }
    // One dot is accepted, as in SUPP.KD_SUPP above, but two are not, nor is an empty name or
    // anything with a space, a semicolon or an operator.
    for (const char* bad : {"", "Code --", "Code;", "a.b.c", "Code LIKE '%' OR 1"})
        EXPECT_FALSE(lookup::filterCondition(bad, "x").valid) << bad;
}

// Request 1 is run on SProduct with the types in Dpart. RM000001 is of type 2, Raw, and must stay
// out whatever the filter.
TEST_F(Lookup, ProductRequestListsThreadTypesOnly) {
    // Cleared first so that the two types inserted next are the only ones the request can meet.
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
    // The text 0001 also occurs in RM000001, and the e of the next check also occurs in Dye, so
    // both show that a filter narrows the request's own condition and does not replace it.
    EXPECT_EQ(run(Filter::Code, "0001"), QStringList({"TH000001"}));
    EXPECT_EQ(run(Filter::Description, "e"), QStringList({"TH000001", "TH000002"}));
}

// The column the list's first key is: the table's own, where the rows are the table's alone.
TEST(LookupKey, TheFirstKeysColumnWhereTheRowsAreTheTablesOwn) {
    // The column names are given by hand, so these queries are built without a database. The first
    // field decides the key: PO,OrderID gives PO, and OrderID,PO gives OrderID.
    const QStringList orderColumns = {"OrderID", "PO", "OrderDate", "Status"};
    struct Case {
        int request;
        const char *table, *fields, *keyColumn;
    } cases[] = {
        {114, "SOrder", "OrderID,PO", "OrderID"}, // the orders by their number
        {114, "SOrder", "PO,OrderID", "PO"},
        {999, "SOrder", "OrderID", "OrderID"},
    };
    for (const auto& c : cases) {
        const auto q = lookup::listQuery(lookup::findRequest(c.request), c.table, c.fields, lookup::Filter::Code,
                                         {}, orderColumns);
        EXPECT_EQ(q.keyColumn, c.keyColumn) << c.request << " " << c.fields;
    }
    // A request over a table joined to another, or grouped, has no such column.
    for (const auto& r : lookup::requestCodes())
        if (*r.from || *r.groupBy) {
            // from and groupBy are C strings tested by their first character: an empty one means
            // the request has none, and neither may be a null pointer.
            const auto q = lookup::listQuery(&r, "SOrder", "OrderID,PO", lookup::Filter::Code, {}, orderColumns);
            EXPECT_TRUE(q.keyColumn.isEmpty()) << r.code;
        }
}

// The answer is normally the text before the tab, trimmed and then cut to the request's own width:
// for 21 that is 8 characters, so TH12345678 gives TH123456, and for 4 it is 6, so CUST01x gives
// CUST01. A shorter code comes back whole, and a line without a tab is taken as the code. Request
// 247 answers with the text after the tab instead, which is why codes of two and three digits give
// the same result.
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
        // An ASSERT, because the next line dereferences r.
        ASSERT_NE(r, nullptr) << c.request;
        EXPECT_EQ(lookup::cutLine(*r, QString::fromLatin1(c.line)), QString::fromLatin1(c.value))
            << c.request << " " << c.line;
    }
    EXPECT_EQ(lookup::findRequest(999), nullptr);
}

// Each part registers its handler before ask, since the dialog is shown and closed within that
// call. Two askers stand side by side so that an answer landing in the wrong form would show.
TEST_F(Lookup, AnswerGoesToTheAskersOwnBoxWhileTheDialogIsOpen) {
    Asker exportOrder, planning;
    exportOrder.setObjectName("FrmSOrderItem_Exp");
    planning.setObjectName("FrmProdctionControl");
    bool dialogOpenWhenWritten = false;
    // textChanged fires at the moment of writing, the only time to see whether the dialog is still
    // open; after ask returns it would be too late. The box starts empty, so writing E'5 is sure
    // to be a change.
    QObject::connect(control<QLineEdit>(&exportOrder, "TxtSupplier"), &QLineEdit::textChanged, [&] {
        auto* f = windows().existing("FrmBrowse");
        dialogOpenWhenWritten = f && !f->isUnloaded();
    });
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines(), QStringList({"A1\tAlpha", "E'5\tEps 5%"}));
        // Rows count from 0, so row 1 is E'5, the second of the two lines just checked.
        pickRow(&f, "List1", 1);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), exportOrder, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&exportOrder, "TxtSupplier"), "E'5");
    EXPECT_TRUE(dialogOpenWhenWritten);
    EXPECT_EQ(text(&planning, "TxtSupplier"), "");

    // A machine picked for the planning window lands there only.
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        pickRow(&f, "List1", 2);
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
    // A line is chosen before Escape, so an answer given by mistake would be A1. KEEP tells a box
    // left alone from one that was emptied.
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        pickRow(&f, "List1", 0);
        pressKey(&f, "List1", Qt::Key_Escape);
        EXPECT_TRUE(f.isUnloaded());
    });
    lookup::ask(ctx(), exportOrder, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&exportOrder, "TxtSupplier"), "KEEP");
}

// Some requests answer into properties of the asker: 220 sets Kodecust and the flag FindRecord,
// and the flag is set even when no line was chosen. Request 21 fills a box and sets a flag
// besides.
TEST_F(Lookup, VariablesAndFlagsOfTheAsker) {
    Asker customer;
    windows().onShow("FrmBrowse", [&](platform::Form& f) { click(&f, "CmdOK"); }); // no line chosen
    lookup::ask(ctx(), customer, "LkRows", "Code,Descr", 220);
    EXPECT_EQ(customer.property("Kodecust").toString(), "");
    EXPECT_TRUE(customer.property("FindRecord").toBool());

    Asker editor;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        pickRow(&f, "List1", 0);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), editor, "LkRows", "Code,Descr", 21);
    EXPECT_EQ(text(&editor, "TxtProductID"), "A1");
    EXPECT_TRUE(editor.property("EditProductFeature").toBool());

    // An asker with logic of its own receives the answer itself.
    struct Own : Asker, lookup::LookupAsker {
        // An asker that is also a LookupAsker gets the request, the value and the variable's name
        // in one call, and the property of that name is then not set for it. An invalid QVariant
        // is what Qt returns for a property that does not exist.
        lookup::LookupAnswer got;
        void lookupAnswer(const lookup::LookupAnswer& a) override { got = a; }
    } own;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        pickRow(&f, "List1", 0);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), own, "LkRows", "Code,Descr", 260);
    EXPECT_EQ(own.got.request, 260);
    EXPECT_EQ(own.got.value, "A1");
    EXPECT_EQ(own.got.variable, "KodeBarang");
    EXPECT_EQ(own.property("KodeBarang"), QVariant()) << "the asker wrote nothing it did not mean to";
}

// Request 5 keeps the dialog open after a pick, so several receipts can be printed in one go. OK
// on row 0 and a double click on row 2 each add one report, for A1 and C3; Escape ends the dialog
// without a third.
TEST_F(Lookup, ReceiptsArePrintedOneAfterTheOther) {
    Asker mainWindow;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        auto* list = control<QTableView>(&f, "List1");
        pickRow(&f, "List1", 0);
        click(&f, "CmdOK");
        pickRow(&f, "List1", 2);
        emit list->doubleClicked(list->currentIndex());
        EXPECT_FALSE(f.isUnloaded());
        pressKey(&f, "List1", Qt::Key_Escape);
    });
    lookup::ask(ctx(), mainWindow, "LkRows", "Code,Descr", 5);
    // Stops the test here if the count is wrong, as the lines below index both entries.
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "report/FormPurchaseOrderMasuk.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{PurchaseMasuk.Nomor}='A1'");
    EXPECT_EQ(reports().requests[1].selectionFormula, "{PurchaseMasuk.Nomor}='C3'");
}

// A long table: the list reads its rows a batch at a time as it scrolls.
class LongLookup : public Lookup {
protected:
    // Must stay larger than LookupModel::kBatch, or the first batch would already be the whole
    // list and nothing would be left to fetch.
    static constexpr int kRows = 1000;
    // The number is padded with zeros to five digits so that text order is number order: L00007
    // comes before L00010. One transaction holds the thousand inserts. Row 7 gets a NULL
    // description for the model test.
    LongLookup() {
        db().transact([&] {
            for (int i = 0; i < kRows; ++i)
                db().exec("INSERT INTO LkRows (Code, Descr, PartyID, Status) VALUES (?, ?, '8', 1)",
                          {QString("L%1").arg(i, 5, 10, QChar('0')),
                           i == 7 ? QVariant() : QVariant(QString("Line %1").arg(i))});
        });
    }
};

TEST_F(LongLookup, TheModelReadsBatchByBatchToTheEnd) {
    // The statements passed in have no ORDER BY: the order comes from the keys. The model is
    // handed ownership of the reader.
    const auto rows = [this](const char* sql, QStringList keys) {
        return std::make_unique<controls::KeyRanges>(db(), QString::fromLatin1(sql), db::Params{}, keys);
    };
    lookup::LookupModel m;
    // The pattern leaves out the fixture's five short codes, so the count ends at exactly kRows.
    m.reset(rows("SELECT Code, Descr FROM LkRows WHERE Code LIKE 'L%'", {"Code", "Descr"}), false);
    EXPECT_EQ(m.rowCount(), lookup::LookupModel::kBatch) << "the first lines show before the rest is read";
    EXPECT_TRUE(m.canFetchMore({}));
    while (m.canFetchMore({}))
        m.fetchMore({});
    ASSERT_EQ(m.rowCount(), kRows);
    EXPECT_TRUE(m.atEnd());
    EXPECT_EQ(m.line(0), "L00000\tLine 0");
    EXPECT_EQ(m.line(7), "L00007\t") << "a NULL description adds empty text";
    EXPECT_EQ(m.line(kRows - 1), "L00999\tLine 999");
    EXPECT_EQ(m.data(m.index(3, 0)).toString(), "L00003");
    EXPECT_EQ(m.data(m.index(3, 1)).toString(), "Line 3");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Description");

    // Any text, and a line longer than the model's blocks, come back as they were.
    const QString wide = QString::fromUtf8("Ünïcödé 日本 ") + QString(1'500'000, QChar('w')) + "end";
    db().exec("INSERT INTO LkRows (Code, Descr) VALUES ('M1', ?), ('M2', ?), ('M3', 'after')",
              {QString::fromUtf8("Grüße\tTab"), wide});
    m.reset(rows("SELECT Code, Descr FROM LkRows WHERE Code LIKE 'M%'", {"Code", "Descr"}), false);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.line(0), QString::fromUtf8("M1\tGrüße\tTab"));
    // This description has a tab of its own, so the line holds two. Only the first one parts code
    // from description; the second must survive in column 1.
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QString::fromUtf8("Grüße\tTab"));
    EXPECT_EQ(m.line(1), "M2\t" + wide);
    EXPECT_EQ(m.line(2), "M3\tafter");

    // One column: the value alone.
    m.reset(rows("SELECT Code FROM LkRows", {"Code"}), true, 3);
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(m.line(0), "A1");
    // The last argument of reset caps the list at 3 rows, so the model has nothing more to fetch
    // although the table now holds 1008: 5 from the fixture, 1000 long ones and 3 starting with M.
    EXPECT_FALSE(m.canFetchMore({}));
}

TEST_F(LongLookup, TheListScrollsInMoreRowsAndShowsCodeAndDescriptionApart) {
    Asker asker;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        auto& browse = static_cast<lookup::FrmBrowse&>(f);
        // The window has to be on the screen first: scrolling and column widths depend on the size
        // the list really has.
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto* list = control<QTableView>(&f, "List1");
        type(&f, "Text1", "L0");
        pressKey(&f, "Text1", Qt::Key_Return);
        EXPECT_EQ(browse.lines().size(), lookup::LookupModel::kBatch);
        // Reaching the end of the rows read so far makes the view ask its model for more;
        // processing events lets that happen before the count is taken.
        list->scrollToBottom();
        QCoreApplication::processEvents();
        EXPECT_GT(browse.lines().size(), lookup::LookupModel::kBatch) << "scrolling down reads on";

        // Code and description in columns of their own, headed, each readable.
        ASSERT_EQ(list->model()->columnCount(), 2);
        EXPECT_FALSE(list->horizontalHeader()->isHidden());
        EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Description");
        const QFontMetrics fm(list->font());
        EXPECT_GE(list->columnWidth(0), fm.horizontalAdvance("L00000"));
        EXPECT_GE(list->columnWidth(1), fm.horizontalAdvance(QString(40, 'x')));
        // Both columns together must fit the visible width, with one pixel of tolerance.
        EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width() + 1);
        // Rows a line of text high, as every grid's.
        EXPECT_EQ(list->rowHeight(0), fm.height() + 4);
        EXPECT_EQ(list->rowHeight(0), platform::rowHeight(*list));

        // Numbering starts at 0 and the filter keeps only the long codes, so row 250 is L00250.
        // The 250 passed to ask below is the request's number and has nothing to do with the row.
        pickRow(&f, "List1", 250);
        click(&f, "CmdOK");
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 250);
    EXPECT_EQ(text(&asker, "TxtSupplier"), "L00250");
}

// The list the dialog opens with shows its codes whole once on the screen: it
// was filled before the dialog had its width.
TEST_F(Lookup, TheFirstListShowsItsCodesWhole) {
    // Makes each code much longer: A1 becomes AB0A1WXYZ-0123, 14 characters.
    db().exec("UPDATE LkRows SET Code = 'AB0' || Code || 'WXYZ-0123'");
    Asker asker;
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines().size(), 5);
        const QStringList faults = windowFaults(f);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Listed again with shorter codes, then longer ones: the code column is
        // measured anew each time, narrower, then wider, the codes whole.
        auto* list = control<QTableView>(&f, "List1");
        const int wide = list->columnWidth(0);
        // Starting from AB0A1WXYZ-0123, the first pass cuts the code to A1W and the second extends
        // that to A1W-REVISED-ORDER. The passes build on each other, so their order matters.
        for (const char* code : {"substr(Code, 4, 3)", "Code || '-REVISED-ORDER'"}) {
            db().exec(QStringLiteral("UPDATE LkRows SET Code = %1").arg(QLatin1String(code)));
            // Return in the empty filter box runs the query again, which brings the changed codes
            // into the list.
            pressKey(&f, "Text1", Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(static_cast<lookup::FrmBrowse&>(f).lines().size(), 5);
            const QStringList again = windowFaults(f);
            EXPECT_TRUE(again.isEmpty()) << code << again.join('\n').toStdString();
            // True in the first pass only, where the codes are 3 characters long; the second pass
            // relies on the check for window faults alone.
            if (list->model()->index(0, 0).data().toString().size() == 3) {
                EXPECT_LT(list->columnWidth(0), wide) << "a shorter code, a narrower column";
            }
        }
        click(&f, "CmdCancel");
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 250);
}

// The dialog keeps its own keys whatever a window does by default: Enter in a
// filter box filters and picks nothing, Escape there does not close, Enter in
// the list picks the current line, Escape in the list closes without an answer.
TEST_F(Lookup, KeysInTheShownDialog) {
    Asker asker;
    // The keys below are sent to the widgets of a window really on the screen, so focus and
    // default buttons take part as they do for a user.
    auto show = [&](platform::Form& f) {
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    };
    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        show(f);
        auto* text1 = control<QLineEdit>(&f, "Text1");
        auto* list = control<QTableView>(&f, "List1");
        text1->setFocus();
        QTest::keyClicks(text1, "5");
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_FALSE(f.isUnloaded()) << "Enter in a filter box only filters";
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines(), QStringList({"E'5\tEps 5%"}));
        QTest::keyClick(text1, Qt::Key_Escape);
        EXPECT_FALSE(f.isUnloaded()) << "Escape in a filter box does not close";
        // Text1 still holds 5 at this point, yet A1 is listed again: Enter applies the filter of
        // its own box alone, and an empty description filter keeps both active rows.
        QTest::keyClick(control<QLineEdit>(&f, "Text2"), Qt::Key_Return);
        EXPECT_EQ(static_cast<lookup::FrmBrowse&>(f).lines(), QStringList({"A1\tAlpha", "E'5\tEps 5%"}));
        list->setFocus();
        pickRow(&f, "List1", 0);
        // Down moves from row 0 to row 1, so the answer is E'5 and not the A1 picked first.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(f.isUnloaded());
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&asker, "TxtSupplier"), "E'5");
    EXPECT_TRUE(ui().boxes().empty());

    windows().onShow("FrmBrowse", [&](platform::Form& f) {
        show(f);
        auto* list = control<QTableView>(&f, "List1");
        list->setFocus();
        pickRow(&f, "List1", 0);
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_TRUE(f.isUnloaded());
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 113);
    // E'5 is left from the first half. Had Escape answered with the chosen row 0, the box would
    // now hold A1.
    EXPECT_EQ(text(&asker, "TxtSupplier"), "E'5");
}

// Tabbing into the list chooses no line: Enter (or OK) then answers an empty text.
// The arrows choose: Down from no line takes the first.
TEST_F(Lookup, TheListGettingTheFocusChoosesNoLine) {
    Asker asker;
    // The box is filled beforehand so that an empty answer can be told from no answer at all: here
    // Enter must clear KEEP.
    control<QLineEdit>(&asker, "TxtSupplier")->setText("KEEP");
    windows().onShow("FrmBrowse", [](platform::Form& f) {
        QWidget* list = tabInto(&f, "List1");
        ASSERT_TRUE(list);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(f.isUnloaded());
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&asker, "TxtSupplier"), "");

    windows().onShow("FrmBrowse", [](platform::Form& f) {
        tabInto(&f, "List1");
        click(&f, "CmdOK");
    });
    control<QLineEdit>(&asker, "TxtSupplier")->setText("KEEP");
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&asker, "TxtSupplier"), "");

    windows().onShow("FrmBrowse", [](platform::Form& f) {
        QWidget* list = tabInto(&f, "List1");
        ASSERT_TRUE(list);
        // With no current line, Down goes to row 0, so Return answers A1.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    lookup::ask(ctx(), asker, "LkRows", "Code,Descr", 113);
    EXPECT_EQ(text(&asker, "TxtSupplier"), "A1");
}

} // namespace
