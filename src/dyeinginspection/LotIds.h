#pragma once
// How dyeing inspection reads the ids typed into its boxes. A lot is named by
// the five digits of its work-effort number; a whole-lot operation must never
// run on anything shorter, or its "ends with" selection would take many lots.
#include <QString>

namespace dyeing {

// The id as the tables keep it: trimmed, upper-case.
QString normalisedId(const QString& typed);
// The five digits of the lot: the trimmed last five characters of the id when
// they are five digits, else empty.
QString lotNumber(const QString& anyId);
// "W" and the five digits, or empty.
QString lotParent(const QString& anyId);
// A dyeing stage id as the material request keeps it: "A" and five digits.
bool isDyeingStageId(const QString& id);
// The dyeing stage an id starting with "A" names: "A" and the five digits of its
// lot ("A001234" names A01234, the stage of W01234); empty for any other id.
QString dyeingStageOf(const QString& id);

} // namespace dyeing
