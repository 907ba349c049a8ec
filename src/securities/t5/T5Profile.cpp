#include "securities/t5/T5Profile.h"

#include "core/schema/SecuritiesWorkTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"

namespace tamvex::t5 {

namespace {

QString secondDpId(Session& session) { return session.settings().value(QStringLiteral("Firms/SecondDpId")).trimmed(); }

}  // namespace

Profile unpaidSecuritiesProfile(Session& session, UnpaidLedger ledger)
{
    Profile p;
    p.first = session.companyLike(QStringLiteral("VAN")) || session.companyLike(QStringLiteral("KAVRO"))
                  ? FirstSource::LedgerHoldings
                  : FirstSource::DuePurchases;
    p.second = session.companyLike(QStringLiteral("VANDU")) ? SecondSource::DepositoryMasters : SecondSource::CdslDayTable;
    p.dayTable = DayTableName::HldDate;
    p.tablesOwner = QStringLiteral("SYSADM");
    p.clearBalance = ledger == UnpaidLedger::ClearBalance;
    p.interCheques = ledger == UnpaidLedger::ClearBalance;
    p.secondDpId = secondDpId(session);
    p.sink = Sink::Undated;
    p.today = &kT5ScripToday;
    p.net = &kT5ScripNet;
    p.total = &kT5ScripTotal;
    p.final = &kT5ScripFinal;
    return p;
}

Profile debitRangeProfile(Session& session, bool clearBalance)
{
    const bool xan = session.companyLike(QStringLiteral("XAN"));
    Profile p;
    p.first = xan || session.companyLike(QStringLiteral("VAN")) || session.companyLike(QStringLiteral("KAVRO"))
                  ? FirstSource::LedgerHoldings
                  : FirstSource::DuePurchases;
    p.second = xan || session.companyLike(QStringLiteral("VANDU")) ? SecondSource::DepositoryMasters
                                                                   : SecondSource::CdslDayTable;
    p.dayTable = DayTableName::DateHld;
    p.tablesOwner = session.USER;
    p.clearBalance = clearBalance;
    p.secondDpId = secondDpId(session);
    p.sink = Sink::PerDate;
    p.today = &kT5ScripTodayRange;
    p.net = &kT5ScripNetRange;
    p.total = &kT5ScripTotalRange;
    p.final = &kT5ScripFinalRange;
    return p;
}

}  // namespace tamvex::t5
