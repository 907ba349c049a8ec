// The messages shown, each cut at its first line: a success text without the counts after it.
#pragma once

#include <QStringList>

namespace tamvex::test {

inline QStringList messageLeads(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts) out << t.section(QLatin1Char('\n'), 0, 0);
    return out;
}

}  // namespace tamvex::test
