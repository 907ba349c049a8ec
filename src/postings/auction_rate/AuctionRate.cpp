#include "postings/auction_rate/AuctionRate.h"

#include <QTime>
#include <map>

#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/AuctionRateTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::auction_rate {

namespace {

const QString kProvPrefix = QStringLiteral("AUCPROV/");
const QString kRevPrefix = QStringLiteral("AUCPROVREV/");

// PARTYTRN's BILLNO: a bill number made of a long code would not fit on PostgreSQL.
constexpr int kBillNoWidth = 30;

QString key(const char* name) { return QString::fromLatin1(name); }

QString checkedBillNo(const QString& billNo)
{
    if (billNo.size() > kBillNoWidth)
        throw DbError(QStringLiteral("The bill number %1 is longer than %2 characters").arg(billNo).arg(kBillNoWidth));
    return billNo;
}

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// A cell's number, none for an empty cell; a Refusal naming the grid row and the cell for text
// that is no number ("Row 3, PRO Rate: "abc" is not a number").
std::optional<double> cellNumber(int row, const kit::FieldSpec& rule, const QString& text)
{
    return kit::readNumber(kit::FieldPlace{QStringLiteral("Row %1").arg(row)}, rule, text);
}

QVariant orNull(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// The date of a dd-mm-yyyy box text, or an invalid date.
QDate boxDate(Session& session, const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || !NormalizeDateText(session, t)) return {};
    return ToServerDate(session, t);
}

// The pay-in parts of a settlement's rows, each grouped per client and scrip and kept by its
// own test; "NW" settlements count scrolled credits and unscrolled debits apart.
QString payinParts(bool nw)
{
    const char* cd = "NVL(CREDIT, 0) - NVL(DEBIT, 0)";
    if (!nw)
        return QStringLiteral(
                   "SELECT CLIENTCD CODE, SCRIPCD SCRIP, SUM(%1) Q FROM L WHERE TRXTYPE = 'C'"
                   " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(%1) < 0"
                   " UNION ALL SELECT CLIENTTO, SCRIPCD, SUM(%1) FROM L WHERE TRXTYPE = 'B'"
                   " GROUP BY CLIENTTO, SCRIPCD HAVING SUM(%1) > 0")
            .arg(QLatin1String(cd));
    return QStringLiteral(
               "SELECT CLIENTCD CODE, SCRIPCD SCRIP, SUM(NVL(CREDIT, 0)) Q FROM L"
               " WHERE TRXTYPE = 'C' AND NVL(CREDIT, 0) > 0 AND SCROLLDATE IS NOT NULL"
               " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(NVL(CREDIT, 0)) <> 0"
               " UNION ALL SELECT CLIENTCD, SCRIPCD, SUM(%1) FROM L"
               " WHERE TRXTYPE = 'C' AND SCROLLDATE IS NULL AND NVL(DEBIT, 0) > 0"
               " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(%1) < 0"
               " UNION ALL SELECT CLIENTTO, SCRIPCD, SUM(NVL(CREDIT, 0)) FROM L"
               " WHERE TRXTYPE = 'B' AND NVL(CREDIT, 0) > 0"
               " GROUP BY CLIENTTO, SCRIPCD HAVING SUM(NVL(CREDIT, 0)) > 0")
        .arg(QLatin1String(cd));
}

}  // namespace

SettlementDates settlementLookup(Session& session, const QString& settNo)
{
    SettlementDates out;
    const QString file = session.table(QStringLiteral("SETTFILE"));
    const std::optional<Row> s = session.db().first(
        QStringLiteral("SELECT PAYINDATE, PERIODFROM FROM %1 WHERE SETTNO = :S").arg(file), {{key("S"), settNo.trimmed()}});
    if (!s) return out;
    if (!s->isNull(0)) out.payInDate = dmy(s->date(0));
    const QDate from = s->date(1);
    if (!from.isValid()) return out;
    auto next = [&](const char* type) -> std::optional<QString> {
        const std::optional<Row> r = session.db().first(
            QStringLiteral("SELECT SETTNO FROM %1 WHERE SUBSTR(SETTNO, 1, 2) = :T AND PERIODFROM > :P"
                           " ORDER BY PERIODFROM, SETTNO LIMIT 1")
                .arg(file),
            {{key("T"), key(type)}, {key("P"), from}});
        return r ? std::optional<QString>(r->text(0)) : std::nullopt;
    };
    out.rateSettNo = next("NG");
    out.clgSettNo = next("BG");
    return out;
}

