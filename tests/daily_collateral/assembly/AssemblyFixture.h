// A back office for the report assembly: the staging tables that the collectors fill, the
// broker's masters and the allocation tables, rows written straight into them, and Calc run
// with the assembly between stand-in collectors and allocation.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/assembly/DailyReportAssembly.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {

// The broker's masters that the assembly reads (kept by screens of their own) and the per-date
// FDRBG.
inline void createBrokerMasters(Db& db)
{
    for (const OwnTable* t : {&daily::kSelfCc, &daily::kCashAllocate, &daily::kProBg, &kUccCode}) ensureTable(db, "SYSADM", *t);
    ddl::ensureTable(db, "SYSADM", "FUNDCASH", "WDATE DATE, SEGMENT VARCHAR2(10), CODE VARCHAR2(25), CASH NUMBER(14,2), FDR NUMBER(14,2)");
    ddl::ensureTable(db, "SYSADM", "FDRBG", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2), EXCH VARCHAR2(10), TYPE VARCHAR2(10)");
}

using Cols = std::vector<std::pair<QString, QVariant>>;
using Amounts = std::map<int, double>;

class AssemblyDbTest : public DailyDbTest {
protected:
    static constexpr const char* kShort =
        "WDATE DATE, CLIENTCD VARCHAR2(25), EXCH VARCHAR2(20), MRG NUMBER(14,2), DEPO NUMBER(14,2), SHORT NUMBER(14,2),"
        " NET_SHORT NUMBER(14,2), NET_DEPO NUMBER(14,2)";

    void SetUp() override
    {
        DailyDbTest::SetUp();
        startReportScreen(s(), daily::ReportScreen::Daily65, false);
        for (const OwnTable* t : daily::stagingTables()) ensureTable(db(), "SYSADM", *t);
        createBrokerMasters(db());
        table("EN_ALLO_ALL", "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(15), A10 NUMBER(14,2), A12 NUMBER(14,2), A19 NUMBER(14,2),"
                             " A20 NUMBER(14,2), A25 NUMBER(14,2), A26 NUMBER(14,2), A27 NUMBER(14,2)");
        table("EN_DAILY_SHORT", kShort);
        table("EN_DAILY_PEAK", kShort);
        for (const OwnTable* t : {&kUccCode, &kEnStockRplg, &kMarginBal, &kEnOptMtm, &daily::kStockApproved}) ensureTable(db(), "SYSADM", *t);
    }

    void table(const char* name, const QString& layout) { ddl::ensureTable(db(), "SYSADM", QString::fromLatin1(name), layout); }

    // One row of a table of SYSADM (or of the owner named).
    void put(const QString& table, const Cols& cols, const QString& owner = "SYSADM")
    {
        QStringList names, marks;
        Binds binds;
        for (const auto& [c, v] : cols) {
            names << c;
            marks << ":" + c;
            binds.push_back({c, v});
        }
        db().exec(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)").arg(owner, table, names.join(", "), marks.join(", ")), binds);
    }
    // A staging value of the report date.
    void staged(const QString& table, const QString& exch, const QString& code, double value, const Cols& more = {})
    {
        Cols cols{{"WDATE", day}, {"EXCH", exch}, {"CODE", code}, {"VALUE", value}};
        cols.insert(cols.end(), more.begin(), more.end());
        put(table, cols);
    }
    // A client account of the group "Sundry Debtors".
    void client(const QString& code, const Cols& more = {})
    {
        Cols cols{{"PAR_CODE", code}, {"PAR_NAME", " Client " + code + " "}, {"ITAXNO", "PAN" + code}, {"GROUPCODE", "Sundry Debtors"},
                  {"GROUPLEVEL1", "Sundry Debtors"}};
        for (const auto& [c, v] : more) {
            auto it = std::find_if(cols.begin(), cols.end(), [&](const auto& kv) { return kv.first == c; });
            if (it != cols.end()) it->second = v;
            else cols.emplace_back(c, v);
        }
        put("PARTYMST", cols);
    }
    void registered(const QString& code, const QString& seg = "CM", const QDate& on = {})
    {
        put("UCC_CODE", {{"CODE", code}, {"SEG", seg}, {"TDATE", on.isValid() ? on : day}});
    }
    void segment(const QString& exch, const QString& flag, const QString& proid = {})
    {
        put("SELFCC", {{"EXCHANGE", exch}, {"FLAG", flag}, {"SEGMENTPAN", "CMPAN" + exch}, {"PROID", proid}});
    }
    void approved(const QString& seg, const QString& scrip, const QString& flag, const QDate& from = {}, const QDate& to = {})
    {
        put("STOCKAPPROVED", {{"SEGMENT", seg}, {"SCRIPCD", scrip}, {"FLAG", flag}, {"FROM_DATE", from.isValid() ? from : day},
                              {"TO_DATE", to.isValid() ? to : day}});
    }

