#include "platform/ui/EditGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace tamvex {

namespace edit_grid {

// Grows a vector to `n` without a reallocation per row when rows come one at a time.
template <typename V>
void growTo(V& v, size_t n)
{
    if (n > v.capacity()) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
    v.resize(n);
}

template <typename V>
void shrinkTo(V& v, size_t n)
{
    v.resize(n);
    if (n == 0) V().swap(v);
}

// Text ids of a column's cells, one, two or four bytes each as the column's distinct
// texts need.
class CellIds {
public:
    size_t size() const { return width_ == 1 ? d1_.size() : width_ == 2 ? d2_.size() : d4_.size(); }
    quint32 at(size_t i) const { return width_ == 1 ? d1_[i] : width_ == 2 ? d2_[i] : d4_[i]; }
    void set(size_t i, quint32 id)
    {
        if (id > 0xFF && width_ == 1) widen(d1_, d2_, 2);
        if (id > 0xFFFF && width_ == 2) widen(d2_, d4_, 4);
        if (width_ == 1) d1_[i] = quint8(id);
        else if (width_ == 2) d2_[i] = quint16(id);
        else d4_[i] = id;
    }
    void resize(size_t n)
    {
        if (n < size()) {
            if (width_ == 1) shrinkTo(d1_, n);
            else if (width_ == 2) shrinkTo(d2_, n);
            else shrinkTo(d4_, n);
        } else if (width_ == 1) growTo(d1_, n);
        else if (width_ == 2) growTo(d2_, n);
        else growTo(d4_, n);
    }
    void reset(size_t n)
    {
        *this = CellIds();
        resize(n);
    }

private:
    template <typename From, typename To>
    void widen(From& from, To& to, int width)
    {
        to.reserve(from.capacity());
        to.assign(from.begin(), from.end());
        From().swap(from);
        width_ = width;
    }

    int width_ = 1;
    std::vector<quint8> d1_;
    std::vector<quint16> d2_;
    std::vector<quint32> d4_;
};

struct Column {
    QString heading;
    bool check = false, locked = false;
    int alignment = 0;
    // The column's distinct texts, each once; id 0 is the empty text.
    std::vector<QString> pool{QString()};
    QHash<QString, quint32> ids;
    quint32 last = 0;  // the id written last: neighbouring rows often repeat a text
    CellIds cells;
    std::vector<bool> checked;  // check-box columns only

    quint32 intern(const QString& text)
    {
        if (text.isEmpty()) return 0;
        if (text == pool[last]) return last;
        const auto it = ids.constFind(text);
        if (it != ids.constEnd()) return last = *it;
        last = quint32(pool.size());
        pool.push_back(text);
        ids.insert(text, last);
        return last;
    }
    const QString& text(int row) const { return pool[cells.at(size_t(row))]; }
    void setText(int row, const QString& t) { cells.set(size_t(row), intern(t)); }
    void resize(int rows)
    {
        if (rows == 0) {
            pool.assign(1, QString());
            ids = {};
            last = 0;
            cells.reset(0);
        } else {
            cells.resize(size_t(rows));
        }
        if (check) {
            if (size_t(rows) > checked.size()) growTo(checked, size_t(rows));
            else shrinkTo(checked, size_t(rows));
        }
    }
};

bool ticks(const QString& text) { return QStringView(text).trimmed() == QLatin1String("1"); }

}  // namespace edit_grid

using edit_grid::Column;

// The grid's cells: model row r is the grid's row r + 1, and so for columns.
class EditGridModel : public QAbstractTableModel {
public:
    explicit EditGridModel(EditGrid* owner) : QAbstractTableModel(owner), owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cols_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const Column& c = cols_[size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return c.text(index.row());
        case Qt::CheckStateRole:
            if (c.check) return c.checked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return c.alignment ? QVariant(c.alignment) : QVariant();
        case Qt::BackgroundRole: {
            const QColor colour = background(index.row());
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        const Column& c = cols_[size_t(index.column())];
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c.check) f |= Qt::ItemIsUserCheckable;
        else if (!c.locked) f |= Qt::ItemIsEditable;
        return f;
    }

