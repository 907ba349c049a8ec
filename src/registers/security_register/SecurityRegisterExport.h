// The per-client register files from one stream of register rows ordered by client: each
// listed client's rows make its own file, a listed client without rows gets an empty register.
#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "registers/security_register/SecurityRegisterFiles.h"
#include "registers/security_register/SecurityRegisterMail.h"

namespace tamvex {

class Result;

namespace registers {

// Register rows one at a time: `next` fills a row and answers false at the end.
struct RegisterRowStream {
    QStringList fields;
    std::function<bool(QVariantList&)> next;
};
RegisterRowStream registerRowStream(Result& rows);

// Writes the file of each client of `clients` (folders made as needed) from rows whose
// CLIENTCD column comes in groups; rows of clients not listed are passed over. `written` runs
// after each file. Returns the files in the order written. Throws DbError when a listed
// client's rows come in two groups, ReportError or TextFileError when a file fails.
std::vector<RegisterClientFile> writeSecurityRegisterFiles(const std::vector<RegisterClient>& clients, RegisterRowStream rows,
                                                           const QStringList& heading, const RegisterFileOptions& f,
                                                           const QDate& to,
                                                           const std::function<void(const RegisterClientFile&)>& written = {});

}  // namespace registers
}  // namespace tamvex
