// The register of securities as one file per client: the file names, the export folder
// check and the writing of one client's file as text or PDF.
#pragma once

#include <QDate>
#include <QString>

#include "registers/security_register/SecurityRegisterReport.h"

namespace tamvex {

class Report;
class Session;

namespace registers {

struct RegisterFileOptions {
    QString exportPath;          // "Export Path"
    bool pdf = false;            // "PDF Format"
    bool convertName = false;    // "Export File Name Convert" (Client-Scrip only)
    bool clientFolders = false;  // "Make Client Folders"
    bool fo = false;             // "F&O" selection, else "Capital"
    RegisterLayout layout = RegisterLayout::ClientScrip;
};

// SecReg_<ddmmyyyy>_<code> (SecRegFO_ under F&O); with the convert option under Client-Scrip
// SECREG_<code>_<ddmmyyyy> (SECREGFO_); ".pdf" or ".txt". The name passes safeFileName.
QString securityRegisterFileName(const RegisterFileOptions& f, const QDate& to, const QString& client);

// The folder of a client's file: the export folder, or its sub-folder named by the code.
QString securityRegisterFolder(const RegisterFileOptions& f, const QString& client);
QString securityRegisterFilePath(const RegisterFileOptions& f, const QDate& to, const QString& client);

// False, after "Export Path is Missing" or "Specified Export Path does not Exist!" (title
// "Validate"), when the export folder is empty or is no folder.
bool securityRegisterPathReady(Session& session, const QString& exportPath);

// Writes the report to `path` as PDF or as text pages (Windows-1252, CRLF), replacing a file
// of that name; a failure leaves no partial file. Throws ReportError or TextFileError.
void writeSecurityRegisterFile(const Report& report, bool pdf, const QString& path);

}  // namespace registers
}  // namespace tamvex
