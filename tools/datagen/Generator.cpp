#include "Generator.h"

#include "SiteCodes.h"
#include "admin/Users.h"
#include "db/Money.h"
#include "db/NumberAllocator.h"
#include "delivery/DeliveryOrders.h"
#include "delivery/DeliveryPostings.h"
#include "delivery/DeliveryReturns.h"
#include "exchange/DyeingLotFile.h"
#include "inventory/RejectRecorder.h"
#include "invoicing/Comparison.h"
#include "invoicing/InvoicePostings.h"
#include "invoicing/SDeliveryOrders.h"
#include "invoicing/SalesInvoices.h"
#include "invoicing/SecondScreenOrders.h"
#include "invoicing/TargetControl.h"
#include "lab/Checks.h"
#include "lab/Matching.h"
#include "masterdata/Products.h"
#include "masterdata/StockBook.h"
#include "planning/LotCards.h"
#include "planning/PlanningPostings.h"
#include "planning/SubWorkEfforts.h"
#include "planning/WorkEfforts.h"
#include "production/StageRules.h"
#include "sales/OrderPostings.h"
#include "sales/SalesNumbers.h"
#include "util/DateKeys.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

namespace datagen {

namespace {

constexpr int kMaxLinesPerOrder = 8;
constexpr int kOrdersPerDay = 999; // a day's order numbers end at -999
// W00001 .. W89999: the numbers end at W99999, and the last 10,000 are left
// for the work planned on top of the generated years.
constexpr int kWorkEffortNumbers = 89999;
constexpr double kSplitShare = 0.12;         // delivered lines that go in two D.O
constexpr double kShortDeliveryShare = 0.05; // lines delivered only in part
constexpr double kLotOutShare = 0.015;
// A line is ready up to kReadyDays after its order; those ready in the range's
// last kOpenDays are still open at its end.
constexpr double kReadyDays = 20;
constexpr double kOpenDays = 10;
// Orders the export division enters in the order window (numbered "EXP/"):
// bonded-zone garment makers who buy for export.
constexpr double kExportDivisionShare = 0.05;
// Of the work efforts: lots dyed for stock, and the sub work efforts that
// rewind what an inspection sent back.
constexpr double kStockShare = 0.05;
constexpr double kSubShare = 0.01;
// Work marked special ("Khusus"): most lots of a colour matched for one
// customer, and some of the export division's.
constexpr double kSpecialColourWorkShare = 0.6;
constexpr double kSpecialExportWorkShare = 0.3;
// A stage that loses cones records them as a reject now and then.
constexpr double kRejectShare = 0.05;
// The dyeing division writes a lot card for some of its lots.
constexpr double kLotCardShare = 0.1;
// The signed copies of most D.O come back within two weeks.
constexpr double kDeliveryBackShare = 0.85;

// The sales division's rights level: its orders are numbered "SO/"; the export
// division's (production control's level) "EXP/".
const QString kSalesLevel = QStringLiteral("12");
const QString kExportLevel = QStringLiteral("1");
const QString kExportClerk = QStringLiteral("EKO");
const QString kStockPo = QStringLiteral("STOCK");

// mt19937_64 is fixed by the language standard, so a seed gives the same data
// on every machine; the distributions below are our own for the same reason.
class Rng {
public:
    explicit Rng(quint64 seed) : g_(seed) {}
    int between(int lo, int hi) { // both ends included
        if (hi <= lo) return lo;
        return lo + int(g_() % quint64(hi - lo + 1));
    }
    double real(double lo, double hi) { return lo + (hi - lo) * (double(g_() >> 11) * 0x1.0p-53); }
    bool chance(double p) { return real(0, 1) < p; }
    size_t index(size_t n) { return size_t(g_() % quint64(n)); }
    template <class T> void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[index(i)]);
    }
    QTime workingTime() { return QTime(between(8, 16), between(0, 59), between(0, 59)); }
    template <class T> const T& pick(const std::vector<T>& v) { return v[index(v.size())]; }

private:
    std::mt19937_64 g_;
};

class Weighted {
public:
    explicit Weighted(const std::vector<double>& weights) {
        double sum = 0;
        for (double w : weights)
            cum_.push_back(sum += w);
    }
    size_t pick(Rng& r) const {
        const double x = r.real(0, cum_.back());
        const auto it = std::upper_bound(cum_.begin(), cum_.end(), x);
        return std::min(size_t(it - cum_.begin()), cum_.size() - 1);
    }

private:
    std::vector<double> cum_;
};

// Whole tens, at least ten.
double tens(double v) {
    return std::max(10.0, std::round(v / 10.0) * 10.0);
}

struct Area {
    const char* code;
    const char* city;
};
const Area kAreas[] = {{"01", "JAKARTA"}, {"02", "BANDUNG"},   {"03", "SEMARANG"}, {"04", "SURABAYA"},
                       {"05", "MEDAN"},   {"06", "TANGERANG"}, {"07", "BEKASI"},   {"08", "SOLO"}};
// The code the sales reports read as every area, and the area of the overseas buyers.
const Area kAllAreas = {"00", "SEMUA WILAYAH"};
const Area kExportArea = {"09", "EKSPOR"};
const char* const kWords[] = {"SINAR",  "MAJU",     "JAYA",    "ABADI", "MULIA",     "SENTOSA", "BERKAH",
                              "CAHAYA", "GEMILANG", "MAKMUR",  "SURYA", "BINTANG",   "MITRA",   "KARYA",
                              "INDAH",  "PERKASA",  "LESTARI", "PRIMA", "SEJAHTERA", "UTAMA"};
const char* const kTrades[] = {"GARMINDO", "TEKSTIL", "KONVEKSI", "APPAREL", "FASHION", "BUSANA", "SANDANG"};
const char* const kWarna[] = {"Black", "Blue",   "Brown", "Cream",  "Gray",  "Green",
                              "Navy",  "Orange", "Red",   "Violet", "White", "Yellow"};
const char* const kSalesUsers[] = {"DEWI", "ANTON", "RINA"};
const QString kFinanceUser = QStringLiteral("FINANCE");
const char* const kPlanners[] = {"BUDI", "SITI"};
const char* const kDivisiCodes[] = {"", "", "", "", "PROD", "GDG", "QC"};

// Con codes: the ones whose dyeing report passes the winding stage over are rarer.
struct ConCode {
    const char* code;
    double weight;
};
const ConCode kConCodes[] = {{"02", 3},   {"05", 3},   {"20", 3},   {"25", 3},   {"50", 3},   {"60", 3},
                             {"01", 0.5}, {"33", 0.5}, {"34", 0.3}, {"41", 0.3}, {"16", 0.3}, {"17", 0.3},
                             {"70", 0.3}, {"86", 0.3}, {"10", 0.3}, {"88", 0.3}};
bool windingSkipped(const QString& conId) {
    static const QStringList codes{"01", "33", "34", "41", "16", "17", "70", "86", "10", "88"};
    return codes.contains(conId);
}

// The thread kinds the dyeing-machine system knows (its lot file carries each as
// a digit), with their share of the products: most of the work is spun
// polyester and FINE-U. The product master's groups are named after the kinds,
// and each kind is a thread type of its own with its bonded-zone item code.
struct ThreadKind {
    const char* name;
    double weight;
    const char* itemCode;
    const char* productName;
};
const ThreadKind kThreadKinds[] = {{"TSP", 30, "101024", "SPUN POLYESTER 100%"},
                                   {"FINE-U", 24, "101020", "FINE-U POLYESTER THREAD"},
                                   {"POLY-POLY", 12, "101029", "POLY-POLY CORE SPUN THREAD"},
                                   {"TWST", 9, "101030", "TWISTED POLYESTER THREAD"},
                                   {"LOFTY", 9, "101028", "LOFTY TEXTURIZED THREAD"},
                                   {"TST", 6, "101031", "TST POLYESTER THREAD"},
                                   {"MTY", 5, "101032", "MTY TEXTURED THREAD"},
                                   {"NST", 5, "101033", "NST NYLON THREAD"}};
// The counts the kinds are spun in: a product's Coun, and with its kind the
// thread types the laboratory's requests name.
const char* const kCounts[] = {"20/2", "30/2", "40/2", "50/3", "60/2"};

// Lengths in metres, as the lot file's length rules read them. A product id
// holds the length's code, so the short spools (500 and 350 metres, whose codes
// would make the id longer than the order line takes) come only in special
// colours, whose ids hold none.
struct Length {
    const char* panjang;
    double weight;
    int beratFrom, beratTo; // grams per cone
    bool specialOnly;
};
const Length kLengths[] = {{"5000", 40, 110, 150, false}, {"10000", 22, 220, 300, false},
                           {"3000", 16, 65, 90, false},   {"12000", 10, 260, 360, false},
                           {"500", 7, 11, 16, true},      {"350", 5, 8, 12, true}};
// Colours matched for one customer, past the colour card: the product's colour
// is "996" (special) and its id holds the colour's own number.
constexpr double kSpecialColourShare = 0.2;
const QString kSpecialColour = QStringLiteral("996");

// A product's id as the factory builds it, and as a dyeing lot of an ordinary
// colour brings it back into planning: the kind's digit, the ConID, the colour
// of three digits and the length's code of two, the ConID second and third as
// the stage routes read it. A special colour's id is the ConID and the colour's
// number padded with zeros to six. Eight characters either way.
QString productIdOf(const QString& kind, const QString& conId, const QString& colour,
                    const QString& panjang) {
    const QString length = exchange::lengthCode(panjang).value_or(QString());
    return QString::number(exchange::threadKindCode(kind).value_or(0)) + conId + colour +
           (length.size() == 1 ? length + QLatin1Char('0') : length);
}
QString specialProductIdOf(const QString& conId, int colourNumber) {
    return conId + QStringLiteral("%1").arg(colourNumber, 6, 10, QLatin1Char('0'));
}

