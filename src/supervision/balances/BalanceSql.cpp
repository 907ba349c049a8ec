#include "supervision/balances/BalanceSql.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"
#include "supervision/BalanceOptions.h"

namespace tamvex::balance {

const char* const kExchColumns[kExchCount] = {"NSEBAL", "BSEBAL", "MCXBAL", "MCXCOMBAL", "NCDEXBAL", "NMCEBAL", "ICEXBAL"};
const char* const kLedgerTable = "DRCR_LEDGER";
const char* const kRealVoucherTable = "DRCR_REAL_VOUCHERS";
const char* const kClientsTable = "DRCR_CLIENTS";
const QStringList kMarginScrips = {QStringLiteral("F&OMAR"), QStringLiteral("F&OMT"), QStringLiteral("CDSMAR"),
                                   QStringLiteral("SLBMAR")};

namespace {

// Column names of a part (a UNION ALL member), in the order of kExchColumns.
const char* const kPartColumns[kExchCount] = {"NSE", "BSE", "MCX", "MCXCOM", "NCDEX", "NMCE", "ICEX"};

QString quotedList(const QStringList& values)
{
    QStringList q;
    for (const QString& v : values) q << QLatin1Char('\'') + v + QLatin1Char('\'');  // program constants only
    return q.join(QStringLiteral(", "));
}

// The split rule on the grouped ledger rows of kLedgerTable's source: S1 is the settlement
// class ('N' for N, F or none, 'B' for B or X, 'O' otherwise).
QString splitGrouped(Exch column)
{
    switch (column) {
    case NSE: return QStringLiteral("S1 = 'N' AND (EXCHANGE IS NULL OR EXCHANGE LIKE 'N%')");
    case BSE: return QStringLiteral("(S1 = 'B' OR EXCHANGE = 'BSE')");
    case MCX: return QStringLiteral("SEGMENT IN ('MCX', 'MCX-SX')");
    case MCXCOM: return QStringLiteral("SEGMENT LIKE 'MCXCO%'");
    case NCDEX: return QStringLiteral("SEGMENT LIKE 'NCDEX%'");
    case NMCE: return QStringLiteral("SEGMENT LIKE 'NMCE%'");
    case ICEX: return QStringLiteral("SEGMENT LIKE 'ICEX%'");
    case kExchCount: break;
    }
    return {};
}

QString figure(const QString& set, const char* column) { return set + QLatin1Char('_') + QLatin1String(column); }

}  // namespace

QStringList balanceColumns()
{
    QStringList c = {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("BAL"), QStringLiteral("CASHBAL")};
    for (const char* e : kExchColumns) c << QLatin1String(e);
    return c;
}

QStringList comBalanceColumns()
{
    return {QStringLiteral("WDATE"),   QStringLiteral("CODE"),    QStringLiteral("BAL"),     QStringLiteral("CASHBAL"),
            QStringLiteral("MCXBAL"),  QStringLiteral("NCDEXBAL"), QStringLiteral("NMCEBAL"), QStringLiteral("ICEXBAL")};
}

QString amount(const QString& b) { return QStringLiteral("NVL(%1.CREDIT, 0) - NVL(%1.DEBIT, 0)").arg(b); }

QString bankVoucher(const QString& b) { return QStringLiteral("(%1.BILLNO LIKE 'BPV%' OR %1.BILLNO LIKE 'BRV%')").arg(b); }

QString notBankVoucher(const QString& b)
{
    return QStringLiteral("NVL(%1.BILLNO, 'A') NOT LIKE 'BPV%' AND NVL(%1.BILLNO, 'A') NOT LIKE 'BRV%'").arg(b);
}

QString scripNotIn(const QString& b, const QStringList& codes)
{
    return QStringLiteral("(%1.SCRIPCD IS NULL OR %1.SCRIPCD NOT IN (%2))").arg(b, quotedList(codes));
}

QString split(Exch column, const QString& b)
{
    switch (column) {
    case NSE:
        return QStringLiteral("(%1.SETTNO IS NULL OR %1.SETTNO LIKE 'N%' OR %1.SETTNO LIKE 'F%')"
                              " AND (%1.EXCHANGE IS NULL OR %1.EXCHANGE LIKE 'N%')")
            .arg(b);
    case BSE: return QStringLiteral("(%1.SETTNO LIKE 'B%' OR %1.SETTNO LIKE 'X%' OR %1.EXCHANGE = 'BSE')").arg(b);
    case MCX: return QStringLiteral("%1.SEGMENT IN ('MCX', 'MCX-SX')").arg(b);
    case MCXCOM: return QStringLiteral("%1.SEGMENT LIKE 'MCXCO%'").arg(b);
    case NCDEX: return QStringLiteral("%1.SEGMENT LIKE 'NCDEX%'").arg(b);
    case NMCE: return QStringLiteral("%1.SEGMENT LIKE 'NMCE%'").arg(b);
    case ICEX: return QStringLiteral("%1.SEGMENT LIKE 'ICEX%'").arg(b);
    case kExchCount: break;
    }
    return {};
}

std::array<QString, kExchCount> splitColumns(const QString& b, unsigned columns)
{
    std::array<QString, kExchCount> out;
    for (int i = 0; i < kExchCount; ++i)
        if (columns & bit(Exch(i))) out[size_t(i)] = split(Exch(i), b);
    return out;
}

// ---- Context ----

Context::Context(Session& session, const BalanceOptions& options) : session_(session), options_(options)
{
    if (!options.asOnDate.isValid()) throw DbError(QStringLiteral("Invalid As On Date"));
    binds_.push_back({QStringLiteral("ASON"), options.asOnDate});
    // Each entry between commas is one code, blanks included; an empty entry names none.
    for (const QString& code : options.proClient.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        binds_.push_back({QStringLiteral("PRO%1").arg(proCodes_.size()), code});
        proCodes_ << code;
    }
}

Db& Context::db() const { return session_.db(); }

RowReplace calcReplace(const Context& ctx)
{
    return RowReplace(ctx.session(), {QStringLiteral("Calc"), runDateText(ctx.options().asOnDate)});
}

QString Context::t(const QString& table) const { return session_.table(table); }

QString Context::at(const QString& table, const QString& link, const QString& owner) const
{
    return session_.table(table, link, owner);
}

QString Context::clientScope(const QString& a) const
{
    return QStringLiteral("%1.GROUPCODE = 'Sundry Debtors/Creditors' AND %1.GROUPCODE = %1.GROUPLEVEL1"
                          " AND %1.GROUPLEVEL3 IS NULL AND %1.PAR_NAME NOT LIKE 'DM-%'"
                          " AND %1.PAR_NAME NOT LIKE 'SM-%' AND %1.PAR_NAME NOT LIKE 'AP-%'"
                          " AND %1.PAR_NAME NOT LIKE 'SB-%'")
        .arg(a);
}

QString Context::proCodeList() const
{
    QStringList names;
    for (int i = 0; i < proCodes_.size(); ++i) names << QStringLiteral(":PRO%1").arg(i);
    return names.join(QStringLiteral(", "));
}

QString Context::filters(const QString& a, unsigned which) const
{
    QString out;
    if ((which & ProCodes) && !proCodes_.isEmpty())
        out += QStringLiteral(" AND %1.PAR_CODE NOT IN (%2)").arg(a, proCodeList());
    if ((which & PanNo) && options_.panMandatory) out += QStringLiteral(" AND %1.ITAXNO IS NOT NULL").arg(a);
    if ((which & MobileNo) && options_.mobileMandatory) out += QStringLiteral(" AND %1.MOBILENOS IS NOT NULL").arg(a);
    if ((which & EmailNo) && options_.emailMandatory) out += QStringLiteral(" AND %1.EMAILNO IS NOT NULL").arg(a);
    if ((which & NoTmBranch) && !options_.includeTmCode)
        out += QStringLiteral(" AND NVL(%1.BRANCHIND, 'HO') NOT LIKE 'TM%' AND NVL(%1.PAR_NAME, 'A') NOT LIKE '%VANDU%'")
                   .arg(a);
    const QString master = t(QStringLiteral("PARTYMST"));
    if ((which & NotClosed) && session_.gInclClosed == QLatin1String("N"))
        out += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %2 ZC WHERE ZC.PAR_CODE = %1.PAR_CODE"
                              " AND NVL(ZC.ACSTATUS, 'Enable') = 'Closed' AND NVL(ZC.ACSTATUSDATE, ZC.INTRODATE) <= :ASON)")
                   .arg(a, master);
    if ((which & NoCustodian) && session_.gIgnCustCode == QLatin1String("Y"))
        out += QStringLiteral(" AND EXISTS (SELECT 1 FROM %2 ZP WHERE ZP.PAR_CODE = %1.PAR_CODE)"
                              " AND NOT EXISTS (SELECT 1 FROM %2 ZQ WHERE ZQ.PAR_CODE = %1.PAR_CODE AND ZQ.CPCODE IS NOT NULL)")
                   .arg(a, master);
    if ((which & NotDisabled) && options_.ignDisCode == QLatin1String("Y"))
        out += QStringLiteral(" AND NVL(%1.ACSTATUS, 'Enable') <> 'Disabled'").arg(a);
    return out;
}

