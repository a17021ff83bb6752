// Suppliers, customer groups and sales areas: the checks each window adds to
// the master-data pattern.
#include "AppTest.h"
#include "WindowChecks.h"
#include "masterdata/PartyCodeRules.h"

#include <QLineEdit>
#include <QTest>

using namespace testsupport;
using platform::Icon;

namespace {

class PartyWindows : public AppTest {
protected:
    // The form is returned after it is shown, so a test must insert its rows before calling this
    // if the window should open on them.
    platform::Form* show(const char* name) {
        platform::Form* f = windows().form(QLatin1String(name));
        windows().showModeless(f);
        return f;
    }
    // A table name cannot be bound as a parameter, so it is put into the SQL text. Pass only
    // literal names.
    int count(const char* table) {
        return db().value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

TEST_F(PartyWindows, SupplierDuplicateEmptyApAndAnEditThatSaves) {
    // LFirst and Status are 0 here to contrast with the 1 that a newly added supplier gets. The 0
    // in LFirst must also survive the edit further down.
    db().exec("INSERT INTO SUPP (KD_SUPP, COMPANY, AP, LFirst, Status) VALUES ('S1', 'First', 5, 0, 0)");
    auto* w = show("FrmSSupplier");
    EXPECT_EQ(w->windowTitle(), "Master Supplier");
    click(w, "CmdAdd");
    EXPECT_EQ(text(w, "TxtAP"), "0");
    type(w, "TxtKodeCust", "S1");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Customer with S1 ID already Exist");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    // The same code in lower case gets past the window's own check, which answered "S1" by name.
    // The table's key ignores case and refuses it, so the general message appears instead.
    type(w, "TxtKodeCust", "s1");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    EXPECT_EQ(count("SUPP"), 1);

    type(w, "TxtKodeCust", "X"); // no length rule for a supplier code
    // An emptied AP box must not block the save; the column then reads back as 0.
    type(w, "TxtAP", "");
    type(w, "TxtName", "Second");
    click(w, "CmdSave");
    const auto r = db().query("SELECT AP, LFirst, Status FROM SUPP WHERE KD_SUPP = 'X'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toDouble(), 0.0);
    EXPECT_EQ(r.at(0, 1).toInt(), 1);
    EXPECT_EQ(r.at(0, 2).toInt(), 1);

    // An edit is not stopped by its own code; the code itself stays.
    click(w, "CmdFirst");
    click(w, "CmdEdit");
    EXPECT_TRUE(control<QLineEdit>(w, "TxtKodeCust")->isReadOnly());
    type(w, "TxtName", "First Ltd");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT COMPANY FROM SUPP WHERE KD_SUPP = 'S1'").toString(), "First Ltd");
    EXPECT_EQ(db().value("SELECT LFirst FROM SUPP WHERE KD_SUPP = 'S1'").toInt(), 0);
    // The two messages are the refusals of "S1" and "s1". Saving X and saving the edit raised no
    // box.
    EXPECT_EQ(messages().size(), 2);

    // An empty code is left to the table's key.
    click(w, "CmdAdd");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    EXPECT_EQ(count("SUPP"), 2);
}

TEST_F(PartyWindows, GroupCodeIsFourCharactersAndNeverChanged) {
    struct Case {
        // Blanks in front do not count but a blank inside does: " ABC" comes to three characters
        // and is refused, "AB C" comes to four and passes.
        const char* code;
        bool ok;
    } cases[] = {{"ABC", false}, {" ABC", false}, {"AB C", true}, {"ABCD", true}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(masterdata::groupCodeLengthOk(c.code), c.ok) << c.code;

    db().exec("INSERT INTO Grup (KodeGrp, Grp) VALUES ('G001', 'One')");
    auto* w = show("FrmMasterGroup");
    EXPECT_EQ(w->windowTitle(), "Group");
    // A group is on show, yet Edit and Del stay disabled: a stored group can only be looked at.
    EXPECT_FALSE(control<QWidget>(w, "CmdEdit")->isEnabled());
    EXPECT_FALSE(control<QWidget>(w, "CmdDel")->isEnabled());
    click(w, "CmdAdd");
    // The box takes four characters, so the fifth is dropped. What remains is the stored code
    // G001, which leads the save into the duplicate check.
    type(w, "TxtKodeGroup", "G0012");
    EXPECT_EQ(text(w, "TxtKodeGroup"), "G001");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Group with G001 ID already Exist");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    type(w, "TxtKodeGroup", " G2");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Text Kode Group length mustbe 4 character");
    EXPECT_EQ(lastBox().title, "Mirta Information");
    EXPECT_EQ(lastBox().icon, Icon::Exclamation);
    // The blank inside counts as a character, so "G 02" has its four and is stored with the blank
    // in place.
    type(w, "TxtKodeGroup", "G 02");
    type(w, "TxtNppkp", "NP-1");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT NPPKP FROM Grup WHERE KodeGrp = 'G 02'").toString(), "NP-1");
    // Only the duplicate and the short code raised a box; the save of "G 02" was silent.
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(PartyWindows, AreaCodeNeedsTwoCharactersAndTheTableKeepsItUnique) {
    // " A" is two characters as typed but one without the leading blank, so it is refused like
    // "A".
    for (const char* refused : {"", "A", " A"})
        EXPECT_FALSE(masterdata::areaCodeLengthOk(refused)) << refused;
    EXPECT_TRUE(masterdata::areaCodeLengthOk("AB"));

    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('JK', 'Jakarta')");
    auto* w = show("FrmMasterWilayah");
    EXPECT_EQ(w->windowTitle(), "AREA");
    click(w, "CmdAdd");
    type(w, "TxtID", "B");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Text Kode Wilayah length mustbe 2 character");
    type(w, "TxtID", "jk"); // the window makes no test of its own; the table's key refuses it
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    // The box keeps two characters, so "BDX" is saved as "BD", the code the query below looks for.
    type(w, "TxtID", "BDX");
    type(w, "TxtDesc", "Bandung");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT Wilayah FROM Wilayah WHERE KdWil = 'BD'").toString(), "Bandung");

    click(w, "CmdEdit"); // the code is stored by customers: not typed over in an edit
    EXPECT_TRUE(control<QLineEdit>(w, "TxtID")->isReadOnly());
}

// Add hides the record and navigation buttons and shows Save and Cancel: the
// grid and the boxes stay where they are.
TEST_F(PartyWindows, AddMovesNothingInTheWindow) {
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('JK', 'Jakarta')");
    auto* w = show("FrmMasterWilayah");
    w->show();
    // Sizes and positions settle only when the window is really on screen, so the shape must not
    // be taken before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const WindowShape opened = shapeOf(*w);
    click(w, "CmdAdd");
    // The differences are joined into one text and compared with an empty one, so a failure prints
    // what moved.
    EXPECT_EQ(shapeChangedBy(QStringLiteral("Add"), opened, *w).join('\n').toStdString(), "");
}

} // namespace
