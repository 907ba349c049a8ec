#include "registers/security_register/SecurityRegisterQuery.h"

#include <QHash>
#include <optional>

#include "core/schema/work_tables/TempTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "core/valuation/RateDate.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::registers {

namespace {

// A client list longer than this goes into a work table instead of binds.
constexpr int kBoundClients = 500;
// The sort of the whole firm's register stays in memory (PostgreSQL's work_mem).
constexpr int kRegisterSortMb = 256;

const TempTable kRegisterClients{"SECREG_CLIENTS", "CODE VARCHAR2(30)", {{"SECREG_CLIENTS_IX1", "CODE"}}};

// One branch of the union: its ledger, its client column and how it reads.
struct Branch {
    enum Kind { Ledger, FoLedger, Deposit };
    Kind kind;
    QString table;   // qualified
    QString client;  // D.CLIENTCD or D.CLIENTTO
    QString trxType; // "C", "B"; empty for deposits
};

class Builder {
public:
    Builder(Session& session, const SecurityRegisterOptions& o) : s_(session), o_(o) {}

    SecurityRegisterStatement build()
    {
        SecurityRegisterStatement out;
        act_ = registerActivityWindow(s_, o_.from, o_.to);
        out.activity = act_;
        binds_.push_back({QStringLiteral("FDATE"), o_.from});
        binds_.push_back({QStringLiteral("TDATE"), o_.to});
        prepareClients();

        QStringList parts;
        const bool openings = o_.dates == RegisterDates::Posting && !o_.ignoreOpening;
        if (o_.selection == RegisterSelection::Capital) {
            const Branch capital{Branch::Ledger, s_.table(QStringLiteral("DEMATLGR")), QStringLiteral("D.CLIENTCD"),
                                 QStringLiteral("C")};
            parts << movements(capital);
            if (openings) parts << opening(capital);
            if (o_.newDematSystem && o_.dematNew)
                parts << movements({Branch::Ledger, capital.table, QStringLiteral("D.CLIENTTO"), QStringLiteral("B")});
            if (o_.foLedger) {
                const Branch fo{Branch::FoLedger, s_.table(QStringLiteral("DEMATLGR_FO")), QStringLiteral("D.CLIENTTO"),
                                QStringLiteral("B")};
                parts << movements(fo);
                if (openings) parts << opening(fo);
            }
        } else {
            const Branch deposit{Branch::Deposit, s_.table(QStringLiteral("SECURITYDEPOSIT")), QStringLiteral("D.CLIENTCD"), {}};
            parts << movements(deposit) << opening(deposit);
        }

        // The period is a constant the rows get in C++, so the statement carries only what
        // varies; the valuation's rates are the scrip's, read once per scrip beside it.
        if (o_.valuation) {
            QString nse = o_.nseSettlement, bse = o_.bseSettlement;
            if (nse.isEmpty() && bse.isEmpty()) {
                const QString calendar = s_.table(QStringLiteral("SETTFILE"));
                nse = settlementStartingOn(s_.db(), calendar, QStringLiteral("NG"), o_.to);
                bse = settlementStartingOn(s_.db(), calendar, QStringLiteral("BG"), o_.to);
            }
            valuation::ScripRates r;
            r.rateFile = QStringLiteral("SYSADM.RATEFILE");
            r.clgRate = QStringLiteral("SYSADM.CLGRATE");
            r.key = valuation::RateKey::ofSettlements(nse, bse);
            r.bind = QStringLiteral("REGRATE");
            valuation::addRateBinds(r, out.rateBinds);
            out.ratesSql = QStringLiteral("SELECT S.SH_CODE, %1 AS Rate, %2 AS VAR FROM %3 S%4 WHERE S.SH_CODE IS NOT NULL")
                               .arg(valuation::price(r), valuation::haircut(r, valuation::Haircut::RateVar),
                                    s_.table(QStringLiteral("SHAREMST")), valuation::rateJoins(r, QStringLiteral("S.SH_CODE")));
        }
        // One movement branch and its opening never tie (slno differs), so the union is ordered
        // by its own columns: SQLite sorts each branch and merges them rather than sorting the
        // whole union. The rows of several movement branches may be equal in every key: one
        // sort of the whole union keeps the order such rows have always come in.
        static const QStringList keys{QStringLiteral("clientcd NULLS LAST"), QStringLiteral("SH_NAME NULLS LAST"),
                                      QStringLiteral("slno"), QStringLiteral("DDATE NULLS LAST"),
                                      QStringLiteral("SETTNO NULLS LAST"), QStringLiteral("SCROLLNO NULLS LAST"),
                                      QStringLiteral("ACNO NULLS LAST"),
                                      // Rows alike in all of the above (a pool account's) come in one order on
                                      // every run, so their running balances do too.
                                      QStringLiteral("SCRIPCD NULLS LAST"), QStringLiteral("status NULLS LAST"),
                                      QStringLiteral("Debit NULLS LAST"), QStringLiteral("Credit NULLS LAST")};
        const QString unionSql = parts.join(QStringLiteral(" UNION ALL "));
        if (movementBranches_ == 1) {
            out.sql = unionSql + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
        } else {
            out.sql = QStringLiteral(
                          "SELECT U.slno, U.DDATE, U.SCRIPCD, U.SH_NAME, U.status, U.SETTNO, U.Debit, U.Credit, U.SCROLLNO,"
                          " U.ACNO, U.ISINCODE, U.clientdp, U.clientcd, U.par_name FROM (%1) U ORDER BY U.%2")
                          .arg(unionSql, keys.join(QStringLiteral(", U.")));
        }
        out.binds = std::move(binds_);
        return out;
    }

private:
    // The client list as binds, or in this connection's work table when it is long.
    void prepareClients()
    {
        if (o_.clients.isEmpty()) return;
        if (o_.clients.size() <= kBoundClients) {
            clientSet_ = list(QStringLiteral("CL"), o_.clients);
            return;
        }
        Db& db = s_.db();
        emptyTempTable(db, kRegisterClients);
        auto bulk = db.bulkInsert(QString::fromLatin1(kRegisterClients.name), {QStringLiteral("CODE")});
        for (const QString& code : o_.clients) bulk->add({code});
        bulk->finish();
        indexTempTable(db, kRegisterClients);
        clientSet_ = QStringLiteral("SELECT CODE FROM %1").arg(QString::fromLatin1(kRegisterClients.name));
    }

