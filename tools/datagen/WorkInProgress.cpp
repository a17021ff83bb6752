// The work still in the factory at the end of a generated year: lots of every
// kind waiting at each stage.
#include "private/Generator_p.h"

#include <QSet>

namespace datagen::detail {

// The work in the factory at the range's end holds lots of every kind waiting
// at each stage (for a machine, for dyestuff, for the customer's approval of a
// colour), as a full year's always does; a small sample would leave a rare kind
// out. Where a kind has no lot waiting at a stage, its latest lot that got that
// far waits there.
void Generator::holdWorkInProgress() {
    QSet<int> sources;
    for (const WorkEffort& w : workEfforts_)
        if (w.source >= 0) sources.insert(w.source);
    const auto exportWork = [&](const WorkEffort& w) {
        return w.line >= 0 && w.source < 0 && orders_[size_t(lines_[size_t(w.line)].order)].exportDivision;
    };
    const std::vector<std::function<bool(const WorkEffort&)>> kinds = {
        [&](const WorkEffort& w) { return exportWork(w); },
        [&](const WorkEffort& w) { return exportWork(w) && !w.kelas.isEmpty(); },
        [&](const WorkEffort& w) { return !exportWork(w) && !w.kelas.isEmpty(); },
        [&](const WorkEffort& w) { return w.line < 0; },
        [&](const WorkEffort& w) { return w.source >= 0; },
    };
    // Waiting at stage s: the stages before it reported (or passed over), s and the rest not.
    const auto waitsAt = [&](const WorkEffort& w, int s) {
        if (w.cancelDay >= 0) return false;
        for (int t = s; t < 4; ++t)
            if (w.stageDay[t] >= 0) return false;
        for (int t = w.source >= 0 ? 1 : 0; t < s; ++t)
            if (w.stageDay[t] < 0 && !(t == 1 && windingSkipped(products_[size_t(w.product)].conId)))
                return false;
        return true;
    };
    // The export division's colours are matched for its buyers: some of its work is special.
    if (std::none_of(workEfforts_.begin(), workEfforts_.end(), kinds[1]))
        for (auto w = workEfforts_.rbegin(); w != workEfforts_.rend(); ++w)
            if (exportWork(*w) && w->cancelDay < 0) {
                w->kelas = QStringLiteral("A");
                break;
            }
    QSet<int>& held = held_;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const bool sub = k == 4;
        for (int s = sub ? 1 : 0; s < 3; ++s) {
            bool waiting = false;
            for (const WorkEffort& w : workEfforts_)
                if (kinds[k](w) && waitsAt(w, s)) waiting = true;
            if (waiting) continue;
            // The latest lot of the kind that reached the stage within the range.
            int pick = -1;
            for (int i = int(workEfforts_.size()) - 1; i >= 0; --i) {
                const WorkEffort& w = workEfforts_[size_t(i)];
                if (!kinds[k](w) || held.contains(i) || sources.contains(i) || w.cancelDay >= 0 ||
                    w.stageDay[s] < 0 || (s > 0 && windingSkipped(products_[size_t(w.product)].conId)))
                    continue;
                if (pick < 0 || w.day > workEfforts_[size_t(pick)].day) pick = i;
            }
            if (pick < 0) continue;
            held.insert(pick);
            WorkEffort& w = workEfforts_[size_t(pick)];
            for (int t = s; t < 4; ++t)
                w.stageDay[t] = -1;
            w.lotCard = w.lotCard && s > 0;
        }
    }
}

} // namespace datagen::detail
