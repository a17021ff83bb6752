#include "util/Numbers.h"
#include "db/Money.h"
#include "util/DateKeys.h"
#include "util/DateTexts.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

TEST(Numbers, LeadingNumberReadsAsTheBoxesAlwaysDid) {
    const std::pair<const char*, double> cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  3.5kg", 3.5},
        {"-4", -4},
        {"1 2 3", 123},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"2E3", 2000},
        {"2D2", 200},
        {"2E", 2},
        {"&H1F", 31},
        {"&O17", 15},
        {".5", 0.5},
        {"+7", 7},
        {"-", 0},
        {"0012", 12},
        {"\t9\n", 9},
        {"&HFFFFFFFFFFFFFFFFFFFF", 1208925819614629174706175.0},
    };
    for (const auto& [text, v] : cases)
        EXPECT_DOUBLE_EQ(util::leadingNumber(text), v) << text;
}

TEST(Numbers, RoundHalfToEven) {
    const std::pair<double, int64_t> cases[] = {{2.5, 2},    {3.5, 4}, {-2.5, -2}, {-3.5, -4},
                                                {2.4999, 2}, {0.5, 0}, {1.5, 2}};
    for (const auto& [v, r] : cases)
        EXPECT_EQ(util::roundHalfEven(v), r) << v;
    EXPECT_DOUBLE_EQ(util::roundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(2.665, 2), 2.66);
    // Large amounts: only a real half is a tie.
    EXPECT_DOUBLE_EQ(util::roundHalfEven(12345671.133, 2), 12345671.13);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(12345672.167, 2), 12345672.17);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(1234567.015, 2), 1234567.02);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(1234567.025, 2), 1234567.02);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(133666598992.0, -1), 133666598990.0);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(315564385829121.0, 0), 315564385829121.0);
    EXPECT_DOUBLE_EQ(util::roundHalfEven(5152152677.751256, 4), 5152152677.7513);
    EXPECT_EQ(util::toInt16(32767.4), 32767);
    EXPECT_THROW(util::toInt16(32767.6), std::overflow_error);
    EXPECT_THROW(util::toInt32(3e9), std::overflow_error);
}

