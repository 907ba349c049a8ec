#include "peak_margin/latest_margin/LatestExchangeFrame.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginScreen.h"
#include "peak_margin/peak_import/FolderBoxes.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

LatestExchangeFrame::LatestExchangeFrame(Session& session, QString menuKey, QWidget* screen)
    : QGroupBox(QStringLiteral("Exch File Import")), session_(session), menuKey_(std::move(menuKey)), screen_(screen)
{
    setObjectName(QStringLiteral("ExchFileImport"));
    auto* g = new QGridLayout(this);
    Text4 = kit::dateBox(session_, "Text4", false, 0);
    Text9 = named(new QLineEdit, "Text9");
    folder_ = new FolderBoxes(session_, this, "Label5");
    Text5 = folder_->path;
    Dir1 = folder_->dir;
    Drive1 = folder_->drive;
    file1 = folder_->files;
    file1->setMaximumHeight(110);
    Label5 = folder_->progress;
    Command6 = screenButton(QStringLiteral("Import"), "Command6");
    Command3 = screenButton(QStringLiteral("Exit"), "Command3");
    kit::addCaptioned(g, 0, 0, "Date", Text4);
    kit::addCaptioned(g, 0, 2, "PRO CODE", Text9);
    folder_->addRows(g, 1, 3);
    g->addWidget(Command6, 5, 2);
    g->addWidget(Command3, 5, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    upperCaseInput(Text9);
    enterAsTab(Text9);
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    connect(Command6, &QPushButton::clicked, this, &LatestExchangeFrame::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &LatestExchangeFrame::Command3_Click);

    Text4->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    // The demo's folder of one snapshot per segment, where there is one.
    const QString latest = QDir(kit::importDialogFolder(session_)).filePath(QStringLiteral("latest_margin"));
    Dir1->setText(QDir::toNativeSeparators(QDir(latest).exists() ? latest : marginStartFolder(session_)));
    Dir1_Change();
    kit::guarded(session_, [this] {
        ensureColumns(session_, kParaOptions);
        const auto pro = session_.db().first(QStringLiteral("SELECT PRO_CLIENT FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA"))));
        if (pro && !pro->isNull(0)) Text9->setText(pro->text(0));
    });
}

void LatestExchangeFrame::Text4_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text4); });
}

void LatestExchangeFrame::Dir1_Change() { folder_->showFolder(); }

void LatestExchangeFrame::Command6_Click()
{
    if (!Command6->isEnabled()) return;
    if (!kit::allowedToImport(session_, menuKey_, Right::Add)) return;
    kit::HeldButtons held{Command6};
    kit::guarded(session_, [this] {
        FolderImportOptions o;
        o.latest = true;
        o.proCode = Text9->text();
        kit::readOptionalDate(session_, *Text4, QStringLiteral("Date"));
        o.dateText = Text4->text();
        folder_->run(o, Text4);
    });
}

void LatestExchangeFrame::Command3_Click() { screen_->close(); }

void addLatestExchangeFrame()
{
    daily::addLatestMarginArea(QStringLiteral("Exch File Import"), [](Session& session, const QString& menuKey, QWidget* screen) -> QWidget* {
        return new LatestExchangeFrame(session, menuKey, screen);
    });
}

}  // namespace tamvex::peak
