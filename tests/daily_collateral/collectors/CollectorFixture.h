// A back office for the staging collectors: the daily fixture's session with the balance
// tables, the margin detail and broker master tables, helpers that add clients, ledger,
// securities, rates and settlements, and runs of one collector for a date read back as text.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <map>

#include "../DailyFixture.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/collectors/CollateralCollectors.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {

inline const QDate kReportDay(2024, 6, 14);  // a Friday

class CollectorTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        for (const OwnTable* t : {&daily::kAllocationPro, &daily::kAllocationMrg, &daily::kAllocationMrg1, &daily::kAllocationMrg2,
                                  &daily::kCashAllocate, &daily::kSelfCc, &daily::kProBg, &daily::kRepledgeAccount})
            ensureTable(db(), QStringLiteral("SYSADM"), *t);
        ensureColumns(db(), QStringLiteral("SYSADM"), daily::kDematQzeCode);  // as the report screens' start-up does
        s().gComDbUser = QStringLiteral("COMM");
        s().gCurrDbUser = QStringLiteral("CURR");
        s().gNseDbUser = QStringLiteral("SYSADM");
    }

    // A row of any table: column -> value (empty QVariant: NULL).
    void put(const QString& table, const std::map<QString, QVariant>& values)
    {
        QStringList cols;
        QVariantList vals;
        for (const auto& [c, v] : values) {
            cols << c;
            vals << v;
        }
        insert(table.contains(QLatin1Char('.')) ? table : QStringLiteral("SYSADM.") + table, cols, {vals});
    }

    // A client of the Sundry group (or the group given).
    void client(const QString& code, std::map<QString, QVariant> more = {})
    {
        more.try_emplace(QStringLiteral("GROUPCODE"), QStringLiteral("Sundry Debtors/Creditors"));
        more.try_emplace(QStringLiteral("GROUPLEVEL1"), QStringLiteral("Sundry Debtors/Creditors"));
        more[QStringLiteral("PAR_CODE")] = code;
        more.try_emplace(QStringLiteral("PAR_NAME"), QStringLiteral("CLIENT ") + code);
        put(QStringLiteral("PARTYMST"), more);
    }
    void balance(const char* table, const QString& code, double bal, const QDate& day = kReportDay)
    {
        put(QString::fromLatin1(table), {{"WDATE", day}, {"CODE", code}, {"BAL", bal}});
    }
    // A money ledger row: a positive amount is a credit.
    void ledger(const QString& party, const QDate& day, double amount, std::map<QString, QVariant> more = {},
                const char* table = "SYSADM.PARTYTRN")
    {
        more[QStringLiteral("PARTY_CD")] = party;
        more[QStringLiteral("WDATE")] = day;
        more[amount >= 0 ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT")] = std::abs(amount);
        put(QString::fromLatin1(table), more);
    }
    // A securities ledger row: a positive quantity is a debit (held for the client).
    void demat(const char* kind, const QString& clientTo, const QString& scrip, double qty, const QDate& day,
               std::map<QString, QVariant> more = {}, const char* table = "DEMATLGR")
    {
        more[QStringLiteral("TRXTYPE")] = QString::fromLatin1(kind);
        more.try_emplace(QStringLiteral("CLIENTTO"), clientTo);
        more[QStringLiteral("SCRIPCD")] = scrip;
        more[QStringLiteral("DDATE")] = day;
        more[qty >= 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT")] = std::abs(qty);
        more.try_emplace(qty >= 0 ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"), 0.0);
        put(QString::fromLatin1(table), more);
    }
    void scrip(const QString& code, const QString& name, const QString& isin, std::map<QString, QVariant> more = {},
               const char* table = "SHAREMST")
    {
        more[QStringLiteral("SH_CODE")] = code;
        more[QStringLiteral("SH_NAME")] = name;
        more[QStringLiteral("ISINCODE")] = isin;
        put(QString::fromLatin1(table), more);
    }
    void closing(const QString& scrip, const QDate& day, double clos, double var, std::map<QString, QVariant> more = {})
    {
        more[QStringLiteral("RATE_CODE")] = scrip;
        more[QStringLiteral("RDATE")] = day;
        more[QStringLiteral("CLOS")] = clos;
        more.try_emplace(QStringLiteral("RATE_VAR"), var);
        put(QStringLiteral("RATEFILE"), more);
    }
    void clearing(const QString& scrip, const QDate& day, double rate, double var, std::map<QString, QVariant> more = {})
    {
        more[QStringLiteral("CLG_SCRIPCD")] = scrip;
        more[QStringLiteral("CDATE")] = day;
        more[QStringLiteral("CLG_RATE")] = rate;
        more.try_emplace(QStringLiteral("RATE_VAR"), var);
        put(QStringLiteral("CLGRATE"), more);
    }
    void settlement(const QString& no, const QDate& from, const QDate& payout, const char* table = "SETTFILE")
    {
        put(QString::fromLatin1(table), {{"SETTNO", no}, {"PERIODFROM", from}, {"PAYOUTDATE", payout}});
    }

    daily::CalcInputs inputs(daily::ReportScreen screen = daily::ReportScreen::Daily65, const QDate& day = kReportDay,
                             const QDate& to = {}) const
    {
        daily::CalcInputs in;
        in.screen = screen;
        in.reportDate = day;
        in.toDate = to.isValid() ? to : day;
        in.balanceTable = balanceTable;
        return in;
    }

    // Runs the builder's collector in one transaction, as Calc does between its checks and
    // the assembly. Returns the run's dates.
    daily::CalcDone collect(daily::Builder builder, const daily::CalcInputs& in)
    {
        daily::ChainSteps steps(std::make_unique<daily::CollateralCollectors>(), std::make_unique<daily::ReportAssembly>(),
                                std::make_unique<daily::SegmentAllocation>());
        daily::CalcRun run(s(), in, steps);
        run.builder = builder;
        run.valuePct = daily::chooseValuePct(s());
        if (builder == daily::Builder::Zarvo || builder == daily::Builder::ZarvoNew)
            run.valuePct = in.screen == daily::ReportScreen::Daily51 ? daily::ValuePct::ClearingMember51 : daily::ValuePct::ClearingMember;
        steps.collectors().prepare(run);
        Transaction tx(s().db());
        switch (builder) {
        case daily::Builder::Fin:
        case daily::Builder::Fin01Sep: steps.collectors().capitalMarket(run); break;
        case daily::Builder::Com:
        case daily::Builder::Com01Sep: steps.collectors().commodity(run); break;
        case daily::Builder::Zarvo:
        case daily::Builder::ZarvoNew:
            for (QDate day = run.reportDate(); day <= run.toDate(); day = day.addDays(1)) steps.collectors().clearingMember(run, day);
            break;
        case daily::Builder::Snapshot: steps.collectors().snapshot(run); break;
        }
        tx.commit();
        return {run.builder, run.valuePct, run.settDate, run.rateDate};
    }
    daily::CalcDone collectCm(daily::ReportScreen screen = daily::ReportScreen::Daily65, const QDate& day = kReportDay)
    {
        return collect(daily::Builder::Fin, inputs(screen, day));
    }

    // The rows of a staging table for the date, each "COL=value ..." over the columns given
    // (numbers to the paisa, NULL as "-"), sorted.
    QStringList staged(const OwnTable& table, const QString& columns, const QDate& day = kReportDay)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT %1 FROM SYSADM.%2 WHERE WDATE = :D")
                                          .arg(columns, QString::fromLatin1(table.name)),
                                      {{QStringLiteral("D"), day}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) {
                const QVariant& v = r.value(i);
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
                cells << (r.isNull(i) ? QStringLiteral("-") : number ? QString::number(r.num(i), 'f', 2) : r.text(i));
            }
            out << cells.join(QLatin1Char(' '));
        }
        out.sort();
        return out;
    }
    QStringList values(const OwnTable& table, const QDate& day = kReportDay)
    {
        return staged(table, QStringLiteral("EXCH, CODE, VALUE"), day);
    }

    daily::BalanceTable balanceTable = daily::BalanceTable::Drcrcode;  // the screen's choice
};

}  // namespace tamvex::test
