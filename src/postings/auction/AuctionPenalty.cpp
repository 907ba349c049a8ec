#include "postings/auction/AuctionPenalty.h"

#include <QTime>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/rules/GstRates.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumberingRun.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/DisplayFormat.h"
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

// PARTYTRN.BILLNO
constexpr int kBillNoWidth = 30;
// GST_INVOICE_NO.ITEMREF: a bill's narration tells it from the client's other bills of the run.
constexpr int kItemRefWidth = 80;

// The invoices of a posting, one row per work-table row: the charge, the taxes with their names
// (NULL for a tax that is not written), the GST register values and the numbers.
const TempTable kInvoices{"PLEDGE_TXN_POST",
                          "CLIENTCODE VARCHAR2(20), CHARGE NUMBER(15,2), TAX1 NUMBER(15,2), TAX2 NUMBER(15,2),"
                          " NAME1 VARCHAR2(5), NAME2 VARCHAR2(5), PCGST NUMBER(15,2), PSGST NUMBER(15,2),"
                          " PIGST NUMBER(15,2), PUTT NUMBER(15,2), BRCODE VARCHAR2(20), CST VARCHAR2(5), DST VARCHAR2(5),"
                          " GSTNO NUMBER(10), GSTBILLNO VARCHAR2(30), BILLNO VARCHAR2(60), NARR VARCHAR2(250),"
                          " GSTREGNO VARCHAR2(20), CONTROLNO NUMBER(15), ITEMNO NUMBER(15), ITEMREF VARCHAR2(80)"};
