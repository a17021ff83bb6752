#pragma once
// Private to the data generator: not part of its interface. Only its own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_DATAGEN
#error "datagen/private/Generator_p.h is private to the data generator"
#endif
// Inside the generator: its random series, the site's names and codes, the
// plan of a year (what each order, work effort and D.O will be, and on which
// day) and the generator that plans the year and posts it day by day. Each job
// is in a source of its own: Masters.cpp, Orders.cpp, WorkAndStages.cpp,
// WorkInProgress.cpp, DyeingInspection.cpp, DeliveryAndInvoices.cpp and
// Laboratory.cpp (purchasing and the export year keep their own random series
// in Purchasing.cpp and ExportYear.cpp); Generator.cpp runs them.
#include "DyeingInspection.h"
#include "ExportYear.h"
#include "Generator.h"
#include "Options.h"
#include "Purchasing.h"
#include "db/Database.h"
#include "masterdata/StockBook.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace datagen::detail {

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
inline double tens(double v) {
    return std::max(10.0, std::round(v / 10.0) * 10.0);
}

inline const char* const kSalesUsers[] = {"DEWI", "ANTON", "RINA"};
inline const QString kFinanceUser = QStringLiteral("FINANCE");
inline const char* const kPlanners[] = {"BUDI", "SITI"};

// The ConIDs whose dyeing report passes the winding stage over.
inline bool windingSkipped(const QString& conId) {
    static const QStringList codes{"01", "33", "34", "41", "16", "17", "70", "86", "10", "88"};
    return codes.contains(conId);
}

// The thread kinds the dyeing-machine system knows (its lot file carries each as
// a digit), with their share of the products: most of the work is spun
// polyester and FINE-U. The product master's groups are named after the kinds.
struct ThreadKind {
    const char* name;
    double weight;
    const char* productName;
};
inline const ThreadKind kThreadKinds[] = {{"TSP", 30, "SPUN POLYESTER 100%"},
                                          {"FINE-U", 24, "FINE-U POLYESTER THREAD"},
                                          {"POLY-POLY", 12, "POLY-POLY CORE SPUN THREAD"},
                                          {"TWST", 9, "TWISTED POLYESTER THREAD"},
                                          {"LOFTY", 9, "LOFTY TEXTURIZED THREAD"},
                                          {"TST", 6, "TST POLYESTER THREAD"},
                                          {"MTY", 5, "MTY TEXTURED THREAD"},
                                          {"NST", 5, "NST NYLON THREAD"}};
// The counts the kinds are spun in: a product's Coun and jenis, and with its
// kind the thread types the laboratory's requests name. The product master
// looks a new product's bonded-zone item code up by its count, so each count
// has one item code in every kind's group (the codes the program's own code
// list gives them).
struct ThreadCount {
    const char* count;
    const char* itemCode;
};
inline const ThreadCount kCounts[] = {
    {"20/2", "101023"}, {"30/2", "101024"}, {"40/2", "101022"}, {"50/3", "101020"}, {"60/2", "101021"}};

// Colours matched for one customer, past the colour card: the product's colour
// is "996" (special) and its id holds the colour's own number.
inline const QString kSpecialColour = QStringLiteral("996");

