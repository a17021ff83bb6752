/*
 * Runs PickColor with a scripted chooser in place of the dialog, and checks the colour it returns,
 * the custom colours it offers and the text of CustomColors.ini. Each file record is
 * "position,value" and holds one channel. Colour n starts at position 4 * (n - 1), so the file
 * keeps only colours 9 to 16, at positions 32 to 63.
 */
#include "AppTest.h"
#include "desktop/ColorModule.h"

#include <QFile>

using namespace testsupport;
using namespace desktop;

namespace {

// Answers like the colour dialog: edits custom colours, then confirms or cancels.
struct Chooser : ColourChooser {
    // Left empty, this means the user cancelled.
    std::optional<QColor> answer;
    std::map<int, QColor> edits; // custom colour number (1-16) -> new colour
    std::array<QColor, 16> offered;
    std::optional<QColor> choose(std::array<QColor, 16>& custom) override {
        // Copied before the edits, so tests see what PickColor passed in.
        offered = custom;
        for (const auto& [n, c] : edits)
            custom[size_t(n - 1)] = c;
        return answer;
    }
};

class ColorPicker : public AppTest {
protected:
    ColorPicker() { setColourChooser(&chooser); }
    // The chooser dies with this fixture, so its pointer is withdrawn first.
    ~ColorPicker() override { setColourChooser(nullptr); }
    QString file() const { return programDir() + "/CustomColors.ini"; }
    QByteArray fileText() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Chooser chooser;
};

TEST_F(ColorPicker, FirstUseWritesTheKeptColours) {
    chooser.answer = QColor(10, 20, 30);
    quint32 colour = 0;
    bool cancelled = false;
    PickColor(ctx(), colour, cancelled);
    // Red sits in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(colour, 10u | 20u << 8 | 30u << 16);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(chooser.offered[0], QColor(139, 155, 184));
    EXPECT_EQ(chooser.offered[15], QColor(160, 160, 160));
    QByteArray expected;
    for (int pos = 32; pos <= 63; ++pos)
        expected += QByteArray::number(pos) + ',' + (pos % 4 == 3 ? "0" : "160") + "\r\n";
    EXPECT_EQ(fileText(), expected);
}

TEST_F(ColorPicker, EveryKeptColourComesBackAtItsOwnPosition) {
    chooser.answer = QColor(1, 2, 3);
    chooser.edits = {{12, QColor(11, 22, 33)}, {16, QColor(44, 55, 66)}, {3, QColor(7, 7, 7)}};
    quint32 colour = 0;
    bool cancelled = false;
    PickColor(ctx(), colour, cancelled);
    // Colour 12 starts at 4 * 11 = 44, and its fourth position, 47, holds 0.
    EXPECT_TRUE(fileText().contains("44,11\r\n45,22\r\n46,33\r\n47,0\r\n"));
    EXPECT_TRUE(fileText().endsWith("60,44\r\n61,55\r\n62,66\r\n63,0\r\n"));

    chooser.edits.clear();
    PickColor(ctx(), colour, cancelled);
    EXPECT_EQ(chooser.offered[11], QColor(11, 22, 33));
    EXPECT_EQ(chooser.offered[15], QColor(44, 55, 66)) << "the last colour is read back as well";
    EXPECT_EQ(chooser.offered[2], QColor(115, 172, 183)) << "the first eight start from the presets";

    // A record goes to the position it names; foreign and broken lines are passed over.
    CustomColourTable t = presetColourTable();
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only 40 and 33 take effect: position 1 lies outside 32 to 63, and 300 does not fit a
    // channel, so 41 keeps 160.
    f.write("40,10\r\n1,99\r\nrubbish\r\n41,300\r\n33,5\r\n");
    f.close();
    readCustomColours(file(), t);
    EXPECT_EQ(t[40], 10);
    EXPECT_EQ(t[33], 5);
    EXPECT_EQ(t[32], 160);
    EXPECT_EQ(t[41], 160);
    EXPECT_EQ(t[1], 155);
}

TEST_F(ColorPicker, CancelLeavesTheColourAndTheFile) {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("32,1\r\n");
    f.close();
    // Colour 9 would rewrite position 32 if a cancelled choice were saved.
    chooser.edits = {{9, QColor(9, 9, 9)}};
    quint32 colour = 42;
    bool cancelled = false;
    PickColor(ctx(), colour, cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(colour, 42u);
    EXPECT_EQ(fileText(), "32,1\r\n");
}

} // namespace
