#pragma once
// The program's owner-drawn command button. It paints its whole face itself: a
// face in the button-face colour with a 3-D edge, a centred caption with an
// access key, an optional small picture at its left end, a hover look (raised
// edge, caption in the highlight colour), a pressed look (sunken edge, contents
// one pixel right and down) and a focus look (black frame, dotted rectangle).
//
// Windows handle its click (a mouse click or the caption's access key) as one
// event. Space and Enter do not click it: key events only go to the window.
#include "controls/ColorValue.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTimer>
#include <optional>

namespace controls {

// The access key a caption gives: the character after the first "&" that is not
// part of an "&&" pair; an empty character when the caption ends in that "&";
// nothing when the caption has no such "&" (the key then stays as it was).
std::optional<QChar> accessKeyOf(const QString& caption);

class ButtonEx : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(quint32 HighlightColor READ HighlightColor WRITE setHighlightColor)
    Q_PROPERTY(bool HighlightPicture READ HighlightPicture WRITE setHighlightPicture)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(quint32 TransparentColor READ TransparentColor WRITE setTransparentColor)
    Q_PROPERTY(int WhatsThisHelpID READ WhatsThisHelpID WRITE setWhatsThisHelpID)
public:
    enum DrawState { Pressed = 0, Normal = 1, Hover = 2 };
    // The key colour that means "the picture's own pixel at (1, 1)".
    static constexpr ColorValue KeyFromPicture = 0xFFFFFFFFu;

    // A new button is 1200 x 360 twips; without a caption it reads "ButtonEx1".
    explicit ButtonEx(QWidget* parent = nullptr);
    explicit ButtonEx(const QString& caption, QWidget* parent = nullptr);

    int Appearance() const { return appearance_; }
    void setAppearance(int v);
    ColorValue BackColor() const { return backColor_; }
    void setBackColor(ColorValue v);
    QString Caption() const { return text(); }
    // Sets the caption and its access key; use this rather than setText.
    void setCaption(const QString& caption);
    ColorValue ForeColor() const { return foreColor_; }
    void setForeColor(ColorValue v);
    ColorValue HighlightColor() const { return highlightColor_; }
    void setHighlightColor(ColorValue v);
    bool HighlightPicture() const { return highlightPicture_; }
    void setHighlightPicture(bool v) { highlightPicture_ = v; }
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& v);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int v);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& v);
    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool v);
    // Kept for the window that sets it; the button shows no tip of its own.
    QString ToolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& v) { toolTipText_ = v; }
    ColorValue TransparentColor() const { return transparentColor_; }
    void setTransparentColor(ColorValue v);
    int WhatsThisHelpID() const { return whatsThisHelpId_; }
    void setWhatsThisHelpID(int v) { whatsThisHelpId_ = v; }

    // The caption's access key (an empty character when there is none).
    QChar accessKey() const { return accessKey_; }
    DrawState drawState() const { return state_; }
    bool focusLook() const { return focusLook_; }
    // The face as last drawn.
    QImage face() const { return face_; }

    QSize sizeHint() const override;

signals:
    // Shift: 1 Shift, 2 Ctrl, 4 Alt. Key codes are Qt's. Mouse positions in twips.
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Resize();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void DrawButton(DrawState s);
    void redraw() { DrawButton(state_); }
    void trackCursor();
    void leaveHover();
    void emitMouse(void (ButtonEx::*signal)(int, int, float, float), QMouseEvent* e);
    QImage pictureOnBack() const;

    int appearance_ = 1;
    ColorValue backColor_ = syscolor::ref(syscolor::ButtonFace);
    ColorValue foreColor_ = syscolor::ref(syscolor::ButtonText);
    ColorValue highlightColor_ = syscolor::ref(syscolor::ButtonText);
    bool highlightPicture_ = false;
    QPixmap mouseIcon_;
    int mousePointer_ = 0;
    QPixmap picture_;
    bool rightToLeft_ = false;
    QString toolTipText_;
    ColorValue transparentColor_ = rgbValue(0, 0, 255);
    int whatsThisHelpId_ = 0;

    QChar accessKey_;
    int shortcutId_ = 0;
    DrawState state_ = Normal;
    bool focusLook_ = false;
    QPoint picturePos_{6, 6}; // where the picture was last drawn
    QImage face_;
    QTimer Timer1; // hover tracking while the cursor is over the button
};

} // namespace controls
