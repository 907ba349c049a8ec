// A small back office for the holding statement tests: stations, three scrips, a few
// clients, the member's demat accounts, two settlements and ledger rows added per test, and
// the run's options with every holding parameter filled.
#pragma once

#include "../exports/ExportFixture.h"
#include "platform/io/TextFile.h"
#include "weekly/holding/HoldingRun.h"
#include "weekly/holding/HoldingSource.h"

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
