// Calc of the daily collateral screens: the choice of the run and of the valuation
// percentage, the checks made before anything is deleted, and the whole chain for the
// date in one transaction with the date locked against other workstations.
#pragma once

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class ChainSteps;
class Prerequisites;

// The clearing-member firms (company name "XAN*" or "ZAR*"; "XAN1*" or "ZAR*" on the
// 51-field screen). Calc and Show of a screen take the same test.
bool isClearingMemberFirm(const Session& session, ReportScreen screen);

// The run Calc dispatches to: by firm, then database mode, then the check boxes.
Builder chooseBuilder(const Session& session, ReportScreen screen, bool newBox, bool rules01Sep2023);

// mValuePctExpr as Calc sets it: the firms Ulv and Dexo without ELM, else the EN_VARNEW
// option ("Y" exactly), else the ordinary percentage.
ValuePct chooseValuePct(const Session& session);

// What the run needs: valid dates (the to-date not before the report date), the sources
// of the active-client lists it builds, and what each step declares.
void requireForCalc(CalcRun& run, Prerequisites& p);

// Runs Calc for the inputs. Returns false, after one "Validate" message that names
// everything missing, when a check fails; nothing is changed then. Otherwise runs the chain of
// the chosen builder (ChainSteps.h) in one transaction, holding the lock rows of its dates,
// and returns true after the commit. A database error is thrown with the whole run rolled
// back (the dates keep their earlier rows).
// `done`, when given, receives the run's valuation choice and the dates its collectors set.
struct CalcDone {
    Builder builder = Builder::Fin;
    ValuePct valuePct = ValuePct::Ordinary;
    QDate settDate;
    QDate rateDate;
};
bool runCalc(Session& session, const CalcInputs& inputs, ChainSteps& steps, CalcDone* done = nullptr);

// The dates from `from` to `to` locked inside the caller's transaction (core/rules/ReplaceRows.h),
// then their lock rows written, in date order: another workstation's Calc of one of them waits
// until this one commits, saying so, and gives up after the lock timeout.
void lockCalcDates(Session& session, const QDate& from, const QDate& to);

}  // namespace tamvex::daily
