// The real message boxes of the program, shown on the (offscreen) screen.
#include "WindowChecks.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString lotList(int lots) {
    QString text = QStringLiteral("These lots were not transferred:");
    for (int i = 0; i < lots; ++i)
        text += QStringLiteral("\nW2512%1 - no work effort").arg(i, 5, 10, QChar('0'));
    return text;
}

// A list of hundreds of lines: the box stays on the screen with its buttons,
// the list scrolls, and the buttons answer as they would without it.
TEST(MessageBox, ALongListFitsTheScreenAndItsButtonsAnswer) {
    const struct {
        platform::Buttons buttons;
        std::optional<Qt::Key> key; // pressed, else the default button clicked
        platform::Answer answer;
    } cases[] = {
        {platform::Buttons::Ok, std::nullopt, platform::Answer::Ok},
        {platform::Buttons::Ok, Qt::Key_Escape, platform::Answer::Ok},
        {platform::Buttons::YesNo, std::nullopt, platform::Answer::Yes},
        {platform::Buttons::YesNo, Qt::Key_Escape, platform::Answer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        QSize shown;
        QString text, list;
        bool buttonInside = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->frameGeometry().size();
            text = box->text();
            list = box->detailedText();
            QAbstractButton* def = box->defaultButton();
            ASSERT_NE(def, nullptr);
            buttonInside =
                def->isVisible() && box->rect().contains(QRect(def->mapTo(box, QPoint()), def->size()));
            if (c.key)
                QTest::keyClick(box, *c.key);
            else
                def->click();
        });
        platform::QtUi ui;
        EXPECT_EQ(
            ui.message(lotList(254), QStringLiteral("Transfer"), platform::Icon::Exclamation, c.buttons, 1),
            c.answer);
        EXPECT_LE(shown.width(), testsupport::kScreenWidth);
        EXPECT_LE(shown.height(), testsupport::kClientHeight);
        EXPECT_TRUE(buttonInside);
        EXPECT_EQ(text, "These lots were not transferred:");
        EXPECT_EQ(list.count('\n'), 253);
        EXPECT_TRUE(list.endsWith("W251200253 - no work effort"));
    }
    // Longer still, as the check of every box measures it.
    platform::RecordedBox long_;
    long_.text = lotList(2000);
    long_.title = QStringLiteral("Transfer");
    EXPECT_TRUE(testsupport::boxFaults({long_}).isEmpty());
}

} // namespace

namespace {

// A short message under a longer title, as the lot transfer says its steps: the
// box is wide enough to show its whole title beside the title bar's buttons.
// So is an input box with a short prompt, and a box whose list of short lines
// goes below its message.
TEST(MessageBox, AShortMessageShowsItsWholeTitle) {
    QString shortLines = QStringLiteral("Not sent:");
    for (int i = 0; i < 30; ++i)
        shortLines += QStringLiteral("\n%1").arg(i);
    const struct {
        QString text;
        const char* title;
        bool isInput;
    } cases[] = {
        {QStringLiteral("Transfer now.."), "Transfer", false},
        {QStringLiteral("Transfer Completed"), "Completed", false},
        {QStringLiteral("OK"), "WARNING PROTECTION DATA..!!", false},
        {QStringLiteral("No"), "Request Of Color Matching FORM", true},
        {shortLines, "TRANSFER OF THE DYEING LOTS TO THE DYEING SYSTEM", false},
    };
    for (const auto& c : cases) {
        platform::RecordedBox b;
        b.text = c.text;
        b.title = QLatin1String(c.title);
        b.isInput = c.isInput;
        const QStringList faults = testsupport::boxFaults({b});
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

} // namespace
