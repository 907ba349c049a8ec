// Running an outside program (a bulk loader, a converter) and waiting for it.
//
// The program is started directly with its argument list (no shell: arguments reach
// it unchanged, spaces and quotes included). The path comes from the caller, which
// reads it from the installation settings. A run that outlasts its time-out is killed
// and reported as timed out. Standard input is closed; standard output and error are
// captured.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tamvex {

struct ProgramResult {
    enum class Status {
        Finished,       // ended by itself; exitCode is its exit code
        Crashed,        // ended by a signal
        TimedOut,       // killed when the time-out passed
        FailedToStart,  // not found, not executable, bad working folder
    };
    Status status = Status::FailedToStart;
    int exitCode = -1;
    QByteArray out;  // standard output
    QByteArray err;  // standard error
    QString error;   // why it did not finish normally; empty when it did
    qint64 elapsedMs = 0;

    bool finished() const { return status == Status::Finished; }
    bool succeeded() const { return status == Status::Finished && exitCode == 0; }
};

class OutsideProgramError : public std::runtime_error {
public:
    explicit OutsideProgramError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

class OutsideProgram {
public:
    static constexpr int kDefaultTimeoutMs = 30 * 60 * 1000;

    explicit OutsideProgram(QString program, QStringList arguments = {});

    OutsideProgram& setWorkingFolder(const QString& folder);
    OutsideProgram& setTimeoutMs(int ms);  // <= 0: kDefaultTimeoutMs

    QString program() const { return program_; }
    QStringList arguments() const { return arguments_; }

    // Starts the program and blocks until it ends, is killed, or cannot start.
    ProgramResult run() const;

private:
    QString program_;
    QStringList arguments_;
    QString workingFolder_;
    int timeoutMs_ = kDefaultTimeoutMs;
};

// Runs the program and returns 0 once it has ended (whatever its exit code, which is
// logged). Throws OutsideProgramError when it cannot be started or when it was killed
// at the time-out, so the caller never goes on as if it had ended.
int ShellAndWait(const QString& program, const QStringList& arguments = {},
                 int timeoutMs = OutsideProgram::kDefaultTimeoutMs);

}  // namespace tamvex
