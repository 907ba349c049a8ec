#include "firms/zarvo/reports/DealMasterScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/reports/DealMaster.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kDealMenu = "dtmmaster";

namespace zarvo::reports::deal_screen {
namespace {
QString menuKey() { return QString::fromLatin1(kDealMenu); }
}  // namespace
}  // namespace zarvo::reports::deal_screen

dEAL::dEAL(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "dEAL", QStringLiteral("Deal Master"));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("NFO"), QStringLiteral("MCX"), QStringLiteral("NCDEX"), QStringLiteral("NCOM")});
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)}) {
        upperCaseInput(w);
        enterAsTab(w);
    }
    selectAllOnFocus(Text1);
    selectAllOnFocus(Text2);
    fp1 = named(new QTableWidget(0, 3), "fp1");
    fp1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Exchange")});
    fp1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fp1->setSelectionBehavior(QAbstractItemView::SelectRows);
    fp1->setColumnWidth(0, 120);
    fp1->setColumnWidth(1, 320);
    fp1->setColumnWidth(2, 90);
    fp1->horizontalHeader()->setStretchLastSection(true);

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Exchange", Combo1);
    kit::addCaptioned(g, 1, 0, "TM Code", Text1);
    kit::addCaptioned(g, 2, 0, "TM Name", Text2);
    g->setColumnStretch(1, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addWidget(fp1, 1);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Save (F9)", "Command1"},
                              {Command3, "Delete", "Command3"},
                              {Command2, "Exit(Esc)", "Command2"}});
    top->addLayout(buttons);
    resize(640, 520);

    connect(Command1, &QPushButton::clicked, this, &dEAL::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &dEAL::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &dEAL::Command2_Click);
    connect(fp1, &QTableWidget::cellClicked, this, &dEAL::fp1_Click);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WindowShortcut);
    connect(f9, &QShortcut::activated, this, &dEAL::Command1_Click);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &dEAL::Command3_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });

    Combo1->setCurrentText(QStringLiteral("NFO"));
    kit::guarded(session_, [this] { GETDATA1(); });
}

void dEAL::GETDATA()
{
    kit::guarded(session_, [this] {
        const std::optional<QString> name = zarvo::reports::dealName(session_, Text1->text(), Combo1->currentText());
        if (name)
            Text2->setText(*name);
        else
            REF();
    });
}

void dEAL::REF() { Text2->clear(); }

void dEAL::GETDATA1()
{
    const std::vector<zarvo::reports::DealEntry> entries = zarvo::reports::dealEntries(session_);
    fp1->clearContents();
    fp1->setRowCount(int(entries.size()));
    for (int r = 0; r < int(entries.size()); ++r) {
        const auto& e = entries[size_t(r)];
        fp1->setItem(r, 0, new QTableWidgetItem(e.code));
        fp1->setItem(r, 1, new QTableWidgetItem(e.name));
        fp1->setItem(r, 2, new QTableWidgetItem(e.exchange));
    }
}

void dEAL::Text1_LostFocus()
{
    if (!Text1->text().isEmpty()) GETDATA();
}

void dEAL::fp1_Click(int row, int)
{
    const auto text = [&](int col) { return fp1->item(row, col) ? fp1->item(row, col)->text() : QString(); };
    if (text(0).isEmpty()) return;
    Text1->setText(text(0));
    Combo1->setCurrentText(text(2));
    Text2->setText(text(1));
}

void dEAL::Command1_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::deal_screen::menuKey(), Right::Add)) return;
    if (Text1->text().isEmpty()) {
        session_.ui().message(QStringLiteral("TM Code is Missing"), QStringLiteral("Validate"), Icon::Information);
        return Text1->setFocus();
    }
    if (Text2->text().isEmpty()) {
        session_.ui().message(QStringLiteral("TM Name is Missing"), QStringLiteral("Validate"), Icon::Information);
        return Text2->setFocus();
    }
    const zarvo::reports::DealEntry e{Text1->text(), Text2->text(), Combo1->currentText()};
    if (const std::optional<QString> no = zarvo::reports::dealRefusal(e))
        return session_.ui().message(*no, QStringLiteral("Validate"), Icon::Information);
    kit::guarded(session_, [&] {
        zarvo::reports::saveDeal(session_, e);
        session_.ui().message(QStringLiteral("Master Saved Successfully"), QStringLiteral("Message"), Icon::Information);
        Text1->clear();
        Text2->clear();
        Combo1->setCurrentText(QStringLiteral("NFO"));
        GETDATA1();
    });
}

void dEAL::Command3_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::deal_screen::menuKey(), Right::Delete)) return;
    kit::guarded(session_, [&] {
        if (zarvo::reports::deleteDeal(session_, Text1->text(), Combo1->currentText()) == 0) {
            session_.ui().message(Text1->text().trimmed().isEmpty()
                                      ? QStringLiteral("No TM Code is given: nothing was deleted.")
                                      : QStringLiteral("No deal master row of %1 for %2: nothing was deleted.")
                                            .arg(Text1->text().trimmed(), Combo1->currentText()),
                                  QStringLiteral("Validate"));
            return;
        }
        session_.ui().message(QStringLiteral("Deleted Successfully"), QStringLiteral("Message"), Icon::Information);
        GETDATA1();
    });
}

void dEAL::Command2_Click() { close(); }

QWidget* openDeal(Session& session, QWidget* parent)
{
    return kit::openNew<dEAL>(session, parent, zarvo::reports::deal_screen::menuKey());
}

}  // namespace tamvex
