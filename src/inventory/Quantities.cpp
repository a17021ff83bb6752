#include "inventory/private/Quantities_p.h"

#include "util/Numbers.h"

namespace inventory {

std::optional<double> positiveQuantity(const QString& text) {
    const auto v = util::readQuantity(text);
    if (!v || !(*v > 0)) return std::nullopt;
    return v;
}

} // namespace inventory
