// Tax invoices written as PDF files into a folder per export date under the program folder:
// one file per client of the selection, or one per GST invoice number in a folder of its
// dealing state, or one file of the whole selection handed to the installation's print batch.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "gst/invoices/TaxInvoices.h"

namespace tamvex::gst {

// The setting naming the print batch that "Dos Print" starts (no argument); by default
// print.bat of the program folder.
extern const char* const kInvoicePrintSetting;  // "Programs/GstInvoicePrint"

// <program folder>/<export date ddmmyyyy>[/<state folder>], created when missing.
QString invoiceFolder(Session& session, const QDate& exportDate, const QString& stateFolder = {});
// <type>_<client>_<from ddmmyyyy>_FO.Pdf
QString clientInvoiceFileName(const QString& repType, const QString& client, const QDate& from);
// <invoice number, "/" as "-">_<type>_<client>_<day ddmmyyyy>_FO.Pdf
QString billInvoiceFileName(const QString& billNo, const QString& repType, const QString& client, const QDate& day);

// One file per client that has invoices in the selection (its client range and dealing
// state included), holding all of that client's invoices; read in one query. Returns the
// files written, none when the selection holds no invoice.
std::vector<QString> exportInvoicesPerClient(Session& session, const TaxInvoiceOptions& options, const QDate& exportDate);

struct BillWiseExport {
    std::vector<QString> files;
    QStringList skipped;  // invoices without a dealing state, or under a prefix the user may not choose
};

// One file per numbered invoice of a client in the client master, in the folder of the
// invoice's dealing state. Under "ALL" each invoice is filed under its charge prefix. An
// invoice without a dealing state, or whose prefix is not one of `listedTypes`, is skipped
// and named in `skipped`.
BillWiseExport exportInvoicesPerBill(Session& session, const TaxInvoiceOptions& options, const QDate& exportDate,
                                     const QStringList& listedTypes);

// The selection's invoices as one file (client part from the from-client box); empty text
// and nothing written when the selection holds none.
QString exportInvoiceSelection(Session& session, const TaxInvoiceOptions& options, const QDate& exportDate);

// The print batch of the settings; empty when it does not exist.
QString invoicePrintBatch(Session& session);
// Runs the print batch (no argument, no shell) in the program folder; throws
// OutsideProgramError when it does not exist, cannot start or fails.
void startInvoicePrintBatch(Session& session);

}  // namespace tamvex::gst