struct Group {
    QString code, name, npwp;
};
struct Customer {
    QString kdCust, company, city, area, npwp;
    int group = 0;
    int status = 1;
    bool usd = false;
    qint64 personId = 0;
    int poCount = 0;
};
struct Product {
    QString id, kind, count, itemCode, name, panjang, conId, color, warna, fastNes;
    double berat = 0, chis = 0, boxK = 0, boxB = 0, perBoxB = 0, safety = 0;
    double price = 0; // Rupiah a cone
    double opening = 0;
};
struct Order {
    int day = 0;
    QTime time;
    int customer = 0;
    QString po, divisi, user;
    int firstLine = 0, lineCount = 0;
    int waveDay[2] = {-1, -1};
    bool exportDivision = false;
};
struct Line {
    int order = 0;
    int product = 0;
    double qty = 0;
    int estDays = 0;
    double chunk[2] = {0, 0}; // quantities of the first and second D.O
    qint64 seqId = 0;
};
struct StageReport {
    double produced = 0;
    double bClass = 0, rewind = 0, waste = 0;
    QString bClassCode, rewindCode, wasteCode;
    double reject = 0; // cones recorded as a reject of the stage's division
    int rejectReason = 0;
    QTime time;
};
struct WorkEffort {
    int line = -1; // the order line it is for; -1 for stock
    int product = 0;
    int source = -1; // a sub work effort: the work effort whose rewinds it takes
    QString kelas;   // the class of special work; empty for ordinary work
    bool lotCard = false;
    int day = 0;
    QTime time;
    int scheduleDays = 0;
    int stageDay[4] = {-1, -1, -1, -1};
    int cancelDay = -1;
    double cones = 0, cheeses = 0;
    QString machine, material, oil, planner;
    StageReport report[4];
    QString id; // given by the posting
};
struct DeliveryOrder {
    int order = 0;
    int wave = 0;
    int day = 0;
    QTime time;
    std::vector<int> lines;
    int invoiceDay = -1;
    QTime invoiceTime;
    int backDay = -1; // its signed copy came back
    // Given by the posting.
    QString number;
    QDateTime posted;
    std::vector<qint64> lineNos;
};

enum class Kind {
    Order,
    WorkEffort,
    LotOut,
    Dyeing,
    Winding,
    Inspection,
    Warehouse,
    Delivery,
    Invoice,
    DeliveryBack
};
struct Event {
    int day;
    Kind kind;
    int ref;
};

class Generator {
public:
    Generator(db::Database& db, const Options& o, const Progress& progress)
        : db_(db), o_(o), progress_(progress), rng_(o.seed), days_(int(o.from.daysTo(o.to)) + 1), stock_(db) {
    }

    Made run();

private:
    // A posting runs inside its batch's transaction. Any failure stops the run
    // and rolls the batch back, so a savepoint of its own would only copy every
    // page the posting touches.
    template <class F> void posting(F&& f) {
        if (!db_.inTransaction()) throw std::logic_error("A posting outside its batch");
        f();
    }
    QDate date(int day) const { return o_.from.addDays(day); }
    QDateTime at(int day, const QTime& t) const { return QDateTime(date(day), t); }
    void say(const QString& phase, qint64 done, qint64 total) {
        followGrowth();
        if (progress_) progress_(phase, total > 0 ? int(done * 100 / total) : 100);
    }
    // On a server the planner's statistics follow the tables as they fill: a
    // statement planned while its table was nearly empty reads it whole, and a
    // year of postings made in minutes leaves autovacuum far behind. At each
    // step of progress, every table changed by more rows than it held at its
    // last statistics (at least 200) has them taken again.
    void followGrowth() {
        if (!db_.isPostgreSQL()) return;
        const db::Result grown = db_.query(
            QStringLiteral("SELECT quote_ident(relname) FROM pg_stat_user_tables WHERE schemaname = "
                           "current_schema() AND n_mod_since_analyze >= GREATEST(200, n_live_tup)"));
        for (int i = 0; i < grown.size(); ++i)
            db_.execScript(QStringLiteral("ANALYZE %1").arg(grown.at(i, 0).toString()));
    }
    void readCodes();
    void planMasterData();
    void planOrders();
    void planWorkEfforts();
    void planStages(WorkEffort& w, int fromStage);
    void holdWorkInProgress();
    void planDeliveries();
    void planInvoices();
    void writeMasterData();
    void post(const Event& e);
    void postOrder(int o);
    void postWorkEffort(int w);
    void postLotOut(int w);
    void postStage(int w, int stage);
    void postDelivery(int d);
    void postInvoice(int d);
    void postDeliveryBack(int d);
    void postReject(const WorkEffort& w, int stage, const QDateTime& now);
    void postLotCard(const WorkEffort& w, const QDateTime& now);
    void invoicingSideRecords();
    // The PO, customer and SpecialTerms a work effort's boxes show.
    struct Purpose {
        QString po, company, terms;
    };
    Purpose purposeOf(const WorkEffort& w) const;
    void addLabWork();

    db::Database& db_;
    bool exclusive_ = false; // the database was taken for this connection alone
    Options o_;
    Progress progress_;
    Rng rng_;
    int days_;
    masterdata::StockBook stock_;
    Volumes v_;
    Made made_;

    std::vector<QString> materials_, machines_, bClassCodes_, rewindCodes_, wasteCodes_, reasons_, lotGroups_;
    std::map<QString, int> lotCards_; // cards written in each month (yyMM)
    std::vector<Group> groups_;
    std::vector<Customer> customers_;
    std::vector<Product> products_;
    std::vector<Order> orders_;
    std::vector<Line> lines_;
    std::vector<WorkEffort> workEfforts_;
    std::vector<DeliveryOrder> deliveries_;
};

// ---------------------------------------------------------------- planning

void Generator::readCodes() {
    const auto codes = [&](const char* grup) {
        std::vector<QString> out;
        const db::Result c =
            db_.query("SELECT Kode FROM Code WHERE Grup = ? ORDER BY Kode", {QString::fromLatin1(grup)});
        for (int i = 0; i < c.size(); ++i)
            out.push_back(c.at(i, 0).toString());
        return out;
    };
    bClassCodes_ = codes("BCLASS");
    rewindCodes_ = codes("REWIND");
    wasteCodes_ = codes("WASTE");
    const db::Result m = db_.query("SELECT Keterangan FROM Code WHERE Grup = 'MTRL' ORDER BY Kode");
    for (int i = 0; i < m.size(); ++i)
        materials_.push_back(m.at(i, 0).toString());
    if (materials_.empty()) materials_ = {QStringLiteral("Polyester Spun")};
}

void Generator::planMasterData() {
    const int groupCount = std::clamp(v_.customers / 20, 2, 999);
    for (int g = 0; g < groupCount; ++g) {
        Group gr;
        gr.code = QStringLiteral("G%1").arg(g + 1, 3, 10, QLatin1Char('0'));
        gr.name =
            QStringLiteral("GRUP %1 %2").arg(QLatin1String(kWords[rng_.index(std::size(kWords))])).arg(g + 1);
        // Groups without a tax number get simplified invoices.
        if (!rng_.chance(0.2))
            gr.npwp = QStringLiteral("0%1.%2.%3.%4-%5.000")
                          .arg(rng_.between(1, 9))
                          .arg(rng_.between(100, 999))
                          .arg(rng_.between(100, 999))
                          .arg(rng_.between(1, 9))
                          .arg(rng_.between(100, 999));
        groups_.push_back(gr);
    }
    for (int c = 0; c < v_.customers; ++c) {
        Customer cu;
        const QString w1 = QLatin1String(kWords[rng_.index(std::size(kWords))]);
        const QString w2 = QLatin1String(kWords[rng_.index(std::size(kWords))]);
        cu.company =
            QStringLiteral("PT %1 %2 %3").arg(w1, w2, QLatin1String(kTrades[rng_.index(std::size(kTrades))]));
        cu.kdCust = w1.left(2) + QStringLiteral("%1").arg(c + 1, 4, 10, QLatin1Char('0'));
        const Area& a = kAreas[rng_.index(std::size(kAreas))];
        cu.area = QLatin1String(a.code);
        cu.city = QLatin1String(a.city);
        cu.group = int(rng_.index(groups_.size()));
        cu.npwp = groups_[size_t(cu.group)].npwp.isEmpty() ? QString()
                                                           : QStringLiteral("0%1.%2.%3.%4-%5.000")
                                                                 .arg(rng_.between(1, 9))
                                                                 .arg(rng_.between(100, 999))
                                                                 .arg(rng_.between(100, 999))
                                                                 .arg(rng_.between(1, 9))
                                                                 .arg(rng_.between(100, 999));
        // A few customers are retired: they stay in the master but order nothing.
        cu.status = c > 0 && rng_.chance(0.05) ? 0 : rng_.between(1, 3);
        cu.usd = rng_.chance(0.1);
        customers_.push_back(cu);
    }

    std::vector<double> conWeights;
    for (const auto& c : kConCodes)
        conWeights.push_back(c.weight);
    const Weighted conPick(conWeights);
    std::vector<double> kindWeights, lengthWeights, ordinaryLengthWeights;
    for (const auto& k : kThreadKinds)
        kindWeights.push_back(k.weight);
    for (const auto& l : kLengths) {
        lengthWeights.push_back(l.weight);
        ordinaryLengthWeights.push_back(l.specialOnly ? 0.0 : l.weight);
    }
    const Weighted kindPick(kindWeights), lengthPick(lengthWeights),
        ordinaryLengthPick(ordinaryLengthWeights);
    QSet<QString> ids;
    for (int p = 0; p < v_.products; ++p) {
        Product pr;
        const ThreadKind* kind = nullptr;
        const Length* len = nullptr;
        do {
            kind = &kThreadKinds[kindPick.pick(rng_)];
            pr.conId = QLatin1String(kConCodes[conPick.pick(rng_)].code);
            if (rng_.chance(kSpecialColourShare)) {
                len = &kLengths[lengthPick.pick(rng_)];
                pr.color = kSpecialColour;
                pr.id = specialProductIdOf(pr.conId, rng_.between(1000, 99999));
            } else {
                len = &kLengths[ordinaryLengthPick.pick(rng_)];
                // Black and white are the colours ordered most.
                const double c = rng_.real(0, 1);
                pr.color = QString::number(c < 0.1 ? 998 : c < 0.18 ? 999 : rng_.between(101, 995));
                pr.id =
                    productIdOf(QLatin1String(kind->name), pr.conId, pr.color, QLatin1String(len->panjang));
            }
        } while (ids.contains(pr.id));
        ids.insert(pr.id);
        pr.kind = QLatin1String(kind->name);
        pr.count = QLatin1String(kCounts[rng_.index(std::size(kCounts))]);
        pr.itemCode = QLatin1String(kind->itemCode);
        pr.name = QLatin1String(kind->productName);
        pr.panjang = QLatin1String(len->panjang);
        const int shade = pr.color == kSpecialColour ? int(rng_.index(std::size(kWarna))) : pr.color.toInt();
        pr.warna = pr.color == QLatin1String("998")   ? QStringLiteral("Black")
                   : pr.color == QLatin1String("999") ? QStringLiteral("White")
                                                      : QLatin1String(kWarna[shade % int(std::size(kWarna))]);
        pr.fastNes = rng_.chance(0.7) ? QStringLiteral("STANDARD") : QStringLiteral("HIGH");
        pr.berat = rng_.between(len->beratFrom, len->beratTo);
        pr.chis = 50.0 * rng_.between(20, 28);
        pr.boxK = rng_.between(300, 500);
        pr.boxB = rng_.between(1000, 2000);
        pr.perBoxB = 10.0 * rng_.between(10, 30);
        pr.safety = 10.0 * rng_.between(0, 30);
        pr.price = 50.0 * std::round(pr.berat * rng_.real(55, 85) / 50.0);
        products_.push_back(pr);
    }
}

