#include "platform/ui/ReportPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/ui/Report.h"

namespace tamvex {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr int kMaxFontTwips = 200;  // 10 point
constexpr int kMinFontTwips = 80;   // 4 point

QFont reportFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setKerning(false);
    return f;
}

}  // namespace

ReportPages::ReportPages(const Report& report)
{
    QSizeF mm = report.paper.sizeMm;
    if (report.paper.landscape != (mm.width() > mm.height())) mm.transpose();
    paper_ = mm * kTwipsPerMm;
    margin_ = std::max(0.0, report.paper.marginMm) * kTwipsPerMm;
    const double printableW = std::max(paper_.width() - 2 * margin_, 1440.0);
    const double printableH = std::max(paper_.height() - 2 * margin_, 1440.0);

    // The advance of one character per twip of font size, measured large.
    const double ratio =
        std::max(QFontMetricsF(reportFont(1000, false)).horizontalAdvance(QLatin1Char('0')) / 1000.0, 0.3);
    int bandChars = 0;
    if (report.columnBands) {
        const double bandTwips = std::clamp(report.bandFontPoints * 20.0, double(kMinFontTwips), double(kMaxFontTwips));
        bandChars = std::max(12, int(std::floor(printableW / (bandTwips * ratio))));
    }
    layout_ = std::make_unique<ReportLayout>(report, bandChars);

    chars_ = 0;
    for (int b = 0; b < layout_->bandCount(); ++b) chars_ = std::max(chars_, layout_->width(b));
    auto fitTitle = [&](const QString& text) {
        const int n = int(text.size());
        return bandChars > 0 ? std::min(n, bandChars) : n;
    };
    chars_ = std::max(chars_, fitTitle(report.title));
    for (const QString& h : report.headerLines) chars_ = std::max(chars_, fitTitle(h));
    chars_ = std::max(chars_, 12);

    int size = int(std::floor(printableW / (chars_ * ratio)));
    size = std::clamp(size, kMinFontTwips, kMaxFontTwips);
    font_ = reportFont(size, false);
    bold_ = reportFont(size, true);
    const QFontMetricsF fm(font_);
    lineHeight_ = std::ceil(std::max(fm.height(), size * 1.15));
    ascent_ = fm.ascent();
    linesPerPage_ = std::max(int(printableH / lineHeight_), layout_->pageHeaderLines() + 1);
    pages_ = layout_->paginate(linesPerPage_);
}

ReportPages::~ReportPages() = default;
ReportPages::ReportPages(ReportPages&&) noexcept = default;
ReportPages& ReportPages::operator=(ReportPages&&) noexcept = default;

int ReportPages::pageCount() const { return int(pages_.size()) * layout_->bandCount(); }

void ReportPages::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    painter.save();
    painter.setPen(Qt::black);
    double y = margin_ + ascent_;
    auto draw = [&](const ReportLine& line) {
        if (!line.text.isEmpty()) {
            painter.setFont(line.bold() ? bold_ : font_);
            painter.drawText(QPointF(margin_, y), line.text);
        }
        y += lineHeight_;
    };
    // The bands of a page follow one another.
    const int band = page % layout_->bandCount();
    for (const ReportLine& line : layout_->pageHeader(page + 1, chars_, band)) draw(line);
    const ReportPage& p = pages_[size_t(page / layout_->bandCount())];
    for (int i = p.first; i < p.end; ++i) draw(layout_->body(band)[size_t(i)]);
    painter.restore();
}

void ReportPages::paintAll(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device)) throw ReportError(QStringLiteral("The report could not be started on the device."));
    painter.scale(twipScaleX(device), twipScaleY(device));
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0 && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("A new page could not be started."));
        }
        paintPage(painter, p);
    }
    if (!painter.end()) throw ReportError(QStringLiteral("The report could not be finished on the device."));
}

double ReportPages::twipScaleX(const QPaintDevice& device) { return device.logicalDpiX() / 1440.0; }

double ReportPages::twipScaleY(const QPaintDevice& device) { return device.logicalDpiY() / 1440.0; }

}  // namespace tamvex
