// SQL fragments written with CASE, which both engines evaluate natively: the value of a
// when it is present else b, and two texts joined with an empty part left out (as Oracle's
// "||" joins them). Long runs use them where a function call per row would cost.
#pragma once

#include <QString>

namespace tamvex::weekly {

QString nvlSql(const QString& a, const QString& b);
QString concatSql(const QString& a, const QString& b);

}  // namespace tamvex::weekly
