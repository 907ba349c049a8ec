// What a backend implements behind Result, and helpers the backends share.
#pragma once

#include "platform/db/Db.h"

namespace tamvex {

class ResultImpl {
public:
    virtual ~ResultImpl() = default;
    virtual bool next() = 0;
    virtual const Row& row() const = 0;
    virtual QStringList columns() const = 0;
};

namespace detail {

// A number as plain decimal text: at most 15 significant digits, no exponent, no
// trailing zeros ("1250.5", "1250", "0.3", "-12").
QString numberText(double v);
// The same text for 0 and for a number of at most six decimals below 10^9 in size, written
// into `out` (kShortNumberChars bytes, not terminated); its length, or 0 for any other number.
inline constexpr int kShortNumberChars = 24;
int shortNumberChars(double v, char* out);

}  // namespace detail
}  // namespace tamvex
