#include "exchange_files/mcx/McxCollateral.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/files/AllocationFileFormat.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::mcx {

const OwnTable kNmassComm{"EN_NMASS_COMM",
                          "WDATE DATE, ACTUAL_CODE VARCHAR2(20), CODE VARCHAR2(20), CASH NUMBER(14,2), NONCASH NUMBER(14,2),"
                          " TOTAL_MARGIN NUMBER(14,2), FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20)",
                          {{"EN_NMASS_COMM_UX1", "WDATE, CODE, SEGMENT", false, true}}, "Import"};
const OwnTable kCommColRep{"EN_COMM_COLREP",
                           "WDATE DATE, CODE VARCHAR2(25), CASH NUMBER, NONCASH NUMBER, TOTAL_MARGIN NUMBER, CASH_SEC NUMBER,"
                           " OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER, NETMARGIN NUMBER, COL_REP NUMBER",
                           {{"EN_COMM_COLREP_IX1", "WDATE, CODE"}}, "Calc"};
const OwnTable kCommColRepAllo{"EN_COMM_COLREP_ALLO",
                               "WDATE DATE, CODE VARCHAR2(25), SEGMENT VARCHAR2(20), CASH NUMBER, NONCASH NUMBER,"
                               " TOTAL_MARGIN NUMBER, CASH_SEC NUMBER, OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER, COL_REP NUMBER",
                               {{"EN_COMM_COLREP_ALLO_IX1", "WDATE, CODE"}}, "Calc"};
const OwnTable kCommColRepFinal{"EN_COMM_COLREP_FINAL",
                                "WDATE DATE, CODE VARCHAR2(25), SEGMENT VARCHAR2(20), CASH NUMBER, NONCASH NUMBER,"
                                " TOTAL_MARGIN NUMBER, CASH_SEC NUMBER, OPTLOSS NUMBER, ACTUAL_CASH_ALLOCATED NUMBER,"
                                " COL_REP NUMBER, UD_VALUE NUMBER, UD VARCHAR2(2)",
                                {{"EN_COMM_COLREP_FINAL_IX1", "WDATE, CODE"}}, "Show"};

namespace {

constexpr int kRowsPerStatement = 100;
constexpr qint64 kLakh = 10000000;  // 100000 rupees in paise

qint64 toPaise(double v) { return wholePaise(v); }
double rupees(qint64 paise) { return double(paise) / 100.0; }

}  // namespace

// The table and the unique key the imports upsert on; by date and code, the order the Calc reads.
void ensureNmassComm(Session& session)
{
    ensureTable(session, kNmassComm);
    // The imports' upsert needs the key: a data source that lost it gets it again, or the
    // login's missing right is named.
    const OwnIndex& key = kNmassComm.indexes.front();
    if (!Catalog(session.db()).indexExists(session.USER, QLatin1String(key.name)))
        ddl::createIndex(session.db(), session.USER, QLatin1String(key.name), QLatin1String(kNmassComm.name),
                         QString::fromLatin1(key.columns).split(QStringLiteral(", ")), false, true);
}

