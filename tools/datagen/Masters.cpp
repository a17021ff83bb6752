// The master data of a generated year: the code lists it reads, its customers
// and their groups, its thread products, areas and machines, and the demo's
// users, written before the first posting.
#include "private/Generator_p.h"

#include "SiteCodes.h"
#include "admin/Users.h"
#include "exchange/DyeingLotFile.h"
#include "masterdata/ProductRules.h"
#include "masterdata/Products.h"

#include <QSet>

namespace datagen::detail {

namespace {

struct Area {
    const char* code;
    const char* city;
};
const Area kAreas[] = {{"01", "JAKARTA"}, {"02", "BANDUNG"},   {"03", "SEMARANG"}, {"04", "SURABAYA"},
                       {"05", "MEDAN"},   {"06", "TANGERANG"}, {"07", "BEKASI"},   {"08", "SOLO"}};
// The code the sales reports read as every area, and the area of the overseas buyers.
const Area kAllAreas = {"00", "SEMUA WILAYAH"};
const Area kExportArea = {"09", "EKSPOR"};
const char* const kWords[] = {"SINAR",  "MAJU",     "JAYA",    "ABADI", "MULIA",     "SENTOSA", "BERKAH",
                              "CAHAYA", "GEMILANG", "MAKMUR",  "SURYA", "BINTANG",   "MITRA",   "KARYA",
                              "INDAH",  "PERKASA",  "LESTARI", "PRIMA", "SEJAHTERA", "UTAMA"};
const char* const kTrades[] = {"GARMINDO", "TEKSTIL", "KONVEKSI", "APPAREL", "FASHION", "BUSANA", "SANDANG"};
const char* const kWarna[] = {"Black", "Blue",   "Brown", "Cream",  "Gray",  "Green",
                              "Navy",  "Orange", "Red",   "Violet", "White", "Yellow"};

// Con codes: the ones whose dyeing report passes the winding stage over are rarer.
struct ConCode {
    const char* code;
    double weight;
};
const ConCode kConCodes[] = {{"02", 3},   {"05", 3},   {"20", 3},   {"25", 3},   {"50", 3},   {"60", 3},
                             {"01", 0.5}, {"33", 0.5}, {"34", 0.3}, {"41", 0.3}, {"16", 0.3}, {"17", 0.3},
                             {"70", 0.3}, {"86", 0.3}, {"10", 0.3}, {"88", 0.3}};
// Lengths in metres, as the lot file's length rules read them. A product id
// holds the length's code, so the short spools (500 and 350 metres, whose codes
// would make the id longer than the order line takes) come only in special
// colours, whose ids hold none.
struct Length {
    const char* panjang;
    double weight;
    int beratFrom, beratTo; // grams per cone
    bool specialOnly;
};
const Length kLengths[] = {{"5000", 40, 110, 150, false}, {"10000", 22, 220, 300, false},
                           {"3000", 16, 65, 90, false},   {"12000", 10, 260, 360, false},
                           {"500", 7, 11, 16, true},      {"350", 5, 8, 12, true}};
// Colours matched for one customer, past the colour card: the product's colour
// is "996" (special) and its id holds the colour's own number.
constexpr double kSpecialColourShare = 0.2;

// A product's id as the factory builds it, and as a dyeing lot of an ordinary
// colour brings it back into planning: the kind's digit, the ConID, the colour
// of three digits and the length's code of two, the ConID second and third as
// the stage routes read it. A special colour's id is the ConID and the colour's
// number padded with zeros to six. Eight characters either way.
QString productIdOf(const QString& kind, const QString& conId, const QString& colour,
                    const QString& panjang) {
    const QString length = exchange::lengthCode(panjang).value_or(QString());
    return QString::number(exchange::threadKindCode(kind).value_or(0)) + conId + colour +
           (length.size() == 1 ? length + QLatin1Char('0') : length);
}
QString specialProductIdOf(const QString& conId, int colourNumber) {
    return conId + QStringLiteral("%1").arg(colourNumber, 6, 10, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------- planning

void Generator::readCodes() {
    const auto codes = [&](const char* grup) {
        std::vector<QString> out;
        const db::Result c =
            db_.query("SELECT Kode FROM Code WHERE Grup = ? ORDER BY Kode", {QString::fromLatin1(grup)});
        for (int i = 0; i < c.size(); ++i)
            out.push_back(c.at(i, 0).toString());
        return out;
    };
    bClassCodes_ = codes("BCLASS");
    rewindCodes_ = codes("REWIND");
    wasteCodes_ = codes("WASTE");
    const db::Result m = db_.query("SELECT Keterangan FROM Code WHERE Grup = 'MTRL' ORDER BY Kode");
    for (int i = 0; i < m.size(); ++i)
        materials_.push_back(m.at(i, 0).toString());
    if (materials_.empty()) materials_ = {QStringLiteral("Polyester Spun")};
}

void Generator::planMasterData() {
    const int groupCount = std::clamp(v_.customers / 20, 2, 999);
    const auto taxNumber = [&] {
        return QStringLiteral("0%1.%2.%3.%4-%5.000")
            .arg(rng_.between(1, 9))
            .arg(rng_.between(100, 999))
            .arg(rng_.between(100, 999))
            .arg(rng_.between(1, 9))
            .arg(rng_.between(100, 999));
    };
    for (int g = 0; g < groupCount; ++g) {
        Group gr;
        gr.code = QStringLiteral("G%1").arg(g + 1, 3, 10, QLatin1Char('0'));
        gr.name =
            QStringLiteral("GRUP %1 %2").arg(QLatin1String(kWords[rng_.index(std::size(kWords))])).arg(g + 1);
        // Groups without a tax number get simplified invoices.
        if (!rng_.chance(0.2)) gr.npwp = taxNumber();
        groups_.push_back(gr);
    }
    // Most groups have a tax number; a small sample still has groups with and without one.
    if (std::all_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.npwp.isEmpty(); }))
        groups_.front().npwp = taxNumber();
    else if (std::none_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.npwp.isEmpty(); }))
        groups_.back().npwp.clear();
    for (int c = 0; c < v_.customers; ++c) {
        Customer cu;
        const QString w1 = QLatin1String(kWords[rng_.index(std::size(kWords))]);
        const QString w2 = QLatin1String(kWords[rng_.index(std::size(kWords))]);
        cu.company =
            QStringLiteral("PT %1 %2 %3").arg(w1, w2, QLatin1String(kTrades[rng_.index(std::size(kTrades))]));
        cu.kdCust = w1.left(2) + QStringLiteral("%1").arg(c + 1, 4, 10, QLatin1Char('0'));
        const Area& a = kAreas[rng_.index(std::size(kAreas))];
        cu.area = QLatin1String(a.code);
        cu.city = QLatin1String(a.city);
        cu.group = int(rng_.index(groups_.size()));
        cu.npwp = groups_[size_t(cu.group)].npwp.isEmpty() ? QString() : taxNumber();
        // A few customers are retired: they stay in the master but order nothing.
        cu.status = c > 0 && rng_.chance(0.05) ? 0 : rng_.between(1, 3);
        cu.usd = rng_.chance(0.1);
        customers_.push_back(cu);
    }
    // Groups with a tax number and groups without have customers billed in US
    // dollars; in a small sample where chance gave a kind none, its first
    // customer who orders is.
    for (bool taxed : {true, false}) {
        const auto ofKind = [&](const Customer& c) {
            return c.status > 0 && groups_[size_t(c.group)].npwp.isEmpty() != taxed;
        };
        if (std::none_of(customers_.begin(), customers_.end(),
                         [&](const Customer& c) { return ofKind(c) && c.usd; }))
            for (Customer& c : customers_)
                if (ofKind(c)) {
                    c.usd = true;
                    break;
                }
    }

