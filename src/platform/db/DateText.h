// A date as "yyyy-mm-dd", the text both engines take for a date, written without a formatter.
#pragma once

#include <QDate>
#include <cstddef>
#include <cstdio>

namespace tamvex {

// Into buf (at least 11 bytes, the text NUL-ended); returns its length. The date is valid.
inline int isoDateText(char* buf, std::size_t size, const QDate& d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999) return std::snprintf(buf, size, "%04d-%02d-%02d", y, m, day);
    buf[0] = char('0' + y / 1000);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '-';
    buf[5] = char('0' + m / 10);
    buf[6] = char('0' + m % 10);
    buf[7] = '-';
    buf[8] = char('0' + day / 10);
    buf[9] = char('0' + day % 10);
    buf[10] = '\0';
    return 10;
}

}  // namespace tamvex
