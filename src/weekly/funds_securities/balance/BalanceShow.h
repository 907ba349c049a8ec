// "Show" of the balance screen: the builder that fits the database mode, the exchange and
// the firm produces the weekly client funds-and-securities balance as the grid of the
// exchange's upload layout.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

#include "core/rules/DayCoverage.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/sheets/GridSheet.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

// What "Show" produced, and for what: the exports write it and refuse when the screen's
// boxes name another exchange or date.
struct BalanceResult {
    QString dbMode;
    QString exchange;
    QString asOnText;  // as typed (dd-mm-yyyy)
    QDate asOn;
    // The member id the upload file names: the station's MEMBERID for NSE ("N") and BSE
    // ("B"), the firm's trading-member id (NSETRDID) on a commodity exchange; else empty.
    QString memberId;
    BalanceRequest request;       // the boxes at "Show"
    FundsParameters parameters;   // the PARA settings it ran with
    QString balanceTable;  // the per-date balance table read
    GridSheet sheet;       // heading rows, then one row per client
    int clientRows = 0;
};

// A failure of the cash-market balance, with the step it stopped at (1: before the
// securities, 2: securities being replaced, 3: after them, 4: after the active clients,
// 5: after the work table, 6: reading the rows).
class ShowStepError : public std::runtime_error {
public:
    ShowStepError(const QString& text, int step);
    QString text() const { return text_; }
    int step() const { return step_; }
    // "<text> - ErrorNo - <step>", as the screen shows it.
    QString message() const;

private:
    QString text_;
    int step_;
};

// Runs the builder of the mode, exchange and firm:
//   mode "COM"                                         showdataCom
//   exchange ICEX, NMCE, NCDEX, MCXCOM, company Like
//     "XAN*" or "VAND*"                                showdataVandu
//   exchange ICEX, NMCE, NCDEX, MCXCOM                 showdataCom
//   otherwise (NSE, BSE, MCX)                          SHOWDATA
// nullopt when the builder stopped with a message to the user (nothing shown). Each builder
// first checks that the as-on date has its client balances (requireBalanceDay), offering
// `buildDay` for it.
std::optional<BalanceResult> showBalance(Session& session, const FundsParameters& parameters,
                                         const BalanceRequest& request, const BuildDay& buildDay = {});

// The cash-market balance (NSE, BSE, MCX). Stops with "Table doesn't Exist" when the owner
// has no CM_SETTLED_CLIENTS and, outside the firm Vandu, with a "Validate" message when the
// as-on date lacks its client balances. Errors of the run come as ShowStepError.
std::optional<BalanceResult> SHOWDATA(Session& session, const FundsParameters& parameters, const BalanceRequest& request,
                                      const BuildDay& buildDay = {});

// The commodity balance (MCX, NCDEX, NMCE, ICEX in commodity mode; MCXCOM, NCDEX, NMCE,
// ICEX from the capital-market back office).
std::optional<BalanceResult> showdataCom(Session& session, const FundsParameters& parameters,
                                         const BalanceRequest& request, const BuildDay& buildDay = {});

// The commodity balance of the firms Like "XAN*" and "VAND*" in capital-market mode.
std::optional<BalanceResult> showdataVandu(Session& session, const FundsParameters& parameters,
                                           const BalanceRequest& request, const BuildDay& buildDay = {});

// A result for the request: mode, exchange, dates, the request and parameters; no rows yet.
BalanceResult startResult(Session& session, const FundsParameters& parameters, const BalanceRequest& request);

// The activity period of the request (its period start to its as-on date) under the rules.
weekly::ActivityPeriod activityPeriod(const BalanceRequest& request, const FundsParameters& parameters,
                                      weekly::ActivityRules rules);

// The per-date balance table: "With Margin" and CLIENT_POSTINGDATE choose between
// DRCRCODE(_REAL)(_MARGIN); `marginFirms` (the firms that always read DRCRCODE_MARGIN)
// come first.
QString balanceTableFor(const BalanceRequest& request, const FundsParameters& parameters, bool marginFirm);

// False for the cash-market balance of the firm Vandu, whose rows come from the back
// office's own report tables, not from the per-date client balances.
bool readsClientBalances(Session& session, const BalanceRequest& request);

// Makes sure of the per-date balance tables (the supervision's own set-up) and refuses
// (kit::Refusal) when the as-on date lacks its client balances, naming the date and the run
// that fills it; with `buildDay` it first offers to build it (DayCoverage.h). Returns the
// days built.
int requireBalanceDay(Session& session, const QDate& asOn, const BuildDay& buildDay = {});
// The same for the builders: the refusal shown as a "Validate" message, false then.
bool haveBalanceDay(Session& session, const QDate& asOn, const BuildDay& buildDay = {});

// True when the owner has CM_SETTLED_CLIENTS; otherwise shows "Table doesn't Exist".
bool requireSettledClients(Session& session);

}  // namespace tamvex::fundsec
