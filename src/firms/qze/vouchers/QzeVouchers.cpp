#include "firms/qze/vouchers/QzeVouchers.h"

#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex::qze::vouchers {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }
QString vouTable(Session& session) { return session.table(key("QZE_VOU")); }

Outcome refused(const QString& message, const QString& title = {})
{
    Outcome o;
    o.message = message;
    o.title = title;
    return o;
}

QString postFlagOf(Session& session, qint64 rowId)
{
    const std::optional<Row> r =
        session.db().first(QStringLiteral("SELECT POST_FLAG FROM %1 WHERE ROW_ID = :R").arg(vouTable(session)), {{key("R"), rowId}});
    return r && !r->text(0).isEmpty() ? r->text(0) : key("N");
}

}  // namespace

qint64 nextSerialNo(Session& session)
{
    ensureQzeVou(session);
    return session.db().scalar(QStringLiteral("SELECT MAX(NVL(SERIALNO, 0)) FROM %1").arg(vouTable(session))).toLongLong() + 1;
}

QStringList duplicateSerialNos(Session& session)
{
    ensureQzeVou(session);
    QStringList out;
    Result rs = session.db().query(
        QStringLiteral("SELECT SERIALNO FROM %1 WHERE SERIALNO IS NOT NULL GROUP BY SERIALNO HAVING COUNT(*) > 1 ORDER BY SERIALNO")
            .arg(vouTable(session)));
    while (rs.next()) out << rs.row().text(0);
    return out;
}

double finBal(Session& session, const QString& code, const QDate& date)
{
    if (code.trimmed().isEmpty() || !date.isValid()) return 0;
    const QVariant v = session.db().scalar(
        QStringLiteral("SELECT ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 2) FROM %1 WHERE PARTY_CD = :C AND WDATE <= :D")
            .arg(qualified(key("SYSADM"), key("PARTYTRN"))),
        {{key("C"), code.trimmed().toUpper()}, {key("D"), date}});
    return v.isNull() ? 0.0 : v.toDouble();
}

Result voucherList(Session& session, const QString& kind, const QString& value)
{
    ensureQzeVou(session);
    QString where;
    Binds binds;
    if (!value.trimmed().isEmpty()) {
        if (kind == key("CLIENT")) {
            where = QStringLiteral(" WHERE V.CLIENTCD = :V");
            binds.push_back({key("V"), value.trimmed()});
        } else if (kind == key("DATE")) {
            where = QStringLiteral(" WHERE V.WDATE = :V");
            binds.push_back({key("V"), kit::requireDate(value.trimmed())});
        }
    }
    return session.db().query(QStringLiteral("SELECT V.SERIALNO, V.WDATE, V.CLIENTCD, P.PAR_NAME, V.TYPE, V.DEBIT, V.CREDIT, V.ROW_ID"
                                             " FROM %1 V JOIN %2 P ON P.PAR_CODE = V.CLIENTCD%3 ORDER BY V.SERIALNO, V.ROW_ID")
                                  .arg(vouTable(session), session.table(key("PARTYMST")), where),
                              binds);
}

std::optional<Voucher> loadVoucher(Session& session, qint64 rowId)
{
    ensureQzeVou(session);
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT SERIALNO, WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, POST_FLAG FROM %1 WHERE ROW_ID = :R").arg(vouTable(session)),
        {{key("R"), rowId}});
    if (!r) return std::nullopt;
    Voucher v;
    v.rowId = rowId;
    v.serialNo = r->text(0);
    v.date = r->date(1);
    v.code = r->text(2);
    v.type = r->text(3);
    v.amount = v.type != key("DEPOSIT") ? r->text(5) : r->text(4);
    v.postFlag = r->text(6).isEmpty() ? key("N") : r->text(6);
    return v;
}