    // ":P0, :P1, ..." with the values bound.
    QString list(const QString& prefix, const QStringList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) {
            const QString name = prefix + QString::number(i);
            marks << QLatin1Char(':') + name;
            binds_.push_back({name, values[i]});
        }
        return marks.join(QStringLiteral(", "));
    }

    static QString prefixOf(RegisterExchange e) { return e == RegisterExchange::Nse ? QStringLiteral("N%") : QStringLiteral("B%"); }

    // The filters every branch takes (the settlement ones only where the ledger has one).
    QString filters(const Branch& b)
    {
        const QString client = b.client, scrip = QStringLiteral("D.SCRIPCD");
        const bool ledger = b.kind != Branch::Deposit;
        const QString delv = s_.table(QStringLiteral("DELV100"));
        QString w = QStringLiteral(" AND %1 NOT IN ('MKT', 'CMKT', 'CBSE', 'CNSE')").arg(client);
        const bool oneExchange = o_.exchange != RegisterExchange::Both;
        if (ledger && oneExchange && !s_.companyLike(QStringLiteral("KAVRO")))
            w += QStringLiteral(" AND D.SETTNO LIKE '%1'").arg(prefixOf(o_.exchange));
        if (o_.activeOnly) {
            w += QStringLiteral(" AND (%1 IN (SELECT A.CLIENTCD FROM %2 A WHERE A.DELVDATE BETWEEN :AFROM AND :ATO)"
                                " OR %1 IN (SELECT F.CLIENTID FROM %3 F WHERE F.BDATE BETWEEN :FDATE AND :TDATE))")
                     .arg(client, delv, s_.table(QStringLiteral("FOBILL")));
            needActivity();
        }
        if (ledger && !o_.activeOnly && !o_.includeDisabled)
            w += QStringLiteral(" AND (P.ACSTATUS IS NULL OR P.ACSTATUS <> 'Disabled')");
        if (o_.toDateOnly) {
            const QString sett = oneExchange ? QStringLiteral(" AND A.SETTNO LIKE '%1'").arg(prefixOf(o_.exchange)) : QString();
            w += QStringLiteral(" AND %1 IN (SELECT A.CLIENTCD FROM %2 A WHERE A.DELVDATE = :TDATE%3)").arg(client, delv, sett);
        } else if (oneExchange) {
            w += QStringLiteral(" AND %1 IN (SELECT A.CLIENTCD FROM %2 A WHERE A.DELVDATE BETWEEN :AFROM AND :ATO"
                                " AND A.SETTNO LIKE '%3')")
                     .arg(client, delv, prefixOf(o_.exchange));
            needActivity();
        }
        if (!clientSet_.isEmpty()) w += QStringLiteral(" AND %1 IN (%2)").arg(client, clientSet_);
        if (!o_.scrip.isEmpty()) {
            w += QStringLiteral(" AND %1 = :SCRIP").arg(scrip);
            bindOnce(QStringLiteral("SCRIP"), o_.scrip);
        }
        if (!o_.branch.isEmpty()) {
            w += QStringLiteral(" AND P.BRANCHIND = :BRANCH");
            bindOnce(QStringLiteral("BRANCH"), o_.branch);
        }
        if (!o_.ignoreClients.isEmpty()) {
            if (ignoreSet_.isEmpty()) ignoreSet_ = list(QStringLiteral("IG"), o_.ignoreClients);
            w += QStringLiteral(" AND %1 NOT IN (%2)").arg(client, ignoreSet_);
        }
        if (!o_.scrips.isEmpty()) {
            if (scripSet_.isEmpty()) scripSet_ = list(QStringLiteral("SC"), o_.scrips);
            w += QStringLiteral(" AND %1 IN (%2)").arg(scrip, scripSet_);
        }
        return w;
    }

