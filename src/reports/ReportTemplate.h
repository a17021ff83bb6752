#pragma once
// A report template: a JSON file beside the program (docs/REPORTS.md describes
// it) that names its data, the fields a selection formula may use, and how the
// rows are laid out on paper. Lengths are millimetres, font sizes points.
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace reports {

// A failure with the words the user is shown.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(QString message)
        : std::runtime_error(message.toStdString()), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A template that cannot be used, and why.
class TemplateError : public MessageError {
public:
    using MessageError::MessageError;
};

struct Element {
    enum class Type { Text, Field, Sum, Count, Average, Line, Box, BarChart };
    Type type = Type::Text;
    QRectF rect;       // within its section
    QString text;      // Text: with {Column}, {@formula}, {PageNumber}, {PageCount}, {PrintDate}
    QString field;     // Field, Sum, Average: a column or "@formula"; BarChart: the value summed per bar
    QString category;  // BarChart: the column whose values make the bars
    QString format;    // numbers "#,##0.00", dates "dd/MM/yyyy"
    QStringList times; // Field: what `field` is multiplied by, exactly (columns or numbers: "Kurs", "0.1")
    int align = 0;     // Qt::AlignmentFlag (horizontal)
    int font = 0;      // index into Template::fonts
    double lineWidth = 0.2;
};

struct Section {
    bool present = false;
    double height = 0;
    bool newPageAfter = false; // labels: one record a page
    bool suppressed = false;   // laid out nowhere (a recap shows its group footers only)
    int across = 1;            // labels: this many records side by side before the next line
    double acrossStep = 0;     // the distance from one record's left edge to the next one's
    std::vector<Element> elements;
};

struct Group {
    QString by; // a column of the rows
    Section header;
    Section footer;
};

struct FontSpec {
    QString family;
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

struct Template {
    enum class Database { Main, Label, Scratch };
    QString file; // where it was read from
    QString title;
    Database database = Database::Main;
    QString sql;
    QString orderBy;
    QHash<QString, QString> fields;   // "table.column" in lower case -> a column of the rows
    QHash<QString, QString> formulas; // formula name in lower case -> SQL over the rows
    QStringList formulaNames;         // as written

    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    std::vector<FontSpec> fonts; // [0] is the template's own font

    Section reportHeader, pageHeader, detail, reportFooter, pageFooter;
    std::vector<Group> groups;

    QSizeF pageSizeMm() const;
    // The column behind a "{Table.Column}" reference, when the template maps it.
    QString mappedField(const QString& reference) const { return fields.value(reference.toLower()); }
};

// Throws TemplateError naming what is wrong.
Template parseTemplate(const QByteArray& json, const QString& file = {});
Template loadTemplate(const QString& file);

} // namespace reports
