// Dates typed into text boxes travel as "dd-mm-yyyy". These routines rewrite what a user
// typed into that form and check it, turn it into a date, step over week-ends and
// holidays, and tell whether a date is locked against changes.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QLineEdit;

namespace tamvex {

class Session;

// The short forms ddmmyy and ddmmyyyy become dd-mm-yyyy: a text whose third character is
// not "-" is rebuilt by position (characters 1-2, "-", 3-4, "-", "20" when it had exactly
// six characters, the rest). Other lengths are rebuilt too and then fail the checks.
QString RewriteDateText(const QString& text);

// A day-month-year text whose day exists in that month; a one- or two-digit year counts
// (it is read as 1930-2029).
bool IsDateText(const QString& text);

// The lost-focus check of a date box: rewrites the box's text, then shows "Invalid Date"
// once when it is not empty and not ten characters long or not a date; after the message
// the text is selected and the box takes the focus back.
void ValidateDateTextBox(Session& session, QLineEdit& box);
// The same on a text, for callers without a box; true when no message was shown.
bool ValidateDateText(Session& session, QString& text);

// Rewrites text (also when the result is false); true when it is a date with a four-digit
// year, and then gNormalizedDate holds it. Shows nothing.
bool NormalizeDateText(Session& session, QString& text);

// The date a "dd-mm-yyyy" text names; DbError when it names none.
QDate ToServerDate(Session& session, const QString& text);

// Today's date (the session's).
QDate GetServerDate(Session& session);

// The last trading day: the latest trade date of the owner's TRNMAST on or before today;
// none when there is no trade. What a screen opens on when its work is a trading day's.
std::optional<QDate> LastTradeDate(Session& session);
// The same, today when there is no trade.
QDate LastTradingDay(Session& session);

// The nearest earlier (later) day that is neither a Saturday, a Sunday nor in HOLIDAY, as
// "dd-mm-yyyy". The given date itself is never returned. The second value is not read.
QString PreviousWorkingDay(Session& session, const QDate& date, int = 0);
QString NextWorkingDay(Session& session, const QDate& date, int = 0);

// PAYINDATE ("dd-mm-yyyy") of the NG settlement whose PERIODFROM is the given date; empty
// text when there is none or its pay-in date is empty.
QString GetNgSettlementPayinDate(Session& session, const QString& dateText);

// True when the date (for a settlement beginning "NA": that settlement's pay-out date) is
// on or before the user's lock date: PARA.LOCKDATENEW less the user's USERFILE.UNLOCKDAYS.
// No lock date: false. A user without a USERFILE row has no unlock days; an "NA"
// settlement without a row or pay-out date is not locked.
bool IsDateLocked(Session& session, const QDate& date, const QString& settNo, const QString& userId);

}  // namespace tamvex
