// Short questions to the back-office masters: does a client, branch or scrip exist, a
// client's name, a station's code and member ids, a settlement's dates, and a few PARA
// settings. Each is one query on the main connection in the session owner's schema;
// the loaders leave their answer in the session's globals for the calling screen.
#pragma once

#include <QString>

class QComboBox;

namespace tamvex {

class Session;

// PAR_NAME of the client; empty text when there is no such client or the name is empty.
QString GetPartyName(Session& session, const QString& code);
bool PartyExists(Session& session, const QString& code);
bool BranchExists(Session& session, const QString& code);
// An empty series accepts the scrip in any series.
bool ScripExists(Session& session, const QString& code, const QString& series = {});
// True for an empty code (no query) or a known scrip; otherwise shows
// "Scrip Code  Doesn't Exist" and returns false.
bool LoadScripInfo(Session& session, const QString& code);

// STN_CODE of the station with that name; empty text when none.
QString GetStationCode(Session& session, const QString& stationName);
// MEMBERID of the station; empty text when none or empty.
QString GetMemberId(Session& session, const QString& stationCode);
// Sets gStationAcCode, gMemberId, gCmId and gIsClearingMember (MEMBERFLAG "Y") from the
// station and returns its ACCODE. An unknown station clears the four values and returns
// empty text.
QString LoadStationDetails(Session& session, const QString& stationCode);
// Sets gSettPeriodFrom, gSettPeriodTo, gSettPayinDate, gSettPayoutDate and gNseSettNo from
// the settlement. An unknown settlement clears all five; an empty column clears its value.
void LoadSettlementInfo(Session& session, const QString& settNo);

// FOLDERS of PARA; empty text when none.
QString GetFoldersSetting(Session& session);
// BRANCH_HEADOFF_GST of PARA, "B" when empty or when PARA has no row.
QString GetBranchHeadOfficeGst(Session& session);
// NSETRDID of the commodity schema's PARA row of the exchange; sets gComDbUser to the
// owner first when it is empty. Empty text when none.
QString GetTradingMemberId(Session& session, const QString& exchange);

// Whether some rate of the settlement is entered twice: RATEFILE for a settlement beginning
// "N", CLGRATE for "B" or "M" (rows with an empty code ignored). False for an empty number
// and for any other settlement.
bool HasDuplicateRateCodes(Session& session, const QString& settNo);

// Adds each station name (by STN_CODE descending) to the combo, choosing the name of PARA's
// default station ("N" when empty); then "All" when addAll is set. The list is not cleared.
// DbError when PARA has no row.
void FillStationCombo(Session& session, QComboBox& combo, bool addAll);
// Adds every branch code, in order.
void FillBranchCombo(Session& session, QComboBox& combo);

}  // namespace tamvex
