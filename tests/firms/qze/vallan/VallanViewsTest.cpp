// The settlement debit and credit views: which query each view and exchange runs, the
// account lines of the date and settlement summaries, and the per-client details.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "firms/qze/vallan/VallanViews.h"
#include "support/Printers.h"

namespace tamvex::qze::vallan::test_views {
namespace {

const QDate kDay(2024, 6, 14);

class VallanViews : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        const Binds d{{"D", kDay}, {"P", QDate(2024, 6, 13)}};
        db().exec("INSERT INTO SYSADM.PARA (BROKACCOUNT, NSETAXCD, NSECODE, FOCLGBANK) VALUES ('BROK', 'NTAX', 'OWN', 'FCLG')");
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, CLGBANK) VALUES ('N', 'NCLG'), ('B', 'BCLG')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('BROK', 'BROKERAGE', 'Income'),"
                  " ('NTAX', 'NSE TAX', 'Duties'), ('STT', 'STT CONTROL', 'Duties'), ('IGST-18', 'IGST', 'Expenditure'),"
                  " ('SGST-9', 'SGST', 'Expenditure'), ('CGST-X', 'CGST ASSET', 'Assets'), ('NCLG', 'NSE CLEARING', 'Bank'),"
                  " ('FCLG', 'FO CLEARING', 'Bank'), ('OWN', 'OWN CODE', 'Bank'), ('C1', 'CLIENT ONE', 'Sundry Debtors/Creditors'),"
                  " ('C2', 'CLIENT TWO', 'Sundry Debtors/Creditors'), ('C3', 'CLIENT THREE', 'Sundry Debtors/Creditors')");
        db().exec("INSERT INTO SYSADM.TAX_DETAIL (CONTROLAC, EXCHANGE) VALUES ('STT', 'NSE'), ('STT', 'FO'), ('NTAX', 'NSE')");
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, WDATE, SEGMENT, SETTNO, DEBIT, CREDIT) VALUES"
                  " ('BROK', :D, :D, 'NSE', 'N100', 0, 100), ('BROK', :D, :D, NULL, 'N100', 0, 1000), ('BROK', :D, :D, 'NFO', NULL, 0, 40),"
                  " ('BROK', :D, :D, 'BSE', 'B100', 0, 7), ('STT', :D, :D, 'NSE', 'N100', 0, 10), ('STT', :D, :D, 'NFO', NULL, 0, 4),"
                  " ('NTAX', :D, :D, 'NFO', NULL, 0, 3), ('IGST-18', :D, :D, 'NSE', 'N100', 0, 18), ('CGST-X', :D, :D, 'NSE', 'N100', 0, 9),"
                  " ('NCLG', :D, :D, 'NSE', NULL, 500, 0), ('NCLG', :D, :D, 'NSE', NULL, -20, 30), ('BROK', :P, :P, 'NSE', 'N100', 0, 1),"
                  " ('FCLG', :D, :D, 'NSE', 'P1', 60, 5)",
                  d);
        // Bills: C1 owes 300 on N100, is owed 50 on B100; C2's N100 bills net to 0; C3 of a
        // settlement N100 on the day before; the own code and a client without a master row.
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, TDATE, SETTNO, BALANCE) VALUES ('C1', :D, 'N100', -200), ('C1', :D, 'N100', -100),"
                  " ('C1', :D, 'B100', 50), ('C2', :D, 'N100', 80), ('C2', :D, 'N100', -80), ('C3', :P, 'N100', 70),"
                  " ('OWN', :D, 'N100', 999), ('ZZ', :D, 'N100', -5)",
                  d);
        db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLNO, NETAMT) VALUES ('C1', :D, 'F1', -40), ('C2', :D, 'O1', 25),"
                  " ('FCLG', :D, 'O2', -15), ('FCLG', :D, 'F2', -12), ('ZZ', :D, 'F3', -1)",
                  d);
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_SETTNO, TRN_BROKTYPE, TRN_BROK) VALUES ('N100', 'DL', 11), ('N100', 'DL', 4),"
                  " ('N100', 'NN', 2), ('B100', 'DL', 50)");
    }
    QStringList run(View view, const QString& exchange, const QString& settNo = {})
    {
        VallanOptions o;
        o.view = view;
        o.exchange = exchange;
        o.date = kDay;
        o.settNo = settNo;
        const std::optional<VallanQuery> q = vallanQuery(o);
        if (!q) return {QStringLiteral("none")};
        QStringList out;
        Result rs = db().query(q->sql, q->binds);
        QStringList heads;
        for (const QString& c : rs.columns()) heads << c;
        out << heads.join(QLatin1Char('|'));
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.row().size(); ++i) cells << (rs.row().isNull(i) ? QStringLiteral("~") : rs.row().text(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST(VallanBuilders, ShowRunsTheBuilderOfTheViewAndExchange)
{
    struct Case {
        View view;
        const char* exchange;
        std::optional<Builder> builder;
    } cases[] = {
        {View::Summary, "NSE", Builder::Nse},          {View::Summary, "CURR", Builder::Curr},
        {View::Summary, "FO", Builder::Fo},            {View::Summary, "PHY", Builder::Fo},
        {View::Summary, "nse", Builder::Fo},           {View::Detail, "FO", Builder::FoDetail},
        {View::Detail, "NSE", Builder::NseDetail},     {View::Detail, "BSE", Builder::BseDetail},
        {View::Detail, "nse", std::nullopt},           {View::Detail, "CURR", std::nullopt},
        {View::Detail, "PHY", std::nullopt},           {View::Settno, "PHY", Builder::Phy},
        {View::Settno, "NSE", Builder::Settno},        {View::Settno, "phy", Builder::Settno},
        {View::SettnoDetail, "FO", Builder::SettnoDetail}, {View::SettnoDetail, "CURR", Builder::SettnoDetail},
    };
    for (const Case& c : cases) EXPECT_EQ(builderFor(c.view, c.exchange), c.builder) << int(c.view) << ' ' << c.exchange;
}

TEST_P(VallanViews, NseDateSummary)
{
    // An empty segment and BSE entries leave the brokerage out; STT is named by two tax rows,
    // NTAX has no entry that passes; the client line nets N and B settlements of the day per
    // client (C1 -300 + 50); the own code counts 0, a client without a master row not at all.
    EXPECT_EQ(run(View::Summary, "NSE"), (QStringList{"BROKACCOUNT|PAR_NAME|DEBIT|CREDIT", "BROK|BROKERAGE|0|100",
                                                      "STT|STT CONTROL|0|20", "IGST-18|IGST|0|18", "~|Client|250|0",
                                                      "NCLG|MEMBER OBLIGATION NSE|500|30"}));
}

TEST_P(VallanViews, FoDateSummaryWithClearingLines)
{
    // STT once (one FO row); the own clearing code's futures net -12 is a positive debit, its
    // options net -15 a negative one.
    EXPECT_EQ(run(View::Summary, "FO"), (QStringList{"BROKACCOUNT|PAR_NAME|DEBIT|CREDIT", "BROK|BROKERAGE|0|40", "NTAX|NSE TAX|0|3",
                                                     "STT|STT CONTROL|0|4", "~|Client|40|25", "FCLG|CLEARING FUTURE|12|0",
                                                     "FCLG|CLEARING OPTION|-15|0"}));
    db().exec("DELETE FROM SYSADM.FOBILL WHERE CLIENTID = 'FCLG'");
    const QStringList noOwn = run(View::Summary, "PHY");
    EXPECT_EQ(noOwn.mid(5), (QStringList{"FCLG|CLEARING FUTURE|0|0", "FCLG|CLEARING OPTION|0|0"}));
}

TEST_P(VallanViews, SettlementSummaryBalances)
{
    // C1 owes 300 on the day, C3 is owed 70 on the day before: both sides of the client line;
    // without a master condition ZZ's 5 counts too.
    EXPECT_EQ(run(View::Settno, "NSE", "N100"),
              (QStringList{"BROKACCOUNT|DELIVERY_BROK|DEBIT|CREDIT", "BROK|DELIVERY_BROK|0|15", "BROK|JOBBING_BROK|0|2",
                           "STT|STT CONTROL|0|10", "IGST-18|IGST|0|18", "~|Client|305|70",
                           "CLBANK|MEMBER OBLIGATION NSE|0|190"}));
    // No trades: the brokerage lines stay, with an empty credit; the balancing line is always there.
    EXPECT_EQ(run(View::Settno, "NSE", "N999"),
              (QStringList{"BROKACCOUNT|DELIVERY_BROK|DEBIT|CREDIT", "BROK|DELIVERY_BROK|0|~", "BROK|JOBBING_BROK|0|~",
                           "~|Client|~|~", "CLBANK|MEMBER OBLIGATION NSE|0|0"}));
}

TEST_P(VallanViews, PhysicalSettlementSummary)
{
    EXPECT_EQ(run(View::Settno, "PHY", "P1"), (QStringList{"BROKACCOUNT|BROK|DEBIT|CREDIT", "BROK|BROK|0|~", "~|Client|~|~",
                                                           "FCLG|MEMBER OBLIGATION NSE|60|5"}));
    // A pattern typed as the settlement matches no settlement.
    EXPECT_EQ(run(View::Settno, "PHY", "N%").size(), 3);
}

TEST_P(VallanViews, CurrencyDateSummary)
{
    const Binds d{{"D", kDay}};
    db().exec("INSERT INTO CURR.CUPARA (EXCHANGE, BROKACCOUNT, STAMPDUTYCONTROL, TAX1CONTROL, NSETAXCD, COMCLGBANK, COMCMID) VALUES"
              " ('NSE', 'CBROK', 'CSTAMP', 'CTAX1', 'CNTAX', 'COWN', 'CCM'), ('MCX', 'XBROK', NULL, NULL, NULL, NULL, NULL)");
    db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME) VALUES ('CBROK', 'CUR BROK'), ('CSTAMP', 'STAMP'), ('CCM', 'CUR CM'),"
              " ('K1', 'CUR CLIENT'), ('XBROK', 'MCX BROK')");
    db().exec("INSERT INTO CURR.PARTYTRN (PARTY_CD, VALUE_DATE, WDATE, SEGMENT, DEBIT, CREDIT) VALUES ('CBROK', :D, :D, 'NSE-SX', 0, 9),"
              " ('CSTAMP', :D, :D, 'NSE-SX', 0, 2), ('CSTAMP', :D, :D, 'NSE', 0, 50), ('XBROK', :D, :D, 'NSE-SX', 0, 1)",
              d);
    db().exec("INSERT INTO CURR.CUBILL (CLIENTID, BDATE, BILLNO, NETAMT) VALUES ('K1', :D, 'D1', -30), ('CCM', :D, 'D2', 8),"
              " ('COWN', :D, 'O1', 100)",
              d);
    EXPECT_EQ(run(View::Summary, "CURR"), (QStringList{"BROKACCOUNT|PAR_NAME|DEBIT|CREDIT", "CBROK|CUR BROK|0|9", "CSTAMP|STAMP|0|2",
                                                       "~|Client|30|8", "CCM|CLEARING FUTURE|0|8"}));
}