namespace {

struct ImportedLine {
    QString code;
    QVariant a, b;  // cash and non-cash, or the margin
};

// The lines in file order, a later line of a client replacing the earlier one.
class LastLines {
public:
    void put(ImportedLine line)
    {
        const auto at = index_.constFind(line.code);
        if (at != index_.constEnd()) {
            lines_[*at] = std::move(line);
            return;
        }
        index_.insert(line.code, int(lines_.size()));
        lines_.push_back(std::move(line));
    }
    const std::vector<ImportedLine>& lines() const { return lines_; }

private:
    QHash<QString, int> index_;
    std::vector<ImportedLine> lines_;
};

const kit::FieldSpec kCode = kit::columnField(kNmassComm, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
const kit::FieldSpec kCash = kit::columnField(kNmassComm, QStringLiteral("CASH"), QStringLiteral("Cash"));
const kit::FieldSpec kNonCash = kit::columnField(kNmassComm, QStringLiteral("NONCASH"), QStringLiteral("Non Cash"));

// The client code of field n; the own account's lines ("*OWN*") under the own code.
QString clientCode(const McxImport& in, const kit::FieldLine& f, int n)
{
    if (f.raw(n).contains(QLatin1String("OWN"))) return in.ownCode;
    return f.code(n, kCode);
}

QVariant amountOf(std::optional<double> v) { return v ? QVariant(*v) : QVariant(); }

// The margin file's amounts are read leniently (the leading number of the text); the sum
// must still fit NUMBER(14,2).
QVariant storedMargin(const kit::FieldLine& f, double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e12)
        throw kit::FieldRefusal(f.place(), QStringLiteral("Margin"),
                                QStringLiteral("%1 does not fit its column (at most 12 digits before the point)").arg(amountText(v)));
    return rupees(toPaise(v));
}

// One upsert per hundred clients: `columns` are the import's own columns, set again on a
// client already stored.
qint64 upsert(Session& session, const McxImport& in, const QString& fileName, const LastLines& lines,
              const QStringList& columns, const QStringList& zeros)
{
    const QString table = session.table(QString::fromLatin1(kNmassComm.name));
    QStringList set;
    for (const QString& c : columns) set << QStringLiteral("%1 = excluded.%1").arg(c);
    QString marks = QStringLiteral("(?, ?, ?, ?");
    for (int i = 0; i < columns.size(); ++i) marks += QStringLiteral(", ?");
    for (int i = 0; i < zeros.size(); ++i) marks += QStringLiteral(", 0");
    marks += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (WDATE, SEGMENT, FILENAME, CODE, %2) VALUES ")
                             .arg(table, (QStringList(columns) << zeros).join(QStringLiteral(", ")));
    const QString tail = QStringLiteral(" ON CONFLICT (WDATE, SEGMENT, CODE) DO UPDATE SET ") + set.join(QStringLiteral(", "));
    const auto& all = lines.lines();
    for (size_t from = 0; from < all.size(); from += kRowsPerStatement) {
        const size_t to = std::min(all.size(), from + kRowsPerStatement);
        QStringList rows;
        QVariantList binds;
        for (size_t i = from; i < to; ++i) {
            rows << marks;
            binds << in.date << in.segment << fileName << all[i].code << all[i].a;
            if (columns.size() > 1) binds << all[i].b;
        }
        session.db().exec(head + rows.join(QStringLiteral(", ")) + tail, binds);
    }
    return qint64(all.size());
}

qint64 runMcxImport(Session& session, const McxImport& in, const QString& path, bool collateral, qint64* read)
{
    if (read) *read = 0;
    ensureNmassComm(session);
    if (!kit::checkImportFile(session, path)) return -1;
    if (!in.date.isValid()) throw kit::ImportError(kit::dateMissingText());
    const QString fileName = QFileInfo(path).fileName();
    kit::checkWidth(QStringLiteral("FILENAME"), fileName, 50);
    kit::checkWidth(QStringLiteral("SEGMENT"), in.segment, 20);
    LastLines lines;
    qint64 dataLines = 0;
    try {
        kit::ImportLines reader(session, path, {collateral, true, {}});
        reader.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(path, reader.lineNumber());
            const kit::FieldLine f(place, line, QLatin1Char(','));
            if (collateral) {
                if (f.raw(1) == QLatin1String("All amounts in Rs.")) return true;
                // Field 12 is the layout's last: a field more with a value is a number written "1,234.5".
                f.needAtLeast(11);
                if (f.count() > 12) f.needLayout(12);
                ++dataLines;
                lines.put({clientCode(in, f, 5), amountOf(f.number(10, kCash)), amountOf(f.number(11, kNonCash))});
            } else {
                if (f.raw(1) != QLatin1String("30")) return true;
                f.needAtLeast(16);
                ++dataLines;
                const double margin = leadingNumber(f.raw(13)) + leadingNumber(f.raw(16));
                lines.put({clientCode(in, f, 4), storedMargin(f, margin), {}});
            }
            return true;
        });
    } catch (const kit::ImportError& e) {
        throw kit::ImportError(kit::namingFile(path, e.text()), true);
    }
    if (lines.lines().empty()) {
        session.ui().message(kit::noDataLinesText(path), QStringLiteral("Validate"), Icon::Information);
        return 0;
    }
    Transaction tx(session.db());
    qint64 n = 0;
    kit::storing(kit::FieldPlace::ofLine(path, 0), [&] {
        n = collateral ? upsert(session, in, fileName, lines, {QStringLiteral("CASH"), QStringLiteral("NONCASH")},
                                {QStringLiteral("TOTAL_MARGIN")})
                       : upsert(session, in, fileName, lines, {QStringLiteral("TOTAL_MARGIN")},
                                {QStringLiteral("CASH"), QStringLiteral("NONCASH")});
    });
    tx.commit();
    if (read) *read = dataLines;
    return n;
}

