// Numbers as the plain decimal text that files, grids and bound parameters carry.
#pragma once

#include <QString>

namespace tamvex {

// The double's decimal of at most 15 significant digits, no exponent, no trailing zeros
// ("1250.5", "1250", "0.3", "-12"). The text a Row gives for a number and a bound
// parameter carries on PostgreSQL.
QString plainNumberText(double v);

// Oracle's TO_CHAR of a number: the same text without the zero before the point
// ("250.5", ".75", "-.75", "1200", "0").
QString oracleNumberText(double v);

// A cell or field of plain decimal text ("12", "-0.5", ".75", "3."; no exponent, separators
// or blanks) read as a number; false for any other text.
bool readPlainNumber(const QString& text, double& out);

}  // namespace tamvex
