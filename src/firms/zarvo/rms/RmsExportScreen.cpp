#include "firms/zarvo/rms/RmsExportScreen.h"

#include <QApplication>
#include <QCheckBox>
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
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/rms/RmsExport.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

const char* const zarvo::rms::kRmsExportMenu = "rmsexp";

RMS_eXPORT::RMS_eXPORT(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    kit::screenWindow(this, "RMS_eXPORT", QStringLiteral("RMS Export"));
    Option1 = named(new QRadioButton(QStringLiteral("Stock")), "Option1");
    Option3 = named(new QRadioButton(QStringLiteral("STOCK1")), "Option3");
    Option2 = named(new QRadioButton(QStringLiteral("Depost")), "Option2");
    Option1->setChecked(true);
    Check1 = named(new QCheckBox(QStringLiteral("No ELM Var")), "Check1");
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMaxLength(10);
    selectAllOnFocus(Text4);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setVisible(false);
    Command3 = screenButton(QStringLiteral("Export"), "Command3");
    Command4 = screenButton(QStringLiteral("Exit"), "Command4");

    auto* top = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Export Report"));
    auto* fl = new QVBoxLayout(frame);
    auto* types = new QGroupBox(QStringLiteral("Type"));
    auto* tl = new QHBoxLayout(types);
    for (QRadioButton* o : {Option1, Option3, Option2}) tl->addWidget(o);
    fl->addWidget(types);
    auto* g = new QGridLayout;
    g->addWidget(Check1, 0, 0, 1, 2);
    kit::addCaptioned(g, 1, 0, "Rate Date", Text4);
    fl->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    fl->addLayout(buttons);
    top->addWidget(frame);
    top->addWidget(Text1);
    resize(420, 220);

    connect(Command3, &QPushButton::clicked, this, &RMS_eXPORT::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &RMS_eXPORT::Command4_Click);
    kit::onLeave(Text4, [this] { ValidateDateTextBox(session_, *Text4); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
    Text4->setFocus();
}

void RMS_eXPORT::Form_Load() { Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy"))); }

void RMS_eXPORT::Command3_Click()
{
    // An empty Rate Date is named by the export itself.
    if (!kit::guarded(session_, [this] { kit::readOptionalDate(session_, *Text4, QStringLiteral("Rate Date")); })) return;
    zarvo::rms::RmsExportOptions o;
    o.type = Option1->isChecked() ? zarvo::rms::RmsFile::Stock
             : Option3->isChecked() ? zarvo::rms::RmsFile::Stock1
                                    : zarvo::rms::RmsFile::Deposit;
    o.noElmVar = Check1->isChecked();
    o.holdingDate = kit::boxDate(Text1->text());
    o.rateDate = Text4->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The cursor returns before the message of the run.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        zarvo::rms::exportRmsFile(session_, o);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void RMS_eXPORT::Command4_Click() { close(); }

QWidget* zarvo::rms::openRmsExport(Session& session, QWidget* parent)
{
    static QPointer<RMS_eXPORT> open;
    return kit::openOnce(session, parent, kRmsExportMenu, open);
}

}  // namespace tamvex
