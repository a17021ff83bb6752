/*
 * A push button that paints its whole face into an image. The setters that affect its look store
 * their value and call redraw; DrawButton builds border, caption and picture for one of the states
 * Normal, Hover and Pressed, keeps the result in face_ and state_, and paintEvent only copies it
 * to the screen. Mouse events and the polling of Timer1 move the button between the states, while
 * the focus look is kept apart in focusLook_. Mouse clicks come from QAbstractButton, the access
 * key from a shortcut handled in event(). Key and mouse input is also passed on as signals, before
 * the base class handles it.
 */
#include "controls/ButtonEx.h"

#include "controls/Canvas.h"
#include "platform/Form.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace controls {

// Tells three cases apart: no value when no single "&" is found, a null character when the caption
// ends in one, otherwise the character after it. In "Save && E&xit" the pair at 5 and 6 is
// skipped, the search goes on from 7, and the "&" at 9 gives "x".
std::optional<QChar> accessKeyOf(const QString& caption) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'), from);
        if (at < 0) return std::nullopt;
        if (at + 1 >= caption.size()) return QChar();
        if (caption.at(at + 1) != QLatin1Char('&')) return caption.at(at + 1);
        from = at + 2; // "&&" shows one "&"
    }
}

namespace {

// The bits add up: Shift with Ctrl gives 3, Ctrl with Alt gives 6.
int shiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Left is 1, right 2 and middle 4, so left and right held together give 3.
int buttonMask(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Copies the source onto the target at (x, y), leaving the target where the
// source pixel has the key colour.
void PaintTransparent(QImage& target, const QImage& source, int x, int y, QRgb key) {
    // Forcing the top byte on both sides of the comparison leaves only red, green and blue to
    // decide.
    key |= 0xFF000000u;
    for (int sy = 0; sy < source.height(); ++sy) {
        const int ty = y + sy;
        // Rows and columns that fall outside the target are skipped, so a picture larger than the
        // button is cut off instead of being written past the image.
        if (ty < 0 || ty >= target.height()) continue;
        // The cast relies on four bytes a pixel; the images passed here are made as Format_RGB32.
        const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        QRgb* to = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int sx = 0; sx < source.width(); ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= target.width()) continue;
            if ((from[sx] | 0xFF000000u) != key) to[tx] = from[sx] | 0xFF000000u;
        }
    }
}

// The picture's own pixels (those that differ from its top-left pixel) in one
// colour, the rest in the background colour.
QImage PaintSilhouette(const QImage& picture, QRgb colour, QRgb background) {
    QImage out(picture.size(), QImage::Format_RGB32);
    // Reads a pixel, so the picture must not be empty; DrawButton gets here only when picture_ is
    // set.
    const QRgb key = picture.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            to[x] = (from[x] | 0xFF000000u) == key ? background : colour;
    }
    return out;
}

Qt::CursorShape cursorShape(int pointer) {
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    // Also the answer for 99 when no mouse icon is set.
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

ButtonEx::ButtonEx(QWidget* parent) : ButtonEx(QStringLiteral("ButtonEx1"), parent) {}

ButtonEx::ButtonEx(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // moves without a button held drive the hover look
    // Runs only between the first move over the button and leaveHover, not for the button's whole
    // life.
    Timer1.setInterval(1);
    platform::connectGuarded(&Timer1, &QTimer::timeout, this, &ButtonEx::trackCursor);
    // A twip is 1/1440 inch, so at 96 dpi this is 80 by 24 pixels.
    resize(platform::twipsToPixels(1200), platform::twipsToPixels(360));
    setCaption(caption);
}

QSize ButtonEx::sizeHint() const {
    const QFontMetrics fm(font());
    QString t = text();
    t.remove(QLatin1Char('&'));
    // The floor of 75 by 25 pixels holds for an empty or short caption.
    return QSize(std::max(75, fm.horizontalAdvance(t) + 24), std::max(25, fm.height() + 10));
}

void ButtonEx::setCaption(const QString& caption) {
    setText(caption);
    // The access key follows the button's own rule, not the toolkit's mnemonic.
    QAbstractButton::setShortcut(QKeySequence());
    // A caption without an access key leaves the earlier key in force; one that ends in a lone "&"
    // gives a null key, which releases the shortcut and grabs no other.
    if (const auto key = accessKeyOf(caption)) {
        accessKey_ = *key;
        // The old shortcut has to go before its ID is overwritten, or it could no longer be
        // released. 0 stands for no shortcut.
        if (shortcutId_ != 0) releaseShortcut(shortcutId_);
        shortcutId_ = 0;
        if (!accessKey_.isNull())
            shortcutId_ = grabShortcut(
                QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(accessKey_.toUpper().unicode()))));
    }
    redraw();
}

