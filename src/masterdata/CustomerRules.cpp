/*
 * Keeps the edit quota: each grant restarts the count of used edits.
 */
#include "masterdata/CustomerRules.h"

#include <cmath>

namespace masterdata {

EditQuota::Step EditQuota::onEdit() {
    if (used_ < granted_) return Step::OpenEdit;
    granted_ = 0;
    used_ = 0;
    return Step::AskGrant;
}

bool EditQuota::grant(double count) {
    // NaN and infinity fail the first test, 2.5 the floor test, and 2147483648 the upper limit.
    if (!std::isfinite(count) || count <= 0 || count != std::floor(count) || count > 2147483647.0)
        return false;
    granted_ = qint64(count);
    used_ = 0;
    return true;
}

} // namespace masterdata
