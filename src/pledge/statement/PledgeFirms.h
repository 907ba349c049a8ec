// Firm profiles of the pledge screens, each picked by a prefix of the company name.
#pragma once

namespace tamvex {

class Session;

namespace pledge {

// Vandu: its own stock rows with depository names, the F&O ledger's pledges and its own
// depository holding tables in the pay-in release.
bool vanduFirm(const Session& session);
// Kavro: the unpledge quantity report in place of the pay-in release.
bool kavroFirm(const Session& session);
// Pelkon: three more CDSL holding owners in the pay-in release.
bool pelkonFirm(const Session& session);
// Hesko: only deposits of reference "RIDED" count as collateral.
bool heskoDepositsOnly(const Session& session);
// Hesko and Brenik: the pledged value apportioned to the pledge account's balance.
bool apportionsPledgedValue(const Session& session);
// Firms whose statement screen opens with "QXPL" or "TVN" ticked.
bool qxplByDefault(const Session& session);
bool tvnByDefault(const Session& session);

}  // namespace pledge
}  // namespace tamvex
