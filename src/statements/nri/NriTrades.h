// NRI contract notes: the NRI clients' netted trades of a date and exchange with their charges,
// STT and PIS bank data, the trade-line lists of the bank files, and the Axis, YES and Indus
// Bank trade files.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::statements::nri {

extern const char* const kNriMenu;        // "NRIcl"
extern const char* const kNriDetailMenu;  // "NRIDET"
extern const char* const kBuyAccountKey;  // "Firms/NRI_BROKER_ACCOUNT_BUY"
extern const char* const kSellAccountKey;
extern const char* const kJaxmorAccountKey;

// The screen's inputs.
struct NriOptions {
    QString exchange = QStringLiteral("NSE");  // Combo1
    QDate tradeDate;                           // Text2
    QString client;                            // Text1
    QString side = QStringLiteral("Buy");      // Combo2
    bool axis = false, yes = false, indus = false;  // Check1, Check2, Check3
    bool operator==(const NriOptions&) const = default;
};

struct Query {
    QString sql;
    Binds binds;
};

// The NRI trade list: one row per client, settlement and scrip.
Query nriTradeList(Session& session, const NriOptions& o);
// The bank trade-line list (Axis, YES): one row per trade of the side.
Query bankTradeLines(Session& session, const NriOptions& o, const QString& side);
// The Indus trade-line list.
Query indusTradeLines(Session& session, const NriOptions& o, const QString& side);
// The list the ticked boxes choose.
Query Get_Query(Session& session, const NriOptions& o, const QString& side);

// The contract note grid's 30 cells per row (columns 1 to 30). Refuses (std::nullopt and a
// "Validate" message) under Vandu or Jaxmor when a broker account setting is empty.
std::optional<std::vector<QStringList>> contractNoteRows(Session& session, const NriOptions& o);
QStringList contractNoteHeadings();

// A bank file written: its path and the number of record lines.
struct BankFile {
    QString path;
    int records = 0;
};
enum class Bank { Axis, Yes, Indus };
// The bank file's name: exchange, "_", yyyyMMdd, side and the bank's suffix.
QString bankFileName(const NriOptions& o, Bank bank);
// The bank file the first ticked box chooses; nullopt (the user told why) when nothing was
// written. The file appears whole or not at all.
std::optional<BankFile> writeBankFile(Session& session, const NriOptions& o);
std::optional<BankFile> expTxt(Session& session, const NriOptions& o);       // Axis
std::optional<BankFile> expcSV(Session& session, const NriOptions& o);       // YES
std::optional<BankFile> expTxt_INDU(Session& session, const NriOptions& o);  // Indus

// Number forms of the bank files: "0.00" half away from zero, and the plain decimal text;
// a null is an empty field.
QString fixed2(const QVariant& v);
QString plain(const QVariant& v);
// A per-unit brokerage to four decimals, a half to the even digit, written plain.
QString brokRound(const QVariant& v);

}  // namespace tamvex::statements::nri