    // What the view writes: the user's edits and clicks, signalled when they change the cell.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid()) return false;
        Column& c = cols_[size_t(index.column())];
        const int row = index.row() + 1, col = index.column() + 1;
        if (role == Qt::CheckStateRole && c.check) {
            const bool on = value.toInt() == Qt::Checked;
            if (c.checked[size_t(index.row())] == on) return true;
            c.checked[size_t(index.row())] = on;
            userEdited(index);
            emit dataChanged(index, index, {Qt::CheckStateRole});
            emit owner_->checkBoxClicked(row, col, on);
            return true;
        }
        if (role == Qt::EditRole && !c.check) {
            const QString text = value.toString();
            if (c.text(index.row()) == text) return true;
            c.setText(index.row(), text);
            userEdited(index);
            emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
            emit owner_->cellEdited(row, col);
            return true;
        }
        return false;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < int(cols_.size()) ? cols_[size_t(section)].heading : QString();
        const auto it = headings_.find(section);
        return it != headings_.end() ? it->second : QString::number(section + 1);
    }

    // The program's writes: no user signals.
    void setRowCount(int n)
    {
        n = std::max(n, 0);
        if (n > rows_) {
            beginInsertRows({}, rows_, n - 1);
            resizeRows(n);
            endInsertRows();
        } else if (n < rows_) {
            beginRemoveRows({}, n, rows_ - 1);
            resizeRows(n);
            endRemoveRows();
        }
    }

    void setColumnCount(int n)
    {
        n = std::max(n, 0);
        const int old = int(cols_.size());
        if (n > old) {
            beginInsertColumns({}, old, n - 1);
            cols_.resize(size_t(n));
            for (int c = old; c < n; ++c) cols_[size_t(c)].resize(rows_);
            endInsertColumns();
        } else if (n < old) {
            beginRemoveColumns({}, n, old - 1);
            cols_.resize(size_t(n));
            endRemoveColumns();
        }
    }

    Column& column(int c) { return cols_[size_t(c)]; }
    const Column& column(int c) const { return cols_[size_t(c)]; }

    void columnChanged(int c)
    {
        if (rows_ > 0) emit dataChanged(index(0, c), index(rows_ - 1, c));
    }
    void cellChanged(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }

    void setHeading(int c, const QString& text)
    {
        cols_[size_t(c)].heading = text;
        emit headerDataChanged(Qt::Horizontal, c, c);
    }
    void setRowHeading(int r, const QString& text)
    {
        if (text.isEmpty()) headings_.erase(r);
        else headings_[r] = text;
        emit headerDataChanged(Qt::Vertical, r, r);
    }

    void setBackground(int r, const QColor& colour)
    {
        quint16 id = 0;
        if (colour.isValid()) {
            const auto it = std::find(palette_.begin(), palette_.end(), colour);
            if (it != palette_.end()) {
                id = quint16(it - palette_.begin() + 1);
            } else if (palette_.size() < 0xFFFF) {
                palette_.push_back(colour);
                id = quint16(palette_.size());
            }
        }
        if (id == 0 && backgrounds_.empty()) return;
        if (backgrounds_.empty()) backgrounds_.assign(size_t(rows_), 0);
        backgrounds_[size_t(r)] = id;
        if (!cols_.empty()) emit dataChanged(index(r, 0), index(r, int(cols_.size()) - 1), {Qt::BackgroundRole});
    }
    QColor background(int r) const
    {
        const quint16 id = backgrounds_.empty() ? 0 : backgrounds_[size_t(r)];
        return id ? palette_[id - 1] : QColor();
    }

    // Writes `count` rows from model row `first` on without signals; text(i, col) gives
    // the i-th row's text of grid column col.
    template <typename Text>
    void fill(int first, int count, const Text& text)
    {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < int(cols_.size()); ++c) {
                Column& col = cols_[size_t(c)];
                const auto& t = text(i, c + 1);
                if (col.check) col.checked[size_t(first + i)] = edit_grid::ticks(t);
                else col.setText(first + i, t);
            }
    }

