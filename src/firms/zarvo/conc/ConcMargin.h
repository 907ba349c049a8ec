// MCX concentration margin: the client-level and detail workbooks loaded into FOMARGIN_CONC
// (one margin per client, date and file type), FOMARGIN_CONC_DETAIL and FOMARGIN_CONC_CALC;
// the daily posting of those margins into PARTYTRN ("F&OMarg") with the reversal of the
// previous run, and its deletion.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::conc {

extern const OwnTable kFomarginConc;
extern const OwnTable kFomarginConcDetail;
extern const OwnTable kFomarginConcCalc;
void ensureConcTables(Session& session);

// The firm's own trading-member id at MCX: its detail rows count in the symbol averages only.
extern const char* const kOwnTmSetting;  // "Firms/ZarvoMcxOwnTmId"

extern const char* const kClientFile;  // "CONC_CLI"
extern const char* const kDetailFile;  // "CONC"

struct ConcImportOptions {
    QString exchange = QStringLiteral("MCX");
    QString fileType = QStringLiteral("CONC_CLI");  // "CONC_CLI" or "CONC"
    QString basis = QStringLiteral("SHORT");         // "ACTUAL": the file's code is the client code
    QDate date;
    QString path;
    bool deleteImport = false;  // removes the date's import of the type instead
};

// What a run said (message and title; empty when the run did nothing) and the rows loaded.
struct ConcOutcome {
    QString message;
    QString title;
    qint64 rows = 0;
};

// The name of the file ends with the date (ddmmyyyy) and five characters more (".xlsx").
bool fileCarriesDate(const QString& path, const QDate& date);

// Loads the workbook of the type (or deletes the date's import), all in one transaction; a
// refused file or cell (named by sheet and cell) changes nothing, and so does a workbook
// without rows. The success text says the rows read, stored and skipped on purpose (a zero
// margin, clearing member "0"). `counted` hears the rows read so far.
ConcOutcome importConc(Session& session, const ConcImportOptions& options,
                       const std::function<void(qint64)>& counted = {});

struct ConcPostOptions {
    QString exchange = QStringLiteral("MCX");
    QDate date;         // the margin date
    QDate postingDate;  // WDATE of every row written; the run is known by it
    QDate reverseDate;  // WDATE of the run to reverse
    QString controlAccount = QStringLiteral("CONMARG");
    bool deletePosting = false;
};

// The control account of the parameters (PARA.CODLYMARGINCONTROL of the exchange), else "CONMARG".
QString concControlAccount(Session& session, const QString& exchange);

// Posts the date's margins and reverses the run of the reverse date, or deletes the run of the
// posting date, in one transaction under the run's lock.
ConcOutcome postConc(Session& session, const ConcPostOptions& options);

}  // namespace tamvex::zarvo::conc
