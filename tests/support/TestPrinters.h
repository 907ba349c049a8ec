// Printers of a test: its own names, each printing into "<name>.pdf" in a folder (the test's,
// or one of its own), and the names the prints went to.
#pragma once

#include <QDir>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/ui/ReportOutput.h"

namespace tamvex::test {

class TestPrinters : public PrinterSystem {
public:
    TestPrinters(QStringList names, QString defaultName, QString folder = {})
        : names_(std::move(names)), default_(std::move(defaultName)), folder_(folder.isEmpty() ? spool_.path() : std::move(folder))
    {
        setPrinterSystem(this);
    }
    ~TestPrinters() override { setPrinterSystem(nullptr); }
    QStringList installedPrinters() const override { return names_; }
    QString defaultPrinter() const override { return default_; }
    void choose(QPrinter& printer, const QString& name) const override
    {
        chosen << name;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output(name));
    }
    QString output(const QString& name) const { return QDir(folder_).filePath(name + ".pdf"); }
    mutable QStringList chosen;

private:
    QTemporaryDir spool_;
    QStringList names_;
    QString default_;
    QString folder_;
};

}  // namespace tamvex::test
