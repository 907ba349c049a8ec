// The date boxes of the register screens: the whole text selected on focus, Enter moving
// on; when left, an empty box is accepted and other text is rewritten to dd-mm-yyyy by
// NormalizeDateText or refused with "Invalid Date" ("Validate"), the focus returning.
#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

namespace tamvex {

class Session;

namespace registers {

// Gives the box the habits above.
void normalizeOnLeave(Session& session, QLineEdit* box);

// The date of a box that may be empty: an invalid date when empty; a Refusal ("Invalid
// Date") when it holds text that is not a dd-mm-yyyy date.
QDate optionalDate(const QString& text);

}  // namespace registers
}  // namespace tamvex