std::vector<ShortfallLine> showShortfall(Session& session, const ShowOptions& o)
{
    std::vector<ShortfallLine> lines;
    const QString settNo = o.settNo.trimmed();
    if (settNo.isEmpty()) return lines;
    const QString code = o.code.trimmed().toUpper();
    const char* cd = "NVL(CREDIT, 0) - NVL(DEBIT, 0)";
    const QString payouts =
        o.includeAll ? QStringLiteral(
                           " UNION ALL SELECT CODE, SCRIP, 0, SUM(Q) FROM ("
                           "SELECT CLIENTCD CODE, SCRIPCD SCRIP, SUM(%1) Q FROM L WHERE TRXTYPE = 'C'"
                           " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(%1) > 0"
                           " UNION ALL SELECT CLIENTTO, SCRIPCD, SUM(%1) FROM L WHERE TRXTYPE = 'B'"
                           " GROUP BY CLIENTTO, SCRIPCD HAVING SUM(%1) < 0) PO GROUP BY CODE, SCRIP HAVING SUM(Q) > 0")
                           .arg(QLatin1String(cd))
                     : QString();
    Binds binds{{key("S"), settNo}, {key("RS"), o.rateSettNo.trimmed()}, {key("CS"), o.clgSettNo.trimmed()}};
    QString oneClient;
    if (!code.isEmpty()) {
        oneClient = QStringLiteral(" AND A.CODE = :CODE");
        binds.push_back({key("CODE"), code});
    }
    const QString sql =
        QStringLiteral(
            "WITH L AS (SELECT CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, TRXTYPE, SCROLLDATE FROM %1"
            " WHERE SETTNO = :S AND TRXTYPE IN ('B', 'C')),"
            " A AS (SELECT CODE, SCRIP, SUM(PAYIN) PAYIN, SUM(PAYOUT) PAYOUT FROM ("
            "SELECT CODE, SCRIP, SUM(Q) PAYIN, 0 PAYOUT FROM (%2) PI GROUP BY CODE, SCRIP HAVING SUM(Q) < 0%3) U"
            " GROUP BY CODE, SCRIP)"
            " SELECT A.CODE, M.PAR_NAME, A.SCRIP, H.SH_NAME, A.PAYIN, A.PAYOUT,"
            " CASE WHEN R.RATE_CODE IS NOT NULL THEN R.CLOS ELSE C.CLG_RATE END"
            " FROM A JOIN %4 M ON M.PAR_CODE = A.CODE JOIN %5 H ON H.SH_CODE = A.SCRIP"
            " LEFT JOIN %6 R ON R.RATE_CODE = A.SCRIP AND R.RATE_SETTNO = :RS"
            " LEFT JOIN %7 C ON R.RATE_CODE IS NULL AND C.CLG_SCRIPCD = A.SCRIP AND C.CLG_SETTNO = :CS"
            " WHERE A.CODE IS NOT NULL AND A.CODE NOT IN ('MKT', 'CMKT')%8"
            " ORDER BY A.SCRIP, A.CODE")
            .arg(session.table(QStringLiteral("DEMATLGR")), payinParts(settNo.startsWith(QLatin1String("NW"))), payouts,
                 session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("RATEFILE")), session.table(QStringLiteral("CLGRATE")), oneClient);
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        ShortfallLine l{r.text(0), r.text(1), r.text(2), r.text(3), r.num(4), r.num(5), std::nullopt};
        if (!r.isNull(6)) l.rate = r.num(6);
        lines.push_back(std::move(l));
    }
    return lines;
}

qint64 saveRates(Session& session, const SaveOptions& o)
{
    const QString settNo = o.settNo.trimmed();
    if (settNo.isEmpty()) throw DbError(QStringLiteral("Settno is Missing"));
    const QString code = o.code.trimmed().toUpper();
    ensureTable(session, kAucRate);
    std::vector<QVariantList> values;
    // The grid shows the quantity with decimals; the column keeps whole shares.
    const kit::FieldSpec qtySpec = kit::amountField(QStringLiteral("Qty"), 16, 2);
    const kit::FieldSpec clSpec = kit::columnField(kAucRate, key("CLRATE"), QStringLiteral("CL Rate"));
    const kit::FieldSpec proSpec = kit::columnField(kAucRate, key("PRORATE"), QStringLiteral("PRO Rate"));
    const kit::FieldSpec finalSpec = kit::columnField(kAucRate, key("FINALRATE"), QStringLiteral("FINAL Rate"));
    int row = 0;
    for (const RateRow& r : o.rows) {
        ++row;
        const QString c = r.code.trimmed();
        if (c.isEmpty() || (!code.isEmpty() && c != code)) continue;
        const QString scrip = r.scrip.trimmed();
        if (const std::optional<QString> wide = overWide(kAucRate, {{key("CODE"), c}, {key("SCRIP"), scrip}, {key("SETTNO"), settNo}}))
            throw DbError(QStringLiteral("Too long for AUC_RATE.%1: %2 %3").arg(*wide, c, scrip));
        const std::optional<double> qty = cellNumber(row, qtySpec, r.qty);
        const std::optional<double> cl = cellNumber(row, clSpec, r.clRate);
        const std::optional<double> pro = cellNumber(row, proSpec, r.proRate);
        const std::optional<double> finalRate = cellNumber(row, finalSpec, r.finalRate);
        auto rate = [](const std::optional<double>& v) { return v ? std::optional<double>(toPaisa(*v)) : v; };
        values.push_back({c, scrip, qty ? QVariant(roundHalfAway(*qty, 0)) : QVariant(), orNull(rate(cl)), orNull(rate(pro)),
                          orNull(rate(finalRate)), toPaisa(qty.value_or(0) * pro.value_or(0)), settNo});
    }
    const QString table = session.table(QString::fromLatin1(kAucRate.name));
    Db& db = session.db();
    Transaction tx(db);
    // The grid's rows are the settlement's rates, also after a Show of one client.
    replaceRows(session, {QStringLiteral("the auction rate Save"), settNo}, table, settNo, QStringLiteral("SETTNO = :S"),
                {{key("S"), settNo}});
    auto bulk = db.bulkInsert(table, {key("CODE"), key("SCRIP"), key("QTY"), key("CLRATE"), key("PRORATE"),
                                      key("FINALRATE"), key("AMT"), key("SETTNO")});
    for (const QVariantList& v : values) bulk->add(v);
    bulk->finish();
    tx.commit();
    return qint64(values.size());
}

