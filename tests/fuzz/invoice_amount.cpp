// Amounts typed into the invoice windows: the unit price of a D.O line, the
// rate, and the leading number read from a stored price. Whatever the text,
// each answers, or refuses it past the range; a price taken is 0 or more and
// reads back as itself; VAT and amount due add up.
#include "FuzzTarget.h"
#include "invoicing/InvoicePostings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    db::Money lead;
    try {
        lead = invoicing::leadingAmount(text);
    } catch (const std::overflow_error&) {
        // Past the range: refused, never a price.
        FUZZ_CHECK(!invoicing::parseUnitPrice(text), text);
        return 0;
    }
    FUZZ_CHECK(invoicing::leadingAmount(invoicing::plainAmount(lead)) == lead, text);
    if (const auto price = invoicing::parseUnitPrice(text)) {
        const QString where = text + QStringLiteral("\n  price: ") + price->toString();
        FUZZ_CHECK(*price >= db::Money(), where);
        FUZZ_CHECK(invoicing::parseUnitPrice(invoicing::plainAmount(*price)) == price, where);
        FUZZ_CHECK(invoicing::leadingAmount(text) == *price, where);
    }
    if (const auto rate = invoicing::parseRate(text); rate && *rate)
        FUZZ_CHECK(**rate >= db::Money(), text);
    // The figures of a total that fits a stored amount.
    if (lead.raw() >= 0 && lead.raw() < (INT64_MAX / 2)) {
        const auto f = invoicing::figuresFor(lead, QStringLiteral("Y"));
        FUZZ_CHECK(f.vat && f.totalDue == lead + *f.vat, text);
        const int64_t tenth = lead.raw() / 10;
        FUZZ_CHECK(f.vat->raw() == tenth || f.vat->raw() == tenth + 1, text);
    }
    return 0;
}
