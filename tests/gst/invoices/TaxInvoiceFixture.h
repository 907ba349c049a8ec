// A back office with clients, a branch, the firm's PAN and GSTIN, two charge prefixes and
// numbered charge postings of each report type, for the tax invoice tests.
#pragma once

#include <map>

#include "gst/reports/GstReportsFixture.h"

namespace tamvex::test {

class TaxInvoiceTest : public GstReportsTest {
protected:
    void SetUp() override
    {
        GstReportsTest::SetUp();
        db().exec("UPDATE SYSADM.PARTYMST SET PAR_ADD1 = 'ROAD 1', PAR_ADD3 = 'PUNE', PAR_ADD4 = '411001', STATE = 'MAHARASHTRA',"
                  " ITAXNO = 'AAAPA1111A', PHNOS = '020-1111'");
        insertRow(db(), "SYSADM.BRANCHMST", {{"CODE", "HO"}, {"ADD1", "FORT"}, {"ADD2", "MUMBAI"}, {"BRGSTIN", "27BRANCH"}});
        insertRow(db(), "SYSADM.PARA", {{"COMPANY", "MERIDIAN"}, {"PANNO", "AAACM1234M"}});
        insertRow(db(), "SYSADM.PARAMETERS", {{"GSTIN", "27FIRM"}});
        insertRow(db(), "SYSADM.PREFIX_MST", {{"PREFIX", "DP"}, {"DES", "DP CHARGES"}});
        insertRow(db(), "SYSADM.PREFIX_MST", {{"PREFIX", "AMC"}, {"DES", "AMC CHARGES"}});
    }
    // A numbered debit of 10 plus 9% CGST and SGST, changed by `change`.
    void charge(const QString& billNo, const QString& gstBill, std::map<QString, QVariant> change = {})
    {
        std::map<QString, QVariant> row{{"PARTY_CD", "C1"},     {"WDATE", d(10)},      {"BILLNO", billNo},   {"DEBIT", 11.8},
                                        {"GST_TAXABLE_AMT", 10.0}, {"P_CGST", 0.9},    {"P_SGST", 0.9},      {"BRCODE", "HO"},
                                        {"GSTBILLNO", gstBill}, {"GSTNO", 1},          {"CLIENT_STATECD", "27"},
                                        {"DEALING_STATECD", "27"}};
        for (auto& [k, v] : change) row[k] = v;
        insertRow(db(), "SYSADM.PARTYTRN", row);
    }
};

}  // namespace tamvex::test
