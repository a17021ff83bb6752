#pragma once
// The commands of the main window's menus and toolbar. Almost every command
// opens a window of another subsystem by name, with the presets that window
// reads; some print through the main window's three report controls.
#include "core/AppContext.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <array>
#include <functional>
#include <vector>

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
    // the template's own rows. The preview window, one copy. False when the
    // report did not go out (the user has been told): the command stops there.
    [[nodiscard]] bool print(const QString& templateName, const QString& formula = {});
    // The caption of the command now running, named when a template is missing.
    void setCommand(const QString& caption) { command_ = caption; }

signals:
    void printed(const report::ReportRequest& request);

private:
    report::ReportService& service_;
    QString command_;
};

// A command of the menus or the toolbar that prints at once: its reports in
// order, each through its report control with the formula the command sends
// when the workstation's date is `today`. A report that does not go out ends
// the command.
struct CommandPrint {
    QString key; // the menu item's name ("MnuWELates") or the toolbar entry's key ("PrMtr")
    bool toolbar = false;
    int control = 1; // 1 to 3
    QString templateName;
    QString formula; // empty: the template's own rows
};
std::vector<CommandPrint> commandPrints(const QDate& today);

class MainCommands {
public:
    MainCommands(AppContext& ctx, FrmMain& main);

    // Runs the command of a menu item; false when the item has none. caption:
    // the item's caption as the user saw it, named when a template is missing.
    bool runMenuItem(const QString& itemName, const QString& caption);
    // Runs the command of a toolbar entry by its key, compared exactly; a key
    // without a command does nothing.
    void runToolbarEntry(const QString& key, const QString& caption);

    ReportControl& report(int n) { return *reports_[size_t(n - 1)]; } // 1 to 3

private:
    using Command = std::function<void()>;
    void run(const Command& command, const QString& caption);
    void nameCommand(const QString& caption);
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
    bool levelOne() const;
    // The reports of one command (`commandPrints`), in order; false when one did not go out.
    bool printAll(const QString& key, bool toolbar);
    void printDyeingMaterial();
    void emptyShippingScratch();

    AppContext& ctx_;
    FrmMain& main_;
    std::array<ReportControl*, 3> reports_{};
    QHash<QString, Command> menu_;
    QHash<QString, Command> toolbar_;
    QString command_; // the caption of the command now running, without "&"
};

// A caption as shown: "&Daily Order Delivery" is "Daily Order Delivery", "&&" an "&".
QString plainCaption(const QString& caption);

} // namespace core
