// The register of securities as one file per client: the file names, the export folder
// check and the writing of one client's file as text pages or PDF.
#pragma once

#include <QString>

#include "registers/security_register/SecurityRegisterLayout.h"

namespace tamvex {

class Report;
class Session;
struct TextPageSetup;

namespace registers {

struct SecurityRegisterOptions;

struct RegisterFileOptions {
    QString exportPath;          // "Export Path"
    bool pdf = false;            // "PDF Format"
    bool convertName = false;    // "Export File Name Convert" (Client-Scrip only)
    bool clientFolders = false;  // "Make Client Folders"
    RegisterGrouping grouping = RegisterGrouping::ClientScrip;  // "Report"
};

// SecReg_<ddmmyyyy of To>_<code> (SecRegFO_ under F&O); with the convert option under
// Client-Scrip SECREG_<code>_<ddmmyyyy> (SECREGFO_); ".pdf" or ".txt". The name passes
// safeFileName.
QString securityRegisterFileName(const SecurityRegisterOptions& o, const RegisterFileOptions& f, const QString& client);

// The export folder, or with "Make Client Folders" its sub-folder named by the code.
QString securityRegisterFolder(const RegisterFileOptions& f, const QString& client);
QString securityRegisterFilePath(const SecurityRegisterOptions& o, const RegisterFileOptions& f, const QString& client);

// False, after "Export Path is Missing" or "Specified Export Path does not Exist!" (title
// "Validate"), when the export folder is empty or is no folder.
bool securityRegisterPathReady(Session& session, const QString& exportPath);

// The text pages of the register files: 60 lines a page at 15 characters an inch.
TextPageSetup securityRegisterTextPage();

// Writes the report to `path` as PDF or as text pages (Windows-1252, CRLF), replacing a file
// of that name; a failure leaves no partial file. Throws ReportError or TextFileError.
void writeSecurityRegisterFile(const Report& report, bool pdf, const QString& path);

}  // namespace registers
}  // namespace tamvex
