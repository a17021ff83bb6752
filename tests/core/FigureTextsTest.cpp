// The walks' figure measure: what it takes for a figure not at its scale, and
// that it names such a figure on a real window while the window's own figures
// pass.
#include "FigureTexts.h"
#include "AppTest.h"
#include "WindowChecks.h"

#include <QLabel>
#include <QLineEdit>

using namespace testsupport;

TEST(FigureTexts, NamesExponentsAndBinaryTailsOnly) {
    const std::pair<const char*, QStringList> cases[] = {
        {"5e+05", {"5e+05"}},
        {"Unit price 1e-07 / 1.23457e+06", {"1e-07", "1.23457e+06"}},
        {"-1.4210854715202004e-14", {"-1.4210854715202004e-14"}},
        {"0.0999999999999996", {"0.0999999999999996"}},
        {"stock 910.799999999999 kg", {"910.799999999999"}},
        {"12.499999999999998", {"12.499999999999998"}},
        {"0.00000000000000710", {"0.00000000000000710"}},
        // Figures at their scale, and texts that are no figures.
        {"0.1 0.7 500000 0.0001 -0.5 12345678901230 1,234.5678", {}},
        {"16/12/2026 09:30:00.000", {}},
        {"2E+5A v6.8.2 127.0.0.1 W12345 12.5.", {}},
    };
    for (const auto& [text, figures] : cases)
        EXPECT_EQ(badFigures(QLatin1String(text)), figures) << text;
}

class FigureWindows : public AppTest {};

// The material variance's stock box shows what 10 kg less 9.9 leaves as 0.1;
// the same box and a label made to show the binary double's own texts are
// named, each with its control.
TEST_F(FigureWindows, TheMeasureNamesBinaryFiguresOnARealWindow) {
    db().exec("INSERT INTO INVENT (KD_BARANG, NM_BARANG, Qty) VALUES ('0000001', 'Oil', ?)", {10 - 9.9});
    platform::Form* f = windows().form(QStringLiteral("FrmPurchaseItemUpdate"));
    ASSERT_NE(f, nullptr);
    f->presetVariable("StrKodeBarang", QStringLiteral("0000001"));
    windows().showModeless(f);
    showOnScreen(f);
    EXPECT_EQ(text(f, "TxtJumlah"), "0.1");
    EXPECT_TRUE(figureFaults(*f).isEmpty()) << figureFaults(*f).join('\n').toStdString();

    control<QLineEdit>(f, "TxtJumlah")->setText(QStringLiteral("0.0999999999999996"));
    auto* label = f->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    label->setObjectName(QStringLiteral("LblShown"));
    label->setText(QStringLiteral("5e+05"));
    const QStringList faults = figureFaults(*f);
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.filter(QStringLiteral("TxtJumlah")).join("").contains("\"0.0999999999999996\""))
        << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.filter(QStringLiteral("LblShown")).join("").contains("\"5e+05\""))
        << faults.join('\n').toStdString();
    EXPECT_EQ(windowFaults(*f).filter(QStringLiteral("not at its scale")).size(), 2)
        << "the walks' measure of a window reads its figures";
    f->forceUnload();
}
