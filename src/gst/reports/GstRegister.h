// The GST register: the other-charge bills ("OTH") of the currency back office's ledger
// for a date range, with the parties' and supply states' names, the GSTIN recorded on the
// entry, the credited amount, the four tax amounts and the gross.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::gst {

struct GstRegisterOptions {
    QDate from, to;  // an invalid date selects nothing
    bool operator==(const GstRegisterOptions&) const = default;
};

// The register's rows, columns WDATE, CODE, NAME, CLIENT_STATE, GSTNNO, INVNO, AMT,
// SUPPLY_STATE, CSGT, SGST, IGST, UGST, NET, by date. Read on the currency connection from
// the currency back office's ledger and client master; a Refusal without a currency link.
Result gstRegister(Session& session, const GstRegisterOptions& options);

}  // namespace tamvex::gst
