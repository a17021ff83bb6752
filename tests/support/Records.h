#pragma once
// Windows opened on a record of a generated year, the record that shows the
// longest values the year holds: the order of the customer with the longest
// name, the product with the longest name, an invoice with its dates and
// times, and so on. The window walks look at each window again on its records,
// so that a value the program fills in is measured as a clerk sees it.
#include "db/Database.h"
#include "platform/Form.h"

#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

struct RecordOpener {
    const char* window; // the window's name
    const char* record; // which record, as a failure names it
    // Brings the shown window onto its record; false when the year has none.
    std::function<bool(platform::Form&, db::Database&)> open;
    // Whether the window as its opener set it up shows such records at all
    // (empty: it does).
    std::function<bool(const platform::Form&, db::Database&)> applies = {};
};

// A change that gives a record of the year the longest value of its kind the
// demo's generator makes (datagen::longestValues()).
struct Lengthening {
    const char* what;
    std::function<void(db::Database&)> apply;
};

// What a part of the program adds: its windows' openers and its lengthenings.
struct Records {
    std::vector<RecordOpener> openers;
    std::vector<Lengthening> lengthen;
};

// The openers of every window that has records to show.
const std::vector<RecordOpener>& recordOpeners();

// Opens the window on each of its records in turn, and calls look after each
// (the window laid out and painted). Returns how many records it was opened on;
// an opener that finds no record on the year fails the test.
int openOnRecords(platform::Form& f, db::Database& db,
                  const std::function<void(const QString& record)>& look);

// Gives the year's records the longest values the demo's generator makes (the
// longest company name on the customer with the most orders, the longest
// product name on the product ordered most, and each part's own), so that a
// walk over a small year meets the widest values a site has.
void lengthenValues(db::Database& db);

// For the openers: the first value of a query, empty when it finds no row.
QString firstValue(db::Database& db, const QString& sql, const std::vector<QVariant>& params = {});
// An opener that types the first value of the query into the window's box (and
// presses Enter in it when asked); false when the query finds no row.
std::function<bool(platform::Form&, db::Database&)> typeFirstValue(const char* box, const QString& sql,
                                                                   bool enter = false);
// The query of the work effort whose cheeses show the most decimals (see the
// planning part's lengthening).
QString workEffortOfLongestCheeses();
// Types the text into the window's box (its change handlers run), and presses
// Enter in it when asked.
void typeInto(platform::Form& f, const char* box, const QString& text, bool enter = false);
// Presses a key in the window's control.
void keyInto(platform::Form& f, const char* control, Qt::Key key);
// Clicks the window's button.
void clickOn(platform::Form& f, const char* button);

// Each subsystem's openers.
Records coreRecords();
Records masterDataRecords();
Records inventoryRecords();
Records salesRecords();
Records planningRecords();
Records productionRecords();
Records dyeingInspectionRecords();
Records deliveryRecords();
Records invoicingRecords();
Records exportRecords();
Records purchasingRecords();
Records labRecords();
Records labelRecords();
Records reportRecords();
Records exchangeRecords();
// Figures as clerks work them out, spread over the records the walks open.
Records figureRecords();

} // namespace testsupport
