#include "core/session/ProgramLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <mutex>

#include "platform/io/NewFiles.h"

namespace tamvex {

namespace {

std::mutex gLogLock;
QString gLogPath;
QtMessageHandler gPrevious = nullptr;

void toLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        const std::lock_guard<std::mutex> lock(gLogLock);
        QFile file(gLogPath);
        if (openPrivate(file, QIODevice::Append | QIODevice::Text)) {
            static const char* const kinds[] = {"debug", "warning", "critical", "fatal", "info"};
            const int kind = int(type) >= 0 && int(type) < 5 ? int(type) : 1;
            file.write(QStringLiteral("%1 %2: %3\n")
                           .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(kinds[kind]), text)
                           .toUtf8());
        }
    }
    if (gPrevious) gPrevious(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

void startProgramLog(const QString& path)
{
    makePrivateFolder(QFileInfo(path).absolutePath());
    gLogPath = path;
    gPrevious = qInstallMessageHandler(toLog);
}

QString programLogPath() { return gLogPath; }

}  // namespace tamvex