QString Context::exclusionJoin(const QString& a, unsigned which, const QString& alias) const
{
    if (!which) return {};
    const QString master = t(QStringLiteral("PARTYMST"));
    QStringList sets;
    auto add = [&](unsigned flag, const char* column) {
        if (which & flag)
            sets << QStringLiteral("SELECT %1 AS XCODE FROM %2 WHERE %1 IS NOT NULL").arg(QLatin1String(column), master);
    };
    add(NotMarginAccount, "MARGINACCOUNT");
    add(NotFoLink, "FOLINKCODE");
    add(NotMgnCode, "MGNCODE");
    return QStringLiteral(" LEFT JOIN (%1) %2 ON %2.XCODE = %3.PAR_CODE").arg(sets.join(QStringLiteral(" UNION ")), alias, a);
}

QString Context::exclusionWhere(unsigned which, const QString& alias) const
{
    return which ? QStringLiteral(" AND %1.XCODE IS NULL").arg(alias) : QString();
}

QString Context::realByDate(const QString& b, const QString& ledger, bool ownRealDate) const
{
    if (ownRealDate) return QStringLiteral("%1.REALDATE <= :ASON").arg(b);
    if (db().engine() == Engine::Sqlite) {
        // The same rows without a second read of the ledger: a bank row real by its own date
        // is one of its voucher's (all three keys set), the others look their voucher up in
        // PARTYTRN_IX2 (WDATE, BILLNO); "+" keeps the planner off the CONTROLNO index.
        return QStringLiteral("((%1.REALDATE <= :ASON AND %1.WDATE IS NOT NULL AND %1.CONTROLNO IS NOT NULL)"
                              " OR EXISTS (SELECT 1 FROM %2 V WHERE V.WDATE = %1.WDATE AND V.BILLNO = %1.BILLNO"
                              " AND +V.CONTROLNO = %1.CONTROLNO AND %3 AND V.REALDATE <= :ASON))")
            .arg(b, ledger, bankVoucher(QStringLiteral("V")));
    }
    return QStringLiteral("(%1.WDATE, %1.BILLNO, %1.CONTROLNO) IN (SELECT V.WDATE, V.BILLNO, V.CONTROLNO FROM %2"
                          " WHERE %3 AND V.REALDATE <= :ASON)")
        .arg(b, scanned(ledger, QStringLiteral("V")), bankVoucher(QStringLiteral("V")));
}

