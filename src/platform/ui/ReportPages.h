// A report laid out on its paper, page by page, for painting: the report window, a
// printer and PDF files paint the same pages.
//
// Coordinates are twips (1/1440 inch) from the paper's top-left corner; the painter
// passed to paintPage must map twips to its device (see twipScale). Text is set in a
// fixed-pitch font whose size makes the widest line fit the printable width; with column
// bands, the columns that do not fit at the report's band font go to the following pages.
#pragma once

#include <QFont>
#include <QSizeF>
#include <memory>
#include <vector>

#include "platform/ui/ReportLayout.h"

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace tamvex {

class Report;

class ReportPages {
public:
    explicit ReportPages(const Report& report);  // throws ReportError
    ~ReportPages();
    ReportPages(ReportPages&&) noexcept;
    ReportPages& operator=(ReportPages&&) noexcept;

    int pageCount() const;  // every band of every page
    QSizeF paperTwips() const { return paper_; }  // orientation applied
    int linesPerPage() const { return linesPerPage_; }
    const ReportLayout& layout() const { return *layout_; }

    void paintPage(QPainter& painter, int page) const;  // page counts from 0

    // Paints every page on a paged device (a printer, a PDF writer) whose page layout is
    // already set; throws ReportError when the device cannot be painted.
    void paintAll(QPagedPaintDevice& device) const;

    // The scale from twips to a device's pixels.
    static double twipScaleX(const QPaintDevice& device);
    static double twipScaleY(const QPaintDevice& device);

private:
    std::unique_ptr<ReportLayout> layout_;
    std::vector<ReportPage> pages_;
    QSizeF paper_;
    double margin_ = 0;
    QFont font_;
    QFont bold_;
    double lineHeight_ = 0;
    double ascent_ = 0;
    int chars_ = 0;
    int linesPerPage_ = 0;
};

}  // namespace tamvex