void Generator::planOrders() {
    // Fewer orders come in on Saturdays and hardly any on Sundays.
    std::vector<double> dayWeights;
    for (int d = 0; d < days_; ++d) {
        const int wd = date(d).dayOfWeek();
        dayWeights.push_back(wd == 7 ? 0.05 : wd == 6 ? 0.5 : 1.0);
    }
    const Weighted dayPick(dayWeights);
    std::vector<int> perDay(size_t(days_), 0);
    const qint64 room = qint64(days_) * kOrdersPerDay;
    if (v_.orders > room) {
        made_.notes << QStringLiteral(
                           "%1 orders asked, but the dates (%2 days) give room for %3 order numbers")
                           .arg(v_.orders)
                           .arg(days_)
                           .arg(room);
        v_.orders = int(room);
    }
    std::vector<int> orderDays;
    for (int i = 0; i < v_.orders; ++i) {
        int d = int(dayPick.pick(rng_));
        while (perDay[size_t(d)] >= kOrdersPerDay) // the day's numbers are used up: the next day
            d = (d + 1) % days_;
        ++perDay[size_t(d)];
        orderDays.push_back(d);
    }
    std::sort(orderDays.begin(), orderDays.end());

    // Big customers order more (a long tail); retired ones order nothing.
    std::vector<double> custWeights;
    std::vector<size_t> rank(customers_.size());
    for (size_t i = 0; i < rank.size(); ++i)
        rank[i] = i;
    rng_.shuffle(rank);
    custWeights.resize(customers_.size());
    for (size_t i = 0; i < rank.size(); ++i)
        custWeights[rank[i]] = customers_[rank[i]].status > 0 ? 1.0 / std::pow(double(i + 1), 0.9) : 0.0;
    const Weighted custPick(custWeights);
    std::vector<double> prodWeights(products_.size());
    std::vector<size_t> prank(products_.size());
    for (size_t i = 0; i < prank.size(); ++i)
        prank[i] = i;
    rng_.shuffle(prank);
    for (size_t i = 0; i < prank.size(); ++i)
        prodWeights[prank[i]] = 1.0 / std::pow(double(i + 1), 0.7);
    const Weighted prodPick(prodWeights);

    // Lines per order: one each, the rest spread at random.
    const int perOrder = std::min(kMaxLinesPerOrder, int(products_.size()));
    const qint64 maxLines = qint64(v_.orders) * perOrder;
    if (v_.orderLines > maxLines) {
        made_.notes << QStringLiteral("%1 order lines asked, but %2 orders of at most %3 lines hold %4")
                           .arg(v_.orderLines)
                           .arg(v_.orders)
                           .arg(perOrder)
                           .arg(maxLines);
        v_.orderLines = int(maxLines);
    }
    std::vector<int> counts(size_t(v_.orders), 1);
    for (int extra = v_.orderLines - v_.orders; extra > 0;) {
        const size_t o = rng_.index(counts.size());
        if (counts[o] >= perOrder) continue;
        ++counts[o];
        --extra;
    }

    for (int i = 0; i < v_.orders; ++i) {
        Order o;
        o.day = orderDays[size_t(i)];
        o.time = rng_.workingTime();
        o.customer = int(custPick.pick(rng_));
        Customer& cu = customers_[size_t(o.customer)];
        o.po = QStringLiteral("%1/%2/%3")
                   .arg(cu.kdCust, util::yymm(date(o.day)))
                   .arg(++cu.poCount, 4, 10, QLatin1Char('0'));
        o.divisi = QLatin1String(kDivisiCodes[rng_.index(std::size(kDivisiCodes))]);
        o.user = QLatin1String(kSalesUsers[rng_.index(std::size(kSalesUsers))]);
        if (rng_.chance(kExportDivisionShare)) {
            o.exportDivision = true;
            o.user = kExportClerk;
        }
        o.firstLine = int(lines_.size());
        o.lineCount = counts[size_t(i)];
        std::vector<int> chosen; // one line per product within an order
        while (int(chosen.size()) < o.lineCount) {
            const int p = int(prodPick.pick(rng_));
            if (std::find(chosen.begin(), chosen.end(), p) != chosen.end()) continue;
            chosen.push_back(p);
            Line l;
            l.order = i;
            l.product = p;
            l.qty = tens(10.0 * std::exp(rng_.real(std::log(6.0), std::log(250.0))));
            l.estDays = rng_.between(14, 45);
            lines_.push_back(l);
        }
        orders_.push_back(o);
    }
}

void Generator::planWorkEfforts() {
    if (v_.workEfforts > kWorkEffortNumbers) {
        made_.notes << QStringLiteral(
                           "%1 work efforts asked, but the numbers end at W99999 and the last %2 are left "
                           "for planning on top")
                           .arg(v_.workEfforts)
                           .arg(99999 - kWorkEffortNumbers);
        v_.workEfforts = kWorkEffortNumbers;
    }
    v_.workEfforts = std::min(v_.workEfforts, int(lines_.size()));
    // Of the work efforts some are dyed for stock and some rewind what an
    // inspection sent back (a small sample still rewinds every month); the
    // rest are for order lines.
    const int months = int(o_.from.daysTo(o_.to) / 30) + 1;
    const int subs =
        std::max(int(std::lround(v_.workEfforts * kSubShare)), std::min(months, v_.workEfforts / 20));
    int stock = int(std::lround(v_.workEfforts * kStockShare));
    std::vector<int> pick(lines_.size());
    for (size_t i = 0; i < pick.size(); ++i)
        pick[i] = int(i);
    rng_.shuffle(pick);
    pick.resize(size_t(v_.workEfforts - subs - stock));
    std::sort(pick.begin(), pick.end()); // lines are in order-date order, so creation is too
    const int last = days_ - 1;
    const auto start = [&](WorkEffort& w, int product, double cones) {
        const Product& p = products_[size_t(product)];
        w.product = product;
        w.time = rng_.workingTime();
        w.scheduleDays = rng_.between(5, 10);
        w.cones = cones;
        const auto ch =
            planning::conesToChis(p.id, planning::coneWeights(p.berat, p.chis), w.cones).value_or(0.0);
        w.cheeses = std::ceil(ch);
        w.machine = machines_[rng_.index(machines_.size())];
        w.material = rng_.pick(materials_);
        w.oil = rng_.chance(0.5) ? QStringLiteral("SILICONE") : QStringLiteral("-");
        w.planner = QLatin1String(kPlanners[rng_.index(std::size(kPlanners))]);
        const bool exportWork = w.line >= 0 && orders_[size_t(lines_[size_t(w.line)].order)].exportDivision;
        if (rng_.chance(p.color == kSpecialColour ? kSpecialColourWorkShare : 0) ||
            rng_.chance(exportWork ? kSpecialExportWorkShare : 0)) {
            const double k = rng_.real(0, 1);
            w.kelas = k < 0.5 ? QStringLiteral("A") : k < 0.85 ? QStringLiteral("B") : QStringLiteral("C");
        }
    };
    for (int li : pick) {
        const Line& l = lines_[size_t(li)];
        WorkEffort w;
        w.line = li;
        w.day = std::min(last, orders_[size_t(l.order)].day + rng_.between(1, 3));
        start(w, l.product, l.qty);
        if (rng_.chance(kLotOutShare))
            w.cancelDay = std::min(last, w.day + rng_.between(0, 1));
        else
            planStages(w, 0);
        workEfforts_.push_back(w);
    }
    // Rewinds: the next day the planner takes what an inspection sent back into
    // a sub work effort, which starts at winding (its dyeing was the lot's own).
    // They are taken month by month from the last, so that every month has some.
    std::map<int, std::vector<int>, std::greater<int>> byMonth;
    for (size_t i = 0; i < workEfforts_.size(); ++i) {
        const WorkEffort& w = workEfforts_[i];
        if (w.stageDay[2] >= 0 && w.stageDay[2] < last && !rewindCodes_.empty() &&
            !windingSkipped(products_[size_t(w.product)].conId)) {
            const QDate d = date(w.stageDay[2] + 1);
            byMonth[d.year() * 12 + d.month()].push_back(int(i));
        }
    }
    for (auto& [month, candidates] : byMonth)
        rng_.shuffle(candidates);
    std::vector<int> inspected;
    for (size_t round = 0; int(inspected.size()) < subs; ++round) {
        bool any = false;
        for (auto& [month, candidates] : byMonth)
            if (round < candidates.size() && int(inspected.size()) < subs) {
                inspected.push_back(candidates[round]);
                any = true;
            }
        if (!any) break;
    }
    std::sort(inspected.begin(), inspected.end());
    stock += subs - int(inspected.size());
    for (int src : inspected) {
        WorkEffort& from = workEfforts_[size_t(src)];
        StageReport& r = from.report[2];
        if (r.rewind < 10) {
            r.rewind = std::max(10.0, std::round(from.cones * rng_.real(0.01, 0.04)));
            r.rewindCode = rng_.pick(rewindCodes_);
        }
        WorkEffort w;
        w.source = src;
        w.line = from.line;
        w.day = from.stageDay[2] + 1;
        start(w, from.product, r.rewind);
        w.kelas = from.kelas;
        planStages(w, 1);
        workEfforts_.push_back(w);
    }
    // Lots for stock, of the products ordered most, on working days.
    for (int i = 0; i < stock && !lines_.empty(); ++i) {
        WorkEffort w;
        w.day = rng_.between(0, last);
        if (date(w.day).dayOfWeek() == Qt::Sunday) w.day = std::max(0, w.day - 1);
        start(w, lines_[rng_.index(lines_.size())].product,
              tens(10.0 * std::exp(rng_.real(std::log(50.0), std::log(250.0)))));
        if (rng_.chance(kLotOutShare))
            w.cancelDay = std::min(last, w.day + rng_.between(0, 1));
        else
            planStages(w, 0);
        workEfforts_.push_back(w);
    }
}

