#include "gst/numbering/GstNumberRegister.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "gst/numbering/GstInvoiceNumber.h"
#include "gst/numbering/GstNumberingRun.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::gst {

const OwnTable kGstInvoiceNo{"GST_INVOICE_NO",
                             "FINYEAR NUMBER(4), STATECD VARCHAR2(5), GSTBILLNO VARCHAR2(30), SERIAL NUMBER(15),"
                             " SERIES VARCHAR2(10), CODE VARCHAR2(30), TDATE DATE, ITEMREF VARCHAR2(80)",
                             {{"GST_INVOICE_NO_UX1", "FINYEAR, STATECD, GSTBILLNO", false, true},
                              {"GST_INVOICE_NO_UX2", "SERIES, CODE, TDATE, ITEMREF, STATECD", false, true}},
                             "Gst Update"};
const OwnTable kGstInvoiceSerial{"GST_INVOICE_SERIAL", "FINYEAR NUMBER(4), STATECD VARCHAR2(5), LAST_SERIAL NUMBER(15)",
                                 {{"GST_INVOICE_SERIAL_UX1", "FINYEAR, STATECD", false, true}}, "Gst Update"};

namespace {

struct UniqueIndex {
    const OwnTable& table;
    std::size_t index;   // of the table's indexes
    const char* breach;  // what a repeated key means, for the refusal
    const char* name() const { return table.indexes[index].name; }
    const char* columns() const { return table.indexes[index].columns; }
};

const UniqueIndex kUniqueIndexes[] = {
    {kGstInvoiceNo, 0, "GST invoice numbers given twice in one year and state"},
    {kGstInvoiceNo, 1, "bills with two GST invoice numbers"},
    {kGstInvoiceSerial, 0, "years and states with two last serials"},
};

const QString kState = QStringLiteral("NVL(S.DEALING_STATECD, '*')");
const char* const kNewSerials = "SCH_GST_NEW";

// Rows that repeat the key are named, never deleted: someone has to decide which stays.
void refuseRepeatedKeys(Session& session, const UniqueIndex& ix)
{
    Db& db = session.db();
    const QString owner = session.USER;
    const QString table = QString::fromLatin1(ix.table.name);
    const QString columns = QString::fromLatin1(ix.columns());
    const auto repeated = db.rows(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 10")
                                      .arg(columns, qualified(owner, table)));
    if (repeated.empty()) return;
    QStringList keys;
    const int n = int(columns.split(QLatin1Char(',')).size());
    for (const Row& r : repeated) {
        QStringList parts;
        for (int i = 0; i < n; ++i) parts << r.text(i);
        keys << parts.join(QLatin1Char(' '));
    }
    throw kit::Refusal(QStringLiteral("%1 holds %2: %3. Resolve them and run Update again; nothing was numbered.")
                           .arg(qualified(owner, table), QString::fromLatin1(ix.breach), keys.join(QStringLiteral(", "))));
}

void createUniqueIndex(Session& session, const UniqueIndex& ix)
{
    Db& db = session.db();
    const QString owner = session.USER;
    const QString table = QString::fromLatin1(ix.table.name);
    const QString columns = QString::fromLatin1(ix.columns());
    refuseRepeatedKeys(session, ix);
    QStringList checked;
    for (const QString& c : columns.split(QLatin1Char(','))) checked << Ident(c.trimmed());
    const QString name = QString::fromLatin1(ix.name());
    // SQLite names the index's schema on the index, PostgreSQL on the table.
    const QString sql = db.engine() == Engine::Sqlite
                            ? QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(qualified(owner, name), Ident(table), checked.join(QStringLiteral(", ")))
                            : QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(Ident(name), qualified(owner, table), checked.join(QStringLiteral(", ")));
    try {
        Transaction sp(db);
        db.exec(sql);
        sp.commit();
    } catch (const DbError&) {
        // Another workstation may have made it meanwhile; a login that may not make indexes
        // leaves it to the administrator.
        if (Catalog(db).indexExists(owner, Ident(name))) return;
        throw kit::Refusal(QStringLiteral("%1 lacks its unique index %2, and this login cannot make it. Run tamvex-admin upgrade"
                                          " as the schema's owner; nothing was numbered.")
                               .arg(qualified(owner, table), name));
    }
}

// The last serial of a year and state; the first time, the highest serial that numbers of
// earlier versions of the program carry in the ledgers and bill tables of that year and state.
qint64 lastSerial(const NumberingRun& run, int year, const QString& state)
{
    Db& db = run.db;
    const Binds key{{QStringLiteral("FY"), year}, {QStringLiteral("ST"), state}};
    const QString counters = run.own("GST_INVOICE_SERIAL");
    if (const auto r = db.first(QStringLiteral("SELECT LAST_SERIAL FROM %1 WHERE FINYEAR = :FY AND STATECD = :ST").arg(counters), key))
        return r->i64(0);
    qint64 last = db.scalar(QStringLiteral("SELECT MAX(SERIAL) FROM %1 WHERE FINYEAR = :FY AND STATECD = :ST").arg(run.own("GST_INVOICE_NO")), key)
                      .toLongLong();
    std::vector<std::pair<QString, const char*>> sources;
    sources.push_back({run.own("PARTYTRN"), "VALUE_DATE"});
    for (const auto& [table, date] : {std::pair{"FOBILL", "BDATE"}, std::pair{"COBILL", "BDATE"}, std::pair{"DELV100", "TDATE"}})
        if (run.ownHas(table)) sources.push_back({run.own(table), date});
    if (run.currency()) {
        sources.push_back({run.curr("PARTYTRN"), "VALUE_DATE"});
        sources.push_back({run.curr("CUBILL"), "BDATE"});
    }
    const Binds span{{QStringLiteral("A"), QDate(year, 4, 1)}, {QStringLiteral("B"), QDate(year + 1, 3, 31)}, {QStringLiteral("ST"), state}};
    for (const auto& [table, date] : sources) {
        const auto given = db.rows(QStringLiteral("SELECT DISTINCT GSTBILLNO FROM %1 WHERE %2 BETWEEN :A AND :B"
                                                  " AND NVL(DEALING_STATECD, '*') = :ST AND GSTBILLNO IS NOT NULL")
                                       .arg(table, QString::fromLatin1(date)),
                                   span);
        for (const Row& r : given) last = std::max(last, gstTrailingSerial(r.text(0)));
    }
    db.exec(QStringLiteral("INSERT INTO %1 (FINYEAR, STATECD, LAST_SERIAL) VALUES (:FY, :ST, :L)").arg(counters),
            {{QStringLiteral("FY"), year}, {QStringLiteral("ST"), state}, {QStringLiteral("L"), last}});
    return last;
}

// Bills not in the register that carry a number from before keep it. One number may cover
// several bills of one client (an invoice of a day's charges, whose bills may be dated by
// their transaction or value date); held by bills of two clients, or given by the register to
// another client, it is refused.
void keepEarlierNumbers(const NumberingRun& run, const QString& work)
{
    Db& db = run.db;
    const QString registered = QStringLiteral("EXISTS (SELECT 1 FROM %1 R WHERE R.FINYEAR = S.FINYEAR AND R.STATECD = %2"
                                              " AND R.GSTBILLNO = S.OLDNO%3)")
                                   .arg(run.own("GST_INVOICE_NO"), kState);
    const QString candidates = QStringLiteral("S.GSTBILLNO IS NULL AND S.OLDNO IS NOT NULL");
    QStringList repeated;
    const auto add = [&](const std::vector<Row>& rows) {
        for (const Row& r : rows)
            if (!repeated.contains(r.text(0))) repeated << r.text(0);
    };
    add(db.rows(QStringLiteral("SELECT S.OLDNO FROM %1 S WHERE %2 AND %3 ORDER BY S.OLDNO LIMIT 10")
                    .arg(work, candidates, registered.arg(QStringLiteral(" AND R.CODE <> S.CODE")))));
    add(db.rows(QStringLiteral("SELECT S.OLDNO FROM %1 S WHERE %2 AND NOT %3 GROUP BY S.FINYEAR, %4, S.OLDNO"
                               " HAVING COUNT(DISTINCT S.CODE) > 1 ORDER BY S.OLDNO LIMIT 10")
                    .arg(work, candidates, registered.arg(QString()), kState)));
    if (!repeated.isEmpty())
        throw kit::Refusal(QStringLiteral("These GST invoice numbers are held by bills of more than one client in one"
                                          " financial year and state: %1. Give each bill its own number and run Update again;"
                                          " nothing was numbered.")
                               .arg(repeated.join(QStringLiteral(", "))));
    // Held by the register for the same client: kept, already registered (NEWNO 3).
    db.exec(QStringLiteral("UPDATE %1 AS S SET GSTBILLNO = OLDNO, GSTNO = OLDSR, NEWNO = 3 WHERE %2 AND %3")
                .arg(work, candidates, registered.arg(QString())));
    // The others: registered once, for the first bill that holds it (NEWNO 1).
    ddl::createTempIndex(db, work + QStringLiteral("_OX"), work, {QStringLiteral("OLDNO")});
    db.exec(QStringLiteral("UPDATE %1 AS S SET GSTBILLNO = OLDNO, GSTNO = OLDSR, NEWNO = CASE WHEN S.ITEMNO ="
                           " (SELECT MIN(O.ITEMNO) FROM %1 O WHERE O.OLDNO = S.OLDNO AND O.FINYEAR = S.FINYEAR"
                           " AND NVL(O.DEALING_STATECD, '*') = %3) THEN 1 ELSE 3 END WHERE %2")
                .arg(work, candidates, kState));
}

// The new numbers may only hold letters, digits, '-' and '/', and at most 16 characters.
void checkNewNumbers(const NumberingRun& run, const QString& work, const QString& prefix, const Binds& binds)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9/-]*$"));
    const QString parts[] = {prefix, QStringLiteral("S.DEALING_STATECD")};
    for (const QString& part : parts) {
        for (const Row& r : run.db.rows(QStringLiteral("SELECT DISTINCT %2 FROM %1 S WHERE S.NEWNO = 2").arg(work, part), binds)) {
            if (allowed.match(r.text(0)).hasMatch()) continue;
            Binds named = binds;
            named.push_back({QStringLiteral("BAD"), r.text(0)});
            const QString number = run.db.scalar(QStringLiteral("SELECT MIN(S.GSTBILLNO) FROM %1 S WHERE S.NEWNO = 2 AND %2 = :BAD")
                                                     .arg(work, part),
                                                 named)
                                       .toString();
            throw kit::Refusal(QStringLiteral("The GST invoice number %1 holds characters other than letters, digits, '-' and '/';"
                                              " nothing was numbered.")
                                   .arg(number));
        }
    }
    if (const auto r = run.db.first(QStringLiteral("SELECT GSTBILLNO FROM %1 WHERE NEWNO = 2 AND LENGTH(GSTBILLNO) > %2"
                                                   " ORDER BY ITEMNO LIMIT 1")
                                        .arg(work)
                                        .arg(kGstNumberWidth)))
        throw kit::Refusal(QStringLiteral("The GST invoice number %1 is longer than %2 characters; nothing was numbered.")
                               .arg(r->text(0))
                               .arg(kGstNumberWidth));
}

}  // namespace

