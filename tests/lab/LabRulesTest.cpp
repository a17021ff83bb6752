// The laboratory's rules: its three number series, requests, prefixes, colour
// numbers, the matching result, the checks, the oil calculation and the lists.
#include "../sales/Concurrent.h"
#include "AtOnce.h"
#include "Consistent.h"
#include "LabFixture.h"
#include "TestDb.h"
#include "lab/Checks.h"
#include "lab/LabNumbers.h"
#include "lab/Matching.h"
#include "lab/Outstanding.h"

#include <QSet>
#include <gtest/gtest.h>
#include <mutex>

using namespace lab;
using namespace labtest;

namespace {

// Runs f and hands back the text of the Refused it throws. When nothing is refused the result is
// empty, so a comparison with the expected message fails; any other exception passes through and
// fails the test.
template <class F> QString refusal(F&& f) {
    try {
        f();
    } catch (const Refused& r) {
        return r.text();
    }
    return {};
}

// Gives each test a seeded database of its own. t must stay declared above d, because d refers
// into it; the constructor body runs after both are initialised, so it may use d although it
// stands first.
class LabRules : public ::testing::Test {
protected:
    LabRules() { seed(d); }
    testsupport::TestDb t;
    db::Database& d = t.db();

    QString request(const QString& cust = QStringLiteral("C0001"), const QDateTime& at = kNow,
                    const QString& jenis = QStringLiteral("POLY 40/2")) {
        return saveRequest(d, {cust, QStringLiteral("PT Benang Jaya"), jenis, QStringLiteral("NAVY"),
                               QStringLiteral("ANTO"), at});
    }
    void prefix(const QString& cust, const QString& kode, const QString& mid = QStringLiteral("*")) {
        savePrefix(d, {cust, QStringLiteral("Cust"), kode, mid, QStringLiteral("001")});
    }
    void colour(const QString& kode, const QString& noRq = {}) {
        d.exec("INSERT INTO MatchingColor (Kode, NoRq) VALUES (?, ?)", {kode, noRq});
    }
    // Builds a request-road input that saves as it stands once the request and its customer's
    // prefix exist; the refusal test spoils it field by field. pixel stays unset, which means no
    // colour was picked.
    MatchingInput result(const QString& noRq) {
        MatchingInput in;
        in.requestRoad = true;
        in.reqMatchNum = noRq;
        in.warna = QStringLiteral("NAVY");
        in.lot = QStringLiteral("3");
        in.ttlRedyeing = QStringLiteral("1");
        in.tglMatch = kDay;
        return in;
    }
};

// The series goes on from the day's highest stored number and fills no gaps: after 001 and 002, a
// stored 098 leads to 099 and then 100. A stored 999 ends the day with a refusal.
TEST_F(LabRules, RequestNumbersRunPerDayAndStopAtTheThreeDigitLimit) {
    EXPECT_EQ(proposedRequestNumber(d, kDay), "150126-001");
    EXPECT_EQ(request(), "150126-001");
    EXPECT_EQ(request(), "150126-002");
    EXPECT_EQ(request(QStringLiteral("C0001"), kNow.addDays(1)), "160126-001") << "every day starts again";
    // Another day's number that holds this day's digits does not count.
    d.exec("INSERT INTO RequestMatching (NoRq, Cust_ID) VALUES ('015012-600', 'C0001')");
    d.exec("INSERT INTO RequestMatching (NoRq, Cust_ID) VALUES ('150126-098', 'C0001')");
    EXPECT_EQ(request(), "150126-099");
    EXPECT_EQ(request(), "150126-100");
    d.exec("INSERT INTO RequestMatching (NoRq, Cust_ID) VALUES ('150126-999', 'C0001')");
    EXPECT_EQ(refusal([&] { request(); }),
              "All 999 request numbers of today are used; the request is not saved.");
    // The six are 001, 002, 098, 099, 100 and 999. The refused request adds no row, and 160126-001
    // and 015012-600 fall outside the pattern.
    EXPECT_EQ(count(d, "RequestMatching", "NoRq LIKE '150126-%'"), 6);
}

TEST_F(LabRules, ARequestNeedsACustomerChosenThroughTheLookUp) {
    for (const QString& cust : {QString(), QStringLiteral("  "), QStringLiteral("NOBODY")})
        EXPECT_EQ(refusal([&] { request(cust); }), "Choose the customer with the \"...\" button.")
            << cust.toStdString();
    EXPECT_EQ(count(d, "RequestMatching"), 0);
    const QString no = request();
    const auto q = findRequest(d, no);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->custId, "C0001");
    EXPECT_EQ(q->jenis, "POLY 40/2");
    EXPECT_EQ(q->date, kNow);
    EXPECT_EQ(q->status, 0);
    // Group and type are joined with a space, the doubled POLY 40/2 of the seed shows once, and
    // the list is sorted.
    EXPECT_EQ(productTypes(d), (QStringList{"NYLON 210D", "POLY 40/2"}));
}

