#include "postings/voucher_correction/VoucherCorrection.h"

#include <cmath>

#include "core/lookups/MasterLookups.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::voucher {

namespace {

const QStringList kColumns{QStringLiteral("PARTY_CD"), QStringLiteral("NARR"),  QStringLiteral("BILLNO"),
                           QStringLiteral("CHQNO"),    QStringLiteral("DEBIT"), QStringLiteral("CREDIT")};

RowLocator ledger(Session& session)
{
    return RowLocator(session.db(), session.USER, QStringLiteral("PARTYTRN"), kColumns);
}

qint64 paise(double v) { return wholePaise(v); }

// The amount a cell holds: empty is 0, anything but a whole number is refused.
std::optional<double> amountOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    return parseNumber(t);
}

bool saved(const VoucherEdit& e) { return !e.party.trimmed().isEmpty() && e.loaded; }

}  // namespace

std::vector<VoucherRow> loadVoucher(Session& session, const QDate& date, const QString& billNo)
{
    std::vector<VoucherRow> out;
    if (!date.isValid() || billNo.trimmed().isEmpty()) return out;
    const QString where = QStringLiteral("WDATE = :D AND BILLNO = :B AND PARTY_CD IN (SELECT PAR_CODE FROM %1)")
                              .arg(session.table(QStringLiteral("PARTYMST")));
    for (LocatedRow& r : ledger(session).load(where, {{QStringLiteral("D"), date}, {QStringLiteral("B"), billNo.trimmed()}})) {
        VoucherRow v;
        v.party = r.row.value(0).toString();
        v.narr = r.row.value(1).toString();
        v.billNo = r.row.value(2).toString();
        v.chqNo = r.row.value(3).toString();
        v.debit = r.row.value(4).toDouble();
        v.credit = r.row.value(5).toDouble();
        v.located = std::move(r);
        out.push_back(std::move(v));
    }
    return out;
}

VoucherTotals voucherTotals(const std::vector<VoucherEdit>& lines)
{
    qint64 debit = 0, credit = 0;
    for (const VoucherEdit& e : lines) {
        if (e.party.trimmed().isEmpty()) continue;
        debit += paise(leadingNumber(e.debit));
        credit += paise(leadingNumber(e.credit));
    }
    return {double(debit) / 100, double(credit) / 100};
}

std::optional<QString> correctionRefusal(Session& session, const std::vector<VoucherEdit>& lines)
{
    const VoucherTotals shown = voucherTotals(lines);
    if (paise(shown.debit) != paise(shown.credit)) return QStringLiteral("Amount Mismatch");
    qint64 net = 0;  // debits less credits of the voucher as it would be stored
    for (size_t i = 0; i < lines.size(); ++i) {
        const VoucherEdit& e = lines[i];
        if (!e.loaded) continue;
        if (!saved(e)) {
            net += paise(e.loaded->debit) - paise(e.loaded->credit);
            continue;
        }
        const std::optional<double> debit = amountOf(e.debit), credit = amountOf(e.credit);
        if (!debit || !credit) return QStringLiteral("Line %1: the amount is not a number").arg(i + 1);
        const QString party = e.party.trimmed().toUpper();
        if (!PartyExists(session, party)) return QStringLiteral("Line %1: Invalid Party Code %2").arg(i + 1).arg(party);
        net += paise(*debit) - paise(*credit);
    }
    if (net != 0) return QStringLiteral("Amount Mismatch");
    return std::nullopt;
}

int saveVoucher(Session& session, const std::vector<VoucherEdit>& lines)
{
    if (const std::optional<QString> no = correctionRefusal(session, lines)) throw kit::Refusal(*no);
    Db& db = session.db();
    const RowLocator rows = ledger(session);
    Transaction tx(db);
    int written = 0;
    for (const VoucherEdit& e : lines) {
        if (!saved(e)) continue;
        const QString chq = e.chqNo.trimmed(), narr = e.narr;
        rows.update(e.loaded->located, {{QStringLiteral("PARTY_CD"), e.party.trimmed().toUpper()},
                                        {QStringLiteral("NARR"), narr.isEmpty() ? QVariant() : QVariant(narr)},
                                        {QStringLiteral("CHQNO"), chq.isEmpty() ? QVariant() : QVariant(chq)},
                                        {QStringLiteral("DEBIT"), roundHalfAway(*amountOf(e.debit), 2)},
                                        {QStringLiteral("CREDIT"), roundHalfAway(*amountOf(e.credit), 2)}});
        ++written;
    }
    tx.commit();
    return written;
}

}  // namespace tamvex::voucher
