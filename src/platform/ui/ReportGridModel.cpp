#include "platform/ui/ReportGridModel.h"

#include "platform/ui/DisplayFormat.h"

namespace tamvex {

namespace {

const QColor kFixedBackground(0xE4, 0xE4, 0xE4);

// The n-th tab-separated field of a row text.
QStringView field(const QString& row, int n)
{
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype tab = row.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) return {};
        start = tab + 1;
    }
    qsizetype end = row.indexOf(QLatin1Char('\t'), start);
    if (end < 0) end = row.size();
    return QStringView(row).mid(start, end - start);
}

}  // namespace

ReportGridModel::ReportGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    columns_.resize(1);
    columns_[0].alignment = Qt::AlignCenter;
    bold_.setBold(true);
}

void ReportGridModel::setBaseFont(const QFont& font)
{
    bold_ = font;
    bold_.setBold(true);
}

void ReportGridModel::setGridRows(int n)
{
    n = std::max(n, 0);
    const int before = gridRows();
    if (source_ && n > 0) takeSourceRows(n);  // only the rows kept
    if (source_) {  // emptied: the source's rows are dropped, not copied
        source_.reset();
        fixedRows_ = 0;
        dirtyShape_ = true;
        if (autoRedraw) sync();
        return;
    }
    if (n == before) return;
    rows_.resize(size_t(n));
    if (!styles_.isEmpty()) {
        for (auto it = styles_.begin(); it != styles_.end();) {
            if (int(it.key() >> 32) >= n) it = styles_.erase(it);
            else ++it;
        }
    }
    if (fixedRows_ > n) fixedRows_ = n;
    dirtyShape_ = true;
    if (autoRedraw) sync();
}

void ReportGridModel::setGridCols(int n)
{
    n = std::max(n, 1);
    if (n == cols_) return;
    takeSourceRows();
    if (n < cols_) {
        for (QString& r : rows_) {
            qsizetype pos = -1;
            for (int k = 0; k < n; ++k) {
                pos = r.indexOf(QLatin1Char('\t'), pos + 1);
                if (pos < 0) break;
            }
            if (pos >= 0) r.truncate(pos);
        }
        for (auto it = styles_.begin(); it != styles_.end();) {
            if (int(it.key() & 0xffffffffu) >= n) it = styles_.erase(it);
            else ++it;
        }
    }
    cols_ = n;
    columns_.resize(size_t(n));
    dirtyShape_ = true;
    if (autoRedraw) sync();
}

QStringView ReportGridModel::textView(int row, int col) const
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return {};
    return field(source_ ? sourceRow(row) : rows_[size_t(row)], col);
}

QString ReportGridModel::text(int row, int col) const { return textView(row, col).toString(); }

void ReportGridModel::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return;
    takeSourceRows();
    QString& r = rows_[size_t(row)];
    QString clean = text;
    clean.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList parts = r.split(QLatin1Char('\t'));
    while (parts.size() <= col) parts.append(QString());
    parts[col] = clean;
    while (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
    r = parts.join(QLatin1Char('\t'));
    changed(row, col);
}

void ReportGridModel::appendTabbed(const QString& tabbed)
{
    takeSourceRows();
    if (cols_ <= 1) {
        rows_.emplace_back();
    } else {
        QString r;
        r.reserve(tabbed.size() + 1);
        r += QLatin1Char('\t');
        // Fields beyond the last column are dropped.
        const int keep = cols_ - 1;
        int fields = 1;
        qsizetype cut = -1;
        for (qsizetype i = 0; i < tabbed.size(); ++i) {
            if (tabbed[i] == QLatin1Char('\t') && ++fields > keep) {
                cut = i;
                break;
            }
        }
        r += cut < 0 ? tabbed : tabbed.left(cut);
        rows_.push_back(std::move(r));
    }
    dirtyShape_ = true;
    if (autoRedraw) sync();
}

QList<QStringView> ReportGridModel::rowCells(int row) const
{
    QList<QStringView> out;
    out.reserve(cols_);
    if (row >= 0 && row < gridRows()) {
        const QString& r = source_ ? sourceRow(row) : rows_[size_t(row)];
        qsizetype start = 0;
        while (out.size() < cols_) {
            const qsizetype tab = r.indexOf(QLatin1Char('\t'), start);
            if (tab < 0) {
                out.append(QStringView(r).mid(start));
                break;
            }
            out.append(QStringView(r).mid(start, tab - start));
            start = tab + 1;
        }
    }
    while (out.size() < cols_) out.append(QStringView());
    return out;
}

QString ReportGridModel::displayText(int row, int col) const
{
    const QStringView t = textView(row, col);
    if (row < fixedRows_ || col == 0 || t.isEmpty()) return t.toString();
    const QString& fmt = columns_[size_t(col)].format;
    return fmt.isEmpty() ? t.toString() : formatText(t.toString(), fmt);
}

