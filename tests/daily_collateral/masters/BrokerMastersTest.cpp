// The broker's masters: table upkeep over older layouts, the cash entry's save and copy, and
// the keyed saves of the other frames; on both engines.
#include <gtest/gtest.h>

#include "core/screen/ScreenSupport.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "platform/db/Catalog.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class BrokerMasters : public DailyDbTest {
protected:
    std::map<QString, QString> allAmounts(double base)
    {
        std::map<QString, QString> t;
        int i = 0;
        for (const QString& c : cashAmountColumns()) t[c] = QString::number(base + i++);
        return t;
    }
    qint64 count(const char* table, const QString& where = {}, const Binds& binds = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1%2").arg(QLatin1String(table), where), binds).toLongLong();
    }
    bool hasColumn(const char* table, const char* column)
    {
        return Catalog(db()).columnExists("SYSADM", QLatin1String(table), QLatin1String(column));
    }
    const QDate day = d("2024-06-14");
    const QDate prev = d("2024-06-13");
};

TEST_P(BrokerMasters, UpkeepCreatesAndCompletesOlderLayouts)
{
    // Older layouts as other screens and earlier versions left them.
    db().exec("CREATE TABLE SYSADM.SELFCC (EXCHANGE VARCHAR(10), FLAG VARCHAR(1))");
    db().exec("INSERT INTO SYSADM.SELFCC (EXCHANGE, FLAG) VALUES ('CM', 'Y')");
    db().exec("CREATE TABLE SYSADM.PROBG (WDATE DATE, EXCHANGE VARCHAR(10), FUND_BG NUMERIC, NON_FUND_BG NUMERIC)");
    QStringList first{"WDATE DATE", "EXCHANGE VARCHAR(10)"};
    for (const QString& c : cashAmountColumns())
        if (!c.endsWith(QLatin1String("_NONFUNDED_BG"))) first << c + QStringLiteral(" NUMERIC");
    db().exec(QStringLiteral("CREATE TABLE SYSADM.CASH_ALLOCATE (%1)").arg(first.join(QStringLiteral(", "))));

    ensureBrokerMasters(s());
    ensureBrokerMasters(s());  // a second opening changes nothing
    for (const char* c : {"SEGMENTPAN", "PROID", "CMID", "MEMID"}) EXPECT_TRUE(hasColumn("SELFCC", c)) << c;
    EXPECT_TRUE(hasColumn("PROBG", "SEGMENT"));
    for (const QString& c : cashAmountColumns()) EXPECT_TRUE(hasColumn("CASH_ALLOCATE", c.toLatin1().constData())) << c.toStdString();
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "REPLEDGE_ACCOUNT"));
    EXPECT_EQ(count("ALLOCATION_SEQ"), 0);
    EXPECT_EQ(count("SELFCC"), 1);
    // The grid's columns in the entry's order: cash, bank, deposits, funded, non-funded.
    EXPECT_EQ(cashAmountColumns().size(), 37);
    EXPECT_EQ(cashAmountColumns()[0], "FO_CASH");
    EXPECT_EQ(cashAmountColumns()[9], "BANKBALANCE");
    EXPECT_EQ(cashAmountColumns()[10], "FO_FD");
    EXPECT_EQ(cashAmountColumns()[36], "SLB_NONFUNDED_BG");
    EXPECT_EQ(cashAmountLabel("FO_NONFUNDED_BG"), "FO NONFUNDED BG");
}

