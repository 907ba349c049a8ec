#include "daily_collateral/client_eod/master/CollateralMasterScreen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/DailyCollateralScreenParts.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/master/CollateralMaster.h"
#include "daily_collateral/masters/CashEntryPanel.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::daily {

CollateralMasterScreen::CollateralMasterScreen(Session& session, QString menuKey, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey))
{
    QVBoxLayout* top = kit::windowWithRows(this, "COLLETERAL_MASTER", QStringLiteral("Colleteral Master"));
    cash_ = new CashEntryPanel(session_, cashAllocateColl(), [this] { return mayWrite(); });
    connect(cash_, &CashEntryPanel::exitRequested, this, &CollateralMasterScreen::Command3_Click);
    connect(cash_, &CashEntryPanel::refreshRequested, cash_, &CashEntryPanel::REF);
    top->addWidget(cash_, 1);

    auto* margin = new QGroupBox(QStringLiteral("Margin % Increment"));
    margin->setObjectName(QStringLiteral("FrameMargin"));
    auto* mg = new QHBoxLayout(margin);
    Text3 = new QLineEdit;
    Text3->setObjectName(QStringLiteral("Text3"));
    upperCaseInput(Text3);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Command1"));
    mg->addWidget(new QLabel(QStringLiteral("% Increase")));
    mg->addWidget(Text3);
    mg->addWidget(save);
    mg->addStretch(1);
    connect(save, &QPushButton::clicked, this, &CollateralMasterScreen::Command1_Click);
    top->addWidget(margin);
    exitOnEscape(this, [this] { Command3_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void CollateralMasterScreen::Form_Load()
{
    ensureCollateralMaster(session_);
    cash_->load();
    const std::optional<double> percent = marginIncrementPercent(session_);
    Text3->setText(percent ? QString::number(*percent, 'g', 15) : QString());
    cash_->dateBox()->setFocus();
}

bool CollateralMasterScreen::mayWrite()
{
    if (session_.mayAdd(menuKey_) || session_.mayEdit(menuKey_)) return true;
    session_.ui().message(QStringLiteral("You have no right to save in this screen!"), QStringLiteral("Validate"));
    return false;
}

void CollateralMasterScreen::Command3_Click() { close(); }

void CollateralMasterScreen::Command1_Click()
{
    if (Text3->text().isEmpty() || !mayWrite()) return;
    kit::guarded(session_, [this] {
        saveMarginIncrement(session_, Text3->text());
        session_.ui().message(QStringLiteral("Successfully update"), QStringLiteral("Message"), Icon::Information);
    });
}

QWidget* openCollateralMaster(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<CollateralMasterScreen> open;
    return openOnceUnder(session, menuKey, parent, open,
                         QStringLiteral("You have no right to view the masters in this screen!"));
}

}  // namespace tamvex::daily