QString Context::scanned(const QString& table, const QString& alias) const
{
    return table + QLatin1Char(' ') + alias + dialect::fullScan(db().engine());
}

namespace {

// The class columns of a ledger row B: S1 (settlement class: 'N' for N, F or none, 'B' for
// B or X, 'O' otherwise), EXCHANGE, SEGMENT, SC (the margin scrip code, NULL for any other)
// and the amount.
QString classifiedRows(const QString& from, const QString& more, const QString& where)
{
    return QStringLiteral("SELECT B.PARTY_CD,"
                          " CASE WHEN B.SETTNO IS NULL OR B.SETTNO LIKE 'N%' OR B.SETTNO LIKE 'F%' THEN 'N'"
                          " WHEN B.SETTNO LIKE 'B%' OR B.SETTNO LIKE 'X%' THEN 'B' ELSE 'O' END AS S1,"
                          " B.EXCHANGE, B.SEGMENT, CASE WHEN B.SCRIPCD IN (%1) THEN B.SCRIPCD END AS SC%2, %3 AS AMT"
                          " FROM %4 WHERE %5")
        .arg(quotedList(kMarginScrips), more, amount(QStringLiteral("B")), from, where);
}

// Rows summed per account and class, then one row per account with each set's figures.
QString figuresSelect(const QString& rows, const QString& keys, const std::vector<FigureSet>& sets, bool posted)
{
    QStringList figures;
    if (posted) figures << QStringLiteral("SUM(CNT) AS POSTED_CNT");
    for (const FigureSet& s : sets) {
        const QString when = s.rows.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("(%1)").arg(s.rows);
        figures << QStringLiteral("SUM(CASE WHEN %1 THEN AMT ELSE 0 END) AS %2").arg(when, figure(s.name, "BAL"));
        for (int i = 0; i < kExchCount; ++i)
            if (s.columns & bit(Exch(i)))
                figures << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN AMT ELSE 0 END) AS %3")
                               .arg(when, splitGrouped(Exch(i)), figure(s.name, kExchColumns[i]));
        figures << QStringLiteral("SUM(CASE WHEN %1 THEN CNT ELSE 0 END) AS %2").arg(when, figure(s.name, "CNT"));
    }
    return QStringLiteral("SELECT PARTY_CD, %1 FROM (SELECT %2, SUM(AMT) AS AMT, COUNT(*) AS CNT FROM (%3) R GROUP BY %2) G"
                          " GROUP BY PARTY_CD")
        .arg(figures.join(QStringLiteral(", ")), keys, rows);
}

}  // namespace

