#include "platform/io/OutsideProgram.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>

namespace tamvex {

OutsideProgramError::OutsideProgramError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

OutsideProgram::OutsideProgram(QString program, QStringList arguments)
    : program_(std::move(program)), arguments_(std::move(arguments))
{
}

OutsideProgram& OutsideProgram::setWorkingFolder(const QString& folder)
{
    workingFolder_ = folder;
    return *this;
}

OutsideProgram& OutsideProgram::setTimeoutMs(int ms)
{
    timeoutMs_ = ms > 0 ? ms : kDefaultTimeoutMs;
    return *this;
}

ProgramResult OutsideProgram::run() const
{
    ProgramResult r;
    QElapsedTimer clock;
    clock.start();

    if (program_.trimmed().isEmpty()) {
        r.error = QStringLiteral("No program is set");
        qWarning().noquote() << "OutsideProgram:" << r.error;
        return r;
    }

    QProcess p;
    p.setProgram(program_);
    p.setArguments(arguments_);
    if (!workingFolder_.isEmpty())
        p.setWorkingDirectory(workingFolder_);
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(30000)) {
        r.status = ProgramResult::Status::FailedToStart;
        r.error = QStringLiteral("Cannot start %1: %2").arg(program_, p.errorString());
        p.kill();
        p.waitForFinished(5000);
        r.elapsedMs = clock.elapsed();
        qWarning().noquote() << "OutsideProgram:" << r.error;
        return r;
    }
    p.closeWriteChannel();
    qInfo().noquote() << "OutsideProgram: started" << program_ << "with" << arguments_.size()
                      << "argument(s), pid" << p.processId();

    if (!p.waitForFinished(timeoutMs_) && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        r.status = ProgramResult::Status::TimedOut;
        r.error = QStringLiteral("%1 did not end within %2 s and was stopped").arg(program_).arg(timeoutMs_ / 1000.0);
    } else if (p.exitStatus() == QProcess::CrashExit) {
        r.status = ProgramResult::Status::Crashed;
        r.exitCode = p.exitCode();
        r.error = QStringLiteral("%1 ended abnormally: %2").arg(program_, p.errorString());
    } else {
        r.status = ProgramResult::Status::Finished;
        r.exitCode = p.exitCode();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.elapsedMs = clock.elapsed();

    if (r.finished())
        qInfo().noquote() << "OutsideProgram:" << program_ << "ended with exit code" << r.exitCode << "after"
                          << r.elapsedMs << "ms";
    else
        qWarning().noquote() << "OutsideProgram:" << r.error;
    return r;
}

int ShellAndWait(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const ProgramResult r = OutsideProgram(program, arguments).setTimeoutMs(timeoutMs).run();
    if (r.status == ProgramResult::Status::FailedToStart || r.status == ProgramResult::Status::TimedOut)
        throw OutsideProgramError(r.error);
    return 0;
}

}  // namespace tamvex
