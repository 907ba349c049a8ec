// The pledged stock work table SECURITY_PLEDGE: per as-on date, client, security and
// valuation the quantity pledged ("Y") or held and not pledged ("N"), valued at the rate
// date's closing rate, else clearing rate, with a haircut value by firm variant. A build
// replaces the date's rows of its clients; other dates stay.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {

class RowReplace;
class Session;

namespace pledge {

class ListedClients;

struct StockOptions {
    QDate asOn;
    QDate rateDate;
    bool includeL = false;  // "Include L Trxtype for Plg Stock"
    bool qxpl = false;      // "QXPL"
    bool tvn = false;       // "TVN"
    QString qxplLink;       // the QXPL firm's second back office (qxplLink), empty when absent
};

// The main-client columns of the securities ledger and the deposits that the build reads;
// made sure of before the build's transaction.
void ensurePledgeStockColumns(Session& session);

// INSERT INTO table (columns) <select>, inside the caller's transaction. PostgreSQL runs an
// INSERT ... SELECT without parallel workers, so there the rows are read (in parallel) and
// copied in. The rows written.
qint64 insertSelected(Db& db, const QString& table, const QStringList& columns, const QString& select, const Binds& binds);

// The qualified work table, made sure of.
QString securityPledgeTable(Session& session);

// Replaces the date's rows of the listed clients inside the caller's transaction (whose
// RowReplace has locked the date): SEC_VANDU for the firm Vandu, else SEC. Rows inserted.
qint64 buildPledgedStock(Session& session, RowReplace& replace, const StockOptions& o, const ListedClients& clients);

// TOTALSTK: the pledged value of the date's statement clients (listed ones only).
double totalPledgedValue(Session& session, const QDate& asOn, const ListedClients& clients);

// Where the QXPL firm's second back office is reached: the setting "Firms/QxplLinkName". A
// run that needs it refuses (supv::Refusal, naming the setting) when it is empty or the data
// source does not hold it. Asked before the build's transaction (a link is made known to the
// connection outside one).
extern const char* const kQxplLinkKey;
QString qxplLink(Session& session);

}  // namespace pledge
}  // namespace tamvex