void Context::fillTemp(const QString& table, const QString& select)
{
    Db& d = db();
    ddl::dropTempTable(d, table);
    ddl::createTempTableAs(d, table, select, binds_);
    // The parts join it to the client master: let the planner know its size.
    d.exec(QStringLiteral("ANALYZE ") + Ident(table));
}

void Context::buildLedgerFigures(const std::vector<FigureSet>& sets, bool bankClass, bool razorpayClass)
{
    QString keys = QStringLiteral("PARTY_CD, S1, EXCHANGE, SEGMENT, SC");
    QString more;
    if (bankClass) {
        keys += QStringLiteral(", BK");
        more += QStringLiteral(", CASE WHEN %1 THEN 1 ELSE 0 END AS BK").arg(bankVoucher(QStringLiteral("B")));
    }
    if (razorpayClass) {
        keys += QStringLiteral(", JX");
        more += QStringLiteral(", CASE WHEN NVL(B.TR_DATE, B.WDATE) = :ASON AND B.NARR LIKE 'RAZORPAY%'"
                               " THEN 1 ELSE 0 END AS JX");
    }
    const QString rows = classifiedRows(scanned(t(QStringLiteral("PARTYTRN")), QStringLiteral("B")), more,
                                        QStringLiteral("B.WDATE <= :ASON"));
    fillTemp(QLatin1String(kLedgerTable), figuresSelect(rows, keys, sets, true));
}

void Context::buildRealVoucherFigures(const FigureSet& set, bool ownRealDate)
{
    const QString ledger = t(QStringLiteral("PARTYTRN"));
    const QString real = realByDate(QStringLiteral("B"), ledger, ownRealDate);
    const QString rows = classifiedRows(scanned(ledger, QStringLiteral("B")), {},
                                        bankVoucher(QStringLiteral("B")) + QStringLiteral(" AND ") + real);
    fillTemp(QLatin1String(kRealVoucherTable),
             figuresSelect(rows, QStringLiteral("PARTY_CD, S1, EXCHANGE, SEGMENT, SC"), {set}, false));
}

