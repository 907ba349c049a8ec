// What the Auction Rate screen reads in the demo firm: the pay-in obligations of the third
// latest NN settlement (the last day's settlements carry more than one rate per scrip), some
// of them short (type C debits not met by type B credits), in scrips with a closing rate of its
// next NG settlement, and the auction control account.
#pragma once

#include <QString>

namespace tamvex {

class Db;
class Settings;

// Rows written; the settlement is in `settNo` when given.
qint64 addAuctionRateDemoRows(Db& db, const QString& owner, QString* settNo = nullptr);

// The control account that the Control Code box starts with.
void addAuctionRateSettings(Settings& settings);

}  // namespace tamvex
