// Ui for tests: records every message and question, answers questions and pickers from
// queues, never blocks. A question or picker without a queued answer throws
// std::logic_error, so a test fails where the unexpected box would have appeared; it is
// also kept in `unexpected`, for the case that a handler caught the throw.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/Ui.h"

namespace tamvex {

class ScriptedUi : public Ui {
public:
    // Recorded in order; the title is the one the user would see (empty -> application title).
    std::vector<Shown> messages;
    std::vector<Shown> questions;
    // Captions of the pickers that were opened, in order.
    QStringList pickersShown;
    // Questions and pickers that came with an empty queue.
    QStringList unexpected;

    // Queued answers.
    std::deque<Answer> answers;
    std::deque<QString> paths;  // for openFile, saveFile and folder alike

    // Progress and cursor as a run left them.
    int progressStarts = 0;
    qint64 progressTotal = 0;
    qint64 progressDone = 0;
    bool progressOpen = false;
    bool busyNow = false;
    // The texts of the waits, once per wait, and whether a notice is showing now.
    QStringList waits;
    bool waitingNow = false;

    // Called with each message as it is shown (what the data source holds at that moment).
    std::function<void(const Shown&)> onMessage;

    void answer(Answer a) { answers.push_back(a); }
    void pick(const QString& path) { paths.push_back(path); }

    // Forgets what was shown (queues stay).
    void clearShown();
    // Texts of the messages, in order.
    QStringList messageTexts() const;

    void message(const QString& text, const QString& title = {}, Icon icon = Icon::Information) override;
    Answer question(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo,
                    Icon icon = Icon::Question) override;
    QString openFile(const QString& caption = {}, const QString& folder = {}, const QString& filter = {}) override;
    QString saveFile(const QString& caption = {}, const QString& path = {}, const QString& filter = {}) override;
    QString folder(const QString& caption = {}, const QString& start = {}) override;
    void progressStart(const QString& text, qint64 total) override;
    void progressStep(qint64 done) override;
    void progressFinish() override;
    void busy(bool on) override { busyNow = on; }
    void waiting(const QString& text) override;
    void waitOver() override { waitingNow = false; }

private:
    QString nextPath(const QString& caption);
};

}  // namespace tamvex