void Context::buildClients()
{
    const QString master = t(QStringLiteral("PARTYMST"));
    QString flags, joins;
    for (const auto& [flag, column] : {std::pair{"XM", "MARGINACCOUNT"}, std::pair{"XF", "FOLINKCODE"}, std::pair{"XG", "MGNCODE"}}) {
        flags += QStringLiteral(", CASE WHEN %1.XCODE IS NULL THEN 0 ELSE 1 END AS %1").arg(QLatin1String(flag));
        joins += QStringLiteral(" LEFT JOIN (SELECT DISTINCT %2 AS XCODE FROM %3 WHERE %2 IS NOT NULL) %1 ON %1.XCODE = A.PAR_CODE")
                     .arg(QLatin1String(flag), QLatin1String(column), master);
    }
    const QString scope = clientScope(QStringLiteral("A"));
    fillTemp(QLatin1String(kClientsTable),
             QStringLiteral("SELECT A.PAR_CODE, A.MARGINACCOUNT, A.FOLINKCODE, A.MGNCODE, A.COLLCODE, A.FODAILYMARGINCODE,"
                            " A.BSEOPBAL, A.BSEFOOPBAL%1 FROM %2 A%3 WHERE %4%5")
                 .arg(flags, master, joins, scope, filters(QStringLiteral("A"), kAllFilters)));
    clients_ = true;
}

QString Context::exclusionFlags(const QString& a, unsigned which)
{
    QString out;
    if (which & NotMarginAccount) out += QStringLiteral(" AND %1.XM = 0").arg(a);
    if (which & NotFoLink) out += QStringLiteral(" AND %1.XF = 0").arg(a);
    if (which & NotMgnCode) out += QStringLiteral(" AND %1.XG = 0").arg(a);
    return out;
}

void Context::dropLedgerFigures()
{
    ddl::dropTempTable(db(), QLatin1String(kLedgerTable));
    ddl::dropTempTable(db(), QLatin1String(kRealVoucherTable));
    ddl::dropTempTable(db(), QLatin1String(kClientsTable));
    clients_ = false;
}

// ---- parts ----

QString Part::text() const
{
    QString s = QStringLiteral("SELECT %1 AS CODE, %2 AS BAL, %3 AS CASH").arg(code, bal, cash);
    for (int i = 0; i < kExchCount; ++i) {
        const QString& e = exch[size_t(i)];
        s += QStringLiteral(", %1 AS %2").arg(e.isEmpty() ? QStringLiteral("0") : e, QLatin1String(kPartColumns[i]));
    }
    return s + QLatin1Char(' ') + from;
}

Part viaFigures(const Context& ctx, const ViaFigures& v)
{
    const QString f = v.figures;
    auto value = [&](const char* column) {
        const QString c = QStringLiteral("P.") + figure(f, column);
        return v.outer ? QStringLiteral("NVL(%1, 0)").arg(c) : c;
    };
    Part p;
    p.bal = value("BAL");
    if (v.cash) p.cash = p.bal;
    for (int i = 0; i < kExchCount; ++i)
        if (v.columns & bit(Exch(i))) p.exch[size_t(i)] = value(kExchColumns[i]);
    // Outer: a client with no ledger row up to the date still counts (with zeros).
    const QString rows = v.outer ? QStringLiteral(" AND (NVL(P.POSTED_CNT, 0) = 0 OR P.%1 > 0)").arg(figure(f, "CNT"))
                                 : QStringLiteral(" AND P.%1 > 0").arg(figure(f, "CNT"));
    const QString join = QStringLiteral("%1 %2 P ON P.PARTY_CD = A.%3")
                             .arg(v.outer ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"), Ident(v.table), Ident(v.account));
    if (ctx.hasClients() && v.filters == kAllFilters && v.scope.isEmpty()) {
        p.from = QStringLiteral("FROM %1 A %2 WHERE A.PAR_CODE IS NOT NULL%3%4%5")
                     .arg(QLatin1String(kClientsTable), join, Context::exclusionFlags(QStringLiteral("A"), v.exclusions), rows, v.where);
        return p;
    }
    p.from = QStringLiteral("FROM %1 A %2%3 WHERE %4%5%6%7%8")
                 .arg(ctx.t(QStringLiteral("PARTYMST")), join, ctx.exclusionJoin(QStringLiteral("A"), v.exclusions, QStringLiteral("X")),
                      v.scope.isEmpty() ? ctx.clientScope(QStringLiteral("A")) : v.scope,
                      ctx.filters(QStringLiteral("A"), v.filters), ctx.exclusionWhere(v.exclusions, QStringLiteral("X")),
                      rows, v.where);
    return p;
}

Part direct(const Context&, const Direct& d)
{
    const QString amt = amount(QStringLiteral("B"));
    Part p;
    p.code = d.code;
    p.bal = QStringLiteral("SUM(%1)").arg(amt);
    if (d.cash) p.cash = p.bal;
    for (int i = 0; i < kExchCount; ++i) {
        const QString& when = d.exch[size_t(i)];
        if (!when.isEmpty()) p.exch[size_t(i)] = QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, amt);
    }
    p.from = QStringLiteral("%1 WHERE %2 GROUP BY %3").arg(d.from, d.where, d.code);
    return p;
}