    void needActivity()
    {
        bindOnce(QStringLiteral("AFROM"), act_.from);
        bindOnce(QStringLiteral("ATO"), act_.to);
    }
    void bindOnce(const QString& name, const QVariant& value)
    {
        for (const Bind& b : binds_)
            if (b.name == name) return;
        binds_.push_back({name, value});
    }

    QString from(const Branch& b) const
    {
        return QStringLiteral(" FROM %1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD JOIN %3 P ON P.PAR_CODE = %4")
            .arg(b.table, s_.table(QStringLiteral("SHAREMST")), s_.table(QStringLiteral("PARTYMST")), b.client);
    }

    QString kindFilter(const Branch& b) const
    {
        return b.kind == Branch::Deposit ? QStringLiteral("1 = 1") : QStringLiteral("D.TRXTYPE = '%1'").arg(b.trxType);
    }

    QString status(const Branch& b) const
    {
        if (b.kind == Branch::Deposit) return QStringLiteral("CASE WHEN D.DQTYCREDIT = 0 THEN 'Sale' ELSE 'Purchase' END");
        // The F&O ledger books the client on the other side: its columns read reversed.
        const QString in = b.kind == Branch::FoLedger ? QStringLiteral("D.DEBIT") : QStringLiteral("D.CREDIT");
        const QString out = b.kind == Branch::FoLedger ? QStringLiteral("D.CREDIT") : QStringLiteral("D.DEBIT");
        const QString received = o_.diffNarration ? QStringLiteral("Margin Received") : QStringLiteral("Received");
        const QString delivered = o_.diffNarration ? QStringLiteral("Margin Released") : QStringLiteral("Delivered");
        return QStringLiteral("CASE WHEN D.SCROLLDATE IS NULL THEN CASE WHEN %1 = 0 THEN 'Sale' ELSE 'Purchase' END"
                              " ELSE CASE WHEN %2 = 0 THEN '%3' ELSE '%4' END END")
            .arg(in, out, received, delivered);
    }