TEST_F(LabRules, PrefixNeedsCustomerAndCodeAndIsOnePerCustomer) {
    EXPECT_EQ(refusal([&] { prefix({}, "AB"); }), "Choose the customer with the \"...\" button.");
    EXPECT_EQ(refusal([&] { prefix("C0001", " "); }), "Fill in the Color Code.");
    prefix("C0001", "AB");
    // c0001 counts as the same customer as C0001. The message names the code already held, AB with
    // its middle mark *, not the XY just typed.
    EXPECT_EQ(refusal([&] { prefix("c0001", "XY"); }), "Customer Cust already has the color code AB*.");
    EXPECT_EQ(count(d, "MatchingKodeCol"), 1);
    // Rows from before the rule: readers take the lowest.
    d.exec("INSERT INTO MatchingKodeCol (Cust_ID, Kodecol, MidCol) VALUES ('C0002', 'ZZ', '*'), "
           "('C0002', 'KA', '-')");
    // Of ZZ* and KA- the lower code wins; text() joins the code and its middle mark.
    EXPECT_EQ(prefixOf(d, "C0002")->text(), "KA-");
}

// A stored code counts when it is the exact prefix followed by exactly three digits, and the next
// number is the highest of these plus one. With AB and no middle mark, ABC01 leaves C01, which is
// not three digits, so AB123 decides and gives AB124. As a LIKE pattern A_% would match AX%005;
// taken literally it does not, and the series starts at 001.
TEST_F(LabRules, ColourNumbersCountOnlyTheirOwnExactPrefix) {
    const struct {
        const char* kodecol;
        const char* mid;
        std::vector<const char*> stored;
        const char* next;
    } cases[] = {
        {"AB", "*", {}, "AB*001"},
        {"AB", "*", {"AB*009"}, "AB*010"},
        {"AB", "*", {"AB*099", "ABC*500"}, "AB*100"},           // a longer code part never counts
        {"ABC", "*", {"AB*700", "ABC*041"}, "ABC*042"},         // nor a shorter one
        {"AB", "*", {"AB*0X9", "AB*1000", "AB*012"}, "AB*013"}, // not three digits: passed over
        {"AB", "", {"ABC01", "AB123"}, "AB124"},
        {"A_", "%", {"AX%005"}, "A_%001"}, // the typed code is no pattern
    };
    for (const auto& c : cases) {
        d.exec("DELETE FROM MatchingColor");
        for (const char* k : c.stored)
            colour(QString::fromLatin1(k));
        const Prefix p{QString::fromLatin1(c.kodecol), QString::fromLatin1(c.mid)};
        // Nothing is stored between the two calls, so the proposal and the number taken inside the
        // transaction must agree.
        EXPECT_EQ(proposedColourNumber(d, p), c.next) << c.kodecol << c.mid;
        EXPECT_EQ(d.transact([&] { return allocate(d, colourSeries(p), "full"); }), c.next);
    }
    d.exec("DELETE FROM MatchingColor");
    // Three digits end at 999; the next allocation refuses with the text its caller passed, here
    // "full".
    colour("AB*999");
    EXPECT_EQ(refusal([&] { d.transact([&] { allocate(d, colourSeries({"AB", "*"}), "full"); }); }), "full");
}

