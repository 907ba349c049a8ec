// Cells and rows of the statement tables.
#pragma once

#include <QString>

namespace tamvex::statements {

enum class Align { Left, Center, Right };

// One data cell (the value escaped).
void appendCell(QString& row, const QString& value, Align align);
// A heading cell; each "\n" starts a line.
void appendHeading(QString& row, const QString& text, int span = 1);

// Amounts (2 decimals) and quantities (3) in plain decimal form: "1500", "1500.5", "-250", "0".
QString plainAmount(double value, int decimals);

}  // namespace tamvex::statements
