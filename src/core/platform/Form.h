#pragma once
// Base of every window. The life of a window, as the program has always had it:
//  - onLoad() runs once, the first time anything of the window is needed;
//  - presets set by the opener (caption, size, position) are applied after the
//    load and override what the load set;
//  - onActivate() runs when the window is shown and again whenever a modal
//    window it opened returns (called explicitly by the window host);
//  - onUnload() runs when the window is closed and may refuse.
// A closed window is gone: the next opening starts from its design again.
#include <QDialog>
#include <optional>

namespace platform {

// 15 twips to a pixel at 96 dpi, scaled by the screen's logical dpi.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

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
    // Client size in twips, fixed (no resizing), as designed windows are.
    void setFixedClientTwips(int widthTwips, int heightTwips);

    QString formName() const { return objectName(); }

signals:
    void unloaded();

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual bool onUnload() { return true; }

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void applyPresets();
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    std::optional<QString> caption_;
    std::optional<QSize> sizeTwips_;
    std::optional<QPoint> posTwips_;
};

} // namespace platform
