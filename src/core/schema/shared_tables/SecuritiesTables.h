// The program's own tables of the securities subsystems (pledges, stock movement, pay-in,
// unpaid securities and their postings): each layout written once, made sure of with
// ensureTable by whichever screen needs it first.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

// Moves and transfers recorded by the margin and MTF stock movement screen, per holding date
// (DDATE): the securities ledger's columns plus the marks of that screen; POSTED_CONTROLNO
// is the ledger control number a move was booked under. A row is addressed by CONTROLNO.
extern const OwnTable kDematLgrPoa;
// Each client's average sale rate (AVJ) of a scrip in the settlement last posted.
extern const OwnTable kCusaRate;
// Unpaid-securities allocation lines per pay-in date (WDATE) and kind (TYPE "B" or "T_S").
extern const OwnTable kDematAllocation;
// Early pay-in lines per credit date (DDATE) and settlement.
extern const OwnTable kEarlyPayin;
// Each client's T5 debit per date (TDATE).
extern const OwnTable kT5DebitRange;
// The parts each client's T5 debit of a date was summed from: "Opening", "Adjustment" and a
// row per scrip (SCRIP).
extern const OwnTable kT5DebitDetailRange;
// A client's pledged ("Y") and held ("N") securities per as-on date (WDATE).
extern const OwnTable kSecurityPledge;
// A client's money balance per as-on date (WDATE), beside its pledged securities.
extern const OwnTable kDrCrPledge;
// MAINCODE of DEMATLGR and SECURITYDEPOSIT: the client whose margin or collateral account
// booked the row (filled by the weekly funds-and-securities screen's "Update Maincode").
extern const OwnColumns kDematLgrMainCode;
extern const OwnColumns kSecurityDepositMainCode;

// Unpaid securities imports: the net sell quantities of the last file imported (one set for
// every workstation, replaced whole by each import); SCRIPCD holds the scrip's symbol.
extern const OwnTable kDematAllo1;

}  // namespace tamvex