// Issuing needs the customer's prefix, then takes the number after the highest stored one, so
// BJ*004 leads to BJ*005. A second call for the same request finds that row and returns its code
// with existing set, instead of taking BJ*006.
TEST_F(LabRules, IssuingAColourNumberKeepsOnePerRequest) {
    const QString no = request();
    EXPECT_EQ(refusal([&] { issueColourNumber(d, no); }),
              "Customer PT BENANG JAYA has no color code yet; make it with Master Warna first.");
    prefix("C0001", "BJ");
    colour("BJ*004");
    const IssuedColour first = issueColourNumber(d, no);
    EXPECT_EQ(first.kode, "BJ*005");
    EXPECT_FALSE(first.existing);
    const IssuedColour again = issueColourNumber(d, no);
    EXPECT_EQ(again.kode, "BJ*005");
    EXPECT_TRUE(again.existing);
    EXPECT_EQ(count(d, "MatchingColor", "NoRq = '150126-001'"), 1);
    const auto r = d.query("SELECT Warna, Jenis, TglMasukReq FROM MatchingColor WHERE Kode = 'BJ*005'");
    EXPECT_EQ(r.at(0, 0).toString(), "NAVY");
    EXPECT_EQ(r.at(0, 1).toString(), "POLY 40/2");
    EXPECT_EQ(r.at(0, 2).toDate(), kDay) << "the request's date, not a label's text";
    EXPECT_EQ(refusal([&] { issueColourNumber(d, "150126-777"); }), "Request not found");
    EXPECT_EQ(findRequest(d, no)->status, 0) << "a number given ahead leaves the request open";
}

// Two clerks give one request its colour at the same moment, by the number
// button or by saving the result: the request gets one number, which both see.
TEST(LabColourAtOnce, OneRequestGetsOneColourNumber) {
    enum Step { Issue, Save };
    // The mixed pair runs both ways round, since either step may be the one that creates the row
    // the other must find.
    for (const auto& [first, second] :
         {std::pair{Issue, Issue}, std::pair{Issue, Save}, std::pair{Save, Issue}}) {
        SCOPED_TRACE(
            QStringLiteral("%1 beside %2")
                .arg(first == Issue ? "a number" : "a result", second == Issue ? "a number" : "a result")
                .toStdString());
        // A fresh database for each pair keeps the expected code at AB*001 in all three rounds.
        auto t = testsupport::TestDb::shareable();
        auto& d = t->db();
        d.exec("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Status, Kd_Wil) VALUES "
               "('8', 'C0001', 'PT Benang Jaya', 1, '01')");
        savePrefix(d, {QStringLiteral("C0001"), QStringLiteral("Cust"), QStringLiteral("AB"),
                       QStringLiteral("*"), QStringLiteral("001")});
        const QString no = saveRequest(d, {QStringLiteral("C0001"), QStringLiteral("PT Benang Jaya"),
                                           QStringLiteral("POLY 40/2"), QStringLiteral("NAVY"),
                                           QStringLiteral("ANTO"), kNow});
        QStringList given;
        // Builds the work of one clerk. s is copied, because the parameter is gone once step
        // returns; no and given are held by reference, so the work must run within this round of
        // the loop.
        const auto step = [&](Step s) {
            return [&, s](db::Database& x) {
                if (s == Issue) {
                    given << issueColourNumber(x, no).kode;
                    return;
                }
                MatchingInput in;
                in.requestRoad = true;
                in.reqMatchNum = no;
                in.warna = QStringLiteral("NAVY");
                in.lot = QStringLiteral("3");
                in.tglMatch = kDay;
                given << saveMatching(x, in);
            };
        };
        testsupport::postAtOnce(*t, step(first), step(second));
        // Two equal codes and a single row together show that the later clerk found the earlier
        // one's colour instead of taking AB*002.
        EXPECT_EQ(given, (QStringList{QStringLiteral("AB*001"), QStringLiteral("AB*001")}));
        EXPECT_EQ(count(d, "MatchingColor"), 1);
        testsupport::expectConsistent(d);
    }
}

