#include "exchange_files/updown/UpDownScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ProgramSettings.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::updown {

const char* const kUpDownMenu = "up_st";

Up_Down::Up_Down(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Up_Down", QStringLiteral("Up/Down Steam"));
    const ProgramSettings settings = ProgramSettings::load(session_);
    excluded_ = settings.list(setting::kUpdownExcludedCodes);
    ownTradingMember_ = settings.value(setting::kOwnTradingMemberCode).trimmed();
    auto* top = new QVBoxLayout(this);
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(10);
    enterAsTab(Text3);
    Check1 = named(new QCheckBox(QStringLiteral(" Expenses")), "Check1");
    auto* g = new QHBoxLayout;
    g->addWidget(new QLabel(QStringLiteral("Date")));
    g->addWidget(Text1);
    g->addWidget(new QLabel(QStringLiteral("CLR Date")));
    g->addWidget(Text3);
    g->addWidget(Check1);
    const auto b = kit::addButtons(g, {{"Show", "Command5"}, {"Export", "Command6"}, {"Exit", "Command2"}});
    Command5 = b[0];
    Command6 = b[1];
    Command2 = b[2];
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    resize(1100, 600);
    // The day's report at hand: today, and the clearing date before it.
    const QDate today = session_.today();
    Text1->setText(kit::dateText(today));
    kit::guarded(session_, [&] { Text3->setText(kit::dateText(clrDateFor(session_, today))); });
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    connect(Command5, &QPushButton::clicked, this, &Up_Down::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Up_Down::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Up_Down::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
}

UpDownOptions Up_Down::options() const
{
    kit::readDate(session_, *Text1, QStringLiteral("Date"));
    kit::readDate(session_, *Text3, QStringLiteral("CLR Date"));
    return {Text1->text().trimmed(), Text3->text().trimmed(), Check1->isChecked(), excluded_, ownTradingMember_};
}

void Up_Down::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate date = kit::boxDate(Text1->text().trimmed());
        if (date.isValid()) Text3->setText(kit::dateText(clrDateFor(session_, date)));
    });
}

void Up_Down::Text3_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text3); });
}

void Up_Down::show(const std::optional<UpDownSheet>& sheet, const UpDownOptions& o)
{
    shown_ = sheet;
    shownOptions_ = sheet ? std::optional<UpDownOptions>(o) : std::nullopt;
    Grid1->setAutoRedraw(false);
    Grid1->setRows(0);
    if (sheet) {
        Grid1->setCols(int(sheet->header.size()) + 1);
        Grid1->setRows(int(sheet->rows.size()) + 1);
        Grid1->setFixedRows(1);
        for (int c = 0; c < sheet->header.size(); ++c) Grid1->setCellText(0, c + 1, sheet->header[c]);
        for (size_t r = 0; r < sheet->rows.size(); ++r)
            for (int c = 0; c < sheet->rows[r].size(); ++c) Grid1->setCellText(int(r) + 1, c + 1, sheet->rows[r][c]);
        Grid1->autoFitColumns(1, int(sheet->header.size()));  // every amount shown whole
    }
    Grid1->setAutoRedraw(true);
}

void Up_Down::SHOWDATA()
{
    const UpDownOptions o = options();
    show(showUpDown(session_, o), o);
}

void Up_Down::SHOW_EXP()
{
    const UpDownOptions o = options();
    show(showUpDown(session_, o), o);
}

void Up_Down::Command5_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kUpDownMenu), Right::View)) return;
    kit::HeldButtons held{Command5, Command6};
    kit::guarded(session_, [this] {
        try {
            Check1->isChecked() ? SHOW_EXP() : SHOWDATA();
        } catch (...) {
            show(std::nullopt, {});
            throw;
        }
    });
}

void Up_Down::Command6_Click()
{
    Ui& ui = session_.ui();
    kit::guarded(session_, [&] {
        const UpDownOptions now = options();
        if (!shown_) return tellNoDataToExport(ui, QStringLiteral("the Up/Down grid (press Show first)"));
        if (*shownOptions_ != now)
            return ui.message(QStringLiteral("The dates or the Expenses box have changed since \"Show\": press \"Show\" again before exporting."),
                              QStringLiteral("Validate"), Icon::Information);
        const QString path = upDownExportPath(session_, shownOptions_->dateText);
        if (!mayReplace(ui, path)) return;
        writeUpDownCsv(*shown_, path);
        ui.message(QStringLiteral("File Successfully Exported : ") + path, QStringLiteral("Message"), Icon::Information);
    });
}

void Up_Down::Command2_Click() { close(); }

QWidget* openUpDown(Session& session, QWidget* parent)
{
    static QPointer<Up_Down> open;
    return kit::openImportOnce(session, parent, QString::fromLatin1(kUpDownMenu), open);
}

}  // namespace tamvex::updown
