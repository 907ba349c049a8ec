// The small back office of the balance builders' tests, with what the trial statement reads
// besides: the margin tables of the owner and of the F&O, currency and commodity databases,
// and helpers to run a trial query and find its lines.
#pragma once

#include <QStringList>
#include <functional>

#include "../LedgerFixture.h"
#include "core/tables/ClearingImportTables.h"
#include "platform/db/Ddl.h"
#include "supervision/trial/TrialBalance.h"

namespace tamvex::test::trial {

using namespace tamvex::test::ledger;

// A line as text: "ord|gr|code|name|bal" with the amount to the paisa ("-" when empty).
inline QString show(const TrialLine& l)
{
    return QString("%1|%2|%3|%4|%5")
        .arg(l.ord)
        .arg(l.gr, l.code, l.name, l.bal ? QString::number(*l.bal, 'f', 2) : QString("-"));
}

inline QStringList show(const std::vector<TrialLine>& lines)
{
    QStringList out;
    for (const TrialLine& l : lines) out << show(l);
    return out;
}

// The lines of one ord (and name, when given), as text.
inline QStringList pick(const std::vector<TrialLine>& lines, int ord, const QString& name = {})
{
    QStringList out;
    for (const TrialLine& l : lines)
        if (l.ord == ord && (name.isEmpty() || l.name == name)) out << show(l);
    return out;
}

class TrialTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        ddl::createTable(db(), "FODB", "FOMARGIN", QString(kFoMarginLayout) + ", TYPE VARCHAR2(10), DELVMGN NUMBER(15,2)");
        ddl::createTable(db(), "FODB", "FOMARGIN_MG17", kFoMarginLayout);
        ensureTrialTables(s());
    }

    // The screen's boxes before each case: the balance builders' defaults, capital market,
    // every option at its default.
    TrialOptions trialDefaults()
    {
        TrialOptions o;
        o.balance = defaults();
        Session& x = s();
        x.gDbMode = "CAP";
        x.gEnhMtmLoss = "N";
        x.gBusiPostingDate = "Y";
        x.gBseInitElm = "N";
        x.gEnRplgFile = "N";
        x.gInclDp = "N";
        x.gNseLink.clear();
        x.gDpLink.clear();
        x.gDpcLink.clear();
        x.gDpDbUser = x.gDpcDbUser = "SYSADM";
        o.currMarginDate = kAsOn;
        o.comMarginDate = kAsOn;
        return o;
    }

    // The statement over the tables as they stand.
    std::vector<TrialLine> compose(TrialQuery q, const TrialOptions& o) { return readTrialLines(s(), composeTrialStatement(s(), o, q)); }
    // The whole query: its steps, then its statement.
    std::vector<TrialLine> build(TrialQuery q, const TrialOptions& o) { return readTrialLines(s(), buildTrialQuery(s(), o, q)); }

    // A client balance row of the date.
    void balanceRow(const char* table, const QString& code, double amount, const QDate& day = kAsOn)
    {
        insert(QString("SYSADM.") + table, {{"WDATE", day}, {"CODE", code}, {"BAL", amount}});
    }

    void supervision(int ord, double amount, const QDate& day = kAsOn)
    {
        insert("SYSADM.SUPERVISION", {{"WDATE", day}, {"DETAIL", QString("ITEM %1").arg(ord)}, {"AMOUNT", amount}, {"ORD", ord}});
    }

    // A margin row of a margin table ("FODB.FOMARGIN", "CURR.CUMARGIN" ...).
    void margin(const QString& table, const QString& client, const std::map<QString, QVariant>& more, const QDate& day = kAsOn)
    {
        std::map<QString, QVariant> v = {{"CLIENTCD", client}, {"WDATE", day}};
        for (const auto& [k, x] : more) v[k] = x;
        insert(table, v);
    }
};

}  // namespace tamvex::test::trial
