// What the screen "Financial and Bank Book Export" hands to its builders: its boxes when
// "Show" is pressed, with the dates read from their texts, and the settings it loaded.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::finbank {

enum class FileType {
    FinLedger,   // Option4 "Fin Ledger"
    BankBook,    // Option5 "Bank Book"
    Stock,       // Option1 "STOCK"
    StockValue,  // Option2 "STK-VAL"
};

struct FinBankRequest {
    QString fromText;  // Text1 as typed ("dd-mm-yyyy")
    QString toText;    // Text2 as typed
    QDate from;        // invalid when Text1 is empty
    QDate to;          // invalid when Text2 is empty
    QString exchange;  // Combo1
    QString client;    // Text3
    FileType fileType = FileType::FinLedger;
    bool layout2022 = true;      // Check6 "14022022"
    bool layout2021 = true;      // Check1 "16012021"
    bool includeFdr = false;     // Check5 "Include FDR IN bal"
    bool uccOnly = false;        // Check3 "UCC Code Only"
    bool includeBranch = false;  // Check2 "Include Branch"
    bool jaxmor = false;         // Check4 "Jaxmor"

    // The first day of the activity period: twelve months before the From date.
    QDate activityFrom() const { return from.addMonths(-12); }
    // The period holds at least one day.
    bool hasDays() const { return from.isValid() && to.isValid() && from <= to; }

    bool operator==(const FinBankRequest&) const = default;
};

// The PARA switches and the member PAN that the screen loads when it opens.
struct FinBankParameters {
    QString clientPostingDate = QStringLiteral("Y");  // CLIENT_POSTINGDATE
    QString enhVoucher = QStringLiteral("N");         // ENH_VOUCHER
    QString inclCom = QStringLiteral("N");            // INCL_COM
    QString inclClosed = QStringLiteral("N");         // INCL_CLOSED
    QString ignCustCode = QStringLiteral("N");        // IGN_CUSTCODE
    QString mgnFin = QStringLiteral("N");             // MGN_FIN
    QString memberPan;                                // HOLD_PARA.MEM_PANNO
    QString memberPanOwner;                           // the schema of the HOLD_PARA read
    bool holdParaExists = false;                      // that HOLD_PARA exists

    bool operator==(const FinBankParameters&) const = default;
};

}  // namespace tamvex::finbank
