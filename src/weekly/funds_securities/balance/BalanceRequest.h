// What the balance screen "TM Supervision Report" hands to its builders when "Show" is
// pressed: its fields and boxes at that moment, with the dates read from their texts.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::fundsec {

struct BalanceRequest {
    QString exchange;    // Combo1: "NSE", "BSE", "MCX", "MCXCOM", "NCDEX", "NMCE", "ICEX"
    QString asOnText;    // Text1, dd-mm-yyyy as shown
    QDate asOn;          // Text1
    QDate rateDate;      // Text3; invalid when the box is empty (no rate row matches)
    QDate periodStart;   // Text4: the first day of the activity period
    QString proClient;   // Text2: codes separated by commas, blanks belonging to the codes

    bool includeNil = false;       // Check1 "Include NIL Bal Code"
    bool qxpl = false;             // Check2 "QXPL"
    bool tvn = false;              // Check3 "TVN"
    bool mobileMandatory = false;  // Check4 "Mobileno"
    bool emailMandatory = false;   // Check5 "EmailNo "
    bool panMandatory = false;     // Check6 "PanNo"
    bool onlyNil = false;          // Check7 "Only Nil Balance"
    bool kavro = false;            // Check8 "Kavro"
    bool mcxCurrencyOnly = false;  // Check9 "MCX Currency Client Only"
    bool includeBranch = false;    // Check10 "Include Branch"
    bool uccOnly = false;          // Check11 "UCC Code Only"
    bool ignoreNegative = false;   // Check12 "Ignore -ve Holding"
    bool includeNcom = false;      // Check13 "Include NCOM/BCOM"
    bool onlyLPledge = false;      // Check14 "Only L TRXTYPE FOR PLEDGE"
    bool withMargin = false;       // Check15 "With Margin"
    bool newFormat = false;        // Check16 "New Format(01-08-2019)"
    bool jaxm = false;             // Check17 "Jaxm"
    bool pool = false;             // Check18 "POOL"
    bool includeTm = false;        // Check19 "Include TM Code"
    bool newWorkbook = false;      // Check20 "New"
};

}  // namespace tamvex::fundsec
