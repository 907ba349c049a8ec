#include "platform/ui/ReportViewer.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <climits>

#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportPages.h"
#include "platform/ui/Twips.h"

namespace tamvex {

namespace {
constexpr int kGap = 12;  // pixels around and between pages
}

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReportSource(const Report& report)
{
    report_ = std::make_unique<Report>(report);
    pages_.reset();
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::viewReport()
{
    if (!report_) throw ReportError(QStringLiteral("The report viewer has no report to show."));
    pages_ = std::make_unique<ReportPages>(*report_);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::printReport()
{
    if (!report_) throw ReportError(QStringLiteral("The report viewer has no report to print."));
    tamvex::printReport(*report_);
}

int ReportViewer::pageCount() const { return pages_ ? pages_->pageCount() : 0; }

double ReportViewer::scale() const { return screenDpiX(this) / 1440.0; }

void ReportViewer::updateScrollBars()
{
    if (!pages_) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const double s = scale();
    const int pageW = int(pages_->paperTwips().width() * s);
    const int pageH = int(pages_->paperTwips().height() * s);
    const qint64 totalH = qint64(pages_->pageCount()) * (pageH + kGap) + kGap;
    const int totalW = pageW + 2 * kGap;
    const QSize vp = viewport()->size();
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, int(std::min<qint64>(std::max<qint64>(totalH - vp.height(), 0), INT_MAX)));
    horizontalScrollBar()->setRange(0, std::max(totalW - vp.width(), 0));
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent* event)
{
    if (!pages_) return;
    QPainter painter(viewport());
    const double s = scale();
    const int pageW = int(pages_->paperTwips().width() * s);
    const int pageH = int(pages_->paperTwips().height() * s);
    const int x0 = kGap - horizontalScrollBar()->value();
    const qint64 top = verticalScrollBar()->value();
    const QRect clip = event->rect();
    const int stride = pageH + kGap;
    const int firstPage = int(std::max<qint64>(0, (top + clip.top() - kGap) / stride));
    for (int p = firstPage; p < pages_->pageCount(); ++p) {
        const qint64 y = qint64(kGap) + qint64(p) * stride - top;
        if (y > clip.bottom()) break;
        const QRect pageRect(x0, int(y), pageW, pageH);
        painter.fillRect(pageRect, Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(pageRect.adjusted(-1, -1, 0, 0));
        painter.save();
        painter.setClipRect(pageRect);
        painter.translate(pageRect.topLeft());
        painter.scale(s, s);
        pages_->paintPage(painter, p);
        painter.restore();
    }
}

}  // namespace tamvex
