// The report viewer is shaped as every window is, in a preview window of its
// own and in the panes of the invoice reports window, with the real report
// service on a generated year: paged through, zoomed and refilled, nothing
// moves (the pager stays under the clerk's pointer), and the windows read
// right on the screen, maximised and restored.
#include "Generator.h"
#include "ReportFixture.h"
#include "WindowChecks.h"
#include "reports/FrmInvLaporan.h"
#include "reports/ReportViewer.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace testsupport;

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);
const QDate kFrom(2013, 1, 1);
const QDate kTo(2013, 12, 31);

class ViewerWindowsTest : public reportstest::ReportTest {
protected:
    void SetUp() override {
        datagen::pinLocalTimeZone();
        datagen::Options o;
        o.scale = 0.05;
        o.seed = 2; // a year whose invoices in dollars fill more than ten pages
        o.from = kFrom;
        o.to = kTo;
        datagen::generate(db(), o);
        QDir().mkpath(programDir() + QStringLiteral("/report"));
        for (const QString& f :
             QDir(kSource + QStringLiteral("/report")).entryList({QStringLiteral("Inv*.rpt")}, QDir::Files))
            QFile::copy(kSource + QStringLiteral("/report/") + f, programDir() + QStringLiteral("/report/") + f);
        clock().setNow(QDateTime(kTo.addDays(2), QTime(9, 0)));
        ui().onUnexpected = [](const QString&) {};
    }

    std::function<void(int)> timers() {
        return [this](int ms) { clock().advance(ms); };
    }

    // Pages through the viewer as the clerk does, the window's shape compared
    // after every press: Next as far as the tenth page, Last, Previous, First.
    QStringList pageThrough(QWidget& window, reports::ReportViewer& viewer) {
        QStringList faults;
        const WindowShape opened = shapeOf(window, timers());
        auto press = [&](const char* button) {
            auto* b = viewer.findChild<QPushButton*>(QLatin1String(button));
            EXPECT_TRUE(b && b->isEnabled()) << button;
            if (!b || !b->isEnabled()) return;
            b->click();
            faults << shapeChangedBy(QStringLiteral("%1 to page %2").arg(QLatin1String(button)).arg(viewer.page() + 1),
                                     opened, window, timers());
        };
        for (int i = 0; i < 9; ++i)
            press("CmdNext");
        EXPECT_EQ(viewer.page(), 9);
        press("CmdLast");
        press("CmdPrev");
        press("CmdFirst");
        EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("LblPage"))->text(),
                  QStringLiteral("Page 1 of %1").arg(viewer.pageCount()));
        return faults;
    }
};

TEST_F(ViewerWindowsTest, APreviewKeepsItsShapeAsItIsPagedThrough) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\InvKeluarUSD.rpt");
    r.selectionFormula = reports::invoicePeriodReports(kFrom, kTo)[0].formula;
    ASSERT_TRUE(engine().runReport(r)) << engine().lastError().toStdString();
    ASSERT_EQ(engine().openPreviews().size(), 1);
    reports::ReportPreview* preview = engine().openPreviews()[0];
    reports::ReportViewer& viewer = *preview->viewer();
    viewer.findChild<QPushButton*>(QStringLiteral("CmdLast"))->click(); // every page counted
    ASSERT_GE(viewer.pageCount(), 10);
    viewer.setPage(0);

    QStringList faults = windowFaults(*preview);
    faults << pageThrough(*preview, viewer);
    faults << shapeFaults(*preview, timers());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    preview->close();
}

TEST_F(ViewerWindowsTest, TheInvoiceReportsWindowKeepsItsShapeAndItsLeastSizeAsItsPanesFillAndPage) {
    // The window on the real report service, as the program opens it.
    core::AppContext& c = ctx();
    core::AppContext real{c.db,   c.ui,  c.windows, c.clock,         c.settings, c.folder,
                          c.connections, engine(), c.path, c.MainConnString, c.session, c.runKey};
    auto* f = new reports::FrmInvLaporan(real);
    f->setObjectName(QStringLiteral("FrmInvLaporan"));
    f->presetVariable("Proses", QStringLiteral("BulananUSD Harian/Bulanan"));
    f->ensureLoaded();
    f->activate();
    f->findChild<QDateTimeEdit*>(QStringLiteral("DTPicker1"))->setDate(kFrom);
    f->findChild<QDateTimeEdit*>(QStringLiteral("DTPicker2"))->setDate(kTo);
    f->QWidget::show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->isMaximized());
    const QSize least = f->minimumSize();
    QStringList faults = windowFaults(*f);

    const WindowShape opened = shapeOf(*f, timers());
    f->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    faults << shapeChangedBy(QStringLiteral("Print"), opened, *f, timers());
    auto* detail = qobject_cast<reports::ReportViewer*>(f->pane(1));
    ASSERT_TRUE(detail && detail->report());
    detail->findChild<QPushButton*>(QStringLiteral("CmdLast"))->click();
    ASSERT_GE(detail->pageCount(), 10);
    detail->setPage(0);
    faults << pageThrough(*f, *detail);
    EXPECT_EQ(f->minimumSize(), least);
    faults << windowFaults(*f) << shapeFaults(*f, timers());
    EXPECT_EQ(f->minimumSize(), least);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    f->forceUnload();
    delete f;
}

} // namespace