TEST_P(VallanViews, PerClientDetails)
{
    // Only N settlements for NSE; the own code and a client without a master row never show;
    // a net of exactly 0 shows 0 and 0.
    EXPECT_EQ(run(View::Detail, "NSE"), (QStringList{"CODE|NAME|TDATE|DEBIT|CREDIT", "C1|CLIENT ONE|2024-06-14|300|0",
                                                     "C2|CLIENT TWO|2024-06-14|0|0"}));
    EXPECT_EQ(run(View::Detail, "BSE"), (QStringList{"CODE|NAME|TDATE|DEBIT|CREDIT", "C1|CLIENT ONE|2024-06-14|0|50"}));
    EXPECT_EQ(run(View::Detail, "FO"), (QStringList{"AC_CODE|NAME|BDATE|DEBIT|CREDIT", "C1|CLIENT ONE|2024-06-14|40|0",
                                                    "C2|CLIENT TWO|2024-06-14|0|25"}));
    EXPECT_EQ(run(View::SettnoDetail, "FO", "N100"),
              (QStringList{"CODE|NAME|TDATE|DEBIT|CREDIT", "C1|CLIENT ONE|2024-06-14|300|0", "C2|CLIENT TWO|2024-06-14|0|0",
                           "C3|CLIENT THREE|2024-06-13|0|70"}));
    EXPECT_EQ(run(View::SettnoDetail, "NSE", "B100"), QStringList{"CODE|NAME|TDATE|DEBIT|CREDIT"});
    EXPECT_EQ(run(View::Detail, "CURR"), QStringList{"none"});
}

TAMVEX_ON_ENGINES(VallanViews);

}  // namespace
}  // namespace tamvex::qze::vallan::test_views