void ButtonEx::setAppearance(int v) {
    appearance_ = v;
    redraw();
}

void ButtonEx::setBackColor(ColorValue v) {
    backColor_ = v;
    redraw();
}

void ButtonEx::setForeColor(ColorValue v) {
    foreColor_ = v;
    redraw();
}

void ButtonEx::setHighlightColor(ColorValue v) {
    highlightColor_ = v;
    redraw();
}

void ButtonEx::setMouseIcon(const QPixmap& v) {
    mouseIcon_ = v;
    // Applied again so that a new icon shows at once when the pointer is already 99.
    setMousePointer(mousePointer_);
}

void ButtonEx::setMousePointer(int v) {
    mousePointer_ = v;
    // 0 takes the cursor of the parent widget, and 99 uses the icon if there is one.
    if (v == 0)
        unsetCursor();
    else if (v == 99 && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else
        setCursor(cursorShape(v));
}

void ButtonEx::setPicture(const QPixmap& v) {
    picture_ = v;
    redraw();
}

void ButtonEx::setRightToLeft(bool v) {
    rightToLeft_ = v;
    setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    redraw();
}

void ButtonEx::setTransparentColor(ColorValue v) {
    transparentColor_ = v;
    redraw();
}

// The picture as it sits on its own surface: anything see-through in it shows
// the button's background.
QImage ButtonEx::pictureOnBack() const {
    QImage img(picture_.size(), QImage::Format_RGB32);
    img.fill(toQColor(backColor_, palette()));
    QPainter p(&img);
    p.drawPixmap(0, 0, picture_);
    return img;
}

void ButtonEx::DrawButton(DrawState s) {
    const int W = width(), H = height();
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage face(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    Canvas canvas(face, palette());
    canvas.FillSolid({0, 0, W, H}, backColor_);

    // A local copy: a flat button hides the focus marks for this drawing only, and focusLook_
    // still brings them back on hover.
    bool focus = focusLook_;
    ColorValue fore = foreColor_;
    Box r{0, 0, W, H};
    switch (s) {
    case Pressed:
        if (focus) {
            canvas.DrawFlatBorder(r, syscolor::ref(syscolor::WindowFrame));
            canvas.DrawFlatBorder(r, syscolor::ref(syscolor::ButtonShadow));
        } else {
            canvas.DrawEdge(r, EdgeSunken);
        }
        fore = highlightColor_;
        break;
    case Normal:
    case Hover:
        // With appearance_ at 1 the button is raised even at rest; with any other value it stays
        // flat until hovered.
        if (s == Normal && appearance_ != 1) {
            focus = false; // a flat button shows neither frame nor focus rectangle
            break;
        }
        if (focus) canvas.DrawFlatBorder(r, syscolor::ref(syscolor::WindowFrame));
        canvas.DrawEdge(r, EdgeRaised);
        if (s == Hover) fore = highlightColor_;
        break;
    }

    // The caption is centred on the room right of the picture; its width counts
    // the "&" characters, as it always has.
    const bool hasPicture = !picture_.isNull();
    const QFontMetrics fm(font(), &face);
    // With a 16 pixel picture at x = 6, base is 16. On a button 100 wide, a caption 40 wide then
    // starts at 8 + 50 - 20 = 38, and its middle at 58 is halfway between 16 and 100.
    const int base = hasPicture ? picturePos_.x() + picture_.width() - 6 : 0;
    int x = base / 2 + W / 2 - fm.horizontalAdvance(text()) / 2;
    int y = H / 2 - fm.height() / 2;
    // Caption and picture both shift by one pixel, so the contents sink together with the border.
    if (s == Pressed) {
        ++x;
        ++y;
    }
    {
        QPainter painter(&face);
        painter.setFont(font());
        const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignTop |
                          (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft);
        const QRect box(x, y, fm.horizontalAdvance(text()), fm.height());
        if (isEnabled()) {
            painter.setPen(toQColor(fore, palette()));
            painter.drawText(box, flags, text());
        } else {
            // Embossed: a light copy one pixel down and right under a shadow-coloured one.
            painter.setPen(systemColor(syscolor::ButtonHighlight, palette()));
            painter.drawText(box.translated(1, 1), flags, text());
            painter.setPen(systemColor(syscolor::ButtonShadow, palette()));
            painter.drawText(box, flags, text());
        }
    }
    if (focus) canvas.DrawFocusRect({4, 4, W - 4, H - 4}, rgbValue(0, 0, 0));

    if (hasPicture) {
        const int ph = picture_.height();
        int px = 6;
        // Centred, but never closer than 6 pixels to the top: at height 24 a picture 16 high would
        // start at 4 and is put at 6.
        int py = std::max(H / 2 - ph / 2, 6);
        if (s == Pressed) {
            ++px;
            ++py;
        }
        picturePos_ = QPoint(px, py);
        const QImage pic = pictureOnBack();
        // At rest an enabled button shows the picture's own colours; hovered, pressed or disabled
        // it shows a one-coloured shape, grey when disabled.
        if (highlightPicture_ && (s != Normal || !isEnabled())) {
            const ColorValue c = isEnabled() ? highlightColor_ : syscolor::ref(syscolor::GrayText);
            // The silhouette's own background is the button face, which is also
            // its key colour: a silhouette in that colour vanishes.
            const QRgb back = canvas.rgb(syscolor::ref(syscolor::ButtonFace));
            PaintTransparent(face, PaintSilhouette(pic, canvas.rgb(c), back), px, py, back);
        } else {
            QRgb key;
            // The key colour is taken from the pixel at (1, 1); the clamping falls back to 0 for a
            // picture only one pixel wide or high.
            if (transparentColor_ == KeyFromPicture)
                key = pic.pixel(std::min(1, pic.width() - 1), std::min(1, pic.height() - 1));
            else
                key = canvas.rgb(transparentColor_);
            PaintTransparent(face, pic, px, py, key);
        }
    }
    // State and image are stored together, so the mouse handlers can compare state_ and skip
    // drawing a face that is already shown. update() only queues the repaint.
    state_ = s;
    face_ = face;
    update();
}

void ButtonEx::paintEvent(QPaintEvent*) {
    // Covers a paint that comes when the stored face does not have the button's present size, such
    // as before the first drawing.
    if (face_.size() != size()) DrawButton(state_);
    QPainter painter(this);
    painter.drawImage(0, 0, face_);
}

bool ButtonEx::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        if (shortcutId_ != 0 && se->shortcutId() == shortcutId_) {
            if (isEnabled() && isVisible()) {
                setFocus(Qt::ShortcutFocusReason);
                // When several widgets share the key, the shortcut arrives as ambiguous: the focus
                // moves here, but nothing is clicked.
                if (!se->isAmbiguous()) click();
            }
            // The button's own shortcut counts as handled even while it is disabled or hidden.
            return true;
        }
    }
    return QAbstractButton::event(e);
}

