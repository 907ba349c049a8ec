// What a backend implements behind Result, and helpers the backends share.
#pragma once

#include "platform/db/Db.h"

namespace tamvex {

namespace detail {

// Row's readings of one value, for the backends' Fields where a value is not the plain case.
QString valueText(const QVariant& v);
double valueNum(const QVariant& v);
qint64 valueI64(const QVariant& v);
QDate valueDate(const QVariant& v);
// "yyyy-MM-dd" at the start of ASCII bytes; nullopt when they start otherwise.
std::optional<QDate> plainIsoDate(const char* p, qsizetype size);

}  // namespace detail

// Fields read from a Row (a backend's buffered rows, and every result that has no
// fields of its own).
class RowFields final : public Fields {
public:
    void show(const Row& row) { row_ = &row; }
    int size() const override { return row_ ? row_->size() : 0; }
    bool isNull(int i) const override { return row_->isNull(i); }
    QByteArrayView utf8(int i) const override;
    double num(int i) const override { return row_->num(i); }
    qint64 i64(int i) const override { return row_->i64(i); }
    QDate date(int i) const override { return row_->date(i); }

private:
    const Row* row_ = nullptr;
    mutable std::vector<QByteArray> texts_;  // of each column read
};

class ResultImpl {
public:
    virtual ~ResultImpl() = default;
    virtual bool next() = 0;
    virtual const Row& row() const = 0;
    virtual QStringList columns() const = 0;
    // A backend that reads its values in place overrides both.
    virtual bool step() { return next(); }
    virtual const Fields& fields() const
    {
        rowFields_.show(row());
        return rowFields_;
    }

private:
    mutable RowFields rowFields_;
};

namespace detail {

// plainNumberText (NumberText.h) of 0 and of a number of at most six decimals below 10^9
// in size, written into `out` (kShortNumberChars bytes, not terminated); its length, or 0 for any other number.
inline constexpr int kShortNumberChars = 24;
int shortNumberChars(double v, char* out);

}  // namespace detail
}  // namespace tamvex
