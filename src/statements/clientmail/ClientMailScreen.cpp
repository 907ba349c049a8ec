#include "statements/clientmail/ClientMailScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/ProgramSettings.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::statements::clientmail {

const char* const kEmailMenu = "email_bre";

namespace {
const char* const kHeadings[] = {"Email ID", "ClientId", "Name ", "Bal", "Bank", "MobileNo", "FLAG"};
}

FrmEmail_brenik::FrmEmail_brenik(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("FrmEmail_brenik"));
    setWindowTitle(QStringLiteral("Email"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit(QStringLiteral("DATE,CODE,NAME,AMT,AMT,BANK/REFNO(.CSV WITH HEADER)")), "Text1");
    Command3 = named(new QPushButton(QStringLiteral("<>")), "Command3");
    Command1 = named(new QPushButton(QStringLiteral("Import")), "Command1");
    Text2 = named(new QLineEdit, "Text2");
    Command7 = named(new QPushButton(QStringLiteral("<>")), "Command7");
    Text4 = named(new QLineEdit(QStringLiteral("QUATERLY SETTLEMENT")), "Text4");
    TXTDATE = named(new QLineEdit, "TXTDATE");
    txtdocdate = named(new QLineEdit, "txtdocdate");
    for (QLineEdit* b : {TXTDATE, txtdocdate}) b->setMaxLength(10);
    txtbody = named(new QPlainTextEdit, "txtbody");
    txtapi = named(new QPlainTextEdit, "txtapi");
    for (QPlainTextEdit* e : {txtbody, txtapi}) e->setMaximumHeight(90);
    Command11 = named(new QPushButton(QStringLiteral("Save Body")), "Command11");
    Command10 = named(new QPushButton(QStringLiteral("Save API")), "Command10");
    txttid = named(new QLineEdit, "txttid");
    lbltid = named(new QLabel(QStringLiteral("TID")), "lbltid");
    Check1 = named(new QCheckBox(QStringLiteral(" quarterly settlement.")), "Check1");
    chksmtp = named(new QCheckBox(QStringLiteral("SMTP")), "chksmtp");
    Command6 = named(new QPushButton(QStringLiteral("Mail")), "Command6");
    Command8 = named(new QPushButton(QStringLiteral("Send SMS")), "Command8");
    Command9 = named(new QPushButton(QStringLiteral("Select All")), "Command9");
    Command2 = named(new QPushButton(QStringLiteral("EXIT")), "Command2");
    txtfinalapi = named(new QLineEdit, "txtfinalapi");
    txtfinalapi->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 3);
    g->addWidget(Command3, 0, 4);
    g->addWidget(Command1, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Attach")), 1, 0);
    g->addWidget(Text2, 1, 1, 1, 3);
    g->addWidget(Command7, 1, 4);
    kit::addCaptioned(g, 2, 0, "Sub", Text4);
    kit::addCaptioned(g, 2, 2, "Send DATE", TXTDATE);
    kit::addCaptioned(g, 2, 4, "Doc DATE", txtdocdate);
    g->addWidget(new QLabel(QStringLiteral("Email/SMS    body")), 3, 0);
    g->addWidget(txtbody, 3, 1, 1, 4);
    g->addWidget(Command11, 3, 5);
    g->addWidget(named(new QLabel(QStringLiteral("~code~,~email~,~name~,~bal~,~bank/REFNO~")), "Label10"), 4, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("API")), 5, 0);
    g->addWidget(txtapi, 5, 1, 1, 4);
    g->addWidget(Command10, 5, 5);
    g->addWidget(Check1, 6, 0, 1, 2);
    g->addWidget(lbltid, 6, 2);
    g->addWidget(txttid, 6, 3);
    g->addWidget(chksmtp, 6, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command6, Command8, Command9, Command2}) buttons->addWidget(b);
    g->addLayout(buttons, 7, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Final API")), 8, 0);
    g->addWidget(txtfinalapi, 8, 1, 1, 5);
    top->addLayout(g);
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(8);
    Grid1->setRows(1);
    Grid1->setChoicesOnly(true);  // the clients of a mailing run
    for (int c = 0; c < 7; ++c) Grid1->setCellText(0, c + 1, QString::fromLatin1(kHeadings[c]));
    for (int c : {1, 3, 5}) Grid1->setColumnWidthChars(c, 28);
    top->addWidget(Grid1, 1);
    lbltid->hide();
    txttid->hide();
    kit::onLeave(TXTDATE, [this] { ValidateDateTextBox(session_, *TXTDATE); });
    kit::onLeave(txtdocdate, [this] { ValidateDateTextBox(session_, *txtdocdate); });
    connect(Command1, &QPushButton::clicked, this, &FrmEmail_brenik::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmEmail_brenik::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmEmail_brenik::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &FrmEmail_brenik::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &FrmEmail_brenik::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &FrmEmail_brenik::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &FrmEmail_brenik::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &FrmEmail_brenik::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &FrmEmail_brenik::Command11_Click);
    connect(Check1, &QCheckBox::clicked, this, &FrmEmail_brenik::Check1_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1300, 850);
    const QString today = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    TXTDATE->setText(today);
    txtdocdate->setText(today);
    kit::guarded(session_, [this] {
        txttid->setText(ProgramSettings::load(session_).value(setting::kQuarterlySmsTid));
        INIT();
    });
}

