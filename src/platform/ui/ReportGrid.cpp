#include "platform/ui/ReportGrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/ReportGridModel.h"

namespace tamvex {

namespace {

constexpr int kCellPadding = 12;
constexpr int kFixedColWidth = 14;
constexpr int kDefaultWidth = 80;
constexpr int kFitCandidates = 8;  // longest texts of a column measured when fitting
constexpr int kFitTies = 256;      // of the texts of the longest length, at most these
constexpr int kMaxHeadingWidth = 240;  // a longer heading (a sentence) is cut rather than widen its column

void setUpView(QTableView* v, QAbstractItemModel* model)
{
    v->setModel(model);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectItems);
    v->setWordWrap(false);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
}

}  // namespace

// The grid's table: its top viewport margin holds the view of the fixed rows.
class GridTableView : public QTableView {
public:
    using QTableView::QTableView;
    void setTopMargin(int height) { setViewportMargins(0, height, 0, 0); }
};

ReportGrid::ReportGrid(QWidget* parent)
    : QWidget(parent), model_(new ReportGridModel(this)), view_(new GridTableView(this)), head_(new QTableView(view_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setObjectName(QStringLiteral("view"));
    setUpView(view_, model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);

    // The fixed rows stay in place above the scrolling rows.
    head_->setObjectName(QStringLiteral("fixedRows"));
    setUpView(head_, model_);
    head_->setSelectionMode(QAbstractItemView::NoSelection);
    head_->setFocusPolicy(Qt::NoFocus);
    head_->setFrameShape(QFrame::NoFrame);
    head_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    head_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    head_->hide();
    connect(view_->horizontalScrollBar(), &QAbstractSlider::valueChanged, head_->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    view_->viewport()->installEventFilter(this);

    model_->setBaseFont(font());
    widths_.assign(1, kFixedColWidth);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        applySpans();
        applyFixedRows();
    });
}

bool ReportGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Resize) placeHead();
    return QWidget::eventFilter(watched, event);
}

void ReportGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        model_->setBaseFont(font());
        const int rowHeight = QFontMetrics(font()).height() + 6;
        view_->verticalHeader()->setDefaultSectionSize(rowHeight);
        head_->verticalHeader()->setDefaultSectionSize(rowHeight);
        placeHead();
    }
}

void ReportGrid::applyWidths()
{
    for (int c = 0; c < int(widths_.size()) && c < model_->columnCount(); ++c) {
        // A shown column is never narrower than its headings ("A/C Code", not "A/C …").
        const int w = widths_[size_t(c)] > 0 ? std::max(widths_[size_t(c)], headingWidth(c)) : 0;
        view_->setColumnWidth(c, w);
        head_->setColumnWidth(c, w);
    }
}

int ReportGrid::headingWidth(int col) const
{
    const int fixed = std::min(model_->fixedRows(), model_->rowCount());
    QFont boldFont = view_->font();
    boldFont.setBold(true);
    int width = 0;
    for (int r = 0; r < fixed; ++r) {
        if (const Span* s = spanAt(r, col); s && s->cols > 1) continue;  // a title across columns
        const QString t = model_->displayText(r, col);
        if (t.isEmpty()) continue;
        const QFontMetrics m(model_->style(r, col).bold ? boldFont : view_->font());
        width = std::max(width, m.horizontalAdvance(t) + kCellPadding);
    }
    return std::min(width, kMaxHeadingWidth);
}

void ReportGrid::applyFixedRows()
{
    const int shown = model_->rowCount();
    const int fixed = std::min(model_->fixedRows(), shown);
    for (int r = 0; r < std::max(hiddenRows_, fixed) && r < shown; ++r) view_->setRowHidden(r, r < fixed);
    hiddenRows_ = fixed;
    placeHead();
}

