// The report viewer of the report window: shows the pages of its report source one
// under another, and prints them.
#pragma once

#include <QAbstractScrollArea>
#include <memory>

namespace tamvex {

class Report;
class ReportPages;

class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setReportSource(const Report& report);
    const Report* reportSource() const { return report_.get(); }

    // Lays the report out and shows it; throws ReportError.
    void viewReport();
    // Prints the report on its printer (Report::printerName); throws ReportError.
    void printReport();

    int pageCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    double scale() const;  // pixels per twip

    std::unique_ptr<Report> report_;
    std::unique_ptr<ReportPages> pages_;
};

}  // namespace tamvex
