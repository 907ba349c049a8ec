// The demo firm's trading-member code, which the auction penalty leaves out as a client.
#pragma once

namespace tamvex {

class Settings;

// Sets Firms/TradingMemberCode to the firm's NSE trading-member id where the settings lack it.
void addAuctionPenaltySettings(Settings& settings);

}  // namespace tamvex
