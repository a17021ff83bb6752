/*
 * Checks the rules for work-effort ids, the conversion between cones and cheeses, and the reading
 * of typed figures. Ids and states are mostly tried as plain functions, while numbering runs
 * against a test database, because the next number depends on the parent rows stored there. The
 * conversion tests send cones to cheeses, through the text a box shows, and back, so that rounding
 * in any of those steps comes to light. Figures are read under several desktop languages and
 * compared either with the number held or with the refusal's text.
 */
#include "planning/WorkEfforts.h"
#include "../sales/Concurrent.h"
#include "TestDb.h"
#include "TypedQuantities.h"
#include "planning/TypedFigures.h"
#include "util/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <variant>

using namespace planning;
using testsupport::TestDb;

namespace {

// A work effort has one parent id with the letter W and four stage ids, A to D, that share its
// five digits. The functions tried here turn a number into ids, a stage id into its parent, and a
// letter into a party id and back.
TEST(WorkEffortIds, IdsStagesAndParties) {
    EXPECT_EQ(parentId(42), "W00042");
    const WorkEffortCodes c = codesFor("W00042");
    EXPECT_EQ(c.stages[0], "A00042");
    EXPECT_EQ(c.stages[3], "D00042");
    struct Case {
        const char* typed;
        const char* parent;
    };
    // The results fit taking the last five characters, putting W before them and trimming
    // afterwards. "W0042 " has the last five "0042 ", which gives "W0042"; trimming first would
    // leave "W0042" as the last five and give "WW0042". A lower-case stage letter makes no
    // difference, and a lone "X" is kept as if it were digits.
    for (const Case& k : {Case{"C00042", "W00042"}, Case{"c00042", "W00042"}, Case{"D12345", "W12345"},
                          Case{"W0042 ", "W0042"}, Case{"X", "WX"}})
        EXPECT_EQ(parentOf(k.typed), k.parent) << k.typed;
    EXPECT_EQ(stageId('B', "W00042"), "B00042");

    const char* parties[] = {"1", "2", "3", "4", "5"};
    int i = 0;
    // The index i walks the parties in step with the letters, so W pairs with "1", A with "2" and
    // so on to D with "5". Both directions are checked on the same pair, because a change to one
    // mapping alone would send a stage to the wrong division.
    for (QChar l : QString("WABCD")) {
        EXPECT_EQ(stagePartyId(l), parties[i]) << i;
        EXPECT_EQ(stageLetterOfLevel(parties[i]), l);
        ++i;
    }
    // An unknown letter gives an empty party and an unknown level a null character, so callers
    // have to test for these before building an id from the result.
    EXPECT_EQ(stagePartyId('E'), "");
    EXPECT_TRUE(stageLetterOfLevel("6").isNull());
}

// The arguments are the finish value, the row's name and whether the row is the parent. The name
// outranks the finish value: a finished parent is Closed, yet with the lot-out name it is
// Cancelled, and an unfinished stage with the returned name is Returned, not Open.
TEST(WorkEffortIds, States) {
    EXPECT_EQ(workEffortState(0, "", true), WorkEffortState::Open);
    EXPECT_EQ(workEffortState(1, "", false), WorkEffortState::StageFinished);
    EXPECT_EQ(workEffortState(1, "", true), WorkEffortState::Closed);
    EXPECT_EQ(workEffortState(1, kLotOutName, true), WorkEffortState::Cancelled);
    EXPECT_EQ(workEffortState(0, kReturnedName, false), WorkEffortState::Returned);
    EXPECT_EQ(workEffortState(2, "", false), WorkEffortState::StageFinished) << "any value but 0 is finished";
}

TEST(WorkEffortIds, NextNumberFromTheHighestParent) {
    TestDb t;
    auto& d = t.db();
    // Numbers are taken inside a transaction, as a posting takes them. The proposal below is asked
    // for without one and reserves nothing: W00001 is proposed first and then still handed out by
    // next().
    auto next = [&] { return d.transact([&] { return nextWorkEffortCodes(d); }); };
    // Stage rows never count; none of the parents gives W00001.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('A00077'), ('D00078')");
    EXPECT_EQ(proposedWorkEffortCodes(d).parent, "W00001");
    const WorkEffortCodes first = next();
    EXPECT_EQ(first.parent, "W00001");
    EXPECT_EQ(first.stages[0], "A00001");
    EXPECT_EQ(first.stages[1], "B00001");
    EXPECT_EQ(first.stages[2], "C00001");
    EXPECT_EQ(first.stages[3], "D00001");

    struct Case {
        const char* highest;
        const char* expected;
    };
    // Rows pile up from case to case, so the list must stay in ascending order for the inserted id
    // to be the highest. The values sit where a digit is carried, as in W00099 to W00100; the zero
    // padding keeps the order of the text the same as that of the numbers.
    for (const Case& c : {Case{"W00009", "W00010"}, Case{"W00099", "W00100"}, Case{"W00999", "W01000"},
                          Case{"W09999", "W10000"}, Case{"W12345", "W12346"}}) {
        d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES (?)", {c.highest});
        EXPECT_EQ(next().parent, c.expected) << "after " << c.highest;
    }
    // The number space ends at W99999: creation is refused instead of repeating a number.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W99999')");
    EXPECT_THROW(next(), db::Error);
    EXPECT_THROW(nextWorkEffortCodes(d), db::Error) << "outside a posting";
}

TEST(WorkEffortIds, NewRowsStartOpen) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('A00001', 'W00001')");
    const auto r = d.query("SELECT Finish, QtyProduced FROM SWorkEffort");
    EXPECT_EQ(r.at(0, 0).toInt(), 0);
    EXPECT_EQ(r.at(0, 1).toDouble(), 0.0);
    // A null value also converts to 0, so the two checks above would pass on an empty column. This
    // one proves that the schema's default really stored a 0, although the insert named neither
    // column.
    EXPECT_FALSE(r.at(0, 0).isNull());
}

