#include "lab/Matching.h"

#include "lab/LabNumbers.h"
#include "util/DateKeys.h"

#include <cmath>

namespace lab {

namespace {

const QString kChooseCustomer = QStringLiteral("Choose the customer with the \"...\" button.");

QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant intOrNull(std::optional<int> v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Two users adding a prefix for one customer at once: one waits for the other.
void lockKey(db::Database& db, const QString& key) {
    if (db.isPostgreSQL())
        db.value(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?))) AS l"),
                 {db.currentSchema() + QLatin1Char('|') + key.toUpper()});
}

// A request's colour is decided while the request is held (on a server; SQLite's
// writer holds the file): a second number or save for the same request waits,
// then finds the colour the first gave it.
void holdRequest(db::Database& db, const QString& noRq) {
    db::lockForChange(db, QStringLiteral("RequestMatching"), QStringLiteral("NoRq"), noRq.trimmed());
}

int redyeings(const QString& typed) {
    if (typed.trimmed().isEmpty()) return 0;
    const std::optional<double> v = readNumber(typed);
    if (!v || *v < 0 || *v > 1e6 || std::floor(*v) != *v)
        throw Refused(QStringLiteral("Count Redyeing must be a whole number of 0 or more."));
    return int(*v);
}

} // namespace

Series requestSeries(const QDate& day) {
    return {QStringLiteral("RequestMatching"), QStringLiteral("NoRq"), util::ddmmyy(day) + QLatin1Char('-'),
            3};
}

QString proposedRequestNumber(db::Database& db, const QDate& day) {
    const Series s = requestSeries(day);
    return format(s, std::min<qint64>(nextCounter(db, s), 999));
}

