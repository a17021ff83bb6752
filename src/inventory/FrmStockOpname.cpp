/*
 * Builds a window with two frames, standard and special colour, each with a ConID box and a column
 * of print buttons. The buttons are not written out here: there is one for each entry of
 * stockTakingPrints, and the entry decides its frame, template, control and formula. A click reads
 * the ConID box of the entry's own frame and runs the report.
 */
#include "inventory/FrmStockOpname.h"

#include "controls/Holds.h"
#include "inventory/StockReports.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

namespace {
// A button without an entry shows its own name, so a print added to the list still gets a usable
// button. The text returned is a literal or the argument itself, so nothing has to be freed.
const char* captionOf(const char* button) {
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"Cmd_Vur", "Version VUR"},  {"CmdStockConID", "View &ConID"},   {"CmdStock", "View &All"},
        {"Cmd_RekapSTD", "Rekap "},  {"Cmd_stoksmr", "ConID SMG"},       {"Cmd_RekapSMG", "Rekap SMG"},
        {"Cmd_Vur2", "Version VUR"}, {"CmdStockConIDSP", "View &ConID"}, {"CmdStockSP", "View &All"},
        {"Cmd_RekapSpc", "Rekap"},
    };
    for (const auto& [name, caption] : kCaptions)
        if (qstrcmp(name, button) == 0) return caption;
    return button;
}
} // namespace

FrmStockOpname::FrmStockOpname(core::AppContext& ctx) : ctx_(ctx) {}

void FrmStockOpname::onLoad() {
    setWindowTitle(QStringLiteral("Stock Opname"));
    auto* main = new QHBoxLayout(this);
    // The box is passed as a reference to the member pointer, so TxtStock and TxtStockSP are set
    // before a button can be clicked.
    auto frame = [this, main](const QString& caption, const char* name, QLineEdit*& box,
                              const char* boxName) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        auto* g = new QGridLayout(f);
        g->addWidget(new QLabel(QStringLiteral("ConID"), f), 0, 0);
        box = new QLineEdit(f);
        box->setObjectName(QLatin1String(boxName));
        core::holdsColumn(*box, QStringLiteral("SProduct"), QStringLiteral("ConID"));
        g->addWidget(box, 0, 1);
        main->addWidget(f, 1); // the two frames share a wider window's room
        return g;
    };
    QGridLayout* standard = frame(QStringLiteral("Standard Color"), "Frame1", TxtStock, "TxtStock");
    QGridLayout* special = frame(QStringLiteral("Spesial Color"), "Frame2", TxtStockSP, "TxtStockSP");
    // The next free row of each frame, standard first; row 0 holds the ConID box. The first
    // standard print goes to row 1 and the second to row 2, whatever special prints come between
    // them.
    int rows[2] = {1, 1};
    for (const StockTakingPrint& p : stockTakingPrints()) {
        QGridLayout* g = p.specialColour ? special : standard;
        auto* b = new QPushButton(QString::fromLatin1(captionOf(p.button)), g->parentWidget());
        b->setObjectName(QLatin1String(p.button));
        g->addWidget(b, rows[p.specialColour]++, 0, 1, 2);
        // The entry is captured by reference, so the list of prints has to outlive the window. The
        // ConID is read at the click, not when the button is made.
        connect(b, &QAbstractButton::clicked, this, [this, &p] {
            report::ReportRequest r;
            r.templatePath = QString::fromLatin1(p.templ);
            r.selectionFormula = stockTakingFormula(p, (p.specialColour ? TxtStockSP : TxtStock)->text());
            r.control = QString::fromLatin1(p.control);
            (void)ctx_.reports.runReport(r); // nothing follows: a failure has been shown
        });
    }
}

} // namespace inventory
