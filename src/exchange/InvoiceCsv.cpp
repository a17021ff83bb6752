#include "exchange/InvoiceCsv.h"
#include "db/Money.h"
#include "util/Numbers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <optional>
#include <stdexcept>

namespace exchange {

std::vector<CsvInvoice> loadCsvInvoices(db::Database& db, const QDate& from, const QDate& to) {
    std::vector<CsvInvoice> out;
    db::Cursor c = db.cursor(
        QStringLiteral(
            "SELECT I.NoFaktur, I.TglFaktur, I.Total, I.TglJthTmp, I.PajakBM, P.CustIDSol, I.NoSuratJln, "
            "D.CorespondingPoid FROM (SalesInvoice I INNER JOIN SPartyDetail P ON I.CustID = P.KD_Cust) "
            "INNER JOIN SOrderDeliverable D ON D.DeliverableID = I.NoSuratJln "
            "WHERE I.Valuta = '2' AND NOT EXISTS (SELECT 1 FROM DeliverCancel X "
            "WHERE X.DeliverableID = I.NoSuratJln) AND I.TglFaktur >= ? AND I.TglFaktur < ? "
            "ORDER BY P.CustIDSol, I.NoFaktur"),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    while (c.next()) {
        CsvInvoice i;
        i.noFaktur = c.text(0);
        i.tglFaktur = c.dateTime(1);
        i.total = c.value(2);
        i.tglJthTmp = c.dateTime(3);
        i.pajakBM = c.text(4);
        i.custIdSol = c.text(5);
        i.noSuratJln = c.text(6);
        i.po = c.text(7);
        out.push_back(std::move(i));
    }
    return out;
}

QString plainNumber(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    // A long NUMERIC comes as the server's digits: written from those, to the last one.
    if (v.typeId() == QMetaType::QString)
        if (const QString s = util::decimalText(v.toString(), util::quantityDecimals); !s.isEmpty()) return s;
    return util::quantityText(v.toDouble());
}

QString invoiceReference(const QString& noFaktur) {
    return noFaktur.size() == 10 ? noFaktur.left(3) + noFaktur.right(6) : noFaktur;
}

namespace {

QString field(const QString& f) {
    if (!f.contains(QLatin1Char(',')) && !f.contains(QLatin1Char('"')) && !f.contains(QLatin1Char('\r')) &&
        !f.contains(QLatin1Char('\n')))
        return f;
    QString q = f;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString dateText(const QDateTime& d) {
    return d.isValid() ? d.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void line(QByteArray& out, const QStringList& fields) {
    QStringList f;
    for (const QString& s : fields)
        f << field(s);
    for (QChar ch : f.join(QLatin1Char(',')))
        out += ch.unicode() < 256 ? char(ch.unicode()) : '?';
    out += "\r\n";
}

} // namespace

QByteArray invoiceCsv(const std::vector<CsvInvoice>& invoices) {
    QByteArray out;
    QString previous;
    const QString blank = QStringLiteral(" ");
    for (const CsvInvoice& i : invoices) {
        if (i.custIdSol.trimmed() != previous)
            line(out,
                 {QStringLiteral("level0"), blank,
                  i.tglFaktur.isValid() ? i.tglFaktur.date().toString(QStringLiteral("yyyyMM")) : QString(),
                  QStringLiteral("H")});
        const QString ref = invoiceReference(i.noFaktur);
        auto document = [&](const QString& amount, const char* kind) {
            line(out,
                 {QStringLiteral("level1"), QStringLiteral("IN"), i.custIdSol, blank, dateText(i.tglFaktur),
                  amount, i.po, blank, dateText(i.tglJthTmp), blank, blank, ref + QLatin1String(kind)});
        };
        auto distribution = [&](const QString& account, const QString& sub, const QString& amount) {
            line(out,
                 {QStringLiteral("level4"), account, sub, amount, i.noSuratJln, QStringLiteral("NOPPN")});
        };
        // The stored total through the amount reader: one out of range stops the
        // file, naming the invoice, and nothing is written.
        std::optional<db::Money> amount;
        if (i.total.isValid() && !i.total.isNull()) try {
                amount = db::Money::fromVariant(i.total);
            } catch (const std::overflow_error& e) {
                throw TransferError(QStringLiteral("Invoice %1 cannot be transferred.\n%2")
                                        .arg(i.noFaktur.trimmed(), QString::fromUtf8(e.what())));
            }
        const QString total = amount ? plainNumber(amount->toVariant()) : QString();
        document(total, "D");
        distribution(blank, blank, total);
        if (i.pajakBM.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            const QString vat = amount ? plainNumber(amount->times(0.1).toVariant()) : QString();
            document(vat, "T");
            distribution(QStringLiteral("354000"), QStringLiteral("000000"), vat);
        }
        previous = i.custIdSol.trimmed();
    }
    return out;
}

std::unique_ptr<QLockFile> lockTransfer(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw TransferError(
            QStringLiteral("Folder %1 can not be made").arg(QDir::toNativeSeparators(info.absolutePath())));
    const QString lockFile = filePath + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockFile);
    // A run that is alive keeps its lock however long it takes; the lock of a
    // program that died is taken over at once on this computer, after ten
    // minutes from another one.
    lock->setStaleLockTime(10 * 60 * 1000);
    bool locked = lock->tryLock(0);
    if (!locked) {
        // A program killed while making its lock leaves it empty: nobody holds that.
        const QFileInfo held(lockFile);
        if (held.exists() && held.size() == 0 &&
            held.lastModified().msecsTo(QDateTime::currentDateTime()) > 200) {
            lock->removeStaleLockFile();
            locked = lock->tryLock(0);
        }
    }
    if (!locked) {
        // A run killed while Qt itself was clearing a dead lock leaves Qt's guard
        // file behind, and Qt then refuses the dead run's lock for good: take
        // the lock over when the program that holds it is gone from this computer.
        qint64 pid = 0;
        QString host, app;
        if (lock->getLockInfo(&pid, &host, &app) && pid > 0 && host == QSysInfo::machineHostName() &&
            ::kill(pid_t(pid), 0) == -1 && errno == ESRCH) {
            lock->removeStaleLockFile();
            locked = lock->tryLock(0);
        }
    }
    if (!locked)
        throw TransferError(QStringLiteral("Another transfer is writing %1. Try again later.")
                                .arg(QDir::toNativeSeparators(filePath)));
    return lock;
}

void writeFileInPlace(const QString& filePath, const QByteArray& bytes) {
    QSaveFile f(filePath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw TransferError(QStringLiteral("%1 can not be written: %2")
                                .arg(QDir::toNativeSeparators(filePath), f.errorString()));
}

} // namespace exchange
