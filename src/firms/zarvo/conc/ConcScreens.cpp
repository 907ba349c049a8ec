#include "firms/zarvo/conc/ConcScreens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/conc/ConcMargin.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kConcImpMenu = "concimppost";

namespace zarvo::conc::screen {
namespace {

QString menuKey() { return QString::fromLatin1(kConcImpMenu); }

// What Import and Posting check first: the button still enabled, the right to add (to delete
// with `del`), a trade date.
bool mayRun(Session& session, const QPushButton* button, bool del, QLineEdit* tradeDate)
{
    if (!button->isEnabled()) return false;
    if (!kit::allowedToImport(session, menuKey(), del ? Right::Delete : Right::Add)) return false;
    if (tradeDate->text().isEmpty()) {
        session.ui().message(QStringLiteral("Trade Date Missing"), QStringLiteral("Validate"), Icon::Information);
        tradeDate->setFocus();
        return false;
    }
    return true;
}

}  // namespace
}  // namespace zarvo::conc::screen

Conc_Imp::Conc_Imp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Conc_Imp", QStringLiteral("Comc Imp/Post"));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItem(QStringLiteral("MCX"));
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({QStringLiteral("CONC"), QStringLiteral("CONC_CLI")});
    Combo3->setCurrentText(QStringLiteral("CONC_CLI"));
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("ACTUAL"), QStringLiteral("SHORT")});
    Combo2->setCurrentText(QStringLiteral("SHORT"));
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    Text6 = kit::dateBox(session_, "Text6", false, 0);
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Text4->setReadOnly(true);
    Text5 = named(new QLineEdit, "Text5");
    upperCaseInput(Text5);
    Check1 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check1");
    Command2 = screenButton(QStringLiteral("..."), "Command2");

    auto* g = new QGridLayout;
    int row = 0;
    const auto line = [&](const char* label, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(QLatin1String(label)), row, 0);
        g->addWidget(w, row, 1);
        if (extra) g->addWidget(extra, row, 2);
        ++row;
    };
    line("Exchange", Combo1);
    line("File Type", Combo3);
    line("Import Basis", Combo2);
    line("Date", Text1);
    line("File Name", Text3, Command2);
    line("Records", Text4);
    line("Posting Date", Text2);
    line("ControlAC", Text5);
    line("Reverse Date", Text6);
    g->addWidget(Check1, row++, 1);
    g->setColumnStretch(1, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command3, "Import(F9)", "Command3"},
                              {Command4, "Posting", "Command4"},
                              {Command5, "&Exit(Esc)", "Command5"}});
    top->addLayout(buttons);
    top->addStretch();
    resize(640, 420);

    connect(Command2, &QPushButton::clicked, this, &Conc_Imp::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Conc_Imp::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Conc_Imp::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Conc_Imp::Command5_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text6, [this] { Text6_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });

    Text5->setText(QStringLiteral("CONMARG"));
    kit::guarded(session_, [this] { Text5->setText(zarvo::conc::concControlAccount(session_, Combo1->currentText())); });
}

bool Conc_Imp::checkDate(QLineEdit* box)
{
    QString text = box->text();
    if (NormalizeDateText(session_, text)) {
        box->setText(text);
        return true;
    }
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    box->setFocus();
    return false;
}

void Conc_Imp::Text1_LostFocus()
{
    if (Text1->text().isEmpty() || !checkDate(Text1)) return;
    Text2->setText(Text1->text());
    kit::guarded(session_, [this] { Text6->setText(PreviousWorkingDay(session_, zarvo::boxDate(Text1), 1)); });
}

void Conc_Imp::Text2_LostFocus()
{
    if (Text2->text().isEmpty() || !checkDate(Text2)) return;
    kit::guarded(session_, [this] { Text6->setText(PreviousWorkingDay(session_, zarvo::boxDate(Text2), 1)); });
}

void Conc_Imp::Text6_LostFocus()
{
    if (!Text6->text().isEmpty()) checkDate(Text6);
}

void Conc_Imp::Command2_Click() { kit::pickImportFile(session_, Text3); }

void Conc_Imp::Command3_Click()
{
    const bool del = Check1->isChecked();
    if (!zarvo::conc::screen::mayRun(session_, Command3, del, Text1)) return;
    if (!kit::guarded(session_, [this] { kit::readDate(session_, *Text1, QStringLiteral("Trade Date")); })) return;
    if (!del && (Text3->text().isEmpty() || !QFileInfo(Text3->text()).isFile())) {
        session_.ui().message(QStringLiteral("Missing or Invalid File!"), QStringLiteral("Validate"), Icon::Information);
        return Text3->setFocus();
    }
    kit::HeldButtons held{Command3, Command4};
    kit::guarded(session_, [&] {
        zarvo::conc::ConcImportOptions o;
        o.exchange = Combo1->currentText().trimmed().toUpper();
        o.fileType = Combo3->currentText();
        o.basis = Combo2->currentText();
        o.date = zarvo::boxDate(Text1);
        o.path = Text3->text();
        o.deleteImport = del;
        const zarvo::conc::ConcOutcome out = zarvo::conc::importConc(session_, o, [this](qint64 n) {
            Text4->setText(QString::number(n));
            QApplication::processEvents();
        });
        zarvo::tellOutcome(session_, out);
    });
}

void Conc_Imp::Command4_Click()
{
    const bool del = Check1->isChecked();
    if (!zarvo::conc::screen::mayRun(session_, Command4, del, Text1)) return;
    const bool read = kit::guarded(session_, [this] {
        kit::readDate(session_, *Text1, QStringLiteral("Trade Date"));
        kit::readDate(session_, *Text2, QStringLiteral("Posting Date"));
        kit::readDate(session_, *Text6, QStringLiteral("Reverse Date"));
    });
    if (!read) return;
    if (Text5->text().trimmed().isEmpty()) {
        session_.ui().message(QStringLiteral("ControlAC is Missing"), QStringLiteral("Validate"), Icon::Information);
        return Text5->setFocus();
    }
    kit::HeldButtons held{Command3, Command4};
    kit::guarded(session_, [&] {
        zarvo::conc::ConcPostOptions o;
        o.exchange = Combo1->currentText().trimmed().toUpper();
        o.date = zarvo::boxDate(Text1);
        o.postingDate = zarvo::boxDate(Text2);
        o.reverseDate = zarvo::boxDate(Text6);
        o.controlAccount = Text5->text().trimmed().toUpper();
        o.deletePosting = del;
        zarvo::tellOutcome(session_, zarvo::conc::postConc(session_, o));
    });
}

void Conc_Imp::Command5_Click() { close(); }

QWidget* openConcImp(Session& session, QWidget* parent)
{
    return kit::openNew<Conc_Imp>(session, parent, zarvo::conc::screen::menuKey());
}

}  // namespace tamvex