void ButtonEx::keyPressEvent(QKeyEvent* e) {
    emit KeyDown(e->key(), shiftMask(e->modifiers()));
    const QString t = e->text();
    // KeyPress follows KeyDown and comes only for a single character with a code from 1 to 127;
    // arrows and function keys give KeyDown alone.
    if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).unicode() != 0) emit KeyPress(t.at(0).unicode());
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept(); // only the access key clicks the button
        return;
    default:
        // Calls QWidget directly, because the handler of QAbstractButton has key handling of its
        // own, such as moving the focus with the arrows.
        QWidget::keyPressEvent(e); // the window may act on it (Tab, Escape, ...)
    }
}

void ButtonEx::keyReleaseEvent(QKeyEvent* e) {
    emit KeyUp(e->key(), shiftMask(e->modifiers()));
    // Passes over QAbstractButton here too, whose release handler belongs to the Space press that
    // keyPressEvent keeps from it.
    QWidget::keyReleaseEvent(e);
}

void ButtonEx::emitMouse(void (ButtonEx::*signal)(int, int, float, float), QMouseEvent* e) {
    // Positions are reported in twips: at 96 dpi a pixel is 15 twips, so x = 10 goes out as 150.
    const float tx = 1440.0f / float(logicalDpiX());
    const float ty = 1440.0f / float(logicalDpiY());
    const QPointF pos = e->position();
    // A move has no button of its own, so it reports all that are held; a press or release reports
    // the one that changed.
    const int button = e->type() == QEvent::MouseMove ? buttonMask(e->buttons()) : buttonMask(e->button());
    emit(this->*signal)(button, shiftMask(e->modifiers()), float(pos.x()) * tx, float(pos.y()) * ty);
}

void ButtonEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) DrawButton(Pressed);
    emitMouse(&ButtonEx::MouseDown, e);
    QAbstractButton::mousePressEvent(e);
}

void ButtonEx::mouseReleaseEvent(QMouseEvent* e) {
    // The face is set back before the base class emits clicked, so the button does not stay drawn
    // as pressed while a click handler runs.
    if (e->button() == Qt::LeftButton) DrawButton(Normal);
    emitMouse(&ButtonEx::MouseUp, e);
    QAbstractButton::mouseReleaseEvent(e); // clicks when released over the button
}

void ButtonEx::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // The far edges count as inside, and trackCursor uses the same bounds. If the two differed, a
    // cursor on the edge would switch between hover and normal.
    const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() <= width() && pos.y() <= height();
    if (!inside) {
        // A move off the button while it holds the mouse counts as leaving it.
        leaveHover();
    } else if (!Timer1.isActive()) {
        Timer1.start(); // the first move only starts the tracking
    } else if (e->buttons() == Qt::NoButton) {
        // Comparing the state first avoids building the image again on every move.
        if (state_ != Hover) DrawButton(Hover);
    } else if (e->buttons() == Qt::LeftButton) {
        // Dragging off with the left button held drew the face as Normal and stopped the timer;
        // coming back, the first move restarts the timer and the next one sinks the face again.
        if (state_ != Pressed) DrawButton(Pressed);
    }
    emitMouse(&ButtonEx::MouseMove, e);
    QAbstractButton::mouseMoveEvent(e);
}

void ButtonEx::trackCursor() {
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height()) leaveHover();
}

void ButtonEx::leaveHover() {
    // May be called repeatedly by the timer, a move, a leave or a hide: stopping a stopped timer
    // does nothing, and Normal is not drawn twice.
    Timer1.stop();
    if (state_ != Normal) DrawButton(Normal);
}

// Where the cursor cannot be polled outside the program's windows, leaving is
// reported instead.
void ButtonEx::leaveEvent(QEvent* e) {
    leaveHover();
    QAbstractButton::leaveEvent(e);
}

// A hidden button cannot be under the cursor; stop polling for it.
void ButtonEx::hideEvent(QHideEvent* e) {
    leaveHover();
    QAbstractButton::hideEvent(e);
}

void ButtonEx::focusInEvent(QFocusEvent* e) {
    focusLook_ = true;
    redraw();
    QAbstractButton::focusInEvent(e);
}

void ButtonEx::focusOutEvent(QFocusEvent* e) {
    focusLook_ = false;
    redraw();
    QAbstractButton::focusOutEvent(e);
}

void ButtonEx::resizeEvent(QResizeEvent* e) {
    // The face must be rebuilt for the new size; a hover or pressed look is dropped until a later
    // mouse move restores it.
    DrawButton(Normal);
    QAbstractButton::resizeEvent(e);
    emit Resize();
}

void ButtonEx::changeEvent(QEvent* e) {
    switch (e->type()) {
    // Font, palette and enabled state are painted into face_, so a plain repaint would go on
    // showing the old look.
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        redraw();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(e);
}

} // namespace controls
