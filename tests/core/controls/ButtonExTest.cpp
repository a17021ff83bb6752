/*
 * Tests the ButtonEx control: its caption and access key, its stored properties, its reaction to
 * keys and mouse, and the pixels it draws. The caption and property tests use a button without a
 * window, while the others show a dialog with two buttons and send mouse events straight to the
 * first. Hovering takes two moves, since the first one only starts the tracking, which is why
 * moves come in pairs throughout. The drawing tests bring the button into a state, take its face
 * as an image and compare single pixels or areas.
 */
#include "controls/ButtonEx.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using controls::ButtonEx;
using controls::ColorValue;
using controls::rgbValue;

namespace {

// QColor::rgb() returns an opaque value, so the result can be compared directly with a pixel of
// the drawn face.
QRgb rgbOf(ColorValue c) {
    return controls::toQColor(c).rgb();
}
QRgb sysRgb(int index) {
    return controls::systemColor(index).rgb();
}

// A shown, active window holding an OK and a Cancel button.
class ButtonWindow : public ::testing::Test {
protected:
    // The dialog is the parent of both buttons and deletes them. It must be active before a test
    // starts, because focus and access keys depend on the active window. EXPECT is used since
    // ASSERT cannot return from a constructor.
    ButtonWindow() {
        dialog.resize(300, 120);
        ok = new ButtonEx(QStringLiteral("&OK"), &dialog);
        ok->setObjectName(QStringLiteral("CmdOK"));
        ok->setGeometry(10, 10, 80, 24);
        cancel = new ButtonEx(QStringLiteral("Cancel"), &dialog);
        cancel->setGeometry(100, 10, 80, 24);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Delivers the event to the OK button whatever the position, so a point outside it acts like a
    // drag with the button held. On a press "held" includes the pressed button, on a release it no
    // longer does.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(pos), QPointF(ok->mapToGlobal(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(ok, &e);
    }
    void move(QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
        send(QEvent::MouseMove, pos, Qt::NoButton, held);
    }
    // Keeps the event loop running in steps of 5 ms, so timers can fire, and gives up after 2
    // seconds. The condition is evaluated once more for the result.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000)
            QTest::qWait(5);
        return done();
    }

    QDialog dialog;
    ButtonEx* ok = nullptr;
    ButtonEx* cancel = nullptr;
};

} // namespace

TEST(ButtonExCaption, AccessKeyFollowsTheCaption) {
    // Applied in order to one button: a caption without a qualifying "&" keeps
    // the key the button had.
    struct Case {
        // The key is the one expected after this caption follows all earlier ones. "Save && Close"
        // has none of its own and keeps the O of "&OK". "&&&Apply" is a pair followed by "&A", so
        // its key is A. "Print&" ends in a single "&" and clears the key, which "No key" then
        // leaves cleared.
        const char* caption;
        QChar key;
        const char* shown;
    } cases[] = {
        {"&OK", QChar('O'), "OK"},          {"Save && Close", QChar('O'), "Save & Close"},
        {"&&&Apply", QChar('A'), "&Apply"}, {"E&xit", QChar('x'), "Exit"},
        {"a&&b", QChar('x'), "a&b"},        {"Print&", QChar(), "Print"},
        {"No key", QChar(), "No key"},      {"&&Y&es", QChar('e'), "&Yes"},
    };
    // One button serves all the cases, because a key carried over from the previous caption is
    // part of what is tested.
    ButtonEx b;
    EXPECT_EQ(b.Caption(), "ButtonEx1");
    for (const auto& c : cases) {
        b.setCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(b.accessKey(), c.key) << c.caption;
        EXPECT_EQ(b.Caption(), QString::fromUtf8(c.caption)) << "the caption is kept as written";
        QString shown = QString::fromUtf8(c.caption);
        // Pairs are parked as a marker character before the single "&" are removed, and then
        // turned back into one "&". So "&&&Apply" becomes marker plus "&Apply", then marker plus
        // "Apply", and at last "&Apply".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        shown.replace(QChar(1), QLatin1Char('&'));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.caption;
    }
}

