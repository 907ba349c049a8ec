// What the register screens repeat: a frame of exclusive options, the listing grid, a row of
// buttons across the screen, and the View / Dos Print / Export handlers of the screens whose
// run writes "report.txt".
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <initializer_list>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenTypes.h"

class QVBoxLayout;

namespace tamvex {

class Report;

namespace registers {

// A frame of options of which one at a time is chosen, laid out side by side or one under
// the other.
QGroupBox* exclusiveFrame(const QString& caption, std::initializer_list<QRadioButton*> options, Qt::Orientation lay);

// Lays `count` rows into the grid under its heading row, at least 10 rows and from 10 on one
// empty row after the last; `cells(i)` gives the texts of row i from column 1. With rows,
// columns `fitFrom` to `fitTo` are fitted to their text.
void fillListingGrid(ReportGrid& grid, int count, int fitFrom, int fitTo, const std::function<QStringList(int)>& cells);

// "View": the report made by `make` (under the busy cursor) in the report window.
void viewMadeReport(Session& session, QWidget* parent, const QString& caption, const std::function<Report()>& make);

// "Dos Print": when a print command is set, the file written by `write` (under the busy
// cursor; empty: nothing written) handed to it.
void printWrittenFile(Session& session, const std::function<QString()>& write);

// "Export": the file written by `write` (under the busy cursor), then "Report Exported
// Successfully" unless nothing was written.
void tellWrittenFile(Session& session, const std::function<QString()>& write);

}  // namespace registers
}  // namespace tamvex
