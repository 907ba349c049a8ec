// Ledger balances of every day of a period from one read of the ledger: the sums up to the
// day before the period, and each day's movements rolled forward, in paise.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tamvex {
class Db;
}

namespace tamvex::clearing {

// The calendar days from `from` to `to`, both included (none when `to` is before `from`).
struct Period {
    QDate from, to;
    int days() const { return from.isValid() && to.isValid() && from <= to ? int(from.daysTo(to)) + 1 : 0; }
    QDate day(int i) const { return from.addDays(i); }
};

// A balance per day: what stood before the period and each day's movement.
class DaySeries {
public:
    // bucket 0: before the period; bucket i + 1: day i.
    void add(int bucket, qint64 paise);
    // Listed on every day even without rows.
    void keep() { first_ = 0; }
    // Turns the movements into balances; call once, before at().
    void finish();
    // Whether a row (or keep()) stands on or before day i.
    bool has(int day) const { return first_ <= day + 1; }
    qint64 at(int day) const;

private:
    qint64 opening_ = 0;
    std::vector<qint64> moves_;
    int first_ = 1 << 30;
};

// Series per party and segment: parties by their index in a list, segments by name (a null
// segment is a segment of its own).
class SeriesBook {
public:
    DaySeries& at(int party, const QString& segment);
    // Every series, finished, ordered by party and segment.
    struct Entry {
        int party;
        QString segment;
        const DaySeries* series;
    };
    std::vector<Entry> finish();

private:
    QStringList segments_;
    std::vector<bool> nullSegment_;
    std::unordered_map<qint64, DaySeries> series_;
};

// One ledger row group: the account, the value of `keyColumn`, whether its SCRIPCD is one of
// the margin-transfer codes "F&OMT", "F&OMAR", "CDSMAR", the bucket (0 before the period,
// i + 1 for day i) and CREDIT minus DEBIT in paise.
struct LedgerSum {
    QString account;
    QString key;
    bool marginScrip = false;
    int bucket = 0;
    qint64 paise = 0;
};

// Reads the sums of the ledger up to the period's last day, grouped by account, key column,
// margin-transfer flag and bucket, in one statement.
void readLedgerSums(Db& db, const QString& ledger, const QString& keyColumn, const Period& period,
                    const std::function<void(const LedgerSum&)>& sink);

// Rounds an amount to the paisa (half away from zero), ignoring the noise of binary sums.
double roundPaise(double amount);

}  // namespace tamvex::clearing