CellStyle ReportGridModel::style(int row, int col) const
{
    if (!source_) return styles_.value(key(row, col));
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return {};
    return source_->style(row, col);
}

void ReportGridModel::setRowSource(std::shared_ptr<const GridRowSource> source)
{
    rows_.clear();
    rows_.shrink_to_fit();
    styles_.clear();
    source_ = std::move(source);
    for (auto& slot : sourceRows_) slot = {-1, QString()};
    if (source_) {
        cols_ = std::max(source_->colCount(), 1);
        columns_.resize(size_t(cols_));
    }
    if (fixedRows_ > gridRows()) fixedRows_ = gridRows();
    dirtyShape_ = true;
    if (autoRedraw) sync();
}

const QString& ReportGridModel::sourceRow(int row) const
{
    auto& slot = sourceRows_[size_t(row) % sourceRows_.size()];
    if (slot.first != row) {
        slot.first = row;
        slot.second = source_->rowText(row);
    }
    return slot.second;
}

// The rows and styles of the source (its first `upTo`) become the model's own.
void ReportGridModel::takeSourceRows(int upTo)
{
    if (!source_) return;
    const std::shared_ptr<const GridRowSource> source = std::move(source_);
    source_.reset();
    for (auto& slot : sourceRows_) slot = {-1, QString()};
    const int n = std::min(source->rowCount(), upTo);
    rows_.resize(size_t(n));
    for (int r = 0; r < n; ++r) {
        rows_[size_t(r)] = source->rowText(r);
        for (int c = 0; c < cols_; ++c) {
            const CellStyle st = source->style(r, c);
            if (st.bold || st.background.isValid() || st.foreground.isValid() || st.alignment) styles_.insert(key(r, c), st);
        }
    }
}

const CellStyle* ReportGridModel::styleAt(int row, int col, CellStyle& scratch) const
{
    if (source_) {
        if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return nullptr;
        scratch = source_->style(row, col);
        return &scratch;
    }
    if (styles_.isEmpty()) return nullptr;
    const auto it = styles_.constFind(key(row, col));
    return it == styles_.constEnd() ? nullptr : &*it;
}

void ReportGridModel::setBold(int row, int col, bool bold)
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return;
    takeSourceRows();
    const quint64 k = key(row, col);
    auto it = styles_.find(k);
    if (it == styles_.end()) {
        if (!bold) return;
        it = styles_.insert(k, CellStyle{});
    }
    it->bold = bold;
    changed(row, col);
}

void ReportGridModel::setBackground(int row, int col, const QColor& color)
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return;
    takeSourceRows();
    styles_[key(row, col)].background = color;
    changed(row, col);
}

void ReportGridModel::setForeground(int row, int col, const QColor& color)
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return;
    takeSourceRows();
    styles_[key(row, col)].foreground = color;
    changed(row, col);
}

void ReportGridModel::setAlignment(int row, int col, Qt::Alignment alignment)
{
    if (row < 0 || row >= gridRows() || col < 0 || col >= cols_) return;
    takeSourceRows();
    styles_[key(row, col)].alignment = alignment;
    changed(row, col);
}

void ReportGridModel::changed(int row, int col)
{
    if (!autoRedraw) return;
    if (dirtyShape_) {
        sync();
    } else if (row < shownRows_ && col < shownCols_) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }
}

void ReportGridModel::sync()
{
    if (dirtyShape_ || shownRows_ != gridRows() || shownCols_ != cols_) {
        beginResetModel();
        shownRows_ = gridRows();
        shownCols_ = cols_;
        dirtyShape_ = false;
        endResetModel();
    } else if (shownRows_ > 0) {
        emit dataChanged(index(0, 0), index(shownRows_ - 1, shownCols_ - 1));
    }
}

int ReportGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int ReportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownCols_; }

QVariant ReportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    const bool fixed = r < fixedRows_ || c == 0;
    CellStyle scratch;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::TextAlignmentRole:
        if (const CellStyle* st = styleAt(r, c, scratch); st && st->alignment) return int(st->alignment);
        if (fixed) return int(Qt::AlignCenter);
        return int(columns_[size_t(c)].alignment);
    case Qt::FontRole:
        if (const CellStyle* st = styleAt(r, c, scratch); st && st->bold) return bold_;
        return {};
    case Qt::BackgroundRole:
        if (const CellStyle* st = styleAt(r, c, scratch); st && st->background.isValid()) return st->background;
        if (fixed) return kFixedBackground;
        return {};
    case Qt::ForegroundRole:
        if (const CellStyle* st = styleAt(r, c, scratch); st && st->foreground.isValid()) return st->foreground;
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace tamvex