TEST_P(BrokerMasters, CashSaveAddsOrUpdatesTheDatesOneRow)
{
    ensureBrokerMasters(s());
    // A new date needs every amount; nothing is stored otherwise.
    auto missing = allAmounts(1);
    missing[QStringLiteral("CM_FD")] = QString();
    EXPECT_THROW(saveCashRow(s(), day, "ALL", missing), kit::Refusal);
    EXPECT_EQ(count("CASH_ALLOCATE"), 0);
    auto typo = allAmounts(1);
    typo[QStringLiteral("FO_CASH")] = QStringLiteral("12a");
    try {
        saveCashRow(s(), day, "ALL", typo);
        ADD_FAILURE() << "a text that is not a number was saved";
    } catch (const kit::Refusal& r) {
        EXPECT_EQ(r.text(), "FO CASH: \"12a\" is not a number.");
    }
    EXPECT_EQ(count("CASH_ALLOCATE"), 0);

    saveCashRow(s(), day, "ALL", allAmounts(100));
    std::optional<CashRow> row = loadCashRow(s(), day);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->exchange, "ALL");
    EXPECT_DOUBLE_EQ(row->amounts.at("FO_CASH"), 100);
    EXPECT_DOUBLE_EQ(row->amounts.at("BANKBALANCE"), 109);

    // A date with a row: an empty box stores NULL, EXCHANGE stays, still one row.
    db().exec("UPDATE SYSADM.CASH_ALLOCATE SET EXCHANGE = 'OLD'");
    auto edit = allAmounts(500);
    edit[QStringLiteral("CM_CASH")] = QString();
    saveCashRow(s(), day, "ALL", edit);
    EXPECT_EQ(count("CASH_ALLOCATE"), 1);
    row = loadCashRow(s(), day);
    EXPECT_EQ(row->exchange, "OLD");
    EXPECT_EQ(row->amounts.count("CM_CASH"), 0u);
    EXPECT_DOUBLE_EQ(row->amounts.at("FO_CASH"), 500);
    EXPECT_DOUBLE_EQ(row->amounts.at("SLB_NONFUNDED_BG"), 536);

    // Without a date: the earliest stored row; an unknown date: none.
    saveCashRow(s(), prev, "ALL", allAmounts(7));
    EXPECT_EQ(loadCashRow(s(), {})->date, prev);
    EXPECT_FALSE(loadCashRow(s(), d("2024-01-01")));
}

TEST_P(BrokerMasters, CopyReplacesTheTargetDateInOneStep)
{
    ensureBrokerMasters(s());
    auto withNull = allAmounts(10);
    saveCashRow(s(), prev, "ALL", withNull);
    withNull[QStringLiteral("MCX_FD")] = QString();
    saveCashRow(s(), prev, "ALL", withNull);  // MCX_FD now NULL
    saveCashRow(s(), day, "ALL", allAmounts(900));

    EXPECT_EQ(copyCashRows(s(), day, prev), 1);
    EXPECT_EQ(count("CASH_ALLOCATE"), 2);
    const CashRow copied = *loadCashRow(s(), day);
    EXPECT_EQ(copied.exchange, "ALL");
    EXPECT_EQ(copied.amounts.count("MCX_FD"), 0u);
    EXPECT_DOUBLE_EQ(copied.amounts.at("FO_CASH"), 10);

    // Onto itself: the rows stay; from an empty date: the target is left empty.
    EXPECT_EQ(copyCashRows(s(), day, day), 0);
    EXPECT_EQ(count("CASH_ALLOCATE", " WHERE WDATE = :D", {{"D", day}}), 1);
    EXPECT_EQ(copyCashRows(s(), day, d("2024-01-01")), 0);
    EXPECT_EQ(count("CASH_ALLOCATE", " WHERE WDATE = :D", {{"D", day}}), 0);
    EXPECT_EQ(count("CASH_ALLOCATE", " WHERE WDATE = :D", {{"D", prev}}), 1);
}

