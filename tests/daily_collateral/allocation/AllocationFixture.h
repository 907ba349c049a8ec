// A back office for the segment allocation tests: requirement rows, report rows and client
// registrations written directly for one date, the allocation run, and the rows it left
// rendered as short texts ("100: FO 50, CM 50").
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "../DailyFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "daily_collateral/allocation/AllocationRun.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/Requirements.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {

using daily::allo::Seg;

class AllocationDbTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        daily::ensureAllocationTables(s());
        ensureTable(s(), kUccCode);
        for (const OwnTable* t : {&daily::kEnDailyRep, &daily::kEnDailyReport, &daily::kEnDailyReport1}) ensureTable(s(), *t);
    }

    const QDate day{2024, 6, 3};

    // An ALLO_MRG row of the date: the uncovered requirements (and the same margins).
    void need(const QString& client, const std::map<Seg, double>& uncovered, const QDate& date = {})
    {
        QStringList cols{"WDATE", "CLIENTCD"};
        QVariantList vals{date.isValid() ? date : day, client};
        for (int s = 0; s < daily::allo::kSegs; ++s) {
            const auto it = uncovered.find(Seg(s));
            const double v = it == uncovered.end() ? 0.0 : it->second;
            const QString seg = daily::allo::segCode(Seg(s));
            cols << seg << (s == 0 ? QStringLiteral("NFO_D") : seg + "_D");
            vals << v << v;
        }
        insert("SYSADM.ALLO_MRG", cols, {vals});
    }
    // A report row of the date in EN_DAILY_REP.
    void line(const QString& client, const QString& exch, std::map<int, QVariant> fields, const QString& ucc = {},
              const QDate& date = {})
    {
        ReportRow r(client, exch, std::move(fields));
        r.ucc = ucc;
        report(daily::kEnDailyRep, date.isValid() ? date : day, r);
    }
    // Registrations of a code for the date: "FO,CD" active, `inactive` listed with ACTIVE "N".
    void registered(const QString& code, const QString& active, const QString& inactive = {}, const QDate& date = {})
    {
        std::vector<QVariantList> rows;
        for (const QString& seg : active.split(',', Qt::SkipEmptyParts)) rows.push_back({code, seg, date.isValid() ? date : day, "Y"});
        for (const QString& seg : inactive.split(',', Qt::SkipEmptyParts)) rows.push_back({code, seg, date.isValid() ? date : day, "N"});
        insert("SYSADM.UCC_CODE", {"CODE", "SEG", "TDATE", "ACTIVE"}, rows);
    }

    daily::allo::AllocationCounts allocate(const QStringList& pro = {}, bool mtfRule = true)
    {
        return daily::allo::allocateSegments(s(), {day, pro, mtfRule});
    }

    // The client's rows of a phase table: "<amount>: FO 50, CM 50 rem 10", with "<TP> " and
    // "[<SHORTNM>] " in front where the table has them; rows joined by "; ", "-" for none.
    QString rows(const QString& table, const QString& client, const QDate& date = {})
    {
        const QString amount = table.startsWith("ALLO_EPI") ? "EPI" : table == "ALLO_PEAK" ? "PEAK" : "BAL";
        const bool tp = table.startsWith("ALLO_RPLG");
        const bool shortnm = table.endsWith("_1") || table == "ALLO_PEAK";
        QString sql = QStringLiteral("SELECT %1, %1_REM, FO_A, CM_A, CD_A, MCX_A, NCDEX_A, ICEX_A, NCOM_A, BCOM_A, SLB_A")
                          .arg(amount);
        sql += tp ? ", TP" : ", NULL";
        sql += shortnm ? ", SHORTNM" : ", NULL";
        sql += QStringLiteral(" FROM SYSADM.%1 WHERE WDATE = :D AND CLIENTCD = :C ORDER BY 12, 13, 1").arg(table);
        QStringList out;
        for (const Row& r : db().rows(sql, {{"D", date.isValid() ? date : day}, {"C", client}})) {
            QString text;
            if (!r.isNull(11)) text += r.text(11) + ' ';
            if (!r.isNull(12)) text += '[' + r.text(12) + "] ";
            text += money(r, 0) + ':';
            QStringList parts;
            for (int s = 0; s < daily::allo::kSegs; ++s)
                if (!r.isNull(2 + s)) parts << daily::allo::segCode(Seg(s)) + ' ' + money(r, 2 + s);
            if (!parts.isEmpty()) text += ' ' + parts.join(", ");
            if (r.num(1) != 0) text += " rem " + money(r, 1);
            out << text;
        }
        return out.isEmpty() ? QStringLiteral("-") : out.join("; ");
    }
    // The requirements of the client's row in a phase table: "FO 10, CM 20" (non-zero ones).
    QString required(const QString& table, const QString& client)
    {
        const auto r = db().first(QStringLiteral("SELECT FO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB FROM SYSADM.%1"
                                                 " WHERE WDATE = :D AND CLIENTCD = :C")
                                      .arg(table),
                                  {{"D", day}, {"C", client}});
        if (!r) return "-";
        QStringList parts;
        for (int s = 0; s < daily::allo::kSegs; ++s)
            if (r->num(s) != 0) parts << daily::allo::segCode(Seg(s)) + ' ' + money(*r, s);
        return parts.join(", ");
    }
    // One cell of EN_ALLO_ALL: the number, "" when empty, "no row" without the row.
    QString summary(const QString& client, const QString& exch, const QString& column)
    {
        const auto r = db().first(QStringLiteral("SELECT %1 FROM SYSADM.EN_ALLO_ALL WHERE WDATE = :D AND CODE = :C AND EXCH = :E")
                                      .arg(column),
                                  {{"D", day}, {"C", client}, {"E", exch}});
        if (!r) return "no row";
        return r->isNull(0) ? QString() : money(*r, 0);
    }
    static QString money(const Row& r, int i) { return QString::number(r.num(i), 'f', 2).remove(QRegularExpression("\\.?0+$")); }
};

// One expectation: the client's rows of a table as rendered by rows().
struct PhaseExpect {
    const char* client;
    const char* table;
    const char* rows;
};

}  // namespace tamvex::test
