#include "payin/payin_post/PayinAllocation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "payin/payin_edit/PayinCalc.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_post {

namespace {

// The new quantities (and references) of a run, by row locator, written in one UPDATE.
const TempTable kAllocWork{"PAYIN_ALLOC_WORK", "LOC VARCHAR2(40), QTY NUMBER(15,3), REFNO VARCHAR2(20)",
                           {{"PAYIN_ALLOC_WORK_IX1", "LOC"}}};

QString locator(Db& db)
{
    return db.engine() == Engine::Sqlite ? QStringLiteral("B.rowid") : QStringLiteral("CAST(B.ctid AS TEXT)");
}

struct LocatedPayinRow {
    QVariant loc;
    QString key;  // client, scrip and account of the group
    AllocationRow values;
};

// The settlement's rows that `where` selects, in scroll order, grouped as the spread needs.
// `byAccount`: a group is a client, scrip and account (else a client and scrip); `withDeposit`:
// the held stock includes the security deposit.
std::vector<LocatedPayinRow> loadRows(Session& s, const QString& where, const Binds& binds, bool byAccount,
                                      bool withDeposit = false)
{
    Db& db = s.db();
    std::vector<LocatedPayinRow> rows;
    Result r = db.query(QStringLiteral("SELECT %1, B.CLIENTCD, B.SCRIPCD, B.BENCODE, B.TRNBAL, B.DEMBAL, B.BENBAL, B.TRFBAL,"
                                       " %4 FROM %2 B WHERE B.SETTNO = :S%3"
                                       " ORDER BY B.CLIENTCD, B.SCRIPCD, B.BENCODE, B.DDATE, B.SCROLLNO, 1")
                            .arg(locator(db), s.table(QStringLiteral("BENPAYIN")), where,
                                 withDeposit ? QStringLiteral("NVL(B.SEC_DEPOSIT, 0)") : QStringLiteral("0")),
                        binds);
    while (r.next()) {
        const Row& row = r.row();
        LocatedPayinRow l;
        l.loc = row.value(0);
        l.key = row.text(1) + QChar(0x1f) + row.text(2) + (byAccount ? QChar(0x1f) + row.text(3) : QString());
        l.values.trnBal = row.num(4);
        l.values.demBal = row.num(5) + row.num(8);
        l.values.benBal = std::fabs(row.num(6));
        l.values.trfBal = row.num(7);
        l.values.empty = row.isNull(4) || row.isNull(5);
        rows.push_back(std::move(l));
    }
    return rows;
}

// Runs `spread` over each group of rows and writes the quantities it gives (and `refNo` on
// every row of a group it is asked to, when `withRef`).
template <class Spread>
qint64 writeGroups(Session& s, const std::vector<LocatedPayinRow>& rows, Spread spread, bool withRef = false,
                   const QString& refNo = {})
{
    Db& db = s.db();
    emptyTempTable(db, kAllocWork);
    auto bulk = db.bulkInsert(QStringLiteral("PAYIN_ALLOC_WORK"), {"LOC", "QTY", "REFNO"});
    qint64 written = 0;
    for (size_t from = 0; from < rows.size();) {
        size_t to = from;
        std::vector<AllocationRow> group;
        while (to < rows.size() && rows[to].key == rows[from].key) group.push_back(rows[to++].values);
        std::optional<std::vector<double>> qty = spread(rows[from].key, group);
        if (qty) {
            for (size_t i = 0; i < group.size(); ++i) {
                if ((*qty)[i] < 0 && !withRef) continue;
                bulk->add({rows[from + i].loc.toString(), (*qty)[i] < 0 ? QVariant(group[i].trfBal) : QVariant((*qty)[i]),
                           refNo});
                if ((*qty)[i] >= 0) ++written;
            }
        }
        from = to;
    }
    bulk->finish();
    indexTempTable(db, kAllocWork);
    const QString table = s.table(QStringLiteral("BENPAYIN"));
    if (db.engine() == Engine::Sqlite) {
        const QString value = QStringLiteral("(SELECT W.%1 FROM PAYIN_ALLOC_WORK W WHERE W.LOC = CAST(B.rowid AS TEXT))");
        db.exec(QStringLiteral("UPDATE %1 AS B SET TRFBAL = %2%3 WHERE B.rowid IN (SELECT CAST(LOC AS INTEGER) FROM PAYIN_ALLOC_WORK)")
                    .arg(table, value.arg(QStringLiteral("QTY")),
                         withRef ? QStringLiteral(", REFNO = ") + value.arg(QStringLiteral("REFNO")) : QString()));
    } else {
        db.exec(QStringLiteral("UPDATE %1 AS B SET TRFBAL = W.QTY%2 FROM PAYIN_ALLOC_WORK W WHERE B.ctid = CAST(W.LOC AS TID)")
                    .arg(table, withRef ? QStringLiteral(", REFNO = W.REFNO") : QString()));
    }
    emptyTempTable(db, kAllocWork);
    return written;
}

bool upperLike(const Session& s, std::initializer_list<const char*> prefixes)
{
    const QString upper = s.gCompanyName.toUpper();
    for (const char* p : prefixes)
        if (upper.startsWith(QLatin1String(p))) return true;
    return false;
}

void updated(Session& s) { s.ui().message(QStringLiteral("Data Updated Successfully"), QStringLiteral("Message")); }

// Pool accounts: ACTYPE "P" on the settlement's rows of a "POOL" beneficiary, then each "P"
// row's CMBPID from its beneficiary's "POOL" entry.
void markPoolRows(Session& s, const QString& settNo)
{
    Db& db = s.db();
    const QString benpayin = s.table(QStringLiteral("BENPAYIN"));
    const QString sub = s.table(QStringLiteral("SUBCLIENT"));
    RowReplace replace(s, {QStringLiteral("Save"), settNo});
    Transaction tx(db);
    payin::lockPayinSettlement(replace, s, settNo);
    db.exec(QStringLiteral("UPDATE %1 SET ACTYPE = 'P' WHERE SETTNO = :S AND BENCODE IN (SELECT CLIENTCD FROM %2 WHERE BENTYPE = 'POOL')")
                .arg(benpayin, sub),
            {{"S", settNo}});
    db.exec(QStringLiteral("UPDATE %1 AS B SET CMBPID = (SELECT MAX(C.CMBPID) FROM %2 C WHERE C.CLIENTCD = B.BENCODE AND C.BENTYPE = 'POOL')"
                           " WHERE B.SETTNO = :S AND B.ACTYPE = 'P'")
                .arg(benpayin, sub),
            {{"S", settNo}});
    tx.commit();
}

// A run that stopped: the error shown, nothing counted.
AllocationResult failedRun(Session& session, const std::exception& e)
{
    ShowErrorMessage(session, e);
    AllocationResult result;
    result.failed = true;
    return result;
}

}  // namespace

