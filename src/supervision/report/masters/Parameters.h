// The supervision parameters: the 36 option columns of PARA (their layout and defaults are
// kParaOptions) with the control that edits each, read and saved as one row.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace supv {

enum class ParameterControl { Text, Check, Options, List };

struct ParameterField {
    const char* column;
    ParameterControl control;
    const char* name;     // the control (Text2, Check1, Option4, Combo1)
    const char* caption;  // label, check box or first option button
    const char* frame = "";          // Options: the frame's caption
    const char* secondName = "";     // Options: the "N" button
    const char* secondCaption = "";
    const char* list = "";           // List: the items, separated by commas
    bool upperCase = false;          // Text: typed letters in upper case, Enter moves on
};

// The fields in the order of PARA's option columns.
const std::vector<ParameterField>& parameterFields();

// The column's default ("N", "MG13"); empty for a column without one.
QString parameterDefault(const QString& column);

// The stored values by column, a Null read as its default; empty when PARA has no row.
QHash<QString, QString> readParameters(Session& session);

// The captions of the fields whose value differs from the stored one as read (a Null as its
// default); empty when nothing differs or PARA has no row.
QStringList changedParameters(Session& session, const QHash<QString, QString>& values);

// Writes every column in one update of the PARA row (an empty text stores Null), after
// checking each text against its column's width (a Refusal names the first that does not
// fit). Returns the rows changed: 0 when PARA has no row.
qint64 saveParameters(Session& session, const QHash<QString, QString>& values);

}  // namespace supv
}  // namespace tamvex
