#include "margin/posting/MarginPostingScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "margin/posting/AsmPosting.h"
#include "margin/posting/Mg02Posting.h"
#include "margin/posting/OfsPosting.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

const char* const kMg02PostMenu = "mg02post";

namespace {

// Shows each client in the status box as its rows are made.
std::function<void(const QString&)> statusBox(QLineEdit* box)
{
    return [box](const QString& client) {
        if (box->text() == client) return;
        box->setText(client);
        box->repaint();
    };
}

}  // namespace

MG02POST::MG02POST(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("MG02POST"));
    setWindowTitle(QStringLiteral("Margin(MG02)  Posting"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* opts = bar->addMenu(QStringLiteral("&Options"));
    QAction* proceed = opts->addAction(QStringLiteral("Proceed"));
    proceed->setShortcut(QKeySequence(Qt::Key_F9));
    QAction* exit = opts->addAction(QStringLiteral("Exit"));
    top->setMenuBar(bar);
    auto* g = new QGridLayout;
    const char* labels[] = {"Margin Date", "Rev.Margin Date", "Posting Date", "Control A/c", "Status"};
    QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = named(new QLineEdit, QStringLiteral("Text%1").arg(i + 1).toLatin1().constData());
        g->addWidget(new QLabel(QString::fromLatin1(labels[i])), i, 0);
        g->addWidget(*boxes[i], i, 1);
    }
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) selectAllOnFocus(b);
    for (QLineEdit* d : {Text1, Text2, Text3}) d->setMaxLength(10);
    upperCaseInput(Text4);
    enterAsTab(Text4);
    Text5->setReadOnly(true);
    Check1 = named(new QCheckBox(QStringLiteral("Delete Only")), "Check1");
    g->addWidget(Check1, 3, 2);
    top->addLayout(g);
    kit::addButtonRow(top, {{Command1, "Proceed(F9)", "Command1"}, {Command2, "Exit(Esc)", "Command2"}});
    top->addWidget(ofsFrame());
    top->addWidget(asmFrame());
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    connect(Command1, &QPushButton::clicked, this, &MG02POST::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MG02POST::Command2_Click);
    connect(proceed, &QAction::triggered, this, &MG02POST::Command1_Click);
    connect(exit, &QAction::triggered, this, &MG02POST::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(620, 640);
    kit::guarded(session_, [this] { Form_Load(); });
}

MG02POST::~MG02POST() = default;

void MG02POST::Form_Load()
{
    Text1->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    Text1_LostFocus();
    Text3->setText(Text1->text());
    const auto control = session_.db().first(QStringLiteral("SELECT MG02CONTROL FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARAMETERS"))));
    Text4->setText(control ? control->text(0) : QString());

    const QDate today = GetServerDate(session_);
    for (QDateEdit* d : {DTP1, DTP2, DTP3, DTP4}) d->setDate(today);
    Db& db = session_.db();
    const QString settFile = session_.table(QStringLiteral("SETTFILE"));
    for (const Row& r : db.rows(QStringLiteral("SELECT SETTNO FROM %1 WHERE SUBSTR(SETTNO, 1, 2) IN ('NH', 'BH') ORDER BY SETTNO").arg(settFile)))
        Combo3->addItem(r.text(0));
    const auto station = db.first(QStringLiteral("SELECT STATIONCODE FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA"))));
    const QString prefix = station && station->text(0) == QLatin1String("B") ? QStringLiteral("BH") : QStringLiteral("NH");
    const auto current = db.first(QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :D AND SUBSTR(SETTNO, 1, 2) = :P ORDER BY SETTNO LIMIT 1")
                                      .arg(settFile),
                                  {{QStringLiteral("D"), today}, {QStringLiteral("P"), prefix}});
    Combo3->setCurrentIndex(-1);
    Combo3->setEditText(current ? current->text(0) : QString());
}

QGroupBox* MG02POST::ofsFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("OFS Margin Posting")), "Frame1");
    auto* g = new QGridLayout(frame);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    upperCaseInput(Combo3->lineEdit());
    QDateEdit** dates[] = {&DTP1, &DTP2, &DTP3, &DTP4};
    for (int i = 0; i < 4; ++i) {
        *dates[i] = named(new QDateEdit, QStringLiteral("DTP%1").arg(i + 1).toLatin1().constData());
        (*dates[i])->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        (*dates[i])->setCalendarPopup(true);
    }
    Text10 = named(new QLineEdit(QStringLiteral("OFSBID")), "Text10");
    upperCaseInput(Text10);
    enterAsTab(Text10);
    selectAllOnFocus(Text10);
    Text6 = named(new QLineEdit, "Text6");
    Text6->setReadOnly(true);
    Check2 = named(new QCheckBox(QStringLiteral("Delete Only")), "Check2");
    Command3 = named(new QPushButton(QStringLiteral("Proceed(F9)")), "Command3");
    kit::addCaptioned(g, 0, 0, "Exch", Combo1);
    kit::addCaptioned(g, 0, 2, "Sett No.", Combo3);
    g->addWidget(DTP3, 0, 4);
    kit::addCaptioned(g, 1, 0, "Debit Date", DTP1);
    kit::addCaptioned(g, 1, 2, "None AllotQty Credit Date", DTP2);
    kit::addCaptioned(g, 2, 0, "AllotQty Credit Date", DTP4);
    kit::addCaptioned(g, 2, 2, "Control A/c", Text10);
    g->addWidget(Check2, 2, 4);
    kit::addCaptioned(g, 3, 0, "Status", Text6);
    g->addWidget(Command3, 3, 4);
    connect(Combo3->lineEdit(), &QLineEdit::editingFinished, this, &MG02POST::Combo3_LostFocus);
    connect(Command3, &QPushButton::clicked, this, &MG02POST::Command3_Click);
    return frame;
}

