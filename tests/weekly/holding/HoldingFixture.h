// A small back office for the holding statement tests: stations, three scrips, a few
// clients, the member's demat accounts, two settlements and ledger rows added per test, and
// the run's options with every holding parameter filled.
#pragma once

#include "../exports/ExportFixture.h"
#include "platform/io/TextFile.h"
#include "weekly/holding/HoldingRun.h"
#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::test {

inline std::ostream& operator<<(std::ostream& os, const holding::HoldingLine& l)
{
    return os << l.memberAcNo.toStdString() << '|' << l.type.toStdString() << '|' << l.shortNm.toStdString() << '|'
              << l.isin.toStdString() << '|' << l.pledge << '|' << l.free << '|' << l.total;
}

// "ACCOUNT|TYPE|CODE|ISIN|pledged|free|total" of each line, for comparing.
inline QStringList brief(const std::vector<holding::HoldingLine>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(l.memberAcNo, l.type, l.shortNm, l.isin).arg(l.pledge).arg(l.free).arg(l.total);
    return out;
}

class HoldingTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        add("STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "M1001"}, {"CMID", "CM01"}});
        add("STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "B2002"}, {"CMID", "CMB1"}});
        add("STNMAST", {{"STN_CODE", "M"}, {"MEMBERID", "X3003"}});
        scrip("100001", "INE001A01011", "ALPHA, STEEL LTD", "ALPHA");
        scrip("100002", "INF002A01022", "BETA LIQUID FUND", {});
        add("NODFILE", {{"SCRIPCD", "100002"}, {"SYMBOL", "BETAF"}});
        scrip("100003", "INX123456040X1", "GAMMA PREF", "GAMMA");
        client("C001", "ASHA MEHTA", "AAAPM1234A", "U001");
        client("C002", "SHAH, RAVI");
        client("PRO1", "OWN TRADING A/C", "AAACM1234K");
        client("C003", "KIRAN DAS", "KKKPD1111K");
        add("SETTFILE", {{"SETTNO", "N2024060"}, {"PAYOUTDATE", day(2024, 4, 3)}});
        add("SETTFILE", {{"SETTNO", "B2024061"}, {"PAYOUTDATE", day(2024, 4, 4)}});
    }

    void scrip(const QString& code, const QString& isin, const QString& name, const QString& symbol)
    {
        add("SHAREMST", {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_NAME", name}, {"SH_SYMBOL", symbol}});
    }
    void account(const QString& code, const QString& dp, const QString& acNo, const QString& type, const QString& benType = {})
    {
        add("SUBCLIENT", {{"CLIENTCD", code}, {"DPCODE", dp}, {"DPACNO", acNo}, {"TYPE", type}, {"BENTYPE", benType}});
    }
    // A securities-ledger row: received (debit) or given (credit) by `code`.
    void move(const QDate& d, const QString& type, const QString& code, const QString& to, const QString& scripCode, double debit,
              double credit, const Columns& more = {})
    {
        Columns c{{"DDATE", d}, {"TRXTYPE", type}, {"CLIENTCD", code}, {"CLIENTTO", to}, {"SCRIPCD", scripCode},
                  {"DEBIT", debit}, {"CREDIT", credit}};
        c.insert(c.end(), more.begin(), more.end());
        add("DEMATLGR", c);
    }
    void deposit(const QDate& d, const QString& code, const QString& scripCode, double qty, const QString& ref)
    {
        add("SECURITYDEPOSIT", {{"TRXDATE", d}, {"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"DQTYCREDIT", qty > 0 ? qty : 0.0},
                                {"DQTYDEBIT", qty < 0 ? -qty : 0.0}, {"REFNO", ref}});
    }

    // The member's accounts and a few days of movements in the new system.
    void newSystemLedger()
    {
        account("BEN01", "IN300001", "10000001", "CLNTBENE");
        account("PLG01", "IN300001", "10000002", "PLEDGE", "PLEDGE");
        account("C001", "IN300001", "20000001", "BENF");
        // C001: 100 received into the beneficiary account, 40 of them sent out the next day.
        move(day(2024, 4, 1), "B", "BEN01", "C001", "100001", 100, 0);
        move(day(2024, 4, 1), "B", "C001", "BEN01", "100001", 0, 100);
        move(day(2024, 4, 2), "B", "BEN01", "C001", "100001", 0, 40);
        // C002: 25 in the pledge account ("B" rows on a PLEDGE account; "L" rows in HOLD).
        move(day(2024, 4, 1), "B", "PLG01", "C002", "100002", 25, 0);
        move(day(2024, 4, 1), "L", "PLG01", "C002", "100003", 7, 0);
        // C001 delivers 30 into the NSE pool at NSDL, paid out on the 3rd.
        move(day(2024, 4, 1), "C", "C001", "POOL", "100003", 0, 30,
             {{"SETTNO", "N2024060"}, {"SCROLLNO", "S1"}, {"DPCODE", "IN300001"}});
        // A BSE payout to C002 at CDSL booked on the 5th for a settlement paid out on the 4th.
        move(day(2024, 4, 5), "B", "POOL", "C002", "100003", 10, 0,
             {{"SETTNO", "B2024061"}, {"SCROLLNO", "S2"}, {"DPCODE", "0120"}});
        // An early pay-in of C002 on the 2nd.
        move(day(2024, 4, 2), "C", "C002", "POOL", "100001", 0, 5,
             {{"SETTNO", "N2024060"}, {"SCROLLNO", "S3"}, {"DPCODE", "IN300001"}, {"EARLY_PAYIN", "E"}});
        // Not pool movements: no transfer number, a special settlement, a clearing-corporation row.
        move(day(2024, 4, 1), "C", "C001", "POOL", "100002", 0, 9, {{"SETTNO", "N2024060"}, {"DPCODE", "IN300001"}});
        move(day(2024, 4, 1), "C", "C001", "POOL", "100002", 0, 9, {{"SETTNO", "N2024060"}, {"SCROLLNO", "S4"}, {"MKTTO", "CC"}});
        // C003 takes 6 out of the pool: HOLD_NEW nets it (-6), HOLD sums credits (0, kept).
        move(day(2024, 4, 1), "C", "C003", "POOL", "100001", 6, 0, {{"SETTNO", "N2024060"}, {"SCROLLNO", "S5"}, {"DPCODE", "IN300001"}});
        // The firm's own code: its rows carry "OWN".
        move(day(2024, 4, 1), "B", "BEN01", "PRO1", "100001", 50, 0);
    }

    holding::HoldingRunOptions options(const QDate& from = day(2024, 4, 1), const QDate& to = day(2024, 4, 1))
    {
        holding::HoldingRunOptions o;
        o.from = from;
        o.to = to;
        o.newSystem = true;
        auto& p = o.params;
        p.proCode = "PRO1";
        p.nBene = "BENE-N";
        p.bBene = "BENE-B";
        p.pro = "PRO-AC";
        p.coll = "COLL-AC";
        p.cmColl = "CMCOLL-AC";
        p.nNpool = "NPOOL-N";
        p.nCpool = "NPOOL-C";
        p.bNpool = "BPOOL-N";
        p.bCpool = "BPOOL-C";
        p.mNpool = "MPOOL-N";
        p.mCpool = "MPOOL-C";
        p.epi = "EPI-AC";
        p.nsecm = "NSECM-AC";
        p.memPanNo = "AAACM1234K";
        return o;
    }

    // The builder's lines of each day of the period, read as a run reads them.
    std::vector<std::vector<holding::HoldingLine>> linesOf(const holding::HoldingRunOptions& o, holding::Builder b)
    {
        const auto context = holding::loadHoldingContext(s());
        auto source = holding::makeHoldingSource(s(), o, b, context);
        source->prepare(o.from, o.to);
        std::vector<std::vector<holding::HoldingLine>> out;
        for (QDate d = o.from; d <= o.to; d = d.addDays(1)) out.push_back(source->linesOn(d));
        return out;
    }
    QStringList linesOn(holding::HoldingRunOptions o, holding::Builder b, const QDate& d)
    {
        o.from = o.to = d;
        return brief(linesOf(o, b).front());
    }

    QStringList fileLines(const QString& name) { return TextReader::readAll(path(name), Encoding::Windows1252); }
};

}  // namespace tamvex::test
