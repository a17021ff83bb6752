#pragma once
// The commands of the main window's menus and toolbar. Almost every command
// opens a window of another subsystem by name, with the presets that window
// reads; some print through the main window's three report controls.
#include "core/AppContext.h"

#include <QHash>
#include <QObject>
#include <array>
#include <functional>

namespace core {

class FrmMain;

// A report control of the main window ("CrystalReport1"). Every print is a
// request of its own: no template or selection formula stays behind for the
// next command.
class ReportControl : public QObject {
    Q_OBJECT
public:
    ReportControl(report::ReportService& service, const QString& name, QObject* parent);
    // The template by its name in the report folder; an empty formula selects
    // the template's own rows. The preview window, one copy.
    void print(const QString& templateName, const QString& formula = {});

signals:
    void printed(const report::ReportRequest& request);

private:
    report::ReportService& service_;
};

class MainCommands {
public:
    MainCommands(AppContext& ctx, FrmMain& main);

    // Runs the command of a menu item; false when the item has none.
    bool runMenuItem(const QString& itemName);
    // Runs the command of a toolbar entry by its key, compared exactly; a key
    // without a command does nothing.
    void runToolbarEntry(const QString& key);

    ReportControl& report(int n) { return *reports_[size_t(n - 1)]; } // 1 to 3

private:
    using Command = std::function<void()>;
    void buildMenuCommands();
    void buildToolbarCommands();

    // Opening windows by name; nullptr (and the registry's message) when the
    // window is not part of this program.
    platform::Form* prepare(const QString& window);
    void show(platform::Form* f);
    void open(const QString& window);
    bool gate(const QString& formName);
    // The report launcher at 2040 twips with its mode key as caption.
    platform::Form* launcher(const QString& modeKey);
    // A command with no window of this program behind it.
    void notAvailable(const QString& caption);
    QString today() const; // Date(yyyy,mm,dd) of the workstation's date
    bool levelOne() const;
    void printDyeingMaterial();
    void emptyShippingScratch();

    AppContext& ctx_;
    FrmMain& main_;
    std::array<ReportControl*, 3> reports_{};
    QHash<QString, Command> menu_;
    QHash<QString, Command> toolbar_;
};

} // namespace core
