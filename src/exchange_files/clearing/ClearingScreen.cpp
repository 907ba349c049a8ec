#include "exchange_files/clearing/ClearingScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ProgramSettings.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::clearing {

ClearingScreen::ClearingScreen(Session& session, Segment segment, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), segment_(segment)
{
    const bool fo = segment == Segment::FO;
    QVBoxLayout* top = kit::windowWithRows(this, fo ? "Cl_Report" : "CL_REP_CURR",
                                           fo ? QStringLiteral("CL Report") : QStringLiteral("CL REPORT CURR"));
    // A date box and a code box, Enter moving on from both.
    const auto dateEntry = [](const char* name) {
        auto* box = named(new QLineEdit, name);
        box->setMaxLength(10);
        enterAsTab(box);
        return box;
    };
    const auto codeEntry = [](const char* name) {
        QLineEdit* box = kit::codeBox(name, 20, 0);
        enterAsTab(box);
        return box;
    };
    auto* g = new QGridLayout;
    Text1 = dateEntry("Text1");
    Text2 = codeEntry("Text2");
    Combo5 = named(new QComboBox, "Combo5");
    Combo4 = named(new QComboBox, "Combo4");
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    kit::addCaptioned(g, 0, 2, "Code", Text2);
    kit::addCaptioned(g, 1, 0, "NSE SettNo", Combo5);
    kit::addCaptioned(g, 1, 2, "BSE SettNo", Combo4);
    top->addLayout(g);

    auto* reports = new QGroupBox(QStringLiteral("Reports"));
    auto* rl = new QHBoxLayout(reports);
    Option1 = named(new QRadioButton(QStringLiteral("Margin")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Net Liquidity")), "Option2");
    Option4 = named(new QRadioButton(QStringLiteral("Colleteral")), "Option4");
    Option3 = named(new QRadioButton(QStringLiteral("Net Option value")), "Option3");
    for (QRadioButton* o : {Option1, Option2, Option4, Option3}) rl->addWidget(o);
    Option1->setChecked(true);
    top->addWidget(reports);

    auto* files = new QGroupBox(QStringLiteral("Files"));
    auto* fl = new QGridLayout(files);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("SEC_PLG"), QStringLiteral("OPTVAL_DETAIL"), QStringLiteral("OPTVAL_SUMM")});
    Text6 = named(new QLineEdit, "Text6");
    Command3 = named(new QPushButton(QStringLiteral("...")), "Command3");
    Command5 = named(new QPushButton(QStringLiteral("Import")), "Command5");
    Text4 = dateEntry("Text4");
    Text7 = codeEntry("Text7");
    Check1 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check1");
    Command7 = named(new QPushButton(QStringLiteral("Posting")), "Command7");
    fl->addWidget(Combo1, 0, 0);
    kit::addCaptioned(fl, 0, 1, "File Name", Text6);
    fl->addWidget(Command3, 0, 3);
    fl->addWidget(Command5, 0, 4);
    kit::addCaptioned(fl, 1, 0, "Posting Date", Text4);
    kit::addCaptioned(fl, 1, 2, "ControlAC", Text7);
    fl->addWidget(Check1, 1, 4);
    fl->addWidget(Command7, 1, 5);
    top->addWidget(files);

    Grid1 = kit::addGrid(top);
    kit::addButtonRow(top, {{Command1, "Calc", "Command1"},
                            {Command2, "Show", "Command2"},
                            {Command6, "E&xport ", "Command6"},
                            {Command4, "Exit(Esc)", "Command4"}});

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &ClearingScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ClearingScreen::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &ClearingScreen::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &ClearingScreen::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &ClearingScreen::Command7_Click);
    connect(Command4, &QPushButton::clicked, this, &ClearingScreen::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text6); });
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(980, 620);
    kit::guarded(session_, [this] { Form_Load(); });
}

QString ClearingScreen::menu() const
{
    return QLatin1String(segment_ == Segment::FO ? kFoMenu : kCurrencyMenu);
}

void ClearingScreen::Form_Load()
{
    if (segment_ == Segment::Currency) LoadSeparateDatabases(session_);
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text7->setText(ProgramSettings::load(session_).value(setting::kOptvalControlAc));
    ensureScreenTables(session_, segment_);
}

void ClearingScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        QString t = Text1->text();
        if (t.isEmpty() || !NormalizeDateText(session_, t)) return;
        const QDate day = ToServerDate(session_, t);
        const auto sett = [&](const char* prefix, QComboBox* box) {
            const QVariant v = session_.db().scalar(
                QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM < :D AND SETTNO LIKE :P"
                               " ORDER BY PERIODFROM DESC LIMIT 1")
                    .arg(session_.table(QStringLiteral("SETTFILE"))),
                {{QStringLiteral("D"), day}, {QStringLiteral("P"), QLatin1String(prefix) + QLatin1Char('%')}});
            box->clear();
            box->addItem(v.toString());
        };
        sett("NG", Combo5);
        sett("BG", Combo4);
        Text4->setText(NextWorkingDay(session_, day));
    });
}

void ClearingScreen::Text4_LostFocus()
{
    QString t = Text4->text();
    if (t.isEmpty()) return;
    if (NormalizeDateText(session_, t)) {
        Text4->setText(session_.gNormalizedDate);
        return;
    }
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    Text4->setFocus();
}

