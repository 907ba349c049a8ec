#include "postings/auction/AuctionPenalty.h"

#include <QTime>
#include <cmath>
#include <map>

#include "core/rules/DateRoutines.h"
#include "core/rules/Decimal8.h"
#include "core/rules/GstRates.h"
#include "core/rules/Numbers.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/SecuritiesWorkTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::auction {

namespace {

void tell(Session& session, const QString& text, const char* title)
{
    session.ui().message(text, QLatin1String(title), Icon::Information);
}

bool isReducedRateSettlement(const QString& settNo)
{
    const QString head = settNo.left(2);
    return head == QLatin1String("NC") || head == QLatin1String("NI") || head == QLatin1String("NV");
}

// One work-table row with what its client's masters say.
struct PostInput {
    QString client;
    double charge = 0;
    QString branch;
    QString clientState;
    QString dealingState;
    QString ut;
    QString gstRegNo;
    QString narr;
};

enum class Split { CgstSgst, CgstUtt, Igst };

struct Rates {
    double cgst = 0, sgst = 0, igst = 0, utt = 0;
};

// charge × rate / 100 to the paisa, a half to the even digit.
double taxOf(double charge, double rate)
{
    const Decimal8 product = Decimal8::fromDouble(charge, 2) * Decimal8::fromDouble(rate, 4);
    return product.dividedBy(Decimal8(100), 2, Rounding::HalfEven).toDouble();
}

std::vector<PostInput> readInputs(Session& session, const QString& code)
{
    Binds binds;
    QString where;
    if (!code.isEmpty()) {
        where = QStringLiteral(" WHERE W.CLIENTCODE = :CODE");
        binds.push_back({QStringLiteral("CODE"), code});
    }
    std::vector<PostInput> out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT W.CLIENTCODE, W.TOT_CHRG, P.BRANCHIND, NVL(P.GSTSTATECODE, A.DEF_STCODE),"
                            " NVL(B.STCODE, A.DEF_STCODE), NVL(S.UT, 'N'), W.GSTREGNO, W.NARR"
                            " FROM %1 W JOIN %2 P ON P.PAR_CODE = W.CLIENTCODE"
                            " LEFT JOIN %3 B ON B.CODE = P.BRANCHIND"
                            " LEFT JOIN %4 S ON S.STATEID = P.GSTSTATECODE"
                            " LEFT JOIN (SELECT DEF_STCODE FROM %5 LIMIT 1) A ON 1 = 1%6"
                            " ORDER BY W.CLIENTCODE, W.NARR")
                 .arg(QString::fromLatin1(kPledgeTxn.name), session.table(QStringLiteral("PARTYMST")),
                      session.table(QStringLiteral("BRANCHMST")), session.table(QStringLiteral("STATEMST")),
                      session.table(QStringLiteral("PARA")), where),
             binds)) {
        PostInput in;
        in.client = r.text(0);
        in.charge = std::fabs(r.num(1));
        if (postings::toPaisa(in.charge) == 0) in.charge = 0.01;
        in.branch = r.text(2);
        in.clientState = r.text(3);
        in.dealingState = r.text(4);
        in.ut = r.text(5);
        in.gstRegNo = r.text(6);
        in.narr = r.text(7);
        out.push_back(std::move(in));
    }
    return out;
}

}  // namespace

QString penaltyType(const QString& settNo)
{
    const QString head = settNo.left(2);
    if (head == QLatin1String("NC")) return QStringLiteral("AUCT1");
    if (head == QLatin1String("NI")) return QStringLiteral("AUCT2");
    if (head == QLatin1String("NV")) return QStringLiteral("AUCT3");
    return QStringLiteral("AUCT");
}