TEST_P(BrokerMasters, RepledgeAccountsKeepOneRow)
{
    ensureBrokerMasters(s());
    db().exec("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (CM_NSDL) VALUES ('A1')");
    db().exec("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (CM_NSDL) VALUES ('A2')");
    QStringList accounts;
    for (int i = 0; i < 18; ++i) accounts << QStringLiteral("RPG%1").arg(i);
    saveRepledgeAccounts(s(), accounts);
    saveRepledgeAccounts(s(), accounts);
    EXPECT_EQ(count("REPLEDGE_ACCOUNT"), 1);
    EXPECT_EQ(db().scalar("SELECT NSLB_CDSL FROM SYSADM.REPLEDGE_ACCOUNT").toString(), "RPG17");
    EXPECT_EQ(repledgeColumns()[16], "NSLB_NSDL");

    accounts[3] = QString(26, QLatin1Char('X'));
    EXPECT_THROW(saveRepledgeAccounts(s(), accounts), kit::Refusal);
    EXPECT_EQ(db().scalar("SELECT FO_CDSL FROM SYSADM.REPLEDGE_ACCOUNT").toString(), "RPG3");
}

TEST_P(BrokerMasters, KeyedSavesReplaceTheKeysRow)
{
    ensureBrokerMasters(s());
    saveSelfCc(s(), {"CM", "Y", "aaacm1234k", "pro1", "cm1", "mem1"});
    saveSelfCc(s(), {"CM", "N", "AAACM1234K", "PRO2", "", ""});
    saveSelfCc(s(), {"FO", "Y", "", "PRO3", "", ""});
    EXPECT_EQ(count("SELFCC"), 2);
    const Row cm = *db().first("SELECT FLAG, SEGMENTPAN, PROID, CMID FROM SYSADM.SELFCC WHERE EXCHANGE = 'CM'");
    EXPECT_EQ(cm.text(0), "N");
    EXPECT_EQ(cm.text(2), "PRO2");
    EXPECT_TRUE(cm.isNull(3));
    saveSelfCc(s(), {"FO", "Y", "", "pro4", "", ""});
    EXPECT_EQ(db().scalar("SELECT PROID FROM SYSADM.SELFCC WHERE EXCHANGE = 'FO'").toString(), "PRO4");

    saveAllocationSeq(s(), "CM", 1);
    saveAllocationSeq(s(), "FO", 1);  // two segments may share a place
    saveAllocationSeq(s(), "CM", 3);
    EXPECT_EQ(count("ALLOCATION_SEQ"), 2);
    EXPECT_EQ(db().scalar("SELECT SEQ FROM SYSADM.ALLOCATION_SEQ WHERE SEG = 'CM'").toInt(), 3);

    saveProBg(s(), day, "CM", "100", "50");
    saveProBg(s(), day, "CM", "150", "75");
    saveProBg(s(), prev, "CM", "1", "2");
    EXPECT_EQ(count("PROBG"), 2);
    const Row pro = *db().first("SELECT EXCHANGE, FUND_BG, NON_FUND_BG FROM SYSADM.PROBG WHERE WDATE = :D", {{"D", day}});
    EXPECT_EQ(pro.text(0), "CM");
    EXPECT_DOUBLE_EQ(pro.num(1), 150);

    struct Bad {
        const char* what;
        std::function<void()> save;
    };
    for (const Bad& b : std::vector<Bad>{{"unknown segment", [&] { saveSelfCc(s(), {"XX", "Y", "", "", "", ""}); }},
                                         {"flag", [&] { saveSelfCc(s(), {"CM", "Q", "", "", "", ""}); }},
                                         {"over-long code", [&] { saveSelfCc(s(), {"CM", "Y", "", QString(26, 'P'), "", ""}); }},
                                         {"place 0", [&] { saveAllocationSeq(s(), "CM", 0); }},
                                         {"no segment", [&] { saveProBg(s(), day, "", "1", "1"); }},
                                         {"empty amount", [&] { saveProBg(s(), day, "FO", "", "1"); }},
                                         {"not a number", [&] { saveProBg(s(), day, "FO", "1", "x"); }},
                                         {"no date", [&] { saveProBg(s(), {}, "FO", "1", "1"); }}})
        EXPECT_THROW(b.save(), kit::Refusal) << b.what;
    EXPECT_EQ(count("SELFCC"), 2);
    EXPECT_EQ(count("PROBG"), 2);
}

TAMVEX_ON_ENGINES(BrokerMasters);
