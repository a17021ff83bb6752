#pragma once
// The window registry and host. Every window is registered by its name
// ("FrmSOrderDelivery") and opened only through here, so a test host can take
// the place of the screen.
//
// One instance per name, as the program has always had its windows: form(name)
// gives the open instance or makes a new, not yet loaded one; closing a window
// drops it, and the next form(name) starts from the design again.
#include "platform/Form.h"
#include "platform/Ui.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <vector>

namespace platform {

class Windows {
public:
    using Factory = std::function<Form*()>;
    // The host's boxes also show the errors of user actions (Guard.h).
    explicit Windows(Ui& ui);
    virtual ~Windows();

    void registerForm(const QString& name, Factory f);
    bool isRegistered(const QString& name) const { return factories_.contains(name); }
    QStringList registeredNames() const { return factories_.keys(); }

    // The current instance, made (not loaded) when there is none; nullptr and a
    // message naming the window when it is not part of this program.
    Form* form(const QString& name);
    template <class T> T* form(const QString& name) { return qobject_cast<T*>(form(name)); }
    // The current instance or nullptr, without making one.
    Form* existing(const QString& name) const;
    template <class T> T* existing(const QString& name) const { return qobject_cast<T*>(existing(name)); }

    // Loads, applies presets, activates and shows; returns when the window is
    // closed. Afterwards the window that is then on top is activated again.
    void showModal(Form* f);
    bool showModal(const QString& name); // false when the window is not available
    // Loads, activates and shows without waiting.
    void showModeless(Form* f);
    bool showModeless(const QString& name);

    // Ends the program (Exit, Cancel at sign-in): every window is closed without asking.
    virtual void endProgram(int exitCode = 0) = 0;
    bool programEnded() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // Windows shown and not closed, the most recent last.
    std::vector<Form*> shownForms() const;
    Ui& ui() { return ui_; }

protected:
    virtual void runModal(Form* f) = 0;
    virtual void runModeless(Form* f) = 0;
    void markEnded(int code) {
        ended_ = true;
        exitCode_ = code;
    }
    void closeAll();

private:
    void forget(Form* f);
    void activateTop();
    void loadOrClose(Form* f);
    void activateOrClose(Form* f);
    Ui& ui_;
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Form>> instances_;
    std::vector<QPointer<Form>> shown_;
    bool ended_ = false;
    int exitCode_ = 0;
};

// On the screen.
class QtWindows : public Windows {
public:
    using Windows::Windows;
    void endProgram(int exitCode) override;

protected:
    void runModal(Form* f) override;
    void runModeless(Form* f) override;
};

// For tests: nothing blocks. A modal window is handed to the callback
// registered for its name (or to onAnyModal), then closed if it is still open.
// A modeless window is handed to its callback and stays open.
class ScriptedWindows : public Windows {
public:
    using Handler = std::function<void(Form&)>;
    using Windows::Windows;
    void onShow(const QString& name, Handler h) { handlers_[name].push_back(std::move(h)); }
    Handler onAnyModal;
    void endProgram(int exitCode) override;
    // Names of every window shown, in order.
    const QStringList& shownLog() const { return log_; }

protected:
    void runModal(Form* f) override;
    void runModeless(Form* f) override;

private:
    bool handle(Form* f);
    QHash<QString, std::vector<Handler>> handlers_;
    QStringList log_;
};

} // namespace platform
