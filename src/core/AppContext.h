#pragma once
// What every window of the program shares: the main connection, the platform
// seams and the signed-in user. One per running program (one per test).
#include "db/Connections.h"
#include "db/Database.h"
#include "db/PathFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/Windows.h"
#include "report/ReportService.h"

#include <QUuid>

namespace core {

// The signed-in user. At start every text is empty, every number 0.
struct Session {
    QString CurrentUserID;     // as typed at sign-in
    QString CurrentDivision;   // TblUser.divisi
    QString CurrentDivisionID; // the rights level: SParty.PartyID of the division, trimmed; Log Off keeps it
    int UserEditMode = 0;      // the user editor's mode (0 add, 1 edit, 3 own data; 10 after Log Off)
    bool PONotDeliverMode = false;
};

struct AppContext {
    db::Database& db;
    platform::Ui& ui;
    platform::Windows& windows;
    platform::Clock& clock;
    platform::Settings& settings;
    platform::ProgramFolder folder;
    db::Connections& connections;
    report::ReportService& reports;

    db::PathValues path;    // PathValue1..3
    QString MainConnString; // a copy of PathValue1
    Session session;
    // The key of this program run: scratch tables carry it on every row, so each
    // run fills, reads and empties only its own rows.
    QString runKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

// Registers window class T under its name: each opening makes a new one with the context.
template <class T> void registerWindow(AppContext& ctx, const QString& name) {
    ctx.windows.registerForm(name, [&ctx] { return new T(ctx); });
}

} // namespace core
