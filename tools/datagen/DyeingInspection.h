#pragma once
// What the dyeing division's side of a generated year made: the material
// request and dyeing processes of every dyed lot, its intake from the drying
// room with B-class and waste, the defects found on some lots, the lots the
// inspection sends back to production, the day's request lists printed, and
// the requests of lots still waiting for the dye house. Each is posted on its
// day among the rest of the year's work (DyeingInspection.cpp).

namespace datagen {

struct DyeingMade {
    int requests = 0;
    int processes = 0;
    int intakes = 0;
    int defects = 0;
    int returns = 0; // lots sent back to production at their intake, waiting at dyeing again
};

} // namespace datagen