ReportOptions ClearingScreen::reportOptions() const
{
    ReportOptions o;
    o.segment = segment_;
    o.report = Option2->isChecked()   ? Report::NetLiquidity
               : Option4->isChecked() ? Report::Collateral
               : Option3->isChecked() ? Report::OptionValue
                                      : Report::Margin;
    o.dateText = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date")));
    o.code = Text2->text().trimmed();
    return o;
}

void ClearingScreen::showdata_bal()
{
    clearing::showdata_bal(session_, segment_, kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date"))));
}

void ClearingScreen::OPTVAL_MgnPost()
{
    kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
    kit::readOptionalDate(session_, *Text4, QStringLiteral("Posting Date"));
    clearing::OPTVAL_MgnPost(session_, {segment_, Text1->text(), Text4->text(), Text7->text(), Check1->isChecked()});
}

void ClearingScreen::Command1_Click()
{
    if (!kit::allowedToImport(session_, menu(), Right::Add)) return;
    kit::HeldButtons held{Command1, Command2, Command6, Command5, Command7};
    kit::guarded(session_, [this] { showdata_bal(); });
}

void ClearingScreen::Command2_Click()
{
    if (!kit::allowedToImport(session_, menu(), Right::View)) return;
    kit::HeldButtons held{Command1, Command2, Command6, Command5, Command7};
    kit::guarded(session_, [this] {
        const ReportOptions o = reportOptions();
        if (!currencyReady(session_, segment_)) return;
        const Place p = placeOf(session_, segment_);
        if (o.report == Report::OptionValue && !Catalog(session_.db()).tableExists(p.schema, QStringLiteral("EN_OPVAL_DT"))) {
            session_.ui().message(QStringLiteral("No option-value detail yet: import an OPTVAL_DETAIL file first"),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        if (o.report != Report::Collateral && o.report != Report::OptionValue &&
            !Catalog(session_.db()).tableExists(p.schema, QStringLiteral("EN_CLEARING"))) {
            session_.ui().message(QStringLiteral("Nothing calculated yet: press Calc first"), QStringLiteral("Validate"),
                                  Icon::Information);
            return;
        }
        const ReportQuery q = reportQuery(session_, o);
        Result rs = session_.db().query(q.sql, q.binds);
        FillGridFromRecordsetWithTitle(rs, *Grid1, q.title, session_.gCompanyName);
        shown_ = o;
    });
}

void ClearingScreen::Command6_Click()
{
    if (!kit::allowedToImport(session_, menu(), Right::View)) return;
    kit::guarded(session_, [this] {
        const ReportOptions o = reportOptions();
        kit::requireShown(shown_.has_value(), QStringLiteral("Press Show before Export"));
        kit::requireShown(*shown_ == o,
                          QStringLiteral("Date, Code or report changed since Show: press Show again before Export"));
        exportReport(session_, o);
    });
}

void ClearingScreen::Command5_Click()
{
    if (!kit::allowedToImport(session_, menu(), Right::Add)) return;
    const QString type = Combo1->currentText();
    ImportOptions o;
    o.segment = segment_;
    o.fileName = Text6->text();
    o.dateText = Text1->text();
    if (type == QLatin1String("SEC_PLG")) o.type = FileType::SecPlg;
    else if (type == QLatin1String("OPTVAL_DETAIL")) o.type = FileType::OptvalDetail;
    else if (type == QLatin1String("OPTVAL_SUMM")) o.type = FileType::OptvalSumm;
    else return;
    kit::HeldButtons held{Command1, Command2, Command6, Command5, Command7};
    kit::guarded(session_, [this, o]() mutable {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        o.dateText = Text1->text();
        if (importClearingFile(session_, o) == Outcome::Refused && o.fileName.isEmpty()) Text6->setFocus();
    });
}

void ClearingScreen::Command7_Click()
{
    if (!kit::allowedToImport(session_, menu(), Check1->isChecked() ? Right::Delete : Right::Add)) return;
    kit::HeldButtons held{Command1, Command2, Command6, Command5, Command7};
    kit::guarded(session_, [this] { OPTVAL_MgnPost(); });
}

void ClearingScreen::Command4_Click() { close(); }

namespace {

QWidget* openScreen(Session& session, QWidget* parent, Segment segment, QPointer<ClearingScreen>& open)
{
    const QString menu = QLatin1String(segment == Segment::FO ? kFoMenu : kCurrencyMenu);
    const bool opening = !open;
    QWidget* w = kit::openImportOnce(session, menu, open, [&] { return new ClearingScreen(session, segment, parent); });
    // Maximised: the report's sixteen columns and its title in view.
    if (opening && w) w->showMaximized();
    return w;
}

}  // namespace

QWidget* openClReport(Session& session, QWidget* parent)
{
    static QPointer<ClearingScreen> open;
    return openScreen(session, parent, Segment::FO, open);
}

QWidget* openClRepCurr(Session& session, QWidget* parent)
{
    static QPointer<ClearingScreen> open;
    return openScreen(session, parent, Segment::Currency, open);
}

}  // namespace tamvex::clearing
