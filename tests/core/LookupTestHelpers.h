// Driving the lookup dialogs offscreen: typing, keys, clicks on the list and its title row,
// and account-master rows built in code.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <map>

#include "core/lookups/LookupDialog.h"
#include "platform/db/Db.h"

namespace tamvex::test {

// Each character as a key press, the way a user types it.
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

inline void pressKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
}

inline void pressEnter(QWidget* w) { pressKey(w, Qt::Key_Return, QStringLiteral("\r")); }
inline void pressEscape(QWidget* w) { pressKey(w, Qt::Key_Escape); }

inline void mouseClick(QWidget* target, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// A click on a cell of the list (data row from 0); the list must be shown.
inline void clickCell(LookupGrid* grid, int row, int col)
{
    QApplication::processEvents();
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    mouseClick(grid->viewport(), cell.center());
}

// A click on the list below its last row.
inline void clickBelowRows(LookupGrid* grid)
{
    QApplication::processEvents();
    mouseClick(grid->viewport(), QPoint(grid->viewport()->width() / 2, grid->viewport()->height() - 3));
}

// A click on the title of a column.
inline void clickTitle(LookupGrid* grid, int col)
{
    QApplication::processEvents();
    QHeaderView* header = grid->horizontalHeader();
    const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
    mouseClick(header->viewport(), QPoint(x, header->height() / 2));
}

// The texts of one column over the rows read so far.
inline QStringList columnTexts(const LookupGrid* grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid->dataRows(); ++r) texts.append(grid->text(r, col));
    return texts;
}

// A pick from a combo box's list, as the user makes it.
inline void pickFromList(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

inline QStringList titles(const LookupGrid* grid)
{
    QStringList t;
    for (int c = 1; c < grid->cols(); ++c) t.append(grid->title(c));
    return t;
}

// One account-master row from column -> value.
inline void insertRow(Db& db, const QString& table, const std::map<QString, QVariant>& values)
{
    QStringList cols, marks;
    Binds binds;
    for (const auto& [col, value] : values) {
        cols.append(col);
        marks.append(QLatin1Char(':') + col);
        binds.push_back({col, value});
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            binds);
}

}  // namespace tamvex::test