TEST(ButtonExCaption, DefaultsOfTheStoredProperties) {
    ButtonEx b;
    EXPECT_EQ(b.property("Appearance").toInt(), 1);
    // Read as unsigned because the top bit is set. The low byte 0x0F is the system colour index,
    // which the checks below resolve to the palette's Button colour.
    EXPECT_EQ(b.property("BackColor").toUInt(), 0x8000000Fu);
    EXPECT_EQ(b.property("ForeColor").toUInt(), 0x80000012u);
    EXPECT_EQ(b.property("HighlightColor").toUInt(), 0x80000012u);
    // Blue, not red, since red sits in the lowest byte.
    EXPECT_EQ(b.property("TransparentColor").toUInt(), 0xFF0000u);
    EXPECT_FALSE(b.property("HighlightPicture").toBool());
    EXPECT_FALSE(b.property("RightToLeft").toBool());
    EXPECT_TRUE(b.property("Enabled").toBool());
    EXPECT_EQ(b.property("MousePointer").toInt(), 0);
    EXPECT_EQ(b.property("WhatsThisHelpID").toInt(), 0);
    EXPECT_TRUE(b.property("ToolTipText").toString().isEmpty());
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_EQ(b.drawState(), ButtonEx::Normal);
    // Colour values keep red in the lowest byte; the top bit names a system colour.
    EXPECT_EQ(controls::toQColor(0x0000FFu), QColor(255, 0, 0));
    EXPECT_EQ(controls::toQColor(0xFF0000u), QColor(0, 0, 255));
    EXPECT_EQ(controls::toQColor(0x8000000Du), QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(controls::TranslateColor(0x8000000Fu),
              controls::fromQColor(QGuiApplication::palette().color(QPalette::Button)));
    // A plain colour passes through unchanged; a system colour is replaced by its current palette
    // value.
    EXPECT_EQ(controls::TranslateColor(0x123456u), 0x123456u);
}

TEST_F(ButtonWindow, OnlyTheAccessKeyAndTheMouseClick) {
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    QSignalSpy keyDowns(ok, &ButtonEx::KeyDown);
    ok->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(ok, key);
    EXPECT_EQ(clicks.count(), 0) << "Space and Enter do not click";
    // Asserted because the next line reads the first entry. The keys do not click, yet they must
    // still be reported.
    ASSERT_EQ(keyDowns.count(), 3) << "the keys reach the window";
    EXPECT_EQ(keyDowns.at(0).at(0).toInt(), int(Qt::Key_Space));
    QTest::keyClick(ok, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(keyDowns.last().at(0).toInt(), int(Qt::Key_F5));
    // The second argument carries the modifiers, and Shift alone gives 1.
    EXPECT_EQ(keyDowns.last().at(1).toInt(), 1);

    cancel->setFocus();
    // Sent to the other button on purpose: the access key works from anywhere in the window and
    // moves the focus to its own button.
    QTest::keyClick(cancel, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1) << "the access key clicks at once";
    EXPECT_TRUE(ok->hasFocus());

    ok->setCaption(QStringLiteral("Save && Close"));
    QTest::keyClick(ok, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2) << "a caption of pairs only keeps the key";
    ok->setCaption(QStringLiteral("Close&"));
    QTest::keyClick(ok, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2) << "a caption ending in & clears the key";

    ok->setCaption(QStringLiteral("&OK"));
    ok->setEnabled(false);
    // Goes through the enabled Cancel button, so the test shows the access key being ignored and
    // not merely a key press lost on a disabled widget.
    QTest::keyClick(cancel, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2) << "a disabled button does not click";
    ok->setEnabled(true);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(ButtonWindow, DrawingStatesFollowTheMouse) {
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    QSignalSpy downs(ok, &ButtonEx::MouseDown);
    // The button is 80 by 24 pixels, so x = 200 lies well to the right of it.
    const QPoint in(40, 12), out(200, 12);

    move(in);
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal) << "the first move only starts tracking";
    move(in);
    EXPECT_EQ(ok->drawState(), ButtonEx::Hover);

    send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(ok->drawState(), ButtonEx::Pressed);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);
    // Positions are reported in twips, 1440 to the inch. At 96 dots per inch, 40 pixels are 40 *
    // 1440 / 96 = 600.
    EXPECT_FLOAT_EQ(downs.at(0).at(2).toFloat(), 40.0f * 1440 / ok->logicalDpiX()) << "twips";

    move(out, Qt::LeftButton);
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal) << "dragged off";
    move(in, Qt::LeftButton);
    // Dragging off ended the tracking, so the first move back only starts it again, just as on
    // first entry.
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal);
    move(in, Qt::LeftButton);
    EXPECT_EQ(ok->drawState(), ButtonEx::Pressed) << "back on from the second move";
    move(out, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, out, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal);
    EXPECT_EQ(clicks.count(), 0) << "released off the button";

    send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal) << "normal, not hover, after a release";

    // Leaving without another mouse event: the tracking finds the cursor gone.
    QCursor::setPos(ok->mapToGlobal(in));
    // The real cursor was placed over the button first, because the tracking looks at the cursor
    // itself and not at the events sent here.
    move(in);
    move(in);
    ASSERT_EQ(ok->drawState(), ButtonEx::Hover);
    QCursor::setPos(ok->mapToGlobal(QPoint(-50, -50)));
    // No event tells the button that the cursor has left, so the change arrives some time later
    // and has to be waited for.
    EXPECT_TRUE(waitFor([&] { return ok->drawState() == ButtonEx::Normal; }));

    QSignalSpy resized(ok, &ButtonEx::Resize);
    move(in);
    move(in);
    send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    ok->resize(90, 30);
    EXPECT_EQ(ok->drawState(), ButtonEx::Normal) << "a resize leaves the normal look";
    EXPECT_EQ(resized.count(), 1);
    // Ends the press begun above, so the button is not left held down.
    send(QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
}