    std::vector<double> conWeights;
    for (const auto& c : kConCodes)
        conWeights.push_back(c.weight);
    const Weighted conPick(conWeights);
    std::vector<double> kindWeights, lengthWeights, ordinaryLengthWeights;
    for (const auto& k : kThreadKinds)
        kindWeights.push_back(k.weight);
    for (const auto& l : kLengths) {
        lengthWeights.push_back(l.weight);
        ordinaryLengthWeights.push_back(l.specialOnly ? 0.0 : l.weight);
    }
    const Weighted kindPick(kindWeights), lengthPick(lengthWeights),
        ordinaryLengthPick(ordinaryLengthWeights);
    QSet<QString> ids;
    for (int p = 0; p < v_.products; ++p) {
        Product pr;
        const ThreadKind* kind = nullptr;
        const Length* len = nullptr;
        do {
            kind = &kThreadKinds[kindPick.pick(rng_)];
            pr.conId = QLatin1String(kConCodes[conPick.pick(rng_)].code);
            if (rng_.chance(kSpecialColourShare)) {
                len = &kLengths[lengthPick.pick(rng_)];
                pr.color = kSpecialColour;
                pr.id = specialProductIdOf(pr.conId, rng_.between(1000, 99999));
            } else {
                len = &kLengths[ordinaryLengthPick.pick(rng_)];
                // Black and white are the colours ordered most.
                const double c = rng_.real(0, 1);
                pr.color = QString::number(c < 0.1 ? 998 : c < 0.18 ? 999 : rng_.between(101, 995));
                pr.id =
                    productIdOf(QLatin1String(kind->name), pr.conId, pr.color, QLatin1String(len->panjang));
            }
        } while (ids.contains(pr.id));
        ids.insert(pr.id);
        pr.kind = QLatin1String(kind->name);
        pr.count = QLatin1String(kCounts[rng_.index(std::size(kCounts))].count);
        pr.name = QLatin1String(kind->productName);
        pr.panjang = QLatin1String(len->panjang);
        const int shade = pr.color == kSpecialColour ? int(rng_.index(std::size(kWarna))) : pr.color.toInt();
        pr.warna = pr.color == QLatin1String("998")   ? QStringLiteral("Black")
                   : pr.color == QLatin1String("999") ? QStringLiteral("White")
                                                      : QLatin1String(kWarna[shade % int(std::size(kWarna))]);
        pr.fastNes = rng_.chance(0.7) ? QStringLiteral("STANDARD") : QStringLiteral("HIGH");
        pr.berat = rng_.between(len->beratFrom, len->beratTo);
        pr.chis = 50.0 * rng_.between(20, 28);
        pr.boxK = rng_.between(300, 500);
        pr.boxB = rng_.between(1000, 2000);
        pr.perBoxB = 10.0 * rng_.between(10, 30);
        pr.safety = 10.0 * rng_.between(0, 30);
        pr.price = 50.0 * std::round(pr.berat * rng_.real(55, 85) / 50.0);
        products_.push_back(pr);
    }
}