TEST_F(LabRules, MatchingResultCompletesOrAddsTheRowAndClosesTheRequest) {
    prefix("C0001", "BJ");
    // ahead becomes 150126-001 and plain 150126-002, as the two are initialised from left to
    // right. Issuing a colour for ahead alone leaves one request with a waiting row and one
    // without.
    const QString ahead = request(), plain = request();
    issueColourNumber(d, ahead);

    MatchingInput in = result(ahead);
    in.pixel = 0x123456; // blue 0x12, green 0x34, red 0x56
    EXPECT_EQ(saveMatching(d, in), "BJ*001");
    EXPECT_EQ(count(d, "MatchingColor", "NoRq = '150126-001'"), 1) << "completed, not added";
    auto r = d.query(
        "SELECT PixelCol, R, G, B, Lot, TtlRedyeing, TglMatch FROM MatchingColor WHERE Kode = 'BJ*001'");
    EXPECT_EQ(r.at(0, 0).toLongLong(), 0x123456);
    // Red sits in the lowest byte of the pixel, so 0x123456 gives R 86, G 52 and B 18.
    EXPECT_EQ(r.at(0, 1).toInt(), 0x56);
    EXPECT_EQ(r.at(0, 2).toInt(), 0x34);
    EXPECT_EQ(r.at(0, 3).toInt(), 0x12);
    EXPECT_EQ(r.at(0, 4).toString(), "3");
    EXPECT_EQ(r.at(0, 5).toInt(), 1);
    EXPECT_EQ(r.at(0, 6).toDate(), kDay);
    EXPECT_EQ(findRequest(d, ahead)->status, 1);

    // No number yet: the next one, taken at the save; no colour picked stores no colour.
    EXPECT_EQ(saveMatching(d, result(plain)), "BJ*002");
    r = d.query("SELECT PixelCol, R, G, B, NoRq FROM MatchingColor WHERE Kode = 'BJ*002'");
    // The first four columns are PixelCol, R, G and B. NULL keeps a result without a colour apart
    // from black, whose value would be 0.
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(r.at(0, c).isNull()) << c;
    EXPECT_EQ(r.at(0, 4).toString(), plain);
    EXPECT_EQ(findRequest(d, plain)->status, 1);
    EXPECT_EQ(outstandingLines(d, OutstandingKind::Matching), QStringList{});
}

// The prefix and the request are in place, so each refusal comes from the input itself: no
// request, an unknown one, a word for a count, an empty lot, or the free road without a typed
// code.
TEST_F(LabRules, MatchingResultRefusesWithoutWritingAnything) {
    prefix("C0001", "BJ");
    const QString no = request();
    MatchingInput bad = result(no);
    bad.ttlRedyeing = QStringLiteral("dua");
    MatchingInput noLot = result(no);
    noLot.lot.clear();
    MatchingInput free = result({});
    free.requestRoad = false;
    const struct {
        MatchingInput in;
        const char* text;
    } cases[] = {
        {result({}), "Request not found"},
        {result("150126-555"), "Request not found"},
        {bad, "Count Redyeing must be a whole number of 0 or more."},
        {noLot, "You must fill WE number ..."},
        {free, "Fill in the New Color Code."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { saveMatching(d, c.in); }), c.text);
    EXPECT_EQ(count(d, "MatchingColor"), 0);
    EXPECT_EQ(findRequest(d, no)->status, 0);
}

// The typed code is trimmed before it is stored and compared without regard to case, so xx*001
// collides with XX*001. Free-road rows have an empty NoRq, which must not be taken for a shared
// request, or the second save would complete the first row.
TEST_F(LabRules, FreeRoadAlwaysAddsARowUnderAnUnusedNumber) {
    MatchingInput in = result({});
    in.requestRoad = false;
    in.typedKode = QStringLiteral(" XX*001 ");
    EXPECT_EQ(saveMatching(d, in), "XX*001");
    in.typedKode = QStringLiteral("XX*002");
    EXPECT_EQ(saveMatching(d, in), "XX*002") << "a second free colour is a second row";
    in.typedKode = QStringLiteral("xx*001");
    EXPECT_EQ(refusal([&] { saveMatching(d, in); }), "The color code xx*001 is already used.");
    EXPECT_EQ(count(d, "MatchingColor", "NoRq = ''"), 2);
}

