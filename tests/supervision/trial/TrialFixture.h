// The small back office of the balance builders' tests, with what the trial statement reads
// besides: the margin tables of the owner and of the F&O, currency and commodity databases,
// and helpers to run a trial query and find its lines.
#pragma once

#include <QStringList>
#include <functional>

#include "../LedgerFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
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

inline const QDate kMarginDay(2024, 6, 28);  // a Margin Date before the As On Date
inline const TrialQuery kOld = TrialQuery::Group3TrialQuery;
inline const TrialQuery k01 = TrialQuery::Group3TrialQuery_01;
inline const TrialQuery k02 = TrialQuery::Group3TrialQuery_02;
inline const TrialQuery k03 = TrialQuery::Group3TrialQuery_03;

// A change of the screen's boxes or the session's options for one case.
using Tweak = std::function<void(Session&, TrialOptions&)>;

inline Tweak firm(const char* name)
{
    return [name](Session& s, TrialOptions&) { s.gCompanyName = name; };
}
inline Tweak bankPosting(const char* v)
{
    return [v](Session&, TrialOptions& o) { o.bankPostingDate = v; };
}
inline Tweak busiPosting(const char* v)
{
    return [v](Session& s, TrialOptions&) { s.gBusiPostingDate = v; };
}
inline Tweak options(std::function<void(TrialOptions&)> f)
{
    return [f](Session&, TrialOptions& o) { f(o); };
}
inline Tweak withSession(std::function<void(Session&)> f)
{
    return [f](Session& s, TrialOptions&) { f(s); };
}
// Every separate database linked (a link is a schema here).
inline const Tweak kLinks = [](Session& s, TrialOptions&) {
    s.gCurrLink = "CURR";
    s.gCurrDbUser = "CURR";
    s.gComLink = "COMM";
    s.gComDbUser = "COMM";
    s.gInclCom = "Y";
    s.gFoLink = "FODB";
    s.gBseLink = "BSEDB";
};
inline const Tweak kNoCommodity = [](Session& s, TrialOptions&) { s.gInclCom = "N"; };
inline const Tweak kDepository = [](Session& s, TrialOptions&) {
    s.gDpLink = nsdlSchema();
    s.gInclDp = "Y";
};
inline const Tweak kBankBook = [](Session&, TrialOptions& o) { o.bankBook = true; };
inline const Tweak kCommodityMode = [](Session& s, TrialOptions&) { s.gDbMode = "COM"; };

// The lines of one ord and name that a query gives under the case's tweaks.
struct LineCase {
    const char* what;
    TrialQuery query;
    int ord;
    const char* name;      // empty: every line of the ord
    QStringList expect;    // as show() writes them
    std::vector<Tweak> setup = {};
};

class TrialTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        ddl::createTable(db(), "FODB", "FOMARGIN", QString(kFoMarginLayout) + ", TYPE VARCHAR2(10), DELVMGN NUMBER(15,2)");
        ddl::createTable(db(), "FODB", "FOMARGIN_MG17", kFoMarginLayout);
        ensureTrialTables(s());
        Transaction tx(db());
        fixture();
        tx.commit();
    }

    // The suite's rows, written in one transaction before each test.
    virtual void fixture() {}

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

    // Each case's lines, composed over the tables as they stand.
    void check(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases) {
            TrialOptions o = trialDefaults();
            for (const Tweak& f : c.setup) f(s(), o);
            EXPECT_EQ(pick(compose(c.query, o), c.ord, c.name), c.expect) << c.what;
        }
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