std::vector<double> allocateRows(const std::vector<AllocationRow>& rows, bool ignoreScroll)
{
    double given = 0;
    for (const AllocationRow& r : rows) given += r.trfBal;
    std::vector<double> out(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const AllocationRow& r = rows[i];
        if (r.trfBal != 0) continue;
        double q = std::min(r.trnBal, r.demBal) - given;
        if (!ignoreScroll) q = std::min(q, r.benBal);
        q = std::floor(q + 1e-9);
        if (q <= 0) continue;
        out[i] = q;
        given += q;
    }
    return out;
}

std::vector<double> spreadTotal(const std::vector<AllocationRow>& rows, const std::vector<bool>& open, double total)
{
    std::vector<double> out(rows.size(), -1);
    size_t last = rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (open[i]) last = i;
    double rest = std::max(total, 0.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!open[i]) continue;
        const double q = i == last || rows[i].benBal <= 0 ? rest : std::min(rest, rows[i].benBal);
        out[i] = q;
        rest -= q;
    }
    return out;
}

// The quantities given and not yet posted on the settlement's rows of other dates than the
// options' date, by client, scrip and account (the keys of loadRows' groups).
static std::map<QString, double> givenOnOtherDates(Session& s, const AllocateOptions& o)
{
    Binds binds{{"S", o.settNo}, {"D", o.payinDate}};
    QString where;
    if (!o.benCode.isEmpty()) {
        where = QStringLiteral(" AND BENCODE = :B");
        binds.push_back({"B", o.benCode});
    }
    std::map<QString, double> given;
    Result r = s.db().query(QStringLiteral("SELECT CLIENTCD, SCRIPCD, BENCODE, SUM(TRFBAL) FROM %1 WHERE SETTNO = :S"
                                           " AND (DDATE IS NULL OR DDATE <> :D) AND NVL(TRFFLAG, 'N') <> 'Y' AND TRFBAL > 0%2"
                                           " GROUP BY CLIENTCD, SCRIPCD, BENCODE")
                                .arg(s.table(QStringLiteral("BENPAYIN")), where),
                            binds);
    while (r.next())
        given[r.row().text(0) + QChar(0x1f) + r.row().text(1) + QChar(0x1f) + r.row().text(2)] = r.row().num(3);
    return given;
}

