/*
 * Turns the JSON text of a report template into a Template value and stops with a TemplateError at
 * the first thing it refuses. loadTemplate reads the file and reuses an earlier parse of the same
 * bytes, or hands them to parseTemplate. That takes the source, page and font first, then the
 * sections, each of which parses its own elements. The Template under construction is passed down
 * by reference because elements share its font list and hold only an index into it. A "where" text
 * grows on the way down, so a message can name the exact spot.
 */
#include "reports/ReportTemplate.h"

#include "reports/private/ValueFormat_p.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <algorithm>

namespace reports {

// Landscape swaps the two sides whatever they were: A4 gives 297 x 210, and a custom 100 x 50 page
// becomes 50 x 100.
QSizeF Template::pageSizeMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

namespace {

// Being noreturn lets callers go straight on after a failed check, and lets alignment() end
// without a return value. The half-filled Template is dropped as the exception leaves
// parseTemplate.
[[noreturn]] void fail(const QString& what) {
    throw TemplateError(what);
}

// Reuses an equal font (family, size, bold and italic alike) or appends a new one. Entries are
// only ever appended, so indexes already given to elements stay valid.
int fontIndex(Template& t, const FontSpec& f) {
    for (size_t i = 0; i < t.fonts.size(); ++i)
        if (t.fonts[i] == f) return int(i);
    t.fonts.push_back(f);
    return int(t.fonts.size() - 1);
}

// A missing "align", or one that is not a string, arrives here empty and means left.
int alignment(const QString& a, const QString& where) {
    if (a.isEmpty() || a == QLatin1String("left")) return Qt::AlignLeft;
    if (a == QLatin1String("right")) return Qt::AlignRight;
    if (a == QLatin1String("center")) return Qt::AlignHCenter;
    fail(QStringLiteral("%1: align must be left, center or right").arg(where));
}

Element parseElement(Template& t, const QJsonObject& o, const QString& where) {
    Element e;
    const QString type = o.value(QLatin1String("type")).toString();
    static const QHash<QString, Element::Type> types{{QStringLiteral("text"), Element::Type::Text},
                                                     {QStringLiteral("field"), Element::Type::Field},
                                                     {QStringLiteral("sum"), Element::Type::Sum},
                                                     {QStringLiteral("count"), Element::Type::Count},
                                                     {QStringLiteral("average"), Element::Type::Average},
                                                     {QStringLiteral("line"), Element::Type::Line},
                                                     {QStringLiteral("box"), Element::Type::Box},
                                                     {QStringLiteral("barchart"), Element::Type::BarChart}};
    // The match is case-sensitive. A missing type, or an element that is not an object, ends here
    // too, with an empty name in the message.
    if (!types.contains(type)) fail(QStringLiteral("%1: unknown element type \"%2\"").arg(where, type));
    e.type = types.value(type);
    e.rect = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                    o.value(QLatin1String("w")).toDouble(), o.value(QLatin1String("h")).toDouble());
    e.text = o.value(QLatin1String("text")).toString();
    e.field = o.value(QLatin1String("field")).toString();
    e.category = o.value(QLatin1String("category")).toString();
    e.format = o.value(QLatin1String("format")).toString();
    // Each factor must be a JSON string: "0.1" in quotes is accepted, a bare 0.1 is refused. The
    // factor is thus kept as the text written and never passes through a double here.
    for (const QJsonValue f : o.value(QLatin1String("times")).toArray()) {
        if (!f.isString() || f.toString().trimmed().isEmpty())
            fail(QStringLiteral("%1: \"times\" lists columns or numbers").arg(where));
        e.times.push_back(f.toString().trimmed());
    }
    e.align = alignment(o.value(QLatin1String("align")).toString(), where);
    e.lineWidth = o.value(QLatin1String("lineWidth")).toDouble(0.2);
    // Starts from a copy of the template's own font, so an element states only what differs. With
    // a 9 point base, the first element saying just "bold": true adds a 9 point bold font as index
    // 1, and a later one like it gets index 1 again. Bold and italic are not inherited: they are
    // off unless the element sets them.
    FontSpec f = t.fonts.front();
    if (o.contains(QLatin1String("font"))) f.family = o.value(QLatin1String("font")).toString();
    f.size = o.value(QLatin1String("size")).toDouble(f.size);
    f.bold = o.value(QLatin1String("bold")).toBool(false);
    f.italic = o.value(QLatin1String("italic")).toBool(false);
    e.font = fontIndex(t, f);
    // Count is left out because it can do without a field; a bar chart has its own check below, as
    // it needs two names.
    if ((e.type == Element::Type::Field || e.type == Element::Type::Sum ||
         e.type == Element::Type::Average) &&
        e.field.isEmpty())
        fail(QStringLiteral("%1: a %2 element needs \"field\"").arg(where, type));
    if (!e.times.isEmpty() && (e.type != Element::Type::Field || !detail::isNumberFormat(e.format)))
        fail(QStringLiteral("%1: \"times\" belongs to a field with a number format").arg(where));
    if (e.type == Element::Type::BarChart && (e.field.isEmpty() || e.category.isEmpty()))
        fail(QStringLiteral("%1: a barchart needs \"category\" and \"field\"").arg(where));
    return e;
}

// An absent or null section comes back as the default one, with present false and height 0, so the
// page-fit sum in parseTemplate can add it without asking whether it exists.
Section parseSection(Template& t, const QJsonValue& v, const QString& where) {
    Section s;
    if (v.isUndefined() || v.isNull()) return s;
    if (!v.isObject()) fail(QStringLiteral("%1 must be an object").arg(where));
    const QJsonObject o = v.toObject();
    s.present = true;
    s.height = o.value(QLatin1String("height")).toDouble();
    s.newPageAfter = o.value(QLatin1String("newPage")).toBool(false);
    s.suppressed = o.value(QLatin1String("suppress")).toBool(false);
    s.across = o.value(QLatin1String("across")).toInt(1);
    s.acrossStep = o.value(QLatin1String("acrossStep")).toDouble(0);
    if (s.across < 1 || s.across > 50) fail(QStringLiteral("%1: across must be from 1 to 50").arg(where));
    // The step matters only with several records side by side; with a step of 0 they would all
    // land on the same left edge.
    if (s.across > 1 && s.acrossStep <= 0)
        fail(QStringLiteral("%1: across needs acrossStep above 0").arg(where));
    // Holds for a suppressed section as well: once a section is written, it needs a height.
    if (s.height <= 0) fail(QStringLiteral("%1: height must be above 0").arg(where));
    const QJsonArray els = o.value(QLatin1String("elements")).toArray();
    // Elements are counted from 1 in messages, as in "group 2 footer, element 3".
    for (int i = 0; i < els.size(); ++i)
        s.elements.push_back(
            parseElement(t, els[i].toObject(), QStringLiteral("%1, element %2").arg(where).arg(i + 1)));
    return s;
}

} // namespace

