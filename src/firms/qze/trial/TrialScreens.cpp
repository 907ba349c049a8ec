#include "firms/qze/trial/TrialScreens.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::qze::trial {

Margin_Fund::Margin_Fund(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Margin_Fund", QStringLiteral("Trial Fund"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date Range")));
    Text1 = qze::dateBox(session_, "Text1", false, false);
    Text2 = qze::dateBox(session_, "Text2", true, false);
    row->addWidget(Text1);
    row->addWidget(Text2);
    row->addWidget(new QLabel(QStringLiteral("Type")));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("Debit"), QStringLiteral("Credit")});
    row->addWidget(Combo1);
    row->addWidget(new QLabel(QStringLiteral("Exch")));
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->addItem(QStringLiteral("NSE"));
    row->addWidget(Combo2);
    Check2 = named(new QCheckBox(QStringLiteral("BranchWise")), "Check2");
    row->addWidget(Check2);
    qze::addButtons(this, row,
                    {{"Show", "Command5", Command5, &Margin_Fund::Command5_Click},
                     {"Export", "Command6", Command6, &Margin_Fund::Command6_Click},
                     {"Export(F7)", "Command3", Command3, &Margin_Fund::Command3_Click},
                     {"Exit(Esc)", "Command4", Command4, &Margin_Fund::Command4_Click}});
    top->addLayout(row);

    auto* frame = named(new QGroupBox(QStringLiteral("Response")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(named(new QLabel(QStringLiteral("Response File Imp")), "Label4"));
    Text4 = named(new QLineEdit, "Text4");
    fl->addWidget(Text4, 1);
    Command2 = named(new QToolButton, "Command2");
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    fl->addWidget(Command2);
    Command1 = screenButton(QStringLiteral("Import(F9)"), "Command1");
    fl->addWidget(Command1);
    Check1 = named(new QCheckBox(QStringLiteral("Post")), "Check1");
    fl->addWidget(Check1);
    top->addWidget(frame);

    Grid2 = kit::addGrid(top, "Grid2");

    connect(Command2, &QToolButton::clicked, this, &Margin_Fund::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Margin_Fund::Command1_Click);
    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text2);
    });
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1100, 650);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Margin_Fund::Form_Load()
{
    ensureTrialResp(session_);
    Text1->setText(kit::dateText(session_.today()));
    Text2->setText(Text1->text());
    Combo1->setCurrentText(QStringLiteral("Debit"));
    Combo2->setCurrentText(QStringLiteral("NSE"));
}

TrialOptions Margin_Fund::options() const
{
    // The range's second date is only checked: the trial net is of the first.
    const QDate asOn = kit::readDate(session_, *Text1, QStringLiteral("From Date"));
    kit::requireOrder(asOn, kit::readOptionalDate(session_, *Text2, QStringLiteral("To Date")));
    TrialOptions o;
    o.asOn = kit::dateText(asOn);
    o.branchWise = Check2->isChecked();
    return o;
}

TrialQuery Margin_Fund::Trial_New() const { return trialQuery(session_, options()); }

void Margin_Fund::ShowMyGrid(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid); }

void Margin_Fund::Command5_Click()
{
    qze::runBusy(session_, [this] {
        const TrialOptions o = options();
        const TrialQuery q = Trial_New();
        Result rs = session_.db().query(q.sql, q.binds);
        qze::showRows(session_, rs, *Grid2, QStringLiteral("the trial net"));
        shown_.remember(o);
    });
}

void Margin_Fund::Command6_Click()
{
    kit::guarded(session_, [this] {
        shown_.require(options());
        const std::optional<QString> path =
            exportGridFile(session_.ui(), *Grid2, QDir(session_.programFolder()).filePath(QStringLiteral("TRIAL_DATA.csv")),
                           GridFile::Csv, GridExport{}, QStringLiteral("the trial net"));
        if (path)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *path, QStringLiteral("Message"), Icon::Information);
    });
}

void Margin_Fund::Command3_Click()
{
    Check2->setChecked(false);
    qze::runBusy(session_, [this] {
        const DebitFile file = buildDebitFile(session_, {options().asOn, Combo1->currentText(), Combo2->currentText()});
        writeDebitFile(session_, file);
        session_.ui().message(QStringLiteral("Detail File : ") + file.fileName + QStringLiteral(" Created Successfully"));
    });
}

void Margin_Fund::Command2_Click()
{
    const QString path = session_.ui().openFile(QStringLiteral("Open File To Import"), session_.programFolder(),
                                                QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!path.isEmpty()) Text4->setText(path);
}

void Margin_Fund::Command1_Click()
{
    kit::guarded(session_, [this] {
        if (Check1->isChecked() && !kit::allowed(session_, kTrialFundMenu, kit::Access::Add)) return;
        BusyCursor busy(session_.ui());
        ResponseOptions o;
        o.path = Text4->text().trimmed();
        o.type = Combo1->currentText();
        o.exchange = Combo2->currentText();
        o.post = Check1->isChecked();
        const ResponseOutcome out = importResponse(session_, o);
        session_.ui().message(out.message, out.title, Icon::Information);
        if (out.focusPath) Text4->setFocus();
    });
}

void Margin_Fund::Command4_Click() { close(); }

Trial_QZC::Trial_QZC(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Trial_QZC", QStringLiteral("Trial Report"));
    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLabel(QStringLiteral("As On Date")), "Label5"));
    Text1 = qze::dateBox(session_, "Text1", true, false);
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    qze::addButtons(this, row,
                    {{"Show", "Command5", Command5, &Trial_QZC::Command5_Click},
                     {"Export", "Command6", Command6, &Trial_QZC::Command6_Click},
                     {"Exit", "Command2", Command2, &Trial_QZC::Command2_Click}});
    Grid1 = qze::addGridUnder(this, top, row, &Trial_QZC::Command2_Click, {800, 600});
}

void Trial_QZC::SHOWDATA()
{
    const QString asOn = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("As On Date")));
    Result rs = trialNet(session_, trialReportOptions(session_, asOn));
    qze::showRows(session_, rs, *Grid1, QStringLiteral("the branches in net credit"));
    shown_.remember(asOn);
}

void Trial_QZC::Command5_Click()
{
    qze::runBusy(session_, [this] { SHOWDATA(); });
}

void Trial_QZC::Command6_Click()
{
    QString asOn;
    if (!kit::guarded(session_, [&] { asOn = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("As On Date"))); })) return;
    qze::exportGrid(session_, *Grid1, shown_.showing(asOn), QStringLiteral("Trial.xls"),
                    QStringLiteral("the branches in net credit"), QStringLiteral("Press Show for this date before exporting the grid"));
}

void Trial_QZC::Command2_Click() { close(); }

QWidget* openTrialFund(Session& session, QWidget* parent)
{
    static QPointer<Margin_Fund> open;
    return kit::openOnce(session, parent, kTrialFundMenu, open);
}

QWidget* openTrialReport(Session& session, QWidget* parent)
{
    static QPointer<Trial_QZC> open;
    return kit::openOnce(session, parent, kTrialReportMenu, open);
}

}  // namespace tamvex::qze::trial
