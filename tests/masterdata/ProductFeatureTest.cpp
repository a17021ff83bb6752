// Product features: the list of a group and the editor that adds or replaces one feature.
#include "AppTest.h"
#include "AtOnce.h"
#include "TestDb.h"
#include "masterdata/ProductFeatures.h"

#include <QAbstractItemView>
#include <QComboBox>

using namespace testsupport;

namespace {

class ProductFeatures : public AppTest {
protected:
    ProductFeatures() {
        db().exec("INSERT INTO DProductFeature (Type, Description) VALUES (1, 'Twist'), (2, 'Finish')");
    }
    // The condition is pasted into the SQL as it stands, so pass only literal text. The default is
    // true for each row and counts the whole table.
    int rows(const QString& where = QStringLiteral("1 = 1")) {
        return db().value(QStringLiteral("SELECT count(*) FROM SProductFeature WHERE ") + where).toInt();
    }
};

TEST_F(ProductFeatures, ListShowsOneGroupByItsNumericKey) {
    // Group 7 has two features and group 8 one that must stay out. The row in group 0 is there for
    // the key that is no number.
    db().exec("INSERT INTO SProductFeature (ProductFeatureID, Type, Description, ProductID) VALUES "
              "(7, 1, 'S twist', 'P1'), (7, 2, 'Soft', 'P1'), (8, 1, 'Z twist', 'P2'), (0, 2, 'Zero', NULL)");
    // An empty key lists nothing; it is not read as group 0, although "abc" is.
    EXPECT_EQ(masterdata::featureLines(db(), "").size(), 0);
    EXPECT_EQ(masterdata::featureLines(db(), "9").size(), 0);
    EXPECT_EQ(masterdata::featureLines(db(), "abc").size(), 1); // no number: group 0

    QString key = QStringLiteral("7");
    platform::Form* f = windows().form(QStringLiteral("FrmSProductFeatureList"));
    // The key is set before the window is shown, and the grid is read right after showing, without
    // any further call to load it.
    f->presetVariable("StrProductFeatureID", key);
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "List Product Features");
    auto* model = control<QAbstractItemView>(f, "DataGrid1")->model();
    ASSERT_EQ(model->rowCount(), 2);
    QStringList lines;
    for (int r = 0; r < 2; ++r)
        lines << model->index(r, 0).data().toString() + "=" + model->index(r, 1).data().toString();
    // Sorting takes the row order out of the check; only the two pairs of type and description
    // matter.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"Finish=Soft", "Twist=S twist"}));
    click(f, "CmdOK");
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(ProductFeatures, EditorReplacesTheProductsTypeOrAddsAndKeepsOrderLinesApart) {
    using S = masterdata::FeatureSave;
    EXPECT_EQ(masterdata::saveFeature(db(), "5", "P1", "Twist", "S"), S::Added);
    // Product and type decide which row is replaced, not the group: P1 already has a Twist in
    // group 5, so that row is rewritten and moves to group 6. Finish is another type and gets a
    // row of its own, which makes two.
    EXPECT_EQ(masterdata::saveFeature(db(), "6", "P1", "Twist", "Z"), S::Replaced);
    EXPECT_EQ(masterdata::saveFeature(db(), "6", "P1", "Finish", "Soft"), S::Added);
    EXPECT_EQ(rows("ProductID = 'P1'"), 2);
    EXPECT_EQ(db().value("SELECT ProductFeatureID FROM SProductFeature WHERE Type = 1").toLongLong(), 6);
    // A missing type and a missing group are refused with results of their own, and neither
    // touches the rows.
    EXPECT_EQ(masterdata::saveFeature(db(), "6", "P1", "", "x"), S::NoType);
    EXPECT_EQ(masterdata::saveFeature(db(), "", "P1", "Twist", "x"), S::NoGroup);

    // Two order lines without a product keep a row each.
    EXPECT_EQ(masterdata::saveFeature(db(), "101", "", "Twist", "line 101"), S::Added);
    EXPECT_EQ(masterdata::saveFeature(db(), "102", "", "Twist", "line 102"), S::Added);
    EXPECT_EQ(masterdata::saveFeature(db(), "101", "", "Twist", "line 101 again"), S::Replaced);
    EXPECT_EQ(db().value("SELECT Description FROM SProductFeature WHERE ProductFeatureID = 102").toString(),
              "line 102");
}

TEST_F(ProductFeatures, EditorTellsTheOrderLineEditorWhicheverWayItCloses) {
    // A plain form stands in under the name of the order line editor. It only has to be open and
    // carry the property that the feature editor sets on closing.
    windows().registerForm(QStringLiteral("FrmSOrderItemDetails"), [] { return new platform::Form; });
    platform::Form* details = windows().form(QStringLiteral("FrmSOrderItemDetails"));
    windows().showModeless(details);

    platform::Form* f = windows().form(QStringLiteral("FrmSProductFeature"));
    f->presetVariable("StrProductFeatureID", QStringLiteral("12"));
    f->presetVariable("StrProductID", QStringLiteral("P9"));
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "Procuct Feature");
    EXPECT_EQ(text(f, "CboProductFeat"), ""); // nothing chosen yet
    // OK without a chosen type must leave the editor open, since the same window is filled in and
    // saved next.
    click(f, "CmdOK");
    EXPECT_EQ(lastBox().text, "Choose a Product Feature first");
    type(f, "CboProductFeat", "Finish");
    type(f, "TxtDescription", "Matt");
    click(f, "CmdOK");
    EXPECT_TRUE(f->isUnloaded());
    // The name "Finish" is stored as its type number, 2, together with the group and product
    // preset above.
    EXPECT_EQ(rows("ProductID = 'P9' AND Type = 2 AND ProductFeatureID = 12"), 1);
    EXPECT_TRUE(details->property("EditProductFeature").toBool());

    // The flag is put back so that the second closing has to set it by itself; otherwise the value
    // left by OK would satisfy the check.
    details->setProperty("EditProductFeature", false);
    f = windows().form(QStringLiteral("FrmSProductFeature"));
    windows().showModeless(f);
    f->close(); // the title bar's close box
    EXPECT_TRUE(details->property("EditProductFeature").toBool());
}

// Two clerks save the same product's feature of one type at the same moment:
// the second replaces the first one's row, and the product keeps one.
TEST(ProductFeaturesAtOnce, OneRowAProductAndType) {
    using S = masterdata::FeatureSave;
    // Both saves must work on one and the same database, so a shareable one is used in place of
    // the usual TestDb.
    auto t = TestDb::shareable();
    t->db().exec("INSERT INTO DProductFeature (Type, Description) VALUES (1, 'Twist')");
    // NoType is a result neither save should give, as the type exists. A save that never ran would
    // therefore fail the checks.
    S first = S::NoType, second = S::NoType;
    postAtOnce(
        *t, [&](db::Database& x) { first = masterdata::saveFeature(x, "5", "P1", "Twist", "S"); },
        [&](db::Database& x) { second = masterdata::saveFeature(x, "5", "P1", "Twist", "Z"); });
    // The later save must see the row of the earlier one. If both looked before either had
    // written, both would report Added and the product would have two rows.
    EXPECT_EQ(first, S::Added);
    EXPECT_EQ(second, S::Replaced);
    EXPECT_EQ(t->db().value("SELECT COUNT(*) FROM SProductFeature").toInt(), 1);
    EXPECT_EQ(t->db().value("SELECT Description FROM SProductFeature").toString(), "Z");
}

} // namespace
