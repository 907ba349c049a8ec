// The resume list of the per-client export: "SecurityRegister.csv" in the program folder, the
// codes of the clients written so far, one a line (Windows-1252, CRLF), each added as soon as
// its file is written. A run that stops leaves it; the run that ends removes it.
//
// The list belongs to one run: "SecurityRegister.key" beside it holds the run's key (dates,
// folder, options). A run resumes from a list only when the key is its own; a list left by
// another run, or without a key, is dropped and the run starts afresh.
#pragma once

#include <QSet>
#include <QString>
#include <memory>

class QFile;

namespace tamvex::registers {

class RegisterResumeList {
public:
    // Reads the list of `folder` when it was left by a run of `runKey`; otherwise starts an
    // empty one. Throws TextFileError when a file cannot be read or written.
    RegisterResumeList(const QString& folder, const QString& runKey);
    ~RegisterResumeList();
    RegisterResumeList(const RegisterResumeList&) = delete;
    RegisterResumeList& operator=(const RegisterResumeList&) = delete;

    bool resumed() const { return !written_.isEmpty(); }
    bool written(const QString& code) const { return written_.contains(code); }
    int size() const { return int(written_.size()); }

    // Adds a written client's code, on disk at once.
    void add(const QString& code);
    // The run has ended: the list and its key go.
    void finish();

    QString listPath() const { return list_; }
    QString keyPath() const { return key_; }

private:
    QString list_, key_;
    QSet<QString> written_;
    std::unique_ptr<QFile> file_;  // the list, open for adding
};

}  // namespace tamvex::registers
