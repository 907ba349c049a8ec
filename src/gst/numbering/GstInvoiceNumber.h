// The GST invoice number every numbering run writes and the GST reports read back: the
// prefix, the bill's dealing state code, the month of the bill's date as "MONYY", "/" and
// the serial. The serial runs on through the financial year (April to March) per dealing
// state over every kind of bill, and a number once given stays its bill's
// (GstNumberRegister.h); the text goes into GSTBILLNO, the serial alone into GSTNO (ledger) or
// GSTNO1 (bills).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::gst {

// "DC", "27", 05-04-2024, 5 -> "DC27APR24/5"; an empty prefix or state is left out.
QString gstInvoiceNumber(const QString& prefix, const QString& state, const QDate& date, qint64 serial);

// The same text as an SQL expression over the given expressions (a bound prefix such as
// ":PFX", columns, the serial expression); NULL parts are left out.
QString gstInvoiceNumberSql(const QString& prefix, const QString& state, const QString& date, const QString& serial);

}  // namespace tamvex::gst
