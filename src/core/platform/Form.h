#pragma once
// Base of every window. The life of a window, as the program has always had it:
//  - onLoad() runs once, the first time anything of the window is needed;
//  - presets set by the opener (caption, size, position) are applied after the
//    load and override what the load set;
//  - onActivate() runs when the window is shown and again whenever a modal
//    window it opened returns (called explicitly by the window host);
//  - onUnload() runs when the window is closed and may refuse.
// A closed window is gone: the next opening starts from its design again.
#include "platform/Guard.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// 15 twips to a pixel at 96 dpi, scaled by the screen's logical dpi.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// A control's place given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);

// An event filter made of a function, so that a window's helpers can watch its
// controls without going through the window's own eventFilter().
// It runs through the action guard as every handler does.
class FunctionFilter : public QObject {
public:
    using Function = std::function<bool(QObject*, QEvent*)>;
    FunctionFilter(QObject* parent, Function f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Function f_;
};

class Timer;
class Clock;

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs onLoad() once, then applies the presets.
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }
    // Runs onActivate().
    void activate();
    // Asks onUnload(); when allowed, closes the window for good. Returns false when refused.
    bool unloadForm();
    // Closes without asking onUnload (the program is ending, or a test host stops showing it).
    void forceUnload();

    // Presets: applied after the load (at once when the window is already loaded).
    void presetCaption(const QString& caption);
    void presetSize(int widthTwips, int heightTwips);
    void presetPosition(int leftTwips, int topTwips);
    // Only one side of the size, in twips ("sets its height to 2040 twips").
    void presetHeight(int heightTwips);
    void presetWidth(int widthTwips);
    // A public variable of the window, handed over by name before the window
    // loads: a property of the form named exactly as the variable ("Purchase",
    // "judul", "FormRequest"). onLoad() and onActivate() read it with
    // property(name); a window may declare a Q_PROPERTY of that name instead.
    void presetVariable(const char* name, const QVariant& value);
    // A property of one of the window's controls, by the control's name
    // ("TxtSupplier", "text", "KVM051"; "Label8", "visible", false), applied
    // after the load in the order given, like caption and size.
    void presetControl(const QString& control, const char* property, const QVariant& value);

    // What an opener preset, for the window host and for tests.
    struct ControlPreset {
        QString control;
        QByteArray property;
        QVariant value;
    };
    const std::optional<QString>& captionPreset() const { return caption_; }
    std::optional<int> widthPresetTwips() const { return widthTwips_; }
    std::optional<int> heightPresetTwips() const { return heightTwips_; }
    const std::vector<ControlPreset>& controlPresets() const { return controls_; }

    // Client size in twips, fixed (no resizing), as designed windows are.
    void setFixedClientTwips(int widthTwips, int heightTwips);

    QString formName() const { return objectName(); }

    // Escape closes the window only where the window says so: pressed anywhere
    // in it (nullptr), or only while the given control has the focus.
    void closeOnEscape(QWidget* in = nullptr);

    void setVisible(bool visible) override;

    // Every handler of a window runs through the action guard (Guard.h): this
    // connect() hides QObject's inside every window, so a slot connected the
    // usual way cannot let an error escape nor end the program.
    template <class Sender, class Signal, class Context, class Slot>
    QMetaObject::Connection connect(const Sender* sender, Signal signal, const Context* context, Slot slot,
                                    Qt::ConnectionType type = Qt::AutoConnection) {
        return connectGuarded(sender, signal, context, std::move(slot), type);
    }
    template <class Sender, class Signal, class Slot>
    QMetaObject::Connection connect(const Sender* sender, Signal signal, Slot slot) {
        return connectGuarded(sender, signal, this, std::move(slot));
    }
    // Runs one action of this window through the guard; false when it failed.
    bool guard(const QString& action, const std::function<void()>& f);
    // A timer of this window whose ticks run through the guard; a tick that fails
    // stops the timer before its message shows, so one failure makes one message.
    std::unique_ptr<Timer> guardedTimer(Clock& clock, int intervalMs, const QString& action,
                                        std::function<void()> tick, bool singleShot = false);

    // Event filters of a window run through the guard: a window filters in
    // filterEvent(), never by overriding eventFilter().
    bool eventFilter(QObject* watched, QEvent* e) final;

signals:
    void unloaded();

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual bool onUnload() { return true; }
    virtual bool filterEvent(QObject* watched, QEvent* e) { return QDialog::eventFilter(watched, e); }
    // Keys and closing run through the guard.
    bool event(QEvent* e) override;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    // No window has a default button: Enter does only what the window's own
    // keys do, and Escape closes only a window that asked for it.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyPresets();
    void applyControlPreset(const ControlPreset& c);
    void applyKeyRules();
    bool filterKey(QObject* watched, QEvent* e);
    FunctionFilter* keyFilter_ = nullptr;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool shaped_ = false;
    std::optional<QString> caption_;
    std::optional<int> widthTwips_;
    std::optional<int> heightTwips_;
    std::vector<ControlPreset> controls_;
    std::optional<QPoint> posTwips_;
    bool escapeAnywhere_ = false;
    QList<QPointer<QWidget>> escapeIn_;
};

} // namespace platform