void ReportGrid::placeHead()
{
    int height = 0;
    for (int r = 0; r < hiddenRows_; ++r) height += head_->rowHeight(r);
    view_->setTopMargin(height);
    if (height == 0) {
        head_->hide();
        return;
    }
    const int frame = view_->frameWidth();
    head_->setGeometry(frame, frame, view_->viewport()->width(), height);
    head_->verticalScrollBar()->setValue(0);
    head_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value());
    head_->show();
}

ReportGrid::~ReportGrid() = default;

QTableView* ReportGrid::view() const { return view_; }

int ReportGrid::rows() const { return model_->gridRows(); }

void ReportGrid::setRows(int n)
{
    model_->setGridRows(n);
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [n](const Span& s) { return s.row + s.rows > n; }),
                 spans_.end());
    spanRowsValid_ = false;
}

int ReportGrid::cols() const { return model_->gridCols(); }

void ReportGrid::setCols(int n)
{
    const int old = model_->gridCols();
    model_->setGridCols(n);
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [n](const Span& s) { return s.col + s.cols > n; }),
                 spans_.end());
    spanRowsValid_ = false;
    widths_.resize(size_t(model_->gridCols()), kDefaultWidth);
    for (int c = old; c < model_->gridCols(); ++c) widths_[size_t(c)] = kDefaultWidth;
    applyWidths();
}

int ReportGrid::fixedRows() const { return model_->fixedRows(); }

void ReportGrid::setFixedRows(int n)
{
    if (n > rows()) setRows(n);
    model_->setFixedRows(std::max(0, n));
    if (model_->autoRedraw) {
        model_->sync();
        applyFixedRows();
    }
}

QString ReportGrid::cellText(int row, int col) const { return model_->text(row, col); }

void ReportGrid::setCellText(int row, int col, const QString& text) { model_->setText(row, col, text); }

QString ReportGrid::displayText(int row, int col) const { return model_->displayText(row, col); }

void ReportGrid::setColumnFormat(int col, const QString& format)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).format = format;
    if (model_->autoRedraw) model_->sync();
}

QString ReportGrid::columnFormat(int col) const
{
    return col >= 0 && col < cols() ? model_->column(col).format : QString();
}

void ReportGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).alignment = alignment;
    if (model_->autoRedraw) model_->sync();
}

Qt::Alignment ReportGrid::columnAlignment(int col) const
{
    return col >= 0 && col < cols() ? model_->column(col).alignment : Qt::Alignment();
}

void ReportGrid::setColumnNumeric(int col, bool numeric)
{
    if (col >= 0 && col < cols()) model_->column(col).numeric = numeric;
}

bool ReportGrid::columnNumeric(int col) const { return col >= 0 && col < cols() && model_->column(col).numeric; }

void ReportGrid::setColumnWidth(int col, int pixels)
{
    if (col < 0 || col >= cols()) return;
    widths_[size_t(col)] = std::max(pixels, 0);
    applyWidths();
}

int ReportGrid::columnWidth(int col) const { return col >= 0 && col < cols() ? widths_[size_t(col)] : 0; }

void ReportGrid::autoFit(int col) { autoFit(std::vector<int>{col}); }

void ReportGrid::autoFitColumns(int first, int last)
{
    std::vector<int> columns;
    for (int c = first; c <= last; ++c) columns.push_back(c);
    autoFit(columns);
}

