// What the weekly screens build alike: plain boxes and lists, the handler run that shows an
// error through ShowErrorMessage, and the screens' own rights messages.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "core/shell/rights/MenuRights.h"

namespace tamvex {

namespace weekly {

// A box named for its control; at most `maxLength` characters when given.
QLineEdit* box(const char* name, int maxLength = 0);

// A box of the screen named for its control: at most `maxLength` characters when given, all
// its text selected on focus, Enter moving on.
QLineEdit* entryBox(QWidget* screen, const char* name, int maxLength = 0);

// An editable list that adds no typed text to its items.
QComboBox* listBox(const char* name);

// The screen's handlers run when its boxes lose the focus, to whatever takes it. A member
// of the screen, so that none runs once the screen is being destroyed.
class FocusOuts : public QObject {
public:
    void add(QWidget* widget, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<QObject*, std::function<void()>>> handlers_;
};

// The list's items anew: the party groups (GROUPLEVEL1 of PARTYMST), each once, in order.
void fillGroupLevels(Session& session, QComboBox* list);

// The list's items anew: the first column of the query's rows.
void fillFirstColumn(Session& session, QComboBox* list, const QString& sql);

// The PARA options of the fund reports into the session: CLIENT_POSTINGDATE ("Y" when
// unset), INCL_COM ("N") and `column` into `value` ("N"); the table made ready first.
void loadPostingOptions(Session& session, const QString& column, QString& value);

// Saving the screen's boxes: the right to save on the menu entry, then `tooLong` (the text
// that says a box is too long, "Validate"), then `save` guarded.
void saveWhenValid(Session& session, const QString& menuKey, const std::optional<QString>& tooLong,
                   const std::function<void()>& save);

// Runs a handler; an error goes to ShowErrorMessage, the pointer set back first.
void guarded(Session& session, const std::function<void()>& handler);

// The right on the menu entry; "You may not change this screen's data." ("Validate") without it.
bool mayChange(Session& session, const char* menuKey, Right right);

// The right to view the menu entry; "You may not view this screen." ("Validate") without it.
bool mayView(Session& session, const char* menuKey);

// The screen for the menu entry; nullptr (after telling the user) without the right to view.
template <class Screen>
QWidget* openWhenMayView(Session& session, QWidget* parent, const char* menuKey)
{
    if (!mayView(session, menuKey)) return nullptr;
    return new Screen(session, parent);
}

// The right on the menu entry; "You have no right to <what> on this screen." ("Validate")
// without it.
bool mayDo(Session& session, const QString& menuKey, Right right, const QString& what);

// The right to view the menu entry; "You have no right to view this screen." ("Validate")
// without it.
bool mayOpen(Session& session, const QString& menuKey);

// The screen for the menu entry after its Form_Load; nullptr (after telling the user)
// without the right to view. A Form_Load that throws leaves no screen behind.
template <class Screen>
QWidget* openLoaded(Session& session, QWidget* parent, const QString& menuKey)
{
    if (!mayOpen(session, menuKey)) return nullptr;
    auto screen = std::make_unique<Screen>(session, parent);
    screen->Form_Load();
    return screen.release();
}

}  // namespace weekly
}  // namespace tamvex
