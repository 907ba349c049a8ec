// The history of stored statements, the MC breakdown and the mismatch list.
#include <thread>

#include "ReportFixture.h"
#include "platform/db/Catalog.h"
#include "supervision/report/lists/History.h"
#include "supervision/report/lists/Mismatch.h"
#include "supervision/report/statement/Statement.h"

namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::MismatchSide;

class Lists : public ReportTest {
protected:
    // One client of the MC breakdown: its posting-date and real-date balance, margin rows and repledge.
    void mcClient(const QString& code, double balance, double margin, double rplg)
    {
        account(code);
        for (const char* t : {"SYSADM.DRCRCODE", "SYSADM.DRCRCODE_REAL"})
            insert(t, {{"WDATE", kDay}, {"CODE", code}, {"BAL", balance}});
        if (margin != 0)
            insert("SYSADM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", code}, {"EXCHANGE", "NSE"}, {"FILETYPE", "MG13"},
                                       {"VAR_ELM", margin * 0.6}, {"EXTREM_LOSS", margin * 0.4}});
        if (rplg != 0) insert("SYSADM.EN_STOCKRPLG", {{"WDATE", kDay}, {"CLIENT", code}, {"SEGMENT", "NSE"}, {"RPLG", rplg}});
    }
    QStringList breakdown()
    {
        const tamvex::supv::ListQuery q = tamvex::supv::mcBreakdownQuery(s(), kDay);
        QStringList out;
        for (const Row& r : db().rows(q.sql, q.binds))
            out << QString("%1 %2 %3 %4 %5").arg(r.text("CODE")).arg(r.num("BAL")).arg(r.num("NET_MGR"))
                       .arg(r.isNull("RPLG") ? QString("-") : QString::number(r.num("RPLG"))).arg(r.num("MARGIN"));
        return out;
    }
    // A bank voucher row of a ledger.
    void voucher(const QString& ledger, const QString& party, const QDate& posted, const QDate& real, double debit = 100)
    {
        insert(ledger, {{"PARTY_CD", party}, {"WDATE", posted}, {"REALDATE", real.isValid() ? QVariant(real) : QVariant()},
                        {"TRN_TYPE", "V"}, {"BILLNO", "BRV0001"}, {"NARR", "CHQ " + party}, {"DEBIT", debit},
                        {"VALUE_DATE", posted}, {"ETAX_CLIENT", "CTRL"}});
    }
    QStringList mismatch(const QDate& from, const QDate& to)
    {
        QStringList out;
        for (const QStringList& r : tamvex::supv::mismatchRows(s(), from, to)) out << r.join(' ').simplified();
        return out;
    }
};

TEST_P(Lists, HistoryListsTheStoredStatementsOfTheRange)
{
    tamvex::supv::StatementItems items;
    items.v = {1234.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12};
    for (int d = 0; d < 3; ++d) tamvex::supv::storeStatement(s(), kDay.addDays(d), items);
    EXPECT_EQ(tamvex::supv::historyHeadings().join(' '), "WDATE A B1 B2 C D E1 E2 F P MC MF1 MF2");
    const auto rows = tamvex::supv::historyRows(s(), kDay.addDays(1), kDay.addDays(5));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].join(' '), "29-06-2024 1234.5 2 3 4 5 6 7 8 9 10 11 -12");
    EXPECT_TRUE(tamvex::supv::historyRows(s(), kDay.addDays(5), kDay).empty());
}

TEST_P(Lists, McBreakdownCountsMarginAgainstCreditBalances)
{
    mcClient("C1", 1000, 600, 100);   // 600 - 100 below the balance
    mcClient("C2", 1000, 1500, 0);    // capped at the balance
    mcClient("C3", 1000, 50, 80);     // repledge covers the margin
    mcClient("C4", 500, 0, 0);        // no margin
    mcClient("C5", -300, 900, 0);     // a debtor is not listed
    mcClient("PRO", 800, 400, 0);     // excluded code: listed without requirement
    insert("SYSADM.FOMARGIN_MG17", {{"WDATE", kDay}, {"CLIENTCD", "C4"}, {"INITMARGIN", 40.0}});
    EXPECT_EQ(breakdown(), (QStringList{"C1 1000 600 100 500", "C2 1000 1500 - 1000", "C3 1000 50 80 0", "C4 500 40 - 40",
                                        "PRO 800 0 - 0"}));

    // The exclusion list is an installation setting; other codes then count.
    s().settings().setValue("Firms/McExcludedCodes", "C2, C3");
    EXPECT_EQ(breakdown(), (QStringList{"C1 1000 600 100 500", "C2 1000 0 - 0", "C3 1000 0 80 0", "C4 500 40 - 40",
                                        "PRO 800 400 - 400"}));

    // With a currency link its margins add in.
    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    insert("CURR.CUMARGIN", {{"WDATE", kDay}, {"CLIENTCD", "C4"}, {"EXCHANGE", "NSE"}, {"FILETYPE", "MG17"}, {"MARGIN", 60.0}});
    insert("CURR.CUMARGIN_MG17", {{"WDATE", kDay}, {"CLIENTCD", "C4"}, {"MARGIN", 5.0}});
    EXPECT_TRUE(breakdown().contains("C4 500 105 - 105"));
}