QGroupBox* MG02POST::asmFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("ASM Margin Posting")), "Frame2");
    auto* g = new QGridLayout(frame);
    // No exchange is picked at first: the run asks for one.
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Combo2->setCurrentIndex(-1);
    Text11 = named(new QLineEdit, "Text11");
    Text12 = named(new QLineEdit, "Text12");
    Text7 = named(new QLineEdit, "Text7");
    Text8 = named(new QLineEdit(QStringLiteral("ASMM01")), "Text8");
    Text9 = named(new QLineEdit, "Text9");
    Text9->setReadOnly(true);
    for (QLineEdit* d : {Text11, Text12}) {
        d->setMaxLength(10);
        selectAllOnFocus(d);
    }
    upperCaseInput(Text8);
    enterAsTab(Text8);
    Check3 = named(new QCheckBox(QStringLiteral("Delete Only")), "Check3");
    Command4 = named(new QPushButton(QStringLiteral("Proceed(F9)")), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("...")), "Command5");
    kit::addCaptioned(g, 0, 0, "Exch", Combo2);
    kit::addCaptioned(g, 0, 2, "Date", Text11);
    kit::addCaptioned(g, 0, 4, "Rev Date", Text12);
    g->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    g->addWidget(Text7, 1, 1, 1, 4);
    g->addWidget(Command5, 1, 5);
    kit::addCaptioned(g, 2, 0, "Control A/c", Text8);
    g->addWidget(Check3, 2, 3);
    kit::addCaptioned(g, 3, 0, "Status", Text9);
    g->addWidget(Command4, 3, 5);
    kit::onLeave(Text11, [this] { Text11_LostFocus(); });
    kit::onLeave(Text12, [this] { ValidateDateTextBox(session_, *Text12); });
    connect(Command4, &QPushButton::clicked, this, &MG02POST::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MG02POST::Command5_Click);
    return frame;
}

void MG02POST::Text11_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text11);
        if (Text11->text().isEmpty()) {
            Text12->clear();
            return;
        }
        QString text = Text11->text();
        if (!NormalizeDateText(session_, text)) return;  // said so already
        const QDate release = margin::asmReleaseDate(session_, ToServerDate(session_, Text11->text()));
        Text12->setText(release.toString(QStringLiteral("dd-MM-yyyy")));
    });
}

void MG02POST::Command5_Click() { kit::pickImportFile(session_, Text7); }

void MG02POST::Command4_Click()
{
    if (!Command4->isEnabled()) return;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMg02PostMenu), Check3->isChecked() ? Right::Delete : Right::Add)) return;
    kit::HeldButtons held{Command4};
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text11, QStringLiteral("Date"));
        kit::readOptionalDate(session_, *Text12, QStringLiteral("Rev Date"));
        const margin::AsmPostingOptions o{Text7->text().trimmed(), Text11->text(), Text12->text(), Combo2->currentText(),
                                          Text8->text().trimmed(), Check3->isChecked(), statusBox(Text9)};
        margin::postAsmMargins(session_, o);
    });
}

void MG02POST::Combo3_LostFocus()
{
    kit::guarded(session_, [this] {
        if (Combo3->currentText().isEmpty()) return;
        Combo3->setEditText(Combo3->currentText().toUpper());
        LoadSettlementInfo(session_, Combo3->currentText());
        // An unknown settlement leaves the dates as they are.
        const std::pair<QDateEdit*, QDate> take[] = {{DTP1, session_.gSettPeriodFrom}, {DTP3, session_.gSettPeriodFrom},
                                                     {DTP2, session_.gSettPayinDate}, {DTP4, session_.gSettPayoutDate}};
        for (const auto& [picker, date] : take)
            if (date.isValid()) picker->setDate(date);
    });
}

void MG02POST::Command3_Click()
{
    if (!Command3->isEnabled()) return;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMg02PostMenu), Check2->isChecked() ? Right::Delete : Right::Add)) return;
    kit::HeldButtons held{Command3};
    kit::guarded(session_, [this] {
        const margin::OfsPostingOptions o{Combo1->currentText(), Combo3->currentText().trimmed().toUpper(), DTP3->date(), DTP1->date(),
                                          DTP2->date(),          DTP4->date(), Text10->text().trimmed(), Check2->isChecked(),
                                          statusBox(Text6)};
        margin::postOfsMargins(session_, o);
    });
}

void MG02POST::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate date = kit::boxDate(Text1->text());
        if (!date.isValid()) return;  // said so already, or empty
        const QDate previous = margin::previousMarginDate(session_, date);
        Text2->setText(previous.isValid() ? previous.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        Text3->setText(Text1->text());
    });
}

void MG02POST::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMg02PostMenu), Check1->isChecked() ? Right::Delete : Right::Add)) return;
    kit::HeldButtons held{Command1};
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Margin Date"));
        kit::readOptionalDate(session_, *Text2, QStringLiteral("Rev.Margin Date"));
        kit::readOptionalDate(session_, *Text3, QStringLiteral("Posting Date"));
        const margin::Mg02PostingOptions o{Text1->text(), Text2->text(), Text3->text(), Text4->text().trimmed(), Check1->isChecked(),
                                           statusBox(Text5)};
        margin::postMg02Margins(session_, o);
    });
}

void MG02POST::Command2_Click() { close(); }

QWidget* openMg02Post(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<MG02POST>(session, parent, kMg02PostMenu);
}

}  // namespace tamvex
