// A session over a back office for the daily collateral tests: the capital-market mode,
// rights to every menu, and helpers that write report rows and back-office rows.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "core/SessionFixture.h"
#include "core/schema/OwnTable.h"
#include "core/shell/rights/MenuRights.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"
#include "support/Printers.h"

namespace tamvex::test {

// One report row; fields by number (10 to 65).
struct ReportRow {
    ReportRow(const QString& p, const QString& e = QStringLiteral("CM"), std::map<int, QVariant> fields = {})
        : par(p), exch(e), a(std::move(fields))
    {
    }
    QString par;
    QString exch;
    std::map<int, QVariant> a;
    QString actype = QStringLiteral("C");
    QString ucc;  // empty: the party code
    QString cpcode, cppan, clpan, cmpan, tmpan, name;
};

class DailyDbTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gDbMode = QStringLiteral("CAP");
        s().gUserId = QStringLiteral("ADMIN");
        s().gCompanyName = QStringLiteral("MERIDIAN STOCK BROKING PVT LTD");
        s().gCurrDbUser = s().gComDbUser = s().gNseDbUser = QStringLiteral("SYSADM");
        s().gUserRights = std::make_shared<const UserRights>(UserRights::unrestricted());
    }

    static QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

    void report(const OwnTable& table, const QDate& date, const ReportRow& r)
    {
        ensureTable(db(), QStringLiteral("SYSADM"), table);
        QStringList cols{"WDATE", "PAR_CODE", "UCC_CODE", "EXCH", "ACTYPE", "CPCODE", "CPPAN", "CLPAN", "CMPAN", "TMPAN", "PAR_NAME"};
        QVariantList vals{date, r.par, r.ucc.isEmpty() ? r.par : r.ucc, r.exch, r.actype, r.cpcode, r.cppan, r.clpan, r.cmpan,
                          r.tmpan, r.name};
        for (const auto& [n, v] : r.a) {
            cols << daily::reportField(n);
            vals << v;
        }
        auto bulk = db().bulkInsert(QStringLiteral("SYSADM.") + QString::fromLatin1(table.name), cols);
        bulk->add(vals);
        bulk->finish();
    }
    void finalRow(const QDate& date, const ReportRow& r) { report(daily::kEnDailyReportFinal, date, r); }

    void insert(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows)
    {
        auto bulk = db().bulkInsert(table, columns);
        for (const QVariantList& r : rows) bulk->add(r);
        bulk->finish();
    }
    qint64 count(const QString& sql, const Binds& binds = {}) { return db().scalar(sql, binds).toLongLong(); }
    QStringList messages() const { return const_cast<DailyDbTest*>(this)->ui().messageTexts(); }
};

// What a capital-market Calc of the date checks before it runs: the balance tables with a row
// of the date, and the margin detail and broker master tables (empty).
inline void calcPrerequisites(Session& s, Db& db, const QDate& day)
{
    TABLECREATE(s);
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"})
        db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (WDATE, CODE, BAL) VALUES (:D, 'C1', 0)").arg(QLatin1String(t)),
                {{QStringLiteral("D"), day}});
    for (const OwnTable* t : {&daily::kAllocationPro, &daily::kAllocationMrg, &daily::kAllocationMrg1, &daily::kAllocationMrg2,
                              &daily::kCashAllocate, &daily::kSelfCc, &daily::kProBg, &daily::kRepledgeAccount})
        ensureTable(db, QStringLiteral("SYSADM"), *t);
}

// Cells of a tab-joined grid row.
inline QStringList cells(const QString& tabbed) { return tabbed.split(QLatin1Char('\t')); }

}  // namespace tamvex::test
