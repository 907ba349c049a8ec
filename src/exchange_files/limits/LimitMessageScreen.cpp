#include "exchange_files/limits/LimitMessageScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "exchange_files/limits/LimitMessage.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::limits {

const char* const kLimitMessageMenu = "TM_CM_EXC";

NMASS_VAND::NMASS_VAND(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "NMASS_VAND", QStringLiteral("LImit Message"));
    auto* frame = new QGroupBox(QStringLiteral("EXCESS MARGIN File"));
    auto* g = new QGridLayout(frame);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("CM"), QStringLiteral("FO"), QStringLiteral("CD"), QStringLiteral("CO")});
    Text15 = named(new QLineEdit, "Text15");
    Text15->setMaxLength(10);
    enterAsTab(Text15);
    Text14 = named(new QLineEdit, "Text14");
    Text13 = named(new QLineEdit, "Text13");
    Text13->setReadOnly(true);
    Command14 = screenButton(QStringLiteral("..."), "Command14");
    kit::addCaptioned(g, 0, 0, "Segment", Combo2);
    kit::addCaptioned(g, 1, 0, "Date", Text15);
    kit::addCaptioned(g, 2, 0, "NMASS File", Text14);
    g->addWidget(Command14, 2, 2);
    kit::addCaptioned(g, 3, 0, "Records", Text13);
    g->setColumnStretch(1, 1);
    top->addWidget(frame);
    kit::addButtonRow(top, {{Command13, "Import", "Command13"}, {Command12, "Exit(Esc)", "Command12"}});
    resize(620, 220);
    kit::onLeave(Text15, [this] { kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text15); }); });
    connect(Command13, &QPushButton::clicked, this, &NMASS_VAND::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &NMASS_VAND::Command14_Click);
    connect(Command12, &QPushButton::clicked, this, &NMASS_VAND::Command12_Click);
    exitOnEscape(this, [this] { Command12_Click(); });
}

void NMASS_VAND::NMASS_IMP()
{
    QPointer<QLineEdit> records = Text13;
    LimitImportOptions o{Combo2->currentText(), Text15->text(), Text14->text(), [records](qint64 n) {
                             if (records) records->setText(QString::number(n));
                         }};
    const LimitImportResult r = importLimitMessage(session_, o);
    if (r.dateRefused) Text15->setFocus();
    else if (r.status == kit::ImportStatus::FileMissing || r.status == kit::ImportStatus::Refused) Text14->setFocus();
}

void NMASS_VAND::Command13_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kLimitMessageMenu), Right::Add)) return;
    kit::HeldButtons held{Command13, Command14};
    kit::guarded(session_, [this] { NMASS_IMP(); });
}

void NMASS_VAND::Command14_Click() { kit::pickImportFile(session_, Text14); }

void NMASS_VAND::Command12_Click() { close(); }

QWidget* openLimitMessage(Session& session, QWidget* parent)
{
    static QPointer<NMASS_VAND> open;
    return kit::openImportOnce(session, parent, QString::fromLatin1(kLimitMessageMenu), open);
}

}  // namespace tamvex::limits
