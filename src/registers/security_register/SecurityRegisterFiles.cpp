#include "registers/security_register/SecurityRegisterFiles.h"

#include <QDir>
#include <QFileInfo>

#include "core/screen/ReportOutput.h"
#include "margin/MarginMessages.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportText.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex::registers {

QString securityRegisterFileName(const SecurityRegisterOptions& o, const RegisterFileOptions& f, const QString& client)
{
    const QString date = o.to.toString(QStringLiteral("ddMMyyyy"));
    const QString fo = o.selection == RegisterSelection::FnO ? QStringLiteral("FO") : QString();
    const bool converted = f.convertName && f.grouping == RegisterGrouping::ClientScrip;
    const QString base = converted ? QStringLiteral("SECREG%1_%2_%3").arg(fo, client, date)
                                   : QStringLiteral("SecReg%1_%2_%3").arg(fo, date, client);
    return safeFileName(base + (f.pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt")));
}

QString securityRegisterFolder(const RegisterFileOptions& f, const QString& client)
{
    return f.clientFolders ? safeFilePath(f.exportPath, client) : f.exportPath;
}

QString securityRegisterFilePath(const SecurityRegisterOptions& o, const RegisterFileOptions& f, const QString& client)
{
    return QDir(securityRegisterFolder(f, client)).filePath(securityRegisterFileName(o, f, client));
}

bool securityRegisterPathReady(Session& session, const QString& exportPath)
{
    if (exportPath.trimmed().isEmpty()) {
        margin::validateMessage(session, QStringLiteral("Export Path is Missing"));
        return false;
    }
    if (!QFileInfo(exportPath).isDir()) {
        margin::validateMessage(session, QStringLiteral("Specified Export Path does not Exist!"));
        return false;
    }
    return true;
}

TextPageSetup securityRegisterTextPage() { return kit::reportTextPage(15); }

void writeSecurityRegisterFile(const Report& report, bool pdf, const QString& path)
{
    if (pdf)
        exportReportPdf(report, path);
    else
        writeReportText(report, securityRegisterTextPage(), path);
}

}  // namespace tamvex::registers
