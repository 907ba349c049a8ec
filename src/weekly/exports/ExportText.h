// Field forms of the Export Reports screen's text files: amounts and quantities as plain
// decimals, dates as dd-mm-yyyy, names without commas (the files are never quoted), and
// the closing message.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace tamvex {

class Session;

namespace exports {

// Rounded half away from zero to `decimals`, without grouping, with a point and the
// decimals only when there is a fraction ("1500", "1500.5", "-250"); zero is "0".
QString plainNumber(double value, int decimals);
// A database value: NULL is an empty field.
QString plainNumber(const QVariant& value, int decimals);

// A date field: dd-mm-yyyy, empty for NULL.
QString dateField(const QVariant& value);
// The date without separators: ddmmyyyy.
QString compactDate(const QDate& date);

// Every comma becomes a blank.
QString commasToBlanks(const QString& text);

// "Successfully ExPorted :" followed by the file's full path.
QString exportedMessage(const QString& path);

// The folder the exports write to: the session's program folder.
QString exportFolder(Session& session);

}  // namespace exports
}  // namespace tamvex
