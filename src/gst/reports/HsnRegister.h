// The HSN voucher register: the verified sale or purchase vouchers of HSN_VOUCHER and the
// contract bills of the capital-market, derivatives and currency-derivatives segments
// under their GST invoice numbers, in GST-return columns.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::gst {

struct HsnRegisterOptions {
    QDate from, to;    // an invalid date selects nothing
    bool sale = true;  // vouchers of REP_TYPE "SALE", else "PUR"
    bool operator==(const HsnRegisterOptions&) const = default;
};

// One register record: a voucher or a group of bills. Amounts are null where empty.
struct HsnRecord {
    QDate wdate;
    QString clientCd, parName, dlState, state, gstRegNo, invNo;
    QVariant netAmt, contraAmt, cgst, sgst, igst;
    QString prdType, hsnCode;
};

// The records by date: vouchers first among those of one date. In-state vouchers (equal
// client and dealing state codes, two empty codes equal) split their GST in halves into
// CGST and SGST; the others carry it whole in IGST. Bills are summed per trade date, client,
// state names, GSTIN and invoice number; groups without charges are left out. Currency bills
// only when the currency link is set.
std::vector<HsnRecord> hsnRegister(Session& session, const HsnRegisterOptions& options);

// "SALE_VOUCHER_HSN.xls" or "PUR_VOUCHER_HSN.xls".
QString hsnExportName(bool sale);

}  // namespace tamvex::gst