TEST_F(LabRules, CheckIdsRunPerDayWithFourDigits) {
    EXPECT_EQ(proposedCheckId(d, CheckKind::Fastness, kDay), "CF/150126-0001");
    EXPECT_EQ(proposedCheckId(d, CheckKind::Oil, kDay), "CO/150126-0001");
    // Just CF/150126-0099 belongs to this day's fastness series; the others carry another day or
    // the CO mark. The next id is therefore 0100, although 0500 and 0900 lie in the same table.
    d.exec("INSERT INTO FastnessCek (FastID) VALUES ('CF/150126-0099'), ('CF/140126-0500'), "
           "('CO/150126-0900')");
    const CheckRequest rq{QStringLiteral("A00123"), QStringLiteral("Budi"), {}, kNow};
    EXPECT_EQ(requestFastness(d, rq), "CF/150126-0100");
    d.exec("INSERT INTO OilCek (CekID) VALUES ('CO/150126-9999')");
    EXPECT_EQ(
        refusal([&] {
            requestOil(d, {QStringLiteral("W00123"), QStringLiteral("Ani"), QStringLiteral("DYEING"), kNow});
        }),
        "All 9999 check ids of today are used; the request is not saved.");
}

// Some rows have several fields wrong at once, and the expected text shows which check comes
// first: work effort empty, then wrong, then the name, then the division for oil. A0012 without a
// name is refused for its number.
TEST_F(LabRules, CheckRequestsRefuseInTheWindowsOrder) {
    const struct {
        CheckKind kind;
        const char* we;
        const char* name;
        const char* div;
        const char* text;
    } cases[] = {
        {CheckKind::Fastness, "", "Budi", "", "No WE harus diisi .. !"},
        {CheckKind::Fastness, "A0012", "", "", "No WE tidak benar .. !"},
        {CheckKind::Fastness, "A00123", "", "", "Nama harus diisi .. !"},
        {CheckKind::Oil, "", "", "", "You must fill WE number"},
        {CheckKind::Oil, "W001234", "", "", "Wrong WE number"},
        {CheckKind::Oil, "W00123", "", "DYEING", "You must fill Name"},
        {CheckKind::Oil, "W00123", "Ani", "", "You must fill Divisi"},
    };
    for (const auto& c : cases) {
        const CheckRequest in{QString::fromLatin1(c.we), QString::fromLatin1(c.name),
                              QString::fromLatin1(c.div), kNow};
        EXPECT_EQ(
            refusal([&] { c.kind == CheckKind::Fastness ? requestFastness(d, in) : requestOil(d, in); }),
            c.text);
    }
    EXPECT_EQ(count(d, "FastnessCek") + count(d, "OilCek"), 0);
    requestFastness(d, {QStringLiteral("A00123"), QStringLiteral("Budi"), {}, kNow});
    // The request named just the stage A00123; its parent W00123 is looked up and stored with the
    // check.
    EXPECT_EQ(d.value("SELECT PartOfWorkEffort FROM FastnessCek").toString(), "W00123");
}

// The flag says which kind of number is given: true takes a stage and goes to its parent, false
// takes a parent directly. The seed puts product and machine on W00123, so the stage gets those
// from there, while 25 comes from its own row.
TEST_F(LabRules, WorkEffortLookUpByStageOrByParent) {
    const auto stage = lookUpWorkEffort(d, "A00123", true);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->conId, "40/2");
    EXPECT_EQ(stage->panjang, "5000");
    EXPECT_EQ(stage->color, "RED 12");
    EXPECT_EQ(stage->machine, "MC-01");
    EXPECT_EQ(stage->ch, "25");
    const auto parent = lookUpWorkEffort(d, "W00123", false);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->machine, "MC-01");
    EXPECT_EQ(parent->ch, "") << "cheeses live on the stage rows";
    EXPECT_FALSE(lookUpWorkEffort(d, "W00123", true)) << "a parent has no parent";
    EXPECT_FALSE(lookUpWorkEffort(d, "A00123", false));
    EXPECT_FALSE(lookUpWorkEffort(d, "A0012", true));
    const auto noMachine = lookUpWorkEffort(d, "W00200", false);
    ASSERT_TRUE(noMachine) << "found without a machine";
    EXPECT_EQ(noMachine->machine, "");
}