namespace {

// ROUND(SUM(<from>.<part column>), 2) AS <column> for each amount column asked for.
QString sums(const QStringList& columns, const QString& from)
{
    QStringList out;
    for (const QString& c : columns) {
        QString part;
        if (c == QLatin1String("BAL")) part = QStringLiteral("BAL");
        else if (c == QLatin1String("CASHBAL")) part = QStringLiteral("CASH");
        for (int i = 0; i < kExchCount; ++i)
            if (c == QLatin1String(kExchColumns[i])) part = QLatin1String(kPartColumns[i]);
        if (part.isEmpty()) throw DbError(QStringLiteral("Unknown balance column %1").arg(c));
        out << QStringLiteral("ROUND(SUM(%1.%2), 2) AS %3").arg(from, part, c);
    }
    return out.join(QStringLiteral(", "));
}

const char* const kPartsTable = "DRCR_PARTS";

void replaceFromScratch(Context& ctx, const QString& target, const QString& scratch, const QStringList& columns)
{
    Db& db = ctx.db();
    const QString cols = columns.join(QStringLiteral(", "));
    Transaction tx(db);
    calcReplace(ctx).replaceDate(ctx.t(target), QStringLiteral("WDATE"), ctx.options().asOnDate);
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(ctx.t(target), cols, Ident(scratch)));
    tx.commit();
}

}  // namespace

QString collection(const std::vector<Part>& parts, const QStringList& columns)
{
    QStringList texts;
    for (const Part& p : parts) texts << p.text();
    return QStringLiteral("SELECT :ASON AS WDATE, U.CODE AS CODE, %1 FROM (%2) U GROUP BY U.CODE")
        .arg(sums(columns, QStringLiteral("U")), texts.join(QStringLiteral(" UNION ALL ")));
}

void replaceDate(Context& ctx, const QString& target, const QString& scratch, const QString& collection,
                 const QStringList& columns)
{
    Db& db = ctx.db();
    ddl::dropTempTable(db, scratch);
    ddl::createTempTableAs(db, scratch, collection, ctx.binds());
    replaceFromScratch(ctx, target, scratch, columns);
}

void replaceDate(Context& ctx, const QString& target, const QString& scratch, const std::vector<Part>& parts,
                 const QStringList& columns)
{
    // Part by part into a work table (small statements plan and compile fast), then
    // summed per code into the scratch table.
    Db& db = ctx.db();
    const QString work = QLatin1String(kPartsTable);
    QString layout = QStringLiteral("CODE VARCHAR2(20), BAL NUMBER, CASH NUMBER");
    QString names = QStringLiteral("CODE, BAL, CASH");
    for (const char* c : kPartColumns) {
        layout += QStringLiteral(", %1 NUMBER").arg(QLatin1String(c));
        names += QStringLiteral(", ") + QLatin1String(c);
    }
    ddl::dropTempTable(db, work);
    ddl::createTempTable(db, work, layout);
    for (const Part& p : parts) db.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(work, names, p.text()), ctx.binds());
    ddl::dropTempTable(db, scratch);
    ddl::createTempTableAs(db, scratch,
                           QStringLiteral("SELECT :ASON AS WDATE, W.CODE AS CODE, %1 FROM %2 W GROUP BY W.CODE")
                               .arg(sums(columns.mid(2), QStringLiteral("W")), work),
                           ctx.binds());
    ddl::dropTempTable(db, work);
    replaceFromScratch(ctx, target, scratch, columns);
}

// ---- commodity mode ----

