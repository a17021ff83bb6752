// The program: start-up wiring only.
#include "Subsystems.h"
#include "platform/Memory.h"
#include "reports/ReportEngine.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QUuid>

int main(int argc, char** argv) {
    platform::keepFreedMemory();
    // An error no window caught is shown, and the program goes on.
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rurozi"));
    platform::QtUi qtUi;
    platform::Ui& ui = qtUi;
    const platform::ProgramFolder folder = platform::ProgramFolder::ofExecutable();

    db::SchemaRegistry schema;
    app::registerAllSchemas(schema);
    db::SchemaRegistry::setCatalogue(&schema);
    core::MainConnection mc;
    try {
        mc = core::openMainConnection(folder, schema);
    } catch (const core::StartupError& e) {
        ui.message(e.message(), platform::kProgramTitle, platform::Icon::Stop);
        return 1;
    }

    platform::SystemClock clock;
    platform::IniSettings settings(folder.file(platform::kSettingsFileName));
    platform::QtWindows windows(ui);
    db::Connections connections(settings, folder.path());
    // Scratch rows of this run are told apart by the run's own key, in the windows
    // that fill them and in the reports that print them.
    const QString runKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Reports: templates beside the program, printers from the settings file.
    reports::ReportEngine reports(*mc.db, ui, settings, folder, runKey);
    core::AppContext ctx{*mc.db,      ui,      windows, clock,          settings, folder,
                         connections, reports, mc.path, mc.path.value1, {},       runKey};
    app::registerAllWindows(ctx);

    windows.showModal(QStringLiteral("frmSplash"));
    if (windows.programEnded()) return windows.exitCode();
    const int rc = QApplication::exec();
    return windows.programEnded() ? windows.exitCode() : rc;
}