void Generator::writeMasterData() {
    const QString masterPhase = QStringLiteral("Customers and products");
    const qint64 total = qint64(customers_.size() + products_.size());
    say(masterPhase, 0, total);
    const auto addArea = [&](const Area& a) {
        if (!db_.value("SELECT 1 FROM Wilayah WHERE KdWil = ?", {QLatin1String(a.code)}).isValid())
            db_.exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES (?, ?)",
                     {QLatin1String(a.code), QLatin1String(a.city)});
    };
    db_.transact([&] {
        writeDemoUsers(db_);
        for (const Area& a : kAreas)
            addArea(a);
        addArea(kAllAreas);
        addArea(kExportArea);
        // The product master's thread types: each kind is a group, its counts the
        // types in it, each count with its item code; and the product names its look-up offers.
        for (size_t i = 0; i < std::size(kThreadKinds); ++i) {
            const ThreadKind& k = kThreadKinds[i];
            const QString kind = QLatin1String(k.name), name = QLatin1String(k.productName);
            for (size_t c = 0; c < std::size(kCounts); ++c) {
                const QString count = QLatin1String(kCounts[c].count);
                if (!db_.value("SELECT 1 FROM Code WHERE Grup = ? AND Kode = ? AND PC = 1", {kind, count})
                         .isValid())
                    db_.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC) VALUES (?, ?, ?, ?, 1)",
                             {kind, count, QLatin1String(kCounts[c].itemCode), int(c) + 1});
            }
            if (!db_.value("SELECT 1 FROM Code WHERE Kode = 'PRD' AND PC = 1 AND Keterangan = ?", {name})
                     .isValid())
                db_.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC) VALUES ('PRD', 'PRD', ?, ?, 1)",
                         {name, 111 + int(i)});
        }
        for (const Group& g : groups_)
            if (!db_.value("SELECT 1 FROM Grup WHERE KodeGrp = ?", {g.code}).isValid())
                db_.exec("INSERT INTO Grup (KodeGrp, Grp, Npwp, Kota) VALUES (?, ?, ?, ?)",
                         {g.code, g.name, g.npwp, QStringLiteral("JAKARTA")});
        for (const QString& m : machines_)
            if (!db_.value("SELECT 1 FROM SFixedAsset WHERE FixedAssetID = ?", {m}).isValid())
                db_.exec(
                    "INSERT INTO SFixedAsset (FixedAssetID, Type, Name, ProductionCapacity, Description) "
                    "VALUES (?, 'DYEING', ?, ?, ?)",
                    {m, QStringLiteral("Mesin celup %1").arg(m), 10.0 * rng_.between(30, 120),
                     QStringLiteral("Mesin celup %1").arg(m)});
        for (Customer& c : customers_) {
            const Group& g = groups_[size_t(c.group)];
            db_.exec(
                "INSERT INTO SPartyDetail (PartyID, Type, NPWP, Perusahaan, ContactPerson, Alamat, Kota, "
                "KodePos, Telpon, KD_Cust, AR, Kd_Wil, Kd_Grup, NPWPGrup, Status) "
                "VALUES ('8', 2, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
                {c.npwp, c.company,
                 QStringLiteral("BPK %1").arg(QLatin1String(kWords[rng_.index(std::size(kWords))])),
                 QStringLiteral("JL. %1 NO. %2")
                     .arg(QLatin1String(kWords[rng_.index(std::size(kWords))]))
                     .arg(rng_.between(1, 200)),
                 c.city, QString::number(rng_.between(10000, 99999)),
                 QStringLiteral("021-%1").arg(rng_.between(1000000, 9999999)), c.kdCust, c.area, g.code,
                 g.npwp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), c.status});
            ++made_.made.customers;
        }
        writeExportBuyers(db_, QLatin1String(kExportArea.code));
        QStringList kinds;
        for (const ThreadKind& k : kThreadKinds)
            kinds << QLatin1String(k.name);
        writeSiteCodes(db_, QStringList(machines_.begin(), machines_.end()), kinds, o_.from);
        say(masterPhase, made_.made.customers, total);
        const QDateTime entered(o_.from.addDays(-30), QTime(9, 0));
        for (const Product& p : products_) {
            // What the product master gives a new product from its count and group.
            const std::optional<QString> kodeVur = masterdata::kodeVur(db_, p.count, p.kind);
            if (!kodeVur)
                throw std::runtime_error(("the code list holds no thread type " + p.count).toStdString());
            const qint64 feature = masterdata::nextProductFeatureId(db_);
            db_.exec(
                "INSERT INTO SProduct (ProductID, Type, ProductFeatureID, BahanBarang, Name, Satuan, Coun, "
                "FastNes, InMastDate, Grup, jenis, Panjang, Chis, Berat, QtyPerBoxB, KodeVUR, ConID, Color, "
                "UserEntry, EksIm, SavetyStock, Warna, BoxK, BoxB, ColPalma, ItemCodeAcrd) "
                "VALUES (?, 1, ?, 'POLYESTER', ?, 'Cones', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN', 0, "
                "?, "
                "?, ?, ?, ?, '-')",
                {p.id,      feature, p.name,  p.count.section(QLatin1Char('/'), 0, 0),
                 p.fastNes, entered, p.kind,  p.count,
                 p.panjang, p.chis,  p.berat, p.perBoxB,
                 *kodeVur,  p.conId, p.color, p.safety,
                 p.warna,   p.boxK,  p.boxB,  masterdata::labelColour(QString(), p.color)});
            // The stock counted at the start of the period, as the warehouse types it.
            stock_.setStock(p.id, p.opening);
            if (++made_.made.products % 1000 == 0)
                say(masterPhase, made_.made.customers + made_.made.products, total);
        }
    });
    say(masterPhase, total, total);
}

} // namespace datagen::detail