TEST(WorkEffortIds, ConnectionsCreatingAtOnceGetDistinctNumbers) {
    testsupport::SharedDb s;
    std::vector<std::string> errors;
    const int failed = s.run(
        4, 10,
        [](db::Database& d) {
            const WorkEffortCodes c = nextWorkEffortCodes(d);
            d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES (?)", {c.parent});
            for (const QString& st : c.stages)
                d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES (?, ?)",
                       {st, c.parent});
        },
        &errors);
    ASSERT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    auto& d = s.db();
    // Four connections with ten creations each make 40 work efforts, and each writes one parent
    // and four stages: 40 x 5 = 200 rows.
    EXPECT_EQ(d.value("SELECT count(*) FROM SWorkEffort").toInt(), 200);
    // As each number follows the highest one stored, a number handed out twice would leave the
    // maximum below W00040.
    EXPECT_EQ(d.value("SELECT MAX(WorkEffortID) FROM SWorkEffort WHERE WorkEffortID LIKE 'W%'").toString(),
              "W00040");
}

TEST(ConesAndCheeses, Conversions) {
    // An empty optional and a zero mean different things. Empty says that the product id is too
    // short for a conversion to be tried; zero says that it was tried but a weight is missing.
    struct Case {
        const char* productId;
        double berat, chis; // as stored in SProduct
        double cones;       // converted to cheeses and the cheeses back
        std::optional<double> cheeses;
    };
    // Cheeses are cones x berat / chis, after both weights are rounded to whole grams with halves
    // going to the even number. So 1.5 becomes 2 and 100 x 2 / 1000 = 0.2, while 250.5 and 999.5
    // become 250 and 1000, which gives 25.
    const Case cases[] = {
        {"P0000001", 250, 1000, 100, 25},
        {"P0000001", 250, 1000, 30, 7.5}, // fractions stay
        {"P00001", 250, 1000, 4, 1},      // six characters are enough
        {"P0000001", 250, 0, 100, 0},     // no cheese weight
        {"P0000001", 0, 1000, 100, 0},
        {"P0000001", -5, 1000, 100, 0},
        {"P0000001", 0.4, 1000, 100, 0},         // under half a gram is no weight
        {"P0000001", 0.5, 1000, 100, 0},         // half to the even neighbour: 0
        {"P0000001", 1.5, 1000, 100, 0.2},       // 2 grams
        {"P0000001", 250.5, 999.5, 100, 25},     // 250 and 1000
        {"P0001", 250, 1000, 100, std::nullopt}, // the window warns first
        {"", 250, 1000, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        const ConeWeights w = coneWeights(c.berat, c.chis);
        const auto chis = conesToChis(c.productId, w, c.cones);
        ASSERT_EQ(chis.has_value(), c.cheeses.has_value()) << c.productId << " " << c.berat;
        // The opposite direction must refuse the same product id. The loop then moves on, since
        // there is no value to dereference.
        if (!chis) {
            EXPECT_FALSE(chisToCones(c.productId, w, 1).has_value());
            continue;
        }
        EXPECT_DOUBLE_EQ(*chis, *c.cheeses) << c.berat << "/" << c.chis;
        // Where the cones gave no cheeses there is nothing to convert back. A fixed 25 cheeses
        // shows instead that a missing weight gives 0 cones in this direction too, without a
        // division by zero.
        if (*chis != 0)
            EXPECT_DOUBLE_EQ(*chisToCones(c.productId, w, *chis), c.cones);
        else
            EXPECT_EQ(*chisToCones(c.productId, w, 25), 0.0);
    }
    // Heavy products convert without narrowing the weights.
    EXPECT_DOUBLE_EQ(*conesToChis("P0000001", coneWeights(40000, 80000), 10), 5);
}

// A figure converted and converted back is the figure: the cheeses a box
// shows for typed cones read back (as a save reads the box) and give the
// cones again at the stage report, whatever the weights.
TEST(ConesAndCheeses, AConvertedFigureComesBack) {
    struct Weights {
        double berat, chis; // as stored
    };
    // The pairs include a ratio that never ends in decimals (3/7), a cone heavier than a cheese
    // (1250/1000), weights that are rounded first (62.4/999.6) and a cheese of 250 cones (5/1250),
    // where a small rounding of the cheeses is worth whole cones.
    const Weights weights[] = {{62.5, 1000},  {250, 1000}, {1250, 1000}, {3, 7},
                               {62.4, 999.6}, {5, 1250},   {10, 2000}};
    const double cones[] = {1, 7, 99, 100, 101, 333, 12345, 999999};
    for (const Weights& wt : weights)
        for (const double n : cones) {
            SCOPED_TRACE(testing::Message() << wt.berat << "/" << wt.chis << " " << n);
            const ConeWeights w = coneWeights(wt.berat, wt.chis);
            const double chis = *conesToChis("P0000001", w, n);
            // Planning shows the cheeses at the quantities' scale, the sub windows at two decimals or more.
            for (const QString& shown : {util::quantityText(chis), cheesesText(w, chis, 2)}) {
                const std::optional<double> read = util::readQuantity(shown);
                ASSERT_TRUE(read) << shown.toStdString();
                // The text has lost decimals, so the cones come back slightly off and are rounded
                // to whole ones before they are compared.
                EXPECT_EQ(wholeConesText(*chisToCones("P0000001", w, *read)), QString::number(n))
                    << shown.toStdString();
            }
        }
    // The weights are whole grams on both sides: 62.5 is 62, so 100 cones are 6.2 cheeses, and
    // the 6.20 winding types are 100 cones again (99 with the unrounded weight).
    const ConeWeights w = coneWeights(62.5, 1000);
    EXPECT_EQ(w.berat, 62);
    EXPECT_EQ(util::quantityText(*conesToChis("P0000001", w, 100)), "6.2");
    EXPECT_EQ(cheesesText(w, *conesToChis("P0000001", w, 100), 2), "6.20");
    EXPECT_EQ(wholeConesText(*chisToCones("P0000001", w, 6.2)), "100");
    // Two decimals where they come back; more where a cheese is many cones.
    EXPECT_EQ(cheesesText(coneWeights(250, 1000), 7.5, 2), "7.50");
    // 333 x 5 / 1250 = 1.332. Cut to 1.33, it would give 1.33 x 1250 / 5 = 332.5 cones, which
    // rounds to 332, so the text takes a third decimal.
    EXPECT_EQ(cheesesText(coneWeights(5, 1250), *conesToChis("P0000001", coneWeights(5, 1250), 333), 2),
              "1.332");
    EXPECT_EQ(wholeConesText(2.5), "2") << "a half to the even cone";
    EXPECT_EQ(wholeConesText(1234567.5), "1234568") << "plain digits, no grouping";
}

// The one reader of the work-effort windows' figures: a figure is kept at the
// scale, anything else refused with the box's caption and why, under every
// desktop language.
TEST(TypedFigures, QuantitiesAndAmountsReadOrAreRefusedSayingWhy) {
    const QString caption = QStringLiteral("Quantiy To Produced(Cones)");
    const QString noNumber = caption + QStringLiteral(" must be a number.");
    const QString comma =
        caption + QStringLiteral(" must be a number: the decimal point is \".\" and a figure has no group "
                                 "separators (12.5, 1500).");
    // Puts the figure or the refusal's message into one value, so that a table can hold either as
    // the expected result. The default rule reads an empty box as 0 and refuses a negative figure.
    auto quantity = [&](const QString& typed, FigureRule rule = {}) -> std::variant<double, QString> {
        try {
            return quantityIn(typed, caption, rule);
        } catch (const FigureRefused& r) {
            return r.message();
        }
    };
    auto amount = [&](const QString& typed) -> std::variant<double, QString> {
        try {
            return amountIn(typed, caption);
        } catch (const FigureRefused& r) {
            return r.message();
        }
    };
    // The results must not depend on the language. With a decimal comma in force "12,5" could
    // otherwise read as 12.5, and "1,500" as 1.5 in one language and 1500 in another.
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        SCOPED_TRACE(language.name().toStdString());
        for (const testsupport::TypedQuantity& q : testsupport::kTypedQuantities) {
            SCOPED_TRACE(q.typed);
            const auto read = quantity(QString::fromLatin1(q.typed));
            if (q.outcome == testsupport::TypedQuantity::Outcome::Held) {
                EXPECT_EQ(std::get<double>(read), q.held);
            } else {
                ASSERT_TRUE(std::holds_alternative<QString>(read));
                const QString told = std::get<QString>(read);
                EXPECT_TRUE(told.startsWith(caption)) << told.toStdString();
                EXPECT_TRUE(q.refusedAs(told, comma) || q.refusedAs(told, noNumber)) << told.toStdString();
            }
        }
        struct Case {
            const char* typed;
            std::variant<double, QString> quantity, amount;
        };
        // A comma between digits earns the longer message that explains the decimal point, while
        // other text gets the short one. Blanks around a figure are dropped, and 12.34567 is kept
        // at four decimals as 12.3457.
        const Case cases[] = {
            {" 12,5 ", comma, comma},
            {"1,500", comma, comma},
            {"12 kg", noNumber, noNumber},
            {"abc", noNumber, noNumber},
            {" 12.5 ", 12.5, 12.5},
            {"1500", 1500.0, 1500.0},
            {"1.5E3", 1500.0, 1500.0},
            {"12.34567", 12.3457, 12.3457},
            {"", 0.0, 0.0},
            {"-3", caption + QStringLiteral(" must not be below 0."),
             caption + QStringLiteral(" must not be below 0.")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // Two variants are equal when they hold the same kind of value and the values match,
            // so a refusal cannot pass for a figure here.
            EXPECT_EQ(quantity(QString::fromLatin1(c.typed)), c.quantity);
            EXPECT_EQ(amount(QString::fromLatin1(c.typed)), c.amount);
        }
        // This text is a well-formed number, so it gets past the reading and is refused by the
        // range of amounts, with a message of its own. The test fixes just the start of that
        // message.
        const auto pastAmounts = amount(QStringLiteral("1.5E+20"));
        ASSERT_TRUE(std::holds_alternative<QString>(pastAmounts));
        EXPECT_TRUE(
            std::get<QString>(pastAmounts).startsWith(caption + ": The amount \"1.5E+20\" is out of range"))
            << std::get<QString>(pastAmounts).toStdString();
        // The same reader under other rules: -3 is kept once negatives are allowed, and a blank
        // box is refused as not being a number once empty no longer counts as 0.
        EXPECT_EQ(quantity(QStringLiteral("-3"), {.emptyIsZero = true, .negativeAllowed = true}),
                  (std::variant<double, QString>(-3.0)));
        EXPECT_EQ(quantity(QStringLiteral(" "), {.emptyIsZero = false, .negativeAllowed = false}),
                  (std::variant<double, QString>(noNumber)));
    }
}

// A posting's input is held to the same rules, whoever filled it.
TEST(TypedFigures, AFigureGivenToAPostingIsCheckedAsIfTyped) {
    const QString caption = QStringLiteral("TTL Hours Allowed");
    // Negatives are allowed in these calls, so -1.5e20 is refused for its size and not for its
    // sign. NaN needs a check of its own, because comparing it with a limit is false whichever way
    // it is asked.
    for (const double v : {1.5e20, -1.5e20, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(checkQuantity(v, caption, {.emptyIsZero = true, .negativeAllowed = true}),
                     FigureRefused);
        EXPECT_THROW(checkAmount(v, caption, {.emptyIsZero = true, .negativeAllowed = true}), FigureRefused);
    }
    EXPECT_THROW(checkQuantity(-1, caption), FigureRefused);
    // 0.1 has no exact binary form, so a check that demanded exact decimals would wrongly refuse
    // it.
    EXPECT_NO_THROW(checkQuantity(0.1, caption));
    EXPECT_NO_THROW(checkQuantity(999999999999999, caption));
    EXPECT_NO_THROW(checkAmount(922337203685477.0, caption));
    EXPECT_NO_THROW(checkQuantity(-4, caption, {.emptyIsZero = true, .negativeAllowed = true}));
}

} // namespace
