#include "platform/ui/EditGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tamvex {

// The table behind the grid: asks the grid before the current cell moves.
class EditGridTable : public QTableWidget {
public:
    explicit EditGridTable(EditGrid* owner) : QTableWidget(owner), owner_(owner) {}

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (!reverting_ && owner_->leaveCell && previous.isValid() && current != previous &&
            !owner_->leaveCell(previous.row() + 1, previous.column() + 1, current.isValid() ? current.row() + 1 : 0,
                               current.isValid() ? current.column() + 1 : 0)) {
            reverting_ = true;
            selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
            reverting_ = false;
            refused_ = true;
            return;
        }
        QTableWidget::currentChanged(current, previous);
    }

public:
    bool takeRefused()
    {
        const bool r = refused_;
        refused_ = false;
        return r;
    }

private:
    EditGrid* owner_;
    bool reverting_ = false;
    bool refused_ = false;
};

// The editor of a list column: a drop-down of the column's items.
class EditGridListDelegate : public QStyledItemDelegate {
public:
    EditGridListDelegate(const QStringList& items, QObject* parent) : QStyledItemDelegate(parent), items_(items) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("listEditor"));
        combo->addItems(items_);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
    }

private:
    QStringList items_;
};

EditGrid::EditGrid(QWidget* parent) : QWidget(parent), table_(new EditGridTable(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    table_->setObjectName(QStringLiteral("table"));
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->viewport()->installEventFilter(this);
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::itemChanged, this, &EditGrid::onItemChanged);
    checkCols_.assign(1, false);
    lockedCols_.assign(1, false);
    lists_.assign(1, {});
}

EditGrid::~EditGrid() = default;

QTableWidget* EditGrid::table() const { return table_; }

int EditGrid::rows() const { return table_->rowCount() + 1; }

void EditGrid::setRows(int n)
{
    ++quiet_;
    const int old = table_->rowCount();
    table_->setRowCount(std::max(n - 1, 0));
    for (int r = old; r < table_->rowCount(); ++r)
        for (int c = 0; c < table_->columnCount(); ++c) ensureItem(r + 1, c + 1);
    --quiet_;
}

int EditGrid::cols() const { return table_->columnCount() + 1; }

void EditGrid::setCols(int n)
{
    ++quiet_;
    const int old = table_->columnCount();
    table_->setColumnCount(std::max(n - 1, 0));
    checkCols_.resize(size_t(std::max(n, 1)), false);
    lockedCols_.resize(size_t(std::max(n, 1)), false);
    for (int c = std::max(n, 1); c < int(lists_.size()); ++c)
        if (!lists_[size_t(c)].isEmpty()) setColumnList(c, {});
    lists_.resize(size_t(std::max(n, 1)));
    for (int c = old; c < table_->columnCount(); ++c) {
        if (!table_->horizontalHeaderItem(c)) table_->setHorizontalHeaderItem(c, new QTableWidgetItem);
        for (int r = 0; r < table_->rowCount(); ++r) ensureItem(r + 1, c + 1);
    }
    --quiet_;
}

QTableWidgetItem* EditGrid::item(int row, int col) const
{
    if (row < 1 || col < 1 || row >= rows() || col >= cols()) return nullptr;
    return table_->item(row - 1, col - 1);
}

void EditGrid::prepareItem(QTableWidgetItem* it, int col) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkCols_[size_t(col)]) {
        f |= Qt::ItemIsUserCheckable;
        if (it->data(Qt::CheckStateRole).isNull()) it->setCheckState(Qt::Unchecked);
    } else {
        if (!lockedCols_[size_t(col)]) f |= Qt::ItemIsEditable;
        it->setData(Qt::CheckStateRole, QVariant());
    }
    it->setFlags(f);
}

QTableWidgetItem* EditGrid::ensureItem(int row, int col)
{
    if (row < 1 || col < 1 || row >= rows() || col >= cols()) return nullptr;
    QTableWidgetItem* it = table_->item(row - 1, col - 1);
    if (!it) {
        ++quiet_;
        it = new QTableWidgetItem;
        prepareItem(it, col);
        table_->setItem(row - 1, col - 1, it);
        --quiet_;
    }
    return it;
}

QString EditGrid::cellText(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem* h = col >= 1 && col < cols() ? table_->horizontalHeaderItem(col - 1) : nullptr;
        return h ? h->text() : QString();
    }
    if (col == 0) return row >= 1 && row < rows() ? QString::number(row) : QString();
    const QTableWidgetItem* it = item(row, col);
    if (!it) return {};
    if (checkCols_[size_t(col)]) return it->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return it->text();
}