private:
    void userEdited(const QModelIndex& index)
    {
        owner_->userEdits_ = true;
        if (index == owner_->view()->currentIndex()) owner_->activeCellEdited_ = true;
    }

    void resizeRows(int n)
    {
        rows_ = n;
        for (Column& c : cols_) c.resize(n);
        headings_.erase(headings_.lower_bound(n), headings_.end());
        if (!backgrounds_.empty()) {
            if (size_t(n) > backgrounds_.size()) edit_grid::growTo(backgrounds_, size_t(n));
            else edit_grid::shrinkTo(backgrounds_, size_t(n));
        }
        if (n == 0) palette_.clear();
    }

    EditGrid* owner_;
    int rows_ = 0;
    std::vector<Column> cols_;
    std::map<int, QString> headings_;
    std::vector<quint16> backgrounds_;  // per row, 1 + its palette index; 0 none (empty while none is set)
    std::vector<QColor> palette_;
};

// The view behind the grid: asks the grid before the current cell moves.
class EditGridView : public QTableView {
public:
    explicit EditGridView(EditGrid* owner) : QTableView(owner), owner_(owner) {}

    bool takeRefused()
    {
        const bool r = refused_;
        refused_ = false;
        return r;
    }

    // Puts the open editor's text into its cell and closes the editor.
    void commitOpenEditor()
    {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget* editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
        if (!editor) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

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
        QTableView::currentChanged(current, previous);
        if (!reverting_ && current != previous) owner_->activeCellEdited_ = false;
        if (!reverting_ && current != previous)
            emit owner_->currentCellChanged(current.isValid() ? current.row() + 1 : 0, current.isValid() ? current.column() + 1 : 0,
                                            previous.isValid() ? previous.row() + 1 : 0,
                                            previous.isValid() ? previous.column() + 1 : 0);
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

namespace {

// A command's key (a QShortcut, a button's or an action's key) first ends the edit of the
// grid that holds the focus; a refusal of its cell eats the key, Esc excepted.
class CommandKeyWatch : public QObject {
public:
    using QObject::QObject;
    static void install()
    {
        static CommandKeyWatch* watch = nullptr;
        if (!watch && QCoreApplication::instance()) {
            watch = new CommandKeyWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watch);
        }
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return false;
        EditGrid* grid = nullptr;
        for (QWidget* w = QApplication::focusWidget(); w && !grid; w = w->parentWidget()) grid = qobject_cast<EditGrid*>(w);
        if (!grid) return false;
        const bool escape = static_cast<QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_Escape);
        return !grid->finishEdit(!escape);
    }
};

}  // namespace