void buildComFigures(Context& ctx, const ComFigureOptions& options)
{
    Db& db = ctx.db();
    // Row classes: BK a bank voucher, RV a bank voucher row real by the date (read a second
    // time, whatever its posting date), XS a margin scrip code, PB counted by posting date.
    const QString amt = amount(QStringLiteral("B"));
    const QString bank = bankVoucher(QStringLiteral("B"));
    const QString ledger = ctx.t(QStringLiteral("PARTYTRN"));
    QString more;
    if (options.withoutMarginScrips) {
        more += QStringLiteral(", CASE WHEN %1 THEN 0 ELSE 1 END AS XS")
                    .arg(scripNotIn(QStringLiteral("B"), {QStringLiteral("F&OMAR"), QStringLiteral("F&OMT"), QStringLiteral("CDSMAR")}));
        more += options.postedBank.isEmpty() ? QStringLiteral(", 0 AS PB")
                                             : QStringLiteral(", CASE WHEN %1 AND B.WDATE <= :ASON AND (%2) THEN 1 ELSE 0 END AS PB")
                                                   .arg(bank, options.postedBank);
    }
    const QString rows =
        QStringLiteral("SELECT B.PARTY_CD, B.EXCHANGE, CASE WHEN %1 THEN 1 ELSE 0 END AS BK, 0 AS RV%5, %2 AS AMT FROM %3"
                       " WHERE B.WDATE <= :ASON AND B.EXCHANGE IS NOT NULL"
                       " UNION ALL SELECT B.PARTY_CD, B.EXCHANGE, 1 AS BK, 1 AS RV%5, %2 AS AMT FROM %3"
                       " WHERE B.EXCHANGE IS NOT NULL AND %1 AND %4")
            .arg(bank, amt, ctx.scanned(ledger, QStringLiteral("B")), ctx.realByDate(QStringLiteral("B"), ledger, false), more);
    QStringList sets = {QStringLiteral("ALL:RV = 0"), QStringLiteral("NB:RV = 0 AND BK = 0"), QStringLiteral("RV:RV = 1")};
    if (options.withoutMarginScrips)
        sets << QStringLiteral("XALL:RV = 0 AND XS = 0") << QStringLiteral("XNB:RV = 0 AND BK = 0 AND XS = 0")
             << QStringLiteral("XRV:RV = 1 AND XS = 0 AND PB = 0") << QStringLiteral("XPB:RV = 0 AND PB = 1 AND XS = 0");
    QStringList figures;
    for (const QString& set : sets) {
        const QString name = set.section(QLatin1Char(':'), 0, 0), when = set.section(QLatin1Char(':'), 1);
        figures << QStringLiteral("SUM(CASE WHEN %1 THEN AMT ELSE 0 END) AS %2_BAL, SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS %2_CNT")
                       .arg(when, name);
    }
    Binds binds = ctx.binds();
    binds.insert(binds.end(), options.binds.begin(), options.binds.end());
    ddl::dropTempTable(db, QLatin1String(kLedgerTable));
    ddl::createTempTableAs(db, QLatin1String(kLedgerTable),
                           QStringLiteral("SELECT PARTY_CD, EXCHANGE, %1 FROM (%2) R GROUP BY PARTY_CD, EXCHANGE")
                               .arg(figures.join(QStringLiteral(", ")), rows),
                           binds);
    db.exec(QStringLiteral("ANALYZE ") + QLatin1String(kLedgerTable));
}

Part ComParts::own(const char* figureSet, bool exceptFolded) const
{
    const QString f = QLatin1String(figureSet);
    QString join, where;
    if (exceptFolded) {
        join = QStringLiteral(" LEFT JOIN (SELECT CASHMARGINACCOUNTCODE AS XCODE FROM %1 WHERE CASHMARGINACCOUNTCODE IS NOT NULL"
                              " UNION SELECT FDRCODE AS XCODE FROM %2 WHERE FDRCODE IS NOT NULL) X ON X.XCODE = A.PAR_CODE")
                   .arg(ctx_.t(QStringLiteral("PARTYMST_FIXES")), ctx_.t(QStringLiteral("PARTYMST")));
        where = QStringLiteral(" AND X.XCODE IS NULL");
    }
    return part(QStringLiteral("NVL(Q.%1_BAL, 0)").arg(f), false,
                QStringLiteral("LEFT JOIN %1 Q ON Q.PARTY_CD = A.PAR_CODE AND Q.EXCHANGE = C.EXCHANGE%2")
                    .arg(QLatin1String(kLedgerTable), join),
                QStringLiteral(" AND (NVL(Q.ALL_CNT, 0) = 0 OR Q.%1_CNT > 0)").arg(f) + where);
}

