// What the early pay-in screen reads: its PARA settings, the settlement's dates and the
// delete password.
#pragma once

#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::early_payin {

inline constexpr const char* kEarlyPayinMenu = "Early_po";
// The installation setting that holds the password of Delete (empty: Delete cannot be enabled).
inline constexpr const char* kDeletePasswordKey = "Firms/EarlyPayinDeletePassword";

struct ScreenSettings {
    bool found = false;       // PARA has a row
    bool fileImport = false;  // EARLY_FILE "Y"
    QString controlCode;      // EARLY_CONTROLAC
    QString clientSrt = QStringLiteral("Y");  // EN_7DAYS_CLIENT
    bool scrollDate = false;  // EARLY_SCROLL "Y"
};
// Adds the missing PARA option columns, then reads the first row.
ScreenSettings loadScreenSettings(Session& session);

struct SettlementDates {
    QString payoutDate;  // dd-mm-yyyy, empty when the settlement or its date is missing
    QString periodFrom;
    QString nextDate;
};
// The settlement as typed: its payout date, PERIODFROM and the Next Date the screen proposes.
SettlementDates lookUpSettlement(Session& session, const QString& settNo);

// True when the typed text is the configured delete password (same case).
bool deletePasswordMatches(Session& session, const QString& typed);
// A delete password is configured (and opens on this workstation).
bool deletePasswordSet(Session& session);

}  // namespace tamvex::early_payin
