// Splitting and joining one line of delimited text.
//
// split: fields are separated by `separator`. With a quote character, a field that
// starts with it runs to the matching quote, may hold separators, and writes a quote
// as two quotes; text after the closing quote up to the next separator is kept; a
// field whose closing quote is missing runs to the end of the line. A quote inside an
// unquoted field is plain text. Without a quote character (QChar()) the line is cut at
// every separator. An empty line is one empty field. Fields are not trimmed.
//
// join: with Quoting::AsNeeded a field is quoted (quotes inside doubled) when it holds
// the separator, the quote, CR or LF; with Quoting::Never fields are written as they
// are, for layouts that do their own quoting (a field that already carries its quotes
// keeps them as they are) or allow none; the caller keeps separators out of them.
//
//   Csv::join({"\"0012345678\"", "1234.50"}, Csv::Quoting::Never)  // "0012345678",1234.50
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tamvex {

class Csv {
public:
    enum class Quoting { AsNeeded, Never };

    static QStringList split(const QString& line, QChar separator = QLatin1Char(','),
                             QChar quote = QLatin1Char('"'));
    static QString join(const QStringList& fields, QChar separator = QLatin1Char(','),
                        Quoting quoting = Quoting::AsNeeded, QChar quote = QLatin1Char('"'));
    static QString join(const QStringList& fields, Quoting quoting, QChar separator = QLatin1Char(','))
    {
        return join(fields, separator, quoting);
    }
};

}  // namespace tamvex
