// The dispatch register: the accounts of a period that get a ledger statement, from the
// money ledger (BALANCEFILE) or the securities ledger (DEMATLGR), one line an account with
// the firm's heading and the account's address; the register file "finled(<from><to>).txt"
// (6 lines a page, 12 characters an inch) and its print copy "dispatch.txt", both in the
// program folder.
#pragma once

#include <QString>
#include <optional>

namespace tamvex {

class Report;
class Session;

namespace registers {

struct DispatchOptions {
    enum class Address { All, Only, None };
    QString fromText, toText;   // "dd-mm-yyyy"
    bool demat = false;         // "Demat Ledger", else "Financial Ledger"
    bool allAccounts = false;   // "All A/cs": also the accounts with a balance before the period
    bool byName = false;        // sorted by name and code, else by code
    Address address = Address::All;  // "Address only": PAR_ADD1 set; "No Address ": not set
    bool emailCheck = false;    // only accounts with an e-mail address
    bool sundryOnly = true;     // only the group "Sundry Debtors/Creditors"
};

// Columns REPTYPE ("FINLGR", "DEMAT"), COMPANY, ADD1-ADD4, PHNOS, DATEFR, DATETO, PARTY_CODE,
// PAR_NAME, ADDR, ADDR1, ADDR2, EMAILNO; one line an account (landscape A3).
Report dispatchRegister(Session& session, const DispatchOptions& o);

struct DispatchFiles {
    QString registerFile;  // finled(<from><to>).txt
    QString printCopy;     // dispatch.txt
};

// "finled(" + the two date texts + ").txt" in the program folder.
QString dispatchRegisterPath(Session& session, const DispatchOptions& o);
QString dispatchCopyPath(Session& session);

// Writes the register file and copies it over the print copy; nullopt when the register
// has no lines (the user is told, nothing is written).
std::optional<DispatchFiles> exportDispatchRegister(Session& session, const DispatchOptions& o);

// Deletes the print copy (the screen closing), read-only or not.
void removeDispatchCopy(Session& session);

}  // namespace registers
}  // namespace tamvex
