#include "masterdata/Parties.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace masterdata;
using testsupport::TestDb;

namespace {

qint64 addCustomer(db::Database& d, const QString& party, const QString& code, int status = 1) {
    return d.insertReturningId("INSERT INTO SPartyDetail (PartyID, Type, KD_Cust, Perusahaan, NPWPGrup, "
                               "Status) VALUES (?, 2, ?, ?, 'Y', ?)",
                               {party, code, "PT " + code, status}, "PersonID");
}

TEST(Parties, FixedRowsAndDivisions) {
    TestDb t;
    auto& d = t.db();
    EXPECT_EQ(d.value("SELECT Description FROM SParty WHERE PartyID = '8'").toString(), "Customer");
    EXPECT_TRUE(d.value("SELECT 1 FROM SParty WHERE PartyID = '9'").isValid());
    // The division list leaves parties 8 and 9 out.
    const auto divisions = d.query("SELECT SParty.PartyID, SParty.Description From Sparty Where PartyID not "
                                   "between '8' and '9' ");
    EXPECT_EQ(divisions.size(), 10);
    // A division added by its name gets the next level from the database.
    EXPECT_EQ(addDivision(d, "quality"), "13");
    EXPECT_EQ(addDivision(d, "planning2"), "14");
    EXPECT_THROW(addDivision(d, "QUALITY"), db::Error) << "division names are unique";
}

TEST(Parties, CustomerChecksAndTheCustomerList) {
    TestDb t;
    auto& d = t.db();
    const qint64 abc = addCustomer(d, kCustomerParty, "ABC01");
    addCustomer(d, kSupplierParty, "SUP01");
    addCustomer(d, kCustomerParty, "OLD01", 0);

    struct Case {
        const char* code;
        const char* npwpGroup;
        bool adding;
        CustomerCheck expected;
    };
    const Case cases[] = {
        {"NEW01", "Y", true, CustomerCheck::Ok},
        {"NEW1", "Y", true, CustomerCheck::CodeOrNpwpGroupMissing},
        {"NEW01", "", true, CustomerCheck::CodeOrNpwpGroupMissing},
        {"abc01", "Y", true, CustomerCheck::CodeTaken},
        {"ABC01", "Y", false, CustomerCheck::Ok}, // an edit keeps its code
        {"SUP01", "N", true, CustomerCheck::Ok},  // a supplier's code is no conflict
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkCustomer(d, c.code, c.npwpGroup, c.adding), c.expected) << c.code;

    // Two customers with one code are refused by the table as well; a supplier may share it.
    EXPECT_THROW(addCustomer(d, kCustomerParty, "ABC01"), db::Error);
    EXPECT_NO_THROW(addCustomer(d, kSupplierParty, "ABC01"));

    EXPECT_EQ(customerPersonId(d, "abc01"), abc);
    EXPECT_FALSE(customerPersonId(d, "SUP01").has_value());

    // The customer master's list: every customer row of detail type 2, any status.
    const auto list =
        d.query("SELECT SPartyDetail.* FROM (SParty INNER JOIN SPartyDetail ON  SParty.PartyID = "
                "SPartyDetail.PartyID) INNER JOIN SPartyDetailType ON SPartyDetail.Type = "
                "SPartyDetailType.Type WHERE (SParty.Description = 'Customer') ");
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.columns.at(0).toLower(), "personid");
    EXPECT_EQ(list.columns.at(26).toLower(), "kd_cust");
}

} // namespace
