#include "exchange_files/mcx/NmassComScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFrame.h"
#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/NewFiles.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::mcx {

const char* const kNmassComMenu = "N_COMM";

namespace {

QString menuKey() { return QString::fromLatin1(kNmassComMenu); }

void fitColumns(ReportGrid& grid)
{
    grid.autoFitColumns(1, grid.cols() - 1);
    grid.refresh();
}

}  // namespace

NMASS_COM::NMASS_COM(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "NMASS_COM", QStringLiteral("NMASS COMM"));
    auto box = [](const char* name) {
        auto* e = named(new QLineEdit, name);
        enterAsTab(e);
        return e;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text15 = box("Text15");
    Text14 = box("Text14");
    Text18 = box("Text18");
    Check1 = named(new QCheckBox(QStringLiteral("UPPER SIDE")), "Check1");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("D"), QStringLiteral("U"), QStringLiteral("BOTH")});
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItem(QStringLiteral("MCX"));
    Command14 = screenButton(QStringLiteral("..."), "Command14");
    Command17 = screenButton(QStringLiteral("..."), "Command17");
    Command13 = screenButton(QStringLiteral("Import"), "Command13");

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    kit::addCaptioned(g, 0, 2, "PRO Client", Text2);
    g->addWidget(Check1, 0, 4);
    auto* exportFrame = named(new QGroupBox(QStringLiteral("Export")), "Frame2");
    (new QHBoxLayout(exportFrame))->addWidget(Combo1);
    g->addWidget(exportFrame, 0, 5);
    top->addLayout(g);

    auto* files = named(new QGroupBox(QStringLiteral("CASH-NON CASH Files")), "Frame1");
    auto* f = new QGridLayout(files);
    kit::addCaptioned(f, 0, 0, "Date", Text15);
    kit::addCaptioned(f, 0, 2, "Segment", Combo3);
    f->addWidget(new QLabel(QStringLiteral("MCX Peak")), 1, 0);
    f->addWidget(Text14, 1, 1, 1, 3);
    f->addWidget(Command14, 1, 4);
    f->addWidget(new QLabel(QStringLiteral("MCX Mrg")), 2, 0);
    f->addWidget(Text18, 2, 1, 1, 3);
    f->addWidget(Command17, 2, 4);
    f->addWidget(Command13, 3, 4);
    f->setColumnStretch(1, 1);
    top->addWidget(files);

    Grid1 = kit::addGrid(top);
    kit::addButtonRow(top, {{Command1, "Calc", "Command1"},
                            {Command2, "Show", "Command2"},
                            {Command7, "Show(Format)", "Command7"},
                            {Command8, "Exp(Format)", "Command8"},
                            {Command6, "E&xport ", "Command6"},
                            {Command4, "Exit(Esc)", "Command4"}});

    for (QLineEdit* dateBox : {Text1, Text15})
        kit::onLeave(dateBox, [this, dateBox] {
            kit::guarded(session_, [this, dateBox] { ValidateDateTextBox(session_, *dateBox); });
        });
    connect(Command14, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text14); });
    connect(Command17, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text18); });
    connect(Command13, &QPushButton::clicked, this, &NMASS_COM::Command13_Click);
    connect(Command1, &QPushButton::clicked, this, &NMASS_COM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NMASS_COM::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &NMASS_COM::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &NMASS_COM::Command8_Click);
    connect(Command6, &QPushButton::clicked, this, &NMASS_COM::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &NMASS_COM::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(980, 620);
    kit::guarded(session_, [this] { Form_Load(); });
}

void NMASS_COM::Form_Load()
{
    ensureParaOptions(session_);
    const auto para = session_.db().first(
        QStringLiteral("SELECT NVL(INCL_COM, 'N'), PRO_CLIENT, NVL(CLIENT_POSTINGDATE, 'Y') FROM %1 LIMIT 1")
            .arg(session_.table(QStringLiteral("PARA"))));
    if (para) {
        session_.gInclCom = para->text(0);
        Text2->setText(para->text(1));
        session_.gClientPostingDate = para->text(2);
    }
    Combo1->setCurrentText(QStringLiteral("BOTH"));
    ownCode_ = ownAccountCode(session_);
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    // The files of the day too: the date, and the day's files where the samples folder has them.
    Text15->setText(Text1->text());
    const QDir samples(QDir(kit::importDialogFolder(session_)).filePath(QStringLiteral("mcx_collateral")));
    const QString day = session_.today().toString(QStringLiteral("ddMMyyyy"));
    for (const auto& [box, name] : {std::pair{Text14, QStringLiteral("MCX_CASH_NONCASH_%1.csv")}, {Text18, QStringLiteral("MCX_MRG_%1.csv")}})
        if (const QString path = samples.filePath(name.arg(day)); QFileInfo::exists(path)) box->setText(QDir::toNativeSeparators(path));
}

