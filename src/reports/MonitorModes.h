#pragma once
// The production monitor launcher's modes: the key its opener writes into the
// caption chooses which templates "Print" (or the second button) runs, with a
// date-range selection formula, either to preview windows or into the window's
// own panes. Three modes also register what a division has reported on to the
// next one (SWorkEffortFinish, LapinsdyeFinish).
#include "db/Database.h"
#include "report/ReportService.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

// One template of a mode: the report control it runs through and the texts
// around the two dates of its formula (before, From, middle, To, after).
struct MonitorRun {
    QString control; // "CrystalReport1" .. "CrystalReport3"; empty for a pane
    int pane = 0;    // 1 = CRV_Detail, 2 = CRV_Rekap1; 0 for a preview
    QString templateName;
    QString before;
    QString middle;
    QString after;

    QString formula(const QDate& from, const QDate& to) const;
    report::ReportRequest request(const QDate& from, const QDate& to) const;
};

enum class FinishRegister {
    None,
    DyeingStages,  // "A" stages finished in the range, registered with today's date
    WindingStages, // "B" stages finished in the range, registered with the To date
    Intakes,       // dyeing-inspection intakes of the range, registered with today's date
};

struct MonitorMode {
    QString key;          // the caption (or the second button's caption) that selects it
    bool panes = false;   // the runs go into the window's panes
    bool notices = false; // afterwards the tabs "Rekap" and "Rekap 2" show "Not Display"
    FinishRegister finish = FinishRegister::None;
    std::vector<MonitorRun> runs;
};

// The keys the Print button acts on, in the order the menus list them.
const std::vector<MonitorMode>& printModes();
// What "Print" runs for a key and the signed-in user's division; nullptr when
// the key is none of them (Print is then disabled on the window).
const MonitorMode* printModeFor(const QString& key, const QString& division);
// What the second button runs by its own caption and the window's key; nullptr
// for the refusal "Only for Production Control ...".
const MonitorMode* secondButtonMode(const QString& buttonCaption, const QString& key);

// What the launcher's "Monthly Report" frame prints for a key: a monthly total
// for a division, or the late orders; nullptr for any other key.
const MonitorMode* monthlyModeFor(const QString& key);

// The registers. Each registers, in one transaction, every distinct id of the
// range (whole days, the To day included) not yet in its register, trimmed; it
// returns how many it added. A second run over the same range adds none.
int registerFinishedStages(db::Database& db, QChar stage, const QDate& from, const QDate& to,
                           const QDate& finishDate);
int registerIntakes(db::Database& db, const QDate& from, const QDate& to, const QDate& today);
int runFinishRegister(db::Database& db, FinishRegister which, const QDate& from, const QDate& to,
                      const QDate& today);

} // namespace reports
