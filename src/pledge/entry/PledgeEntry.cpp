#include "pledge/entry/PledgeEntry.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::pledge {

namespace {

QString pledgeAccountFilter(AccountList list)
{
    return list == AccountList::Beneficiary ? QStringLiteral("(SUBSTR(ACCOUNT_TYPE, 1, 1) IN ('B', 'V'))")
                                            : QStringLiteral("SUBSTR(BENTYPE, 1, 1) = 'P'");
}

// Where the engine keeps a row, as text: SQLite's rowid, PostgreSQL's ctid.
QString pledgeRowLocator(Engine engine, const QString& alias)
{
    return engine == Engine::Sqlite ? QStringLiteral("CAST(%1.rowid AS TEXT)").arg(alias)
                                    : QStringLiteral("CAST(%1.ctid AS TEXT)").arg(alias);
}

QString atPledgeRowLocator(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("rowid = CAST(:LOC AS INTEGER)") : QStringLiteral("ctid = CAST(:LOC AS TID)");
}

}  // namespace

QStringList accountNumbers(Session& session, AccountList list)
{
    QStringList out;
    Result r = session.db().query(QStringLiteral("SELECT DPACNO FROM %1 WHERE DPACNO IS NOT NULL AND %2")
                                      .arg(session.table(QStringLiteral("SUBCLIENT")), pledgeAccountFilter(list)));
    while (r.next()) out << r.row().text(0);
    return out;
}

AccountOwner accountOwner(Session& session, AccountList list, const QString& acNo)
{
    if (acNo.isEmpty()) return {};
    const auto row = session.db().first(QStringLiteral("SELECT CLIENTCD, DPCODE FROM %1 WHERE DPACNO = :A AND %2 LIMIT 1")
                                            .arg(session.table(QStringLiteral("SUBCLIENT")), pledgeAccountFilter(list)),
                                        {{QStringLiteral("A"), acNo}});
    if (!row) return {};
    return {row->text(0), row->text(1)};
}

std::vector<Holding> holdings(Session& session, const QString& clientCd, const QDate& date)
{
    std::vector<Holding> out;
    if (clientCd.isEmpty()) return out;
    const QString part =
        QStringLiteral("SELECT D.SCRIPCD, S.SH_NAME, S.ISINCODE, %1 AS QTY, %2 AS PLQTY"
                       " FROM %3 D JOIN %4 S ON S.SH_CODE = D.SCRIPCD"
                       " WHERE D.CLIENTCD = :C AND D.DDATE <= :D AND D.TRXTYPE = '%5'"
                       " GROUP BY D.SCRIPCD, S.SH_NAME, S.ISINCODE"
                       " HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) > 0");
    const QString sum = QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))");
    const QString demat = session.table(QStringLiteral("DEMATLGR")), shares = session.table(QStringLiteral("SHAREMST"));
    const QString sql =
        QStringLiteral("SELECT SCRIPCD, SH_NAME, ISINCODE, SUM(QTY), SUM(PLQTY) FROM (%1 UNION ALL %2) H"
                       " GROUP BY SCRIPCD, SH_NAME, ISINCODE ORDER BY SH_NAME, SCRIPCD")
            .arg(part.arg(sum, QStringLiteral("0"), demat, shares, QLatin1String(kBeneficiaryType)),
                 part.arg(QStringLiteral("0"), sum, demat, shares, QLatin1String(kPledgedType)));
    Result r = session.db().query(sql, {{QStringLiteral("C"), clientCd}, {QStringLiteral("D"), date}});
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({row.text(0), row.text(1), row.text(2), row.num(3), row.num(4)});
    }
    return out;
}

TransferCell transferCell(double freeQty, double transferQty)
{
    if (transferQty > freeQty || transferQty <= 0) return {0, false};
    return {transferQty, true};
}