qint64 otherClientsWithRates(Session& session, const QString& settNo, const QString& code)
{
    ensureTable(session, kAucRate);
    const QString other = code.trimmed().toUpper();
    Binds binds{{key("S"), settNo.trimmed()}};
    if (!other.isEmpty()) binds.push_back({key("C"), other});
    return session.db()
        .scalar(QStringLiteral("SELECT COUNT(DISTINCT CODE) FROM %1 WHERE SETTNO = :S%2")
                    .arg(session.table(QString::fromLatin1(kAucRate.name)), other.isEmpty() ? QString() : QStringLiteral(" AND CODE <> :C")),
                binds)
        .toLongLong();
}

std::optional<QString> postRefusal(Session& session, const PostOptions& o)
{
    if (o.controlAc.trimmed().isEmpty()) return QStringLiteral("ControlCode is Missing");
    if (o.settNo.trimmed().isEmpty()) return QStringLiteral("Settno is Missing");
    if (o.date.trimmed().isEmpty()) return QStringLiteral("Date is Missing");
    if (!boxDate(session, o.date).isValid()) return QStringLiteral("Invalid Date");
    return std::nullopt;
}

std::optional<QString> reversalRefusal(Session& session, const PostOptions& o)
{
    if (o.settNo.trimmed().isEmpty()) return QStringLiteral("Settno is Missing");
    if (o.date.trimmed().isEmpty()) return QStringLiteral("Date is Missing");
    if (!boxDate(session, o.date).isValid()) return QStringLiteral("Invalid Date");
    if (o.revDate.trimmed().isEmpty()) return QStringLiteral("Rev Post Date is Missing");
    if (!boxDate(session, o.revDate).isValid()) return QStringLiteral("Invalid Rev Post Date");
    return std::nullopt;
}

QString billDayMonth(const QDate& date) { return QString::number(date.toString(QStringLiteral("ddMM")).toInt()); }

qint64 postProvision(Session& session, const PostOptions& o, bool* deleted)
{
    if (deleted) *deleted = false;
    if (const std::optional<QString> no = postRefusal(session, o)) throw DbError(*no);
    ensureTable(session, kAucRate);
    const QString settNo = o.settNo.trimmed();
    const QString control = o.controlAc.trimmed().toUpper();
    const QDate d = boxDate(session, o.date);
    const QString ddmm = billDayMonth(d);
    const QString narr = QStringLiteral("Auction Prov Posting-(%1)").arg(settNo);
    Db& db = session.db();
    Transaction tx(db);
    postings::deleteMoneyRun(db, session.USER, {{{key("WDATE"), d}, {key("SETTNO"), settNo}}, key("BILLNO"), kProvPrefix},
                             runLockWait(session, {QStringLiteral("the auction provision posting"),
                                                   settNo + QLatin1Char(' ') + runDateText(d)}));
    if (deleted) *deleted = true;
    std::vector<postings::MoneyPosting> pairs;
    Result rs = db.query(QStringLiteral("SELECT CODE, SUM(ABS(NVL(AMT, 0))) FROM %1 WHERE SETTNO = :S"
                                        " GROUP BY CODE ORDER BY CODE")
                             .arg(session.table(QString::fromLatin1(kAucRate.name))),
                         {{key("S"), settNo}});
    while (rs.next()) {
        const QString client = rs.row().text(0);
        if (client.isEmpty()) continue;
        postings::MoneyPosting p;
        p.client = client;
        p.contra = control;
        p.etaxClient = postings::EtaxClient::OnContra;
        p.amount = rs.row().num(1);
        p.keepZero = true;
        p.clientSide = postings::Side::Debit;
        p.wdate = d;
        p.valueDate = d;
        p.trDate = d;
        p.narr = narr;
        p.billNo = checkedBillNo(kProvPrefix + client + QLatin1Char('-') + ddmm);
        p.settNo = settNo;
        p.segment = key("NSE");
        p.trnType = key("N");
        p.both = {{key("TRN_FLAG"), key("N")}};
        pairs.push_back(std::move(p));
    }
    const qint64 n = postings::postMoney(db, session.USER, pairs, postings::postingStamp(session));
    tx.commit();
    return n;
}