struct Group {
    QString code, name, npwp;
};
struct Customer {
    QString kdCust, company, city, area, npwp;
    int group = 0;
    int status = 1;
    bool usd = false;
    int poCount = 0;
};
struct Product {
    QString id, kind, count, name, panjang, conId, color, warna, fastNes;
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
    int source = -1;     // a sub work effort: the work effort whose cones it takes
    bool redyed = false; // a sub work effort from the warehouse: its cones are dyed again
    QString kelas;       // the class of special work; empty for ordinary work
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
    // The first stage it reports: a sub work effort rewinding an inspection's
    // cones starts at winding, its dyeing being the lot's own.
    int firstStage() const { return source >= 0 && !redyed ? 1 : 0; }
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
// The dyeing division's material request of a lot: before its dyeing, with
// the processes the dye house records; or for a lot still waiting for the dye
// house at the range's end, with none.
struct MaterialAsk {
    int workEffort = 0;
    QDateTime at;
    int processes = 0;
};
// A dyed lot taken in from the drying room by the dyeing inspection, which may
// send it back to production whole.
struct Intake {
    int workEffort = 0;
    QDateTime at;
    bool returned = false;
};
// An order of the invoicing division's second order screen, delivered by an
// "S" D.O three days later.
struct SbOrder {
    int day = 0;
    QTime time;
    int customer = 0;
    std::vector<int> products;
    std::vector<double> quantities;
    std::vector<qint64> seqIds; // given by the posting
    QString po;
};

// The laboratory's work: a matching request of a customer, and its postings
// (0 request, 1 number ahead, 2 result, 3 fastness, 4 oil, 5 fastness done, 6
// oil done).
struct LabAsk {
    int customer;
    QString colour, jenis, sales, noRq;
    QDate asked;
};
struct LabEvent {
    QDateTime at;
    int kind;
    int ref; // a LabAsk, or for a check the work effort
};

// Within a day the kinds are posted in this order: a work effort is saved
// before its material is requested, a lot is dyed before it is taken in, the
// day's requests before their list is printed, and a month's budget after its
// last invoice.
enum class Kind {
    Order,
    WorkEffort,
    LotOut,
    MaterialRequest,
    Dyeing,
    Intake,
    Winding,
    Inspection,
    Warehouse,
    Lab,
    Delivery,
    Invoice,
    DeliveryBack,
    SbOrder,
    SbDelivery,
    Comparison,
    RequestListPrinted,
    Budget
};
struct Event {
    int day;
    Kind kind;
    int ref;
};

class Generator {
public:
    Generator(db::Database& db, const Options& o, const Progress& progress)
        : db_(db), o_(o), progress_(progress), rng_(o.seed), days_(int(o.from.daysTo(o.to)) + 1), stock_(db),
          dyeRng_(o.seed ^ 0x5deece66dULL), deliveryRng_(o.seed ^ 0x2545f4914f6cdd1dULL) {}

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
    void planDyeingInspection();
    void planDeliveries();
    void planInvoices();
    void planInvoicingSideRecords();
    std::vector<Event> events() const;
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
    void postMaterialRequest(int ask);
    void postIntake(int intake);
    void postRequestListPrinted(int day);
    void writeDyeingInspectors();
    void postSbOrder(int order);
    void postSbDelivery(int order);
    void postComparison(int delivery);
    void postBudget(int day);
    // The PO, customer and SpecialTerms a work effort's boxes show.
    struct Purpose {
        QString po, company, terms;
    };
    Purpose purposeOf(const WorkEffort& w) const;
    void writeLabTypes();
    void planLabWork();
    void giveLabPrefix(int customer);
    void postLab(int event);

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
    QSet<int> held_; // work efforts held at a stage at the range's end
    // The dyeing inspection's own random series (its plan, then its postings).
    Rng dyeRng_;
    QStringList dyeingBClassCodes_, dyeingWasteCodes_;
    // The delivery and invoice plan's own random series: it is made of the order
    // lines alone, and a change in the work planned does not move it.
    Rng deliveryRng_;
    std::vector<MaterialAsk> materialAsks_;
    std::vector<Intake> intakes_;
    std::vector<int> printedDays_; // the days whose request list went to the dye kitchen
    std::vector<SbOrder> sbOrders_;
    std::vector<int> comparisons_; // invoiced D.O compared the day after
    std::vector<int> budgetDays_;  // the last day of each month in the range
    std::vector<LabAsk> labAsks_;
    std::vector<LabEvent> labEvents_;
    QSet<int> labPrefixed_;
    QSet<QString> labCodes_;
    std::map<int, QString> labFastIds_, labOilIds_;
};

} // namespace datagen::detail
