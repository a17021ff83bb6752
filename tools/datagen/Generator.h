#pragma once
// Fills a new database with a year of the factory's work: customers and thread
// products, domestic orders (some entered by the export division), work efforts
// for orders and for stock through their four stages into the warehouse, with
// special work, rewinds, lots dyed again, rejects and lot cards, delivery
// orders and their signed copies back, and invoices. Everything is posted the way the
// windows post it: numbers from their series inside the posting, stock through
// the stock book, division report rows, D.O and invoice numbers; and the year's
// work is posted in the order of its days, so what a posting reads is what the
// day before left. The same seed, scale and dates give the same data.
#include "DyeingInspection.h"
#include "ExportYear.h"
#include "Options.h"
#include "Purchasing.h"
#include "db/Database.h"

#include <QStringList>
#include <functional>

namespace datagen {

struct Volumes {
    int customers = 0;
    int products = 0;
    int orders = 0;
    int orderLines = 0;
    int workEfforts = 0;
    int deliveryLines = 0;
    int invoices = 0;
};

// Scale 1 is one year: 500 customers, 5,000 thread products, 20,000 orders with
// 60,000 lines, 20,000 work efforts, 40,000 D.O lines and 15,000 invoices.
Volumes volumesFor(double scale);

struct Made {
    Volumes asked;
    Volumes made;
    int exportDivisionOrders = 0;    // of the orders: entered by the export division ("EXP/")
    int cancelledWorkEfforts = 0;    // of the work efforts made
    int stockWorkEfforts = 0;        // of them for stock
    int subWorkEfforts = 0;          // of them sub work efforts (rewinds and lots dyed again)
    int subWorkEffortsDyedAgain = 0; // of those made from the warehouse: dyed again
    int specialWorkEfforts = 0;      // of them marked special
    int rejects = 0;                 // rejects recorded by the stages
    int lotCards = 0;                // the dyeing machines' lot cards
    int deliveriesBack = 0;          // D.O whose signed copy came back
    int stageReports = 0;
    int warehouseReceipts = 0;
    int refusedStageReports = 0; // stage reports the stage gate did not admit: the warehouse of an
                                 // "x12" product whose winding was passed over never is
    int deliveryOrders = 0;
    PurchasingMade purchasing;
    DyeingMade dyeing;  // material requests, intakes and defects of the dyed lots
    ExportMade exports; // export orders, ready rows and packing lists
    QStringList notes;  // volumes not reached, and why
};

// Raised whenever the same options give other data (kept copies of generated
// data are made again).
inline constexpr int kVersion = 18;

// Told the phase ("Planning", "Customers and products", "Postings") and how far
// it is, 0 to 100 percent; each phase ends at 100.
using Progress = std::function<void(const QString& phase, int percent)>;

// Refuses (std::runtime_error) a database that already holds products or orders:
// the generated stock and numbers must start from nothing.
Made generate(db::Database& db, const Options& options, const Progress& progress = {});

// The longest value of each kind the generator gives a record, so that a check
// of the windows over a small year can meet the widest values a demo holds.
struct LongestValues {
    QString company;         // a customer's company name
    QString contact;         // a customer's contact person
    QString address;         // a customer's street
    QString productName;     // a thread product's name
    QString supplierCompany; // a supplier's company name
    QString goodsName;       // a purchased good's name
};
LongestValues longestValues();

// Throws (std::runtime_error) when `db` already holds products or orders.
void refuseFilledDatabase(db::Database& db);

// The demo's users, each signing in with its name in lower case: the clerks
// the generated orders and invoices name (the sales clerks ANTON, DEWI and
// RINA, FINANCE of "accounting", the planners BUDI and SITI of "PC") and one
// clerk of each production division. `status` is the capability code some
// windows ask of a user (TblUser.Status); empty leaves what the user editor
// gives.
struct DemoUser {
    const char* id;
    const char* division;
    const char* status;
};
inline constexpr DemoUser kDemoUsers[] = {{"ANTON", "sales", ""},
                                          {"DEWI", "sales", ""},
                                          {"RINA", "sales", ""},
                                          {"FINANCE", "accounting", ""},
                                          {"BUDI", "PC", ""},
                                          {"SITI", "PC", ""},
                                          {"EKO", "PC", ""},
                                          {"YANTO", "dyeing", "3"},
                                          {"WATI", "wending", ""},
                                          {"IWAN", "inspection", "1"},
                                          {"GUNAWAN", "warehouse", ""},
                                          {"LESTARI", "lab", ""},
                                          {"PURWANTO", "purchasing", ""}};

// The demo's users, in the divisions a new database starts with (a site's
// users of the same names keep their own rows), all in one posting.
void writeDemoUsers(db::Database& db);

// When TZ is unset the C library reads /etc/localtime again for every local
// date it converts, which is most of a large run's system time: this sets TZ
// to that same file once. Call it at the start of a program that generates.
void pinLocalTimeZone();

// What was made, one line per kind.
QString describe(const Made& made);

} // namespace datagen
