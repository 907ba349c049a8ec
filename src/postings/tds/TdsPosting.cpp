#include "postings/tds/TdsPosting.h"

#include <QTime>
#include <cmath>
#include <stdexcept>

#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/Numbers.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::tds {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

std::optional<TdsAccount> tdsAccount(Session& session, const QString& code)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT PAR_NAME, TDSPER FROM %1 WHERE PAR_CODE = :C AND PAR_NAME IS NOT NULL")
            .arg(session.table(QStringLiteral("PARTYMST"))),
        {{key("C"), code.trimmed().toUpper()}});
    if (!r) return std::nullopt;
    return TdsAccount{r->text(0), r->isNull(1) ? 0.0 : r->num(1)};
}

double tdsTax(double payment, double rate) { return roundHalfAway(payment * rate / 100.0, 0); }

double tdsCellAmount(int row, const QString& caption, const QString& text)
{
    return *kit::readNumber(kit::FieldPlace{QStringLiteral("Row %1").arg(row)}, kit::amountField(caption, 14, 2).needed(), text);
}

TdsLine tdsGridLine(int row, const QString& code, const QString& name, const QString& narr, const QString& amount,
                    const QString& tax)
{
    if (code.trimmed().isEmpty()) return {code, name, narr, 0, 0};
    return {code, name, narr, tdsCellAmount(row, key("Amount"), amount), tdsCellAmount(row, key("TDS Amt"), tax)};
}

std::optional<double> tdsRate(const QString& rateText)
{
    return kit::readNumber(kit::FieldPlace{QStringLiteral("TDS Voucher")}, kit::amountField(QStringLiteral("TDS%"), 9, 4),
                           rateText);
}

std::optional<TdsRefusal> tdsRefusal(Session& session, const TdsVoucher& v)
{
    const QString validate = QStringLiteral("Validate");
    if (v.rateText.trimmed().isEmpty()) return TdsRefusal{QStringLiteral("TDS % is Missing"), QStringLiteral("Error")};
    try {
        tdsRate(v.rateText);
    } catch (const kit::Refusal& r) {
        return TdsRefusal{r.text(), validate};
    }
    if (v.account.trimmed().isEmpty()) return TdsRefusal{QStringLiteral("Party Code is Missing"), validate};
    if (!tdsAccount(session, v.account)) return TdsRefusal{QStringLiteral("Invalid Code."), validate};
    QString date = v.voucherDate;
    if (date.trimmed().isEmpty() || !NormalizeDateText(session, date))
        return TdsRefusal{QStringLiteral("Invalid Date!"), validate};
    bool coded = false;
    for (const TdsLine& l : v.lines) coded = coded || !l.code.trimmed().isEmpty();
    if (!coded) return TdsRefusal{QStringLiteral("No line has a Code: nothing to save."), validate};
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const TdsLine& l = v.lines[i];
        if (!l.code.trimmed().isEmpty() && roundHalfAway(l.tax, 2) == 0)
            return TdsRefusal{QStringLiteral("Row %1, TDS Amt: the TDS of %2 is 0.00; nothing was posted.")
                                  .arg(i + 1)
                                  .arg(l.code.trimmed().toUpper()),
                              validate};
    }
    return std::nullopt;
}

qint64 postTdsVoucher(Session& session, const TdsVoucher& v)
{
    if (const std::optional<TdsRefusal> no = tdsRefusal(session, v)) throw std::runtime_error(no->message.toStdString());
    QString dateText = v.voucherDate;
    NormalizeDateText(session, dateText);
    const QDate date = ToServerDate(session, dateText);
    const QString account = v.account.trimmed().toUpper();
    const QString digits = date.toString(QStringLiteral("ddMMyyyy"));
    std::vector<postings::MoneyPosting> pairs;
    for (const TdsLine& l : v.lines) {
        const QString code = l.code.trimmed().toUpper();
        if (code.isEmpty()) continue;
        postings::MoneyPosting p;
        p.client = code;
        p.contra = account;
        p.etaxClient = postings::EtaxClient::OnBoth;
        p.amount = l.tax;
        p.keepZero = true;
        p.controlGroup = key("TDS");
        p.clientSide = postings::Side::Debit;
        p.wdate = date;
        p.valueDate = date;
        p.billNo = QStringLiteral("TDS-%1-%2").arg(code, digits);
        p.settNo = key("N");
        p.segment = key("NSE");
        p.trnType = key("F");
        p.both = {{key("CHQNO"), key("TDS")}, {key("INVNO"), plainNumberText(l.amount)}};
        p.clientOnly = {{key("NARR"), l.narr + QLatin1Char('-') + account}};
        p.contraOnly = {{key("NARR"), l.name + QLatin1Char('-') + code}};
        pairs.push_back(std::move(p));
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    return postings::postMoney(session.db(), session.USER, pairs, stamp);
}

QString tdsSectionCode(const QString& accountName)
{
    const int hyphen = accountName.indexOf(QLatin1Char('-'));
    const QString tail = (hyphen < 0 ? accountName : accountName.mid(hyphen + 1)).left(20);
    const int end = tail.indexOf(QLatin1Char('-'));
    return end <= 0 ? QString() : tail.left(end);
}

std::vector<TdsReportRow> tdsReport(Session& session, const QDate& from, const QDate& to)
{
    std::vector<TdsReportRow> rows;
    if (!from.isValid() || !to.isValid()) return rows;
    const QString master = session.table(QStringLiteral("PARTYMST"));
    Result rs = session.db().query(
        QStringLiteral("SELECT P.ITAXNO, P.PAR_NAME, T.INVNO, T.WDATE, A.PAR_NAME, T.DEBIT, T.PARTY_CD, T.BILLNO,"
                       " T.ETAX_CLIENT FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD JOIN %2 A ON A.PAR_CODE = T.ETAX_CLIENT"
                       " WHERE T.CHQNO LIKE 'TDS%' AND T.CREDIT = 0 AND T.WDATE BETWEEN :F AND :T"
                       " ORDER BY T.WDATE, T.CONTROLNO, T.BILLNO, T.PARTY_CD")
            .arg(session.table(QStringLiteral("PARTYTRN")), master),
        {{key("F"), from}, {key("T"), to}});
    while (rs.next()) {
        const Row& r = rs.row();
        TdsReportRow t;
        t.pan = r.text(0);
        t.name = r.text(1);
        t.payment = leadingNumber(r.text(2));
        t.date = r.date(3);
        t.section = tdsSectionCode(r.text(4));
        t.tax = r.isNull(5) ? 0.0 : r.num(5);
        if (t.payment != 0) t.rate = roundHalfAway(t.tax / t.payment * 100.0, 1);
        t.party = r.text(6);
        t.billNo = r.text(7);
        t.controlCode = r.text(8);
        rows.push_back(std::move(t));
    }
    return rows;
}

}  // namespace tamvex::tds
