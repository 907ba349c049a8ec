// The GST invoice number every numbering run writes and the GST reports read back: the
// prefix, the item's dealing state code, the month of the item's date as "MONYY", "/" and
// the serial. The serial counts the items of one run per dealing state (items without a
// state form one group of their own), starting at 1 in every run; the text goes into
// GSTBILLNO, the serial alone into GSTNO (ledger) or GSTNO1 (bills).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::gst {

// "DC", "27", 05-04-2024, 5 -> "DC27APR24/5"; an empty prefix or state is left out.
QString gstInvoiceNumber(const QString& prefix, const QString& state, const QDate& date, qint64 serial);

// The same text as an SQL expression over the given expressions (a bound prefix such as
// ":PFX", columns, the serial expression); NULL parts are left out.
QString gstInvoiceNumberSql(const QString& prefix, const QString& state, const QString& date, const QString& serial);

// The serial as an SQL window expression: the row number within `partition` (the dealing
// state, or more columns) in `order`.
QString gstSerialSql(const QString& partition, const QString& order);

}  // namespace tamvex::gst