    QString movements(const Branch& b)
    {
        ++movementBranches_;
        QString date, period, debit, credit, settNo, scrollNo, acNo, dp;
        if (b.kind == Branch::Deposit) {
            date = QStringLiteral("D.TRXDATE");
            period = QStringLiteral("D.TRXDATE BETWEEN :FDATE AND :TDATE");
            debit = QStringLiteral("NVL(D.DQTYDEBIT, 0)");
            credit = QStringLiteral("NVL(D.DQTYCREDIT, 0)");
            settNo = QStringLiteral("NULL");
            scrollNo = QStringLiteral("D.REFNO");
            acNo = QStringLiteral("D.SEC_DPCLIENTID");
            dp = QStringLiteral("D.SEC_DPID");
        } else {
            date = QStringLiteral("D.DDATE");
            period = o_.dates == RegisterDates::Posting
                         ? QStringLiteral("D.DDATE BETWEEN :FDATE AND :TDATE")
                         : QStringLiteral("D.SETTNO IN (SELECT T.SETTNO FROM %1 T WHERE T.PERIODFROM BETWEEN :FDATE AND :TDATE)")
                               .arg(s_.table(QStringLiteral("SETTFILE")));
            const bool reversed = b.kind == Branch::FoLedger;
            debit = reversed ? QStringLiteral("NVL(D.CREDIT, 0)") : QStringLiteral("NVL(D.DEBIT, 0)");
            credit = reversed ? QStringLiteral("NVL(D.DEBIT, 0)") : QStringLiteral("NVL(D.CREDIT, 0)");
            settNo = QStringLiteral("D.SETTNO");
            scrollNo = QStringLiteral("D.SCROLLNO");
            acNo = QStringLiteral("D.ACNO");
            dp = QStringLiteral("D.CLIENTDP");
        }
        return QStringLiteral("SELECT '1' AS slno, %1 AS DDATE, D.SCRIPCD AS SCRIPCD,"
                              " S.SH_NAME AS SH_NAME, %2 AS status, %3 AS SETTNO, %4 AS Debit, %5 AS Credit, %6 AS SCROLLNO,"
                              " %7 AS ACNO, S.ISINCODE AS ISINCODE, %8 AS clientdp, %9 AS clientcd, P.PAR_NAME AS par_name")
                   .arg(date, status(b), settNo, debit, credit, scrollNo, acNo, dp, b.client) +
               from(b) + QStringLiteral(" WHERE %1 AND %2").arg(kindFilter(b), period) + filters(b);
    }

    // The balance brought forward: one row per client and scrip whose rows before the
    // period do not net to 0; the ledgers put the net on one side, deposits show both sums.
    QString opening(const Branch& b)
    {
        QString debit, credit, net, date;
        if (b.kind == Branch::Deposit) {
            date = QStringLiteral("D.TRXDATE");
            debit = QStringLiteral("SUM(NVL(D.DQTYDEBIT, 0))");
            credit = QStringLiteral("SUM(NVL(D.DQTYCREDIT, 0))");
            net = QStringLiteral("SUM(NVL(D.DQTYCREDIT, 0)) - SUM(NVL(D.DQTYDEBIT, 0))");
        } else {
            date = QStringLiteral("D.DDATE");
            net = b.kind == Branch::FoLedger ? QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))")
                                             : QStringLiteral("SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0))");
            debit = QStringLiteral("CASE WHEN %1 < 0 THEN -(%1) ELSE 0 END").arg(net);
            credit = QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(net);
        }
        return QStringLiteral("SELECT '0' AS slno, :FDATE AS DDATE, D.SCRIPCD AS SCRIPCD,"
                              " S.SH_NAME AS SH_NAME, 'Opening Bal.' AS status, NULL AS SETTNO, %1 AS Debit, %2 AS Credit,"
                              " NULL AS SCROLLNO, NULL AS ACNO, S.ISINCODE AS ISINCODE, NULL AS clientdp, %3 AS clientcd,"
                              " P.PAR_NAME AS par_name")
                   .arg(debit, credit, b.client) +
               from(b) + QStringLiteral(" WHERE %1 AND %2 < :FDATE").arg(kindFilter(b), date) + filters(b) +
               QStringLiteral(" GROUP BY %1, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE HAVING ROUND(%2, 3) <> 0")
                   .arg(b.client, net);
    }

    Session& s_;
    const SecurityRegisterOptions& o_;
    ActivityWindow act_;
    Binds binds_;
    QString clientSet_, ignoreSet_, scripSet_;
    int movementBranches_ = 0;
};

constexpr int kRegisterColumns = 14;

// A text column of a result read row by row: the string of its last value, made again only
// when the value's bytes change (the register's rows repeat a client's and a scrip's texts).
class SameText {
public:
    const QString& read(const Fields& f, int i)
    {
        if (f.isNull(i)) {
            if (state_ != Null) {
                state_ = Null;
                text_ = QString();
            }
            return text_;
        }
        const QByteArrayView v = f.utf8(i);
        if (state_ != Value || QByteArrayView(bytes_) != v) {
            state_ = Value;
            bytes_ = v.toByteArray();
            text_ = QString::fromUtf8(v);
        }
        return text_;
    }

private:
    enum { None, Null, Value } state_ = None;
    QByteArray bytes_;
    QString text_;
};

}  // namespace

