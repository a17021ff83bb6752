#pragma once
// The duplicate product list: product codes containing "#" that are stored
// more than once, written one a line into a text file.
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QStringList>

namespace masterdata {

// The settings entry naming the list's file; without it the file is Cek#.txt
// beside the program.
inline const QString kDuplicateListKey = QStringLiteral("Masterdata/DuplicateListFile");
QString duplicateListFile(const platform::Settings& settings, const platform::ProgramFolder& folder);

// The distinct codes that contain "#", ascending.
QStringList hashCodes(db::Database& db);
// Those of them stored more than once, ascending.
QStringList duplicateHashCodes(db::Database& db);
// Replaces the file's content with the codes, each ended by CR LF. Nothing is
// written (an existing file stays as it was) when there is no code. False when
// the file cannot be written.
bool writeDuplicateList(const QString& file, const QStringList& codes);

} // namespace masterdata