    daily::CalcInputs inputs(daily::ReportScreen screen = daily::ReportScreen::Daily65) const
    {
        daily::CalcInputs in;
        in.screen = screen;
        in.reportDate = day;
        in.toDate = day;
        in.tmPan = "TMPAN1";
        return in;
    }
    // Calc with the assembly; the collectors and the allocation are stand-ins, so the
    // staging and allocation rows are the fixture's.
    bool calc(const daily::CalcInputs& in)
    {
        daily::ChainSteps steps(std::make_unique<daily::StagingCollectors>(), std::make_unique<daily::DailyReportAssembly>(),
                                std::make_unique<daily::SegmentAllocation>());
        return daily::runCalc(s(), in, steps);
    }

    void calcOk(const daily::CalcInputs& in)
    {
        ui().clearShown();
        EXPECT_TRUE(calc(in)) << ui().messageTexts().join("\n").toStdString();
    }

    // The amounts A10 to A65 of the one row of a report table (text fields left out).
    Amounts amounts(const OwnTable& t, const QString& par, const QString& exch, const QString& actype = "C", const QDate& on = {})
    {
        const auto rows = db().rows(QStringLiteral("SELECT * FROM SYSADM.%1 WHERE WDATE = :D AND PAR_CODE = :P AND EXCH = :X AND ACTYPE = :T")
                                        .arg(QString::fromLatin1(t.name)),
                                    {{"D", on.isValid() ? on : day}, {"P", par}, {"X", exch}, {"T", actype}});
        EXPECT_EQ(rows.size(), 1u) << t.name << " " << par.toStdString() << " " << exch.toStdString();
        Amounts out;
        if (rows.empty()) return out;
        for (int n = 10; n <= 65; ++n)
            if (!daily::isWordField(n) && !rows[0].isNull("A" + QString::number(n))) out[n] = rows[0].num("A" + QString::number(n));
        return out;
    }
    // The non-zero amounts of a row.
    Amounts nonZero(const Amounts& a)
    {
        Amounts out;
        for (const auto& [n, v] : a)
            if (std::abs(v) >= 0.005) out[n] = v;
        return out;
    }
    std::optional<Row> reportRow(const OwnTable& t, const QString& par, const QString& exch, const QDate& on = {})
    {
        return db().first(QStringLiteral("SELECT * FROM SYSADM.%1 WHERE WDATE = :D AND PAR_CODE = :P AND EXCH = :X").arg(QString::fromLatin1(t.name)),
                          {{"D", on.isValid() ? on : day}, {"P", par}, {"X", exch}});
    }
    // "PAR_CODE EXCH ACTYPE" of the table's rows of the date, sorted.
    QStringList keys(const OwnTable& t, const QDate& on = {})
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT PAR_CODE, EXCH, ACTYPE FROM SYSADM.%1 WHERE WDATE = :D ORDER BY PAR_CODE, EXCH, ACTYPE")
                                          .arg(QString::fromLatin1(t.name)),
                                      {{"D", on.isValid() ? on : day}}))
            out << QStringLiteral("%1 %2 %3").arg(r.text(0), r.text(1), r.text(2));
        return out;
    }

    QDate day{2024, 6, 3};
};

}  // namespace tamvex::test