// Quantities are rounded and compared at their scale: sums come out as the
// double nearest the decimal (compared exactly), a remainder below the scale is
// zero, and a tie goes away from zero as SQL's ROUND takes it.
TEST(Numbers, QuantitiesAtTheirScale) {
    const std::pair<double, double> rounded[] = {
        {0.4 + 99.9, 100.3},
        {40.1 + 40.2 + 40.2, 120.5},
        {0.3 + 49.9, 50.2},
        {10 - 9.9, 0.1},
        {150.7 - 100.5 - 50.2, 0},
        {150.7 - 150, 0.7},
        {12345.6 - 12345, 0.6},
        {-(150.7 - 150), -0.7},
        {1.00005, 1.0001},
        {-1.00005, -1.0001},
        {2.00015, 2.0002},
        {0.00004, 0},
        {123456789.12345, 123456789.1235},
        {1e300, 1e300},
    };
    for (const auto& [v, r] : rounded)
        EXPECT_EQ(util::roundQuantity(v), r) << v;
    EXPECT_FALSE(std::signbit(util::roundQuantity(-0.00001)));
    double sum = 0;
    for (int i = 0; i < 36; ++i)
        sum = util::roundQuantity(sum + 25.3);
    EXPECT_EQ(sum, 910.8);
    EXPECT_TRUE(std::isnan(util::roundQuantity(std::nan(""))));

    // A box read whole, at the scale; nothing for what is no quantity to keep.
    const std::pair<const char*, std::optional<double>> typed[] = {
        {" 12 ", 12},
        {"1.23456", 1.2346},
        {"0.00004", 0},
        {"-0.00004", 0},
        {"2.00015", 2.0002},
        {"1.5E3", 1500},
        {".5", 0.5},
        {"+7", 7},
        {"12 kg", {}},
        {"1,5", {}},
        {"1,500", {}},
        {"", {}},
        {"abc", {}},
        {"inf", {}},
        {"nan", {}},
        {"1e400", {}},
        {"99999999999999.99", {}},
        {"99999999999.9999", 99999999999.9999},
        // The magnitude counts, whatever the form: below 10^15, the exponent applied.
        {"1.5E+20", {}},
        {"-1.5E+20", {}},
        {"922337203685477.5808", {}},
        {"999999999999999", 999999999999999},
        {"-9.99999999999999e14", -999999999999999},
        {"1000000000000000", {}},
        {"1e15", {}},
        {"1e99999999999", {}},
        {"1e-400", 0},
        {"2.5D1", 25},
        {"NaN", {}},
        {"-Infinity", {}},
        {" 12,5 ", {}},
    };
    // The desktop's language changes nothing: "." is the decimal point.
    for (const QLocale& language : {QLocale::c(), QLocale(QLocale::Indonesian, QLocale::Indonesia)}) {
        const QLocale before;
        QLocale::setDefault(language);
        for (const auto& [text, value] : typed)
            EXPECT_EQ(util::readQuantity(QLatin1String(text)), value)
                << text << " " << language.name().toStdString();
        QLocale::setDefault(before);
    }
    EXPECT_FALSE(std::signbit(*util::readQuantity("-0.00004")));
    // A number refused is named; any other text is the caller's to word.
    const std::pair<const char*, bool> named[] = {
        {"1.5E+20", true},
        {" -1.5E+20 ", true},
        {"1e400", true},
        {"NaN", true},
        {"Infinity", true},
        {"inf", true},
        {"922337203685477.5808", true},
        {"99999999999999.99", true},
        {" 12,5 ", false},
        {"abc", false},
        {"", false},
        {"12", false},
        {"12 kg", false},
    };
    for (const auto& [text, refused] : named) {
        const QString told = util::quantityRefusal(QLatin1String(text), QStringLiteral("own words"));
        if (refused)
            EXPECT_EQ(told, QStringLiteral("The quantity \"%1\" is out of range: a quantity runs from "
                                           "-999999999999999 to 999999999999999, with at most 15 significant "
                                           "digits to 4 decimals.")
                                .arg(QString::fromLatin1(text).trimmed()));
        else
            EXPECT_EQ(told, "own words") << text;
    }

    EXPECT_EQ(util::compareQuantities(0.4 + 99.9, 100.3), 0);
    EXPECT_EQ(util::compareQuantities(100.3001, 100.3), 1);
    EXPECT_EQ(util::compareQuantities(100.2999, 100.3), -1);
    EXPECT_EQ(util::compareQuantities(100.30004, 100.3), 0);
    EXPECT_TRUE(util::quantityIsZero(50.2 - 0.3 - 49.9));
    EXPECT_FALSE(util::quantityAboveZero(50.2 - 0.3 - 49.9));
    EXPECT_FALSE(util::quantityAboveZero(-0.1));
    EXPECT_TRUE(util::quantityAboveZero(0.0001));
    EXPECT_FALSE(util::quantityIsZero(0.0001));
}

