// What every statement page shares: where it is written and under which name, the head and
// its style sheet, the company header (capital-market or commodity frame), the firm's
// registration band, the client block, the title band, the clear-balance line, the table
// style and the notes footer. The header's sources are read once for a run.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Session;

namespace statements {

struct StatementClient;

// The company header's values and the firm switches of the frame.
struct HeaderSources {
    bool commodity = false;
    QString companyName;
    QString logoUrl, website;
    QString add1, add2, add3, add4, phones, fax, email, site;
    QString complianceName, compliancePhone, complianceEmail, grievanceEmail, cin;
    bool memberLine = false;  // "Member : NSE,BSE,MCX,NCDEX,ICEX"
    bool sebiLine = false;    // "SEBI Reg. No. : "
    QString sebiNo;           // "NA" when the number is missing
    bool band = false;        // the registration band
    QString bandText;
};

// Reads the frame's sources (capital-market: PARAMETERS, PARA, STNMAST "N"; commodity:
// PARAMETERS, PARA of "MCX", the first registration row). A missing row is a DbError
// naming it, before any page is written.
HeaderSources readHeaderSources(Session& session, bool commodity);

// The statement folder's letter for the client's number under "Multiple Folder": none up
// to 5000, then "A" for every further 5000 up to "J", "K" beyond 55000.
QString folderLetter(int clientNumber);

// The date as ddmmyyyy, and as dd-mm-yyyy.
QString folderDate(const QDate& date);
QString shownDate(const QDate& date);

// The page from its head to the clear-balance line, and from the notes to its end.
QString pageStart(const HeaderSources& h, const StatementClient& client, const QString& title, const QString& clearLine);
QString pageEnd();

// Blocks of the page body.
QString caption(const QString& text);      // a left-aligned line (table captions, the FDR line)
QString tableStart();                      // the statement table's opening tag
inline constexpr const char* kEmptyLine = "<br>\n";

}  // namespace statements
}  // namespace tamvex
