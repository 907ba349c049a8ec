// The clientwise margin statement of a day T and the day before it (T-1): for each client the
// holding value, the margin, the money balance and the deposit value, read from the PCR rows
// of the two days, and the report layouts MG02RP and MG02new that show, print and export it.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/Db.h"
#include "platform/ui/Report.h"

namespace tamvex {

class Session;

namespace margin {

// The F&O margin that a statement from the PCR rows shows (frame "F&O Margin").
enum class FoMargin { Span, SpanMtm, Init, InitMtm };

struct StatementOptions {
    QString exchangeCode;  // STN_CODE of the chosen station: "N", "B" or "M"
    QString exchangeName;  // STN_NAME; "MUMBAI STOCK EXCHANGE" reads the BSE PCR rows
    QDate today, previous;
    QString client;        // one client; empty for every client
    bool fromPcr = true;   // "Show Calculated Data"
    bool holdingRequired = true;
    FoMargin foMargin = FoMargin::Span;
    bool mg2Format = false;
};

// The PCR table a statement of the exchange reads.
QString statementPcrTable(const StatementOptions& o);

// Does the PCR table hold any row of the date?
bool pcrRowsExist(Session& session, const QString& pcrTable, const QDate& date);

// The statement rows from the PCR table: tdate, code, name, holdingval, margin, mg13,
// financial, total, sec_value, mg02_margin and the client's address (without city and
// state for MCX), by client and day.
Result statementRows(Session& session, const StatementOptions& o);

// The report of the rows in the layout the options choose.
Report marginReport(const StatementOptions& o, Result& rows);
Report marginReport(const StatementOptions& o, const QStringList& fields, std::vector<QVariantList> rows);

// The screen's settlement defaults of a date (empty optionals: the box keeps its text).
struct SettlementDefaults {
    QDate previous;  // the latest settlement start before the date; invalid when none
    std::optional<QString> nseRate, bseRate, nsePreviousRate, bsePreviousRate;
};
SettlementDefaults settlementDefaults(Session& session, const QDate& date);

}  // namespace margin
}  // namespace tamvex