// Figures the program computes are shown as the figures they are: plain digits,
// no exponent, no binary fraction's tail.
TEST(Numbers, ComputedQuantitiesShowTheirDecimalDigits) {
    auto sum = [](std::initializer_list<double> terms) {
        util::QuantitySum s;
        for (const double t : terms)
            s.add(t);
        return s.value();
    };
    util::QuantitySum thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.add(0.1);
    const std::pair<double, std::string> cases[] = {
        {sum({12.1, 0.2, 0.2}), "12.5"},
        {12.1 + 0.2 + 0.2, "12.5"},
        {sum({0.1, 0.2}), "0.3"},
        {0.1 + 0.2, "0.3"},
        {thousand.value(), "100"},
        {util::QuantitySum().add(1000000.1).subtract(1000000).value(), "0.1"},
        {util::QuantitySum().add(12.5).subtract(12.1).subtract(0.4).value(), "0"},
        {500000, "500000"},
        {1000000, "1000000"},
        {150000, "150000"},
        {1e15, "1000000000000000"},
        {-0.25, "-0.25"},
        {-0.0, "0"},
        {1234567.5, "1234567.5"},
        // At the quantity scale: remainders of subtraction without their binary tail,
        // the scale's own unit, a tie half away from zero, a remainder below it none.
        {150.7 - 150, "0.7"},
        {12345.6 - 12345, "0.6"},
        {10.2 - 10.1, "0.1"},
        {150.7 - 100.5 - 50.2, "0"},
        {10 - 9.9, "0.1"},
        {25.3 * 36, "910.8"},
        {12.499999999999998, "12.5"},
        {0.0001, "0.0001"},
        {-0.5, "-0.5"},
        {0.00005, "0.0001"},
        {-0.00004, "0"},
        {15.272727272727273, "15.2727"},
        {99999.99995, "100000"},
        {1234567890123456.0, "1234567890123456"},
        {sum({1e300, 1e300}), "2" + std::string(300, '0')},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(util::quantityText(v).toStdString(), text);
    EXPECT_EQ(util::quantityText(std::nan("")), "");
    EXPECT_EQ(util::quantityText(HUGE_VAL), "");
    // Values read from either engine: a floating one as a quantity, the rest as they are.
    EXPECT_EQ(util::valueText(QVariant(500000.0)), "500000");
    EXPECT_EQ(util::valueText(QVariant(qlonglong(500000))), "500000");
    EXPECT_EQ(util::valueText(QVariant(QStringLiteral("1e5"))), "1e5");
    EXPECT_EQ(util::valueText(QVariant()), "");
}

// A printed figure rounds from the decimal digits, half away from zero, whether
// it came as a double (SQLite) or as the server's digits (PostgreSQL's NUMERIC).
TEST(Numbers, FiguresRoundFromTheirDecimalDigits) {
    const std::tuple<QVariant, int, std::string> cases[] = {
        {QStringLiteral("123.4550"), 2, "123.46"},
        {1358.005 - 1234.55, 2, "123.46"},
        {QStringLiteral("1358.0050"), 2, "1358.01"},
        {1358.005, 2, "1358.01"},
        {QStringLiteral("100.0350"), 2, "100.04"},
        {1100.385, 2, "1100.39"},
        {QStringLiteral("-2.5"), 0, "-3"},
        {QStringLiteral("-0.004"), 2, "0"},
        {QStringLiteral("0.9999"), 2, "1"},
        {QStringLiteral("+1.5E3"), 0, "1500"},
        {QStringLiteral("0012.3400"), 4, "12.34"},
        {QStringLiteral("12345678901234.5678"), 4, "12345678901234.5678"},
        {QStringLiteral("1,5"), 2, ""},
        {QStringLiteral("abc"), 2, ""},
        {QStringLiteral("."), 2, ""},
    };
    for (const auto& [v, places, text] : cases) {
        const QString shown = v.typeId() == QMetaType::QString ? util::decimalText(v.toString(), places)
                                                               : util::decimalText(v.toDouble(), places);
        EXPECT_EQ(shown.toStdString(), text) << v.toString().toStdString();
    }
    // A typed quantity the double cannot hold at the scale is one a reading refuses.
    const std::pair<const char*, bool> held[] = {
        {"99999999999999.99", false},
        {"123456789012.34567", false},
        {"99999999999.9999", true},
        {"12345678901234", true},
        {"0.00001", true},
        {"-1.5e3", true},
        {"1234567890123456", false},
        {"100.3", true},
        {"1.5e20", false},
        {"-1.5e20", false},
        {"1e15", false},
        {"9.99999999999999e14", true},
    };
    for (const auto& [typed, ok] : held)
        EXPECT_EQ(util::quantityHeld(QLatin1String(typed)), ok) << typed;
}

TEST(Numbers, MoneyIsExactAndRoundsHalfToEven) {
    using db::Money;
    EXPECT_EQ(Money::parse("1234.5")->toString(), "1234.5000");
    EXPECT_EQ(Money::parse("-0.00005")->raw(), 0); // tie to even (0)
    EXPECT_EQ(Money::parse("0.00015")->raw(), 2);  // tie to even (2)
    EXPECT_EQ(Money::parse("0.000151")->raw(), 2);
    EXPECT_FALSE(Money::parse("1,234.50"));
    EXPECT_FALSE(Money::parse(QStringLiteral("\u06F15")))
        << "an Arabic-Indic digit is not one of the amount's";
    EXPECT_FALSE(Money::parse("abc"));
    EXPECT_EQ((*Money::parse("0.1") + *Money::parse("0.2")).toString(2), "0.30");
    EXPECT_EQ((Money::fromInt(10) * *Money::parse("0.1")).toString(), "1.0000"); // 10% of 10
    EXPECT_EQ(Money::parse("2.5")->roundTo(0).toString(0), "2");
    EXPECT_EQ(Money::parse("3.5")->roundTo(0).toString(0), "4");
    EXPECT_EQ(Money::fromVariant(QVariant("15000.1234")).raw(), 150001234);
    EXPECT_EQ(Money::fromVariant(QVariant(12.34)).toString(2), "12.34");
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    // As a box shows a stored amount.
    EXPECT_EQ(db::amountText(QVariant()), "");
    EXPECT_EQ(db::amountText(QVariant(12.5)), "12.5");
    EXPECT_EQ(db::amountText(QVariant(QStringLiteral("1500.0000"))), "1500");
    EXPECT_EQ(db::amountText(QVariant(QStringLiteral("12345678901234.5678"))), "12345678901234.5678");
    EXPECT_THROW(db::amountText(QVariant(1.5e20)), std::overflow_error);
}

// Past the range an amount is refused, however it comes: never 0, never wrapped.
TEST(Numbers, MoneyOutOfRangeIsRefused) {
    using db::Money;
    const QVariant outside[] = {qlonglong(922337203685478LL),
                                qlonglong(-922337203685478LL),
                                QVariant::fromValue(qulonglong(UINT64_MAX)),
                                922337203685477.75, // the doubles next past those of the ends
                                -922337203685477.75,
                                -1e300,
                                std::numeric_limits<double>::infinity(),
                                QStringLiteral("922337203685477.5808"),
                                QStringLiteral("-922337203685477.5809"),
                                QStringLiteral("-922337203685477.58086"),
                                QStringLiteral("-922337203685478"),
                                QStringLiteral("1.5E+20"), // a text in exponent form, by its digits
                                QStringLiteral("-1.5E+20"),
                                QStringLiteral("9.3E14")};
    for (const QVariant& v : outside) {
        // The message names the value read, for the clerk to find its row.
        try {
            Money::fromVariant(v);
            ADD_FAILURE() << v.toString().toStdString() << ": read";
        } catch (const std::overflow_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("The amount \"%1\" is out of range").arg(v.toString())))
                << e.what();
        }
    }
    EXPECT_THROW(Money::fromInt(922337203685478LL), std::overflow_error);
    const Money top = Money::fromRaw(INT64_MAX), bottom = Money::fromRaw(INT64_MIN);
    EXPECT_THROW(top + Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(bottom - Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(-bottom, std::overflow_error);
    try {
        (void)top.times(2);
        ADD_FAILURE() << "a product past the range";
    } catch (const std::overflow_error& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith("An amount worked out is out of range: an amount runs "
                                                   "from -922337203685477.5808 to 922337203685477.5807"))
            << e.what();
    }
    Money sum = Money::fromInt(500000000000000LL);
    EXPECT_THROW(sum += Money::fromInt(500000000000000LL), std::overflow_error);
    EXPECT_EQ(sum.toString(0), "500000000000000") << "a refused sum changes nothing";
    EXPECT_THROW(sum -= Money::fromInt(-500000000000000LL), std::overflow_error);
    // The edges themselves, and texts that are no number.
    EXPECT_EQ(Money::fromVariant(QStringLiteral("922337203685477.5807")).raw(), INT64_MAX);
    EXPECT_EQ(Money::fromVariant(QStringLiteral("-922337203685477.5807")).raw(), -INT64_MAX);
    EXPECT_EQ(bottom.toString(), "-922337203685477.5808");
    // The lowest amount reads back as its text, and as the double nearest it,
    // which is how SQLite's REAL holds it (and the highest likewise).
    for (const QVariant& v :
         {QVariant(QStringLiteral("-922337203685477.5808")), QVariant(-922337203685477.5808),
          QVariant(QStringLiteral(" -922337203685477.58080"))})
        EXPECT_EQ(Money::fromVariant(v).raw(), INT64_MIN) << v.toString().toStdString();
    EXPECT_EQ(Money::fromVariant(922337203685477.5807).raw(), INT64_MAX);
    EXPECT_EQ(Money::parse("-922337203685477.5808"), bottom);
    EXPECT_EQ(Money::fromLeadingNumber("-922337203685477.5808 Rp"), bottom);
    EXPECT_EQ(Money::fromVariant(QStringLiteral("abc")).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QStringLiteral("")).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QStringLiteral("12.5 kg")).raw(), 0) << "a text that is no number";
    // A typed amount past the range is refused as such, naming it, never taken for
    // a text that is no number; a stored text in exponent form is read by its digits.
    for (const char* text : {"-922337203685477.5809", "922337203685477.5808", "99999999999999999999",
                             "1.5E+20", "-1.5E+20", "1e400"})
        try {
            Money::parse(QLatin1String(text));
            ADD_FAILURE() << text << ": read";
        } catch (const std::overflow_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("The amount \"%1\" is out of range").arg(QLatin1String(text))))
                << e.what();
        }
    EXPECT_FALSE(Money::parse("99999999999999999999 kg")) << "no number, whatever its length";
    EXPECT_EQ(Money::parse(" 1.5E3 ")->toString(), "1500.0000")
        << "a typed amount in exponent form, by its digits";
    EXPECT_EQ(Money::parse("-2.5e-1")->toString(), "-0.2500");
    for (const char* text : {"NaN", "Infinity", "1.5E", "1,5"})
        EXPECT_FALSE(Money::parse(QLatin1String(text))) << text;
    const std::pair<const char*, int64_t> stored[] = {
        {"1.5E+3", 15000000}, {"-2.5e-1", -2500}, {"+1E0", 10000}, {"1.5E-5", 0}};
    for (const auto& [text, raw] : stored)
        EXPECT_EQ(Money::fromVariant(QLatin1String(text)).raw(), raw) << text;
}