const QStringList kInvoiceColumns{"CLIENTCODE", "CHARGE", "TAX1", "TAX2", "NAME1", "NAME2", "PCGST", "PSGST", "PIGST", "PUTT",
                                  "BRCODE", "CST", "DST", "BILLNO", "NARR", "GSTREGNO", "CONTROLNO", "ITEMNO", "ITEMREF"};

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
        if (toPaisa(in.charge) == 0) in.charge = 0.01;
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

    if (!o.deletePosting) gst::ensureGstNumberTables(session);
    Transaction tx(db);
    if (o.deletePosting) {
        const qint64 deleted = postings::deleteMoneyRun(db, owner, run, wait);
        if (deleted == 0) {
            tell(session,
                 QStringLiteral("No auction penalty posting of settlement %1 dated %2%3: nothing was deleted.")
                     .arg(settNo, dateText, o.code.isEmpty() ? QString() : QStringLiteral(" for ") + o.code),
                 "Validate");
            return PenaltyPostOutcome::Refused;
        }
        tx.commit();
        tell(session, QStringLiteral("Deleted Successfully\n%1 ledger row(s) deleted.").arg(deleted), "Message");
        return PenaltyPostOutcome::Deleted;
    }

    const std::vector<PostInput> inputs = readInputs(session, o.code);
    if (inputs.empty()) {  // nothing is deleted: the earlier run stays
        tell(session, QStringLiteral("No charge to post: nothing was posted"), "Message");
        return PenaltyPostOutcome::Nothing;
    }
    Rates rates;
    rates.cgst = GetCgstRate(session, dateText);
    rates.sgst = GetSgstRate(session, dateText);
    rates.igst = GetIgstRate(session, dateText);
    rates.utt = GetUttRate(session, dateText);
    for (const PostInput& in : inputs)
        if (in.dealingState.isEmpty())
            throw DbError(QStringLiteral("The dealing state of client %1 is empty (no branch state and no default state "
                                         "in PARA): nothing was posted")
                              .arg(in.client));

    const QString billDate = postDate.toString(QStringLiteral("ddMM"));
    // One row per invoice, then the ledger rows of all invoices in one insert.
    emptyTempTable(db, kInvoices);
    const std::vector<qint64> controls = sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), qint64(inputs.size()));
    {
        auto out = db.bulkInsert(QString::fromLatin1(kInvoices.name), kInvoiceColumns);
        size_t index = 0;
        for (const PostInput& in : inputs) {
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
            const double charge = toPaisa(in.charge);
            const double first = taxOf(charge, firstRate);
            const double second = secondName.isEmpty() ? 0.0 : taxOf(charge, secondRate);
            const QString billNo = QStringLiteral("%1-%2/%3/%4").arg(type, in.client, billDate, settNo);
            if (billNo.size() > kBillNoWidth)
                throw DbError(QStringLiteral("The bill number %1 of client %2 is longer than the ledger's %3 characters:"
                                             " nothing was posted")
                                  .arg(billNo, in.client)
                                  .arg(kBillNoWidth));
            const auto nameOrNull = [](const QString& name) { return name.isEmpty() ? QVariant() : QVariant(name); };
            out->add({in.client, charge, first, second,
                      firstRate != 0 ? QVariant(firstName) : QVariant(),
                      !secondName.isEmpty() && secondRate != 0 ? QVariant(secondName) : QVariant(),
                      split == Split::Igst ? 0.0 : first, split == Split::CgstSgst ? second : 0.0,
                      split == Split::Igst ? first : 0.0, split == Split::CgstUtt ? second : 0.0,
                      nameOrNull(in.branch), nameOrNull(in.clientState), st, billNo, narr,
                      nameOrNull(in.gstRegNo), controls[index], qint64(index + 1),
                      in.narr.isEmpty() ? QStringLiteral("-") : in.narr.left(kItemRefWidth)});
            ++index;
        }
        out->finish();
    }

    // The invoices' numbers come from the GST invoice register: a bill numbered before keeps
    // its number, one posted before the register keeps the number its ledger row carries,
    // the others continue the serial of their financial year and dealing state.
    gst::GstNumberingOptions numbering;
    numbering.from = numbering.to = postDate;
    RowReplace locks(session, RunName{QStringLiteral("the auction penalty posting"), settNo});
    gst::GstIssued issued;
    const gst::NumberingRun numberingRun{session, db, numbering, locks, issued};
    gst::dropGstWorkTables(db);
    numberingRun.fill(gst::kSchGst, QStringLiteral("CODE, TDATE, DEALING_STATECD"),
                      QStringLiteral("SELECT W.CLIENTCODE, :D, W.DST, W.ITEMREF, W.ITEMNO, O.GSTBILLNO, O.GSTNO FROM %1 W"
                                     " LEFT JOIN (SELECT PARTY_CD, NARR, BILLNO, DEALING_STATECD, MAX(GSTBILLNO) GSTBILLNO,"
                                     " MAX(GSTNO) GSTNO FROM %2 WHERE VALUE_DATE = :D AND TRN_TYPE = 'C' AND SEGMENT = '%3'"
                                     " AND SETTNO = :S AND ETAX_CLIENT IS NULL AND GST_TAXABLE_AMT IS NOT NULL"
                                     " AND GSTBILLNO IS NOT NULL GROUP BY PARTY_CD, NARR, BILLNO, DEALING_STATECD) O"
                                     " ON O.PARTY_CD = W.CLIENTCODE AND O.NARR = W.NARR AND O.BILLNO = W.BILLNO"
                                     " AND O.DEALING_STATECD = W.DST")
                          .arg(QString::fromLatin1(kInvoices.name), session.table(QStringLiteral("PARTYTRN")),
                               QLatin1String(kSegment)),
                      {{QStringLiteral("D"), postDate}, {QStringLiteral("S"), settNo}});
    postings::deleteMoneyRun(db, owner, run, wait);
    gst::issueGstNumbers(numberingRun, gst::kSchGst, type, QStringLiteral(":PFX"), {{QStringLiteral("PFX"), type}});
    // Each invoice's numbers found through the work table's index of client and date.
    db.exec(QStringLiteral("UPDATE %1 AS W SET (GSTNO, GSTBILLNO) = (SELECT S.GSTNO, S.GSTBILLNO FROM %2 S"
                           " WHERE S.CODE = W.CLIENTCODE AND S.TDATE = :D AND S.ITEMNO = W.ITEMNO)")
                .arg(QString::fromLatin1(kInvoices.name), QString::fromLatin1(gst::kSchGst)),
            {{QStringLiteral("D"), postDate}});
    gst::dropGstWorkTables(db);

    // Legs: 1 the control account's credit, 2-3 the taxes' credits, 4-5 the client's tax
    // debits, 6 the client's charge debit with the invoice's GST register columns.
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 written = db.exec(
        QStringLiteral(
            "INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, CONTROLNO, TRN_TYPE, SETTNO, BRCODE,"
            " CLIENT_STATECD, DEALING_STATECD, GSTNO, GSTBILLNO, USERID, CHNGDATE, CHNGTIME, MACHINEIP, SEGMENT, ETAX_CLIENT, BROK,"
            " GST_TAXABLE_AMT, P_CGST, P_SGST, P_IGST, P_UTT, GSTREG_NO)"
            " SELECT CASE L.LEG WHEN 1 THEN :K WHEN 2 THEN CONCAT(W.NAME1, '-', W.DST) WHEN 3 THEN CONCAT(W.NAME2, '-', W.DST)"
            " ELSE W.CLIENTCODE END, :D, :D,"
            " CASE L.LEG WHEN 4 THEN CONCAT(W.NAME1, '-', W.NARR) WHEN 5 THEN CONCAT(W.NAME2, '-', W.NARR) ELSE W.NARR END,"
            " CASE L.LEG WHEN 4 THEN W.TAX1 WHEN 5 THEN W.TAX2 WHEN 6 THEN W.CHARGE ELSE 0 END,"
            " CASE L.LEG WHEN 1 THEN W.CHARGE WHEN 2 THEN W.TAX1 WHEN 3 THEN W.TAX2 ELSE 0 END,"
            " W.BILLNO, W.CONTROLNO, 'C', :S, W.BRCODE, W.CST, W.DST, W.GSTNO, W.GSTBILLNO, :U, :TODAY, :NOW, :M, '%3',"
            " CASE WHEN L.LEG <= 3 THEN W.CLIENTCODE END, CASE WHEN L.LEG IN (2, 3) THEN W.CHARGE END,"
            " CASE WHEN L.LEG = 6 THEN W.CHARGE END, CASE WHEN L.LEG = 6 THEN W.PCGST END,"
            " CASE WHEN L.LEG = 6 THEN W.PSGST END, CASE WHEN L.LEG = 6 THEN W.PIGST END,"
            " CASE WHEN L.LEG = 6 THEN W.PUTT END, CASE WHEN L.LEG = 6 THEN W.GSTREGNO END"
            " FROM %2 W CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4"
            " UNION ALL SELECT 5 UNION ALL SELECT 6) L"
            " WHERE L.LEG IN (1, 6) OR (L.LEG IN (2, 4) AND W.NAME1 IS NOT NULL) OR (L.LEG IN (3, 5) AND W.NAME2 IS NOT NULL)")
            .arg(session.table(QStringLiteral("PARTYTRN")), QString::fromLatin1(kInvoices.name), QLatin1String(kSegment)),
        {{QStringLiteral("K"), controlAc},
         {QStringLiteral("D"), postDate},
         {QStringLiteral("S"), settNo},
         {QStringLiteral("U"), stamp.userId},
         {QStringLiteral("TODAY"), stamp.today},
         {QStringLiteral("NOW"), stamp.now.toString(QStringLiteral("HH:mm:ss"))},
         {QStringLiteral("M"), stamp.machine}});
    tx.commit();
    if (rows) *rows = written;
    double charged = 0;
    for (const PostInput& in : inputs) charged += toPaisa(in.charge);
    tell(session,
         QStringLiteral("Posted Successfully\n%1 invoice%2 posted (charges %3 before GST), %4 ledger rows")
             .arg(inputs.size())
             .arg(inputs.size() == 1 ? QString() : QStringLiteral("s"))
             .arg(amountText(toPaisa(charged)))
             .arg(written),
         "Message");
    return PenaltyPostOutcome::Posted;
}

}  // namespace tamvex::auction
