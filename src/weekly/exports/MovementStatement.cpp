#include "weekly/exports/MovementStatement.h"

#include <algorithm>
#include <tuple>
#include <limits>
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

// The file's columns of a row: the old layout lists all 23, the new one leaves out the
// pledge quantity and the POA flag.
bool listed(int column, bool newFormat) { return !newFormat || (column != kPledgeQty && column != kPoaFlag); }

// A row's line: dates dd-mm-yyyy, quantities plain, the client code without commas and
// names without them; `balance` is the row's running balance.
QString statementLine(const Row& r, const QString& balance, bool newFormat)
{
    QString line;
    line.reserve(256);
    for (int i = 0; i < kColumns; ++i) {
        if (!listed(i, newFormat)) continue;
        if (i > 0) line += QLatin1Char(',');
        if (i <= kExecutionDate)
            line += dateField(r.value(i));
        else if (i == kBalance)
            line += balance;
        else if (i >= kDelivered && i <= kPledgeQty)
            line += plainNumber(r.value(i), 3);
        else if (i == kClient)
            line += r.text(i).remove(QLatin1Char(','));
        else if (i == kName || i == kScripName)
            line += commasToBlanks(r.text(i));
        else
            line += r.text(i);
    }
    return line;
}

// The closing-balance line of a client's scrip.
QString closingLine(const QString& ucc, const QString& client, const QString& clientName, const QString& pan,
                    const QString& isin, const QString& scripName, const QString& to, double balance, bool newFormat)
{
    QString line;
    line.reserve(160);
    for (int i = 0; i < kColumns; ++i) {
        if (!listed(i, newFormat)) continue;
        if (i > 0) line += QLatin1Char(',');
        switch (i) {
        case kTradeDate:
        case kExecutionDate: line += to; break;
        case kUcc: line += ucc; break;
        case kClient:
            for (const QChar c : client)
                if (c != QLatin1Char(',')) line += c;
            break;
        case kName: line += commasToBlanks(clientName); break;
        case kPan: line += pan; break;
        case kIsin: line += isin; break;
        case kScripName: line += commasToBlanks(scripName); break;
        case kDelivered:
        case kReceived:
        case kPledgeQty: line += QLatin1Char('0'); break;
        case kBalance: line += plainNumber(balance, 3); break;
        case kColumns - 1: line += QLatin1String("Closing-Balance"); break;
        default: break;
        }
    }
    return line;
}

