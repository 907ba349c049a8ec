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

// plainNumberText (NumberText.h) of 0 and of a number of at most six decimals below 10^9
// in size, written into `out` (kShortNumberChars bytes, not terminated); its length, or 0 for any other number.
inline constexpr int kShortNumberChars = 24;
int shortNumberChars(double v, char* out);

}  // namespace detail
}  // namespace tamvex
