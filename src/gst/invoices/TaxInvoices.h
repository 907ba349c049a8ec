// Tax invoices for the non-trade charges that the money ledger posts to clients (penalties,
// clearing, pledge and physical-delivery charges, and the "OTH" charge bills of the prefix
// master): one invoice per client, day and GST invoice number, read from the numbers that
// the GST numbering wrote on the ledger rows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/Db.h"

namespace tamvex {
class Report;
class Session;
}

namespace tamvex::gst {

// The selection of the tax invoice screen.
struct TaxInvoiceOptions {
    QDate from{}, to{};                // ledger dates, both included
    QString clientFrom{}, clientTo{};  // PAR_CODE range when clientFrom is set
    QString repType{};                 // a fixed type, "ALL" or a charge prefix
    QString dealingState{};            // DEALING_STATECD when set
    QString billNo{};                  // GSTBILLNO when set
    bool operator==(const TaxInvoiceOptions&) const = default;
};

// "CLEARING", "PLEDGE", "PENALTY", "PHYSICAL", "PLEDGE-REPLEDGE".
const QStringList& fixedReportTypes();
inline const QString kAllPrefixes = QStringLiteral("ALL");

// USERFILE.CLTR_OPTION, added when missing.
void ensureReportOptionColumn(Session& session);
// The report types the logged-in user may choose: every type and prefix for ADMIN; the
// pieces of the user's CLTR_OPTION (split at ",", kept as they stand) for anyone else.
QStringList reportTypesOfUser(Session& session);
// The GST state codes, by code.
QStringList gstStateCodes(Session& session);

// The invoice rows of the selection, one per client, day, GST invoice number (and prefix
// description for prefix types), in the invoice record's columns followed by CBILLNO (the
// report type). `perPrefix` splits a prefix type's invoices by charge prefix as well, CBILLNO
// then being the row's prefix (the files of one invoice number per prefix). `byClient` orders
// them by client, day, prefix and number; otherwise by day, client and number.
Result taxInvoiceRows(Session& session, const TaxInvoiceOptions& options, bool byClient = false, bool perPrefix = false);

// The invoices as a report, one invoice a page.
Report taxInvoiceReport(Session& session, const TaxInvoiceOptions& options);
// The same over rows already read (the record's columns, as taxInvoiceRows gives them);
// a `repType` that is not empty is printed in place of the rows' own.
Report taxInvoiceReport(const QString& company, const std::vector<Row>& rows, const QString& repType = {});

}  // namespace tamvex::gst
