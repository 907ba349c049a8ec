// The text forms of the holding statement files, and a run's writer of one layout.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/io/TextFile.h"
#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex {

class Session;

namespace holding {

// A quantity in plain decimal form: no grouping, a whole number without a point, a minus
// sign when negative.
QString quantityText(double q);
// The same text put at the end of `out`.
void appendQuantity(QString& out, double q);
// dd-mm-yyyy, and the same without its dashes for file names.
QString dayText(const QDate& d);
QString compactDay(const QDate& d);

// Lines written to a text file (which gathers their bytes into blocks).
class LineWriter {
public:
    explicit LineWriter(const QString& path);
    // A file of the batch: commit() adds it to the batch, whose commit() puts it in place.
    LineWriter(const QString& path, FileBatch& batch);
    void line(const QString& text);
    void commit();  // writes what is left and renames the file into place
    QString path() const { return file_.path(); }

private:
    TextFile file_;
};

// The day's holding table: the member id for "OWN", the placeholder PAN for none.
void toDayRows(std::vector<HoldingLine>& lines, const QString& memberId);

// A run's writer: prepared (tables made sure of), given each date's lines, dates ascending,
// then finished. A date without lines writes no file of its own.
class HoldingWriter {
public:
    virtual ~HoldingWriter() = default;
    virtual void prepare(const QDate& from, const QDate& to) { (void)from, (void)to; }
    // A date's lines come a piece at a time: beginDay, writeLines with each piece in order,
    // then endDay. Each throws on failure; the run then calls dropDay, which leaves the date's
    // files (and rows) as they were.
    virtual void beginDay(const QDate& day) = 0;
    // The lines are the writer's to change.
    virtual void writeLines(std::vector<HoldingLine>& piece) = 0;
    virtual void endDay() = 0;
    virtual void dropDay() {}
    // Whether the writer gathers the whole run into its files (and keeps its tables with
    // them): then the run's table changes are one transaction, and a run with a failed date
    // changes no file and no table. Otherwise each date stands alone.
    virtual bool gathersRun() const { return false; }
    // Puts the run's files in place; a run with a failed date keeps the earlier files.
    virtual void finish(bool allWritten) { (void)allWritten; }
    // The file the closing message names.
    virtual QString mainFile() const = 0;
    // The files the run put in place, known after finish.
    virtual int filesWritten() const { return 1; }
    // The names of the files the run may write (in the program folder), known after prepare.
    virtual QStringList files() const { return {mainFile()}; }
};

// A writer that needs a date's lines whole: the pieces are gathered for writeDay.
class DayWriter : public HoldingWriter {
public:
    void beginDay(const QDate& day) override;
    void writeLines(std::vector<HoldingLine>& piece) override;
    void endDay() override;
    void dropDay() override;

protected:
    // The date's lines, to change as the writer wants; throws as endDay does.
    virtual void writeDay(const QDate& day, std::vector<HoldingLine>& lines) = 0;

private:
    QDate day_;
    std::vector<HoldingLine> lines_;
};

std::unique_ptr<HoldingWriter> makeHoldingWriter(Session& session, const HoldingRunOptions& o, Layout layout,
                                                 const HoldingContext& context);

}  // namespace holding
}  // namespace tamvex
