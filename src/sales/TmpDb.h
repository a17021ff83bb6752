#pragma once
// The report scratch database Report/TmpDB.db beside the program: an SQLite
// file of its own that the order form's template reads. Its table SalesOrder
// holds print jobs; every row carries the key of the program run that queued
// it, so each run prints and empties only its own job.
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Ui.h"
#include "report/ReportService.h"

#include <memory>

namespace sales {

// The file, found without regard to case; where it does not exist yet, the
// place it is made (in the report folder beside the program).
QString tmpDbFile(const platform::ProgramFolder& folder);

// Opens the scratch database, making the file and its table when missing.
std::unique_ptr<db::Database> openTmpDb(const platform::ProgramFolder& folder);
void ensureTmpDbSchema(db::Database& tmp);

// Queues the lines of an order (with header, customer and product) as this
// run's job rows. Returns the number of rows queued.
int queueSalesOrder(db::Database& main, db::Database& tmp, const QString& runKey, const QString& orderId);
// Empties this run's job rows; other runs' rows stay. Returns the rows removed.
int emptySalesOrderJob(db::Database& tmp, const QString& runKey);

// Prints the order form of the request (SalesOrder.rpt): this run's job filled
// with the order, the request sent, the job emptied again whether or not the
// request went out. False when the scratch database cannot be used (the clerk
// has been told) or the print did not go out.
bool printSalesOrderForm(db::Database& main, const platform::ProgramFolder& folder, const QString& runKey,
                         platform::Ui& ui, report::ReportService& reports, const QString& orderId,
                         const report::ReportRequest& request);

} // namespace sales
