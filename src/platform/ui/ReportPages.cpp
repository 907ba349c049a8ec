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

ReportPages::ReportPages(const Report& report) : layout_(std::make_unique<ReportLayout>(report))
{
    QSizeF mm = report.paper.sizeMm;
    if (report.paper.landscape != (mm.width() > mm.height())) mm.transpose();
    paper_ = mm * kTwipsPerMm;
    margin_ = std::max(0.0, report.paper.marginMm) * kTwipsPerMm;
    const double printableW = std::max(paper_.width() - 2 * margin_, 1440.0);
    const double printableH = std::max(paper_.height() - 2 * margin_, 1440.0);

    chars_ = std::max(layout_->width(), int(report.title.size()));
    for (const QString& h : report.headerLines) chars_ = std::max(chars_, int(h.size()));
    chars_ = std::max(chars_, 12);

    // The advance of one character per twip of font size, measured large.
    const double ratio = QFontMetricsF(reportFont(1000, false)).horizontalAdvance(QLatin1Char('0')) / 1000.0;
    int size = int(std::floor(printableW / (chars_ * std::max(ratio, 0.3))));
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

int ReportPages::pageCount() const { return int(pages_.size()); }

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
    for (const ReportLine& line : layout_->pageHeader(page + 1, chars_)) draw(line);
    const ReportPage& p = pages_[size_t(page)];
    for (int i = p.first; i < p.end; ++i) draw(layout_->body()[size_t(i)]);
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