std::optional<std::vector<PenaltyLine>> showPenalty(Session& session, const PenaltyInputs& in)
{
    const QString tmCode = session.settings().value(QLatin1String(kTradingMemberCodeKey)).trimmed();
    if (tmCode.isEmpty()) {
        tell(session,
             QStringLiteral("The firm's trading-member code is not set (setting %1)").arg(QLatin1String(kTradingMemberCodeKey)),
             "Validate");
        return std::nullopt;
    }
    QString billDate;
    if (!in.startDateText.isEmpty()) billDate = ToServerDate(session, in.startDateText).toString(QStringLiteral("ddMMyy"));

    const bool reduced = isReducedRateSettlement(in.settNo);
    const QString rate = reduced ? QStringLiteral("0.0005")
                                 : QStringLiteral("CASE WHEN SUBSTR(T.TRN_DELVSETTNO, 1, 1) = 'M' THEN 0.01 ELSE 0.001 END");
    const QString scripJoin =
        reduced ? QStringLiteral(" JOIN %1 H ON H.SH_CODE = T.TRN_SCRIP").arg(session.table(QStringLiteral("SHAREMST"))) : QString();
    Db& db = session.db();
    emptyTempTable(db, kPledgeTxn);
    db.exec(QStringLiteral(
                "INSERT INTO %1 (CLIENTCODE, NQ_TURN, TOT_CHRG, NARR, BILLNO, SEGMENT, GSTREGNO)"
                " SELECT T.TRN_CLIENTCD, SUM(T.TRN_QTY * T.TRN_MKTRATE), ROUND(SUM(T.TRN_QTY * T.TRN_MKTRATE * %2), 2),"
                " CONCAT(CONCAT('Auction Penalty for Dated ', TO_CHAR(T.TRN_DATE, 'DD-MM-YYYY')),"
                " CONCAT(CONCAT('-', T.TRN_SETTNO), CONCAT('-', T.TRN_CLIENTCD))),"
                " CONCAT(CONCAT('AUCT-', T.TRN_CLIENTCD), CONCAT('/', :BD)), '%3', P.GSTREGNO"
                " FROM %4 T JOIN %5 P ON P.PAR_CODE = T.TRN_CLIENTCD%6"
                " WHERE P.BRANCHIND IN ('TMCC', 'TM') AND T.TRN_SETTNO = :S AND T.TRN_QTY > 0"
                " AND T.TRN_CLIENTCD <> 'CNSE' AND T.TRN_CLIENTCD <> :TM"
                " GROUP BY T.TRN_CLIENTCD, T.TRN_DATE, T.TRN_SETTNO, P.GSTREGNO")
                .arg(QString::fromLatin1(kPledgeTxn.name), rate, QLatin1String(kSegment),
                     session.table(QStringLiteral("TRNMAST_SUMM")), session.table(QStringLiteral("PARTYMST")), scripJoin),
            {{QStringLiteral("BD"), billDate}, {QStringLiteral("S"), in.settNo}, {QStringLiteral("TM"), tmCode}});

    std::vector<PenaltyLine> lines;
    for (const Row& r : db.rows(QStringLiteral("SELECT CLIENTCODE, TOT_CHRG FROM %1 ORDER BY CLIENTCODE, NARR")
                                    .arg(QString::fromLatin1(kPledgeTxn.name))))
        lines.push_back({in.exchange, r.text(0), r.num(1)});
    return lines;
}