void EditGrid::setCellText(int row, int col, const QString& text)
{
    if (row == 0) {
        if (col < 1 || col >= cols()) return;
        QTableWidgetItem* h = table_->horizontalHeaderItem(col - 1);
        if (!h) {
            h = new QTableWidgetItem;
            table_->setHorizontalHeaderItem(col - 1, h);
        }
        h->setText(text);
        return;
    }
    QTableWidgetItem* it = ensureItem(row, col);
    if (!it) return;
    ++quiet_;
    if (checkCols_[size_t(col)]) it->setCheckState(text.trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    else it->setText(text);
    --quiet_;
}

bool EditGrid::isChecked(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->checkState() == Qt::Checked;
}

void EditGrid::setChecked(int row, int col, bool checked)
{
    QTableWidgetItem* it = ensureItem(row, col);
    if (!it) return;
    ++quiet_;
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    --quiet_;
}

void EditGrid::setColumnCheckBox(int col, bool on)
{
    if (col < 1 || col >= cols()) return;
    checkCols_[size_t(col)] = on;
    ++quiet_;
    for (int r = 1; r < rows(); ++r) prepareItem(ensureItem(r, col), col);
    --quiet_;
}

bool EditGrid::isColumnCheckBox(int col) const { return col >= 1 && col < cols() && checkCols_[size_t(col)]; }

void EditGrid::setColumnList(int col, const QStringList& items)
{
    if (col < 1 || col >= int(lists_.size())) return;
    QAbstractItemDelegate* old = table_->itemDelegateForColumn(col - 1);
    table_->setItemDelegateForColumn(col - 1, items.isEmpty() ? nullptr : new EditGridListDelegate(items, table_));
    delete old;
    lists_[size_t(col)] = items;
}

QStringList EditGrid::columnList(int col) const
{
    return col >= 1 && col < int(lists_.size()) ? lists_[size_t(col)] : QStringList();
}

void EditGrid::setRowTexts(int firstRow, const std::vector<QStringList>& texts)
{
    if (firstRow < 1 || cols() < 2) return;
    ++quiet_;
    table_->setUpdatesEnabled(false);
    const int old = table_->rowCount();
    const int needed = firstRow + int(texts.size());
    if (needed > rows()) table_->setRowCount(needed - 1);
    QAbstractItemModel* model = table_->model();
    const bool blocked = model->blockSignals(true);
    const auto put = [this](QTableWidgetItem* it, int col, const QString& text) {
        if (checkCols_[size_t(col)]) it->setCheckState(text.trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        else it->setText(text);
    };
    for (int r = std::min(old, firstRow - 1); r < table_->rowCount(); ++r) {
        const int i = r - (firstRow - 1);
        const QStringList* row = i >= 0 && i < int(texts.size()) ? &texts[size_t(i)] : nullptr;
        for (int c = 1; c < cols(); ++c) {
            const QString text = row && c - 1 < row->size() ? (*row)[c - 1] : QString();
            if (QTableWidgetItem* it = r < old ? table_->item(r, c - 1) : nullptr) {
                if (row) put(it, c, text);
                continue;
            }
            // An empty cell that the user may type into needs no item until it is edited (the
            // table makes one then); a new cell is filled before it joins the table.
            if (text.isEmpty() && !checkCols_[size_t(c)] && !lockedCols_[size_t(c)]) continue;
            auto* it = new QTableWidgetItem;
            prepareItem(it, c);
            put(it, c, text);
            table_->setItem(r, c - 1, it);
        }
    }
    model->blockSignals(blocked);
    // The view redraws the changed rows once.
    if (!texts.empty())
        emit model->dataChanged(model->index(firstRow - 1, 0), model->index(needed - 2, cols() - 2));
    table_->setUpdatesEnabled(true);
    --quiet_;
}

void EditGrid::setColumnLocked(int col, bool locked)
{
    if (col < 1 || col >= cols()) return;
    lockedCols_[size_t(col)] = locked;
    ++quiet_;
    for (int r = 1; r < rows(); ++r) prepareItem(ensureItem(r, col), col);
    --quiet_;
}

void EditGrid::setColumnHidden(int col, bool hidden)
{
    if (col >= 1 && col < cols()) table_->setColumnHidden(col - 1, hidden);
}

bool EditGrid::isColumnHidden(int col) const { return col >= 1 && col < cols() && table_->isColumnHidden(col - 1); }

void EditGrid::setColumnWidth(int col, int pixels)
{
    if (col == 0) table_->verticalHeader()->setFixedWidth(pixels);
    else if (col < cols()) table_->setColumnWidth(col - 1, pixels);
}

void EditGrid::setColumnWidthChars(int col, int chars)
{
    setColumnWidth(col, chars * table_->fontMetrics().averageCharWidth() + 8);
}

void EditGrid::setHeaderHeight(int pixels) { table_->horizontalHeader()->setFixedHeight(pixels); }

void EditGrid::setRowBackground(int row, const QColor& color)
{
    ++quiet_;
    for (int c = 1; c < cols(); ++c)
        if (QTableWidgetItem* it = ensureItem(row, c)) it->setBackground(color);
    --quiet_;
}

QColor EditGrid::cellBackground(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->background().color() : QColor();
}

int EditGrid::activeRow() const
{
    const QModelIndex i = table_->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int EditGrid::activeCol() const
{
    const QModelIndex i = table_->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

bool EditGrid::setActiveCell(int row, int col)
{
    if (row < 1 || col < 1 || row >= rows() || col >= cols()) return false;
    table_->takeRefused();
    table_->setCurrentCell(row - 1, col - 1);
    return !table_->takeRefused();
}

void EditGrid::onItemChanged(QTableWidgetItem* it)
{
    if (quiet_ > 0 || !it) return;
    const int row = it->row() + 1, col = it->column() + 1;
    if (col >= 1 && col < cols() && checkCols_[size_t(col)]) emit checkBoxClicked(row, col, it->checkState() == Qt::Checked);
    else emit cellEdited(row, col);
}

bool EditGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = table_->indexAt(me->position().toPoint());
        if (i.isValid()) {
            const int row = i.row() + 1, col = i.column() + 1;
            if (activeRow() != row || activeCol() != col) setActiveCell(row, col);
            emit mouseUp(me->button(), row, col);
            if (me->button() == Qt::RightButton) emit rightButtonUp(row, col);
        }
    } else if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        emit keyPressed(ke->key(), ke->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tamvex
