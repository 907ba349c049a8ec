// The register of securities as a report: the firm's heading, one group per client and scrip
// (or per scrip and client), the quantities received and delivered with the balance after
// each row, and with valuation the rate, the value and the value after the haircut. The same
// report makes the per-client text files (60 lines a page at 15 characters an inch) and PDFs.
#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace tamvex {

class Report;
class Session;
struct TextPageSetup;

namespace registers {

enum class RegisterLayout {
    ClientScrip,  // groups by client, then scrip
    ScripClient,  // groups by scrip, then client
};

// The heading lines under the title: company, address, period, compliance officer and the
// exchange registration numbers.
QStringList securityRegisterHeading(const Session& session, const QDate& from, const QDate& to);

// The report over register rows (the register query's columns, by name in any case: clientcd,
// par_name, SH_NAME, ISINCODE, slno, DDATE, clientdp, ACNO, status, SETTNO, Credit, Debit, Rate,
// VAR, INCLVAL) in the query's order (client, scrip, opening first, date). Scrip-Client orders
// them by scrip and client, keeping that order within a pair. The balance runs per inner group;
// a row whose INCLVAL is "Y" adds the valuation columns.
Report securityRegisterReport(const QStringList& heading, RegisterLayout layout, const QStringList& fields,
                              std::vector<QVariantList> rows);

// The text pages of the register files: 60 lines a page at 15 characters an inch.
TextPageSetup securityRegisterTextPage();

}  // namespace registers
}  // namespace tamvex
