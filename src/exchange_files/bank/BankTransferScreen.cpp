#include "exchange_files/bank/BankTransferScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

const char* const kBankTransferMenu = "ibt_imp";

namespace {
const char* const kSampleName = "IBT_TRANSFERS.csv";
}

IBT_Fileimp::IBT_Fileimp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "IBT_Fileimp", QStringLiteral("IBT File Imp"));
    auto* frame = new QGroupBox(QStringLiteral("Imp Process"));
    auto* rows = new QVBoxLayout(frame);
    Text1 = named(new QLineEdit, "Text1");
    Command5 = screenButton(QStringLiteral("..."), "Command5");
    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel(QStringLiteral("File Path")));
    path->addWidget(Text1, 1);
    path->addWidget(Command5);
    rows->addLayout(path);
    kit::addButtonRow(rows, {{Command4, "Posting", "Command4"}, {Command1, "&Exit(Esc)", "Command1"}});
    top->addWidget(frame);
    resize(640, 140);

    connect(Command5, &QPushButton::clicked, this, &IBT_Fileimp::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &IBT_Fileimp::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &IBT_Fileimp::Command1_Click);
    exitOnEscape(this, [this] { Command1_Click(); });

    kit::guarded(session_, [this] {
        LoadSeparateDatabases(session_);
        bank::ensureBrokerColumns(session_);
        const QString sample = QDir(kit::importDialogFolder(session_)).filePath(QString::fromLatin1(kSampleName));
        if (QFileInfo::exists(sample)) Text1->setText(QDir::toNativeSeparators(sample));
    });
}

void IBT_Fileimp::Command5_Click() { kit::pickImportFile(session_, Text1); }

void IBT_Fileimp::Command4_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kBankTransferMenu), Right::Add)) return;
    if (Text1->text().trimmed().isEmpty()) {
        Text1->setFocus();
        return session_.ui().message(QStringLiteral("File Path is Missing!"), QStringLiteral("Validate"), Icon::Information);
    }
    kit::HeldButtons held{Command4, Command5};
    try {
        const bank::BankImportResult r = bank::importBankTransfers(session_, {Text1->text()});
        session_.ui().message(bank::importSummary(r), QStringLiteral("Import"), Icon::Information);
    } catch (const bank::ImportRefused& e) {
        session_.ui().message(e.message, e.title, e.title == QLatin1String("Error") ? Icon::Critical : Icon::Information);
    } catch (const std::exception& e) {
        session_.ui().message(QString::fromUtf8(e.what()), QStringLiteral("Error"), Icon::Critical);
    }
}

void IBT_Fileimp::Command1_Click() { close(); }

QWidget* openBankTransferImport(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kBankTransferMenu), Right::View)) return nullptr;
    auto* w = new IBT_Fileimp(session, parent);
    showNewWindow(w);
    return w;
}

}  // namespace tamvex
