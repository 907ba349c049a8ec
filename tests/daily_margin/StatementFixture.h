// Rows that the daily margin statements read: clients, the day's requirement rows, the final
// daily collateral report, the collateral staging tables and the letterhead.
#pragma once

#include <QDir>
#include <QFile>

#include "daily_collateral/DailyFixture.h"
#include "daily_margin/statements/MarginStatementReport.h"

namespace tamvex::test {

class StatementDbTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        dmargin::ensureStatementSources(s());
    }
    const QDate day = d("2024-06-14");

    void party(const QString& code, const QString& name)
    {
        insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "PAR_ADD1", "PHNOS", "EMAILNO"},
               {{code, name, QStringLiteral("1 Hill Road"), QStringLiteral("022-1234"), QStringLiteral("c@example.com")}});
    }
    // One requirement row: SPANMARGIN, MTMVALUE, MTMLOSS, DELVMGN, TOTALMGN, DEPOSIT_FINAL.
    void deposit(const QString& code, const QString& exch, const QVariantList& amounts, const QDate& on = {})
    {
        QVariantList row{on.isValid() ? on : day, exch, code, code};
        row += amounts;
        insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"),
               {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "SPANMARGIN", "MTMVALUE", "MTMLOSS", "DELVMGN", "TOTALMGN", "DEPOSIT_FINAL"},
               {row});
    }
    // A staging detail row: SCRIPCD, name, ISIN, RATE, VAR, STOCK, VALUE.
    void detail(const char* table, const QString& code, const QVariantList& values)
    {
        const bool stk = QLatin1String(table) == QLatin1String("EN_STK_ZRV");
        QVariantList row{day, QStringLiteral("CM"), code};
        row += values;
        insert(QStringLiteral("SYSADM.") + QLatin1String(table),
               {"WDATE", "EXCH", "CODE", "SCRIPCD", stk ? "SH_TYPE" : "SH_NAME", "ISIN", "RATE", "VAR", "STOCK", "VALUE"}, {row});
    }
    void letterhead(const QVariant& site)
    {
        db().exec(QStringLiteral("DELETE FROM SYSADM.PARA"));
        db().exec(QStringLiteral("DELETE FROM SYSADM.PARAMETERS"));
        insert(QStringLiteral("SYSADM.PARA"), {"ADD1", "ADD2", "ADD3", "ADD4", "PHNOS", "FAXNO", "EMAIL", "COMP_SITE"},
               {{QStringLiteral("12 Dalal St,"), QStringLiteral(" Fort"), QVariant(), QStringLiteral(" Mumbai"), QStringLiteral("022-555"),
                 QVariant(), QStringLiteral("info@meridian.example"), site}});
        insert(QStringLiteral("SYSADM.PARAMETERS"), {"COMP_OFF_NAME", "COMP_OFF_CONT_NO", "COMP_OFF_EMAIL", "COMP_LOGO_URL"},
               {{QStringLiteral("R. Rao"), QStringLiteral("98200"), QStringLiteral("co@meridian.example"), QStringLiteral("logo.png")}});
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString dayFolder() const { return QDir(const_cast<StatementDbTest*>(this)->s().programFolder()).filePath(QStringLiteral("14062024")); }
};

}  // namespace tamvex::test