TEST_F(LabRules, LabResultsCloseTheCheckOrRefuseAndWriteNothing) {
    const QString f = requestFastness(d, {QStringLiteral("A00123"), QStringLiteral("Budi"), {}, kNow});
    const QString o =
        requestOil(d, {QStringLiteral("W00123"), QStringLiteral("Ani"), QStringLiteral("DYEING"), kNow});
    EXPECT_EQ(outstandingLines(d, OutstandingKind::Fastness).size(), 1);
    // The first five rows name an existing check and spoil one field; the last two name an unknown
    // and an empty id. 0.000 counts as zero, not as filled in.
    const struct {
        FastnessResult in;
        const char* text;
    } fastness[] = {
        {{f, "", "3", "Sari", kNow}, "RC harus diisi/tidak bisa bernilai Nol (0) .. !"},
        {{f, "0.000", "3", "Sari", kNow}, "RC harus diisi/tidak bisa bernilai Nol (0) .. !"},
        {{f, "1.5", "0", "Sari", kNow}, "Nilai harus diisi/tidak bisa bernilai Nol (0) .. !"},
        {{f, "1.5", "tiga", "Sari", kNow}, "Nilai harus berupa angka .. !"},
        {{f, "1.5", "3", "", kNow}, "Nama harus diisi .. !"},
        {{"CF/150126-0042", "1.5", "3", "Sari", kNow}, "Check not found"},
        {{"", "1.5", "3", "Sari", kNow}, "Check not found"},
    };
    for (const auto& x : fastness)
        EXPECT_EQ(refusal([&] { recordFastness(d, x.in); }), x.text);
    // A zero and an empty weight share one message, while 12,5 is refused as no number.
    const struct {
        OilResult in;
        const char* text;
    } oil[] = {
        {{o, "0", "50", "50.25", "Sari", kNow}, "Thread Weight can not be worth Zero or Empty"},
        {{o, "10", "", "50.25", "Sari", kNow}, "CUP Weight can not be worth Zero or Empty"},
        {{o, "10", "50", "0", "Sari", kNow}, "Oil Weight can not be worth Zero or Empty"},
        {{o, "12,5", "50", "50.25", "Sari", kNow}, "Thread Weight must be a number"},
        {{o, "10", "50", "50.25", "", kNow}, "You must fill Name"},
        {{"CO/150126-0009", "10", "50", "50.25", "Sari", kNow}, "Check not found"},
    };
    for (const auto& x : oil)
        EXPECT_EQ(refusal([&] { recordOil(d, x.in); }), x.text);
    // Refused calls must leave the name unset and the mark at 0, or a failed entry would close the
    // check.
    EXPECT_EQ(count(d, "FastnessCek", "LabFName IS NOT NULL OR Cek <> 0"), 0);
    EXPECT_EQ(count(d, "OilCek", "LabName IS NOT NULL OR Status <> 0"), 0);

    recordFastness(d, {f, "1,234.5", "3", "Sari", kNow});
    recordOil(d, {o, "12.5", "50", "50.250", "Sari", kNow});
    EXPECT_EQ(d.value("SELECT rc FROM FastnessCek").toDouble(), 1234.5);
    EXPECT_EQ(d.value("SELECT BrtBenang FROM OilCek").toDouble(), 12.5);
    EXPECT_EQ(d.value("SELECT BrtCupOil FROM OilCek").toDouble(), 50.25);
    EXPECT_TRUE(findCheck(d, CheckKind::Fastness, f)->done);
    EXPECT_TRUE(findCheck(d, CheckKind::Oil, o)->done);
    EXPECT_EQ(outstandingLines(d, OutstandingKind::Fastness), QStringList{});
    EXPECT_EQ(outstandingLines(d, OutstandingKind::Oil), QStringList{});
}