std::vector<PledgeRow> pledgeRowsOn(Session& session, const QDate& date)
{
    std::vector<PledgeRow> out;
    Db& db = session.db();
    Result r = db.query(QStringLiteral("SELECT D.DDATE, D.SCRIPCD, S.SH_NAME, NVL(D.DEBIT, 0), S.ISINCODE, D.DOC_NO, %1, D.DPCODE"
                                       " FROM %2 D JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
                                       " WHERE D.DDATE = :D AND D.TRXTYPE = '%4' ORDER BY D.CONTROLNO, D.SCRIPCD")
                            .arg(pledgeRowLocator(db.engine(), QStringLiteral("D")), session.table(QStringLiteral("DEMATLGR")),
                                 session.table(QStringLiteral("SHAREMST")), QLatin1String(kPledgedType)),
                        {{QStringLiteral("D"), date}});
    while (r.next()) {
        const Row& row = r.row();
        PledgeRow p;
        p.date = row.date(0);
        p.scripCd = row.text(1);
        p.shName = row.text(2);
        p.stock = row.num(3);
        p.isin = row.text(4);
        p.docNo = row.text(5);
        p.locator = row.text(6);
        p.dpCode = row.text(7);
        out.push_back(std::move(p));
    }
    return out;
}

qint64 updateDocNumbers(Session& session, const std::vector<DocNumber>& rows)
{
    Db& db = session.db();
    const QString sql = QStringLiteral("UPDATE %1 SET DOC_NO = :DOC WHERE %2 AND SCRIPCD = :S AND DEBIT = :Q AND TRXTYPE = '%3'")
                            .arg(session.table(QStringLiteral("DEMATLGR")), atPledgeRowLocator(db.engine()), QLatin1String(kPledgedType));
    for (const DocNumber& d : rows)
        if (d.docNo.size() > kPledgeNumberWidth)
            throw DbError(QStringLiteral("Doc No \"%1\" is longer than %2 characters").arg(d.docNo).arg(kPledgeNumberWidth));
    Transaction tx(db);
    qint64 changed = 0;
    for (const DocNumber& d : rows) {
        if (d.docNo.isEmpty() || d.locator.isEmpty()) continue;
        changed += db.exec(sql, {{QStringLiteral("DOC"), d.docNo},
                                 {QStringLiteral("LOC"), d.locator},
                                 {QStringLiteral("S"), d.scripCd},
                                 {QStringLiteral("Q"), d.stock}});
    }
    tx.commit();
    return changed;
}

std::vector<OpenPledge> openPledges(Session& session, const ReleaseFilter& f)
{
    QString where;
    Binds binds{{QStringLiteral("D"), f.date}};
    const auto narrow = [&](const QString& value, const QString& name, const QString& condition) {
        if (value.isEmpty()) return;
        where += QStringLiteral(" AND ") + condition;
        binds.push_back({name, value});
    };
    narrow(f.docNo, QStringLiteral("DOC"), QStringLiteral("D.DOC_NO = :DOC"));
    narrow(f.agreementNo, QStringLiteral("AGR"), QStringLiteral("D.AGR_NO = :AGR"));
    narrow(f.srNo, QStringLiteral("SR"), QStringLiteral("D.SR_NO = :SR"));
    narrow(f.toBene, QStringLiteral("TB"), QStringLiteral("(D.DPCODE = :TB OR D.ACNO = :TB)"));
    narrow(f.fromBene, QStringLiteral("FB"), QStringLiteral("(D.ACNO = :FB OR D.DPCODE = :FB)"));
    const QString sum = QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))");
    std::vector<OpenPledge> out;
    Result r = session.db().query(
        QStringLiteral("SELECT D.SR_NO, D.DOC_NO, D.SCRIPCD, S.SH_NAME, S.ISINCODE, %1 FROM %2 D JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
                       " WHERE D.TRXTYPE = '%4' AND D.DDATE <= :D%5"
                       " GROUP BY D.SR_NO, D.SCRIPCD, S.SH_NAME, S.ISINCODE, D.DOC_NO HAVING %1 <> 0"
                       " ORDER BY S.SH_NAME, D.SCRIPCD, D.SR_NO, D.DOC_NO")
            .arg(sum, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")),
                 QLatin1String(kPledgedType), where),
        binds);
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.num(5)});
    }
    return out;
}

}  // namespace tamvex::pledge