EditGrid::EditGrid(QWidget* parent) : QWidget(parent), model_(new EditGridModel(this)), view_(new EditGridView(this))
{
    CommandKeyWatch::install();
    connect(qApp, &QApplication::focusChanged, this, &EditGrid::focusMoved);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setObjectName(QStringLiteral("table"));
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setWordWrap(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    lists_.assign(1, {});
}

EditGrid::~EditGrid() = default;

QTableView* EditGrid::view() const { return view_; }

int EditGrid::rows() const { return model_->rowCount() + 1; }

void EditGrid::setRows(int n)
{
    if (n <= 1) userEdits_ = false;
    model_->setRowCount(n - 1);
}

int EditGrid::cols() const { return model_->columnCount() + 1; }

void EditGrid::setCols(int n)
{
    for (int c = std::max(n, 1); c < int(lists_.size()); ++c)
        if (!lists_[size_t(c)].isEmpty()) setColumnList(c, {});
    lists_.resize(size_t(std::max(n, 1)));
    model_->setColumnCount(n - 1);
}

QString EditGrid::cellText(int row, int col) const
{
    if (row == 0) return col >= 1 && col < cols() ? model_->column(col - 1).heading : QString();
    if (col == 0) return row >= 1 && row < rows() ? QString::number(row) : QString();
    if (!isCell(row, col)) return {};
    const Column& c = model_->column(col - 1);
    if (c.check) return c.checked[size_t(row - 1)] ? QStringLiteral("1") : QStringLiteral("0");
    return c.text(row - 1);
}

void EditGrid::setCellText(int row, int col, const QString& text)
{
    if (row == 0) {
        if (col >= 1 && col < cols()) model_->setHeading(col - 1, text);
        return;
    }
    if (!isCell(row, col)) return;
    Column& c = model_->column(col - 1);
    if (c.check) {
        c.checked[size_t(row - 1)] = edit_grid::ticks(text);
    } else {
        if (c.text(row - 1) == text) return;
        c.setText(row - 1, text);
    }
    model_->cellChanged(row - 1, col - 1);
}

bool EditGrid::isChecked(int row, int col) const
{
    if (!isCell(row, col)) return false;
    const Column& c = model_->column(col - 1);
    return c.check && c.checked[size_t(row - 1)];
}

void EditGrid::setChecked(int row, int col, bool checked)
{
    if (!isCell(row, col)) return;
    Column& c = model_->column(col - 1);
    if (!c.check || c.checked[size_t(row - 1)] == checked) return;
    c.checked[size_t(row - 1)] = checked;
    model_->cellChanged(row - 1, col - 1);
}

void EditGrid::setColumnCheckBox(int col, bool on)
{
    if (col < 1 || col >= cols()) return;
    Column& c = model_->column(col - 1);
    if (c.check == on) return;
    // A column that becomes a check box starts clear; its texts stay for when it is one no more.
    c.check = on;
    if (on) c.checked.assign(size_t(rows() - 1), false);
    else std::vector<bool>().swap(c.checked);
    model_->columnChanged(col - 1);
}

bool EditGrid::isColumnCheckBox(int col) const { return col >= 1 && col < cols() && model_->column(col - 1).check; }

void EditGrid::setColumnList(int col, const QStringList& items)
{
    if (col < 1 || col >= int(lists_.size())) return;
    QAbstractItemDelegate* old = view_->itemDelegateForColumn(col - 1);
    view_->setItemDelegateForColumn(col - 1, items.isEmpty() ? nullptr : new EditGridListDelegate(items, view_));
    delete old;
    lists_[size_t(col)] = items;
}

QStringList EditGrid::columnList(int col) const
{
    return col >= 1 && col < int(lists_.size()) ? lists_[size_t(col)] : QStringList();
}

template <typename Text>
void EditGrid::fillRows(int firstRow, int count, const Text& text)
{
    if (firstRow < 1 || cols() < 2 || count < 0) return;
    view_->setUpdatesEnabled(false);
    const int needed = firstRow + count;
    if (needed > rows()) model_->setRowCount(needed - 1);
    model_->fill(firstRow - 1, count, text);
    // The view redraws the changed rows once.
    if (count > 0) emit model_->dataChanged(model_->index(firstRow - 1, 0), model_->index(needed - 2, cols() - 2));
    view_->setUpdatesEnabled(true);
}

void EditGrid::setRowTexts(int firstRow, const std::vector<QStringList>& texts)
{
    if (firstRow == 1) userEdits_ = false;
    static const QString none;
    fillRows(firstRow, int(texts.size()), [&texts](int i, int col) -> const QString& {
        const QStringList& row = texts[size_t(i)];
        return col - 1 < row.size() ? row[col - 1] : none;
    });
}

void EditGrid::setRowTexts(int firstRow, int count, const std::function<QString(int i, int col)>& text)
{
    if (firstRow == 1) userEdits_ = false;
    fillRows(firstRow, count, text);
}

void EditGrid::setColumnLocked(int col, bool locked)
{
    if (col < 1 || col >= cols()) return;
    model_->column(col - 1).locked = locked;
    model_->columnChanged(col - 1);
}

void EditGrid::setColumnHidden(int col, bool hidden)
{
    if (col >= 1 && col < cols()) view_->setColumnHidden(col - 1, hidden);
}

bool EditGrid::isColumnHidden(int col) const { return col >= 1 && col < cols() && view_->isColumnHidden(col - 1); }

void EditGrid::setColumnWidth(int col, int pixels)
{
    if (col == 0) view_->verticalHeader()->setFixedWidth(pixels);
    else if (col < cols()) view_->setColumnWidth(col - 1, pixels);
}

void EditGrid::setColumnWidthChars(int col, int chars)
{
    setColumnWidth(col, chars * view_->fontMetrics().averageCharWidth() + 8);
}

int EditGrid::columnWidth(int col) const
{
    if (col == 0) return view_->verticalHeader()->width();
    return col < cols() ? view_->columnWidth(col - 1) : 0;
}

void EditGrid::resizeColumnToContents(int col)
{
    if (col >= 1 && col < cols()) view_->resizeColumnToContents(col - 1);
}

void EditGrid::setHeaderHeight(int pixels) { view_->horizontalHeader()->setFixedHeight(pixels); }

void EditGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 1 || col >= cols()) return;
    model_->column(col - 1).alignment = int(alignment);
    model_->columnChanged(col - 1);
}