void FrmEmail_brenik::INIT()
{
    ensureMailTables(session_);
    txtapi->setPlainText(loadTemplate(session_, Template::Api));
    txtbody->setPlainText(loadTemplate(session_, Template::Body));
}

QDate FrmEmail_brenik::boxDate(QLineEdit* box) const
{
    return kit::readDate(session_, *box, box == TXTDATE ? QStringLiteral("Send DATE") : QStringLiteral("Doc DATE"));
}

void FrmEmail_brenik::ShowSettofFile()
{
    const std::vector<MailRow> rows = settofRows(session_, boxDate(TXTDATE));
    Grid1->setRows(1);
    Grid1->setRows(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        const MailRow& m = rows[i];
        const QString cells[] = {m.email, m.code, m.name, m.bal, m.bank, m.mobile, QStringLiteral("0")};
        for (int c = 0; c < 7; ++c) Grid1->setCellText(r, c + 1, cells[c]);
    }
}

std::vector<MailRow> FrmEmail_brenik::gridRows() const
{
    std::vector<MailRow> rows;
    for (int r = 1; r < Grid1->rows(); ++r)
        rows.push_back({Grid1->cellText(r, 1), Grid1->cellText(r, 2), Grid1->cellText(r, 3), Grid1->cellText(r, 4),
                        Grid1->cellText(r, 5), Grid1->cellText(r, 6), Grid1->cellText(r, 7)});
    return rows;
}

void FrmEmail_brenik::Command1_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kEmailMenu), Right::Add)) return;
    kit::HeldButtons held{Command1, Command6, Command8};
    kit::guarded(session_, [this] {
        const BalanceImport b = importSettofFile(session_, Text1->text().trimmed(), boxDate(TXTDATE), txtdocdate->text());
        txtdocdate->setText(b.docDate);
        ShowSettofFile();
        // Lines passed over for want of a client code are said.
        if (b.done && b.skipped > 0)
            session_.ui().message(QStringLiteral("Balance file imported") + kit::storedCountText(b),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void FrmEmail_brenik::Command2_Click() { close(); }

void FrmEmail_brenik::Command3_Click() { kit::pickImportFile(session_, Text1); }

void FrmEmail_brenik::Command7_Click()
{
    const QString path = session_.ui().openFile({}, Text2->text().trimmed());
    if (!path.isEmpty()) Text2->setText(path);
}

void FrmEmail_brenik::Command6_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kEmailMenu), Right::Add)) return;
    kit::HeldButtons held{Command1, Command6, Command8};
    kit::guarded(session_, [this] {
        MailRunOptions o;
        o.rows = gridRows();
        o.body = txtbody->toPlainText();
        o.subject = Text4->text();
        o.attach = Text2->text().trimmed();
        o.docDate = boxDate(txtdocdate);
        o.smtp = chksmtp->isChecked();
        runClientMails(session_, o);
    });
}

void FrmEmail_brenik::Command8_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kEmailMenu), Right::Add)) return;
    kit::HeldButtons held{Command1, Command6, Command8};
    kit::guarded(session_, [this] {
        SmsRunOptions o;
        o.rows = gridRows();
        o.body = txtbody->toPlainText();
        o.urlTemplate = txtapi->toPlainText();
        o.tid = txttid->text().trimmed();
        o.subject = Text4->text();
        o.sendDateText = kit::dateText(boxDate(TXTDATE));
        o.docDate = boxDate(txtdocdate);
        o.quarterly = Check1->isChecked();
        o.requesting = [this](const QString& url) { txtfinalapi->setText(url); };
        o.sentRow = [this](size_t i) {
            const int r = int(i) + 1;
            Grid1->setRowHeading(r, QStringLiteral("OK"));
            Grid1->setRowBackground(r, QColor(210, 240, 210));
        };
        if (o.quarterly) txtbody->setPlainText(quarterlyText(o.sendDateText));
        runClientSms(session_, o);
    });
}

void FrmEmail_brenik::Command9_Click()
{
    for (int r = 1; r < Grid1->rows(); ++r)
        Grid1->setCellText(r, 7, Grid1->cellText(r, 7) == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmEmail_brenik::Command10_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kEmailMenu), Right::Edit)) return;
    kit::guarded(session_, [this] {
        saveTemplate(session_, Template::Api, txtapi->toPlainText());
        txtapi->setPlainText(loadTemplate(session_, Template::Api));
        session_.ui().message(QStringLiteral("Saved"));
    });
}

void FrmEmail_brenik::Command11_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kEmailMenu), Right::Edit)) return;
    kit::guarded(session_, [this] {
        saveTemplate(session_, Template::Body, txtbody->toPlainText());
        session_.ui().message(QStringLiteral("Saved"));
    });
}

void FrmEmail_brenik::Check1_Click()
{
    const bool on = Check1->isChecked();
    lbltid->setVisible(on);
    txttid->setVisible(on);
    if (on) txtbody->setPlainText(quarterlyText(TXTDATE->text()));
}

QWidget* openFrmEmailBrenik(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kEmailMenu), Right::View)) return nullptr;
    return new FrmEmail_brenik(session, parent);
}

}  // namespace tamvex::statements::clientmail