Template parseTemplate(const QByteArray& json, const QString& file) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull())
        fail(QStringLiteral("not a template (%1 at character %2)").arg(pe.errorString()).arg(pe.offset));
    if (!doc.isObject()) fail(QStringLiteral("not a template"));
    const QJsonObject root = doc.object();
    Template t;
    t.file = file;
    t.title = root.value(QLatin1String("title")).toString();

    const QJsonObject src = root.value(QLatin1String("source")).toObject();
    // "main" stands in only when the name is absent or not a string; any other unknown name is
    // refused.
    const QString dbName = src.value(QLatin1String("database")).toString(QStringLiteral("main"));
    if (dbName == QLatin1String("main"))
        t.database = Template::Database::Main;
    else if (dbName == QLatin1String("label"))
        t.database = Template::Database::Label;
    else if (dbName == QLatin1String("scratch"))
        t.database = Template::Database::Scratch;
    else
        fail(QStringLiteral("source: database must be main, label or scratch"));
    t.sql = src.value(QLatin1String("sql")).toString().trimmed();
    if (t.sql.isEmpty()) fail(QStringLiteral("source: sql is missing"));
    t.orderBy = src.value(QLatin1String("orderBy")).toString().trimmed();
    const QJsonObject fields = src.value(QLatin1String("fields")).toObject();
    // Keys are stored in lower case because mappedField() looks them up that way. A value that is
    // not a string becomes empty, which ReportQuery::field treats as not mapped.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        t.fields.insert(it.key().toLower(), it.value().toString());
    const QJsonObject formulas = root.value(QLatin1String("formulas")).toObject();
    for (auto it = formulas.begin(); it != formulas.end(); ++it) {
        t.formulas.insert(it.key().toLower(), it.value().toString());
        // The spelling is kept beside the lower-case key: ReportQuery::build names the computed
        // column from it and finds the SQL by its lower-case form.
        t.formulaNames << it.key();
    }

    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    // Giving either side selects a custom size and makes both necessary, since the missing one
    // reads as 0 and is refused.
    if (page.contains(QLatin1String("width")) || page.contains(QLatin1String("height"))) {
        const QSizeF s(page.value(QLatin1String("width")).toDouble(),
                       page.value(QLatin1String("height")).toDouble());
        if (s.width() <= 0 || s.height() <= 0) fail(QStringLiteral("page: width and height must be above 0"));
        // ExactMatch keeps the measurements as given; the default fuzzy match could replace them
        // with a standard size a few points away.
        t.pageSize = QPageSize(s, QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    } else {
        const QString name = page.value(QLatin1String("size")).toString(QStringLiteral("A4"));
        static const QHash<QString, QPageSize::PageSizeId> sizes{
            {QStringLiteral("a3"), QPageSize::A3},       {QStringLiteral("a4"), QPageSize::A4},
            {QStringLiteral("a5"), QPageSize::A5},       {QStringLiteral("letter"), QPageSize::Letter},
            {QStringLiteral("legal"), QPageSize::Legal}, {QStringLiteral("folio"), QPageSize::Folio}};
        if (!sizes.contains(name.toLower()))
            fail(QStringLiteral("page: unknown paper size \"%1\"").arg(name));
        t.pageSize = QPageSize(sizes.value(name.toLower()));
    }
    const QString orient = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    if (orient == QLatin1String("landscape"))
        t.orientation = QPageLayout::Landscape;
    else if (orient != QLatin1String("portrait"))
        fail(QStringLiteral("page: orientation must be portrait or landscape"));
    if (page.contains(QLatin1String("margins"))) {
        const QJsonArray m = page.value(QLatin1String("margins")).toArray();
        if (m.size() != 4) fail(QStringLiteral("page: margins are four numbers (left, top, right, bottom)"));
        t.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    }

    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    FontSpec base;
    base.family = font.value(QLatin1String("family")).toString(QStringLiteral("DejaVu Sans"));
    base.size = font.value(QLatin1String("size")).toDouble(9);
    // Must come before the first parseSection: parseElement copies fonts.front(), which is
    // undefined on an empty vector. It also makes the template's own font index 0.
    t.fonts.push_back(base);

    t.reportHeader =
        parseSection(t, root.value(QLatin1String("reportHeader")), QStringLiteral("reportHeader"));
    t.pageHeader = parseSection(t, root.value(QLatin1String("pageHeader")), QStringLiteral("pageHeader"));
    const QJsonArray groups = root.value(QLatin1String("groups")).toArray();
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonObject g = groups[i].toObject();
        const QString where = QStringLiteral("group %1").arg(i + 1);
        Group grp;
        grp.by = g.value(QLatin1String("by")).toString();
        if (grp.by.isEmpty()) fail(QStringLiteral("%1: \"by\" is missing").arg(where));
        grp.header = parseSection(t, g.value(QLatin1String("header")), where + QStringLiteral(" header"));
        grp.footer = parseSection(t, g.value(QLatin1String("footer")), where + QStringLiteral(" footer"));
        t.groups.push_back(std::move(grp));
    }
    t.detail = parseSection(t, root.value(QLatin1String("detail")), QStringLiteral("detail"));
    t.reportFooter =
        parseSection(t, root.value(QLatin1String("reportFooter")), QStringLiteral("reportFooter"));
    t.pageFooter = parseSection(t, root.value(QLatin1String("pageFooter")), QStringLiteral("pageFooter"));

    // What is left for the body of a page once margins, page header and page footer are taken off.
    // A4 portrait with the default margins, a 20 mm header and a 10 mm footer leaves 297 - 10 - 10
    // - 20 - 10 = 247 mm.
    const QSizeF mm = t.pageSizeMm();
    const double room =
        mm.height() - t.margins.top() - t.margins.bottom() - t.pageHeader.height - t.pageFooter.height;
    double tallest = t.detail.height;
    for (const Group& g : t.groups)
        tallest = std::max({tallest, g.header.height, g.footer.height});
    // With 247 mm of room, a detail of 247 passes and one of 248 fails; the small tolerance keeps
    // rounding in the subtraction from refusing an exact fit.
    if (room <= 0 || tallest > room + 1e-6) fail(QStringLiteral("page: the sections do not fit on the page"));
    return t;
}

// Returns a copy, so a caller may change its Template without touching the kept one. A file that
// fails to parse is not kept and fails again at the next call.
Template loadTemplate(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("the file cannot be opened (%1)").arg(f.errorString()));
    const QByteArray json = f.readAll();
    // A template is parsed once and kept while its file holds the same text: a
    // window prints the same few over and over, and parsing one costs more than a
    // short report. A file edited beside the program is parsed again.
    struct Kept {
        QByteArray json;
        Template t;
    };
    static QMutex lock;
    static QHash<QString, Kept> kept;
    {
        // The inner block releases the lock before parsing. Without it, the second locker below
        // would wait for ever on a mutex this thread already holds, as QMutex is not recursive by
        // default.
        QMutexLocker hold(&lock);
        const auto it = kept.constFind(file);
        if (it != kept.constEnd() && it->json == json) return it->t;
    }
    // Parsed outside the lock, so other threads are not held up. Two threads may parse the same
    // new text at once; the later insert replaces the earlier with an equal result.
    Template t = parseTemplate(json, file);
    QMutexLocker hold(&lock);
    kept.insert(file, {json, t});
    return t;
}

} // namespace reports