Qt::Alignment EditGrid::cellAlignment(int row, int col) const
{
    return isCell(row, col) ? Qt::Alignment(model_->column(col - 1).alignment) : Qt::Alignment();
}

void EditGrid::setRowHeading(int row, const QString& text)
{
    if (row >= 1 && row < rows()) model_->setRowHeading(row - 1, text);
}

QString EditGrid::rowHeading(int row) const
{
    return row >= 1 && row < rows() ? model_->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString() : QString();
}

void EditGrid::setRowBackground(int row, const QColor& color)
{
    if (row >= 1 && row < rows()) model_->setBackground(row - 1, color);
}

QColor EditGrid::cellBackground(int row, int col) const { return isCell(row, col) ? model_->background(row - 1) : QColor(); }

int EditGrid::activeRow() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int EditGrid::activeCol() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

bool EditGrid::setActiveCell(int row, int col)
{
    if (!isCell(row, col)) return false;
    view_->takeRefused();
    view_->setCurrentIndex(model_->index(row - 1, col - 1));
    return !view_->takeRefused();
}

void EditGrid::editCell(int row, int col)
{
    if (isCell(row, col)) view_->edit(model_->index(row - 1, col - 1));
}

bool EditGrid::finishEdit(bool check)
{
    if (finishing_) return true;
    finishing_ = true;
    view_->commitOpenEditor();
    bool accepted = true;
    const int row = activeRow(), col = activeCol();
    if (check && activeCellEdited_ && leaveCell && isCell(row, col)) {
        accepted = leaveCell(row, col, 0, 0);
        if (accepted) activeCellEdited_ = false;
    }
    finishing_ = false;
    return accepted;
}

void EditGrid::focusMoved(QWidget* from, QWidget* to)
{
    // The focus went from this grid (its view or an editor) to another control of its window;
    // a list's popup, a message box or another window leave the edit open.
    if (!from || !to || finishing_ || to->window() != window() || isAncestorOf(to)) return;
    if (from != view_ && !view_->isAncestorOf(from)) return;
    if (!finishEdit()) QMetaObject::invokeMethod(view_, [v = QPointer<QTableView>(view_)] { if (v) v->setFocus(); }, Qt::QueuedConnection);
}

bool EditGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex i = view_->indexAt(me->position().toPoint());
        if (i.isValid()) {
            const int row = i.row() + 1, col = i.column() + 1;
            if (activeRow() != row || activeCol() != col) setActiveCell(row, col);
            emit mouseUp(me->button(), row, col);
            if (me->button() == Qt::RightButton) emit rightButtonUp(row, col);
        }
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        emit keyPressed(ke->key(), ke->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tamvex
