#include "demo/DemoBills.h"

#include <QStringList>
#include <cmath>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex {

namespace {

const QString kDealingState = QStringLiteral("27");
const QStringList kUnionTerritories = {QStringLiteral("04"), QStringLiteral("07")};

double paise(double v) { return toPaisa(v); }

// Exchange charges, the firm's charges and their GST (CGST + SGST within the dealing
// state, CGST + UTT in a union territory, else IGST) on a bill of `net`.
struct Charges {
    double exchange = 0, total = 0, cgst = 0, sgst = 0, igst = 0, utt = 0;
    Charges(double net, const QString& state)
    {
        exchange = paise(std::abs(net) * 0.0000297);
        total = paise(std::abs(net) * 0.0003 + exchange);
        const double half = paise(total * 0.09);
        if (state == kDealingState) cgst = sgst = half;
        else if (kUnionTerritories.contains(state)) cgst = utt = half;
        else igst = paise(total * 0.18);
    }
};

}  // namespace

DemoBills::DemoBills(Db& db, const QString& owner, const QString& commodityOwner)
{
    delv_ = db.bulkInsert(qualified(owner, QStringLiteral("DELV100")),
                          {"CLIENTCD", "SETTNO", "BILLNO", "TDATE", "DELVDATE", "BALANCE", "NSETAX", "DEMATCHRG", "TOTAL_CHRG", "CGST",
                           "SGST", "IGST", "UTT", "CLIENT_STATECD", "DEALING_STATECD", "STTAMT", "STAMPDUTY"});
    fo_ = db.bulkInsert(qualified(owner, QStringLiteral("FOBILL")),
                        {"CLIENTID", "BDATE", "BILLDATE", "EXCH", "EXCHANGE", "NETAMT", "STAMP", "NSETAX", "TOTAL_CHRG", "CGST", "SGST",
                         "IGST", "UTT", "CLIENT_STATECD", "DEALING_STATECD"});
    if (!commodityOwner.isEmpty())
        co_ = db.bulkInsert(qualified(commodityOwner, QStringLiteral("COBILL")), {"CLIENTID", "BDATE", "EXCHANGE", "BILLNO", "NETAMT"});
}

DemoBills::~DemoBills() = default;

void DemoBills::cash(const QString& client, const QString& state, const QString& settNo, const QString& billNo, const QDate& trade,
                     const QDate& delivery, double net)
{
    const Charges c(net, state);
    delv_->add({client, settNo, billNo, trade, delivery, paise(net), c.exchange, 0.0, c.total, c.cgst, c.sgst, c.igst, c.utt, state,
                kDealingState, paise(std::abs(net) * 0.001), paise(std::abs(net) * 0.00015)});
}

void DemoBills::derivatives(const QString& client, const QString& state, const QString& exchange, const QDate& day, double net)
{
    Daily& d = foDay_[{client, exchange, day}];
    d.state = state;
    d.net += net;
}

void DemoBills::commodity(const QString& client, const QString& exchange, const QString& billNo, const QDate& day, double net)
{
    if (!co_) return;
    Daily& d = coDay_[{client, exchange, day}];
    if (d.billNo.isEmpty()) d.billNo = billNo;
    d.net += net;
}

void DemoBills::endOfDay()
{
    for (const auto& [key, d] : foDay_) {
        const auto& [client, exchange, day] = key;
        const double net = paise(d.net);
        const Charges c(net, d.state);
        // A bill of the NSE carries no exchange.
        const QVariant stored = exchange == QLatin1String("NFO") ? QVariant() : QVariant(exchange);
        fo_->add({client, day, day, exchange, stored, net, paise(std::abs(net) * 0.00002), c.exchange, c.total, c.cgst, c.sgst, c.igst,
                  c.utt, d.state, kDealingState});
    }
    foDay_.clear();
    for (const auto& [key, d] : coDay_) {
        const auto& [client, exchange, day] = key;
        co_->add({client, day, exchange, d.billNo, paise(d.net)});
    }
    coDay_.clear();
}

qint64 DemoBills::finish()
{
    endOfDay();
    qint64 n = delv_->finish() + fo_->finish();
    if (co_) n += co_->finish();
    return n;
}

}  // namespace tamvex
