// The PMLA screen's work: the import of the exchange's daily F&O contract files into PMLA_IMP,
// and the two lists, the clients' share of the market's traded quantity (Report1) and their
// turnover beside their declared income (Report2).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::statements::pmla {

extern const OwnTable kPmlaImp;

struct ImportOptions {
    QString kind;      // "FO" futures, "OP" options
    QString fileName;
    QString dateText;  // the from-date box, dd-mm-yyyy: the trading date of the rows
    std::function<void(qint64 counter)> counter = {};  // the running line counter
};
struct ImportResult {
    bool imported = false;
    qint64 rows = 0;
    qint64 counter = 0;  // the header and every non-empty line
};
// Replaces the rows of the date and kind by the file's contracts (a futures line with traded
// quantity, an options line with open interest; the others are passed over and counted), in
// one transaction. A bad line (or one of the other kind's layout) is refused naming the file,
// line and field, and changes nothing; so does a file without a data line.
ImportResult importContracts(Session& session, const ImportOptions& o);

// The number a field begins with (leading blanks ignored); 0 when it begins with none.
double leadingNumber(QStringView field);

struct ReportOptions {
    QString scope = QStringLiteral("ALLCAP");  // ALLCAP, NSE, BSE, FOFUT, FOOPT
    QDate from, to;
    QString volText;  // VOL%, empty for every row
    QString code;     // one client, empty for all
};

// Report1 in its variant: derivatives for FOFUT/FOOPT, else the cash market (the firm
// variant for KAVR). Throws DbError; a VOL% that is no number throws std::invalid_argument.
Result report1(Session& session, const ReportOptions& o);
bool isDerivatives(const QString& scope);
// Report2: each client's turnover of the period, one row per client.
Result report2(Session& session, const ReportOptions& o);

// "PMLA_<from-date without hyphens>.xls"
QString exportFileName(const QString& fromDateText);

}  // namespace tamvex::statements::pmla
