// The register screens' date boxes: a left box is rewritten to dd-mm-yyyy or refused with
// "Invalid Date", and two refusing boxes do not hand the focus back and forth.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "RegistersFixture.h"
#include "core/screen/DateBoxes.h"

using namespace tamvex;

namespace {

class DateBoxes : public test::RegistersDbTest {};

TEST_P(DateBoxes, RewritesOrRefusesAndTwoRefusingBoxesCheckOnce)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* from = new QLineEdit;
    auto* to = new QLineEdit;
    layout->addWidget(from);
    layout->addWidget(to);
    kit::normalizeOnLeave(s(), from);
    kit::normalizeOnLeave(s(), to);
    window.show();
    QApplication::setActiveWindow(&window);
    from->setFocus();
    QApplication::processEvents();

    from->setText("140624");
    to->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(from->text(), "14-06-2024");
    EXPECT_EQ(ui().messageTexts().count("Invalid Date"), 0);

    // Both boxes hold text that is no date: leaving one refuses it once and takes the focus
    // back, and the other box's leaving is not checked meanwhile.
    to->setText("31-02-2024");
    from->setText("xx");
    from->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui().messageTexts().count("Invalid Date"), 1);
    EXPECT_EQ(to->text(), "31-02-2024");

    // An empty box is accepted.
    to->clear();
    from->clear();
    to->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui().messageTexts().count("Invalid Date"), 1);
}

TEST_P(DateBoxes, ABadDateDoesNotKeepTheExitButtonFromClosing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new QLineEdit;
    auto* calc = new QPushButton("Calc");
    auto* exit = new QPushButton("E&xit(Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{date, calc, exit}) layout->addWidget(w);
    kit::normalizeOnLeave(s(), date);
    window.show();
    QApplication::setActiveWindow(&window);
    date->setFocus();
    date->setText("31-02-2026");
    QApplication::processEvents();

    exit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(exit->hasFocus());
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(" | ").toStdString();

    // Any other control: the box is checked and keeps the focus.
    date->setFocus();
    QApplication::processEvents();
    calc->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ui().messageTexts().count("Invalid Date"), 1);
    EXPECT_TRUE(date->hasFocus());
}

}  // namespace

TAMVEX_ON_ENGINES(DateBoxes);