PenaltyPostOutcome postPenalty(Session& session, const PenaltyPostOptions& o, qint64* rows)
{
    if (rows) *rows = 0;
    if (o.postDateText.trimmed().isEmpty()) {
        tell(session, QStringLiteral("Posting Date is Missing"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    const QString controlAc = o.controlAc.trimmed();
    if (controlAc.isEmpty()) {
        tell(session, QStringLiteral("Control Code is Missing"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    const QString settNo = o.inputs.settNo;
    if (settNo.trimmed().isEmpty()) {
        tell(session, QStringLiteral("Settno is Missing"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    Db& db = session.db();
    const QDate postDate = ToServerDate(session, o.postDateText);
    if (const auto fy = db.first(QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))))) {
        const QDate from = fy->date(0), to = fy->date(1);
        if ((from.isValid() && postDate < from) || (to.isValid() && postDate > to)) {
            tell(session, QStringLiteral("Posting Date should be in Financial Year!"), "Validate");
            return PenaltyPostOutcome::Refused;
        }
    }
    // The work table is this connection's and holds what the grid shows: posting it under other
    // boxes would post one settlement's charges as another's.
    if (!o.deletePosting && (!o.shown || !(*o.shown == o.inputs))) {
        tell(session,
             o.shown ? QStringLiteral("Settno, start date or Exchange changed since Show: press Show again before Posting")
                     : QStringLiteral("Press Show before Posting"),
             "Validate");
        return PenaltyPostOutcome::Refused;
    }

    const QString type = penaltyType(settNo);
    const QString dateText = postDate.toString(QStringLiteral("dd-MM-yyyy"));
    const postings::RunIdentity run{{{QStringLiteral("VALUE_DATE"), postDate},
                                     {QStringLiteral("TRN_TYPE"), QStringLiteral("C")},
                                     {QStringLiteral("SEGMENT"), QString::fromLatin1(kSegment)},
                                     {QStringLiteral("SETTNO"), settNo}},
                                    QStringLiteral("BILLNO"),
                                    type,
                                    o.code};
    const LockWait wait = runLockWait(session, {QStringLiteral("the auction penalty posting"), settNo});
    const QString owner = session.USER;

    Transaction tx(db);
    postings::deleteMoneyRun(db, owner, run, wait);
    if (o.deletePosting) {
        tx.commit();
        tell(session, QStringLiteral("Deleted Successfully"), "Message");
        return PenaltyPostOutcome::Deleted;
    }

    const std::vector<PostInput> inputs = readInputs(session, o.code);
    if (inputs.empty()) {  // the transaction rolls the deletion back: the earlier run stays
        tell(session, QStringLiteral("No charge to post: nothing was posted"), "Message");
        return PenaltyPostOutcome::Nothing;
    }
    Rates rates;
    rates.cgst = GetCgstRate(session, dateText);
    rates.sgst = GetSgstRate(session, dateText);
    rates.igst = GetIgstRate(session, dateText);
    rates.utt = GetUttRate(session, dateText);
    // One draw per dealing state, after the run's own rows are gone; the state's clients then
    // take the numbers that follow, as one call per client would give them.
    QStringList states;
    for (const PostInput& in : inputs) {
        if (in.dealingState.isEmpty())
            throw DbError(QStringLiteral("The dealing state of client %1 is empty (no branch state and no default state "
                                         "in PARA): nothing was posted")
                              .arg(in.client));
        if (!states.contains(in.dealingState)) states << in.dealingState;
    }
    std::map<QString, qint64> nextGst = NextGstNumbers(session, type, states, dateText);

    const QString billDate = postDate.toString(QStringLiteral("ddMM"));
    const QString month = postDate.toString(QStringLiteral("MMMyy")).toUpper();
    std::vector<postings::MoneyPosting> list;
    list.reserve(inputs.size() * 3);
    int index = 0;
    for (const PostInput& in : inputs) {
        const QString billNo = QStringLiteral("%1-%2/%3/%4").arg(type, in.client, billDate, settNo);
        const QString narr = in.narr + QLatin1Char('-') + in.client;
        Split split = Split::Igst;
        if (!in.clientState.isEmpty() && in.clientState == in.dealingState) {
            if (in.ut == QLatin1String("N")) split = Split::CgstSgst;
            else if (in.ut == QLatin1String("Y")) split = Split::CgstUtt;
        }
        const QString& st = in.dealingState;
        QString firstName, secondName;
        double firstRate = 0, secondRate = 0;
        switch (split) {
        case Split::CgstSgst: firstName = "CGST", secondName = "SGST", firstRate = rates.cgst, secondRate = rates.sgst; break;
        case Split::CgstUtt: firstName = "CGST", secondName = "UTT", firstRate = rates.cgst, secondRate = rates.utt; break;
        case Split::Igst: firstName = "IGST", firstRate = rates.igst; break;
        }
        const double first = taxOf(in.charge, firstRate);
        const double second = secondName.isEmpty() ? 0.0 : taxOf(in.charge, secondRate);
        const qint64 gstNo = nextGst[st]++;
        const QString gstBillNo = QStringLiteral("%1%2%3/%4").arg(type, st, month).arg(gstNo);

        postings::MoneyPosting p;
        p.client = in.client;
        p.contra = controlAc;
        p.keepZero = true;
        p.controlGroup = QString::number(index++);
        p.wdate = postDate;
        p.valueDate = postDate;
        p.narr = narr;
        p.billNo = billNo;
        p.settNo = settNo;
        p.segment = QString::fromLatin1(kSegment);
        p.trnType = QStringLiteral("C");
        p.both = {{QStringLiteral("BRCODE"), in.branch},
                  {QStringLiteral("CLIENT_STATECD"), in.clientState},
                  {QStringLiteral("DEALING_STATECD"), st},
                  {QStringLiteral("GSTNO"), gstNo},
                  {QStringLiteral("GSTBILLNO"), gstBillNo}};
        auto taxPair = [&](const QString& name, double tax) {
            postings::MoneyPosting t = p;
            t.contra = name + QLatin1Char('-') + st;
            t.amount = tax;
            t.narr = name + QLatin1Char('-') + narr;
            t.contraOnly = {{QStringLiteral("NARR"), narr}, {QStringLiteral("BROK"), in.charge}};
            list.push_back(std::move(t));
        };
        // The charge pair carries the invoice's GST register columns on the client's row.
        postings::MoneyPosting charge = p;
        charge.amount = in.charge;
        charge.clientOnly = {{QStringLiteral("GST_TAXABLE_AMT"), in.charge},
                             {QStringLiteral("P_CGST"), split == Split::Igst ? 0.0 : first},
                             {QStringLiteral("P_SGST"), split == Split::CgstSgst ? second : 0.0},
                             {QStringLiteral("P_IGST"), split == Split::Igst ? first : 0.0},
                             {QStringLiteral("P_UTT"), split == Split::CgstUtt ? second : 0.0},
                             {QStringLiteral("GSTREG_NO"), in.gstRegNo}};
        list.push_back(std::move(charge));
        if (firstRate != 0) taxPair(firstName, first);
        if (!secondName.isEmpty() && secondRate != 0) taxPair(secondName, second);
    }
    const postings::Stamp stamp{session.gUserId.toUpper(), session.today(), QTime::currentTime(), QString()};
    postings::postMoney(db, owner, list, stamp);
    tx.commit();
    if (rows) *rows = qint64(list.size()) * 2;
    tell(session, QStringLiteral("Posted Successfully"), "Message");
    return PenaltyPostOutcome::Posted;
}

}  // namespace tamvex::auction