void ReportGrid::autoFit(const std::vector<int>& columns)
{
    // Every fixed row is measured; of the others only the longest texts can be the widest, so a
    // few candidates are. A number format writes its own decimals: there the longest whole part
    // shows widest ("100" as "100.00" beside "18.71"), then the most decimals.
    // Texts of one length differ in width in a proportional font (PANs, codes): every text of
    // the longest length is measured, up to a bound.
    struct Fit {
        int col;
        bool number;
        qsizetype top = 0;  // one pass: the ties of a longer length start again
        std::vector<std::pair<qsizetype, int>> best;  // (rank, row)
        std::vector<int> ties;
    };
    std::vector<Fit> fits;
    for (int col : columns)
        if (col >= 0 && col < cols()) fits.push_back({col, formatKind(model_->column(col).format) == FormatKind::Number, 0, {}, {}});
    if (fits.empty()) return;
    const int n = rows(), fixed = std::min(model_->fixedRows(), n);
    // The rows are read once for all the columns: a row source gives each row whole.
    for (int r = fixed; r < n; ++r) {
        const QList<QStringView> cells = model_->rowCells(r);
        for (Fit& f : fits) {
            const QStringView t = cells[f.col];
            if (t.isEmpty()) continue;
            qsizetype rank = t.size();
            if (f.number) {
                const qsizetype dot = t.indexOf(QLatin1Char('.'));
                rank = dot < 0 ? t.size() * 64 : dot * 64 + std::min<qsizetype>(t.size() - dot, 63);
            }
            if (rank > f.top) {
                f.top = rank;
                f.ties.clear();
            }
            if (rank == f.top && int(f.ties.size()) < kFitTies) f.ties.push_back(r);
            if (int(f.best.size()) < kFitCandidates) {
                f.best.emplace_back(rank, r);
                std::push_heap(f.best.begin(), f.best.end(), std::greater<>());
            } else if (rank > f.best.front().first) {
                std::pop_heap(f.best.begin(), f.best.end(), std::greater<>());
                f.best.back() = {rank, r};
                std::push_heap(f.best.begin(), f.best.end(), std::greater<>());
            }
        }
    }
    const QFontMetrics plain(view_->font());
    QFont boldFont = view_->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    for (Fit& f : fits) {
        for (int r = 0; r < fixed; ++r)
            if (!model_->textView(r, f.col).isEmpty()) f.best.emplace_back(0, r);
        for (int r : f.ties) f.best.emplace_back(f.top, r);
        int width = 0;
        for (const auto& [rank, r] : f.best) {
            if (const Span* s = spanAt(r, f.col); s && s->cols > 1) continue;  // merged across columns
            const QString t = model_->displayText(r, f.col);
            const int w = (model_->style(r, f.col).bold ? bold : plain).horizontalAdvance(t);
            width = std::max(width, w);
        }
        setColumnWidth(f.col, std::max(width + kCellPadding, f.col == 0 ? kFixedColWidth : 24));
    }
}

void ReportGrid::merge(int row1, int col1, int row2, int col2)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    if (row1 < 0 || col1 < 0 || row2 >= rows() || col2 >= cols()) return;
    // A new merge replaces any it overlaps: those over its rows that meet its columns.
    indexSpans();
    std::vector<int> gone;
    for (int r = row1; r <= row2; ++r) {
        const auto it = spanRows_.find(r);
        if (it == spanRows_.end()) continue;
        for (int i : it->second) {
            const Span& s = spans_[size_t(i)];
            if (s.col <= col2 && col1 < s.col + s.cols && std::find(gone.begin(), gone.end(), i) == gone.end())
                gone.push_back(i);
        }
    }
    if (!gone.empty()) {
        std::sort(gone.begin(), gone.end(), std::greater<>());
        for (int i : gone) spans_.erase(spans_.begin() + i);
        spanRowsValid_ = false;
    }
    if (row1 == row2 && col1 == col2) {
        applySpans();
        return;
    }
    spans_.push_back({row1, col1, row2 - row1 + 1, col2 - col1 + 1});
    if (spanRowsValid_)
        for (int r = row1; r <= row2; ++r) spanRows_[r].push_back(int(spans_.size()) - 1);
    if (!model_->autoRedraw) {
        spansPending_ = true;  // a grid filled in bulk lays its spans once
        return;
    }
    applySpans();
}

bool ReportGrid::isMerged(int row, int col) const { return spanAt(row, col) != nullptr; }

