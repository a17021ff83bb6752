#pragma once
// The folder of the executable: path.txt, rurozi.ini, report/, Inside_Label/,
// gambar/, ico/ live here, whatever the working folder is.
#include <QString>

namespace platform {

class ProgramFolder {
public:
    explicit ProgramFolder(QString dir) : dir_(std::move(dir)) {}
    // The running executable's folder (QCoreApplication must exist).
    static ProgramFolder ofExecutable();

    const QString& path() const { return dir_; }
    // A file or folder beside the program; a relative name is taken from here,
    // an absolute one stays as it is.
    QString file(const QString& relative) const;
    // Like file(), but each part of the name is matched without regard to case
    // when the exact spelling does not exist ("report/SuratJalan.rpt"); either
    // slash separates parts.
    QString findFile(const QString& relative) const;

private:
    QString dir_;
};

} // namespace platform
