#include "registers/ucc/UccMatchScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/ucc/UccMatch.h"

namespace tamvex {

namespace {

QString described(const QDate& date, const QString& segment)
{
    return QStringLiteral("the NSE %1 registrations of %2").arg(segment, kit::dateText(date));
}

}  // namespace

UCC_MATCH::UCC_MATCH(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "UCC_MATCH", QStringLiteral("UCC Matching"))
{
    setWindowFlag(Qt::Window);
    Text1 = dateBox("Text1");
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("CM"), QStringLiteral("FO"), QStringLiteral("CD")});

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(QStringLiteral("Date")), "Label10"));
    head->addWidget(Text1);
    head->addWidget(named(new QLabel(QStringLiteral("Exchange")), "Label9"));
    head->addWidget(Combo2);
    kit::addButtons(head, {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(head);
    Grid3 = kit::addGrid(top, "Grid3");

    connect(Command2, &QPushButton::clicked, this, &UCC_MATCH::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &UCC_MATCH::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    setWindowState(Qt::WindowMaximized);
    // The latest registrations imported, so that Show compares something at once.
    kit::guarded(session_, [this] {
        const QDate latest = registers::latestUccDate(session_);
        if (latest.isValid()) Text1->setText(kit::dateText(latest));
    });
}

void UCC_MATCH::showdata_N()
{
    const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    const QString segment = Combo2->currentText();
    BusyCursor busy(session_.ui());
    shown_.reset();
    const registers::UccMatchQuery q = registers::uccMatchQuery(session_, date, segment);
    Result rs = session_.db().query(q.sql, q.binds);
    kit::showRows(rs, *Grid3);
    shown_ = std::make_pair(date, segment);
    if (Grid3->hasDataRows()) return;
    session_.ui().busy(false);
    if (registers::uccRegistrations(session_, date, segment) == 0)
        session_.ui().message(QStringLiteral("No NSE %1 registrations of %2 are imported (%3 imports them).")
                                  .arg(segment, kit::dateText(date), QString::fromLatin1(kUccCode.filledBy)),
                              QStringLiteral("Validate"), Icon::Information);
    else
        tellNoDataFound(session_.ui(), QStringLiteral("differences in ") + described(date, segment));
}

void UCC_MATCH::Command2_Click()
{
    kit::guarded(session_, [this] { showdata_N(); });
}

void UCC_MATCH::Command6_Click()
{
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        const QString segment = Combo2->currentText();
        kit::requireShown(shown_ && shown_->first == date && shown_->second == segment,
                          QStringLiteral("The grid does not show the date and segment chosen. Press \"Show\" first."));
        kit::exportGridToProgramFolder(session_, *Grid3, registers::uccMatchFileName(date, segment),
                                        described(date, segment));
    });
}

QWidget* openUccMatch(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<UCC_MATCH>(session, parent, kUccMatchMenu);
}

}  // namespace tamvex