// The boxes read and show their numbers as "#,##0.000": a point is the decimal
// mark and commas group thousands, under any number settings of the workstation.
TEST(LabNumbers, OneReaderForTheBoxesWhateverTheLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end;
    // otherwise later tests would run under the last one set. EXPECT does not stop the test, so
    // the restoring line is reached after a failed case too.
    const QLocale before;
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::Indonesian, QLocale::Indonesia), QLocale(QLocale::German)}) {
        QLocale::setDefault(l);
        // A comma needs a full group of three digits after it, as in 1,234.5, so 12,5 and 1,2,3
        // give no value rather than a wrong one. nan and inf are turned away, while an exponent is
        // read.
        const struct {
            const char* text;
            std::optional<double> value;
        } cases[] = {
            {"12.5", 12.5},          {" 7 ", 7},
            {"50.250", 50.25},       {"1,234.5", 1234.5},
            {"12,5", std::nullopt},  {"1.234,5", std::nullopt},
            {"1,2,3", std::nullopt}, {"", std::nullopt},
            {"12 g", std::nullopt},  {"nan", std::nullopt},
            {"inf", std::nullopt},   {"-3", -3},
            {"1e3", 1000},
        };
        for (const auto& c : cases)
            EXPECT_EQ(readNumber(QString::fromLatin1(c.text)), c.value)
                << c.text << " in " << l.name().toStdString();
        // An empty weight counts as 0, where readNumber gives no value for empty text.
        EXPECT_EQ(readWeight(""), 0.0);
        EXPECT_EQ(readWeight("x"), std::nullopt);
        EXPECT_EQ(showNumber(50.25, 3), "50.250");
        EXPECT_EQ(showNumber(1234.5, 3), "1,234.500");
        // The value rounds to zero and must not be shown as -0.000.
        EXPECT_EQ(showNumber(-0.0001, 3), "0.000");
        EXPECT_EQ(showNumber(2.5, 2), "2.50");
    }
    QLocale::setDefault(before);
}

// The percentage is the cup with oil less the empty cup, over the thread weight: (50.250 - 50.000)
// / 10 * 100 = 2.50. The verdict uses the unrounded value: as doubles, 50.150 - 50.000 falls just
// short of 0.15, so the result is OUT though 1.50 is shown.
TEST(LabNumbers, OilPercentageAndVerdict) {
    const struct {
        const char *thread, *cup, *cupOil;
        const char* shown; // "" when there is no percentage
        const char* verdict;
    } cases[] = {
        {"10.000", "50.000", "50.250", "2.50", "OK S-35"},
        {"100", "0", "1.5", "1.50", "OK S-35"},             // the lower bound is in
        {"10.000", "50.000", "50.150", "1.50", "OUT S-35"}, // just under 1.5, shown rounded
        {"10.000", "50.000", "50.350", "3.50", "OUT S-35"}, // just over 3.5
        {"10", "50.3", "50.2", "-1.00", "OUT S-35"},
        {"0", "50", "50.25", "", ""},   // no thread weight: no percentage, no verdict
        {"", "50", "50.25", "", ""},    // empty counts as 0
        {"12,5", "50", "50.3", "", ""}, // a comma groups thousands: no number, never 12
        {"1,000.000", "50", "70", "2.00", "OK S-35"},
    };
    for (const auto& c : cases) {
        const auto p = oilPercent(readWeight(c.thread), readWeight(c.cup), readWeight(c.cupOil));
        EXPECT_EQ(p ? showNumber(*p, 2) : QString(), QString::fromLatin1(c.shown)) << c.thread;
        EXPECT_EQ(p ? oilVerdict(*p).text : QString(), QString::fromLatin1(c.verdict)) << c.thread;
    }
    // 3 is the lowest passing value, and 2.999 is not rounded up to it. Without a value there is
    // no verdict.
    EXPECT_EQ(fastnessVerdict(3)->text, "OK Fastness");
    EXPECT_EQ(fastnessVerdict(2.999)->text, "OUT Fastness");
    EXPECT_FALSE(fastnessVerdict(std::nullopt));
}

