#pragma once
// The project's consistency check as an expectation of a test: every stored
// figure is what its rows make of it. For test programs that link datagen.
#include "Consistency.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void expectConsistent(db::Database& db) {
    const auto found = datagen::checkConsistency(db);
    EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
}

// A fixture's stock, set straight into SProduct, taken as the opening stock
// with none of it made ready for export: the check holds from the start.
inline void stockAsOpening(db::Database& db) {
    db.exec("UPDATE SProduct SET StokAwal = Quantity, QuantityTMP = Quantity");
}

} // namespace testsupport
