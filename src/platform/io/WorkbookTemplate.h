// Fills a copy of a workbook template (.xlsx) and saves it under a new name.
//
// The template file is only read; saveAs writes a new file (a temporary file renamed
// at the end, so a failed save leaves no partial workbook) and refuses the template's
// own path. Sheets, styles, number formats and cells that are not written keep what
// the template holds.
//
// Values are QVariant: QString (an empty text empties the cell, as in Excel), numbers
// (int, qint64, double), QDate (a date number shown with the cell's date format, or
// the short date format when the cell has none), bool; a null QVariant empties the
// cell. A written cell keeps the template cell's format. Writing a range replaces
// every cell of it, also those for which no value is given: they become empty.
//
//   WorkbookTemplate book(folder + "/STPI.xlsx");
//   TemplateSheet& s = book.sheet("STPI");
//   QVariant a1 = s.value(1, 1);
//   s.unprotect();
//   s.writeRange("A1:I100000", rows);   // rows: std::vector<QVariantList>
//   s.setValue("B5", companyName);
//   s.protect();
//   book.saveAs(folder + "/12345_STPI_Jun2024.xlsx");
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/io/Workbook.h"

namespace tamvex {

class WorkbookTemplate;

class TemplateSheet {
public:
    ~TemplateSheet();
    TemplateSheet(const TemplateSheet&) = delete;
    TemplateSheet& operator=(const TemplateSheet&) = delete;

    QString name() const;

    // The cell as it now stands: what was written, else the template's value (a
    // formula gives its last computed value; a date cell its day number). Null when empty.
    QVariant value(int row, int column) const;
    QVariant value(const QString& cell) const;

    void setValue(int row, int column, const QVariant& value);
    void setValue(const QString& cell, const QVariant& value);

    // Writes values into the range that starts at (row, column) and spans rows x
    // columns cells: values[r][c] goes to (row + r, column + c). Rows and columns not
    // given become empty.
    void writeRange(int row, int column, int rows, int columns, std::vector<QVariantList> values);
    void writeRange(const QString& range, std::vector<QVariantList> values);
    // One row of values from (row, column), as many cells as values.
    void writeRow(int row, int column, const QVariantList& values);

    // Merges the range into one cell; merged areas that overlap it are undone first.
    void merge(const QString& range);

    // Sheet protection without a password. unprotect throws WorkbookError when the
    // template protects the sheet with a password.
    void protect();
    void unprotect();
    bool isProtected() const;

private:
    friend class WorkbookTemplate;
    struct Impl;
    explicit TemplateSheet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class WorkbookTemplate {
public:
    // Reads the template's structure; throws WorkbookError when it is missing or no workbook.
    explicit WorkbookTemplate(const QString& templatePath);
    ~WorkbookTemplate();
    WorkbookTemplate(const WorkbookTemplate&) = delete;
    WorkbookTemplate& operator=(const WorkbookTemplate&) = delete;

    QString path() const;
    QStringList sheetNames() const;
    bool hasSheet(const QString& name) const;  // names compare without regard to case, as in Excel

    // The worksheet of that name; throws WorkbookError when there is none.
    TemplateSheet& sheet(const QString& name);

    // Writes the template with everything written so far to path, replacing a file of
    // that name. May be called more than once. Throws WorkbookError.
    void saveAs(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamvex
