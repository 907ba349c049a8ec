// Messages, questions, file and folder pickers, progress and the busy cursor.
// The program uses QtUi; tests use ScriptedUi. Services reach it through the Session.
#pragma once

#include <QString>

namespace tamvex {

enum class Icon { Information, Warning, Critical, Question };
enum class Buttons { YesNo, YesNoCancel };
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
    virtual void progressStart(const QString& text, qint64 total) = 0;
    virtual void progressStep(qint64 done) = 0;
    virtual void progressFinish() = 0;

    // Busy (wait) cursor; off restores the normal pointer however often it was put on.
    virtual void busy(bool on) = 0;

    // A run waits for another workstation: `waiting` is called again and again while it
    // waits (the Ui shows the text and keeps its windows painted, taking no user input);
    // `waitOver` ends the notice. A notice not renewed for a few seconds goes by itself.
    virtual void waiting(const QString& text) = 0;
    virtual void waitOver() = 0;

protected:
    static QString titleOrDefault(const QString& title) { return title.isEmpty() ? applicationTitle() : title; }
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
