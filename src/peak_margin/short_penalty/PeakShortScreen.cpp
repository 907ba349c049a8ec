#include "peak_margin/short_penalty/PeakShortScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "peak_margin/short_penalty/PeakShortCalc.h"
#include "peak_margin/short_penalty/PeakShortPosting.h"
#include "peak_margin/short_penalty/PenaltyMasterScreen.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Db.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::peak {

void loadPenaltySettings(Session& session)
{
    LoadSeparateDatabases(session);
    ensureParaOptions(session);
    const auto r = session.db().first(
        QStringLiteral("SELECT EN_VARNEW, CLIENT_POSTINGDATE FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    session.gEnVarNew = r && !r->isNull(0) ? r->text(0) : QStringLiteral("N");
    session.gClientPostingDate = r && !r->isNull(1) ? r->text(1) : QStringLiteral("Y");
}

PEAKSHORT_PEN::PEAKSHORT_PEN(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "PEAKSHORT_PEN", QStringLiteral("PENALTY"));
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QAction* penMst = bar->addAction(QStringLiteral("Penalty Master"));
    penMst->setObjectName(QStringLiteral("pen_mst"));
    top->setMenuBar(bar);

    auto* g = new QGridLayout;
    auto box = [](const char* name) {
        auto* e = named(new QLineEdit, name);
        enterAsTab(e);
        return e;
    };
    Text3 = box("Text3");
    Text3->setMaxLength(10);
    Text9 = box("Text9");
    Text9->setMaxLength(10);
    Text2 = box("Text2");
    Text2->setText(QStringLiteral("5000000"));
    Text1 = box("Text1");
    Text1->setMaxLength(10);
    Text5 = box("Text5");
    Text5->setText(QStringLiteral("INT03"));
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->addItem(QStringLiteral("NSE"));
    kit::addCaptioned(g, 0, 0, "Date", Text3);
    kit::addCaptioned(g, 0, 2, "Rate Date", Text9);
    kit::addCaptioned(g, 0, 4, "Peak Amt>", Text2);
    kit::addCaptioned(g, 1, 0, "Post Date", Text1);
    kit::addCaptioned(g, 1, 2, "ControlAC", Text5);
    kit::addCaptioned(g, 1, 4, "Exchange", Combo3);
    top->addLayout(g);
    auto* checks = new QGridLayout;
    int i = 0;
    for (auto [box, name, caption] : {std::tuple{&Check2, "Check2", "Ignore Debit Financial"},
                                      std::tuple{&Check3, "Check3", "Include FDR"},
                                      std::tuple{&Check4, "Check4", "Penalty on Total Margin"},
                                      std::tuple{&Check5, "Check5", "Debit BAL Code ALL"},
                                      std::tuple{&Check6, "Check6", "EOD Margin for CM"},
                                      std::tuple{&Check7, "Check7", "Include EPI Bal"},
                                      std::tuple{&Check1, "Check1", "Delete Posting"}}) {
        *box = named(new QCheckBox(QLatin1String(caption)), name);
        checks->addWidget(*box, i / 4, i % 4);
        ++i;
    }
    top->addLayout(checks);
    Grid1 = kit::addGrid(top);
    kit::addButtonRow(top, {{Command3, "Show", "Command3"},
                            {Command1, "Export", "Command1"},
                            {Command4, "Posting", "Command4"},
                            {Command5, "&Exit(Esc)", "Command5"}});
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    kit::onLeave(Text1, [this] { kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); }); });
    connect(Command3, &QPushButton::clicked, this, &PEAKSHORT_PEN::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &PEAKSHORT_PEN::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &PEAKSHORT_PEN::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &PEAKSHORT_PEN::Command5_Click);
    connect(penMst, &QAction::triggered, this, &PEAKSHORT_PEN::pen_mst_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(1000, 600);
    kit::guarded(session_, [this] { Form_Load(); });
}

void PEAKSHORT_PEN::Form_Load()
{
    Combo3->setCurrentText(QStringLiteral("NSE"));
    ensurePenaltyTables(session_);
    loadPenaltySettings(session_);
    // Starts on today, with its rate and post dates, as the daily run at login does.
    const QDate today = session_.today();
    Text3->setText(today.toString(QStringLiteral("dd-MM-yyyy")));
    const PenaltyDates d = penaltyDates(session_, today);
    Text9->setText(d.rateDate);
    Text1->setText(d.postDate);
}

void PEAKSHORT_PEN::Text3_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text3);
        QString text = Text3->text();
        if (!NormalizeDateText(session_, text)) return;
        const PenaltyDates d = penaltyDates(session_, ToServerDate(session_, text));
        Text9->setText(d.rateDate);
        Text1->setText(d.postDate);
    });
}

PenaltyOptions PEAKSHORT_PEN::options() const
{
    PenaltyOptions o;
    o.dateText = kit::dateText(kit::readDate(session_, *Text3, QStringLiteral("Date")));
    o.rateDateText = kit::dateText(kit::readDate(session_, *Text9, QStringLiteral("Rate Date")));
    o.threshold = Text2->text();
    o.ignoreDebit = Check2->isChecked();
    o.includeFdr = Check3->isChecked();
    o.totalMargin = Check4->isChecked();
    o.debitAll = Check5->isChecked();
    o.eodCm = Check6->isChecked();
    o.includeEpi = Check7->isChecked();
    return o;
}

void PEAKSHORT_PEN::show2() { calculatePeakShort(session_, options()); }

void PEAKSHORT_PEN::Command3_Click()
{
    kit::HeldButtons held{Command3, Command4};
    kit::guarded(session_, [this] {
        show2();
        Result rows =
            session_.db().query(peakShortListSql(session_), {{QStringLiteral("D"), ToServerDate(session_, Text3->text())}});
        kit::showRows(rows, *Grid1);
        shownDate_ = Text3->text();
    });
}

void PEAKSHORT_PEN::Command1_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text3, QStringLiteral("Date"));
        kit::requireShown(!shownDate_.isEmpty() && shownDate_ == Text3->text(),
                          QStringLiteral("Press Show for the date before exporting"));
        const auto written = exportGridFile(session_.ui(), *Grid1, peakShortExportPath(session_, shownDate_),
                                            GridFile::Excel, GridExport{}, QStringLiteral("the peak short list"));
        if (written)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *written, QStringLiteral("Message"),
                                  Icon::Information);
    });
}

void PEAKSHORT_PEN::POST()
{
    PenaltyPostOptions o;
    o.calc = options();
    o.postDateText = kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Post Date")));
    o.controlAc = Text5->text();
    o.exchange = Combo3->currentText();
    o.deletePosting = Check1->isChecked();
    postPeakShortPenalty(session_, o);
}

void PEAKSHORT_PEN::Command4_Click()
{
    const Right right = Check1->isChecked() ? Right::Delete : Right::Add;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kPeakPenaltyMenu), right)) return;
    kit::HeldButtons held{Command3, Command4};
    kit::guarded(session_, [this] { POST(); });
}

void PEAKSHORT_PEN::Command5_Click() { close(); }

// A window of its own above the main window, open after this one closes.
void PEAKSHORT_PEN::pen_mst_Click() { openPenaltyMaster(session_, parentWidget()); }

QWidget* openPeakShortPenalty(Session& session, QWidget* parent)
{
    static QPointer<PEAKSHORT_PEN> open;
    return kit::openImportOnce(session, parent, QString::fromLatin1(kPeakPenaltyMenu), open);
}

}  // namespace tamvex::peak