// The stage reports from `fromStage` on: each stage a day or few after the one
// before, with what it produced and set aside.
void Generator::planStages(WorkEffort& w, int fromStage) {
    const int last = days_ - 1;
    const Product& p = products_[size_t(w.product)];
    int d = w.day;
    double produced = w.cones;
    for (int s = fromStage; s < 4; ++s) {
        const bool skipped = s == 1 && windingSkipped(p.conId);
        d += skipped ? 0 : s == 0 ? rng_.between(1, 3) : rng_.between(1, 2);
        StageReport& r = w.report[s];
        r.time = rng_.workingTime();
        const double before = produced;
        produced = std::round(produced * (s == 3 ? 1.0 : rng_.real(0.97, 1.0)));
        r.produced = std::max(1.0, produced);
        if (rng_.chance(0.08) && !bClassCodes_.empty()) {
            r.bClass = std::max(1.0, std::round(w.cones * rng_.real(0.005, 0.02)));
            r.bClassCode = rng_.pick(bClassCodes_);
        }
        if (s > 0 && rng_.chance(0.05) && !rewindCodes_.empty()) {
            r.rewind = std::max(1.0, std::round(w.cones * rng_.real(0.005, 0.02)));
            r.rewindCode = rng_.pick(rewindCodes_);
        }
        if (rng_.chance(0.1) && !wasteCodes_.empty()) {
            r.waste = std::max(1.0, std::round(w.cones * rng_.real(0.002, 0.01)));
            r.wasteCode = rng_.pick(wasteCodes_);
        }
        if (s < 3 && before - r.produced >= 1 && rng_.chance(kRejectShare)) {
            r.reject = before - r.produced;
            r.rejectReason = rng_.between(0, 99);
        }
        if (s == 0) w.lotCard = rng_.chance(kLotCardShare);
        // Stages falling after the last day are still open at its end.
        if (d <= last && !skipped) w.stageDay[s] = d;
    }
}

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
    QSet<int> held;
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

void Generator::planDeliveries() {
    const int last = days_ - 1;
    const int wanted = v_.deliveryLines;
    const int delivered = std::min(int(lines_.size()), int(std::lround(wanted / (1.0 + kSplitShare))));
    // A line is ready some days after its order. The lines ready in the last
    // days of the range are open at its end, however many years it spans; of
    // the others some wait all along (held by the customer, waiting for
    // production), and the rest are delivered oldest first. So every year
    // delivers its share, the last one up to its final weeks.
    std::vector<double> ready(lines_.size());
    int early = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        ready[i] = orders_[size_t(lines_[i].order)].day + rng_.real(0, kReadyDays);
        if (ready[i] <= last - kOpenDays) ++early;
    }
    const double held = early > 0 ? std::max(0.0, 1.0 - double(delivered) / double(early)) : 0.0;
    std::vector<std::pair<double, int>> byAge;
    for (size_t i = 0; i < lines_.size(); ++i)
        byAge.push_back({ready[i] + (rng_.chance(held) ? 10.0 * days_ : 0.0), int(i)});
    std::sort(byAge.begin(), byAge.end());
    std::vector<int> chosen;
    for (int i = 0; i < delivered; ++i)
        chosen.push_back(byAge[size_t(i)].second);
    // Lines delivered in two D.O make up the rest, where a line can be split.
    std::vector<int> splittable;
    for (int li : chosen)
        if (lines_[size_t(li)].qty >= 20) splittable.push_back(li);
    rng_.shuffle(splittable);
    int split = std::max(0, std::min(wanted - delivered, int(splittable.size())));
    if (delivered + split < wanted)
        made_.notes << QStringLiteral("%1 D.O lines asked; %2 order lines give %3")
                           .arg(wanted)
                           .arg(lines_.size())
                           .arg(delivered + split);
    QSet<int> twice;
    for (int i = 0; i < split; ++i)
        twice.insert(splittable[size_t(i)]);
    for (int li : chosen) {
        Line& l = lines_[size_t(li)];
        if (twice.contains(li)) {
            l.chunk[0] = std::min(l.qty - 10, tens(l.qty * rng_.real(0.3, 0.7)));
            l.chunk[1] = l.qty - l.chunk[0];
        } else if (l.qty >= 20 && rng_.chance(kShortDeliveryShare)) {
            l.chunk[0] = std::min(l.qty - 10, tens(l.qty * rng_.real(0.5, 0.9)));
        } else {
            l.chunk[0] = l.qty;
        }
    }
    // One D.O per order and wave, on the wave's day.
    for (size_t oi = 0; oi < orders_.size(); ++oi) {
        Order& o = orders_[oi];
        for (int wave = 0; wave < 2; ++wave) {
            DeliveryOrder d;
            d.order = int(oi);
            d.wave = wave;
            for (int li = o.firstLine; li < o.firstLine + o.lineCount; ++li)
                if (lines_[size_t(li)].chunk[wave] > 0) d.lines.push_back(li);
            if (d.lines.empty()) continue;
            const int after = wave == 0 ? o.day : o.waveDay[0];
            int day = after + (wave == 0 ? rng_.between(5, 25) : rng_.between(7, 20));
            if (day > last) day = rng_.between(std::min(after + 1, last), last);
            o.waveDay[wave] = day;
            d.day = day;
            d.time = rng_.workingTime();
            if (rng_.chance(kDeliveryBackShare) && day + 2 <= last)
                d.backDay = std::min(last, day + rng_.between(2, 14));
            deliveries_.push_back(d);
        }
    }
    // Opening stock covers the year's deliveries with some to spare; receipts come on top.
    for (const Line& l : lines_)
        products_[size_t(l.product)].opening += l.chunk[0] + l.chunk[1];
    for (Product& p : products_)
        p.opening = std::ceil(p.opening * rng_.real(1.05, 1.4) / 10.0) * 10.0 + 10.0 * rng_.between(0, 30);
}

void Generator::planInvoices() {
    const int last = days_ - 1;
    std::vector<int> eligible;
    for (size_t i = 0; i < deliveries_.size(); ++i)
        if (deliveries_[i].day < last) eligible.push_back(int(i));
    rng_.shuffle(eligible);
    if (int(eligible.size()) < v_.invoices)
        made_.notes << QStringLiteral("%1 invoices asked; %2 D.O can be invoiced within the dates")
                           .arg(v_.invoices)
                           .arg(eligible.size());
    eligible.resize(std::min(eligible.size(), size_t(v_.invoices)));
    for (int i : eligible) {
        DeliveryOrder& d = deliveries_[size_t(i)];
        d.invoiceDay = std::min(last, d.day + rng_.between(1, 10));
        d.invoiceTime = rng_.workingTime();
    }
}

// ----------------------------------------------------------------- postings