int gstFinancialYear(const QDate& date) { return date.month() >= 4 ? date.year() : date.year() - 1; }

qint64 gstTrailingSerial(const QString& number)
{
    int i = int(number.size());
    while (i > 0 && number.at(i - 1).isDigit()) --i;
    const QString digits = number.mid(i).right(15);
    return digits.isEmpty() ? 0 : digits.toLongLong();
}

void ensureGstNumberTables(Session& session)
{
    // Repeated keys are named before the tables' own completion would fail on them.
    Catalog catalog(session.db());
    for (const UniqueIndex& ix : kUniqueIndexes)
        if (catalog.tableExists(session.USER, QString::fromLatin1(ix.table.name))
            && !catalog.indexExists(session.USER, Ident(QString::fromLatin1(ix.name()))))
            refuseRepeatedKeys(session, ix);
    for (const OwnTable* t : {&kGstInvoiceNo, &kGstInvoiceSerial}) {
        try {
            Transaction sp(session.db());
            ensureTable(session, *t);
            sp.commit();
        } catch (const DbError&) {
            // A login that may not make the table's unique indexes is told so below.
            if (!catalog.tableExists(session.USER, QString::fromLatin1(t->name))) throw;
        }
    }
    for (const UniqueIndex& ix : kUniqueIndexes)
        if (!catalog.indexExists(session.USER, Ident(QString::fromLatin1(ix.name())))) createUniqueIndex(session, ix);
}

