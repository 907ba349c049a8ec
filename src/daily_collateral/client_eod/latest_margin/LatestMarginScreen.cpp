#include "daily_collateral/client_eod/latest_margin/LatestMarginScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "core/import/ImportSamples.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/DailyCollateralScreenParts.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginImport.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/screens/CollateralImports.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::daily {

namespace {

std::vector<std::pair<QString, LatestMarginArea>>& areas()
{
    static std::vector<std::pair<QString, LatestMarginArea>> list;
    return list;
}

}  // namespace

void addLatestMarginArea(const QString& name, LatestMarginArea area)
{
    for (auto& [n, a] : areas())
        if (n == name) {
            a = std::move(area);
            return;
        }
    areas().emplace_back(name, std::move(area));
}

LatestMarginScreen::LatestMarginScreen(Session& session, QString menuKey, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey))
{
    QVBoxLayout* top = kit::windowWithRows(this, "LASTEST_MARGIN", QStringLiteral("Latest Margin"));
    auto* area = new QGroupBox(QStringLiteral("Code,CM,FO,CD,MCX,NCDEX,ICEX,NCOM,BCOM,SLB Margin"));
    auto* g = new QGridLayout(area);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text3 = named(new QLineEdit, "Text3");
    Command4 = screenButton(QStringLiteral("..."), "Command4");
    Command1 = screenButton(QStringLiteral("Import"), "Command1");
    Command2 = screenButton(QStringLiteral("Exit(Esc)"), "Command2");
    Text2 = named(new QLineEdit, "Text2");
    Text2->setReadOnly(true);
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    g->addWidget(Text3, 1, 1, 1, 3);
    g->addWidget(Command4, 1, 4);
    g->addWidget(Command1, 2, 1);
    g->addWidget(Command2, 2, 2);
    kit::addCaptioned(g, 2, 3, "Records", Text2);
    top->addWidget(area);
    kit::guarded(session_, [this] { Form_Load(); });
    for (const auto& [name, a] : areas()) kit::guarded(session_, [&] { top->addWidget(a(session_, menuKey_, this)); });
    top->addStretch();
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &LatestMarginScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LatestMarginScreen::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &LatestMarginScreen::Command4_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
}

void LatestMarginScreen::Form_Load()
{
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    for (const OwnTable* t : {&kLatestMargin, &kCollMargin, &kEnNmass}) ensureTable(session_, *t);
}

void LatestMarginScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); });
}

void LatestMarginScreen::Command4_Click() { browseImportFile(session_, Text3); }

void LatestMarginScreen::Command1_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this, &run] {
        if (!session_.mayAdd(menuKey_)) {
            session_.ui().message(QStringLiteral("You have no right to import in this screen!"), QStringLiteral("Validate"),
                                  Icon::Information);
            return;
        }
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        const kit::ImportStatus status = importOwnMarginFile(session_, {Text1->text(), Text3->text(), [this, &run](qint64 n) {
                                                                       Text2->setText(QString::number(n));
                                                                       run.step(QEventLoop::ExcludeUserInputEvents);
                                                                   }});
        if (status == kit::ImportStatus::FileMissing) Text3->setFocus();
    });
}

void LatestMarginScreen::Command2_Click() { close(); }

QWidget* openLatestMargin(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<LatestMarginScreen> open;
    return openOnceUnder(session, menuKey, parent, open, QStringLiteral("You have no right to view this screen!"));
}

}  // namespace tamvex::daily
