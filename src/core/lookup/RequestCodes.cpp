#include "lookup/RequestCodes.h"

#include <QRegularExpression>
#include <algorithm>

namespace lookup {

namespace {

constexpr const char* kCustomers = "PartyID = '8'";
constexpr const char* kActiveCustomers = "PartyID = '8' AND Status > 0";
constexpr const char* kSuppliers = "PartyID = '9'";

RequestCode code(int c, const char* box, Cut cut, int chars = 0) {
    RequestCode r;
    r.code = c;
    r.box = box;
    r.cut = cut;
    r.chars = chars;
    return r;
}
RequestCode first(int c, const char* box, int chars) {
    return code(c, box, Cut::FirstChars, chars);
}
RequestCode codePartInto(int c, const char* box, const char* where = "", const char* orderBy = "") {
    RequestCode r = code(c, box, Cut::CodePart);
    r.where = where;
    r.orderBy = orderBy;
    return r;
}

std::vector<RequestCode> buildTable() {
    std::vector<RequestCode> t;
    // Products of thread types: a fixed list over the part types.
    RequestCode r1 = code(1, "TxtProductID", Cut::CodePartTrim);
    r1.from = "(Dpart INNER JOIN SProduct ON Dpart.Type = SProduct.Type)";
    r1.select = "SProduct.ProductID, SProduct.Name";
    r1.where = "Dpart.Type = 1";
    t.push_back(r1);
    t.push_back(codePartInto(2, "TxtSupp"));
    t.push_back(codePartInto(3, "TxtKDProduk"));
    RequestCode r4 = first(4, "TxtCust", 6);
    r4.orderBy = "Perusahaan ASC";
    t.push_back(r4);
    // Goods receipts: printed one after the other, nothing written back.
    RequestCode r5 = first(5, "", 10);
    r5.distinct = true;
    r5.orderBy = "Nomor ASC";
    r5.prints = true;
    t.push_back(r5);
    t.push_back(codePartInto(11, "TxtKd_Cust_Priroritas", kActiveCustomers));
    RequestCode r21 = first(21, "TxtProductID", 8);
    r21.flag = "EditProductFeature";
    t.push_back(r21);
    RequestCode r22 = first(22, "TXtPartID", 6);
    r22.flag = "EditProductFeature";
    t.push_back(r22);
    // Work-effort, standard and requirement windows of the older scheme.
    for (int c : {31, 41})
        t.push_back(first(c, "TxtWorkType", 1));
    for (int c : {33, 43})
        t.push_back(first(c, "TxtAssWorkID", 6));
    for (int c : {34, 44})
        t.push_back(first(c, "TxtAssTypeOf", 1));
    t.push_back(first(51, "TxtFixedAss", 6));
    t.push_back(first(52, "TXtPartID", 6));
    t.push_back(code(53, "TxtSkillTypeID", Cut::CodePartTrim)); // skill types of the skill standards
    for (int c : {61, 71})
        t.push_back(first(c, "TxtType", 1));
    t.push_back(first(62, "TxtProductID", 6));
    t.push_back(first(72, "TxtProductID", 7));
    for (int c : {63, 73})
        t.push_back(first(c, "TxtFixedAssetID", 6));
    for (int c : {64, 74})
        t.push_back(first(c, "TxtDeliverableID", 6));
    t.push_back(first(81, "TXtPartID", 6));
    t.push_back(first(82, "TxtFacID", 6));
    t.push_back(first(91, "TxtAssignTo", 6));
    t.push_back(first(92, "TxtType", 1));
    t.push_back(first(93, "TxtInvAss", 6));
    t.push_back(first(94, "TxtInvProd", 6));
    t.push_back(first(95, "TxtFixedAsset", 6));
    // Work-effort assignment, type, inventory items and machines of the planning and stage windows.
    t.push_back(first(101, "TxtAssignTo", 6));
    t.push_back(first(102, "TxtType", 1));
    t.push_back(first(103, "TxtInvAss", 6));
    t.push_back(first(104, "TxtInvProd", 6));
    t.push_back(first(105, "TxtFixedAsset", 6));
    RequestCode r110 = first(110, "TxtOrderID", 6);
    r110.where = "Type = '0'";
    r110.groupBy = "OrderID";
    t.push_back(r110);
    RequestCode r111 = r110;
    r111.code = 111;
    r111.where = "Type = '1'";
    t.push_back(r111);
    t.push_back(codePartInto(112, "TxtSupplier", kSuppliers));
    t.push_back(codePartInto(113, "TxtSupplier", kActiveCustomers));
    t.push_back(codePartInto(114, "Txt_KdCust"));
    t.push_back(first(120, "Combo1", 6));
    t.push_back(first(130, "TxtType", 1));
    t.push_back(first(131, "TxtLotID", 6));
    t.push_back(first(132, "TxtContainerID", 6));
    t.push_back(first(133, "TxtFacilityID", 6));
    t.push_back(first(134, "TxtPartID", 6));
    t.push_back(first(140, "TxtInvID", 6));
    // A product code is longer than six characters: the whole code goes back.
    t.push_back(codePartInto(150, "TxtProdID"));
    t.push_back(first(151, "TxtOrgID", 6));
    t.push_back(first(152, "TxtRatingTypeID", 1));
    t.push_back(first(153, "TxtPreferenceTypeID", 1));
    t.push_back(first(160, "TxtForPartID", 6));
    t.push_back(first(161, "TxtInPartID", 6));
    t.push_back(first(170, "TxtFixedAss", 3));
    t.push_back(codePartInto(171, "TxtFixedAss"));
    t.push_back(codePartInto(172, "TxtFixedAss"));
    // Code-list entries, one column.
    RequestCode r173 = code(173, "TxtGroup", Cut::TrimmedLine);
    r173.distinct = true;
    r173.oneColumn = true;
    r173.where = "PC = 1 AND Kode <> 'PRD'";
    r173.orderBy = "=";
    t.push_back(r173);
    RequestCode r174 = r173;
    r174.code = 174;
    r174.box = "TxtJenis";
    r174.distinct = false;
    t.push_back(r174);
    RequestCode r175 = code(175, "TxtMaterial", Cut::TrimmedLine);
    r175.oneColumn = true;
    r175.where = "MTRL = 1";
    r175.orderBy = "=";
    t.push_back(r175);
    RequestCode r176 = r175;
    r176.code = 176;
    t.push_back(r176);
    t.push_back(codePartInto(180, "TxtSupp", kSuppliers));
    t.push_back(codePartInto(190, "TxtCustID", kActiveCustomers));
    t.push_back(first(200, "TxtGroup", 4));
    t.push_back(first(210, "TxtWilayah", 2));
    RequestCode r220 = codePartInto(220, "", kCustomers);
    r220.variable = "Kodecust";
    r220.flag = "FindRecord";
    t.push_back(r220);
    t.push_back(codePartInto(230, "TxtSupplier", kActiveCustomers));
    t.push_back(codePartInto(240, "TxtCustID", kCustomers));
    RequestCode r241 = first(241, "TxtJenis", 2);
    r241.orderBy = "KD_Jenis ASC";
    t.push_back(r241);
    t.push_back(codePartInto(242, "TxtCustID", "", "Perusahaan ASC"));
    t.push_back(codePartInto(243, "TxtKdCust", kActiveCustomers, "Perusahaan ASC"));
    t.push_back(codePartInto(244, "TxtSupplier", kActiveCustomers, "Perusahaan ASC"));
    t.push_back(codePartInto(246, "TxtCustID", kActiveCustomers, "Perusahaan ASC"));
    // Product names: the index is three characters wide, the name follows it.
    RequestCode r247 = code(247, "TxtName", Cut::Description50);
    r247.distinct = true;
    r247.where = "Kode = 'PRD' AND PC = 1";
    r247.orderBy = "=";
    t.push_back(r247);
    RequestCode r248 = code(248, "TxtInvoice", Cut::Line50);
    r248.distinct = true;
    r248.oneColumn = true;
    r248.where = "nofaktur LIKE '07%'";
    r248.orderBy = "=";
    t.push_back(r248);
    t.push_back(codePartInto(250, "TxtSupplier"));
    RequestCode r260 = codePartInto(260, "");
    r260.variable = "KodeBarang";
    t.push_back(r260);
    t.push_back(codePartInto(270, "TxtJenis"));
    std::sort(t.begin(), t.end(), [](const RequestCode& a, const RequestCode& b) { return a.code < b.code; });
    return t;
}

// The column a condition term tests: its leading name ("Status > 0" -> "Status").
QString termColumn(const QString& term) {
    static const QRegularExpression lead(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)"));
    const auto m = lead.match(term);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool hasColumn(const QStringList& columns, const QString& name) {
    if (columns.isEmpty() || name.contains(QLatin1Char('.'))) return true; // unknown or another table's
    return columns.contains(name, Qt::CaseInsensitive);
}

} // namespace

const std::vector<RequestCode>& requestCodes() {
    static const std::vector<RequestCode> table = buildTable();
    return table;
}

const RequestCode* findRequest(int c) {
    const auto& t = requestCodes();
    const auto it =
        std::lower_bound(t.begin(), t.end(), c, [](const RequestCode& r, int v) { return r.code < v; });
    return it != t.end() && it->code == c ? &*it : nullptr;
}

QString codePart(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.left(tab);
}

QString cutLine(const RequestCode& r, const QString& line) {
    switch (r.cut) {
    case Cut::CodePart:
        return codePart(line);
    case Cut::CodePartTrim:
        return codePart(line).trimmed();
    case Cut::FirstChars:
        // Only the code: a short code never drags the tab and the description along.
        return codePart(line).left(r.chars);
    case Cut::TrimmedLine:
        return line.trimmed();
    case Cut::Description50: {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        return (tab < 0 ? line : line.mid(tab + 1)).left(50);
    }
    case Cut::Line50:
        return line.left(50);
    }
    return {};
}

bool isPlainName(const QString& name) {
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return plain.match(name).hasMatch();
}

FilterCondition filterCondition(const QString& column, const QString& text) {
    FilterCondition c;
    if (!isPlainName(column)) return c;
    c.valid = true;
    if (text.contains(QChar(0))) {
        // Engines read a bound pattern only up to a NUL, so "%a\0" would be "%a" or "%":
        // say plainly that nothing matches.
        c.sql = QStringLiteral("1 = 0");
    } else if (text.isEmpty()) {
        // Every value holds the empty text: the condition is that there is one. A
        // pattern's share of the rows is the server's guess (PostgreSQL takes one row in
        // two hundred for a citext column), and on that guess a list read by key ranges
        // would sort what is left of the table for each range instead of following the
        // key's index.
        c.sql = column + QStringLiteral(" IS NOT NULL");
    } else {
        c.sql = column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        c.params.push_back(db::likeContains(text));
    }
    return c;
}

ListQuery listQuery(const RequestCode* r, const QString& table, const QString& fields, Filter filter,
                    const QString& text, const QStringList& tableColumns) {
    ListQuery q;
    const QStringList cols = fields.split(QLatin1Char(','));
    if (!isPlainName(table)) return q;
    for (const QString& c : cols)
        if (!isPlainName(c)) return q;
    const bool oneColumn = cols.size() == 1 || (r && r->oneColumn);
    const QString codeColumn = cols.first();
    const QString descColumn = oneColumn ? codeColumn : cols.mid(1).join(QLatin1Char(','));
    const bool fixed = r && *r->from;

    QStringList where;
    if (r && *r->where)
        for (const QString& term : QString::fromLatin1(r->where).split(QStringLiteral(" AND ")))
            if (hasColumn(tableColumns, termColumn(term))) where << term;
    // Filters name the asker's columns; with a fixed table expression they belong to StrTabel.
    const QString qual = fixed ? table + QLatin1Char('.') : QString();
    if (filter != Filter::None) {
        const FilterCondition c =
            filterCondition(qual + (filter == Filter::Code ? codeColumn : descColumn), text);
        if (!c.valid) return q;
        where << c.sql;
        q.params.insert(q.params.end(), c.params.begin(), c.params.end());
    }
    if (filter == Filter::Description) {
        // Only active rows; the goods receipts have no Status.
        if (!(r && r->prints) && tableColumns.contains(QStringLiteral("Status"), Qt::CaseInsensitive))
            where << qual + QStringLiteral("Status > 0");
    }

    const QString selected =
        fixed && *r->select ? QString::fromLatin1(r->select) : cols.join(QStringLiteral(", "));
    QString from = QStringLiteral(" FROM ") + (fixed ? QString::fromLatin1(r->from) : table);
    if (!where.isEmpty()) from += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (r && *r->groupBy) from += QStringLiteral(" GROUP BY ") + QString::fromLatin1(r->groupBy);
    const QString distinct = r && r->distinct ? QStringLiteral("DISTINCT ") : QString();
    const QString order = r ? QString::fromLatin1(r->orderBy) : QString();
    // The column the list orders by, when it is not the first listed one.
    QString orderColumn;
    QString sql = QStringLiteral("SELECT ") + distinct + selected + from;
    if (order.isEmpty())
        sql += QStringLiteral(" ORDER BY 1");
    else if (order == QLatin1String("="))
        sql += QStringLiteral(" ORDER BY ") + cols.join(QStringLiteral(", "));
    else if (r->distinct && !cols.contains(termColumn(order), Qt::CaseInsensitive))
        sql += QStringLiteral(" ORDER BY 1"); // a distinct list orders by what it lists
    else {
        sql += QStringLiteral(" ORDER BY ") + order;
        orderColumn = termColumn(order);
    }
    // The first list shows at most 100 rows; a filter and a distinct list show all.
    if (filter == Filter::None && !(r && r->distinct)) {
        sql += QStringLiteral(" LIMIT 100");
        q.limit = 100;
    }
    q.sql = sql;

    // Read by ranges: the listed columns named by their places, the order's own
    // column after them when it is not listed.
    QStringList items = selected.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i)
        items[i] = items[i].trimmed();
    QStringList named;
    for (int i = 0; i < items.size(); ++i)
        named << items[i] + QStringLiteral(" AS c") + QString::number(i);
    const auto listedAt = [&](const QString& column) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].compare(column, Qt::CaseInsensitive) == 0 ||
                items[i].section(QLatin1Char('.'), -1).compare(column, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (!orderColumn.isEmpty()) {
        int at = listedAt(orderColumn);
        if (at < 0) {
            at = int(named.size());
            named << orderColumn + QStringLiteral(" AS c") + QString::number(at);
        }
        q.keys << QStringLiteral("c%1").arg(at);
    }
    for (int i = 0; i < items.size(); ++i)
        if (!q.keys.contains(QStringLiteral("c%1").arg(i))) q.keys << QStringLiteral("c%1").arg(i);
    if (!fixed && !(r && *r->groupBy)) {
        const int at = q.keys.first().mid(1).toInt();
        const QString column = at < items.size() ? items[at] : orderColumn;
        if (isPlainName(column)) q.keyColumn = column;
    }
    q.rows = QStringLiteral("SELECT ") + distinct + named.join(QStringLiteral(", ")) + from;
    q.oneColumn = oneColumn;
    q.valid = true;
    return q;
}

} // namespace lookup
