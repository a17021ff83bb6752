// The window check names every box that says nothing of what it holds: such
// a box opens at the toolkit's width, whatever its values need.
#include "Declarations.h"
#include "WindowChecks.h"
#include "platform/Form.h"
#include "platform/WindowShape.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window of boxes, each declared one way, and one declared with nothing.
struct Boxes : platform::Form {
    QFormLayout* rows = new QFormLayout(this);

    QLineEdit* box(const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        rows->addRow(QLatin1String(name), e);
        return e;
    }

    Boxes() {
        setObjectName(QStringLiteral("FrmBoxes"));
        setWindowTitle(QStringLiteral("Boxes"));
        platform::holdsValuesOf(*box("TxtColor"), 20);
        platform::holdsFigure(*box("TxtAmount"), platform::Figure::Amount);
        box("TxtCustID")->setMaxLength(6);
        box("TxtBare")->setText(QStringLiteral("C00001"));
        // Shown later by the window's code: it keeps its room, and is named.
        QLineEdit* later = box("TxtLater");
        platform::keepsRoomWhileHidden(*later);
        later->hide();
        // Never shown: it shows the clerk nothing.
        box("TxtNeverShown")->hide();
        // Their lines say what they hold by their formats and entries.
        rows->addRow(QStringLiteral("Qty"), new QSpinBox(this));
        rows->addRow(QStringLiteral("Date"), new QDateEdit(this));
        auto* choice = new QComboBox(this);
        choice->setEditable(true);
        rows->addRow(QStringLiteral("Choice"), choice);
    }
};

TEST(Declarations, TheWalksNameABoxDeclaredWithNothing) {
    Boxes w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();

    const QStringList named = {
        QStringLiteral("FrmBoxes: box TxtBare was declared with no column, format or greatest length"),
        QStringLiteral("FrmBoxes: box TxtLater was declared with no column, format or greatest length")};
    EXPECT_EQ(testsupport::undeclaredBoxes(w), named);
    EXPECT_EQ(testsupport::windowFaults(w).filter(QStringLiteral("declared with no")), named)
        << testsupport::windowFaults(w).join('\n').toStdString();

    // Declared, they are measured by what they hold and no longer named.
    w.findChild<QLineEdit*>(QStringLiteral("TxtBare"))->setMaxLength(6);
    platform::holdsValuesOf(*w.findChild<QLineEdit*>(QStringLiteral("TxtLater")), 8);
    EXPECT_TRUE(testsupport::undeclaredBoxes(w).isEmpty());
}

} // namespace
