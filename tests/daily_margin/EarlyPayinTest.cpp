// The early pay-in value of the margin run (EPI_CALC): the day's deliveries of the NG and NU
// settlements capped by the client's sales of them, valued at the average sale rate and split
// 80/20, on both engines.
#include <gtest/gtest.h>

#include "daily_collateral/DailyFixture.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/calc/EarlyPayin.h"
#include "platform/db/Db.h"

namespace tamvex::test {
namespace {

class EarlyPayinTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        dmargin::ensureDailyMarginTables(s());
    }
    const QDate run = d("2023-06-14");

    // A sale (qty below 0) or purchase of the summarised trades.
    void trade(const char* client, const char* scrip, const char* settNo, double qty, double rate, const char* brokType = "DL")
    {
        insert(QStringLiteral("SYSADM.TRNMAST_SUMM"), {"TRN_CLIENTCD", "TRN_SCRIP", "TRN_SETTNO", "TRN_QTY", "TRN_MKTRATE", "TRN_BROKTYPE"},
               {{QString::fromLatin1(client), QString::fromLatin1(scrip), QString::fromLatin1(settNo), qty, rate,
                 QString::fromLatin1(brokType)}});
    }
    struct Move {
        const char* clientCd;
        const char* clientTo;  // nullptr: none
        const char* scrip;
        const char* settNo;
        double credit, debit;
        const char* remark = nullptr;
        const char* trxFlag = nullptr;
        int scrollDays = 0;  // the scroll date from the run date
        int dueDays = 0;     // DDATE from the run date
        const char* trxType = "C";
    };
    void move(const Move& m)
    {
        const auto text = [](const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        insert(QStringLiteral("SYSADM.DEMATLGR"),
               {"CLIENTCD", "CLIENTTO", "SCRIPCD", "SETTNO", "CREDIT", "DEBIT", "REMARK", "TRX_FLAG", "SCROLLDATE", "DDATE", "TRXTYPE"},
               {{text(m.clientCd), text(m.clientTo), text(m.scrip), text(m.settNo), m.credit, m.debit, text(m.remark),
                 text(m.trxFlag), run.addDays(m.scrollDays), run.addDays(m.dueDays), text(m.trxType)}});
    }
    // "CODE AMT PER_80 PER_20" per client, amounts with two decimals, "-" when empty.
    QStringList epi(const QString& settBox = QStringLiteral("NG2023105"))
    {
        const qint64 written = dmargin::SHOW_BLOCK(s(), run, settBox);
        QStringList out;
        const auto amount = [](const Row& r, int i) { return r.isNull(i) ? QStringLiteral("-") : QString::number(r.num(i), 'f', 2); };
        for (const Row& r : s().db().rows(QStringLiteral("SELECT CODE, AMT, PER_80, PER_20 FROM EPI_CALC ORDER BY CODE")))
            out << QStringList{r.text(0), amount(r, 1), amount(r, 2), amount(r, 3)}.join(QLatin1Char(' '));
        EXPECT_EQ(written, out.size());
        return out;
    }
};

TEST_P(EarlyPayinTest, DeliveriesCappedBySalesValuedAtTheAverageRateAndSplit)
{
    // K1: a flagged (A) and an unflagged (B) delivery of 60 each against one sale of 100 at 10:
    // each capped by the 100, then added: 120 x 10.
    trade("K1", "S1", "NG2023", -100, 10);
    move({"POOL", "K1", "S1", "NG2023", 60, 0, "EDIS"});
    move({"K1", nullptr, "S1", "NG2023", 60, 0});
    // Not counted: another day, another settlement, another type of row, a scroll after the due
    // date (B), a purchase and a jobbing sale are no sales of the scrip.
    move({"K1", nullptr, "S1", "NG2023", 500, 0, "EDIS", nullptr, -1});
    move({"K1", nullptr, "S1", "NG2022", 500, 0, "EDIS"});
    move({"K1", nullptr, "S1", "NG2023", 500, 0, "EDIS", nullptr, 0, 0, "X"});
    move({"K1", nullptr, "S1", "NG2023", 500, 0, nullptr, nullptr, 0, -1});
    trade("K1", "S1", "NG2023", 40, 99);
    trade("K1", "S1", "NG2023", -40, 99, "NN");
    // K2: NG and NU rows of one scrip, each capped by the sales of both settlements (80 at 20).
    trade("K2", "S2", "NG2023", -50, 20);
    trade("K2", "S2", "NU2023", -30, 20);
    move({"K2", nullptr, "S2", "NG2023", 70, 0, nullptr, "DP89"});
    move({"K2", nullptr, "S2", "NU2023", 70, 0, "CUSA"});
    // K3: the average sale rate of two sales, 3 at 10 and 1 at 11: 41 / 4 = 10.25.
    trade("K3", "S3", "NG2023", -3, 10);
    trade("K3", "S3", "NG2023", -1, 11);
    move({"K3", nullptr, "S3", "NG2023", 4, 0, "EDIS"});
    // K4: a delivery without a sale of the scrip; CNSE's sales never count.
    move({"K4", nullptr, "S4", "NG2023", 10, 0, "EDIS"});
    trade("K4", "S9", "NG2023", -10, 10);
    trade("CNSE", "S4", "NG2023", -10, 10);
    move({"CNSE", nullptr, "S4", "NG2023", 10, 0, "EDIS"});
    // K5: a net debit (30 out, 10 in) lowers the value: -20 x 5.
    trade("K5", "S5", "NG2023", -100, 5);
    move({"K5", nullptr, "S5", "NG2023", 0, 30, "EDIS"});
    move({"K5", nullptr, "S5", "NG2023", 10, 0, "EDIS"});
    EXPECT_EQ(epi(), (QStringList{"CNSE - - -", "K1 960.00 960.00 240.00", "K2 2240.00 2240.00 560.00", "K3 32.80 32.80 8.20",
                                  "K4 - - -", "K5 -80.00 -80.00 -20.00"}));
    // A second run replaces the first; the box's characters after the sixth change nothing.
    EXPECT_EQ(epi(QStringLiteral("NG2023105XYZ")).size(), 6);
    // Other settlements: nothing.
    EXPECT_TRUE(epi(QStringLiteral("NG2024105")).isEmpty());
}

TEST_P(EarlyPayinTest, MarginAccountDeliveriesCountForEachClientOfTheAccount)
{
    insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "MGNCODE"},
           {{QStringLiteral("K6"), QStringLiteral("K6"), QStringLiteral("M-1")},
            {QStringLiteral("K7"), QStringLiteral("K7"), QStringLiteral("M-1")},
            {QStringLiteral("K8"), QStringLiteral("K8"), QVariant()}});
    trade("K6", "S1", "NG2023", -10, 100);
    trade("K7", "S1", "NG2023", -5, 100.5);
    move({"POOL", "M-1", "S1", "NG2023", 10, 0, "CUSA"});
    // A margin account's unflagged delivery does not count, nor its own code's sales.
    move({"M-1", nullptr, "S1", "NG2023", 10, 0});
    trade("M-1", "S1", "NG2023", -10, 100);
    EXPECT_EQ(epi(), (QStringList{"K6 800.00 800.00 200.00", "K7 402.00 402.00 100.50"}));
}

}  // namespace

TAMVEX_ON_ENGINES(EarlyPayinTest);

}  // namespace tamvex::test
