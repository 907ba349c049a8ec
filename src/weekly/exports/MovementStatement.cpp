#include "weekly/exports/MovementStatement.h"

#include <map>
#include <optional>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"
#include "weekly/exports/ExportText.h"
#include "weekly/shared/BoxLists.h"
#include "weekly/shared/SecuritiesMovement.h"
#include "weekly/shared/ServerTuning.h"

namespace tamvex::exports {

namespace movement_file {

// Sort memory of the statement's rows (MB): about a million rows of some 250 bytes at
// 200,000 clients.
constexpr int kMovementWorkMemory = 512;

const char* const kOldHeader =
    "TRANSACTIONDATE,EXECUTIONDATE,EXCHANGE,CM,UNIQUECLIENTCODE,BACKOFFICECLIENTCODE,CLIENTNAME,CLIENTPAN,"
    "MEMBERDEMATACCOUNTA,MEMBERDEMATACCOUNTB,COUNTERPARTYDEMATACCOUNTA,COUNTERPARTYDEMATACCOUNTB,SETTLEMENTNO,ISINCODE,"
    "ScripName,QUANTITYDELIVERED,QUANTITYRECEIVED,BALANCEQTY,PLEDGEUNPLEDGEQUANTITY,TRFREFNO,POAFLAG,TRANSACTIONTYPE,"
    "PURPOSE";
const char* const kNewHeader =
    "TRANSACTIONDATE,EXECUTIONDATE,Clearing Corporation/Clearing Member,Segment Type,UNIQUECLIENTCODE,"
    "BACKOFFICECLIENTCODE,CLIENTNAME,CLIENTPAN,MEMBERDEMATACCOUNTA,MEMBERDEMATACCOUNTB,COUNTERPARTYDEMATACCOUNTA,"
    "COUNTERPARTYDEMATACCOUNTB,SETTLEMENTNO,ISINCODE,ScripName,QUANTITYDELIVERED,QUANTITYRECEIVED,BALANCEQTY,TRFREFNO,"
    "TRANSACTIONTYPE,PURPOSE";

// Column positions of the table's rows, as the file lists them.
enum Col {
    kTradeDate = 0, kExecutionDate = 1, kUcc = 4, kClient = 5, kName = 6, kPan = 7, kIsin = 13, kScripName = 14,
    kDelivered = 15, kReceived = 16, kBalance = 17, kPledgeQty = 18, kPoaFlag = 20, kColumns = 23
};

// A row's fields: dates dd-mm-yyyy, quantities plain, the client code without commas and
// names without them.
QStringList statementFields(const Row& r)
{
    QStringList fields;
    fields.reserve(kColumns);
    for (int i = 0; i < kColumns; ++i) {
        if (i <= kExecutionDate)
            fields << dateField(r.value(i));
        else if (i >= kDelivered && i <= kPledgeQty)
            fields << plainNumber(r.value(i), 3);
        else if (i == kClient)
            fields << r.text(i).remove(QLatin1Char(','));
        else if (i == kName || i == kScripName)
            fields << commasToBlanks(r.text(i));
        else
            fields << r.text(i);
    }
    return fields;
}

// The closing-balance row of a client's scrip.
QStringList closingFields(const Row& r, const QString& to, double balance)
{
    QStringList fields(kColumns);
    fields[kTradeDate] = fields[kExecutionDate] = to;
    fields[kUcc] = r.text(kUcc);
    fields[kClient] = r.text(kClient).remove(QLatin1Char(','));
    fields[kName] = commasToBlanks(r.text(kName));
    fields[kPan] = r.text(kPan);
    fields[kIsin] = r.text(kIsin);
    fields[kScripName] = commasToBlanks(r.text(kScripName));
    fields[kDelivered] = fields[kReceived] = fields[kPledgeQty] = QStringLiteral("0");
    fields[kBalance] = plainNumber(balance, 3);
    fields[22] = QStringLiteral("Closing-Balance");
    return fields;
}

}  // namespace movement_file

QString movementStatementFileName(const MovementStatementOptions& o)
{
    return o.client.isEmpty() ? QStringLiteral("ROS.csv")
                              : QStringLiteral("ROS_%1_%2.csv").arg(o.client, compactDate(o.to));
}

QString writeMovementStatement(Session& session, const MovementStatementOptions& o, const QString& folder)
{
    using namespace movement_file;
    weekly::MovementOptions m;
    m.from = o.from;
    m.to = o.to;
    m.codeFrom = m.codeTo = o.client;
    m.codes = weekly::boxCodes(o.codes);
    m.auctionPurpose = o.auctionPurpose;
    m.earlyPayin = true;
    m.epiAccount = o.accounts.epi;
    weekly::takePoolAccounts(m, o.accounts);
    weekly::readDesignatedDepository(session, m);
    m.foSets = weekly::movementFoSets(session);
    m.order = weekly::MovementOrder::TradeDate;
    const weekly::WithoutJit planning(session.db());
    // The table's rows are read once, so they are read straight from its query.
    const weekly::MovementQuery table = weekly::prepareSecuritiesMovement(session, m);


    Binds binds = table.binds;
    QString scope;
    if (!o.client.isEmpty()) {
        scope += QStringLiteral(" AND BACKOFFICECLIENTCODE = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    if (!m.codes.isEmpty())
        scope += QStringLiteral(" AND BACKOFFICECLIENTCODE IN (%1)").arg(weekly::bindCodes(m.codes, QStringLiteral("LST"), binds));
    // The period's rows are sorted for the running balance and again for the file: a quarter
    // at 200,000 clients sorts about a million rows, whose sort must not spill to disk. The
    // sets keep grouping by sorting: with that memory PostgreSQL would hash their wide groups,
    // which is slower.
    Transaction sorting(session.db());
    std::optional<SortedGrouping> sorted;
    sorted.emplace(session.db(), kMovementWorkMemory);
    Result rs = session.db().query(QStringLiteral("SELECT * FROM (%1) a WHERE BACKOFFICECLIENTCODE IS NOT NULL%2"
                                                  " ORDER BY BACKOFFICECLIENTCODE, ISINCODE NULLS LAST, EXECUTIONDATE, SEQNO")
                                       .arg(table.sql, scope),
                                   binds);

    const QString path = safeFilePath(folder, movementStatementFileName(o));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    bool first = true;
    auto write = [&](const QStringList& fields) {
        if (first) {
            first = false;
            file.writeLine(commasToBlanks(session.gCompanyName) + QLatin1Char(',') + compactDate(o.from) +
                           QStringLiteral(" to ") + compactDate(o.to));
            file.writeLine(QString::fromLatin1(o.newFormat ? kNewHeader : kOldHeader));
        }
        QString line;
        line.reserve(256);
        for (int i = 0; i < kColumns; ++i) {
            if (o.newFormat && (i == kPledgeQty || i == kPoaFlag)) continue;
            if (i > 0) line += QLatin1Char(',');
            line += fields[i];
        }
        file.writeLine(line);
    };
    // The rows of one client and ISIN, then its closing balances: after the rows dated by the
    // end of the period, before the pool rows booked after it. A closing balance counts the
    // rows traded by the end of the period, one per unique client code and scrip name.
    const QString to = dateField(QVariant(o.to));
    std::vector<Row> group;
    auto flush = [&] {
        std::map<std::pair<QString, QString>, std::pair<double, const Row*>> closing;
        for (const Row& r : group) {
            const std::optional<QDate> traded = dateOf(r.value(kTradeDate));
            if (!traded || *traded > o.to) continue;
            auto& c = closing[{r.text(kUcc), r.text(kScripName)}];
            c.first += r.num(kReceived) - r.num(kDelivered);
            if (!c.second) c.second = &r;
        }
        bool closed = false;
        for (const Row& r : group) {
            const std::optional<QDate> executed = dateOf(r.value(kExecutionDate));
            if (!closed && executed && *executed > o.to) {
                closed = true;
                for (const auto& [key, c] : closing) write(closingFields(*c.second, to, c.first));
            }
            write(statementFields(r));
        }
        if (!closed)
            for (const auto& [key, c] : closing) write(closingFields(*c.second, to, c.first));
        group.clear();
    };
    while (rs.next()) {
        const Row& r = rs.row();
        if (!group.empty() && (r.text(kClient) != group.front().text(kClient) ||
                               r.isNull(kIsin) != group.front().isNull(kIsin) || r.text(kIsin) != group.front().text(kIsin)))
            flush();
        group.push_back(r);
    }
    flush();
    sorted.reset();
    sorting.commit();
    weekly::dropMovementWork(session);
    if (first) return {};  // no movement: no file
    file.commit();
    return path;
}

}  // namespace tamvex::exports