Part ComParts::folded(const QString& account, const char* figureSet, const QString& where) const
{
    const QString f = QLatin1String(figureSet);
    return part(QStringLiteral("Q.%1_BAL").arg(f), true,
                QStringLiteral("JOIN %1 Q ON Q.PARTY_CD = %2 AND Q.EXCHANGE = C.EXCHANGE").arg(QLatin1String(kLedgerTable), account),
                QStringLiteral(" AND Q.%1_CNT > 0").arg(f) + where);
}

Part ComParts::ownRows(const char* figureSet) const
{
    const QString f = QLatin1String(figureSet);
    return part(QStringLiteral("Q.%1_BAL").arg(f), false,
                QStringLiteral("JOIN %1 Q ON Q.PARTY_CD = A.PAR_CODE AND Q.EXCHANGE = C.EXCHANGE").arg(QLatin1String(kLedgerTable)),
                QStringLiteral(" AND Q.%1_CNT > 0").arg(f));
}

Part ComParts::part(const QString& bal, bool cash, const QString& join, const QString& where) const
{
    Part p;
    p.bal = bal;
    if (cash) p.cash = bal;
    const std::pair<Exch, const char*> columns[] = {{MCX, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}};
    for (const auto& [column, exchange] : columns)
        p.exch[size_t(column)] = QStringLiteral("CASE WHEN C.EXCHANGE = '%1' THEN %2 ELSE 0 END").arg(QLatin1String(exchange), bal);
    p.from = QStringLiteral("FROM %1 A JOIN %2 C ON C.PARTY_CD = A.PAR_CODE %3 WHERE %4%5")
                 .arg(ctx_.t(QStringLiteral("PARTYMST")), ctx_.t(QStringLiteral("PARTYMST_FIXES")), join, conditions(), where);
    return p;
}

// The client conditions on A and its registration C.
QString ComParts::conditions() const
{
    QString c = ctx_.clientScope(QStringLiteral("A")) + ctx_.filters(QStringLiteral("A"), ProCodes | PanNo | MobileNo | EmailNo);
    if (ctx_.session().gInclClosed == QLatin1String("N")) c += QStringLiteral(" AND NVL(C.ENABLEFLAG, 'Enable') <> 'Closed'");
    if (!ctx_.options().includeTmCode) c += QStringLiteral(" AND NVL(A.BRANCHIND, 'HO') NOT LIKE 'TM%'");
    return c;
}

void replaceComMarginTables(Context& ctx)
{
    const ComParts com(ctx);
    const QString daily = QStringLiteral("C.DAILYMARGINACCOUNTCODE");
    const QString notOwn = QStringLiteral(" AND C.DAILYMARGINACCOUNTCODE <> A.PAR_CODE");

    // Every entry by its posting date.
    const std::vector<Part> posting = {com.own("ALL", true), com.folded(QStringLiteral("C.CASHMARGINACCOUNTCODE")),
                                       com.folded(daily, "ALL", notOwn), com.folded(QStringLiteral("A.FDRCODE"))};
    replaceDate(ctx, QStringLiteral("DRCRCODE_MARGIN"), QStringLiteral("DRCR_M_TEMP"), posting, comBalanceColumns());

    // The client's own bank vouchers by their clearing date.
    const std::vector<Part> clearing = {com.own("NB", false), com.ownRows("RV"), com.folded(QStringLiteral("A.FDRCODE")),
                                        com.folded(daily, "ALL", notOwn), com.folded(QStringLiteral("C.CASHMARGINACCOUNTCODE"))};
    replaceDate(ctx, QStringLiteral("DRCRCODE_REAL_MARGIN"), QStringLiteral("DRCR_TEMP"), clearing, comBalanceColumns());
}

}  // namespace tamvex::balance