struct SegmentRow {
    QString segment;
    qint64 cash = 0, noncash = 0, margin = 0;
    qint64 colRep = 0;
    qint64 actual() const { return std::max<qint64>(cash, 0); }
    // What the segment can release: its surplus over its margin, capped at its cash.
    qint64 releasable() const { return std::max<qint64>(std::min(cash + noncash - margin, actual()), 0); }
};

struct ClientPosition {
    QString code;
    qint64 cash = 0, noncash = 0, margin = 0;
    std::vector<SegmentRow> segments;
    qint64 actual() const { return std::max<qint64>(cash, 0); }
    qint64 net() const { return actual() + noncash - margin; }
    qint64 colRep() const { return net() < 0 ? net() : net() > 0 ? std::min(actual(), net()) : 0; }
};

// Places the client's position on its segments; returns the greatest-margin segment.
const SegmentRow& allocate(ClientPosition& c)
{
    auto greatest = c.segments.begin();  // the segments come by name: the first of equal margins
    for (auto s = c.segments.begin(); s != c.segments.end(); ++s)
        if (s->margin > greatest->margin) greatest = s;
    const qint64 total = c.colRep();
    if (total <= 0) {
        greatest->colRep = total;
        return *greatest;
    }
    std::vector<SegmentRow*> order;
    for (SegmentRow& s : c.segments) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const SegmentRow* a, const SegmentRow* b) { return a->margin < b->margin; });
    qint64 remaining = total;
    for (SegmentRow* s : order) {
        const qint64 at = s->releasable();
        if (remaining > at) {
            s->colRep = at;
            remaining -= at;
        } else {
            s->colRep = remaining;
            remaining = 0;
        }
        if (remaining == 0) break;
    }
    return *greatest;
}

// Amounts in paise as "-1234.05", kept until the row is added.
class AmountTexts {
public:
    void clear() { used_ = 0; }
    BulkField field(qint64 paise)
    {
        char* out = buf_ + used_;
        qsizetype n = 0;
        quint64 v = paise < 0 ? quint64(-paise) : quint64(paise);
        char digits[24];
        int k = 0;
        do {
            digits[k++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0 || k < 3);
        if (paise < 0) out[n++] = '-';
        while (k > 2) out[n++] = digits[--k];
        out[n++] = '.';
        out[n++] = digits[1];
        out[n++] = digits[0];
        used_ += n;
        return {BulkField::Plain, out, n};
    }

private:
    char buf_[8 * 32];
    qsizetype used_ = 0;
};

}  // namespace

QString ownAccountCode(Session& session)
{
    ensureTable(session, daily::kSelfCc);
    const auto row = session.db().first(
        QStringLiteral("SELECT NVL(MEMID, 'PRO') FROM %1 WHERE EXCHANGE = 'MCX' ORDER BY MEMID LIMIT 1")
            .arg(session.table(QString::fromLatin1(daily::kSelfCc.name))));
    return row && !row->text(0).isEmpty() ? row->text(0) : QStringLiteral("PRO");
}

qint64 importMcxCollateral(Session& session, const McxImport& in, const QString& path, qint64* read)
{
    return runMcxImport(session, in, path, true, read);
}

qint64 importMcxMargin(Session& session, const McxImport& in, const QString& path, qint64* read)
{
    return runMcxImport(session, in, path, false, read);
}

