// What the supervision screen hands to its per-date balance and collateral builders: the
// values of its own boxes and check boxes at the moment of the calculation.
//
// The session-wide options stay in the Session and are read from there by every builder:
// gInclClosed ("N": closed accounts are left out), gIgnCustCode ("Y": custodial clients are
// left out), gMgnFin ("Y": MGN and collateral accounts fold into their client), gInclCom
// with gComLink / gComDbUser, gCurrLink / gCurrDbUser, gFoLink, gBseLink, gInclDp,
// gCompanyName (firm switches) and USER (the schema owner). A switch is on only when it is
// exactly "Y" (gInclClosed: exactly "N").
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

struct BalanceOptions {
    // "As On Date" (Text1): the date whose rows are replaced; ledger rows up to and
    // including it count. An invalid date stops a builder before it changes anything.
    QDate asOnDate;

    // "PRO Client" (Text2): the firm's own codes, separated by commas. Each entry is one
    // code compared exactly, blanks included ("A1, B2" names "A1" and " B2"); an empty
    // entry names no code. The client balances leave these codes out, the proprietary
    // builders take exactly these codes.
    QString proClient;

    // Frame "Mandatory": ticked means the client must have the field.
    bool panMandatory = false;     // Check6 "PanNo": ITAXNO
    bool mobileMandatory = false;  // Check4 "Mobileno": MOBILENOS
    bool emailMandatory = false;   // Check5 "EmailNo ": EMAILNO

    // Check19 "Include TM Code": not ticked leaves out the clients of trading-member
    // branches (BRANCHIND beginning "TM").
    bool includeTmCode = false;

    // Check2 "TVN": moves each client's BSE opening balances from the NSE to the BSE column.
    bool tvn = false;

    // The screen's IGN_DISCODE setting (NVL(PARA.IGN_DISCODE,'N')): "Y" leaves out
    // accounts whose ACSTATUS is "Disabled".
    QString ignDisCode = QStringLiteral("N");

    // "Margin Date" (Text3): the rate date of the collateral valuations; the capital-market
    // trial queries also copy it into the session's gAsOnDate.
    QDate marginDate;

    // Check7 "New Format 10-01-2022": the collateral builder adds the repledge rows.
    bool newFormat20220110 = false;

    // Collateral builder of the firm Zarvo, from the screen's PARA options.
    // SECURITY_VARELM (NVL 'Y'): "Y" values deposited securities with RATE_VAR, else with
    // RATE_VAR_NOELM. SEC_REFNO (NVL 'N'): "Y" books a deposit to the client its REFNO
    // names, else to its CLIENTCD.
    QString securityVarElm = QStringLiteral("Y");
    QString secRefNo = QStringLiteral("N");
};

}  // namespace tamvex
