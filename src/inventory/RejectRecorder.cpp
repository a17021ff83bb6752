#include "inventory/RejectRecorder.h"

namespace inventory {

std::optional<RejectSeries> rejectSeries(const QString& level) {
    static const struct {
        const char* level;
        const char* prefix;
        const char* name;
    } kSeries[] = {
        {"2", "AR", "Rejected Product From DYEING"},
        {"3", "BR", "Rejected Product From WENDING"},
        {"4", "CR", "Rejected Product From INSPECTION"},
        {"5", "DR", "Rejected Product From WAREHOUSE"},
    };
    for (const auto& s : kSeries)
        if (level == QLatin1String(s.level))
            return RejectSeries{QString::fromLatin1(s.prefix), QString::fromLatin1(s.name),
                                level == QLatin1String("2") ? QStringLiteral("CHIS")
                                                            : QStringLiteral("Cones")};
    return std::nullopt;
}

db::NumberSeries rejectNumberSeries(const QString& prefix) {
    db::NumberSeries s;
    s.table = QStringLiteral("SProduct");
    s.column = QStringLiteral("ProductID");
    s.prefix = prefix;
    s.width = 5;
    return s;
}

QString recordReject(db::Database& db, const RejectEntry& e) {
    const auto series = rejectSeries(e.level);
    if (!series)
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("No reject series for the rights level \"%1\"").arg(e.level));
    return db.transact([&] {
        const QString id = db::NumberAllocator::next(db, rejectNumberSeries(series->prefix));
        db.exec(QStringLiteral(
                    "INSERT INTO SProduct (ProductID, Type, Name, IntroDate, Satuan, Quantity, PartID) "
                    "VALUES (?, 4, ?, ?, ?, ?, ?)"),
                {id, series->name, e.now, series->unit, e.quantity, e.productId});
        db.exec(
            QStringLiteral("INSERT INTO SInventoryItemVariance (PhysicalInventoryDate, ReasonID, ProductID, "
                           "Quantity, Comment, ForProductID, FromWE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {e.date, e.reasonId, e.productId, e.quantity, e.comment, id, e.workEffort});
        return id;
    });
}

QStringList reasonDescriptions(db::Database& db) {
    const db::Result r = db.query(QStringLiteral("SELECT Description FROM SReason"));
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}

std::optional<QString> reasonIdOf(db::Database& db, const QString& description) {
    const QVariant v =
        db.value(QStringLiteral("SELECT ReasonID FROM SReason WHERE Description = ? ORDER BY ReasonID"),
                 {description});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

} // namespace inventory