void issueGstNumbers(const NumberingRun& run, const char* workTable, const QString& series, const QString& prefix,
                     const Binds& binds)
{
    Db& db = run.db;
    const QString work = QString::fromLatin1(workTable);
    const QString register_ = run.own("GST_INVOICE_NO");
    const Binds ser{{QStringLiteral("SER"), series}};
    db.exec(QStringLiteral("UPDATE %1 AS S SET FINYEAR = CAST(TO_CHAR(S.TDATE, 'YYYY') AS INTEGER)"
                           " - CASE WHEN TO_CHAR(S.TDATE, 'MM') < '04' THEN 1 ELSE 0 END, NEWNO = 0")
                .arg(work));

    // Bills numbered before keep their numbers.
    const QString found = QStringLiteral("R.SERIES = :SER AND R.CODE = S.CODE AND R.TDATE = S.TDATE AND R.ITEMREF = S.ITEMREF"
                                         " AND R.STATECD = ") + kState;
    db.exec(QStringLiteral("UPDATE %1 AS S SET (GSTBILLNO, GSTNO) = (SELECT R.GSTBILLNO, R.SERIAL FROM %2 R WHERE %3 LIMIT 1)"
                           " WHERE EXISTS (SELECT 1 FROM %2 R WHERE %3)")
                .arg(work, register_, found),
            ser);
    keepEarlierNumbers(run, work);

    // The others continue after the last serial of their year and state.
    const auto pairs = db.rows(QStringLiteral("SELECT S.FINYEAR, %2, COUNT(*) FROM %1 S WHERE S.GSTBILLNO IS NULL"
                                              " GROUP BY S.FINYEAR, %2 ORDER BY 1, 2")
                                   .arg(work, kState));
    struct Span {
        int year;
        QString state;
        qint64 first, last;
    };
    std::vector<Span> spans;
    if (!pairs.empty()) {
        std::vector<TableKey> keys;
        for (const Row& p : pairs) keys.push_back({register_, QString::number(p.i64(0)) + QLatin1Char('|') + p.text(1)});
        run.locks.lock(keys);
        ddl::dropTempTable(db, QString::fromLatin1(kNewSerials));
        ddl::createTempTable(db, QString::fromLatin1(kNewSerials), QStringLiteral("ITEMNO NUMBER(15), GSTNO NUMBER(15)"));
        for (const Row& p : pairs) {
            const int year = int(p.i64(0));
            const QString state = p.text(1);
            // Numbers from before kept by this run may lie above the last serial.
            const qint64 kept = db.scalar(QStringLiteral("SELECT MAX(S.GSTNO) FROM %1 S WHERE S.NEWNO = 1 AND S.FINYEAR = :FY"
                                                         " AND %2 = :ST")
                                              .arg(work, kState),
                                          {{QStringLiteral("FY"), year}, {QStringLiteral("ST"), state}})
                                    .toLongLong();
            const qint64 base = std::max(lastSerial(run, year, state), kept), count = p.i64(2);
            const Binds key{{QStringLiteral("FY"), year}, {QStringLiteral("ST"), state}, {QStringLiteral("B"), base}};
            db.exec(QStringLiteral("INSERT INTO %1 (ITEMNO, GSTNO) SELECT S.ITEMNO, :B + ROW_NUMBER() OVER (ORDER BY S.ITEMNO)"
                                   " FROM %2 S WHERE S.GSTBILLNO IS NULL AND S.FINYEAR = :FY AND %3 = :ST")
                        .arg(QString::fromLatin1(kNewSerials), work, kState),
                    key);
            db.exec(QStringLiteral("UPDATE %1 SET LAST_SERIAL = :L WHERE FINYEAR = :FY AND STATECD = :ST").arg(run.own("GST_INVOICE_SERIAL")),
                    {{QStringLiteral("FY"), year}, {QStringLiteral("ST"), state}, {QStringLiteral("L"), base + count}});
            spans.push_back({year, state, base + 1, base + count});
        }
        ddl::createTempIndex(db, QString::fromLatin1(kNewSerials) + QStringLiteral("_IX"), QString::fromLatin1(kNewSerials),
                             {QStringLiteral("ITEMNO")});
        db.exec(QStringLiteral("UPDATE %1 AS S SET GSTNO = (SELECT N.GSTNO FROM %2 N WHERE N.ITEMNO = S.ITEMNO), NEWNO = 2"
                               " WHERE S.GSTBILLNO IS NULL")
                    .arg(work, QString::fromLatin1(kNewSerials)));
        db.exec(QStringLiteral("UPDATE %1 AS S SET GSTBILLNO = %2 WHERE S.NEWNO = 2")
                    .arg(work, gstInvoiceNumberSql(prefix, QStringLiteral("S.DEALING_STATECD"), QStringLiteral("S.TDATE"),
                                                   QStringLiteral("S.GSTNO"))),
                binds);
        checkNewNumbers(run, work, prefix, binds);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (FINYEAR, STATECD, GSTBILLNO, SERIAL, SERIES, CODE, TDATE, ITEMREF)"
                           " SELECT S.FINYEAR, %3, S.GSTBILLNO, S.GSTNO, :SER, S.CODE, S.TDATE, S.ITEMREF FROM %2 S"
                           " WHERE S.NEWNO IN (1, 2)")
                .arg(register_, work, kState),
            ser);

    const auto counts = db.first(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN NEWNO = 2 THEN 1 ELSE 0 END) FROM %1").arg(work));
    const qint64 numbered = counts ? counts->i64(1) : 0;
    run.issued.numbered += numbered;
    run.issued.kept += (counts ? counts->i64(0) : 0) - numbered;
    for (const Span& sp : spans) {
        const auto ends = db.rows(QStringLiteral("SELECT S.GSTBILLNO FROM %1 S WHERE S.NEWNO = 2 AND S.FINYEAR = :FY AND %2 = :ST"
                                                 " AND S.GSTNO IN (:A, :B) ORDER BY S.GSTNO")
                                      .arg(work, kState),
                                  {{QStringLiteral("FY"), sp.year}, {QStringLiteral("ST"), sp.state},
                                   {QStringLiteral("A"), sp.first}, {QStringLiteral("B"), sp.last}});
        if (ends.empty()) continue;
        run.issued.ranges << (ends.size() == 1 ? ends.front().text(0)
                                               : ends.front().text(0) + QStringLiteral(" to ") + ends.back().text(0));
    }
}

}  // namespace tamvex::gst
