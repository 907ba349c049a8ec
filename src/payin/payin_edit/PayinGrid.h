// The rows of the pay-in grid: a settlement's work rows with the client's name and branch,
// the scrip's name and ISIN, the settlement's rate of the scrip and the valuation of the
// transfer quantity. One query.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Session;

namespace payin {

enum class PayinOrder {
    ClientScrip,        // "Client/Scrip"
    ScripNameClient,    // "ScripName/Client"
    BranchClientScrip,  // "Branch/Client/Scrip"
    Isin,               // "ISIN"
};

struct PayinGridOptions {
    QString settNo;
    QString client;          // "Client": only that client's rows when set
    QString benCode;         // "Ben Code": only that account's rows when set
    bool ignoreNil = false;  // "Ignore Nil trfbal": only rows with a transfer quantity
    PayinOrder order = PayinOrder::ClientScrip;
};

struct PayinGridRow {
    QString client, clientName, scrip, scripName, isin;
    double settBal = 0, dematBal = 0, benBal = 0, trfBal = 0;
    QString demCharge;
    double rate = 0, valuation = 0, obligation = 0;
    QString branch;  // "HO" when the client has none
    double secDeposit = 0, holding1 = 0, holding2 = 0;
    QString benCode;
    QDate receiptDate;  // the row's receipt date (DDATE); invalid: a run without one
};

// Rows whose client or scrip the masters lack are left out. The rate is the settlement's
// closing rate (RATEFILE) for a settlement beginning "N", "M" or "S", its clearing rate
// (CLGRATE) for "B", and 0 for any other or when there is none.
std::vector<PayinGridRow> payinGridRows(Session& session, const PayinGridOptions& options);

}  // namespace payin
}  // namespace tamvex
