// What the GST number update screen numbers on the day the firm is made: for a few clients,
// charge postings of every posting type with their GST rows on the tax accounts, an F&O
// expiry bill and an NH settlement's cash bill with the ledger rows of their bill numbers, and
// a charge prefix of the "OTH" bills. The postings are booked on the last trading day with the
// firm's day as their value date (the firm's day holds no ledger row of its own date).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written; nothing when the day already has them.
qint64 addGstNumberingDemoData(Db& db, const QString& owner, const QDate& booked, const QDate& day);

}  // namespace tamvex