bool calcCommCollateral(Session& session, const QDate& date)
{
    ensureNmassComm(session);
    ensureTable(session, kCommColRep);
    ensureTable(session, kCommColRepAllo);
    if (!requireRows(session, kNmassComm, "WDATE", date)) return false;
    Db& db = session.db();
    std::vector<ClientPosition> clients;
    {
        Result r = db.query(QStringLiteral("SELECT CODE, SEGMENT, NVL(CASH, 0), NVL(NONCASH, 0), NVL(TOTAL_MARGIN, 0)"
                                           " FROM %1 WHERE WDATE = :D ORDER BY CODE, SEGMENT")
                                .arg(session.table(QString::fromLatin1(kNmassComm.name))),
                            {{QStringLiteral("D"), date}});
        while (r.next()) {
            const Row& row = r.row();
            const QString code = row.text(0);
            if (clients.empty() || clients.back().code != code) {
                clients.emplace_back();
                clients.back().code = code;
            }
            ClientPosition& c = clients.back();
            SegmentRow s{row.text(1), toPaise(row.num(2)), toPaise(row.num(3)), toPaise(row.num(4))};
            c.cash += s.cash;
            c.noncash += s.noncash;
            c.margin += s.margin;
            c.segments.push_back(std::move(s));
        }
    }
    const QString colrep = session.table(QString::fromLatin1(kCommColRep.name));
    const QString allo = session.table(QString::fromLatin1(kCommColRepAllo.name));
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(date)});
    replace.lock({{colrep, dateKey(date)}, {allo, dateKey(date)}});
    replace.replaceDate(colrep, QStringLiteral("WDATE"), date);
    replace.replaceDate(allo, QStringLiteral("WDATE"), date);
    auto clientRows = db.bulkInsert(colrep, {"WDATE", "CODE", "CASH", "NONCASH", "TOTAL_MARGIN", "CASH_SEC", "OPTLOSS",
                                             "ACTUAL_CASH_ALLOCATED", "NETMARGIN", "COL_REP"});
    auto segmentRows = db.bulkInsert(allo, {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "CASH_SEC",
                                            "OPTLOSS", "ACTUAL_CASH_ALLOCATED", "COL_REP"});
    // The rows go in as plain texts: the date once, the codes' bytes, the amounts in paise
    // written as rupees (exact on both engines).
    const QByteArray day = date.toString(Qt::ISODate).toLatin1();
    const BulkField dayField{BulkField::Plain, day.constData(), day.size()};
    const BulkField zero{BulkField::Integer, nullptr, 0, 0};
    AmountTexts amounts;
    for (ClientPosition& c : clients) {
        allocate(c);
        const QByteArray code = c.code.toUtf8();
        const BulkField codeField{BulkField::Text, code.constData(), code.size()};
        amounts.clear();
        const BulkField client[] = {dayField, codeField, amounts.field(c.cash), amounts.field(c.noncash), amounts.field(c.margin), zero,
                                    zero, amounts.field(c.actual()), amounts.field(c.net()), amounts.field(c.colRep())};
        clientRows->addFields(client, 10);
        for (const SegmentRow& s : c.segments) {
            amounts.clear();
            const QByteArray segment = s.segment.toUtf8();
            const BulkField row[] = {dayField, codeField, {BulkField::Text, segment.constData(), segment.size()}, amounts.field(s.cash),
                                     amounts.field(s.noncash), amounts.field(s.margin), zero, zero, amounts.field(s.actual()),
                                     amounts.field(s.colRep)};
            segmentRows->addFields(row, 10);
        }
    }
    clientRows->finish();
    segmentRows->finish();
    tx.commit();
    return true;
}

bool buildCommFinal(Session& session, const QDate& date)
{
    ensureTable(session, kCommColRepAllo);
    ensureTable(session, kCommColRepFinal);
    if (!requireRows(session, kCommColRepAllo, "WDATE", date)) return false;
    const QString final = session.table(QString::fromLatin1(kCommColRepFinal.name));
    Transaction tx(session.db());
    RowReplace(session, {QStringLiteral("Show"), runDateText(date)}).replaceDate(final, QStringLiteral("WDATE"), date);
    session.db().exec(
        QStringLiteral("INSERT INTO %1 (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS,"
                       " ACTUAL_CASH_ALLOCATED, COL_REP, UD_VALUE, UD)"
                       " SELECT WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS, ACTUAL_CASH_ALLOCATED,"
                       " COL_REP, ABS(COL_REP), DECODE(SIGN(COL_REP), -1, 'U', 1, 'D', 'NA') FROM %2 WHERE WDATE = :D")
            .arg(final, session.table(QString::fromLatin1(kCommColRepAllo.name))),
        {{QStringLiteral("D"), date}});
    tx.commit();
    return true;
}

QString finalRowsSql(Session& session)
{
    return QStringLiteral("SELECT WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, COL_REP, UD_VALUE, UD FROM %1"
                          " WHERE WDATE = :D ORDER BY SEGMENT, CODE")
        .arg(session.table(QString::fromLatin1(kCommColRepFinal.name)));
}

