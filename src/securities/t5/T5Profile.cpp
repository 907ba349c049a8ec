#include "securities/t5/T5Profile.h"

#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"

namespace tamvex::t5 {

namespace {

QString secondDpId(Session& session) { return session.settings().value(QStringLiteral("Firms/SecondDpId")).trimmed(); }

// Step 1's sources: the ledger holdings and the depository masters at the firms that keep
// them (always with `ledgerFirm`), else the due purchases and the CDSL day table.
void chooseSources(Session& session, bool ledgerFirm, Profile& p)
{
    p.first = ledgerFirm || session.companyLike(QStringLiteral("VAN")) || session.companyLike(QStringLiteral("KAVRO"))
                  ? FirstSource::LedgerHoldings
                  : FirstSource::DuePurchases;
    p.second = ledgerFirm || session.companyLike(QStringLiteral("VANDU")) ? SecondSource::DepositoryMasters
                                                                          : SecondSource::CdslDayTable;
}

// The run's work tables, in the order it fills them.
void useTables(Profile& p, const TempTable& today, const TempTable& net, const TempTable& total, const TempTable& final)
{
    p.today = &today;
    p.net = &net;
    p.total = &total;
    p.final = &final;
}

}  // namespace

Profile unpaidSecuritiesProfile(Session& session, UnpaidLedger ledger)
{
    Profile p;
    chooseSources(session, false, p);
    p.dayTable = DayTableName::HldDate;
    p.tablesOwner = QStringLiteral("SYSADM");
    p.clearBalance = ledger == UnpaidLedger::ClearBalance;
    p.interCheques = ledger == UnpaidLedger::ClearBalance;
    p.secondDpId = secondDpId(session);
    p.sink = Sink::Undated;
    useTables(p, kT5ScripToday, kT5ScripNet, kT5ScripTotal, kT5ScripFinal);
    return p;
}

Profile debitRangeProfile(Session& session, bool clearBalance)
{
    Profile p;
    chooseSources(session, session.companyLike(QStringLiteral("XAN")), p);
    p.dayTable = DayTableName::DateHld;
    p.tablesOwner = session.USER;
    p.clearBalance = clearBalance;
    p.secondDpId = secondDpId(session);
    p.sink = Sink::PerDate;
    useTables(p, kT5ScripTodayRange, kT5ScripNetRange, kT5ScripTotalRange, kT5ScripFinalRange);
    return p;
}

}  // namespace tamvex::t5
