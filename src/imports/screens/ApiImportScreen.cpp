#include "imports/screens/ApiImportScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "imports/api/ApiFiles.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

const char* const kImpApiMenu = "Api_f";

Imp_API::Imp_API(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Imp_API"));
    setWindowTitle(QStringLiteral("Import API"));
    auto* top = new QVBoxLayout(this);
    auto* frame = named(new QGroupBox(QStringLiteral("Fin/Hold")), "Frame1");
    auto* g = new QGridLayout(frame);
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Text3 = named(new QLineEdit, "Text3");
    Command5 = named(new QPushButton, "Command5");
    Command5->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command5->setToolTip(QStringLiteral("Open File To Import"));
    Command5->setAutoDefault(false);
    auto* kinds = named(new QGroupBox(QStringLiteral("File Type")), "Frame2");
    auto* k = new QHBoxLayout(kinds);
    Option4 = named(new QRadioButton(QStringLiteral("Holding")), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("Financial")), "Option5");
    k->addWidget(Option4);
    k->addWidget(Option5);
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 1, 0, "File Imp", Text3);
    g->addWidget(Command5, 1, 2);
    g->addWidget(kinds, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    kit::addButtonsRight(buttons, {{Command6, "Import", "Command6"}, {Command1, "Exit", "Command1"}});
    g->addLayout(buttons, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    top->addWidget(frame);

    enterAsTab(Text3);
    connect(Command1, &QPushButton::clicked, this, &Imp_API::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &Imp_API::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Imp_API::Command6_Click);

    Option4->setChecked(true);
    resize(560, 240);
    kit::guarded(session_, [this] { Form_Load(); });
}

Imp_API::~Imp_API() = default;

void Imp_API::Form_Load() { ensureApiTables(session_); }

void Imp_API::Command1_Click() { close(); }

void Imp_API::Command5_Click()
{
    kit::guarded(session_, [this] { kit::pickImportFile(session_, Text3); });
}

void Imp_API::Command6_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kImpApiMenu), Right::Add)) return;
    kit::HeldButtons held{Command6};
    if (Option4->isChecked()) HOLD();
    else FIN();
}

namespace {

void runApiImport(Session& session, QLineEdit* date, QLineEdit* file,
                  kit::ImportStatus (*reader)(Session&, const kit::ImportRequest&))
{
    kit::guarded(session, [&] {
        kit::readOptionalDate(session, *date, QStringLiteral("Date"));
        const kit::ImportStatus status = reader(session, {date->text(), file->text()});
        if (status == kit::ImportStatus::Refused) date->setFocus();
        if (status == kit::ImportStatus::FileMissing) file->setFocus();
    });
}

}  // namespace

void Imp_API::HOLD() { runApiImport(session_, Text1, Text3, &tamvex::HOLD); }
void Imp_API::FIN() { runApiImport(session_, Text1, Text3, &tamvex::FIN); }

QWidget* openImpApi(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kImpApiMenu), Right::View)) return nullptr;
    return new Imp_API(session, parent);
}

}  // namespace tamvex