// A date value as a day number that orders as the date; kNoDay for an empty or unreadable
// value. SQLite gives dates as yyyy-MM-dd texts, read here without a date parser.
constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();
qint64 dayNumber(const QVariant& v)
{
    if (v.isNull()) return kNoDay;
    if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v.toDate().toJulianDay() : kNoDay;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const auto digits = [&](int from, int count) {
            int n = 0;
            for (int k = from; k < from + count; ++k) {
                if (!s[k].isDigit()) return -1;
                n = n * 10 + s[k].digitValue();
            }
            return n;
        };
        if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
            const QDate date(y, m, d);
            if (y >= 0 && m >= 0 && d >= 0 && date.isValid()) return date.toJulianDay();
        }
    }
    const std::optional<QDate> d = dateOf(v);
    return d && d->isValid() ? d->toJulianDay() : kNoDay;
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
    Db& db = session.db();
    const WithoutJit planning(db);
    // The table's rows are read once, so they are read straight from the sets.
    const weekly::MovementQuery table = weekly::prepareSecuritiesMovement(session, m);

    Binds binds = table.binds;
    QString scope;
    if (!o.client.isEmpty()) {
        scope += QStringLiteral(" AND u.BACKOFFICECLIENTCODE = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    if (!m.codes.isEmpty())
        scope += QStringLiteral(" AND u.BACKOFFICECLIENTCODE IN (%1)").arg(weekly::bindCodes(m.codes, QStringLiteral("LST"), binds));
    // One sort: each client's rows of an ISIN in the table's order, whose running balance is
    // summed here. A quarter at 200,000 clients sorts about a million rows, whose sort must
    // not spill to disk. The sets keep grouping by sorting: with that memory PostgreSQL would
    // hash their wide groups, which is slower.
    Transaction sorting(db);
    std::optional<SortedGrouping> sorted;
    sorted.emplace(db, kMovementWorkMemory);
    // Joins by hashing: a set estimated at a row or so would have the scrip symbols matched
    // against each of its rows in turn.
    std::optional<HashedJoins> hashed;
    hashed.emplace(db);
    Result rs = db.query(QStringLiteral("SELECT u.TRANSACTIONDATE, u.EXECUTIONDATE, u.EXCHANGE, u.CM, u.UNIQUECLIENTCODE,"
                                        " u.BACKOFFICECLIENTCODE, u.CLIENTNAME, u.CLIENTPAN, u.MEMBERDEMATACCOUNTA,"
                                        " u.MEMBERDEMATACCOUNTB, u.COUNTERPARTYDEMATACCOUNTA, u.COUNTERPARTYDEMATACCOUNTB,"
                                        " u.SETTLEMENTNO, u.ISINCODE, u.SCRIPNAME, u.QUANTITYDELIVERED, u.QUANTITYRECEIVED,"
                                        " NULL AS BALANCEQTY, u.PLEDGEUNPLEDGEQUANTITY, u.TRFREFNO, u.POAFLAG,"
                                        " u.TRANSACTIONTYPE, u.PURPOSE FROM (%1) u WHERE u.BACKOFFICECLIENTCODE IS NOT NULL%2"
                                        " ORDER BY u.BACKOFFICECLIENTCODE, u.ISINCODE NULLS LAST, %3")
                             .arg(table.rows, scope, table.order),
                         binds);

    const QString path = safeFilePath(folder, movementStatementFileName(o));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    bool first = true;
    auto write = [&](const QString& line) {
        if (first) {
            first = false;
            file.writeLine(commasToBlanks(session.gCompanyName) + QLatin1Char(',') + compactDate(o.from) +
                           QStringLiteral(" to ") + compactDate(o.to));
            file.writeLine(QString::fromLatin1(o.newFormat ? kNewHeader : kOldHeader));
        }
        file.writeLine(line);
    };
    // The rows of one client and ISIN by their ledger date, in the table's order within a
    // date, then its closing balances: after the rows dated by the end of the period, before
    // the pool rows booked after it. A closing balance counts the rows traded by the end of
    // the period, one per unique client code and scrip name.
    const QString to = dateField(QVariant(o.to));
    const qint64 last = o.to.toJulianDay();
    // An empty ledger date sorts first on SQLite, last on PostgreSQL, as ORDER BY has it.
    const qint64 noDate = db.engine() == Engine::Sqlite ? kNoDay : std::numeric_limits<qint64>::max();
    // A row's line as it arrives, with what its place and the closing balances need.
    struct Line {
        QString text;
        qint64 executed = 0;
        bool counted = false;  // traded by the end of the period
        double net = 0;
        size_t scrip = 0;      // its unique client code and scrip name among the group's
    };
    // A unique client code and scrip name of the group: the fields of its closing line.
    struct Scrip {
        QString ucc, name;
        QString client, clientName, pan, isin;
    };
    std::vector<Line> group;
    std::vector<Scrip> scrips;
    QString groupClient, groupIsin;
    bool groupIsinNull = false;
    double balance = 0;
    std::vector<size_t> listing;
    std::vector<double> sums;
    std::vector<int> seen;
    auto closingLines = [&] {
        // In the order of unique client code and scrip name, those with a row traded by the end.
        std::vector<size_t> order;
        for (size_t k = 0; k < scrips.size(); ++k)
            if (seen[k]) order.push_back(k);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return std::tie(scrips[a].ucc, scrips[a].name) < std::tie(scrips[b].ucc, scrips[b].name);
        });
        for (const size_t k : order) {
            const Scrip& c = scrips[k];
            write(closingLine(c.ucc, c.client, c.clientName, c.pan, c.isin, c.name, to, sums[k], o.newFormat));
        }
    };
    auto flush = [&] {
        listing.resize(group.size());
        for (size_t i = 0; i < group.size(); ++i) listing[i] = i;
        std::stable_sort(listing.begin(), listing.end(),
                         [&](size_t a, size_t b) { return group[a].executed < group[b].executed; });
        sums.assign(scrips.size(), 0);
        seen.assign(scrips.size(), 0);
        for (const size_t i : listing) {
            const Line& l = group[i];
            if (!l.counted) continue;
            sums[l.scrip] += l.net;
            seen[l.scrip] = 1;
        }
        bool closed = false;
        for (const size_t i : listing) {
            const Line& l = group[i];
            if (!closed && l.executed != noDate && l.executed > last) {
                closed = true;
                closingLines();
            }
            write(l.text);
        }
        if (!closed) closingLines();
        group.clear();
        scrips.clear();
        balance = 0;
    };
    while (rs.next()) {
        const Row& r = rs.row();
        const QString client = r.text(kClient);
        const bool isinNull = r.isNull(kIsin);
        const QString isin = r.text(kIsin);
        if (!group.empty() && (client != groupClient || isinNull != groupIsinNull || isin != groupIsin)) flush();
        if (group.empty()) {
            groupClient = client;
            groupIsin = isin;
            groupIsinNull = isinNull;
        }
        // The running balance in the table's order (an empty quantity counting 0).
        Line l;
        l.net = r.num(kReceived) - r.num(kDelivered);
        balance += l.net;
        l.text = statementLine(r, plainNumber(balance, 3), o.newFormat);
        const qint64 executed = dayNumber(r.value(kExecutionDate));
        l.executed = executed == kNoDay ? noDate : executed;
        const qint64 traded = dayNumber(r.value(kTradeDate));
        l.counted = traded != kNoDay && traded <= last;
        const QString ucc = r.text(kUcc);
        const QString name = r.text(kScripName);
        size_t k = 0;
        while (k < scrips.size() && (scrips[k].ucc != ucc || scrips[k].name != name)) ++k;
        if (k == scrips.size())
            scrips.push_back({ucc, name, client, r.text(kName), r.text(kPan), isin});
        l.scrip = k;
        group.push_back(std::move(l));
    }
    flush();
    hashed.reset();
    sorted.reset();
    sorting.commit();
    weekly::dropMovementWork(session);
    if (first) return {};  // no movement: no file
    file.commit();
    return path;
}

}  // namespace tamvex::exports
