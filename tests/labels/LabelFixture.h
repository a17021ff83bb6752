#pragma once
// What the label tests share: the label folder beside the program with its
// master files and the delivered templates, and reading a PDF back.
#include "labels/LabelDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace labelfixture {

inline void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

// Thread codes: 71 (a Z thread), 60 (no Z), 95 and 95B (two threads), C60
// (cotton), 66 (Palma), 88 without a lot prefix, 69 (LUXO).
inline const QByteArray kThreads = "Id,Code,Panjang,Ket1,Ket2,CodeLabel,KodeLbl,ReportName,CaseReport\n"
                                   "71,60,\"10,000 m\",TSP,Polyester,TKT 60/3,K,InsideLabel,CaseLabel\n"
                                   "60,60,\"20,000 m\",TSP,Polyester,TKT 60,P,InsideLabel,CaseLabel\n"
                                   "95,50,\"5,000 m\",,,TKT 50/2,L,InsideLabel,CaseLabel\n"
                                   "95B,50,\"5,000 m\",,,TKT 50/2B,M,InsideLabel,CaseLabel\n"
                                   "C60,60,\"5,000 m\",COTTON,,C 60,C,InsideLabel,CaseLabel\n"
                                   "66,60,\"5,000 m\",PALMA,,PALMA 60,N,InsideLabel,CaseLabel\n"
                                   "88,80,\"10,000 m\",TSP,,TKT 80,,InsideLabel,CaseLabel\n"
                                   "69,60,\"5,000 m\",LUXO,,LUXO 60,X,InsideLabel,CaseLabel\n";

// Day n is letter A + n - 1 (day 15: O); month n is M + n - 1 (January: M).
inline QByteArray letters(int count, char first) {
    QByteArray out = "Angka,Huruf\n";
    for (int i = 1; i <= count; ++i)
        out += QByteArray::number(i) + "," + char(first + (i - 1) % 26) + "\n";
    return out;
}

// Inside_Label/ below the program folder: master files and the templates of the repository.
inline void makeLabelFolder(const QString& programDir) {
    const QString dir = programDir + QStringLiteral("/Inside_Label");
    writeFile(dir + "/DataBenang.csv", kThreads);
    writeFile(dir + "/Tanggal.csv", letters(31, 'A'));
    writeFile(dir + "/Bulan.csv", letters(12, 'M'));
    const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/Inside_Label"));
    for (const QString& f : src.entryList({"*.rpt"}, QDir::Files))
        QFile::copy(src.filePath(f), dir + "/" + f);
}

// The text of a PDF, blanks squeezed; a message naming what is missing when it cannot be read.
inline QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext (poppler-utils) is needed");
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

inline int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(30000)) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace labelfixture
