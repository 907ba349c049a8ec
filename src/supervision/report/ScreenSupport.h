// What the supervision screens share: a refusal that the user sees as a "Validate" box,
// the handler guard, the rights questions and the date boxes' texts.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/shell/MenuRights.h"

class QWidget;

namespace tamvex {

class Session;

class ReportGrid;

namespace supv {

// A run stopped before it changed anything, for a reason the user can mend.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// Runs a handler: a Refusal is shown as a "Validate" message, any other error through
// ShowErrorMessage; the pointer is set back either way. False when it did not finish.
bool guarded(Session& session, const std::function<void()>& handler);

using Access = Right;

// Asks the session for the right on the menu entry; tells the user when it is missing.
bool allowed(Session& session, const char* menuKey, Access access);

// The date of a "dd-mm-yyyy" box; invalid for any other text.
QDate boxDate(const QString& text);
// The date of a box that must hold one: a Refusal ("Invalid Date") otherwise.
QDate requireDate(const QString& text);
// dd-mm-yyyy
QString dateText(const QDate& date);

// Calls `handler` when the box (or an editable combo box) loses the focus to another
// control of its window (not when a message box or another window takes it).
void onLeave(QWidget* box, std::function<void()> handler);

// The grid's own Excel export into the program folder (a ".xls" name is written as
// ".xlsx"), then "File Successfully Exported : " and the path. A grid without data rows
// writes nothing ("No data to export for <what>"), and an existing file is replaced only
// when the user agrees (FileExport.h). The path written, or nullopt.
std::optional<QString> exportGridToProgramFolder(Session& session, const ReportGrid& grid, const QString& fileName,
                                                 const QString& what);

}  // namespace supv
}  // namespace tamvex
