#include "pledge/entry/PledgeEntry.h"

#include <map>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"

namespace tamvex::pledge {

namespace {

QString pledgeAccountFilter(AccountList list)
{
    return list == AccountList::Beneficiary ? QStringLiteral("(SUBSTR(ACCOUNT_TYPE, 1, 1) IN ('B', 'V'))")
                                            : QStringLiteral("SUBSTR(BENTYPE, 1, 1) = 'P'");
}

// Postings of pledges and releases of the owner wait for each other, so that each checks the
// balances the other left.
void lockPledges(Session& session)
{
    lockUntilCommit(session.db(), QStringLiteral("PLEDGE|") + session.USER);
}

QString qtyText(double qty) { return QString::number(qty, 'g', 15); }

void refuseUnlessPositive(const std::vector<PairLine>& lines, const char* what)
{
    for (const PairLine& l : lines)
        if (!(l.qty > 0))
            throw kit::Refusal(QStringLiteral("The quantity %1 of %2 must be above 0.").arg(QLatin1String(what), l.scripCd));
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
    // One pass over the account's rows: the "B" and "L" balances side by side, each counted
    // only when positive.
    const auto balance = [](const char* type) {
        return QStringLiteral("SUM(CASE WHEN D.TRXTYPE = '%1' THEN NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0) ELSE 0 END)").arg(QLatin1String(type));
    };
    const QString sql =
        QStringLiteral("SELECT SCRIPCD, SH_NAME, ISINCODE, CASE WHEN B > 0 THEN B ELSE 0 END, CASE WHEN L > 0 THEN L ELSE 0 END"
                       " FROM (SELECT D.SCRIPCD, S.SH_NAME, S.ISINCODE, %1 AS B, %2 AS L"
                       " FROM %3 D JOIN %4 S ON S.SH_CODE = D.SCRIPCD"
                       " WHERE D.CLIENTCD = :C AND D.DDATE <= :D AND D.TRXTYPE IN ('%5', '%6')"
                       " GROUP BY D.SCRIPCD, S.SH_NAME, S.ISINCODE) H"
                       " WHERE B > 0 OR L > 0 ORDER BY SH_NAME, SCRIPCD")
            .arg(balance(kBeneficiaryType), balance(kPledgedType), session.table(QStringLiteral("DEMATLGR")),
                 session.table(QStringLiteral("SHAREMST")), QLatin1String(kBeneficiaryType), QLatin1String(kPledgedType));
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
    Result r = session.db().query(
        QStringLiteral("SELECT D.DDATE, D.SCRIPCD, S.SH_NAME, NVL(D.DEBIT, 0), S.ISINCODE, D.DOC_NO, D.CONTROLNO, D.DPCODE"
                       " FROM %1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD"
                       " WHERE D.DDATE = :D AND D.TRXTYPE = '%3' ORDER BY D.CONTROLNO, D.SCRIPCD")
            .arg(session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")), QLatin1String(kPledgedType)),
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
        p.controlNo = row.i64(6);
        p.dpCode = row.text(7);
        out.push_back(std::move(p));
    }
    return out;
}

qint64 updateDocNumbers(Session& session, const std::vector<DocNumber>& rows)
{
    Db& db = session.db();
    const QString sql = QStringLiteral("UPDATE %1 SET DOC_NO = :DOC WHERE CONTROLNO = :C AND SCRIPCD = :S AND DEBIT = :Q AND TRXTYPE = '%2'")
                            .arg(session.table(QStringLiteral("DEMATLGR")), QLatin1String(kPledgedType));
    for (const DocNumber& d : rows)
        if (d.docNo.size() > kPledgeNumberWidth)
            throw DbError(QStringLiteral("Doc No \"%1\" is longer than %2 characters").arg(d.docNo).arg(kPledgeNumberWidth));
    Transaction tx(db);
    qint64 changed = 0;
    for (const DocNumber& d : rows) {
        if (d.docNo.isEmpty() || d.controlNo == 0) continue;
        changed += db.exec(sql, {{QStringLiteral("DOC"), d.docNo},
                                 {QStringLiteral("C"), d.controlNo},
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

qint64 postPledges(Session& session, const PairAccounts& accounts, const std::vector<PairLine>& lines)
{
    if (lines.empty()) return 0;
    refuseUnlessPositive(lines, "to pledge");
    Db& db = session.db();
    Transaction tx(db);
    lockPledges(session);
    std::map<QString, double> wanted;
    for (const PairLine& l : lines) wanted[l.scripCd] += l.qty;
    std::map<QString, double> free;
    Result r = db.query(QStringLiteral("SELECT SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM %1"
                                       " WHERE CLIENTCD = :C AND DDATE <= :D AND TRXTYPE = '%2' GROUP BY SCRIPCD")
                            .arg(session.table(QStringLiteral("DEMATLGR")), QLatin1String(kBeneficiaryType)),
                        {{QStringLiteral("C"), accounts.clientCd}, {QStringLiteral("D"), accounts.date}});
    while (r.next()) free[r.row().text(0)] = r.row().num(1);
    for (const auto& [scrip, qty] : wanted)
        if (qty > free[scrip])
            throw kit::Refusal(QStringLiteral("The quantity to pledge of %1 (%2) is above its free stock (%3). Nothing was posted.")
                                    .arg(scrip, qtyText(qty), qtyText(std::max(0.0, free[scrip]))));
    const qint64 n = postPairs(db, session.USER, PairKind::Pledge, accounts, lines);
    tx.commit();
    return n;
}

qint64 postReleases(Session& session, const PairAccounts& accounts, const std::vector<PairLine>& lines, const ReleaseFilter& filter)
{
    if (lines.empty()) return 0;
    refuseUnlessPositive(lines, "to release");
    Db& db = session.db();
    Transaction tx(db);
    lockPledges(session);
    const auto key = [](const QString& sr, const QString& doc, const QString& scrip) { return QStringList{sr, doc, scrip}.join(QChar(0)); };
    std::map<QString, double> wanted, open;
    for (const PairLine& l : lines) wanted[key(l.srNo, l.docNo, l.scripCd)] += l.qty;
    for (const OpenPledge& p : openPledges(session, filter)) open[key(p.srNo, p.docNo, p.scripCd)] = p.qty;
    for (const PairLine& l : lines) {
        const double left = open[key(l.srNo, l.docNo, l.scripCd)];
        if (wanted[key(l.srNo, l.docNo, l.scripCd)] > left)
            throw kit::Refusal(QStringLiteral("The quantity to release of %1 (%2) is above its open pledge (%3). Nothing was posted.")
                                    .arg(l.scripCd, qtyText(wanted[key(l.srNo, l.docNo, l.scripCd)]), qtyText(std::max(0.0, left))));
    }
    const qint64 n = postPairs(db, session.USER, PairKind::Release, accounts, lines);
    tx.commit();
    return n;
}

}  // namespace tamvex::pledge