namespace datagen {

using namespace detail;

LongestValues longestValues() {
    const auto longest = [](const auto& names, auto name) {
        QString best;
        for (const auto& n : names)
            if (QLatin1String(name(n)).size() > best.size()) best = QLatin1String(name(n));
        return best;
    };
    const auto self = [](const char* n) { return n; };
    const QString word = longest(kWords, self);
    LongestValues v;
    v.company = QStringLiteral("PT %1 %1 %2").arg(word, longest(kTrades, self));
    v.contact = QStringLiteral("BPK %1").arg(word);
    v.address = QStringLiteral("JL. %1 NO. 200").arg(word);
    v.productName = longest(kThreadKinds, [](const ThreadKind& k) { return k.productName; });
    v.supplierCompany = longestSupplierCompany();
    v.goodsName = longestGoodsName();
    return v;
}

void writeDemoUsers(db::Database& db) {
    db.transact([&] {
        // Through the user store, as the user editor adds them; a site that has them already keeps its own.
        for (const DemoUser& u : kDemoUsers) {
            const QString id = QLatin1String(u.id), password = id.toLower();
            if (core::admin::addUser(db, id, password, password, QLatin1String(u.division)) !=
                    core::admin::UserSave::Saved ||
                !*u.status)
                continue;
            db.exec("UPDATE TblUser SET Status = ? WHERE UserID = ?", {QLatin1String(u.status), id});
        }
    });
}

} // namespace datagen