// A price typed into a text column: read as the boxes read numbers, but by its
// digits, so an amount longer than a double holds comes out as written.
TEST(Numbers, MoneyFromTheLeadingNumberOfAText) {
    using db::Money;
    const std::pair<const char*, int64_t> cases[] = {
        {"12345678901234.5678 USD", 123456789012345678},
        {"-12345678901234.5678", -123456789012345678},
        {"1 2 3", 1230000},
        {"1,234.50", 10000}, // no grouping: the number ends at the comma
        {"1.5E3", 15000000},
        {"-2.5d-1", -2500},
        {"1234567890123.45678e1", 123456789012345678},
        {"12345678901234567.8e-4", 12345678901234568}, // the fifth decimal rounds
        {"0.00005", 0},                                // a tie to even
        {"0.00015", 2},
        {"1e-99999999999", 0},
        {"0e99999999999", 0},
        {"&H1F", 310000},
        {"2E", 20000},
        {"abc", 0},
        {"", 0},
    };
    for (const auto& [text, raw] : cases)
        EXPECT_EQ(Money::fromLeadingNumber(text).raw(), raw) << text;
    for (const char* text :
         {"1e15", "1e99999999999", "922337203685478", "1.5E+20 Rp", "-922337203685477.5809"})
        EXPECT_THROW(Money::fromLeadingNumber(text), std::overflow_error) << text;
    // Within a double's 15 digits both readings agree.
    for (const char* text : {"12abc", "  3.5kg", "1.2.3", ".5", "-", "&O17", "99999999999.9999", "0.1"})
        EXPECT_EQ(Money::fromLeadingNumber(text), Money::fromDouble(util::leadingNumber(text))) << text;
}

