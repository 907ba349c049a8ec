#include "core/lookups/LookupDialog.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/Twips.h"

namespace tamvex {

class LookupModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void bind(const QStringList& titles, LookupRows first, LookupGrid::Fetch more)
    {
        beginResetModel();
        titles_ = titles;
        more_ = more && first.size() >= size_t(kLookupPage);
        rows_ = std::move(first);
        fetch_ = std::move(more);
        endResetModel();
    }
    void clearRows()
    {
        beginResetModel();
        rows_.clear();
        fetch_ = {};
        more_ = false;
        endResetModel();
    }

    int dataRows() const { return int(rows_.size()); }
    QString text(int row, int col) const
    {
        if (row < 0 || row >= dataRows() || col < 1) return {};
        const QStringList& r = rows_[size_t(row)];
        return col - 1 < r.size() ? r[col - 1] : QString();
    }
    QString title(int col) const { return col >= 1 && col - 1 < titles_.size() ? titles_[col - 1] : QString(); }
    void setTitle(int col, const QString& title)
    {
        if (col < 1 || col - 1 >= titles_.size()) return;
        titles_[col - 1] = title;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    std::function<void(const std::exception&)> onError;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : dataRows(); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 1 + int(titles_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return text(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return title(section);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && more_; }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || !more_) return;
        LookupRows next;
        try {
            next = fetch_(qint64(rows_.size()), kLookupPage);
        } catch (const std::exception& e) {
            more_ = false;
            if (onError) onError(e);
            return;
        }
        more_ = next.size() >= size_t(kLookupPage);
        if (next.empty()) return;
        beginInsertRows({}, dataRows(), dataRows() + int(next.size()) - 1);
        for (QStringList& r : next) rows_.push_back(std::move(r));
        endInsertRows();
    }

private:
    QStringList titles_;
    LookupRows rows_;
    LookupGrid::Fetch fetch_;
    bool more_ = false;
};

LookupGrid::LookupGrid(QWidget* parent) : QTableView(parent), model_(new LookupModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LookupGrid::titleClicked);
    model_->onError = [this](const std::exception& e) {
        if (onError) onError(e);
    };
}

void LookupGrid::bind(const QStringList& titles, LookupRows first, Fetch more)
{
    // Widths survive the reset: the header keeps its sections when the column count stays.
    std::vector<int> widths;
    std::vector<bool> hidden;
    for (int c = 0; c < model_->columnCount(); ++c) {
        widths.push_back(columnWidth(c));
        hidden.push_back(isColumnHidden(c));
    }
    model_->bind(titles, std::move(first), std::move(more));
    for (int c = 0; c < int(widths.size()) && c < model_->columnCount(); ++c) {
        setColumnWidth(c, widths[size_t(c)]);
        setColumnHidden(c, hidden[size_t(c)]);
    }
    if (model_->dataRows() > 0) setCurrentCell(0, 1);
}

void LookupGrid::clearRows() { model_->clearRows(); }

int LookupGrid::dataRows() const { return model_->dataRows(); }

int LookupGrid::cols() const { return model_->columnCount(); }

QString LookupGrid::text(int row, int col) const { return model_->text(row, col); }

QString LookupGrid::title(int col) const { return model_->title(col); }

void LookupGrid::setTitle(int col, const QString& title) { model_->setTitle(col, title); }

void LookupGrid::setWidthTwips(int col, int twips)
{
    if (twips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twipsToPixels(twips, screenDpiX(this)));
}

void LookupGrid::setTitleHeightTwips(int twips) { horizontalHeader()->setFixedHeight(twipsToPixels(twips, screenDpiY(this))); }

int LookupGrid::currentDataRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int LookupGrid::currentCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 1;
}

void LookupGrid::setCurrentCell(int row, int col)
{
    const QModelIndex i = model_->index(row, col);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i);
}

void LookupGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LookupGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit cellClicked();
}

void LookupGrid::titleClicked(int section)
{
    if (dataRows() > 0) setCurrentCell(0, qMax(section, 1));
    emit cellClicked();
}

LookupDialog::LookupDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {}

int LookupDialog::exec()
{
    Form_Load();
    loaded_ = true;
    return QDialog::exec();
}

void LookupDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (!loaded_) Form_Load();
        loaded_ = false;
        place();
    }
    QDialog::setVisible(visible);
}

void LookupDialog::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

std::function<void(const std::exception&)> LookupDialog::errorHandler()
{
    return [this](const std::exception& e) { ShowErrorMessage(session_, e); };
}

int LookupDialog::twipsX(int twips) const { return twipsToPixels(twips, screenDpiX(this)); }

int LookupDialog::twipsY(int twips) const { return twipsToPixels(twips, screenDpiY(this)); }

void LookupDialog::resizeTwips(int width, int height) { resize(twipsX(width), twipsY(height)); }

}  // namespace tamvex
