#include "platform/io/BatchWriter.h"

#include <QFileInfo>
#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/io/FileBatch.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

// Files waiting for the writer before add() waits.
constexpr size_t kQueued = 1024;

}  // namespace

size_t filesABatch(size_t files) { return std::clamp<size_t>(files / 64, 1024, 8192); }

BatchWriter::BatchWriter(size_t filesABatch) : filesABatch_(filesABatch)
{
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // no thread to be had: add() writes each file itself
    }
}

BatchWriter::~BatchWriter() { stop(); }

void BatchWriter::add(QString path, BatchText text)
{
    if (!thread_.joinable()) {
        write({std::move(path), std::move(text)});
        return;
    }
    std::unique_lock<std::mutex> hold(lock_);
    room_.wait(hold, [&] { return queue_.size() < kQueued || error_ || done_; });
    if (error_) std::rethrow_exception(error_);
    queue_.push_back({std::move(path), std::move(text)});
    work_.notify_one();
}

size_t BatchWriter::placed()
{
    const std::lock_guard<std::mutex> hold(lock_);
    return placed_;
}

void BatchWriter::finish()
{
    if (thread_.joinable()) {
        endThread(closing_);
    } else if (!error_) {
        try {
            if (batch_) commitBatch();
            waitLanded();
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    stop();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void BatchWriter::endThread(bool& flag)
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        flag = true;
        work_.notify_one();
    }
    thread_.join();
}

std::exception_ptr BatchWriter::stopped()
{
    stop();
    return std::exchange(error_, nullptr);
}

void BatchWriter::stop()
{
    if (thread_.joinable()) endThread(done_);
    // A batch handed over still goes into place; the unfinished one's files go.
    if (landed_.valid()) {
        try {
            landed_.get();
        } catch (...) {
            if (!error_) error_ = std::current_exception();
        }
    }
    landing_.reset();
    batch_.reset();
}

void BatchWriter::run()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        work_.wait(hold, [&] { return !queue_.empty() || closing_ || done_; });
        const bool last = queue_.empty();
        File file;
        if (!last) {
            file = std::move(queue_.front());
            queue_.pop_front();
            room_.notify_one();
        }
        hold.unlock();
        try {
            if (!last) {
                write(std::move(file));
            } else if (closing_) {
                if (batch_) commitBatch();
                waitLanded();
            }
        } catch (...) {
            hold.lock();
            error_ = std::current_exception();
            break;
        }
        hold.lock();
        if (last) break;
    }
    queue_.clear();
    room_.notify_all();
}

void BatchWriter::write(File file)
{
    if (!batch_) {
        batch_ = std::make_unique<FileBatch>();
        if (!whole_.isEmpty()) batch_->makeFolderWhole(whole_);
    }
    const QString folder = QFileInfo(file.path).path();
    if (folders_.insert(folder).second) batch_->makeFolder(folder);
    if (file.text.encoded) {
        batch_->add(file.path, file.text.bytes);
    } else {
        TextFile text(file.path, *batch_, Encoding::Windows1252, LineEnd::CrLf);
        text.write(file.text.text);
        text.commit();
    }
    if (filesABatch_ > 0 && batch_->size() >= filesABatch_) commitBatch();
}

void BatchWriter::waitLanded()
{
    if (landed_.valid()) landed_.get();
    landing_.reset();
}

void BatchWriter::commitBatch()
{
    waitLanded();
    landing_ = std::move(batch_);
    folders_.clear();
    const auto land = [this] {
        landing_->commit();
        const std::lock_guard<std::mutex> hold(lock_);
        placed_ += landing_->size();
    };
    try {
        landed_ = std::async(std::launch::async, land);
    } catch (const std::system_error&) {
        land();  // no thread to be had: in place before the next is written
    }
}

}  // namespace tamvex