// A price times a quantity or rate: the product of the digits, then one rounding.
TEST(Numbers, MoneyTimesAFactorIsExact) {
    using db::Money;
    const Money big = *Money::parse("12345678901234.5678");
    EXPECT_EQ(big.times(1), big);
    EXPECT_EQ(big.times(3).toString(), "37037036703703.7034");
    EXPECT_EQ(big.times(0.1).toString(), "1234567890123.4568");
    EXPECT_EQ(big.times(-2.5).toString(), "-30864197253086.4195");
    const std::tuple<const char*, double, int64_t> cases[] = {
        {"0.0025", 0.1, 2}, // 2.5 units: a tie to even
        {"0.0035", 0.1, 4}, // 3.5 units
        {"-0.0025", 0.1, -2},       {"0.0001", 1e-300, 0},  {"1000", 1e-4, 1000},
        {"0.0001", 123456, 123456}, {"33.3333", 3, 999999},
    };
    for (const auto& [amount, factor, raw] : cases)
        EXPECT_EQ(Money::parse(amount)->times(factor).raw(), raw) << amount << " x " << factor;
    EXPECT_THROW(big.times(100), std::overflow_error);
    EXPECT_THROW(big.times(std::nan("")), std::overflow_error);
    EXPECT_THROW(Money::fromRaw(INT64_MAX) * Money::fromInt(2), std::overflow_error) << "no wrap-around";
}

