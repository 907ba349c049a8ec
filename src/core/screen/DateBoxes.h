// The date boxes of the screens: their dd-mm-yyyy text read as a date, and the habits of a
// box that is left (the whole text selected on focus, Enter moving on; when left, an empty
// box is accepted and other text is rewritten to dd-mm-yyyy by NormalizeDateText or refused
// with "Invalid Date" ("Validate"), the focus returning).
#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

namespace tamvex {

class Session;

namespace kit {

// The date of a "dd-mm-yyyy" box; invalid for any other text.
QDate boxDate(const QString& text);
// The date of a box that must hold one: a Refusal ("Invalid Date") otherwise.
QDate requireDate(const QString& text);
// The same naming the box: "<caption> is Missing!" when empty, "<caption>: "<text>" is not a
// dd-mm-yyyy date" for other text.
QDate requireDate(const QString& text, const QString& caption);
// dd-mm-yyyy
QString dateText(const QDate& date);
// The date typed in a box, ddmmyy and ddmmyyyy taken as dd-mm-yyyy (NormalizeDateText);
// invalid when the box is empty or holds no date.
QDate typedDate(Session& session, const QString& text);

// Gives the box the habits above. One such check runs at a time, so two refusing boxes do
// not hand the focus back and forth.
void normalizeOnLeave(Session& session, QLineEdit* box);

// Leaving a date box: empty text is left alone; ddmmyy and ddmmyyyy become dd-mm-yyyy (also
// copied into `copyTo` when given); any other text shows `invalidText` ("Validate") and the
// focus goes back to the box. True when the box holds a date.
bool leaveDateBox(Session& session, QLineEdit& box, QLineEdit* copyTo, const QString& invalidText);

// The date of a box that may be empty: an invalid date when empty; a Refusal ("Invalid
// Date") when it holds text that is not a dd-mm-yyyy date.
QDate optionalDate(const QString& text);

}  // namespace kit
}  // namespace tamvex
