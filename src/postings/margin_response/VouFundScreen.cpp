#include "postings/margin_response/VouFundScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"
#include "postings/margin_response/MarginResponse.h"

namespace tamvex {

const char* const kVouFundMenu = "vou_fund";

namespace {

QString vouMenuKey() { return QString::fromLatin1(kVouFundMenu); }

QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

}  // namespace

Vou_Fund::Vou_Fund(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Vou_Fund", QStringLiteral("Vou Fund"));
    Text1 = postings_ui::fieldBox("Text1", 10);
    Text3 = postings_ui::upperFieldBox("Text3", 15);
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    for (QLineEdit* b : {Text5, Text6}) b->setReadOnly(true);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("NFO"), QStringLiteral("BSE")});
    Check3 = named(new QCheckBox(QStringLiteral("Client Deposit")), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Bank Mand Y/N")), "Check4");
    // The deposit side of the mandatory accounts: what the bank is asked for first.
    Check3->setChecked(true);
    Check4->setChecked(true);
    Text4 = named(new QLineEdit, "Text4");
    Command2 = screenButton(QStringLiteral("..."), "Command2");
    Command1 = screenButton(QStringLiteral("Import(F9)"), "Command1");
    Command1->setShortcut(QKeySequence(Qt::Key_F9));
    Check1 = named(new QCheckBox(QStringLiteral("Post")), "Check1");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date Range", Text1);
    kit::addCaptioned(g, 0, 2, "SETTNO", Text3);
    g->addWidget(Text5, 0, 4);
    g->addWidget(Text6, 0, 5);
    kit::addCaptioned(g, 1, 0, "Exch", Combo2);
    g->addWidget(Check3, 1, 2);
    g->addWidget(Check4, 1, 3);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons,
                    {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command3, "Export(F7)", "Command3"}});
    Command3->setShortcut(QKeySequence(Qt::Key_F7));
    top->addLayout(buttons);
    auto* frame = new QGroupBox(QStringLiteral("Response"));
    auto* f = new QHBoxLayout(frame);
    f->addWidget(new QLabel(QStringLiteral("Response File Imp")));
    f->addWidget(Text4, 1);
    f->addWidget(Command2);
    f->addWidget(Command1);
    f->addWidget(Check1);
    f->addWidget(Command4);
    top->addWidget(frame);
    Grid2 = kit::addGrid(top, "Grid2");
    resize(1000, 600);

    connect(Command1, &QPushButton::clicked, this, &Vou_Fund::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vou_Fund::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Vou_Fund::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Vou_Fund::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Vou_Fund::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Vou_Fund::Command6_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Text1->setText(dayText(session_.today()));
    Form_Load();
    Text1->setFocus();
}

void Vou_Fund::Form_Load()
{
    kit::guarded(session_, [this] {
        mresp::ensureMarginTables(session_);
        Combo2->setCurrentText(QStringLiteral("NFO"));
        LoadSeparateDatabases(session_);
    });
}

Vou_Fund::Boxes Vou_Fund::boxes() const { return {Text1->text(), Check3->isChecked(), Check4->isChecked()}; }

void Vou_Fund::Text1_LostFocus()
{
    if (Text1->text().isEmpty()) return;
    ValidateDateTextBox(session_, *Text1);
    QString text = Text1->text();
    if (!NormalizeDateText(session_, text)) return;
    kit::guarded(session_, [this, text] {
        const std::optional<mresp::Settlement> s =
            mresp::settlementOfDate(session_, ToServerDate(session_, text), Combo2->currentText());
        Text3->setText(s ? s->settNo : QString());
        Text5->setText(s ? s->nseSettNo : QString());
        Text6->setText(s ? dayText(s->payinDate) : QString());
    });
}

void Vou_Fund::Text3_LostFocus()
{
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        const std::optional<mresp::Settlement> s = mresp::settlementOfNumber(session_, Text3->text());
        if (!s) return;
        Text1->setText(dayText(s->periodFrom));
        Text5->setText(s->nseSettNo);
        Text6->setText(dayText(s->payinDate));
    });
}

void Vou_Fund::Command2_Click() { kit::pickImportFile(session_, Text4); }

void Vou_Fund::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!kit::allowedToImport(session_, vouMenuKey(), Right::Add)) return;
    kit::guarded(session_, [this] {
        kit::HeldButtons held{Command1, Command3};
        mresp::ImportOutcome out;
        try {
            BusyCursor busy(session_.ui());
            out = mresp::importResponses(
                session_, {Text4->text(), Check3->isChecked() ? mresp::Side::Deposit : mresp::Side::Release, Check1->isChecked()});
        } catch (const mresp::ResponseError& e) {
            // Nothing of the import or its posting is kept.
            return session_.ui().message(e.text());
        }
        session_.ui().message(out.message, out.title, Icon::Information);
        if (out.focusPath) Text4->setFocus();
    });
}

void Vou_Fund::Command5_Click()
{
    kit::guarded(session_, [this] {
        // An empty date lists the pending vouchers of every date.
        const QDate date = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        const Boxes b = boxes();
        {
            BusyCursor busy(session_.ui());
            Result rs = mresp::pendingVouchers(session_, date, b.deposit ? mresp::Side::Deposit : mresp::Side::Release, b.bankMand);
            FillGridFromRecordset(rs, *Grid2);
        }
        shown_ = b;
    });
}

void Vou_Fund::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        kit::requireShown(!shown_ || *shown_ == boxes(), kit::boxesChangedText());
        const QString what = QStringLiteral("the pending vouchers (press Show first)");
        if (!shown_ || Grid2->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        const QString path = safeFilePath(session_.programFolder(), QStringLiteral("RESPONSE_DATA.csv"));
        const std::optional<QString> wrote = exportGridFile(session_.ui(), *Grid2, path, GridFile::Csv, GridExport{}, what);
        if (wrote)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *wrote, QStringLiteral("Message"),
                                  Icon::Information);
    });
}

void Vou_Fund::Command3_Click()
{
    if (!Command3->isEnabled()) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        const mresp::Side side = Check3->isChecked() ? mresp::Side::Deposit : mresp::Side::Release;
        std::optional<mresp::InstructionFile> file;
        {
            BusyCursor busy(session_.ui());
            file = mresp::buildInstructionFile(session_, date, side);
        }
        if (!file) return;
        mresp::writeInstructionFile(session_, *file);
        session_.ui().message(QStringLiteral("Detail File : ") + file->fileName + QStringLiteral(" Created Successfully"));
        if (!file->negative.isEmpty())
            session_.ui().message(QStringLiteral("The answers waiting to be posted exceed the vouchers of %1: the file holds a"
                                                 " negative amount for them.")
                                      .arg(file->negative.join(QStringLiteral(", "))),
                                  QStringLiteral("Validate"), Icon::Information);
    });
}

void Vou_Fund::Command4_Click() { close(); }

QWidget* openVouFund(Session& session, QWidget* parent)
{
    return kit::openNew<Vou_Fund>(session, parent, kVouFundMenu);
}

}  // namespace tamvex
