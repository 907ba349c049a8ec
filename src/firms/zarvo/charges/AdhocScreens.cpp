#include "firms/zarvo/charges/AdhocScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/charges/AdhocCharges.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex {

Adhoc_Imp::Adhoc_Imp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Adhoc_Imp", QStringLiteral("Adhoc Imp/Post"));
    Text3 = kit::dateBox(session_, "Text3", true, 0);
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({QStringLiteral("MCX"), QStringLiteral("NCDEX")});
    Text5 = kit::codeBox("Text5", 10, 0);
    enterAsTab(Text5);
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMinimumWidth(360);
    Command2 = screenButton(QStringLiteral("..."), "Command2");
    Command3 = screenButton(QStringLiteral("Import(F9)"), "Command3");
    Command3->setShortcut(QKeySequence(Qt::Key_F9));
    Check1 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check1");
    Command4 = screenButton(QStringLiteral("Posting"), "Command4");
    Command5 = screenButton(QStringLiteral("&Exit(Esc)"), "Command5");

    auto* g = new QGridLayout;
    zarvo::addCaptionedRow(g, 0, 0, {{"Date", Text3}, {"Exchange", Combo3}});
    kit::addCaptioned(g, 1, 0, "ControlAC", Text5);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 2, 0);
    g->addWidget(Text4, 2, 1, 1, 3);
    g->addWidget(Command2, 2, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Check1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);
    top->addStretch();

    Text3->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Combo3->setCurrentText(QStringLiteral("MCX"));
    Text5->setText(QStringLiteral("EPC"));
    zarvo::charges::ensureAdhocTable(session_);

    connect(Command2, &QPushButton::clicked, this, &Adhoc_Imp::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Adhoc_Imp::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Adhoc_Imp::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Adhoc_Imp::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(640, 200);
}

void Adhoc_Imp::Command2_Click()
{
    kit::pickImportFile(session_, Text4);
}

void Adhoc_Imp::Command3_Click()
{
    if (!kit::allowedToImport(session_, QStringLiteral("ad_chrg"), Right::Add))
        return;
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        kit::readDate(session_, *Text3, QStringLiteral("Date"));
        if (!zarvo::charges::importAdhocCharges(session_, {Text3->text(), Combo3->currentText(), Text5->text(), Text4->text()}) &&
            Text4->text().trimmed().isEmpty())
            Text4->setFocus();
    });
}

void Adhoc_Imp::Command4_Click()
{
    POST();
}

void Adhoc_Imp::POST()
{
    if (!kit::allowedToImport(session_, QStringLiteral("ad_chrg"), Check1->isChecked() ? Right::Delete : Right::Add))
        return;
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        kit::readDate(session_, *Text3, QStringLiteral("Date"));
        zarvo::charges::postAdhocCharges(session_, {Text3->text(), Combo3->currentText(), Check1->isChecked()});
    });
}

void Adhoc_Imp::Command5_Click()
{
    close();
}

QWidget* openAdhocImp(Session& session, QWidget* parent)
{
    static QPointer<Adhoc_Imp> open;
    return zarvo::openOnceLoaded(session, parent, "ad_chrg", open);
}

}  // namespace tamvex