TEST_F(ButtonWindow, FacesOfTheStates) {
    namespace sc = controls::syscolor;
    // Red marks the highlighted caption; the normal face is checked below to contain none of it.
    ok->setHighlightColor(rgbValue(255, 0, 0));
    const QRgb red = qRgb(255, 0, 0);
    // Counts exact matches. The loops include the last row and column because QRect's bottom() and
    // right() lie inside the rectangle.
    const auto pixelsOf = [](const QImage& img, QRgb c, QRect within) {
        int n = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                n += img.pixel(x, y) == c;
        return n;
    };
    // Returns the smallest rectangle around everything that differs from the background. A margin
    // of 4 pixels keeps the edges out of it.
    const auto inkBox = [](const QImage& img, QRgb background) {
        QRect box;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x)
                if (img.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRgb face = rgbOf(ok->BackColor());
    // Covers x 3 to 76 and y 3 to 20 of the 80 by 24 face, which leaves out a border of 3 pixels
    // on each side.
    const QRect inner(3, 3, 74, 18);
    // Moves the focus away, so the black frame and the dotted rectangle do not appear in the
    // normal face.
    cancel->setFocus();

    QImage normal = ok->face();
    EXPECT_EQ(normal.pixel(0, 0), sysRgb(sc::Light3D)) << "raised edge";
    EXPECT_EQ(normal.pixel(79, 23), sysRgb(sc::DarkShadow3D));
    EXPECT_EQ(pixelsOf(normal, red, inner), 0) << "caption in ForeColor";

    move({40, 12});
    move({40, 12});
    const QImage hover = ok->face();
    EXPECT_GT(pixelsOf(hover, red, inner), 0) << "caption in HighlightColor";

    send(QEvent::MouseButtonPress, {40, 12}, Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = ok->face();
    EXPECT_EQ(pressed.pixel(0, 0), sysRgb(sc::ButtonShadow)) << "sunken edge";
    // Comparing the boxes and not the pixels keeps a change of caption colour from mattering.
    EXPECT_EQ(inkBox(pressed, face), inkBox(normal, face).translated(1, 1)) << "contents shift one pixel";
    send(QEvent::MouseButtonRelease, {40, 12}, Qt::LeftButton, Qt::NoButton);

    ok->setFocus();
    const QImage focused = ok->face();
    EXPECT_EQ(focused.pixel(0, 0), qRgb(0, 0, 0)) << "black frame";
    EXPECT_EQ(focused.pixel(4, 4), qRgb(0, 0, 0)) << "dotted focus rectangle";
    // The neighbour of a black dot shows the face colour, which tells a dotted line from a solid
    // one.
    EXPECT_EQ(focused.pixel(5, 4), face);
    cancel->setFocus();
    EXPECT_NE(ok->face().pixel(4, 4), qRgb(0, 0, 0));

    ok->setAppearance(0);
    ok->setFocus();
    EXPECT_EQ(ok->face().pixel(0, 0), face) << "a flat button: no edge, no focus look";
    EXPECT_EQ(ok->face().pixel(4, 4), face);
    cancel->setFocus();
    // The release above left the button in the normal state, so two moves are needed again to
    // reach hover.
    move({40, 12});
    move({40, 12});
    EXPECT_EQ(ok->face().pixel(0, 0), sysRgb(sc::Light3D)) << "a raised edge on hover";
    ok->setAppearance(1);

    ok->setEnabled(false);
    const QImage disabled = ok->face();
    // The embossed look consists of two colours, shadow and highlight, so both must occur.
    EXPECT_GT(pixelsOf(disabled, sysRgb(sc::ButtonShadow), inner), 0) << "embossed caption";
    EXPECT_GT(pixelsOf(disabled, sysRgb(sc::ButtonHighlight), inner), 0);
}

TEST_F(ButtonWindow, PictureIsCopiedWithItsKeyColour) {
    // 16 x 16: blue ground (the default key colour), a green 8 x 8 centre.
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(qRgb(0, 0, 255));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            pic.setPixel(x, y, qRgb(0, 160, 0));
    // The larger size leaves room above and below the picture, so its vertical centring can be
    // checked.
    ok->resize(100, 40);
    ok->setPicture(QPixmap::fromImage(pic));
    const QRgb face = rgbOf(ok->BackColor());

    QImage img = ok->face();
    // The picture is centred vertically and starts 6 pixels from the left: 20 - 8 = 12 is its top
    // row. Its green centre thus begins at (10, 16), and (9, 16) is still ground.
    const int py = 40 / 2 - 16 / 2;
    EXPECT_EQ(img.pixel(6, py), face) << "the key colour is not copied";
    EXPECT_EQ(img.pixel(6 + 4, py + 4), qRgb(0, 160, 0));
    EXPECT_EQ(img.pixel(6 + 3, py + 4), face);

    send(QEvent::MouseButtonPress, {50, 20}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(ok->face().pixel(7 + 4, py + 1 + 4), qRgb(0, 160, 0)) << "pressed: one pixel on";
    // The picture now starts at (7, 13), so this point falls on its pixel (3, 3), which is ground
    // and not copied.
    EXPECT_EQ(ok->face().pixel(6 + 4, py + 4), face);
    send(QEvent::MouseButtonRelease, {50, 20}, Qt::LeftButton, Qt::NoButton);

    // A key of -1 takes the picture's own pixel at (1, 1).
    pic.fill(qRgb(0, 200, 200));
    // One pixel differs from the ground, so the test can tell a skipped key colour from a picture
    // that is not drawn at all.
    pic.setPixel(8, 8, qRgb(10, 20, 30));
    ok->setPicture(QPixmap::fromImage(pic));
    ok->setTransparentColor(ButtonEx::KeyFromPicture);
    img = ok->face();
    EXPECT_EQ(img.pixel(6 + 1, py + 1), face);
    EXPECT_EQ(img.pixel(6 + 8, py + 8), qRgb(10, 20, 30));

    // Disabled with HighlightPicture: a grey silhouette of the picture's own pixels.
    ok->setHighlightPicture(true);
    ok->setEnabled(false);
    img = ok->face();
    // The pixel that differs from the key is drawn in the system's grey instead of its own colour,
    // while key pixels still show the face.
    EXPECT_EQ(img.pixel(6 + 8, py + 8), sysRgb(controls::syscolor::GrayText));
    EXPECT_EQ(img.pixel(6 + 1, py + 1), face);

    // A picture taller than the button keeps its top at 6 pixels.
    ok->setEnabled(true);
    ok->setHighlightPicture(false);
    // The key has to be a fixed colour again: taken from the picture, it would match this plain
    // red image everywhere and nothing would be drawn.
    ok->setTransparentColor(rgbValue(0, 0, 255));
    QImage tall(24, 24, QImage::Format_RGB32);
    tall.fill(qRgb(250, 0, 0));
    ok->setPicture(QPixmap::fromImage(tall));
    // Centring would put the top at 10 - 12 = -2, so the lower limit of 6 applies: row 6 is red
    // and row 5 is not.
    ok->resize(100, 20);
    img = ok->face();
    EXPECT_EQ(img.pixel(6, 6), qRgb(250, 0, 0));
    EXPECT_NE(img.pixel(6, 5), qRgb(250, 0, 0));
}
