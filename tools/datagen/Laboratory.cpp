// The colour laboratory's year: matching requests and results, and the
// fastness and oil checks of dyed work efforts.
#include "private/Generator_p.h"

#include "lab/Checks.h"
#include "lab/Matching.h"

namespace datagen::detail {

namespace {

const std::vector<QString> kLabStaff = {"Sari", "Wulan", "Hendra"};
const std::vector<QString> kOperators = {"Budi", "Joko", "Agus", "Slamet", "Tono"};
const std::vector<QString> kDivisions = {"DYEING", "WINDING", "INSPEKSI", "GUDANG", "P. KONTROL"};

// The thread types a request names: each kind in the counts it is spun in.
std::vector<QString> threadTypes() {
    std::vector<QString> out;
    for (const ThreadKind& k : kThreadKinds)
        for (const ThreadCount& c : kCounts)
            out.push_back(QLatin1String(k.name) + QLatin1Char(' ') + QLatin1String(c.count));
    return out;
}

QString number(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

// The thread types the laboratory's requests name, where the site has none.
void Generator::writeLabTypes() {
    if (db_.value(QStringLiteral("SELECT 1 FROM SProductType")).isValid()) return;
    for (const QString& t : threadTypes())
        db_.exec(QStringLiteral("INSERT INTO SProductType (Grup, Type) VALUES (?, ?)"),
                 {t.section(QLatin1Char(' '), 0, 0), t.section(QLatin1Char(' '), 1)});
}

// The laboratory's last year of the range: matching requests from sales on
// working days, a prefix for each customer who asks, colour numbers given
// ahead for some, results for most (the newest stay open), and fastness and
// oil checks of the dyed work efforts on their dyeing day, most of them
// recorded a day or two later.
void Generator::planLabWork() {
    const int first = std::max(0, days_ - 365);
    const std::vector<QString> types = threadTypes();
    std::vector<LabEvent>& events = labEvents_;
    std::vector<LabAsk>& asks = labAsks_;
    const std::vector<QString> colours = {"NAVY",  "MAROON", "OLIVE",  "TEAL", "CORAL",
                                          "KHAKI", "IVORY",  "JADE",   "RUST", "PLUM",
                                          "SAND",  "SLATE",  "CERISE", "MINT", "OCHRE"};
    const std::vector<QString> sales = {"ANTO", "RINA", "DEWI", "YUSUF"};
    // A few dozen customers ask for colours: the regular ones.
    std::vector<int> asking;
    for (size_t c = 0; c < customers_.size() && asking.size() < 60; ++c)
        if (customers_[c].status > 0 && rng_.chance(0.4)) asking.push_back(int(c));
    if (asking.empty() && !customers_.empty()) asking.push_back(0);
    const auto time = [&](int day) { return at(day, rng_.workingTime()); };
    for (int d = first; d < days_ && !asking.empty(); ++d) {
        if (date(d).dayOfWeek() == Qt::Sunday) continue;
        // A small sample keeps some days of requests: a laboratory's work hardly follows the factory's size.
        if (!rng_.chance(std::min(1.0, o_.scale * 20))) continue;
        const int n = rng_.between(0, 6);
        for (int k = 0; k < n; ++k) {
            LabAsk a{rng_.pick(asking),
                     rng_.pick(colours) + QLatin1Char(' ') + QString::number(rng_.between(1, 99)),
                     rng_.pick(types),
                     rng_.pick(sales),
                     {},
                     {}};
            const int ref = int(asks.size());
            asks.push_back(a);
            events.push_back({time(d), 0, ref});
            if (rng_.chance(0.3) && d + 2 < days_) events.push_back({time(d + rng_.between(1, 2)), 1, ref});
            const int resultDay = d + rng_.between(3, 20);
            if (resultDay < days_ && rng_.chance(0.9)) events.push_back({time(resultDay), 2, ref});
        }
    }
    for (size_t w = 0; w < workEfforts_.size(); ++w) {
        const WorkEffort& e = workEfforts_[w];
        const int dyed = e.stageDay[0];
        if (dyed < first || dyed < 0) continue;
        if (rng_.chance(0.15)) {
            events.push_back({time(dyed), 3, int(w)});
            if (dyed + 2 < days_ && rng_.chance(0.9))
                events.push_back({time(dyed + rng_.between(1, 2)), 5, int(w)});
        }
        if (rng_.chance(0.1)) {
            events.push_back({time(dyed), 4, int(w)});
            if (dyed + 2 < days_ && rng_.chance(0.85))
                events.push_back({time(dyed + rng_.between(1, 2)), 6, int(w)});
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const LabEvent& a, const LabEvent& b) {
        return a.at != b.at ? a.at < b.at : a.kind < b.kind;
    });
}

// A customer's prefix, given when the laboratory first numbers a colour of theirs.
void Generator::giveLabPrefix(int c) {
    if (labPrefixed_.contains(c)) return;
    const Customer& cu = customers_[size_t(c)];
    QString code;
    for (const QString& word : cu.company.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word.size() > 2 && code.size() < 2) code += word.at(0).toUpper();
    if (code.size() < 2) code = cu.kdCust.right(2);
    QString unique = code;
    for (int i = 2; labCodes_.contains(unique); ++i)
        unique = code + QString::number(i);
    labCodes_.insert(unique);
    posting([&] {
        lab::savePrefix(db_, {cu.kdCust, cu.company, unique,
                              rng_.chance(0.8) ? QStringLiteral("*") : QStringLiteral("-"),
                              QStringLiteral("001")});
    });
    labPrefixed_.insert(c);
}

void Generator::postLab(int k) {
    const LabEvent& e = labEvents_[size_t(k)];
    if (e.kind <= 2) {
        LabAsk& a = labAsks_[size_t(e.ref)];
        const Customer& cu = customers_[size_t(a.customer)];
        if (e.kind == 0) {
            posting([&] {
                a.asked = e.at.date();
                a.noRq = lab::saveRequest(db_, {cu.kdCust, cu.company, a.jenis, a.colour, a.sales, e.at});
            });
        } else if (e.kind == 1) {
            giveLabPrefix(a.customer);
            posting([&] { lab::issueColourNumber(db_, a.noRq); });
        } else {
            giveLabPrefix(a.customer);
            lab::MatchingInput m;
            m.requestRoad = true;
            m.reqMatchNum = a.noRq;
            m.warna = a.colour;
            m.jenis = a.jenis;
            m.pixel = quint32(rng_.between(0, 0xFFFFFF));
            m.fastness = rng_.chance(0.7) ? QStringLiteral("Ada") : QStringLiteral("Tidak ada");
            m.lot = QString::number(rng_.between(1, 9));
            m.ttlRedyeing = QString::number(rng_.chance(0.8) ? 0 : rng_.between(1, 3));
            m.tglMasukReq = a.asked;
            m.tglMatch = e.at.date();
            m.tglOKMatc = e.at.date();
            posting([&] { lab::saveMatching(db_, m); });
        }
        return;
    }
    const WorkEffort& w = workEfforts_[size_t(e.ref)];
    if (e.kind == 3)
        posting([&] {
            labFastIds_[e.ref] = lab::requestFastness(
                db_, {QStringLiteral("A") + w.id.right(5), rng_.pick(kOperators), {}, e.at});
        });
    else if (e.kind == 4)
        posting([&] {
            labOilIds_[e.ref] =
                lab::requestOil(db_, {w.id, rng_.pick(kOperators), rng_.pick(kDivisions), e.at});
        });
    else if (e.kind == 5)
        posting([&] {
            lab::recordFastness(db_, {labFastIds_[e.ref], number(rng_.real(0.5, 2.5), 3),
                                      number(rng_.real(2.5, 4.5), 1), rng_.pick(kLabStaff), e.at});
        });
    else
        posting([&] {
            const double thread = rng_.real(9.5, 10.5), cup = rng_.real(45, 55);
            const double oil = thread * rng_.real(1.2, 3.8) / 100;
            lab::recordOil(db_, {labOilIds_[e.ref], number(thread, 3), number(cup, 3), number(cup + oil, 3),
                                 rng_.pick(kLabStaff), e.at});
        });
}

} // namespace datagen::detail
