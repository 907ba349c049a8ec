#include "firms/qze/trial/TrialScreens.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "core/screen/ScreenSupport.h"

namespace tamvex::qze::trial {

namespace {

void fitGrid(ReportGrid& grid)
{
    for (int c = 1; c < grid.cols(); ++c) grid.autoFit(c);
    grid.refresh();
}

QPushButton* button(const QString& caption, const char* name)
{
    auto* b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

bool sameShown(const std::optional<TrialOptions>& shown, const TrialOptions& now)
{
    return shown && shown->asOn == now.asOn && shown->branchWise == now.branchWise;
}

}  // namespace

Margin_Fund::Margin_Fund(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Margin_Fund"));
    setWindowTitle(QStringLiteral("Trial Fund"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date Range")));
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* t : {Text1, Text2}) {
        t->setMaxLength(10);
        t->setMaximumWidth(110);
        row->addWidget(t);
    }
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
    Command5 = button(QStringLiteral("Show"), "Command5");
    Command6 = button(QStringLiteral("Export"), "Command6");
    Command3 = button(QStringLiteral("Export(F7)"), "Command3");
    Command4 = button(QStringLiteral("Exit(Esc)"), "Command4");
    for (QPushButton* b : {Command5, Command6, Command3, Command4}) row->addWidget(b);
    row->addStretch();
    top->addLayout(row);

    auto* frame = named(new QGroupBox(QStringLiteral("Response")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(named(new QLabel(QStringLiteral("Response File Imp")), "Label4"));
    Text4 = named(new QLineEdit, "Text4");
    fl->addWidget(Text4, 1);
    Command2 = named(new QToolButton, "Command2");
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    fl->addWidget(Command2);
    Command1 = button(QStringLiteral("Import(F9)"), "Command1");
    fl->addWidget(Command1);
    Check1 = named(new QCheckBox(QStringLiteral("Post")), "Check1");
    fl->addWidget(Check1);
    top->addWidget(frame);

    Grid2 = named(new ReportGrid(this), "Grid2");
    top->addWidget(Grid2, 1);

    connect(Command5, &QPushButton::clicked, this, &Margin_Fund::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Margin_Fund::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &Margin_Fund::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Margin_Fund::Command4_Click);
    connect(Command2, &QToolButton::clicked, this, &Margin_Fund::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Margin_Fund::Command1_Click);
    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        Text2->setText(Text1->text());
    });
    kit::onLeave(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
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
    TrialOptions o;
    o.asOn = Text1->text().trimmed();
    o.branchWise = Check2->isChecked();
    return o;
}

TrialQuery Margin_Fund::Trial_New() const { return trialQuery(session_, options()); }

void Margin_Fund::ShowMyGrid(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid); }

void Margin_Fund::Command5_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const TrialOptions o = options();
        const TrialQuery q = Trial_New();
        Result rs = session_.db().query(q.sql, q.binds);
        ShowMyGrid(rs, *Grid2);
        fitGrid(*Grid2);
        shown_ = o;
        if (!Grid2->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the trial net"));
    });
}

void Margin_Fund::Command6_Click()
{
    kit::guarded(session_, [this] {
        if (!sameShown(shown_, options()))
            throw kit::Refusal(QStringLiteral("Press Show for these choices before exporting the grid"));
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
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const DebitFile file = buildDebitFile(session_, {Text1->text().trimmed(), Combo1->currentText(), Combo2->currentText()});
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
    setObjectName(QStringLiteral("Trial_QZC"));
    setWindowTitle(QStringLiteral("Trial Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLabel(QStringLiteral("As On Date")), "Label5"));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Text1->setMaximumWidth(110);
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    Command5 = button(QStringLiteral("Show"), "Command5");
    Command6 = button(QStringLiteral("Export"), "Command6");
    Command2 = button(QStringLiteral("Exit"), "Command2");
    for (QPushButton* b : {Command5, Command6, Command2}) row->addWidget(b);
    row->addStretch();
    top->addLayout(row);
    Grid1 = named(new ReportGrid(this), "Grid1");
    top->addWidget(Grid1, 1);
    connect(Command5, &QPushButton::clicked, this, &Trial_QZC::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Trial_QZC::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Trial_QZC::Command2_Click);
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(800, 600);
}

void Trial_QZC::SHOWDATA()
{
    const QString asOn = Text1->text().trimmed();
    Result rs = trialNet(session_, trialReportOptions(session_, asOn));
    FillGridFromRecordset(rs, *Grid1);
    fitGrid(*Grid1);
    shown_ = asOn;
    if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the branches in net credit"));
}

void Trial_QZC::Command5_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        SHOWDATA();
    });
}

void Trial_QZC::Command6_Click()
{
    kit::guarded(session_, [this] {
        if (!shown_ || *shown_ != Text1->text().trimmed())
            throw kit::Refusal(QStringLiteral("Press Show for this date before exporting the grid"));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Trial.xls"), QStringLiteral("the branches in net credit"));
    });
}

void Trial_QZC::Command2_Click() { close(); }

namespace {

template <class Screen>
QWidget* openOnce(Session& session, QWidget* parent, const char* menu, QPointer<Screen>& open)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowed(session, menu, kit::Access::View)) return nullptr;
    open = new Screen(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace

QWidget* openTrialFund(Session& session, QWidget* parent)
{
    static QPointer<Margin_Fund> open;
    return openOnce(session, parent, kTrialFundMenu, open);
}

QWidget* openTrialReport(Session& session, QWidget* parent)
{
    static QPointer<Trial_QZC> open;
    return openOnce(session, parent, kTrialReportMenu, open);
}

}  // namespace tamvex::qze::trial
