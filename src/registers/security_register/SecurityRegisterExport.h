// The register of securities as one file per client ("Export(F7)"): the client list, the
// resume list of the run, and every listed client's file from ONE register query ordered by
// client, each client's rows making its own file.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "registers/security_register/SecurityRegisterClients.h"
#include "registers/security_register/SecurityRegisterFiles.h"

namespace tamvex {

class Session;

namespace registers {

struct SecurityRegisterOptions;

struct RegisterClientFile {
    RegisterClient client;
    QString path;  // the client's register file
};

// Writes the file of each client of `clients` (folders made as needed) from one register
// query; with `narrow` the query asks for the listed clients alone, otherwise it runs on the
// options as given and the rows of clients not listed are passed over. A listed client without
// rows gets an empty register. Text files go into place in batches; `written` runs for each
// file once it is in place. Returns the files in the order written. Throws DbError when a
// client's rows do not come together, ReportError or TextFileError when a file fails (the
// files of the failed batch are not put in place).
std::vector<RegisterClientFile> writeSecurityRegisterFiles(Session& session, const SecurityRegisterOptions& o,
                                                           const RegisterFileOptions& f, const std::vector<RegisterClient>& clients,
                                                           bool narrow,
                                                           const std::function<void(const RegisterClientFile&)>& written = {});

// What ties a resume list to its run: the period, the folder and every option.
QString securityRegisterRunKey(const SecurityRegisterOptions& o, const RegisterFileOptions& f);

// The export run: checks the folder (false after its message), lists the clients, skips those
// that the resume list of this same run names, writes the others' files (each added to the
// resume list once written; `shown` gets its code), removes the resume list and says "Report
// Exported Successfully". A failure stops the run and leaves the resume list.
bool exportSecurityRegister(Session& session, const SecurityRegisterOptions& o, const RegisterFileOptions& f,
                            const std::function<void(const QString&)>& shown = {});

}  // namespace registers
}  // namespace tamvex