QString saveRequest(db::Database& db, const RequestInput& in) {
    const QString code = in.custId.trimmed();
    if (code.isEmpty()) throw Refused(kChooseCustomer);
    return db.transact([&] {
        if (!customerName(db, code)) throw Refused(kChooseCustomer);
        const QString noRq =
            allocate(db, requestSeries(in.now.date()),
                     QStringLiteral("All 999 request numbers of today are used; the request is not saved."));
        db.exec(
            QStringLiteral("INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan, Date, Jenis, ColorName, "
                           "SalesName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {noRq, code, in.custName, in.now, in.jenis, in.colorName, in.salesName});
        return noRq;
    });
}

QStringList productTypes(db::Database& db) {
    QStringList out;
    db::Cursor c =
        db.cursor(QStringLiteral("SELECT DISTINCT Grup, Type FROM SProductType ORDER BY Grup, Type"));
    while (c.next())
        out << c.text(0) + QLatin1Char(' ') + c.text(1);
    return out;
}

std::optional<Request> findRequest(db::Database& db, const QString& noRq) {
    if (noRq.trimmed().isEmpty()) return std::nullopt;
    Request q;
    q.asRead =
        db::RowAsRead::read(db, QStringLiteral("RequestMatching"), {QStringLiteral("NoRq")}, {noRq.trimmed()},
                            {QStringLiteral("NoRq"), QStringLiteral("Cust_ID"), QStringLiteral("Perusahaan"),
                             QStringLiteral("Jenis"), QStringLiteral("ColorName"),
                             QStringLiteral("SalesName"), QStringLiteral("Date"), QStringLiteral("Status")});
    if (!q.asRead.exists()) return std::nullopt;
    const auto at = [&](const char* column) { return q.asRead.value(QLatin1String(column)); };
    q.noRq = at("NoRq").toString();
    q.custId = at("Cust_ID").toString();
    q.perusahaan = at("Perusahaan").toString();
    q.jenis = at("Jenis").toString();
    q.colorName = at("ColorName").toString();
    q.salesName = at("SalesName").toString();
    q.date = at("Date").toDateTime();
    q.status = at("Status").toInt();
    return q;
}

std::optional<Prefix> prefixOf(db::Database& db, const QString& custId) {
    if (custId.trimmed().isEmpty()) return std::nullopt;
    const db::Result r =
        db.query(QStringLiteral("SELECT Kodecol, MidCol FROM MatchingKodeCol WHERE Cust_ID = ? "
                                "ORDER BY Kodecol, MidCol LIMIT 1"),
                 {custId.trimmed()});
    if (r.empty()) return std::nullopt;
    return Prefix{r.at(0, 0).toString(), r.at(0, 1).toString()};
}

void savePrefix(db::Database& db, const PrefixInput& in) {
    const QString code = in.custId.trimmed();
    if (code.isEmpty()) throw Refused(kChooseCustomer);
    if (in.kodecol.trimmed().isEmpty()) throw Refused(QStringLiteral("Fill in the Color Code."));
    db.transact([&] {
        lockKey(db, QStringLiteral("MatchingKodeCol|") + code);
        if (!customerName(db, code)) throw Refused(kChooseCustomer);
        if (const auto p = prefixOf(db, code))
            throw Refused(
                QStringLiteral("Customer %1 already has the color code %2.").arg(in.custName, p->text()));
        db.exec(QStringLiteral("INSERT INTO MatchingKodeCol (Cust_ID, Perusahaan, Kodecol, MidCol, Col) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {code, in.custName, in.kodecol, in.midCol, in.col});
    });
}

Series colourSeries(const Prefix& p) {
    return {QStringLiteral("MatchingColor"), QStringLiteral("Kode"), p.text(), 3};
}

QString proposedColourNumber(db::Database& db, const Prefix& p) {
    const Series s = colourSeries(p);
    return format(s, std::min<qint64>(nextCounter(db, s), 999));
}

std::optional<QString> colourOfRequest(db::Database& db, const QString& noRq) {
    if (noRq.trimmed().isEmpty()) return std::nullopt;
    const db::Result r =
        db.query(QStringLiteral("SELECT Kode FROM MatchingColor WHERE NoRq = ? ORDER BY Kode LIMIT 1"),
                 {noRq.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.at(0, 0).toString();
}

namespace {

QString colourNumberFor(db::Database& db, const Request& q) {
    const std::optional<Prefix> p = prefixOf(db, q.custId);
    if (!p)
        throw Refused(QStringLiteral("Customer %1 has no color code yet; make it with Master Warna first.")
                          .arg(q.perusahaan.toUpper()));
    return allocate(db, colourSeries(*p),
                    QStringLiteral("All 999 color numbers of %1 are used; nothing is saved.").arg(p->text()));
}

} // namespace

IssuedColour issueColourNumber(db::Database& db, const QString& noRq) {
    return db.transact([&] {
        holdRequest(db, noRq);
        const std::optional<Request> q = findRequest(db, noRq);
        if (!q) throw Refused(kRequestNotFound);
        if (const auto kode = colourOfRequest(db, q->noRq)) return IssuedColour{*kode, true};
        const QString kode = colourNumberFor(db, *q);
        db.exec(
            QStringLiteral(
                "INSERT INTO MatchingColor (Kode, Warna, TglMasukReq, Jenis, NoRq) VALUES (?, ?, ?, ?, ?)"),
            {kode, q->colorName, dateOrNull(q->date.date()), q->jenis, q->noRq});
        return IssuedColour{kode, false};
    });
}

QString saveMatching(db::Database& db, const MatchingInput& in) {
    if (in.lot.trimmed().isEmpty()) throw Refused(QStringLiteral("You must fill WE number ..."));
    const int redyed = redyeings(in.ttlRedyeing);
    std::optional<int> r, g, b;
    if (in.pixel) {
        r = int(*in.pixel & 0xFF);
        g = int((*in.pixel >> 8) & 0xFF);
        b = int((*in.pixel >> 16) & 0xFF);
    }
    const QVariant pixel =
        in.pixel ? QVariant(qlonglong(*in.pixel)) : QVariant(QMetaType(QMetaType::LongLong));
    const db::Params values{in.warna,
                            pixel,
                            intOrNull(r),
                            intOrNull(g),
                            intOrNull(b),
                            dateOrNull(in.tglMasukReq),
                            dateOrNull(in.tglMatch),
                            dateOrNull(in.tglOKMatc),
                            in.jenis,
                            redyed,
                            in.warnaLama,
                            in.fastness,
                            in.lot.trimmed()};
    const QString insert = QStringLiteral(
        "INSERT INTO MatchingColor (Warna, PixelCol, R, G, B, TglMasukReq, TglMatch, TglOKMatc, Jenis, "
        "TtlRedyeing, WarnaLama, Fastness, Lot, Kode, NoRq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    auto withKey = [&](const QString& kode, const QString& noRq) {
        db::Params p = values;
        p.push_back(kode);
        p.push_back(noRq);
        return p;
    };

    if (!in.requestRoad) {
        const QString kode = in.typedKode.trimmed();
        if (kode.isEmpty()) throw Refused(QStringLiteral("Fill in the New Color Code."));
        return db.transact([&] {
            if (db.value(QStringLiteral("SELECT 1 FROM MatchingColor WHERE Kode = ?"), {kode}).isValid())
                throw Refused(QStringLiteral("The color code %1 is already used.").arg(kode));
            db.exec(insert, withKey(kode, QString(QLatin1String(""))));
            return kode;
        });
    }

    return db.transact([&] {
        holdRequest(db, in.reqMatchNum);
        if (in.requestAsRead.isSet()) in.requestAsRead.requireAsRead(db);
        const std::optional<Request> q = findRequest(db, in.reqMatchNum);
        if (!q) throw Refused(kRequestNotFound);
        QString kode;
        if (const auto existing = colourOfRequest(db, q->noRq); existing && !existing->isEmpty()) {
            kode = *existing;
            db::Params p = values;
            p.push_back(kode);
            db.exec(
                QStringLiteral("UPDATE MatchingColor SET Warna = ?, PixelCol = ?, R = ?, G = ?, B = ?, "
                               "TglMasukReq = ?, TglMatch = ?, TglOKMatc = ?, Jenis = ?, TtlRedyeing = ?, "
                               "WarnaLama = ?, Fastness = ?, Lot = ? WHERE Kode = ?"),
                p);
        } else {
            // An old row without a number gives way to a numbered one.
            db.exec(
                QStringLiteral("DELETE FROM MatchingColor WHERE NoRq = ? AND (Kode IS NULL OR Kode = '')"),
                {q->noRq});
            kode = colourNumberFor(db, *q);
            db.exec(insert, withKey(kode, q->noRq));
        }
        db.exec(QStringLiteral("UPDATE RequestMatching SET Status = 1 WHERE NoRq = ?"), {q->noRq});
        return kode;
    });
}

} // namespace lab
