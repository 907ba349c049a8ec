// The holding statement run's tables of holding rows: the day's tables HOLD_EXP (new format,
// 16012021 layout, report with price and value) and HOLD_TM (trading-member report), which
// hold the rows of the last date a run wrote, and the rows as the history keeps them.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"
#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex {

class Session;

namespace holding {

extern const OwnTable kHoldExp;
extern const OwnTable kHoldTm;

// Inserts a date's rows (already day rows: the member id for "OWN", the placeholder PAN)
// into a table of the holding row layout.
void insertHoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day,
                       const std::vector<HoldingLine>& lines);

// The same a piece at a time: add() each piece, then finish(). No other statement may run on
// the connection in between.
class HoldingRows {
public:
    HoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day);
    ~HoldingRows();
    HoldingRows(const HoldingRows&) = delete;
    HoldingRows& operator=(const HoldingRows&) = delete;
    void add(const std::vector<HoldingLine>& lines);
    void finish();

private:
    // A text as the loader takes it: UTF-8 in a buffer kept from row to row, an empty text as
    // NULL (as a bound value is).
    BulkField field(const QString& text, int slot);
    std::unique_ptr<BulkInsert> rows_;
    std::array<QByteArray, 8> buffers_;
    QByteArray date_;
    std::array<BulkField, 12> fields_;
};

// Makes the day's table hold exactly the date's rows, in one transaction, through the shared
// locked replace of the whole table.
void replaceDayTable(Session& session, const OwnTable& table, const QString& memberPan, const QDate& day,
                     const std::vector<HoldingLine>& lines);

// The same, the rows copied from the date's rows of `from` (a table of the layout), which the
// transaction has just written.
void copyDayTable(Session& session, const OwnTable& table, const QString& from, const QDate& day);

}  // namespace holding
}  // namespace tamvex
