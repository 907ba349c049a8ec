// A capital-market session over a small back office for the balance reporting tests, with
// helpers that write the inputs of a Calc: ledger balances, registrations, masters and the
// broker's cash.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "balance_report/tables/BalanceTables.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"
#include "support/Printers.h"

namespace tamvex::test {

class BalanceDbTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        for (const OwnTable* t : {&balance::kEnBalRatio, &balance::kEnBalRatioCl, &balance::kEnBalMst, &kUccCode,
                                  &daily::kCashAllocate, &daily::kSelfCc, &kEnStockRplg, &balance::kEnPeakFinalN})
            ensureTable(db(), QStringLiteral("SYSADM"), *t);
    }

    static QString t(const char* table) { return QStringLiteral("SYSADM.") + QString::fromLatin1(table); }

    using DailyDbTest::insert;
    void insert(const char* table, const QStringList& columns, const std::vector<QVariantList>& rows)
    {
        DailyDbTest::insert(t(table), columns, rows);
    }
    // A client account (short name = code unless given) with a ledger balance on the date.
    void client(const QString& code, double bal, const QDate& date, const QString& shortName = {})
    {
        insert("PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPLEVEL1"}, {{code, shortName, QStringLiteral("Sundry Debtors")}});
        insert("DRCRCODE", {"WDATE", "CODE", "BAL"}, {{date, code, bal}});
    }
    void registered(const QString& code, const QDate& date, const QStringList& segments, const QString& active = QStringLiteral("Y"))
    {
        for (const QString& seg : segments) insert("UCC_CODE", {"CODE", "TDATE", "SEG", "ACTIVE"}, {{code, date, seg, active}});
    }
    void masterRatio(const QString& exc, double pct) { insert("EN_BAL_RATIO", {"EXC", "BAL_RATIO"}, {{exc, pct}}); }
    void ownRatio(const QString& cl, const QString& exc, double pct)
    {
        insert("EN_BAL_RATIO_CL", {"CL", "EXC", "BAL_RATIO"}, {{cl, exc, pct}});
    }
    void cash(const QDate& date, const QString& segment, double amount, QVariant bank = {}, double nonFunded = 0)
    {
        if (!db().first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D").arg(t("CASH_ALLOCATE")), {{QStringLiteral("D"), date}}))
            insert("CASH_ALLOCATE", {"WDATE"}, {{date}});
        db().exec(QStringLiteral("UPDATE %1 SET %2_CASH = :A, %2_NONFUNDED_BG = :N WHERE WDATE = :D").arg(t("CASH_ALLOCATE"), segment),
                  {{QStringLiteral("A"), amount}, {QStringLiteral("N"), nonFunded}, {QStringLiteral("D"), date}});
        if (!bank.isNull())
            db().exec(QStringLiteral("UPDATE %1 SET BANKBALANCE = :B WHERE WDATE = :D").arg(t("CASH_ALLOCATE")),
                      {{QStringLiteral("B"), bank}, {QStringLiteral("D"), date}});
    }
    // "EXCH CLIENTCD col..." of the date's rows of a table, in order.
    QStringList rowsOf(const char* table, const QDate& date, const QStringList& columns, const QString& order = QStringLiteral("EXCH, CLIENTCD"))
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D ORDER BY %3")
                                          .arg(columns.join(QStringLiteral(", ")), t(table), order),
                                      {{QStringLiteral("D"), date}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("-") : money(r, i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    static QString money(const Row& r, int i)
    {
        const QVariant& v = r.value(i);
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return QString::number(r.num(i), 'f', 2);
        return r.text(i);
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(s().programFolder()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

}  // namespace tamvex::test
