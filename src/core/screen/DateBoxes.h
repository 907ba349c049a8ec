// The date boxes of the screens: their dd-mm-yyyy text read as a date, the one reader of a
// run's boxes, and the habits of a box that is left (the whole text selected on focus, Enter
// moving on; when left, an empty box is accepted and other text is rewritten to dd-mm-yyyy by
// NormalizeDateText or refused with "Invalid Date" ("Validate"), the focus returning).
//
// A run reads its boxes through readDate / readRange whether a click, its function key or
// its access key started it: a key does not leave the box, so the run reads the box as its
// leave check would.
//
//   const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, "Date From", "Date To");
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

// The refusal of a reversed range.
inline constexpr const char* kToBeforeFrom = "To Date is before From Date";

// The date a run reads from a box: ddmmyy and ddmmyyyy are taken as its leave check takes
// them (the box then shows dd-mm-yyyy). Refused naming the box, the focus put into it and its
// text selected: "<caption> is Missing!" when empty, "<caption>: "<text>" is not a dd-mm-yyyy
// date" for other text.
QDate readDate(Session& session, QLineEdit& box, const QString& caption);
// The same for a box that may be empty: an invalid date when it is.
QDate readOptionalDate(Session& session, QLineEdit& box, const QString& caption);

struct DateRange {
    QDate from;
    QDate to;
};
// A From/To pair of boxes, both read by readDate; a To before the From is refused with
// "To Date is before From Date", the focus put into the To box.
DateRange readRange(Session& session, QLineEdit& from, QLineEdit& to, const QString& fromCaption,
                    const QString& toCaption);
// The same rule on dates read already (a pair that may be empty, a date picker): refused
// only when both are dates and the To is before the From.
void requireOrder(const QDate& from, const QDate& to);
// A box that must not be empty (a code, a settlement): its trimmed text, or a refusal
// "<caption> is Missing!" with the focus put into it.
QString readRequired(QLineEdit& box, const QString& caption);

}  // namespace kit
}  // namespace tamvex
