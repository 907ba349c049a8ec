// The files of a run that writes one a client, written and put in place on a thread of their
// own while the calling thread makes the next ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace tamvex {

class FileBatch;

// Files put in place together in a run that writes `files` of them: a sixty-fourth, 1,024 to
// 8,192 (few landings in a large run, and a small one's progress still seen).
size_t filesABatch(size_t files);

// A file's content as made off the writer's thread: its Windows-1252 CR LF bytes, or, when a
// line could not be encoded there, its text, which the writer's TextFile writes or refuses
// naming the line.
struct BatchText {
    QByteArray bytes;
    QString text;
    bool encoded = false;
};

// Takes the files in order, as one thread would write them, into a FileBatch put in place
// every `filesABatch` files (0: one batch of them all), each batch on a thread of its own
// while the next is written, and after the one before. A file counts as written once its
// batch is in place. A run that stops (an error of either thread) still puts the full
// batches of the files handed over in place, never the last, unfinished one. With no thread
// to be had, add() writes each file itself.
class BatchWriter {
public:
    explicit BatchWriter(size_t filesABatch);
    ~BatchWriter();  // stops; the unfinished batch's files go
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // A folder each batch makes whole (FileBatch::makeFolderWhole) before its first file;
    // before the first add().
    void makeFolderWhole(const QString& folder) { whole_ = folder; }

    // Hands a file over (its folder made as needed); throws the error of a file handed over
    // before it.
    void add(QString path, BatchText text);

    // Files in place so far.
    size_t placed();

    // Puts the last batch in place; throws the first error.
    void finish();

    // The first error of the thread, once stopped (the run stopping for an error of its own).
    std::exception_ptr stopped();

private:
    struct File {
        QString path;
        BatchText text;
    };
    void stop();
    void endThread(bool& flag);  // sets closing_ or done_ and waits for the thread
    void run();
    void write(File file);
    void commitBatch();    // hands the batch to the landing thread
    void waitLanded();     // the batch handed before, in place; throws its error

    const size_t filesABatch_;
    QString whole_;
    std::unique_ptr<FileBatch> batch_;    // the writing thread's
    std::unique_ptr<FileBatch> landing_;  // being put in place
    std::future<void> landed_;
    std::set<QString> folders_;
    std::mutex lock_;
    std::condition_variable work_, room_;
    std::deque<File> queue_;
    size_t placed_ = 0;
    bool closing_ = false, done_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace tamvex
