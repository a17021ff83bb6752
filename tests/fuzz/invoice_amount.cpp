// Amounts typed into the invoice windows: the unit price of a D.O line, the
// rate, and the leading number read from a stored price. Whatever the text,
// each answers, or refuses it past the range; a price taken is 0 or more and
// reads back as itself; VAT and amount due add up.
#include "FuzzTarget.h"
#include "invoicing/InvoicePostings.h"

#include <optional>
#include <stdexcept>

namespace {
// A typed amount: nothing for a text that is no amount; past the range refused
// with its message, as the windows show it.
template <class Read> auto typed(Read&& read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const std::overflow_error& e) {
        FUZZ_CHECK(QString::fromUtf8(e.what()).startsWith(QStringLiteral("The amount \"")), QString());
        return std::nullopt;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    const auto price = typed([&] { return invoicing::parseUnitPrice(text); });
    db::Money lead;
    try {
        lead = invoicing::leadingAmount(text);
    } catch (const std::overflow_error&) {
        // Past the range: refused, never a price.
        FUZZ_CHECK(!price || !*price, text);
        return 0;
    }
    FUZZ_CHECK(invoicing::leadingAmount(invoicing::plainAmount(lead)) == lead, text);
    if (price && *price) {
        const db::Money p = **price;
        const QString where = text + QStringLiteral("\n  price: ") + p.toString();
        FUZZ_CHECK(p >= db::Money(), where);
        FUZZ_CHECK(invoicing::parseUnitPrice(invoicing::plainAmount(p)) == p, where);
        FUZZ_CHECK(invoicing::leadingAmount(text) == p, where);
    }
    if (const auto rate = typed([&] { return invoicing::parseRate(text); }); rate && *rate && **rate)
        FUZZ_CHECK(***rate >= db::Money(), text);
    // The figures of a total that fits a stored amount.
    if (lead.raw() >= 0 && lead.raw() < (INT64_MAX / 2)) {
        const auto f = invoicing::figuresFor(lead, QStringLiteral("Y"));
        FUZZ_CHECK(f.vat && f.totalDue == lead + *f.vat, text);
        const int64_t tenth = lead.raw() / 10;
        FUZZ_CHECK(f.vat->raw() == tenth || f.vat->raw() == tenth + 1, text);
    }
    return 0;
}
