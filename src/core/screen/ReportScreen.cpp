#include "core/screen/ReportScreen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::kit {

ReportScreen::ReportScreen(Session& session, QWidget* parent, const char* name, const QString& caption)
    : QWidget(parent), session_(session)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
}

void ReportScreen::Command4_Click() { close(); }

void ReportScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command4_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton* ReportScreen::button(const QString& caption, const char* name)
{
    auto* b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

void ReportScreen::addButtons(QBoxLayout* row, std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* b : buttons) row->addWidget(b);
}

QLineEdit* ReportScreen::dateBox(const char* name, bool validate)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(10);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    selectAllOnFocus(box);
    enterAsTab(box);
    if (validate) onLeave(box, [this, box] { ValidateDateTextBox(session_, *box); });
    return box;
}

void ReportScreen::addSaveAndExit(QBoxLayout* top, QPushButton*& save, QPushButton*& exit)
{
    auto* row = new QHBoxLayout;
    save = button(QStringLiteral("Save"), "Command1");
    exit = button(QStringLiteral("Exit(Esc)"), "Command4");
    row->addStretch();
    addButtons(row, {save, exit});
    top->addLayout(row);
    connect(exit, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
}

RangeListScreen::RangeListScreen(Session& session, QWidget* parent, const char* name, const QString& caption,
                                 QWidget* options)
    : ReportScreen(session, parent, name, caption)
{
    Text1 = dateBox("Text1", false);
    Text2 = dateBox("Text2");
    Command2 = button(QStringLiteral("Show"), "Command2");
    Command6 = button(QStringLiteral("E&xport "), "Command6");
    Command4 = button(QStringLiteral("Exit(Esc)"), "Command4");
    Grid3 = named(new ReportGrid, "Grid3");
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Date Range")));
    head->addWidget(Text1);
    head->addWidget(Text2);
    head->addWidget(options);
    addButtons(head, {Command2, Command6, Command4});
    head->addStretch();
    top->addLayout(head);
    top->addWidget(Grid3, 1);
    connect(Command4, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
}

}  // namespace tamvex::kit