ActivityWindow registerActivityWindow(Session& session, const QDate& from, const QDate& to)
{
    if (session.companyLike(QStringLiteral("TORVAN"))) return {from, to};
    const auto row = session.db().first(
        QStringLiteral("SELECT MIN(PERIODFROM) AS AFROM, MAX(PERIODFROM) AS ATO FROM %1"
                       " WHERE SETTNO LIKE 'NG%' AND PAYINDATE BETWEEN :F AND :T")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    if (!row || row->isNull(0) || row->isNull(1)) return {from, to};
    return {row->date(0), row->date(1)};
}

bool dematNewSystem(Session& session)
{
    const QVariant v = session.db().scalar(
        QStringLiteral("SELECT NVL(DEMAT_NEW, 'N') FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    return !v.isNull() && v.toString() != QLatin1String("N");
}

QStringList registerCodes(const QString& boxText)
{
    QStringList out;
    for (const QString& item : boxText.split(QLatin1Char(',')))
        if (!item.isEmpty()) out << item;
    return out;
}

SecurityRegisterStatement securityRegisterStatement(Session& session, const SecurityRegisterOptions& o)
{
    if (!o.from.isValid() || !o.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    return Builder(session, o).build();
}

void forEachSecurityRegisterRow(Session& session, const SecurityRegisterOptions& o,
                                const std::function<void(const SecurityRegisterRow&)>& visit)
{
    const SecurityRegisterStatement st = securityRegisterStatement(session, o);
    Db& db = session.db();
    // Every scrip of the share master with its rate and haircut: a few rows, looked up by
    // the register rows in memory rather than joined to each of them.
    struct Rate {
        double rate = 0, var = 0;
    };
    QHash<QString, Rate> rates;
    if (!st.ratesSql.isEmpty())
        for (const Row& r : db.rows(st.ratesSql, st.rateBinds)) rates.insert(r.text(0), {r.num(1), r.num(2)});
    // On PostgreSQL the sort's memory is set for this statement only, inside a transaction of
    // its own (SQLite's would take the data source's write lock for a read).
    std::optional<Transaction> tx;
    if (db.engine() == Engine::Postgres) tx.emplace(db);
    const SortedGrouping sorted(db, kRegisterSortMb);
    {  // read to its end before the settings go back
        Result r = db.query(st.sql, st.binds);
        SecurityRegisterRow out;
        out.FDate = o.from;
        out.TDate = o.to;
        out.INCLVAL = o.valuation ? QStringLiteral("Y") : QStringLiteral("N");
        // Read in place; a text like the one before it (client, scrip, name) keeps its string.
        SameText text[kRegisterColumns];
        while (r.step()) {
            const Fields& f = r.fields();
            out.slno = text[0].read(f, 0);
            out.DDATE = f.date(1);
            out.SCRIPCD = text[2].read(f, 2);
            out.SH_NAME = text[3].read(f, 3);
            out.status = text[4].read(f, 4);
            out.SETTNO = text[5].read(f, 5);
            out.Debit = f.num(6);
            out.Credit = f.num(7);
            out.SCROLLNO = text[8].read(f, 8);
            out.ACNO = text[9].read(f, 9);
            out.ISINCODE = text[10].read(f, 10);
            out.clientdp = text[11].read(f, 11);
            out.clientcd = text[12].read(f, 12);
            out.par_name = text[13].read(f, 13);
            if (o.valuation) {
                const Rate rate = rates.value(out.SCRIPCD);
                out.Rate = rate.rate;
                out.VAR = rate.var;
            }
            visit(out);
        }
    }
    if (tx) tx->commit();
}

std::vector<SecurityRegisterRow> securityRegisterRows(Session& session, const SecurityRegisterOptions& o)
{
    std::vector<SecurityRegisterRow> rows;
    forEachSecurityRegisterRow(session, o, [&](const SecurityRegisterRow& r) { rows.push_back(r); });
    return rows;
}

}  // namespace tamvex::registers
