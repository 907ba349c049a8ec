// What a GST numbering run or list is asked for: the posting type, the date range and the
// screen's choices, read from the GST number update screen.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::gst {

// The posting types of the frame "GstNo".
enum class GstPostingType {
    Other,       // Option1 "Other"
    Separate,    // Option8 "Separate"
    Combine,     // Option2 "Combine"
    ExpBill,     // Option3 "Exp Bill"
    NhSett,      // Option4 "NH/NE Sett"
    BillsCom,    // Option5 "Only Bills(COM)"
    BillsClTrade,  // Option10 "Only Bills(CL TRADE)"
    NzSett,      // Option6 "NZ/BZ Sett"
    FoCurrCust,  // Option7 "Fo/Curr Cust"
    Nint,        // Option9 "NINT"
};

// The prefix and bill condition of "Other" and "Separate" (set by SCHEME).
struct GstScheme {
    enum class Bills {
        None,         // not chosen yet
        Oth,          // TRN_TYPE "H", BILLNO begins "OTH"
        OthPrefix,    // TRN_TYPE "H", BILLNO begins "OTH/" + prefix
        Demat,        // BILLNO begins "DC"
        PenaltyFo,    // BILLNO begins "PEN/", TRN_TYPE "P", no exchange
        PenaltyExch,  // BILLNO begins "PEN/", TRN_TYPE "P", an exchange
    };
    Bills bills = Bills::None;
    QString prefix;
    bool operator==(const GstScheme&) const = default;
};

struct GstNumberingOptions {
    GstPostingType type = GstPostingType::Combine;
    QDate from, to;
    GstScheme scheme;              // "Other" and "Separate"
    bool includeFinBills = false;  // "Include Fin. Bills" ("Combine")
    QString currLink;              // the currency database's link; empty: no currency steps
    QString currOwner;             // its owner
};

// Sets the prefix and bill condition from the option and the Combo1 text; a "Separate" text
// outside its kinds leaves `scheme` as it was.
void SCHEME(GstScheme& scheme, GstPostingType type, const QString& comboText);

}  // namespace tamvex::gst