qint64 postReversal(Session& session, const PostOptions& o, bool* deleted)
{
    if (deleted) *deleted = false;
    if (const std::optional<QString> no = reversalRefusal(session, o)) throw DbError(*no);
    const QString settNo = o.settNo.trimmed();
    const QDate d = boxDate(session, o.date);
    const QDate rev = boxDate(session, o.revDate);
    const QString ddmm = billDayMonth(d);
    const QString narr = QStringLiteral("Auction Reversal Prov Posting-(%1)").arg(settNo);
    Db& db = session.db();
    Transaction tx(db);
    postings::deleteMoneyRun(db, session.USER, {{{key("WDATE"), rev}, {key("SETTNO"), settNo}}, key("BILLNO"), kRevPrefix},
                             runLockWait(session, {QStringLiteral("the auction reversal posting"),
                                                   settNo + QLatin1Char(' ') + runDateText(rev)}));
    if (deleted) *deleted = true;
    struct Leg {
        QString party, settNo, segment, etax;
        double debit = 0, credit = 0;
    };
    // The provision's legs per bill number: the client legs (no ETAX_CLIENT) and the control legs.
    std::map<QString, std::pair<std::vector<Leg>, std::vector<Leg>>> bills;
    Result rs = db.query(QStringLiteral("SELECT BILLNO, PARTY_CD, NVL(DEBIT, 0), NVL(CREDIT, 0), SETTNO, SEGMENT, ETAX_CLIENT"
                                        " FROM %1 WHERE SETTNO = :S AND SUBSTR(BILLNO, 1, 8) = :P AND WDATE = :D"
                                        " ORDER BY BILLNO, CONTROLNO, PARTY_CD")
                             .arg(session.table(QStringLiteral("PARTYTRN"))),
                         {{key("S"), settNo}, {key("P"), kProvPrefix}, {key("D"), d}});
    while (rs.next()) {
        const Row& r = rs.row();
        Leg l{r.text(1), r.text(4), r.text(5), r.text(6), r.num(2), r.num(3)};
        auto& [clients, controls] = bills[r.text(0)];
        (l.etax.isEmpty() ? clients : controls).push_back(std::move(l));
    }
    std::vector<postings::MoneyPosting> pairs;
    for (const auto& [bill, legs] : bills) {
        const auto& [clients, controls] = legs;
        for (size_t i = 0; i < std::max(clients.size(), controls.size()); ++i) {
            if (i >= clients.size() || i >= controls.size() ||
                toPaisa(clients[i].debit - clients[i].credit) !=
                    toPaisa(controls[i].credit - controls[i].debit))
                throw DbError(QStringLiteral("The provision %1 is not a pair of legs").arg(bill));
            const Leg& c = clients[i];
            const Leg& k = controls[i];
            postings::MoneyPosting p;
            p.client = c.party;
            p.contra = k.party;
            p.etaxClient = postings::EtaxClient::OnNeither;
            p.amount = c.debit - c.credit;
            p.keepZero = true;
            p.clientSide = postings::Side::Credit;
            p.wdate = rev;
            p.valueDate = d;
            p.trDate = d;
            p.narr = narr;
            p.billNo = checkedBillNo(kRevPrefix + c.party + QLatin1Char('-') + ddmm);
            p.settNo = c.settNo;
            p.segment = c.segment;
            p.trnType = key("N");
            p.both = {{key("TRN_FLAG"), key("N")}};
            p.contraOnly = {{key("BILLNO"), checkedBillNo(kRevPrefix + k.party + QLatin1Char('-') + ddmm)},
                            {key("SETTNO"), k.settNo},
                            {key("SEGMENT"), k.segment},
                            {key("ETAX_CLIENT"), k.etax}};
            pairs.push_back(std::move(p));
        }
    }
    const qint64 n = postings::postMoney(db, session.USER, pairs, postings::postingStamp(session));
    tx.commit();
    return n;
}

}  // namespace tamvex::auction_rate