Outcome saveVoucher(Session& session, const VoucherInput& in)
{
    ensureQzeVou(session);
    if (in.date.trimmed().isEmpty()) return refused(QStringLiteral("Date Should not be Blank"));
    if (in.code.trimmed().isEmpty()) return refused(QStringLiteral("Code Should not be Blank"));
    if (in.amount.trimmed().isEmpty()) return refused(QStringLiteral("Amount Should not be Blank"));
    const QString validate = key("Validate");
    const QDate date = kit::boxDate(in.date.trimmed());
    if (!date.isValid()) return refused(QStringLiteral("Invalid Date"), validate);
    double amount = 0;
    if (!readPlainNumber(in.amount.trimmed(), amount))
        return refused(QStringLiteral("The amount \"%1\" is not a number").arg(in.amount.trimmed()), validate);
    amount = toPaisa(amount);
    const QString code = in.code.trimmed().toUpper();
    if (code.size() > 20) return refused(QStringLiteral("The code is longer than 20 characters"), validate);
    if (in.type.size() > 12) return refused(QStringLiteral("The type is longer than 12 characters"), validate);

    Db& db = session.db();
    const QString table = vouTable(session);
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Save"), QStringLiteral("the vouchers")});
    // One save at a time draws a serial number.
    replace.lock(table, key("SERIALNO"));
    if (in.rowId && postFlagOf(session, *in.rowId) == key("Y"))
        return refused(QStringLiteral("Posting Already Done,You are not allowed to Save this Entry"), validate);
    Outcome out;
    // The balance as of now, on the date and code being saved.
    out.finBal = finBal(session, code, date);
    const bool deposit = in.type == key("DEPOSIT");
    if (!deposit && amount > out.finBal) {
        Outcome no = refused(QStringLiteral("Amount Should not be greater than Fin Bal : ") + plainNumberText(out.finBal), key("Message"));
        no.finBal = out.finBal;
        return no;
    }
    qint64 serial = 0;
    std::optional<Voucher> old;
    if (in.rowId) {
        old = loadVoucher(session, *in.rowId);
        // Replaced or deleted on another workstation since it was loaded: inserting would add a second voucher.
        if (!old) return refused(QStringLiteral("The voucher was changed or deleted meanwhile; load it again."), validate);
    }
    if (old && !old->serialNo.isEmpty()) {
        serial = old->serialNo.toLongLong();  // a replaced voucher keeps its number
    } else {
        serial = db.scalar(QStringLiteral("SELECT MAX(NVL(SERIALNO, 0)) FROM %1").arg(table)).toLongLong() + 1;
    }
    // A voucher posted since the check above stays.
    if (in.rowId && db.exec(QStringLiteral("DELETE FROM %1 WHERE ROW_ID = :R AND NVL(POST_FLAG, 'N') <> 'Y'").arg(table),
                            {{key("R"), *in.rowId}}) == 0)
        return refused(QStringLiteral("Posting Already Done,You are not allowed to Save this Entry"), validate);
    out.rowId = nextQzeVouRowId(session);
    db.exec(QStringLiteral("INSERT INTO %1 (SERIALNO, WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, ROW_ID) VALUES (:S, :D, :C, :T, :DR, :CR, :R)")
                .arg(table),
            {{key("S"), serial},
             {key("D"), date},
             {key("C"), code},
             {key("T"), in.type},
             {key("DR"), deposit ? amount : 0.0},
             {key("CR"), deposit ? 0.0 : amount},
             {key("R"), out.rowId}});
    tx.commit();
    out.done = true;
    out.serialNo = serial;
    out.message = QStringLiteral("DATA ENTERED");
    return out;
}

Outcome deleteVoucher(Session& session, std::optional<qint64> rowId)
{
    if (!rowId) return refused(QStringLiteral("No voucher is loaded: nothing was deleted."), key("Validate"));
    ensureQzeVou(session);
    Db& db = session.db();
    const QString table = vouTable(session);
    Transaction tx(db);
    // The lock of Save: a delete waits for a save of the same voucher on another workstation.
    RowReplace(session, {QStringLiteral("Delete"), QStringLiteral("the vouchers")}).lock(table, key("SERIALNO"));
    if (postFlagOf(session, *rowId) == key("Y"))
        return refused(QStringLiteral("Posting Already Done,You are not allowed to Delete this Entry"), key("Validate"));
    if (db.exec(QStringLiteral("DELETE FROM %1 WHERE ROW_ID = :R AND NVL(POST_FLAG, 'N') <> 'Y'").arg(table),
                         {{key("R"), *rowId}}) == 0) {
        if (postFlagOf(session, *rowId) == key("Y"))
            return refused(QStringLiteral("Posting Already Done,You are not allowed to Delete this Entry"), key("Validate"));
        // Replaced or deleted on another workstation since it was loaded: nothing of it was deleted here.
        return refused(QStringLiteral("The voucher was changed or deleted meanwhile; load it again."), key("Validate"));
    }
    tx.commit();
    Outcome out;
    out.done = true;
    out.message = QStringLiteral("Data Deleted Sucessfully ");
    return out;
}

}  // namespace tamvex::qze::vouchers
