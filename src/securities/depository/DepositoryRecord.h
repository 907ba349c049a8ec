// Building blocks of depository upload records: fields of fixed width, quantities in
// thousandths, and the refusal of a value that does not fit its field.
//
// A value is never cut or padded beyond what its field says: one that cannot fit throws
// DepositoryFileError naming the record (the row, from 1, or the header or trailer) and the
// field. Control characters (a CR or LF would split the record) are refused everywhere.
#pragma once

#include <QDate>
#include <algorithm>
#include <QString>
#include <stdexcept>

namespace tamvex::depository {

class DepositoryFileError : public std::runtime_error {
public:
    explicit DepositoryFileError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

// Where a value comes from, for the message of a refusal: "Row 3" or "Header".
QString rowName(int row);  // row 0: the header and trailer, "File"
[[noreturn]] void refuse(const QString& where, const QString& field, const QString& why);

// A quantity rounded half away from zero to three decimals, in thousandths (150.5 -> 150500),
// read through its 15-significant-digit decimal; negative and too large quantities are refused.
qint64 thousandths(double quantity, const QString& where, const QString& field);
// The same for a value of row `row` (from 1): the row is named only when it is refused.
qint64 thousandths(double quantity, int row, const QString& field);
// The thousandths written with `integerDigits` whole digits and three decimals, zero-filled,
// no point and no sign; refused when they do not fit.
QString fixedQuantity(qint64 thousandths, int integerDigits, const QString& where, const QString& field);
// The quantity as decimal text: three decimals ("150.500") or plain, as the database gives
// it back (at most 15 significant digits, no trailing zeros: "150.5", "100").
QString quantityText(double quantity, bool threeDecimals, const QString& where, const QString& field);

// A date in a format ("yyyyMMdd"); a missing date is refused.
QString dateText(const QString& where, const QString& field, const QDate& date, const QString& format);

// A fixed-width record built field by field.
class FixedRecord {
public:
    // `width`: the record's length when known, so that it is filled without reallocating.
    explicit FixedRecord(QString where, qsizetype width = 0) : where_(std::move(where)) { text_.reserve(width); }
    // A record of row `row` (from 1), named only when a value is refused.
    FixedRecord(int row, qsizetype width) : row_(row) { text_.reserve(width); }

    // The value as it stands; it must be exactly `width` characters.
    FixedRecord& exact(const char* field, const QString& value, int width);
    // Blank-filled on the right (left-justified) or on the left (right-aligned).
    FixedRecord& left(const char* field, const QString& value, int width)
    {
        return filled(field, value, width, QLatin1Char(' '), false);
    }
    FixedRecord& right(const char* field, const QString& value, int width)
    {
        return filled(field, value, width, QLatin1Char(' '), true);
    }
    // Filled on the left with zeros: a number (not negative) or a text.
    FixedRecord& zeros(const char* field, qint64 number, int width);
    FixedRecord& zeroFilled(const char* field, const QString& text, int width)
    {
        return filled(field, text, width, QLatin1Char('0'), true);
    }
    FixedRecord& quantity(const char* field, qint64 thousandths, int integerDigits);
    FixedRecord& date(const char* field, const QDate& date, const QString& format)
    {
        return text(dateText(where(), QLatin1String(field), date, format));
    }
    FixedRecord& text(const QString& constant);
    FixedRecord& blanks(int count) { return run(count, QLatin1Char(' ')); }
    FixedRecord& zeroRun(int count) { return run(count, QLatin1Char('0')); }

    int size() const { return int(text_.size()); }
    const QString& str() const { return text_; }

private:
    void check(const char* field, const QString& value) const;
    FixedRecord& run(int count, QChar fill)
    {
        // resize() allocates exactly what it needs: grow by doubling instead.
        const qsizetype size = text_.size() + count;
        if (size > text_.capacity()) text_.reserve(std::max(size, 2 * text_.capacity()));
        text_.resize(size, fill);
        return *this;
    }
    FixedRecord& filled(const char* field, const QString& value, int width, QChar fill, bool alignRight);
    QString where() const { return row_ > 0 ? rowName(row_) : where_; }

    QString where_;
    int row_ = 0;
    QString text_;
};

// The text of a value for a record: control characters refused.
void checkValue(const QString& where, const QString& field, const QString& value);
// Whether `value` holds a character checkValue refuses.
bool holdsControlCharacter(QStringView value);

}  // namespace tamvex::depository
