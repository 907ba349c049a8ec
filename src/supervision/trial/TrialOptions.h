// What the supervision screen hands to the trial balance calculation, and the lines it
// gets back.
//
// The session-wide values are read from the Session: gDbMode ("COM": the commodity back
// office), gCompanyName (firm switches), USER (the schema owner), the links and owners of
// the separate databases (gCurrLink / gCurrDbUser, gFoLink, gNseLink, gBseLink, gComLink /
// gComDbUser with gInclCom, gDpLink / gDpDbUser and gDpcLink / gDpcDbUser with gInclDp),
// gEnhMtmLoss, gBusiPostingDate, gBseInitElm, gEnRplgFile, and those the balance builders
// read (see BalanceOptions.h). A switch is on only when it is exactly "Y".
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "supervision/BalanceOptions.h"

namespace tamvex {

struct TrialOptions {
    // The boxes the balance builders read as well: "As On Date" (Text1), "PRO Client"
    // (Text2), "Margin Date" (Text3), Check2 "TVN", Check4 "Mobileno", Check5 "EmailNo ",
    // Check6 "PanNo", Check19 "Include TM Code", Check7 "New Format 10-01-2022", and the
    // PARA options SECURITY_VARELM, SEC_REFNO and IGN_DISCODE. An invalid Margin Date
    // counts as the As On Date.
    BalanceOptions balance;

    // "Curr Margin Date" (Text4) and "COM Margin Date" (Text7): the dates of the currency
    // and commodity margin rows; an invalid date counts as the As On Date.
    QDate currMarginDate;
    QDate comMarginDate;

    // Combo1, the margin type: "MG13", "MG18" or "BOTH" (no filter on the F&O TYPE).
    QString marginType = QStringLiteral("MG13");
    // Combo6, the margin file type: "MG13" or "RS13".
    QString marginFileType = QStringLiteral("MG13");

    bool bankBook = false;             // Check1 "Kavro": grouped accounts from the bank book
    bool newFormat20200601 = false;    // Check3 "New Format 01-06-2020"
    bool stockRplgExchWise = false;    // Check8 "Stock Rplg Exch Wise"
    // mBeforeJune2020: the As On Date was before 01-06-2020 when its box was last left
    // (false until it has been left once). The old format then adds the MG02 lines.
    bool beforeJune2020 = false;

    // PARA options loaded by the screen: SECCODE_CC and SECCODE_CM (account codes of the
    // securities deposited with the clearing corporation and the clearing member, separated
    // by commas, each taken exactly), BANK_POSTINGDATE and CLIENT_POSTINGDATE (NVL 'Y').
    QString secCodeCc;
    QString secCodeCm;
    QString bankPostingDate = QStringLiteral("Y");
    QString clientPostingDate = QStringLiteral("Y");
};

// The five trial queries.
enum class TrialQuery {
    Group3TrialQuery,     // the old format
    Group3TrialQuery_01,  // chosen by nothing; kept for a caller that asks for it
    Group3TrialQuery_02,  // "New Format 01-06-2020" or "New Format 10-01-2022"
    Group3TrialQuery_03,  // "Stock Rplg Exch Wise"
    Group3_Com,           // the commodity back office
};

// One line of the trial statement. `bal` is empty where a line aggregates nothing; the
// grid shows an empty amount as 0.
struct TrialLine {
    int ord = 0;
    QString gr;    // the group: GROUPLEVEL3 in ord 1, the line's label elsewhere
    QString code;  // the account code in ord 1 and 10, "#" elsewhere
    QString name;  // the account name in ord 1, "Debtors" / "Creditors" / a fixed text elsewhere
    std::optional<double> bal;
    double amount() const { return bal.value_or(0.0); }
};

}  // namespace tamvex
