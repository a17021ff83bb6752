#pragma once
// The program-control switches: one row of ProgramControl per window, which
// an administrator turns off for every workstation at once. A few menu
// commands read their window's row on every use (the window gate).
#include "db/Database.h"
#include "platform/Ui.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace core::admin {

// The windows the gate asks about, as their rows name them.
extern const char* const kGatedForms[8];

// True only when the window's row says CtrlNum 1. A missing row or an empty
// CtrlNum counts as inactive.
bool isFormActive(db::Database& db, const QString& formName);

// "Form ini sedang tidak aktif ... !!" (INFORMASI).
void showFormInactive(platform::Ui& ui);

// The gate as a command runs it: true when the window may be opened; otherwise
// the notice (or the database's own error) has been shown.
bool passWindowGate(db::Database& db, platform::Ui& ui, const QString& formName);

struct ProgramSwitch {
    QString no; // the row's key
    QString formName;
    QString ket;      // the check box's caption
    QVariant ctrlNum; // as stored, null included
    bool on() const { return ctrlNum.isValid() && !ctrlNum.isNull() && ctrlNum.toInt() == 1; }
};

// Every row in ascending No, as the database sorts the column.
std::vector<ProgramSwitch> loadProgramSwitches(db::Database& db);

struct SwitchChange {
    ProgramSwitch asRead; // the row as the window loaded it
    bool on;
};
// Writes each change to its own row by key, in one transaction, while each row
// written is stored as the window showed it (its caption and state);
// otherwise throws db::RowChangedMeanwhile and writes nothing. Returns the
// number of rows written.
int saveProgramSwitches(db::Database& db, const std::vector<SwitchChange>& changes);

} // namespace core::admin
