// Writing a depository upload file, and the slip number its records carry.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tamvex::depository {

enum class Depository {
    Nsdl,  // CR LF after every line
    Cdsl,  // LF alone after every line
};

// Writes the lines in Windows-1252 with the depository's line ends, through a temporary
// file renamed over `path` at the end; a failure leaves no partial file and throws
// TextFileError (naming a character Windows-1252 cannot hold, for instance).
void writeDepositoryFile(const QString& path, const QStringList& lines, Depository depository);
// The same for lines made one by one: `produce` hands each line to the function it is given,
// so a long file is written without holding all its lines.
using LineSink = std::function<void(const QString&)>;
void writeDepositoryFile(const QString& path, Depository depository, const std::function<void(const LineSink&)>& produce);

// The slip number of a slip number box: the number its text starts with (0 when none),
// rounded to a whole number half to even. Throws DepositoryFileError beyond 32 bits.
qint64 slipNumber(const QString& text);

}  // namespace tamvex::depository
