#include "platform/ui/DosPrint.h"

#include "platform/io/OutsideProgram.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportText.h"

namespace tamvex {

void DosPrint(const Report& report, const TextPageSetup& setup, const QString& textPath, const PrintCommand& command)
{
    if (command.program.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No print command is set in the settings."));
    try {
        writeReportText(report, setup, textPath);
    } catch (const TextFileError& e) {
        throw ReportError(e.text());
    }
    runPrintCommand(command, textPath);
}

void runPrintCommand(const PrintCommand& command, const QString& path)
{
    if (command.program.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No print command is set in the settings."));
    const ProgramResult r = OutsideProgram(command.program, command.arguments + QStringList{path})
                                .setTimeoutMs(command.timeoutMs)
                                .run();
    if (!r.succeeded()) {
        QString why = r.error;
        if (why.isEmpty()) why = QStringLiteral("exit code %1").arg(r.exitCode);
        const QString err = QString::fromLocal8Bit(r.err).trimmed();
        if (!err.isEmpty()) why += QStringLiteral(": ") + err;
        throw ReportError(QStringLiteral("The print command %1 failed (%2).").arg(command.program, why));
    }
}

}  // namespace tamvex