bool NMASS_COM::workingDate(QDate& date)
{
    date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    return true;
}

UpDownOptions NMASS_COM::upDown(const QDate& date) const
{
    return {date, Text2->text(), Check1->isChecked(), Combo1->currentText()};
}

void NMASS_COM::Command13_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command13, Command1};
    kit::guarded(session_, [this] {
        const QDate day = kit::readDate(session_, *Text15, QStringLiteral("Date"));
        if (Text14->text().trimmed().isEmpty() && Text18->text().trimmed().isEmpty()) {
            Text14->setFocus();
            throw kit::Refusal(QStringLiteral("MCX Peak and MCX Mrg are empty: nothing was imported"));
        }
        const McxImport in{day, Combo3->currentText(), ownCode_};
        bool stored = false, stopped = false;
        QStringList counts;
        const auto run = [&](QLineEdit* path, bool collateral) {
            if (path->text().isEmpty()) return;
            try {
                qint64 read = 0;
                const qint64 n = collateral ? importMcxCollateral(session_, in, path->text(), &read)
                                            : importMcxMargin(session_, in, path->text(), &read);
                if (n < 0) path->setFocus();
                if (n > 0) {
                    stored = true;
                    counts << QStringLiteral("%1: %2").arg(QFileInfo(path->text()).fileName(), kit::countsText(read, n));
                } else {
                    stopped = true;
                }
            } catch (const kit::ImportError& e) {
                session_.ui().message(e.text(), QStringLiteral("Validate"), Icon::Information);
                path->setFocus();
                stopped = true;
            }
        };
        run(Text14, true);
        run(Text18, false);
        if (stored && !stopped)
            session_.ui().message(QStringLiteral("%1 (%2)").arg(kit::importedText(), counts.join(QStringLiteral("; "))),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void NMASS_COM::Command1_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command13, Command1};
    kit::guarded(session_, [this] {
        QDate date;
        if (!workingDate(date)) return;
        if (calcCommCollateral(session_, date)) session_.ui().message(QStringLiteral("Done "), QStringLiteral("Message"), Icon::Information);
    });
}

void NMASS_COM::Command2_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        QDate date;
        if (!workingDate(date) || !buildCommFinal(session_, date)) return;
        Grid1->setAutoRedraw(false);
        FillGridFromRecordset(session_.db(), finalRowsSql(session_), {{QStringLiteral("D"), date}}, *Grid1);
        Grid1->setAutoRedraw(true);
        fitColumns(*Grid1);
    });
}

void NMASS_COM::Command7_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        QDate date;
        if (!workingDate(date)) return;
        const std::vector<UpDownLine> lines = upDownList(session_, upDown(date));
        const QStringList heads = upDownColumns();
        Grid1->setAutoRedraw(false);
        Grid1->setRows(1);
        Grid1->setCols(int(heads.size()) + 1);
        Grid1->setFixedRows(1);
        Grid1->setRows(int(lines.size()) + 1);
        for (int c = 0; c < heads.size(); ++c) Grid1->setCellText(0, c + 1, heads[c]);
        Grid1->setColumnNumeric(8, true);
        Grid1->setColumnAlignment(8, Qt::AlignRight | Qt::AlignVCenter);
        int row = 1;
        for (const UpDownLine& l : lines) {
            const QStringList cells{l.wdate, l.segment, l.cmid, l.tmcode, l.cpcode, l.clcode, l.actype,
                                    amountText(l.paise / 100.0), l.action};
            for (int c = 0; c < cells.size(); ++c) Grid1->setCellText(row, c + 1, cells[c]);
            ++row;
        }
        Grid1->setAutoRedraw(true);
        fitColumns(*Grid1);
    });
}

void NMASS_COM::Command8_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        QDate date;
        if (!workingDate(date)) return;
        const QString path = exportMcxAllocation(session_, upDown(date));
        if (path.isEmpty()) return;
        session_.ui().message(QStringLiteral("Successfully ExPorted :") + QDir::toNativeSeparators(path), QStringLiteral("Message"),
                              Icon::Information);
    });
}

void NMASS_COM::Command6_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        QDate date;
        if (!workingDate(date)) return;
        makePrivateFolder(session_.programFolder());
        // A name of its own: the client EOD screen's workbook is Margin_<date>.xlsx.
        const QString path = QDir(session_.programFolder())
                                 .filePath(QStringLiteral("NMASS_Margin_") + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xls"));
        const auto written = exportGridFile(session_.ui(), *Grid1, path, GridFile::Excel, {.cells = GridExport::Cells::Stored},
                                            QStringLiteral("NMASS COMM"));
        if (written)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(*written),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void NMASS_COM::Command4_Click() { close(); }

QWidget* openNmassCom(Session& session, QWidget* parent)
{
    static QPointer<NMASS_COM> open;
    return kit::openImportOnce(session, parent, menuKey(), open);
}

}  // namespace tamvex::mcx