void Generator::writeMasterData() {
    const QString masterPhase = QStringLiteral("Customers and products");
    const qint64 total = qint64(customers_.size() + products_.size());
    say(masterPhase, 0, total);
    const auto addArea = [&](const Area& a) {
        if (!db_.value("SELECT 1 FROM Wilayah WHERE KdWil = ?", {QLatin1String(a.code)}).isValid())
            db_.exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES (?, ?)",
                     {QLatin1String(a.code), QLatin1String(a.city)});
    };
    db_.transact([&] {
        writeDemoUsers(db_);
        for (const Area& a : kAreas)
            addArea(a);
        addArea(kAllAreas);
        addArea(kExportArea);
        // The product master's thread types: each kind is a group, its counts the
        // types in it, with the kind's item code; and the product names its look-up offers.
        for (size_t i = 0; i < std::size(kThreadKinds); ++i) {
            const ThreadKind& k = kThreadKinds[i];
            const QString kind = QLatin1String(k.name), name = QLatin1String(k.productName);
            int idx = 0;
            for (const char* count : kCounts)
                if (!db_.value("SELECT 1 FROM Code WHERE Grup = ? AND Kode = ? AND PC = 1",
                               {kind, QLatin1String(count)})
                         .isValid())
                    db_.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC) VALUES (?, ?, ?, ?, 1)",
                             {kind, QLatin1String(count), QLatin1String(k.itemCode), ++idx});
            if (!db_.value("SELECT 1 FROM Code WHERE Kode = 'PRD' AND PC = 1 AND Keterangan = ?", {name})
                     .isValid())
                db_.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC) VALUES ('PRD', 'PRD', ?, ?, 1)",
                         {name, 111 + int(i)});
        }
        for (const Group& g : groups_)
            if (!db_.value("SELECT 1 FROM Grup WHERE KodeGrp = ?", {g.code}).isValid())
                db_.exec("INSERT INTO Grup (KodeGrp, Grp, Npwp, Kota) VALUES (?, ?, ?, ?)",
                         {g.code, g.name, g.npwp, QStringLiteral("JAKARTA")});
        for (const QString& m : machines_)
            if (!db_.value("SELECT 1 FROM SFixedAsset WHERE FixedAssetID = ?", {m}).isValid())
                db_.exec(
                    "INSERT INTO SFixedAsset (FixedAssetID, Type, Name, ProductionCapacity, Description) "
                    "VALUES (?, 'DYEING', ?, ?, ?)",
                    {m, QStringLiteral("Mesin celup %1").arg(m), 10.0 * rng_.between(30, 120),
                     QStringLiteral("Mesin celup %1").arg(m)});
        for (Customer& c : customers_) {
            const Group& g = groups_[size_t(c.group)];
            c.personId = db_.insertReturningId(
                "INSERT INTO SPartyDetail (PartyID, Type, NPWP, Perusahaan, ContactPerson, Alamat, Kota, "
                "KodePos, Telpon, KD_Cust, AR, Kd_Wil, Kd_Grup, NPWPGrup, Status) "
                "VALUES ('8', 2, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
                {c.npwp, c.company,
                 QStringLiteral("BPK %1").arg(QLatin1String(kWords[rng_.index(std::size(kWords))])),
                 QStringLiteral("JL. %1 NO. %2")
                     .arg(QLatin1String(kWords[rng_.index(std::size(kWords))]))
                     .arg(rng_.between(1, 200)),
                 c.city, QString::number(rng_.between(10000, 99999)),
                 QStringLiteral("021-%1").arg(rng_.between(1000000, 9999999)), c.kdCust, c.area, g.code,
                 g.npwp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), c.status},
                "PersonID");
            ++made_.made.customers;
        }
        writeExportBuyers(db_, QLatin1String(kExportArea.code));
        QStringList kinds;
        for (const ThreadKind& k : kThreadKinds)
            kinds << QLatin1String(k.name);
        writeSiteCodes(db_, QStringList(machines_.begin(), machines_.end()), kinds, o_.from);
        say(masterPhase, made_.made.customers, total);
        const QDateTime entered(o_.from.addDays(-30), QTime(9, 0));
        for (const Product& p : products_) {
            const qint64 feature = masterdata::nextProductFeatureId(db_);
            db_.exec(
                "INSERT INTO SProduct (ProductID, Type, ProductFeatureID, BahanBarang, Name, Satuan, Coun, "
                "FastNes, InMastDate, Grup, jenis, Panjang, Chis, Berat, QtyPerBoxB, KodeVUR, ConID, Color, "
                "UserEntry, EksIm, SavetyStock, Warna, BoxK, BoxB, ColPalma, ItemCodeAcrd) "
                "VALUES (?, 1, ?, 'POLYESTER', ?, 'Cones', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN', 0, "
                "?, "
                "?, ?, ?, ?, '-')",
                {p.id,       feature, p.name,  p.count.section(QLatin1Char('/'), 0, 0),
                 p.fastNes,  entered, p.kind,  p.count,
                 p.panjang,  p.chis,  p.berat, p.perBoxB,
                 p.itemCode, p.conId, p.color, p.safety,
                 p.warna,    p.boxK,  p.boxB,  p.color});
            // The stock counted at the start of the period.
            stock_.setStock(p.id, p.opening);
            stock_.move(p.id, {{masterdata::StockColumn::StokAwal, p.opening}});
            if (++made_.made.products % 1000 == 0)
                say(masterPhase, made_.made.customers + made_.made.products, total);
        }
    });
    say(masterPhase, total, total);
}

void Generator::postOrder(int oi) {
    Order& o = orders_[size_t(oi)];
    const Customer& cu = customers_[size_t(o.customer)];
    const QDateTime when = at(o.day, o.time);
    if (o.exportDivision) {
        // The export division's clerk in the order window: its header and line postings.
        posting([&] {
            sales::HeaderInput h;
            h.orderId = sales::proposedSalesOrderNumber(db_, kExportLevel, date(o.day));
            h.proposal = true;
            h.po = o.po;
            h.orderDate = when;
            h.kdCust = cu.kdCust;
            h.divisi = o.divisi;
            const QString orderId = sales::saveOrderHeader(db_, h, {o.user, when}).orderId;
            for (int li = o.firstLine; li < o.firstLine + o.lineCount; ++li) {
                Line& l = lines_[size_t(li)];
                sales::LineInput in;
                in.orderId = orderId;
                in.productId = products_[size_t(l.product)].id;
                in.quantity = l.qty;
                in.estDeliveryDate = date(o.day).addDays(l.estDays);
                in.comment = o.divisi;
                in.po = o.po;
                l.seqId = sales::addOrderLine(db_, in).orderItemSeqId;
            }
        });
        ++made_.made.orders;
        ++made_.exportDivisionOrders;
        made_.made.orderLines += o.lineCount;
        return;
    }
    posting([&] {
        const QString orderId = sales::nextSalesOrderNumber(db_, kSalesLevel, date(o.day));
        const qint64 orgId = sales::nextOrgId(db_);
        db_.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)", {orgId, cu.personId});
        db_.exec("INSERT INTO SOrder (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, UserEntry) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {orderId, o.po, when, when, orgId, o.divisi, o.user});
        for (int li = o.firstLine; li < o.firstLine + o.lineCount; ++li) {
            Line& l = lines_[size_t(li)];
            const Product& p = products_[size_t(l.product)];
            const qint64 lineNo = sales::nextOrderLineNumber(db_);
            l.seqId = db_.insertReturningId(
                "INSERT INTO SOrderItem (OrderID, Type, ProductID, ProductFeatureId, PartId, Quantity, "
                "EstDeliveryDate, ShippingInstructions, CorespondingPoid, ItemDescription, Comment, Protect) "
                "VALUES (?, 1, ?, ?, '', ?, ?, '', ?, '', ?, 1)",
                {orderId, p.id, lineNo, l.qty, QDateTime(date(o.day).addDays(l.estDays), QTime(12, 0)), o.po,
                 o.divisi},
                "OrderItemSeqID");
            stock_.orderLineAdded(p.id, l.qty);
        }
    });
    ++made_.made.orders;
    made_.made.orderLines += o.lineCount;
}

Generator::Purpose Generator::purposeOf(const WorkEffort& w) const {
    if (w.line < 0) return {kStockPo, kStockPo, QString()};
    const Order& o = orders_[size_t(lines_[size_t(w.line)].order)];
    const Customer& cu = customers_[size_t(o.customer)];
    return {o.po, cu.company, QStringLiteral("%1-%2").arg(cu.status).arg(cu.kdCust)};
}

void Generator::postWorkEffort(int wi) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    const Purpose why = purposeOf(w);
    const Product& p = products_[size_t(w.product)];
    // What the planner types into the planning window, saved by its posting.
    planning::WorkEffortInput in;
    in.workEffortId = planning::parentId(1);
    in.proposal = true;
    in.poId = why.po;
    in.description = why.company;
    in.productId = p.id;
    in.machine = w.machine;
    in.inventoryItem = QLatin1String("");
    in.cones = w.cones;
    in.cheeses = w.cheeses;
    in.hours = std::round(w.cones / 40.0) + 4.0;
    in.qtyOrder = QString::number(w.line >= 0 && w.source < 0 ? lines_[size_t(w.line)].qty : w.cones);
    in.piece = QStringLiteral("Cones");
    in.material = w.material;
    in.fastness = p.fastNes;
    in.oil = w.oil;
    in.schedStart = date(w.day);
    in.schedComp = date(w.day).addDays(w.scheduleDays);
    in.startTime = w.time;
    in.customer = why.terms;
    const planning::PlanningUser planner{w.planner, at(w.day, w.time)};
    posting([&] {
        if (w.source >= 0) {
            // The sub work-effort window, from the dyeing of the lot whose cones came back.
            planning::SubWorkEffortInput sub;
            sub.workEffort = in;
            sub.mode = planning::SubWorkEffortMode::FromDyeing;
            w.id = planning::createSubWorkEffort(db_, sub, planner).workEffortId;
            ++made_.subWorkEfforts;
        } else {
            w.id = planning::createWorkEffort(db_, in, planner).workEffortId;
        }
        if (w.line < 0) ++made_.stockWorkEfforts;
        // Special work is marked in its own window once the work effort is saved.
        if (!w.kelas.isEmpty()) {
            planning::markSpecial(db_, w.id, w.kelas);
            ++made_.specialWorkEfforts;
        }
    });
    ++made_.made.workEfforts;
}

void Generator::postLotOut(int wi) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    posting([&] { planning::lotOut(db_, w.id, {w.planner, at(w.cancelDay, w.time)}); });
    ++made_.cancelledWorkEfforts;
}

