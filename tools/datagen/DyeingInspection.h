#pragma once
// The dyeing division's side of a generated year, posted through its own rules
// after the year's stage reports: the material request and dyeing processes of
// every dyed lot, its intake from the drying room with B-class and waste, the
// defects found on some lots, the lots the inspection sends back to production,
// the day's request lists printed, and the requests of lots still waiting for
// the dye house.
#include "db/Database.h"

#include <functional>

namespace datagen {

struct DyeingMade {
    int requests = 0;
    int processes = 0;
    int intakes = 0;
    int defects = 0;
    int returns = 0; // lots sent back to production, their stages open again
};

// `progress` is told how many of the dyed lots are done.
DyeingMade addDyeingInspection(db::Database& db, quint64 seed,
                               const std::function<void(qint64 done, qint64 of)>& progress = {});

} // namespace datagen
