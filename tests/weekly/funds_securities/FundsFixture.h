// A small capital-market back office for the weekly balance tests: a session over SYSADM
// with the per-date balance tables and the balance screen's tables, and helpers that add
// clients, balances, securities rows, scrips and rates.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "core/SessionFixture.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "supervision/TableCreate.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex::test::funds {

using Values = std::map<QString, QVariant>;

inline const QDate kAsOn(2024, 8, 16);
inline const QDate kRateDay(2024, 8, 14);

class FundsTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('MERIDIAN STOCK BROKING', :F, :T)",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        Session& x = s();
        x.gDbMode = "CAP";
        x.gCompanyName = "MERIDIAN STOCK BROKING";
        x.gInclClosed = "N";
        x.gCurrDbUser = x.gComDbUser = x.gNseDbUser = "SYSADM";
        x.gFinYearFromDate = QDate(2024, 4, 1);
        x.setToday(QDate(2024, 8, 20));
        TABLECREATE(x);
        fundsec::ensureFundsSecuritiesSchema(x);
    }

    // INSERT INTO table (keys) VALUES (values).
    void insert(const QString& table, const Values& v)
    {
        QStringList cols, params;
        Binds binds;
        for (const auto& [k, x] : v) {
            cols << k;
            params << ":" + k;
            binds.push_back({k, x});
        }
        db().exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), params.join(", ")), binds);
    }

    // A client of the group "Sundry Debtors/Creditors" with PAN, mobile, e-mail and the
    // first segment active.
    void client(const QString& code, const Values& more = {}, const char* owner = "SYSADM")
    {
        Values v = {{"PAR_CODE", code},
                    {"PAR_NAME", "NAME OF " + code},
                    {"GROUPCODE", "Sundry Debtors/Creditors"},
                    {"GROUPLEVEL1", "Sundry Debtors/Creditors"},
                    {"ITAXNO", "ABCDE1234F"},
                    {"MOBILENOS", "9800000001"},
                    {"EMAILNO", code.toLower() + "@example.in"},
                    {"ACTIVEFLAG", "10000000000000000000"},
                    {"INTRODATE", QDate(2020, 1, 1)}};
        for (const auto& [k, x] : more) v[k] = x;
        insert(QString(owner) + ".PARTYMST", v);
    }

    // A balance row of the as-on date: BAL and one exchange column.
    void balance(const QString& code, double bal, const QString& column = {}, double amount = 0,
                 const QString& table = "DRCRCODE", const QDate& day = kAsOn)
    {
        Values v = {{"WDATE", day}, {"CODE", code}, {"BAL", bal}};
        if (!column.isEmpty()) v[column] = amount;
        insert("SYSADM." + table, v);
    }

    // The day's balances calculated: each per-date balance table that holds no row of the
    // day gets a nil row of a code that is no client's, as the calculation leaves them (in the
    // login owner's schema).
    void calculated(const QDate& day = kAsOn)
    {
        for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN"})
            db().exec(QString("INSERT INTO %1.%2 (WDATE, CODE, BAL) SELECT :D, '#', 0 WHERE NOT EXISTS"
                              " (SELECT 1 FROM %1.%2 WHERE WDATE = :D)")
                          .arg(s().USER, table),
                      {{"D", day}});
    }

    // A SECURITY_FUND row of the as-on date.
    void fund(const QString& code, const QString& isin, const QVariant& pledgeable, double stock, double stockval,
              const QString& name = {}, const QDate& day = kAsOn)
    {
        insert("SYSADM.SECURITY_FUND", {{"WDATE", day},
                                        {"CODE", code},
                                        {"ISINCODE", isin},
                                        {"PLEDGEABLE", pledgeable},
                                        {"STOCK", stock},
                                        {"STOCKVAL", stockval},
                                        {"SH_NAME", name.isEmpty() ? "SCRIP " + isin : name}});
    }

    void scrip(const QString& code, const QString& isin, const QString& symbol = {}, const char* owner = "SYSADM")
    {
        insert(QString(owner) + ".SHAREMST",
               {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_NAME", "SCRIP " + code}, {"SH_SYMBOL", symbol.isEmpty() ? QVariant() : symbol}});
    }
    void rate(const QString& code, const QVariant& clos, const QVariant& var, const QDate& day = kRateDay,
              const char* owner = "SYSADM")
    {
        insert(QString(owner) + ".RATEFILE", {{"RATE_CODE", code}, {"RDATE", day}, {"CLOS", clos}, {"RATE_VAR", var}});
    }
    void clgRate(const QString& code, const QVariant& rate, const QVariant& var, const QDate& day = kRateDay,
                 const char* owner = "SYSADM")
    {
        insert(QString(owner) + ".CLGRATE", {{"CLG_SCRIPCD", code}, {"CDATE", day}, {"CLG_RATE", rate}, {"RATE_VAR", var}});
    }

    // The screen's boxes for an NSE "Show" as on kAsOn.
    fundsec::BalanceRequest request(const QString& exchange = "NSE")
    {
        fundsec::BalanceRequest r;
        r.exchange = exchange;
        r.asOn = kAsOn;
        r.asOnText = kAsOn.toString("dd-MM-yyyy");
        r.rateDate = kRateDay;
        r.periodStart = kAsOn.addMonths(-12);
        return r;
    }

    // The program folder's files of the test.
    QString folder() { return s().programFolder(); }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString goldenPath(const QString& name)
    {
        return qEnvironmentVariable("TAMVEX_SOURCE_DIR") + "/tests/weekly/funds_securities/golden/" + name;
    }
    // Compares a written file with its golden file; TAMVEX_UPDATE_GOLDEN=1 rewrites the golden file.
    void expectGolden(const QString& path, const QString& golden)
    {
        const QByteArray written = bytes(path);
        ASSERT_FALSE(written.isEmpty()) << qPrintable(path);
        if (qEnvironmentVariableIntValue("TAMVEX_UPDATE_GOLDEN") == 1) {
            QFile f(goldenPath(golden));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(written);
        }
        EXPECT_EQ(written, bytes(goldenPath(golden))) << written.toStdString();
    }
};

}  // namespace tamvex::test::funds
