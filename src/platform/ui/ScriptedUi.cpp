#include "platform/ui/ScriptedUi.h"

#include <stdexcept>

namespace tamvex {

void ScriptedUi::clearShown()
{
    messages.clear();
    questions.clear();
    pickersShown.clear();
    unexpected.clear();
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList out;
    for (const Shown& m : messages) out << m.text;
    return out;
}

void ScriptedUi::message(const QString& text, const QString& title, Icon icon)
{
    messages.push_back({text, titleOrDefault(title), icon});
    if (onMessage) onMessage(messages.back());
}

Answer ScriptedUi::question(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    questions.push_back({text, titleOrDefault(title), icon});
    if (answers.empty()) {
        unexpected << text;
        throw std::logic_error("ScriptedUi: unexpected question: " + text.toStdString());
    }
    const Answer a = answers.front();
    answers.pop_front();
    if (a == Answer::Cancel && buttons != Buttons::YesNoCancel)
        throw std::logic_error("ScriptedUi: Cancel queued for a Yes/No question: " + text.toStdString());
    return a;
}

QString ScriptedUi::nextPath(const QString& caption)
{
    pickersShown << caption;
    if (paths.empty()) {
        unexpected << caption;
        throw std::logic_error("ScriptedUi: unexpected picker: " + caption.toStdString());
    }
    QString p = paths.front();
    paths.pop_front();
    return p;
}

QString ScriptedUi::openFile(const QString& caption, const QString&, const QString&) { return nextPath(caption); }
QString ScriptedUi::saveFile(const QString& caption, const QString&, const QString&) { return nextPath(caption); }
QString ScriptedUi::folder(const QString& caption, const QString&) { return nextPath(caption); }

void ScriptedUi::progressStart(const QString&, qint64 total)
{
    ++progressStarts;
    progressTotal = total;
    progressDone = 0;
    progressOpen = true;
}

void ScriptedUi::progressStep(qint64 done) { progressDone = done; }

void ScriptedUi::progressFinish() { progressOpen = false; }

void ScriptedUi::waiting(const QString& text)
{
    if (!waitingNow || waits.isEmpty() || waits.last() != text) waits << text;
    waitingNow = true;
}

}  // namespace tamvex
