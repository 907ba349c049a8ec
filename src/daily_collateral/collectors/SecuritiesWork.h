// The work tables that one collector run values securities from, made once per run on this
// connection: the securities ledger summed up to the report date, the price list of the rate
// date and the client master by trading code. The steps join these instead of reading the
// ledger and the rate files again.
#pragma once

#include <QString>

#include "core/valuation/HoldingValuation.h"

namespace tamvex::daily::staging {

class StagingRun;

// DC_HOLDINGS (TRXTYPE, CLIENTCD, ACCT, CLIENTTO, TRADING_CODE, SCRIPCD, QTY, QTY_STRICT).
inline constexpr const char* kHoldings = "DC_HOLDINGS";
// DC_PRICES (SCRIPCD, PRICE, PCT, PCT2, SH_NAME, ISIN, SHARE_TYPE).
inline constexpr const char* kPrices = "DC_PRICES";
// DC_TRADING_CODES (TCODE, PAR_CODE, GROUPCODE).
inline constexpr const char* kTradingCodes = "DC_TRADING_CODES";

struct HoldingsSource {
    QString ledger;        // qualified securities ledger (alias D in `rows`)
    bool qzeCode = false;  // ACCT is QZE_CODE, else CLIENTCD; without it always CLIENTCD
    QString rows;          // the ledger rows that count, a condition on D
};
// The ledger rows up to the report date that `rows` admits, summed per kind, demat account,
// client, trading code and scrip: QTY debit less credit with an empty side as 0, QTY_STRICT
// the same where a row with an empty side adds nothing (empty when every row has one).
void buildHoldings(StagingRun& r, const HoldingsSource& source);

struct PriceSource {
    QString shareMst;            // qualified SHAREMST
    valuation::RateRows rates;   // of the run's rate date (:RDATE)
    QString percentage;          // expression over the rate rows' aliases
    QString percentage2;         // a second expression (PCT2), or empty
};
// One row per scrip of the scrip master: PRICE the closing rate of the rate date, else the
// clearing rate, else 0; PCT the percentage (empty as 0); PCT2 as its expression gives it; the
// scrip's name, ISIN and share type. DbError naming the scrip when a rate file holds two rows
// of one scrip for the rate date.
void buildPrices(StagingRun& r, const PriceSource& source);

// Each account of the client master under its trading code (short name, else code).
void buildTradingCodes(StagingRun& r, const QString& partyMst);

// " FROM (<holdings>) H JOIN <PARTYMST> M ... JOIN DC_PRICES P ... WHERE <quantity x price> <> 0":
// holdings (CODE, SCRIPCD, QTY, ...) of clients whose GROUPCODE is like `group`, valued; the
// select list may use H, M and P.
QString valuedHoldings(const QString& holdings, const QString& partyMst,
                       const QString& group = QStringLiteral("Sundry%"));

}  // namespace tamvex::daily::staging