void Generator::postStage(int wi, int stage) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    const Purpose why = purposeOf(w);
    const Product& p = products_[size_t(w.product)];
    const StageReport& r = w.report[stage];
    const QDateTime now = at(w.stageDay[stage], r.time);
    const QString id = planning::stageId(planning::kStageLetters.at(stage), w.id);
    const QString level = QString::number(stage + 2);
    const auto weights = planning::coneWeights(p.berat, p.chis);
    bool received = false;
    posting([&] {
        // Through the stage gate and the stage report posting, as the division's window reports it.
        const production::GateResult g = production::stageGate(db_, id, level);
        if (g.kind != production::GateResult::Kind::Admitted) {
            ++made_.refusedStageReports;
            return;
        }
        production::StageReportInput in;
        in.workEffortId = g.stage.workEffortId;
        in.level = level;
        in.reportsSeen = g.reportsSeen;
        in.now = now;
        in.productId = p.id;
        in.description = why.company;
        in.specialTerms = why.terms;
        in.machine = w.machine;
        in.conId = p.conId;
        in.toProduce = w.cones;
        in.toProduceCheeses = w.cheeses;
        in.produced = r.produced;
        in.producedCheeses = std::round(planning::conesToChis(p.id, weights, r.produced).value_or(0));
        in.rejected = std::max(0.0, w.cones - r.produced - r.bClass - r.waste);
        in.bClass = r.bClass;
        in.bClassCode = r.bClassCode;
        in.rewind = r.rewind;
        in.rewindCode = r.rewindCode;
        in.waste = r.waste;
        in.wasteCode = r.wasteCode;
        if (stage == 2) {
            in.label = QStringLiteral("LOT %1").arg(planning::workEffortNumber(w.id));
            in.nmop = QStringLiteral("OK");
        }
        in.schedComp = now.date();
        received = production::postStageReport(db_, in).receiptNo.has_value();
        ++made_.stageReports;
        if (r.reject > 0) postReject(w, stage, now.addSecs(900));
        if (stage == 0 && w.lotCard) postLotCard(w, now.addSecs(600));
    });
    if (received) ++made_.warehouseReceipts;
}

// The reject window of the stage's division: the cones the stage lost, as a
// reject product of its series (the dyeing division counts cheeses).
void Generator::postReject(const WorkEffort& w, int stage, const QDateTime& now) {
    if (reasons_.empty()) return;
    const Product& p = products_[size_t(w.product)];
    const StageReport& r = w.report[stage];
    inventory::RejectEntry e;
    e.level = QString::number(stage + 2);
    e.productId = p.id;
    e.reasonId = reasons_[size_t(r.rejectReason) % reasons_.size()];
    e.quantity = stage == 0
                     ? std::max(1.0, std::round(planning::conesToChis(
                                                    p.id, planning::coneWeights(p.berat, p.chis), r.reject)
                                                    .value_or(1.0)))
                     : r.reject;
    e.workEffort = planning::stageId(planning::kStageLetters.at(stage), w.id);
    e.date = now.date();
    e.now = now;
    (void)inventory::recordReject(db_, e);
    ++made_.rejects;
}

// The dyeing machine's lot card of a dyed lot, numbered within its month.
void Generator::postLotCard(const WorkEffort& w, const QDateTime& now) {
    const Product& p = products_[size_t(w.product)];
    const QString month = now.date().toString(QStringLiteral("yyMM"));
    const int n = ++lotCards_[month];
    if (n > 9999 || lotGroups_.empty()) return;
    planning::LotCard c;
    c.lotId = month + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    c.machine = w.machine;
    c.group = lotGroups_[size_t(n) % lotGroups_.size()];
    for (const QString& g : lotGroups_)
        if (g == p.kind) c.group = g;
    c.count = p.count;
    c.length = p.panjang;
    c.color = p.color;
    c.spColor = p.color == kSpecialColour ? p.id.right(6) : QString();
    c.amount = QString::number(w.cones);
    c.command = w.kelas.isEmpty() ? QStringLiteral("STANDARD") : QStringLiteral("KHUSUS %1").arg(w.kelas);
    c.fastness = p.fastNes;
    c.date = now.date();
    planning::saveLotCard(db_, std::nullopt, c, now.date());
    ++made_.lotCards;
}

void Generator::postDelivery(int di) {
    DeliveryOrder& d = deliveries_[size_t(di)];
    const Order& o = orders_[size_t(d.order)];
    const Customer& cu = customers_[size_t(o.customer)];
    d.posted = at(d.day, d.time);
    posting([&] {
        // The D.O window's own posting, so the demo data is what the window makes.
        delivery::DeliveryInput in;
        in.po = o.po;
        in.kdCust = cu.kdCust;
        in.deliveryDate = QDateTime(date(d.day), QTime(12, 0));
        in.now = d.posted;
        for (int li : d.lines) {
            const Line& l = lines_[size_t(li)];
            in.lines.push_back({l.seqId, l.chunk[d.wave]});
        }
        d.number = delivery::postDeliveryOrder(db_, in).number;
        d.lineNos.clear();
        const db::Result nos =
            db_.query("SELECT No FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No", {d.number});
        for (int i = 0; i < nos.size(); ++i)
            d.lineNos.push_back(nos.at(i, 0).toLongLong());
    });
    ++made_.deliveryOrders;
    made_.made.deliveryLines += int(d.lines.size());
}

void Generator::postInvoice(int di) {
    DeliveryOrder& d = deliveries_[size_t(di)];
    const Order& o = orders_[size_t(d.order)];
    const Customer& cu = customers_[size_t(o.customer)];
    const Group& g = groups_[size_t(cu.group)];
    const QDateTime now = at(d.invoiceDay, d.invoiceTime);
    posting([&] {
        // The price editor's posting prices each line; the invoice form's save totals the D.O.
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const Product& p = products_[size_t(lines_[size_t(d.lines[i])].product)];
            const double rupiah = 50.0 * std::round(p.price * rng_.real(0.95, 1.05) / 50.0);
            const QString price = cu.usd ? QString::number(std::round(rupiah / 15.5) / 1000.0, 'f', 4)
                                         : QString::number(rupiah, 'f', 0);
            const auto typed = invoicing::parseUnitPrice(price);
            if (!typed || !invoicing::setLinePrice(db_, d.lineNos[i], *typed, kFinanceUser, now))
                throw std::logic_error("an invoice line price was refused");
        }
        invoicing::InvoiceHeader h;
        h.faktur = g.npwp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
        h.tglSrtJln = d.posted;
        h.tglJthTmp = util::dayStart(now.date().addDays(30));
        h.custId = cu.kdCust;
        h.pajakBM = rng_.chance(0.8) ? QStringLiteral("Y") : QStringLiteral("N");
        h.tglFaktur = now;
        h.valuta = cu.usd ? QStringLiteral("2") : QStringLiteral("1");
        if (cu.usd) h.kurs = QString::number(rng_.between(15000, 16200));
        h.noSuratJln = d.number;
        const auto series =
            g.npwp.isEmpty() ? invoicing::InvoiceSeries::Simplified : invoicing::InvoiceSeries::Standard;
        const auto saved = invoicing::saveNewInvoice(db_, h, series, now.date(), kFinanceUser);
        if (saved.kind != invoicing::SaveOutcome::Kind::Saved)
            throw std::logic_error("an invoice the form would refuse: " + d.number.toStdString());
    });
    ++made_.made.invoices;
}

void Generator::postDeliveryBack(int di) {
    const DeliveryOrder& d = deliveries_[size_t(di)];
    posting([&] {
        if (delivery::recordReturn(db_, d.number, date(d.backDay))) ++made_.deliveriesBack;
    });
}

// After the main road: the second order screen's orders delivered by "S" D.O,
// comparisons of some invoiced D.O, and a budget for every month, each made
// through the rules of its window.
void Generator::invoicingSideRecords() {
    if (customers_.empty() || products_.empty()) return;
    db_.transact(
        [&] {
            const int months = std::max(1, int(o_.from.daysTo(o_.to) / 30));
            for (int m = 0; m < months; ++m) {
                const int day = std::min(days_ - 1, m * 30 + rng_.between(0, 27));
                const Customer& cu = customers_[rng_.index(customers_.size())];
                const QDateTime now = at(day, rng_.workingTime());
                const QString po = QStringLiteral("SB-%1-%2").arg(cu.kdCust).arg(m + 1);
                invoicing::SbHeaderInput h;
                h.orderId = invoicing::proposedSbOrderNumber(db_, now.date());
                h.proposal = true;
                h.po = po;
                h.orderDate = now.date();
                h.kdCust = cu.kdCust;
                h.divisi = QStringLiteral("INV");
                const QString orderId =
                    invoicing::saveSbOrderHeader(db_, h, {QLatin1String(kSalesUsers[0]), now}).orderId;
                invoicing::SDeliveryInput d;
                // Two lines of two products: an order names a product once.
                std::vector<size_t> picked{rng_.index(products_.size())};
                if (products_.size() > 1)
                    picked.push_back((picked[0] + 1 + rng_.index(products_.size() - 1)) % products_.size());
                for (size_t product : picked) {
                    invoicing::SbLineInput line;
                    line.orderId = orderId;
                    line.productId = products_[product].id;
                    line.quantity = 12.0 * rng_.between(1, 20);
                    line.estDeliveryDate = now.date().addDays(14);
                    line.po = po;
                    const auto added = invoicing::addSbLine(db_, line);
                    d.lines.push_back({added.orderItemSeqId, line.quantity});
                }
                d.number = invoicing::proposedSDeliveryNumber(db_);
                if (d.number.isEmpty()) continue;
                d.po = po;
                d.kdCust = cu.kdCust;
                d.deliveryDate = util::dayStart(now.date().addDays(3));
                d.now = now.addDays(3);
                invoicing::postSDeliveryOrder(db_, d);
            }
            // Every twentieth invoiced D.O compared, the odd ones questioned by PC.
            int n = 0;
            for (const DeliveryOrder& dl : deliveries_) {
                if (dl.invoiceDay < 0 || dl.number.isEmpty() || ++n % 20 != 0) continue;
                const auto d = invoicing::compareDeliveryOrder(db_, dl.number);
                const auto inv = invoicing::invoiceOfDeliveryOrder(db_, dl.number);
                invoicing::ComparisonRecord r{d.customerName,
                                              dl.number,
                                              d.date,
                                              inv.noFaktur,
                                              inv.tglFaktur,
                                              inv.total,
                                              (n / 20) % 2 ? QStringLiteral("1") : QStringLiteral("2"),
                                              std::nullopt};
                invoicing::saveComparison(db_, r, at(dl.invoiceDay, dl.invoiceTime).addDays(1));
            }
            // A budget for every month, near what was invoiced in USD.
            for (QDate m(o_.from.year(), o_.from.month(), 1); m <= o_.to; m = m.addMonths(1)) {
                const auto a = invoicing::monthActuals(db_, m.year(), m.month());
                const double days = 25;
                db_.exec("INSERT INTO Budget (DateCode, HariKerja, Amount, kg) VALUES (?, ?, ?, ?)",
                         {invoicing::budgetDateCode(m.year(), m.month()), days,
                          a.amount.times(rng_.real(0.8, 1.2) / days).toVariant(),
                          std::round(a.kg * rng_.real(0.8, 1.2) / days)});
            }
        },
        1);
}