void ReportGrid::indexSpans() const
{
    if (spanRowsValid_) return;
    spanRows_.clear();
    for (size_t i = 0; i < spans_.size(); ++i)
        for (int r = spans_[i].row; r < spans_[i].row + spans_[i].rows; ++r) spanRows_[r].push_back(int(i));
    spanRowsValid_ = true;
}

const ReportGrid::Span* ReportGrid::spanAt(int row, int col) const
{
    indexSpans();
    const auto it = spanRows_.find(row);
    if (it == spanRows_.end()) return nullptr;
    for (int i : it->second) {
        const Span& s = spans_[size_t(i)];
        if (col >= s.col && col < s.col + s.cols) return &s;
    }
    return nullptr;
}

void ReportGrid::applySpans()
{
    spansPending_ = false;
    view_->clearSpans();
    head_->clearSpans();
    const int shownRows = model_->rowCount(), shownCols = model_->columnCount();
    for (const Span& s : spans_)
        if (s.row + s.rows <= shownRows && s.col + s.cols <= shownCols) {
            view_->setSpan(s.row, s.col, s.rows, s.cols);
            head_->setSpan(s.row, s.col, s.rows, s.cols);
        }
}

void ReportGrid::setBold(int row1, int col1, int row2, int col2, bool bold)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    const bool redraw = model_->autoRedraw;
    model_->autoRedraw = false;
    for (int r = std::max(row1, 0); r <= row2 && r < rows(); ++r)
        for (int c = std::max(col1, 0); c <= col2 && c < cols(); ++c) model_->setBold(r, c, bold);
    model_->autoRedraw = redraw;
    if (redraw) model_->sync();
}

bool ReportGrid::isBold(int row, int col) const { return model_->style(row, col).bold; }

void ReportGrid::setCellBackground(int row, int col, const QColor& color) { model_->setBackground(row, col, color); }

void ReportGrid::setTextColor(int row1, int col1, int row2, int col2, const QColor& color)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    const bool redraw = model_->autoRedraw;
    model_->autoRedraw = false;
    for (int r = std::max(row1, 0); r <= row2 && r < rows(); ++r)
        for (int c = std::max(col1, 0); c <= col2 && c < cols(); ++c) model_->setForeground(r, c, color);
    model_->autoRedraw = redraw;
    if (redraw) model_->sync();
}

QColor ReportGrid::textColor(int row, int col) const { return model_->style(row, col).foreground; }

void ReportGrid::setAlignment(int row1, int col1, int row2, int col2, Qt::Alignment alignment)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    const bool redraw = model_->autoRedraw;
    model_->autoRedraw = false;
    for (int r = std::max(row1, 0); r <= row2 && r < rows(); ++r)
        for (int c = std::max(col1, 0); c <= col2 && c < cols(); ++c) model_->setAlignment(r, c, alignment);
    model_->autoRedraw = redraw;
    if (redraw) model_->sync();
}

Qt::Alignment ReportGrid::cellAlignment(int row, int col) const { return model_->style(row, col).alignment; }

void ReportGrid::addItem(const QString& tabbed, bool redraw)
{
    const bool was = model_->autoRedraw;
    model_->autoRedraw = false;
    model_->appendTabbed(tabbed);
    model_->autoRedraw = was;
    if (redraw) refresh();
}

void ReportGrid::setRowSource(std::shared_ptr<const GridRowSource> source)
{
    spans_.clear();
    spanRowsValid_ = false;
    spansPending_ = true;
    model_->setRowSource(std::move(source));
    widths_.resize(size_t(model_->gridCols()), kDefaultWidth);
    if (model_->autoRedraw) refresh();
}

void ReportGrid::setAutoRedraw(bool on)
{
    model_->autoRedraw = on;
    if (on) refresh();
}

bool ReportGrid::autoRedraw() const { return model_->autoRedraw; }

void ReportGrid::refresh()
{
    model_->sync();
    if (spansPending_) applySpans();
    applyWidths();
    applyFixedRows();
    view_->viewport()->update();
    head_->viewport()->update();
}

}  // namespace tamvex