TEST_P(Lists, MismatchListsEachDaysVouchersOnce)
{
    account("HDFC", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    account("AXIS", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "BUSINESS"}});
    account("C1");
    const QDate d(2024, 6, 10);
    voucher("SYSADM.PARTYTRN", "HDFC", d.addDays(-100), QDate());       // never realised
    voucher("SYSADM.PARTYTRN", "HDFC", d, d);                          // realised the same day
    voucher("SYSADM.PARTYTRN", "HDFC", d, d.addDays(1), 250.5);        // realised the next day
    voucher("SYSADM.PARTYTRN_OPN", "HDFC", d.addDays(2), d);           // realised before posting
    voucher("SYSADM.PARTYTRN", "AXIS", d.addDays(-5), QDate());        // not a client bank
    voucher("SYSADM.PARTYTRN", "C1", d, QDate());                      // the client side
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", d}, {"TRN_TYPE", "V"}, {"BILLNO", "JV001"}});  // no bank voucher

    // A day outside the range keeps its rows.
    tamvex::supv::computeMismatch(s(), d.addDays(5), d.addDays(5), MismatchSide::BankGroup);
    EXPECT_EQ(tamvex::supv::computeMismatch(s(), d, d.addDays(2), MismatchSide::BankGroup), 6);
    EXPECT_EQ(mismatch(d, d.addDays(2)),
              (QStringList{"10-06-2024 HDFC 02-03-2024 CHQ HDFC 100 0 BRV0001 02-03-2024 CTRL",
                           "10-06-2024 HDFC 10-06-2024 CHQ HDFC 250.5 0 BRV0001 10-06-2024 11-06-2024 CTRL",
                           "10-06-2024 HDFC 12-06-2024 CHQ HDFC 100 0 BRV0001 12-06-2024 10-06-2024 CTRL",
                           "11-06-2024 HDFC 02-03-2024 CHQ HDFC 100 0 BRV0001 02-03-2024 CTRL",
                           "11-06-2024 HDFC 12-06-2024 CHQ HDFC 100 0 BRV0001 12-06-2024 10-06-2024 CTRL",
                           "12-06-2024 HDFC 02-03-2024 CHQ HDFC 100 0 BRV0001 02-03-2024 CTRL"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.MISMATCH_TB WHERE TDATE = :D", {{"D", d.addDays(5)}}), 1);

    // The other side replaces the range's rows; a range that runs backwards changes nothing.
    tamvex::supv::computeMismatch(s(), d, d.addDays(2), MismatchSide::ClientGroup);
    EXPECT_EQ(mismatch(d, d.addDays(2)).size(), 3u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.MISMATCH_TB WHERE TDATE = :D", {{"D", d.addDays(5)}}), 1);
    EXPECT_EQ(tamvex::supv::computeMismatch(s(), d.addDays(2), d, MismatchSide::BankGroup), 0);
    EXPECT_EQ(mismatch(d, d.addDays(2)).size(), 3u);
    // A range that holds every row of the table replaces them all; the index stays after each run.
    EXPECT_EQ(tamvex::supv::computeMismatch(s(), d, d.addDays(5), MismatchSide::BankGroup), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.MISMATCH_TB", {}), 9);
    EXPECT_EQ(mismatch(d, d.addDays(2)).size(), 6u);
    EXPECT_TRUE(tamvex::Catalog(db()).indexExists("SYSADM", "MISMATCH_TB_IX1"));
    EXPECT_EQ(tamvex::supv::mismatchExportName(d), "Enh_Mismatch_Record_10062024.xls");
}

// Two workstations listing one range at once: the range holds one set of rows, whichever way
// the table is replaced (emptied whole or row by row beside another day's rows).
TEST_P(Lists, TwoWorkstationsListingOneRangeLeaveOneSet)
{
    account("HDFC", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    const QDate d(2024, 6, 10);
    voucher("SYSADM.PARTYTRN", "HDFC", d.addDays(-100), QDate());
    voucher("SYSADM.PARTYTRN", "HDFC", d, d.addDays(1), 250.5);
    std::unique_ptr<ExtraSession> other = extraSession();
    for (const QDate& kept : {QDate(), d.addDays(5)}) {
        if (kept.isValid()) tamvex::supv::computeMismatch(s(), kept, kept, MismatchSide::BankGroup);
        std::thread b([&] { tamvex::supv::computeMismatch(other->session, d, d.addDays(2), MismatchSide::BankGroup); });
        tamvex::supv::computeMismatch(s(), d, d.addDays(2), MismatchSide::BankGroup);
        b.join();
        EXPECT_EQ(mismatch(d, d.addDays(2)).size(), 4u) << kept.toString().toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.MISMATCH_TB WHERE TDATE > :D", {{"D", d.addDays(2)}}), kept.isValid() ? 1 : 0);
    }
}

TAMVEX_ON_ENGINES(Lists);

}  // namespace
}  // namespace tamvex::test::supvtest