// The request saved first is dated a minute later, so the expected order shows that the list sorts
// by date and not by number.
TEST_F(LabRules, OutstandingListsAndTheEscapedSearch) {
    request(QStringLiteral("C0001"), kNow.addSecs(60), QStringLiteral("POLY 40/2"));
    request(QStringLiteral("C0002"), kNow, QStringLiteral("NYLON 100%_X"));
    // request() stores the first customer's name for both, so the second name is set by hand.
    d.exec("UPDATE RequestMatching SET Perusahaan = 'CV Warna Indah' WHERE Cust_ID = 'C0002'");
    const QStringList all = outstandingLines(d, OutstandingKind::Matching, QLocale::c());
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], "150126-002\tNYLON 100%_X\t\tNAVY\t\tCV Warna Indah") << "oldest first";
    EXPECT_EQ(idOfLine(OutstandingKind::Matching, all[1]), "150126-001");
    // The text is searched for as it stands, anywhere in the field: % and _ find just the type
    // that holds those characters, and a quote or a backslash finds nothing and breaks no
    // statement. Empty text finds both requests, and warna finds Warna.
    const struct {
        SearchBy by;
        const char* text;
        int found;
    } cases[] = {
        {SearchBy::Jenis, "", 2},       {SearchBy::Jenis, "0%", 1},      {SearchBy::Jenis, "%", 1},
        {SearchBy::Jenis, "_", 1},      {SearchBy::Jenis, "40/", 1},     {SearchBy::Perusahaan, "warna", 1},
        {SearchBy::Perusahaan, "'", 0}, {SearchBy::Perusahaan, "\\", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchRequests(d, c.by, QString::fromLatin1(c.text)).size(), c.found) << c.text;

    const QString f = requestFastness(d, {QStringLiteral("A00123"), QStringLiteral("Budi"), {}, kNow});
    const QStringList fast = outstandingLines(d, OutstandingKind::Fastness);
    ASSERT_EQ(fast.size(), 1);
    EXPECT_EQ(fast[0], f + "\t\t\t\t\tBudi");
    EXPECT_EQ(idOfLine(OutstandingKind::Fastness, fast[0]), f);
    EXPECT_EQ(outstandingKind("OIL"), OutstandingKind::Oil);
    EXPECT_EQ(outstandingKind("Oil"), OutstandingKind::None) << "compared exactly";
}

TEST(LabNumbersUnderLoad, TwoUsersNeverShareAnId) {
    testsupport::SharedDb shared;
    seed(shared.db());
    savePrefix(shared.db(), {"C0001", "PT Benang Jaya", "BJ", "*", "001"});
    std::mutex m;
    QSet<QString> requests, checks, colours;
    std::vector<std::string> errors;
    const int failed = shared.run(
        4, 5,
        [&](db::Database& d) {
            // The colour can be issued once its request is saved. Each run makes a new request, so
            // twenty different colours are due.
            const QString no = saveRequest(d, {"C0001", "PT", "POLY 40/2", "NAVY", "ANTO", kNow});
            const QString kode = issueColourNumber(d, no).kode;
            const QString f = requestFastness(d, {"A00123", "Budi", {}, kNow});
            // The lock guards the shared sets. It is taken after the database calls, so it does
            // not line up the very calls that are meant to collide.
            std::lock_guard<std::mutex> g(m);
            requests.insert(no);
            colours.insert(kode);
            checks.insert(f);
        },
        &errors);
    EXPECT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    // A set drops duplicates, so an id given twice would leave fewer than 20.
    EXPECT_EQ(requests.size(), 20);
    EXPECT_EQ(colours.size(), 20);
    EXPECT_EQ(checks.size(), 20);
    db::Database& d = shared.db();
    // Twenty different numbers with 020 as the highest leave no room for a gap. MAX compares text
    // here, which works because the digits are padded to equal length.
    EXPECT_EQ(d.value("SELECT MAX(NoRq) FROM RequestMatching").toString(), "150126-020") << "no gaps";
    EXPECT_EQ(d.value("SELECT MAX(Kode) FROM MatchingColor").toString(), "BJ*020");
    EXPECT_EQ(d.value("SELECT MAX(FastID) FROM FastnessCek").toString(), "CF/150126-0020");
}

} // namespace
