// The register of transactions: every capital-market trade of a date range, optionally of
// one exchange (the first letter of the delivery settlement), one client and one scrip,
// as the "Transaction Register" report; its text file "report.txt" (12 characters an inch).
#pragma once

#include <QString>

namespace tamvex {

class Report;
class Session;

namespace registers {

struct TransactionRegisterOptions {
    QString fromText, toText;  // "dd-mm-yyyy"; a text that is no date lists nothing
    QString stationCode;       // its first character restricts the settlement numbers
    QString client;
    QString scrip;
};

// One row a trade: REPTYPE "DT", FDATE, TDATE (the typed texts), SETTNO, CLIENTNAME (30
// characters), QTY, MKTRATE, NETRATE, SCRIPNAME, VALUE (quantity times market rate, signed),
// TRN_CLIENTCD, TRN_TRDNO, TRN_SYMBOL; grouped by client with the values totalled.
Report transactionRegister(Session& session, const TransactionRegisterOptions& o);

// Writes the register to "report.txt" in the program folder; the path, or empty text when
// the register has no rows (the user is told, nothing is written).
QString exportTransactionRegister(Session& session, const TransactionRegisterOptions& o);

}  // namespace registers
}  // namespace tamvex
