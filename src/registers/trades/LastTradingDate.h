// Last trading date: each client's latest trade within a range, one row per exchange,
// client and traded client id, for one segment ("CAP" cash, "FO", "CURR" currency, "COM"
// commodity), optionally for one client.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace registers {

struct LastTradingOptions {
    QDate from, to;   // both days in; an invalid date matches no trade
    QString segment;  // "FO", "CURR", "COM"; anything else is "CAP"
    QString client;   // empty: every client
    bool operator==(const LastTradingOptions&) const = default;
};

struct LastTradingQuery {
    QString sql;
    Binds binds;
};

// Columns: EXCH, the client code (TRN_CLIENTCD or CLIENTCODE), the traded client id
// (TRN_ORGCLIENTID or ORGCLIENTID), PAR_NAME, TRDATE; ordered by client code. Trade-member
// branches ("TM..."), clients without a branch and the codes CNSE, CBSE, MCOMM and CMCX are
// left out; derivative, currency and commodity trades count only with status "11" and a
// price.
LastTradingQuery lastTradingQuery(Session& session, const LastTradingOptions& o);

// "LAST_TRADING_<segment>.xls": the workbook's name in the program folder.
QString lastTradingFileName(const QString& segment);

}  // namespace registers
}  // namespace tamvex