TEST(Numbers, DateKeys) {
    const QDate d(2026, 1, 5);
    EXPECT_EQ(util::yymmdd(d), "260105");
    EXPECT_EQ(util::ddmmyy(d), "050126");
    EXPECT_EQ(util::mmyy(d), "0126");
    EXPECT_EQ(util::yyDashMm(d), "26-01");
    EXPECT_EQ(util::yymm(d), "2601");
    EXPECT_EQ(util::formulaDate(d), "Date(2026,01,05)");
    EXPECT_EQ(util::formulaDateBare(d), "2026,01,05");
    EXPECT_EQ(util::dayAfter(QDate(2026, 1, 31)), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
}

// Month names a clerk reads are the desktop's language, as the date boxes show
// them; a month name reads back in that language or in English.
TEST(Numbers, MonthNamesInTheDesktopsLanguage) {
    const QLocale c = QLocale::c(), indonesian(QLocale::Indonesian, QLocale::Indonesia);
    const QDateTime when(QDate(2026, 12, 16), QTime(14, 5, 9));
    const struct {
        QLocale locale;
        const char* format;
        const char* shown;
    } written[] = {
        {c, "dd MMM yyyy", "16 Dec 2026"},
        {indonesian, "dd MMM yyyy", "16 Des 2026"},
        {indonesian, "dd/MMM/yyyy  HH:mm:ss", "16/Des/2026  14:05:09"},
        {indonesian, "dd MMMM yyyy", "16 Desember 2026"},
        {indonesian, "dd/MM/yyyy", "16/12/2026"},
    };
    for (const auto& w : written)
        EXPECT_EQ(util::shownDate(when, QLatin1String(w.format), w.locale), QLatin1String(w.shown))
            << w.format << " in " << w.locale.name().toStdString();
    EXPECT_EQ(util::shownDate(when.date(), "dd MMM yyyy", indonesian), "16 Des 2026");
    // The longest month name sets what a label of such dates holds.
    EXPECT_EQ(util::shownDateLength("dd MMM yyyy", indonesian), 11);
    EXPECT_EQ(util::shownDateLength("dd MMMM yyyy", c), 17); // "28 September 2026"
    EXPECT_EQ(util::shownDateLength("dd MMMM yyyy", indonesian), 17);

    const struct {
        QLocale locale;
        const char* name;
        std::optional<int> month;
    } read[] = {
        {indonesian, "Des", 12},
        {indonesian, "desember", 12},
        {indonesian, "Dec", 12},
        {indonesian, "MEI", 5},
        {indonesian, "Agu", 8},
        {indonesian, "aug", 8},
        {c, "Des", std::nullopt},
        {c, "Dec", 12},
        {c, "december", 12},
        {QLocale(QLocale::German), "Dez.", 12},
        {QLocale(QLocale::German), "dez", 12},
        {c, "", std::nullopt},
        {c, "Dex", std::nullopt},
        {c, "12", std::nullopt},
    };
    for (const auto& r : read)
        EXPECT_EQ(util::namedMonth(QLatin1String(r.name), r.locale), r.month)
            << r.name << " in " << r.locale.name().toStdString();
}

} // namespace