QStringList upDownColumns()
{
    return {"WDATE", "SEGMENT", "CMID", "TMCODE", "CPCODE", "CLCODE", "ACTYPE", "AMOUNT", "ACTION"};
}

std::vector<UpDownLine> upDownList(Session& session, const UpDownOptions& o)
{
    ensureTable(session, kCommColRepFinal);
    ensureTable(session, daily::kSelfCc);
    const QStringList pro = dmargin::splitProClients(o.proClients);
    const QString wdate = daily::allocationFileDate(o.date);
    std::vector<UpDownLine> lines;
    struct Group {
        qint64 downs = 0, ups = 0;
    };
    std::map<std::tuple<QString, QString, QString>, Group> groups;
    Result r = session.db().query(
        QStringLiteral("SELECT f.SEGMENT, s.CMID, s.MEMID, f.CODE, f.UD, NVL(f.UD_VALUE, 0) FROM %1 f JOIN %2 s ON s.EXCHANGE = f.SEGMENT"
                       " WHERE f.WDATE = :D AND f.UD <> 'NA' ORDER BY f.SEGMENT, f.CODE, s.CMID, s.MEMID")
            .arg(session.table(QString::fromLatin1(kCommColRepFinal.name)), session.table(QString::fromLatin1(daily::kSelfCc.name))),
        {{QStringLiteral("D"), o.date}});
    while (r.next()) {
        const Row& row = r.row();
        const QString code = row.text(3), ud = row.text(4);
        if (pro.contains(code)) continue;
        if ((o.filter == QLatin1String("D") || o.filter == QLatin1String("U")) && ud != o.filter) continue;
        qint64 amount = toPaise(row.num(5));
        if (o.upperSide) amount = ud == QLatin1String("U") ? (amount + kLakh - 1) / kLakh * kLakh : amount / kLakh * kLakh;
        UpDownLine line{wdate, row.text(0), row.text(1), row.text(2), {}, code, QStringLiteral("C"), amount, ud};
        Group& g = groups[{line.segment, line.cmid, line.tmcode}];
        (ud == QLatin1String("D") ? g.downs : g.ups) += amount;
        lines.push_back(std::move(line));
    }
    for (const auto& [key, g] : groups) {
        const qint64 s = g.downs - g.ups;
        lines.push_back({wdate, std::get<0>(key), std::get<1>(key), std::get<2>(key), {}, {}, QStringLiteral("P"),
                         s < 0 ? -s : 0, QStringLiteral("D")});
    }
    return lines;
}

QString exportMcxAllocation(Session& session, const UpDownOptions& o)
{
    ensureTable(session, daily::kSelfCc);
    const auto mcx = session.db().first(QStringLiteral("SELECT CMID FROM %1 WHERE EXCHANGE = 'MCX' ORDER BY CMID NULLS FIRST LIMIT 1")
                                            .arg(session.table(QString::fromLatin1(daily::kSelfCc.name))));
    if (mcx && mcx->text(0).isEmpty()) {
        session.ui().message(QStringLiteral("CMID is Missing in SELFCC for MCX."), QStringLiteral("Validate"), Icon::Information);
        return {};
    }
    const QString member = mcx ? mcx->text(0) : QStringLiteral("PRO");
    ensureTable(session, kCommColRepFinal);
    if (!requireRows(session, kCommColRepFinal, "WDATE", o.date)) return {};
    const std::vector<UpDownLine> list = upDownList(session, o);
    if (list.empty()) {
        session.ui().message(QStringLiteral("No up/down rows to export for %1.").arg(runDateText(o.date)), QStringLiteral("Validate"),
                             Icon::Information);
        return {};
    }
    QStringList out;
    for (const UpDownLine& l : list)
        out << daily::allocationLine({l.wdate, QStringLiteral("CO"), l.cmid, l.tmcode, l.cpcode, l.clcode, l.actype,
                                      daily::allocationAmount(rupees(l.paise))},
                                     l.action == QLatin1String("U") ? QStringLiteral("A") : l.action);
    const QString name = QStringLiteral("MCCLCOLL_") + member + QLatin1Char('_') +
                         session.today().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".001");
    return daily::writeAllocationFile(session.programFolder(), name, out);
}

}  // namespace tamvex::mcx