// The quantities given and not yet posted on all the settlement's rows, by client and scrip.
static std::map<QString, double> givenNotPosted(Session& s, const QString& settNo)
{
    std::map<QString, double> given;
    Result r = s.db().query(QStringLiteral("SELECT CLIENTCD, SCRIPCD, SUM(TRFBAL) FROM %1 WHERE SETTNO = :S"
                                           " AND NVL(TRFFLAG, 'N') <> 'Y' AND TRFBAL > 0 GROUP BY CLIENTCD, SCRIPCD")
                                .arg(s.table(QStringLiteral("BENPAYIN"))),
                            {{"S", settNo}});
    while (r.next()) given[r.row().text(0) + QChar(0x1f) + r.row().text(1)] = r.row().num(2);
    return given;
}

AllocationResult AutoAllocate(Session& session, const AllocateOptions& o)
{
    AllocationResult result;
    if (refuseMissingBenCode(session, o.benCode)) {
        result.refused = PayinField::BenCode;
        return result;
    }
    const bool ignoreScroll = session.companyLike(QStringLiteral("DURM"));
    try {
        QString where = QStringLiteral(" AND NVL(B.DEMBAL, 0) >= 0");
        Binds binds{{"S", o.settNo}};
        if (!ignoreScroll) where += QStringLiteral(" AND B.BENBAL <> 0");
        if (!o.benCode.isEmpty()) {
            where += QStringLiteral(" AND B.BENCODE = :B");
            binds.push_back({"B", o.benCode});
        }
        if (o.payinDate.isValid()) {
            where += QStringLiteral(" AND B.DDATE = :D");
            binds.push_back({"D", o.payinDate});
        }
        if (!o.settNo.isEmpty()) {
            RowReplace replace(session, {QStringLiteral("Auto Allocate"), o.settNo});
            Transaction tx(session.db());
            payin::lockPayinSettlement(replace, session, o.settNo);
            const std::vector<LocatedPayinRow> rows = loadRows(session, where, binds, true);
            // One date of the per-date pass: what other dates were given and not yet posted uses the
            // same obligation and held stock, or a declined posting would be given again.
            const std::map<QString, double> elsewhere =
                o.payinDate.isValid() ? givenOnOtherDates(session, o) : std::map<QString, double>{};
            // What each client may still be given of a scrip in all: a stored obligation may be
            // older than the pairs posted for another receipt date since.
            std::map<QString, double> left = payin_post::openObligations(session, o.settNo, o.cusaLedger);
            for (const auto& [clientScrip, given] : givenNotPosted(session, o.settNo)) {
                const auto it = left.find(clientScrip);
                if (it != left.end()) it->second -= given;
            }
            result.rows = writeGroups(session, rows, [&](const QString& key, const std::vector<AllocationRow>& group) {
                const auto other = elsewhere.find(key);
                std::vector<double> qty;
                if (other == elsewhere.end()) {
                    qty = allocateRows(group, ignoreScroll);
                } else {
                    std::vector<AllocationRow> withOther{AllocationRow{.trfBal = other->second}};
                    withOther.insert(withOther.end(), group.begin(), group.end());
                    qty = allocateRows(withOther, ignoreScroll);
                    qty.erase(qty.begin());
                }
                const auto cap = left.find(key.section(QChar(0x1f), 0, 1));
                if (cap != left.end())
                    for (double& q : qty) {
                        if (q < 0) continue;
                        q = std::min(q, std::floor(std::max(cap->second, 0.0) + 1e-9));
                        cap->second -= q;
                        if (q <= 0) q = -1;
                    }
                return std::optional(std::move(qty));
            });
            tx.commit();
        }
    } catch (const std::exception& e) {
        return failedRun(session, e);
    }
    if (!o.payinDate.isValid() && !o.processAllBene) updated(session);
    return result;
}

