#pragma once
// The customer window's own rule: the edit quota that the access dialog grants.
#include "db/Database.h"

#include <QString>

namespace masterdata {

// Adding customers is free; changing one needs a grant of a number of edits.
// Each Save or Cancel of an edit uses one.
class EditQuota {
public:
    enum class Step {
        OpenEdit, // an edit is left: open the current row
        AskGrant, // spent (used reached or passed granted): both reset, ask for a grant
    };
    Step onEdit();
    // A grant of `count` edits. Only a positive whole count is taken; any other
    // grants nothing and returns false.
    bool grant(double count);
    void useOne() { ++used_; }
    qint64 granted() const { return granted_; }
    qint64 used() const { return used_; }

private:
    qint64 granted_ = 0;
    qint64 used_ = 0;
};

} // namespace masterdata
