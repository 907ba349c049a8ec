// Messages, questions, file and folder pickers, progress and the busy cursor.
// The program uses QtUi; tests use ScriptedUi. Services reach it through the Session.
#pragma once

#include <QString>
#include <stdexcept>

namespace tamvex {

enum class Icon { Information, Warning, Critical, Question };
// YesNoDefaultNo: Yes and No, Enter answering No (a question whose Yes drops work).
enum class Buttons { YesNo, YesNoCancel, YesNoDefaultNo };
enum class Answer { Yes, No, Cancel };

// What a message box or a question showed.
struct Shown {
    QString text;
    QString title;
    Icon icon = Icon::Information;
    bool operator==(const Shown&) const = default;
};

// The application's own title: the title of a message shown without one.
QString applicationTitle();

class Ui {
public:
    virtual ~Ui() = default;

    // An empty title means the application's title.
    virtual void message(const QString& text, const QString& title = {}, Icon icon = Icon::Information) = 0;
    virtual Answer question(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo,
                            Icon icon = Icon::Question) = 0;

    // Pickers return the chosen path, or empty text when the user cancels.
    virtual QString openFile(const QString& caption = {}, const QString& folder = {}, const QString& filter = {}) = 0;
    virtual QString saveFile(const QString& caption = {}, const QString& path = {}, const QString& filter = {}) = 0;
    virtual QString folder(const QString& caption = {}, const QString& start = {}) = 0;

    // Progress of a long run: start with the number of steps, step with the steps done.
    // A step is also where a run stops whose screen was closed (see ScreenRun): it then
    // throws RunStopped.
    virtual void progressStart(const QString& text, qint64 total) = 0;
    void progressStep(qint64 done)
    {
        progressShown(done);
        stopPoint();
    }
    virtual void progressFinish() = 0;

    // Busy (wait) cursor; off restores the normal pointer however often it was put on.
    virtual void busy(bool on) = 0;

    // A run waits for another workstation: `waiting` is called again and again while it
    // waits (the Ui shows the text and keeps its windows painted, taking no user input);
    // `waitOver` ends the notice. A notice not renewed for a few seconds goes by itself.
    virtual void waiting(const QString& text) = 0;
    virtual void waitOver() = 0;

protected:
    // Shows the steps done (and may let events in).
    virtual void progressShown(qint64 done) = 0;
    // Throws RunStopped when the innermost screen run was asked to stop.
    static void stopPoint();
    static QString titleOrDefault(const QString& title) { return title.isEmpty() ? applicationTitle() : title; }
};

// Thrown at a step of a run whose screen was closed while it ran: it unwinds like an
// error (the run's Transaction rolls back) and the screen closes once its handler returns.
class RunStopped : public std::runtime_error {
public:
    RunStopped();
};

// Progress for a scope: finished however the scope is left.
class ProgressShown {
public:
    ProgressShown(Ui& ui, const QString& text, qint64 total) : ui_(ui) { ui_.progressStart(text, total); }
    ~ProgressShown() { ui_.progressFinish(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    void step(qint64 done) { ui_.progressStep(done); }

private:
    Ui& ui_;
};

// Busy cursor for a scope.
class BusyCursor {
public:
    explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.busy(true); }
    ~BusyCursor() { ui_.busy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Ui& ui_;
};

}  // namespace tamvex