AllocationResult SavePayin(Session& session, const SaveOptions& o)
{
    AllocationResult result;
    try {
        // The typed quantity of each client and scrip.
        std::map<QString, double> typed;
        for (const SaveLine& l : o.lines) {
            if (l.client.isEmpty() || l.scrip.isEmpty()) continue;
            typed[l.client + QChar(0x1f) + l.scrip] += leadingNumber(l.qtyText);
        }
        if (!typed.empty() && !o.settNo.isEmpty()) {
            QString where = QStringLiteral(" AND NVL(B.TRFFLAG, 'N') = 'N'");
            Binds binds{{"S", o.settNo}};
            if (!o.updateRefNo) where += QStringLiteral(" AND B.REFNO IS NULL");
            if (!o.benCode.isEmpty()) {
                where += QStringLiteral(" AND B.BENCODE = :B");
                binds.push_back({"B", o.benCode});
            }
            RowReplace replace(session, {QStringLiteral("Save"), o.settNo});
            Transaction tx(session.db());
            payin::lockPayinSettlement(replace, session, o.settNo);
            const std::vector<LocatedPayinRow> rows = loadRows(session, where, binds, false);
            result.rows = writeGroups(
                session, rows,
                [&](const QString& key, const std::vector<AllocationRow>& group) -> std::optional<std::vector<double>> {
                    const auto it = typed.find(key);
                    if (it == typed.end()) return std::nullopt;
                    return spreadTotal(group, std::vector<bool>(group.size(), true), it->second);
                },
                true, o.refNo);
            tx.commit();
        }
    } catch (const std::exception& e) {
        return failedRun(session, e);
    }
    if (!o.processAllBene) updated(session);
    bool post = false;
    if (upperLike(session, {"SELK"}) || session.companyLike(QStringLiteral("SORLEN")))
        post = session.ui().question(QStringLiteral("Are you sure to update int demat ledger?")) == Answer::Yes;
    else
        post = upperLike(session, {"PELKO", "DURMO", "VANDU"});
    if (post) result.posting = UpdateDematLedger(session, o.post);
    if (!o.settNo.isEmpty()) {
        try {
            markPoolRows(session, o.settNo);
        } catch (const std::exception& e) {
            result.failed = true;
            ShowErrorMessage(session, e);
        }
    }
    return result;
}

bool updateCodeMatches(Session& session, const QString& typed)
{
    const QString code = session.settings().value(QLatin1String(kUpdateCodeKey));
    return !code.isEmpty() && typed == code;
}

bool refuseEmptyUpdateCode(Session& session)
{
    if (!session.settings().value(QLatin1String(kUpdateCodeKey)).isEmpty()) return false;
    session.ui().message(QStringLiteral("The access code of Update is not set (setting %1).").arg(QLatin1String(kUpdateCodeKey)),
                         QStringLiteral("Validate"));
    return true;
}

AllocationResult UpdatePayin(Session& session, const QString& settNo)
{
    AllocationResult result;
    try {
        if (!settNo.isEmpty()) {
            RowReplace replace(session, {QStringLiteral("Update"), settNo});
            Transaction tx(session.db());
            payin::lockPayinSettlement(replace, session, settNo);
            const std::vector<LocatedPayinRow> rows = loadRows(session, {}, {{"S", settNo}}, true, true);
            result.rows = writeGroups(session, rows, [&](const QString&, std::vector<AllocationRow> group) {
                // Rows that carry a quantity keep it and count against the obligation.
                std::vector<bool> open(group.size());
                double given = 0, total = -1;
                for (size_t i = 0; i < group.size(); ++i) {
                    open[i] = group[i].trfBal == 0 && !group[i].empty;
                    given += group[i].trfBal;
                    if (open[i] && total < 0) total = std::min(group[i].trnBal, group[i].demBal);
                }
                return std::optional(spreadTotal(group, open, total - given));
            });
            tx.commit();
        }
    } catch (const std::exception& e) {
        return failedRun(session, e);
    }
    updated(session);
    return result;
}

}  // namespace tamvex::payin_post
