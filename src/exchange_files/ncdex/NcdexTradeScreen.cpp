#include "exchange_files/ncdex/NcdexTradeScreen.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "exchange_files/ncdex/NcdexTradeImport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

const char* const kNcdexTradeMenu = "trtemp";

tr02_temp::tr02_temp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "tr02_temp", QStringLiteral("tr02 temp"));
    auto* frame = new QGroupBox(QStringLiteral("File Import"));
    auto* rows = new QVBoxLayout(frame);
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    Dir1 = screenButton(QStringLiteral("Data Folder"), "Dir1");
    file1 = named(new QListWidget, "file1");
    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel(QStringLiteral("File Imp")));
    path->addWidget(Text5, 1);
    path->addWidget(Dir1);
    rows->addLayout(path);
    rows->addWidget(file1, 1);
    kit::addButtonRow(rows, {{Command6, "Import", "Command6"}, {Command1, "Exit", "Command1"}});
    top->addWidget(frame);
    resize(640, 400);

    connect(Dir1, &QPushButton::clicked, this, &tr02_temp::Dir1_Click);
    connect(Command6, &QPushButton::clicked, this, &tr02_temp::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &tr02_temp::Command1_Click);
    exitOnEscape(this, [this] { Command1_Click(); });

    kit::guarded(session_, [this] {
        ensureTable(session_, ncdex::kNcdexTr02Temp);
        // The demo's NCDEX trade files lie in a folder of their own among the samples.
        const QDir samples(kit::importDialogFolder(session_));
        setFolder(samples.exists(QStringLiteral("ncdex")) ? samples.filePath(QStringLiteral("ncdex")) : samples.path());
    });
}

void tr02_temp::setFolder(const QString& folder)
{
    folder_ = folder;
    Text5->setText(QDir::toNativeSeparators(folder));
    listFiles();
}

void tr02_temp::listFiles()
{
    file1->clear();
    for (const QString& name : QDir(folder_).entryList(QDir::Files, QDir::Name)) file1->addItem(name);
}

void tr02_temp::Dir1_Click()
{
    const QString chosen = session_.ui().folder(QStringLiteral("Data Folder"), folder_);
    if (!chosen.isEmpty()) setFolder(chosen);
}

void tr02_temp::Command6_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kNcdexTradeMenu), Right::Add)) return;
    kit::guarded(session_, [this] {
        kit::HeldButtons held{Command6, Dir1};
        listFiles();
        std::vector<ncdex::NcdexFileResult> results;
        for (int i = 0; i < file1->count(); ++i) {
            const QString path = QDir(folder_).filePath(file1->item(i)->text());
            Text5->setText(QDir::toNativeSeparators(path));
            results.push_back(ncdex::importNcdexFile(session_, path));
        }
        Text5->setText(QDir::toNativeSeparators(folder_));
        bool all = !results.empty();
        for (const auto& r : results) all = all && r.imported;
        session_.ui().message(ncdex::folderSummary(results), QStringLiteral("Message"),
                              all ? Icon::Information : Icon::Warning);
        Command1->setFocus();
    });
}

void tr02_temp::Command1_Click() { close(); }

QWidget* openNcdexTradeImport(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, QString::fromLatin1(kNcdexTradeMenu), Right::View)) return nullptr;
    auto* w = new tr02_temp(session, parent);
    showNewWindow(w);
    return w;
}

}  // namespace tamvex
