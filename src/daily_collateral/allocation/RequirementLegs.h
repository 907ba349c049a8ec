// The legs of a client's margin requirement on a date, read once from every source and summed
// per code in memory: the margins of each segment (the day's and the peak), the ledger
// balance, the early pay-in balance, the commodity pledges and the securities held in the
// firm's repledge accounts per segment. The daily requirement (ALLO_MRG, ALLO_PEAKMRG), the
// margin detail's client staging and its broker's own pass each take the legs they need.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/allocation/Segments.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct RequirementLegs {
    allo::SegAmounts day = allo::zeroAmounts();
    allo::SegAmounts peak = allo::zeroAmounts();
    allo::SegAmounts repledged = allo::zeroAmounts();  // signed sums; rows take their absolute values
    allo::Money early = 0;    // EARLY
    allo::Money pledged = 0;  // COM_PLG
    allo::Money depo = 0;     // DEPO
    allo::Money clrBal = 0;   // CLR_BAL: the balance table's BAL (also DEPO unless netDeposits)
};

using LegMap = QHash<QString, RequirementLegs>;

// Where the margins come from.
enum class MarginLegs {
    CapitalMarket,  // FOMARGIN (NFO, NSE/BSE, NCOM, BCOM), SLB_MG02; CUMARGIN over gCurrLink, FOMARGIN_MC,
                    // FOMARGIN_NC and the ICEX rows of FOMARGIN over gComLink, each when its link is set
    Commodity,      // the commodity owner's FOMARGIN alone (MCX, NCDEX, ICEX), over gComLink when set
    Latest,         // LATEST_MARGIN's raised margins (MARGIN_P) by SEGMENT, rows with a code; no peak
    LatestUnraised, // the same rows' MARGIN, before the increment
};

// Where the commodity pledges (COM_PLG) come from.
enum class PledgeLegs {
    None,
    File,    // REPLEDGEMCX of gComDbUser, without the link
    Linked,  // STOCKPLEDGE with STOCKPLEDGERATE of gComDbUser over gComLink
    Own,     // STOCKPLEDGE with STOCKPLEDGERATE of the schema owner
};

// Where the repledged securities come from.
enum class RepledgeLegs {
    None,
    Securities,  // DEMATLGR: the PARTYMST party of the trading code, account QZE_CODE else CLIENTCD
    Commodity,   // DEMATLGR_COMM: the trading code itself, account CLIENTCD; the scrip master
                 // and rates of gNseDbUser over gNseLink, or the schema owner's (ownScripRates)
    CommodityParties,  // DEMATLGR_COMM: the PARTYMST party of the trading code, account CLIENTCD;
                       // the owner's scrip master and rates
};

struct LegOptions {
    QDate date;

    MarginLegs margins = MarginLegs::CapitalMarket;
    bool lessMtmLoss = false;  // FOMARGIN and CUMARGIN count TOTALMGN less MTMLOSS
    bool peak = false;         // PEAKMGN beside the day's margins (SLB has none)
    QStringList marginCodes;   // when not empty: the margins of these codes only
    QString comOwner;          // the commodity owner; empty: gComDbUser

    bool deposits = true;             // the balance table's BAL of the date
    bool netDeposits = false;         // DEPO from EN_COLL_NETBAL.NET_DEPO of the date instead
    bool memberDeposits = true;       // "M-" and "C-" codes count as codes of their own
    BalanceTable balanceTable = BalanceTable::Drcrcode;
    bool earlyPayIn = true;           // PARTYTRN rows of CHQNO "EPI" to the date
    bool trimEarlyPrefix = false;     // "E-" and "-" trimmed off as characters, not as one prefix

    PledgeLegs pledges = PledgeLegs::None;
    QStringList pledgeCodes;  // when not empty: the pledges of these codes only

    RepledgeLegs repledged = RepledgeLegs::Securities;
    bool ownScripRates = false;  // Commodity: the schema owner's SHAREMST, RATEFILE and CLGRATE
    bool sundryOnly = true;    // parties whose GROUPCODE begins "Sund"
    QStringList tradingCodes;  // when not empty: ledger rows of these trading codes only
    valuation::RateKey rates;  // the rate rows that value the securities
    QString percentage;        // the share of the value that counts, over the rate rows R and C;
                               // empty: RATE_VAR of R, else of C, else 0
};

// The legs per code. DbError on failure; REPLEDGE_ACCOUNT with more than one row, or a
// commodity rated twice on the date, is refused with its name.
LegMap buildRequirementLegs(Session& session, const LegOptions& options);

// The repledge account columns of REPLEDGE_ACCOUNT per segment, in segment order
// (NSDL, CDSL): "FO_NSDL", "FO_CDSL", "CM_NSDL" .. "NSLB_NSDL", "NSLB_CDSL".
QStringList repledgeAccountColumns();

}  // namespace tamvex::daily