void Generator::post(const Event& e) {
    switch (e.kind) {
    case Kind::Order:
        return postOrder(e.ref);
    case Kind::WorkEffort:
        return postWorkEffort(e.ref);
    case Kind::LotOut:
        return postLotOut(e.ref);
    case Kind::Dyeing:
        return postStage(e.ref, 0);
    case Kind::Winding:
        return postStage(e.ref, 1);
    case Kind::Inspection:
        return postStage(e.ref, 2);
    case Kind::Warehouse:
        return postStage(e.ref, 3);
    case Kind::Delivery:
        return postDelivery(e.ref);
    case Kind::Invoice:
        return postInvoice(e.ref);
    case Kind::DeliveryBack:
        return postDeliveryBack(e.ref);
    }
}

Made Generator::run() {
    refuseFilledDatabase(db_);
    if (db_.isSQLite()) {
        // This connection only: the savepoints of the rules inside a batch keep
        // their undo pages in memory instead of a temporary file; ten years of
        // data keep their recent pages in the cache. A new database that a crash
        // leaves half made is thrown away, so the file need not be synced.
        db_.execScript(QStringLiteral("PRAGMA temp_store = MEMORY"));
        db_.execScript(QStringLiteral("PRAGMA cache_size = -262144"));
        db_.execScript(QStringLiteral("PRAGMA synchronous = OFF"));
        // Pages are read from the mapped file rather than copied in. Where nobody
        // else has the database open, the rollback journal stays in memory (a
        // write-ahead log writes every page twice) and the file is locked once,
        // not at every transaction; with another connection open it stays as it is.
        db_.execScript(QStringLiteral("PRAGMA mmap_size = 4294967296"));
        try {
            db_.execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            db_.execScript(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            exclusive_ = db_.value(QStringLiteral("PRAGMA journal_mode")).toString().toLower() ==
                         QLatin1String("memory");
        } catch (const db::Error&) {
        }
        if (!exclusive_) db_.execScript(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    }
    v_ = volumesFor(o_.scale);
    made_.asked = v_;
    // The dyeing machines: "M" and the number the dyeing-machine system knows each by.
    for (int m = 1; m <= 12; ++m)
        machines_.push_back(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
    const QString planning = QStringLiteral("Planning");
    say(planning, 0, 1);
    readCodes();
    planMasterData();
    planOrders();
    planWorkEfforts();
    holdWorkInProgress();
    planDeliveries();
    planInvoices();
    say(planning, 1, 1);

    writeMasterData();
    // The site's code lists, as the master data left them.
    const db::Result reasons = db_.query(QStringLiteral("SELECT ReasonID FROM SReason ORDER BY ReasonID"));
    for (int i = 0; i < reasons.size(); ++i)
        reasons_.push_back(reasons.at(i, 0).toString());
    const db::Result groups = db_.query(QStringLiteral("SELECT Grps FROM Grp ORDER BY Grps"));
    for (int i = 0; i < groups.size(); ++i)
        lotGroups_.push_back(groups.at(i, 0).toString());

    std::vector<Event> events;
    for (size_t i = 0; i < orders_.size(); ++i)
        events.push_back({orders_[i].day, Kind::Order, int(i)});
    for (size_t i = 0; i < workEfforts_.size(); ++i) {
        const WorkEffort& w = workEfforts_[i];
        events.push_back({w.day, Kind::WorkEffort, int(i)});
        if (w.cancelDay >= 0) events.push_back({w.cancelDay, Kind::LotOut, int(i)});
        const Kind stages[] = {Kind::Dyeing, Kind::Winding, Kind::Inspection, Kind::Warehouse};
        for (int s = 0; s < 4; ++s)
            if (w.stageDay[s] >= 0) events.push_back({w.stageDay[s], stages[s], int(i)});
    }
    for (size_t i = 0; i < deliveries_.size(); ++i) {
        events.push_back({deliveries_[i].day, Kind::Delivery, int(i)});
        if (deliveries_[i].invoiceDay >= 0)
            events.push_back({deliveries_[i].invoiceDay, Kind::Invoice, int(i)});
        if (deliveries_[i].backDay >= 0)
            events.push_back({deliveries_[i].backDay, Kind::DeliveryBack, int(i)});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.day != b.day ? a.day < b.day : a.kind < b.kind;
    });

    // A month's postings share one transaction (a batch): the file is written
    // once a month instead of once a posting, and a failure rolls the month back.
    // The rules' own transactions inside it take no savepoints (a round trip
    // each way on a server): nothing here goes on after a refused posting.
    std::optional<db::Batch> batch(std::in_place, db_);
    size_t i = 0;
    while (i < events.size()) {
        const QDate month = date(events[i].day);
        size_t end = i;
        while (end < events.size() && date(events[end].day).month() == month.month() &&
               date(events[end].day).year() == month.year())
            ++end;
        db_.transact(
            [&] {
                for (size_t k = i; k < end; ++k)
                    post(events[k]);
            },
            1);
        i = end;
        say(QStringLiteral("Postings"), qint64(i), qint64(events.size()));
    }
    made_.purchasing = generatePurchasing(
        db_, o_, [&](qint64 done, qint64 of) { say(QStringLiteral("Purchasing"), done, of); });
    invoicingSideRecords();
    made_.dyeing = addDyeingInspection(
        db_, o_.seed, [&](qint64 done, qint64 of) { say(QStringLiteral("Dyeing inspection"), done, of); });
    // The export year goes on after a refused ready row: its postings keep their savepoints.
    batch.reset();
    made_.exports = generateExportYear(db_, o_);
    batch.emplace(db_);
    addLabWork();
    batch.reset();
    if (exclusive_) {
        // The database is made: other connections may come in (the lock goes at
        // the next read), and it goes back to the write-ahead log.
        db_.execScript(QStringLiteral("PRAGMA locking_mode = NORMAL"));
        db_.value(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db_.execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return made_;
}

// ---------------------------------------------------------------- laboratory

// The laboratory's last year of the range: matching requests from sales on
// working days, a prefix for each customer who asks, colour numbers given
// ahead for some, results for most (the newest stay open), and fastness and
// oil checks of the dyed work efforts, most of them recorded.
void Generator::addLabWork() {
    const int first = std::max(0, days_ - 365);
    // The thread types a request names: each kind in the counts it is spun in.
    std::vector<QString> threadTypes;
    for (const ThreadKind& k : kThreadKinds)
        for (const char* count : kCounts)
            threadTypes.push_back(QLatin1String(k.name) + QLatin1Char(' ') + QLatin1String(count));
    if (!db_.value(QStringLiteral("SELECT 1 FROM SProductType")).isValid())
        db_.transact([&] {
            for (const QString& t : threadTypes)
                db_.exec(QStringLiteral("INSERT INTO SProductType (Grup, Type) VALUES (?, ?)"),
                         {t.section(QLatin1Char(' '), 0, 0), t.section(QLatin1Char(' '), 1)});
        });
    struct LabEvent {
        QDateTime at;
        int kind; // 0 request, 1 number ahead, 2 result, 3 fastness, 4 oil, 5 fastness done, 6 oil done
        int ref;
    };
    std::vector<LabEvent> events;
    struct Ask {
        int customer;
        QString colour, jenis, sales, noRq;
        QDate asked;
    };
    std::vector<Ask> asks;
    const std::vector<QString> colours = {"NAVY",  "MAROON", "OLIVE",  "TEAL", "CORAL",
                                          "KHAKI", "IVORY",  "JADE",   "RUST", "PLUM",
                                          "SAND",  "SLATE",  "CERISE", "MINT", "OCHRE"};
    const std::vector<QString> sales = {"ANTO", "RINA", "DEWI", "YUSUF"};
    const std::vector<QString> labStaff = {"Sari", "Wulan", "Hendra"};
    const std::vector<QString> operators = {"Budi", "Joko", "Agus", "Slamet", "Tono"};
    const std::vector<QString> divisions = {"DYEING", "WINDING", "INSPEKSI", "GUDANG", "P. KONTROL"};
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
            Ask a{rng_.pick(asking),
                  rng_.pick(colours) + QLatin1Char(' ') + QString::number(rng_.between(1, 99)),
                  rng_.pick(threadTypes),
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
        if (e.id.isEmpty() || dyed < first || dyed < 0) continue;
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

    QSet<int> prefixed;
    QSet<QString> codes;
    std::map<int, QString> fastIds, oilIds;
    const auto givePrefix = [&](int c) {
        if (prefixed.contains(c)) return;
        const Customer& cu = customers_[size_t(c)];
        QString code;
        for (const QString& word : cu.company.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (word.size() > 2 && code.size() < 2) code += word.at(0).toUpper();
        if (code.size() < 2) code = cu.kdCust.right(2);
        QString unique = code;
        for (int i = 2; codes.contains(unique); ++i)
            unique = code + QString::number(i);
        codes.insert(unique);
        posting([&] {
            lab::savePrefix(db_, {cu.kdCust, cu.company, unique,
                                  rng_.chance(0.8) ? QStringLiteral("*") : QStringLiteral("-"),
                                  QStringLiteral("001")});
        });
        prefixed.insert(c);
    };
    const auto number = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    size_t i = 0;
    while (i < events.size()) {
        const QDate month = events[i].at.date();
        size_t end = i;
        while (end < events.size() && events[end].at.date().month() == month.month() &&
               events[end].at.date().year() == month.year())
            ++end;
        db_.transact(
            [&] {
                for (size_t k = i; k < end; ++k) {
                    const LabEvent& e = events[k];
                    if (e.kind <= 2) {
                        Ask& a = asks[size_t(e.ref)];
                        const Customer& cu = customers_[size_t(a.customer)];
                        if (e.kind == 0) {
                            posting([&] {
                                a.asked = e.at.date();
                                a.noRq = lab::saveRequest(
                                    db_, {cu.kdCust, cu.company, a.jenis, a.colour, a.sales, e.at});
                            });
                        } else if (e.kind == 1) {
                            givePrefix(a.customer);
                            posting([&] { lab::issueColourNumber(db_, a.noRq); });
                        } else {
                            givePrefix(a.customer);
                            lab::MatchingInput m;
                            m.requestRoad = true;
                            m.reqMatchNum = a.noRq;
                            m.warna = a.colour;
                            m.jenis = a.jenis;
                            m.pixel = quint32(rng_.between(0, 0xFFFFFF));
                            m.fastness =
                                rng_.chance(0.7) ? QStringLiteral("Ada") : QStringLiteral("Tidak ada");
                            m.lot = QString::number(rng_.between(1, 9));
                            m.ttlRedyeing = QString::number(rng_.chance(0.8) ? 0 : rng_.between(1, 3));
                            m.tglMasukReq = a.asked;
                            m.tglMatch = e.at.date();
                            m.tglOKMatc = e.at.date();
                            posting([&] { lab::saveMatching(db_, m); });
                        }
                        continue;
                    }
                    const WorkEffort& w = workEfforts_[size_t(e.ref)];
                    if (e.kind == 3)
                        posting([&] {
                            fastIds[e.ref] = lab::requestFastness(
                                db_, {QStringLiteral("A") + w.id.right(5), rng_.pick(operators), {}, e.at});
                        });
                    else if (e.kind == 4)
                        posting([&] {
                            oilIds[e.ref] = lab::requestOil(
                                db_, {w.id, rng_.pick(operators), rng_.pick(divisions), e.at});
                        });
                    else if (e.kind == 5)
                        posting([&] {
                            lab::recordFastness(db_,
                                                {fastIds[e.ref], number(rng_.real(0.5, 2.5), 3),
                                                 number(rng_.real(2.5, 4.5), 1), rng_.pick(labStaff), e.at});
                        });
                    else
                        posting([&] {
                            const double thread = rng_.real(9.5, 10.5), cup = rng_.real(45, 55);
                            const double oil = thread * rng_.real(1.2, 3.8) / 100;
                            lab::recordOil(db_, {oilIds[e.ref], number(thread, 3), number(cup, 3),
                                                 number(cup + oil, 3), rng_.pick(labStaff), e.at});
                        });
                }
            },
            1);
        i = end;
        say(QStringLiteral("Laboratory"), qint64(i), qint64(events.size()));
    }
}

} // namespace

Volumes volumesFor(double scale) {
    const auto n = [&](double base, int least) { return std::max(least, int(std::lround(base * scale))); };
    Volumes v;
    v.customers = n(500, 1);
    v.products = n(5000, 1);
    v.orders = n(20000, 1);
    v.orderLines = std::max(v.orders, n(60000, 1));
    v.workEfforts = n(20000, 0);
    v.deliveryLines = n(40000, 0);
    v.invoices = n(15000, 0);
    return v;
}

LongestValues longestValues() {
    const auto longest = [](const auto& names, auto name) {
        QString best;
        for (const auto& n : names)
            if (QLatin1String(name(n)).size() > best.size()) best = QLatin1String(name(n));
        return best;
    };
    const auto self = [](const char* n) { return n; };
    const QString word = longest(kWords, self);
    LongestValues v;
    v.company = QStringLiteral("PT %1 %1 %2").arg(word, longest(kTrades, self));
    v.contact = QStringLiteral("BPK %1").arg(word);
    v.address = QStringLiteral("JL. %1 NO. 200").arg(word);
    v.productName = longest(kThreadKinds, [](const ThreadKind& k) { return k.productName; });
    v.supplierCompany = longestSupplierCompany();
    v.goodsName = longestGoodsName();
    return v;
}

void refuseFilledDatabase(db::Database& db) {
    if (db.value("SELECT 1 FROM SProduct LIMIT 1").isValid() ||
        db.value("SELECT 1 FROM SOrder LIMIT 1").isValid())
        throw std::runtime_error("The database already holds products or orders; give a new database.");
}

Made generate(db::Database& db, const Options& options, const Progress& progress) {
    if (!options.from.isValid() || !options.to.isValid() || options.from > options.to)
        throw std::invalid_argument("The dates of the generated work are not a range of days.");
    if (!(options.scale > 0)) throw std::invalid_argument("The scale must be above 0.");
    return Generator(db, options, progress).run();
}

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        ::tzset();
    }
}

void writeDemoUsers(db::Database& db) {
    db.transact([&] {
        // A level holds one division: the divisions that change places leave them first.
        for (const DemoLevel& l : kDemoLevels)
            db.exec("DELETE FROM SParty WHERE Description = ? OR PartyID = ?",
                    {QLatin1String(l.division), QLatin1String(l.level)});
        for (const DemoLevel& l : kDemoLevels)
            db.exec("INSERT INTO SParty (PartyID, Description) VALUES (?, ?)",
                    {QLatin1String(l.level), QLatin1String(l.division)});
        // Through the user store, as the user editor adds them; a site that has them already keeps its own.
        for (const DemoUser& u : kDemoUsers) {
            const QString id = QLatin1String(u.id), password = id.toLower();
            if (core::admin::addUser(db, id, password, password, QLatin1String(u.division)) !=
                    core::admin::UserSave::Saved ||
                !*u.status)
                continue;
            db.exec("UPDATE TblUser SET Status = ? WHERE UserID = ?", {QLatin1String(u.status), id});
        }
    });
}

QString describe(const Made& m) {
    const QLocale c = QLocale::c();
    const auto line = [&](const char* what, int made, int asked) {
        QString s = QStringLiteral("  %1 %2").arg(QLatin1String(what), -22).arg(c.toString(made), 8);
        if (asked >= 0 && asked != made) s += QStringLiteral("  (asked %1)").arg(c.toString(asked));
        return s + QLatin1Char('\n');
    };
    const Volumes& a = m.asked;
    const Volumes& v = m.made;
    QString out;
    out += line("customers", v.customers, a.customers);
    out += line("thread products", v.products, a.products);
    out += line("orders", v.orders, a.orders);
    out += line("  of them EXP/", m.exportDivisionOrders, -1);
    out += line("order lines", v.orderLines, a.orderLines);
    out += line("work efforts", v.workEfforts, a.workEfforts);
    out += line("  of them lots out", m.cancelledWorkEfforts, -1);
    out += line("  for stock", m.stockWorkEfforts, -1);
    out += line("  sub work efforts", m.subWorkEfforts, -1);
    out += line("  special", m.specialWorkEfforts, -1);
    out += line("rejects", m.rejects, -1);
    out += line("lot cards", m.lotCards, -1);
    out += line("stage reports", m.stageReports, -1);
    out += line("warehouse receipts", m.warehouseReceipts, -1);
    if (m.refusedStageReports > 0) out += line("  refused by the gate", m.refusedStageReports, -1);
    out += line("delivery orders", m.deliveryOrders, -1);
    out += line("D.O lines", v.deliveryLines, a.deliveryLines);
    out += line("D.O copies back", m.deliveriesBack, -1);
    out += line("invoices", v.invoices, a.invoices);
    out += line("suppliers", m.purchasing.suppliers, -1);
    out += line("purchased goods", m.purchasing.items, -1);
    out += line("purchase orders", m.purchasing.orders, -1);
    out += line("purchase order lines", m.purchasing.orderLines, -1);
    out += line("goods receipt lines", m.purchasing.receipts, -1);
    out += line("stock variances", m.purchasing.variances, -1);
    out += line("dyeing intakes", m.dyeing.intakes, -1);
    out += line("lots returned", m.dyeing.returns, -1);
    out += line("export orders", m.exports.orders, -1);
    out += line("export lines", m.exports.lines, -1);
    out += line("export ready rows", m.exports.readyRows, -1);
    out += line("packing lists", m.exports.packingLists, -1);
    out += line("ready rows unpacked", m.exports.readyUnpacked, -1);
    for (const QString& n : m.notes)
        out += QStringLiteral("  note: %1\n").arg(n);
    return out;
}

} // namespace datagen
