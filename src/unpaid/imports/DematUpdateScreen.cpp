#include "unpaid/imports/DematUpdateScreen.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "unpaid/UnpaidScreenParts.h"
#include "unpaid/allocation/DematAllocationScreen.h"
#include "unpaid/imports/DeliveryImport.h"
#include "unpaid/imports/ImportLines.h"
#include "unpaid/imports/NetSellImport.h"
#include "unpaid/posting/PostingChecks.h"

namespace tamvex::unpaid {

namespace unpaid_imports {

void say(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Message"), Icon::Information); }

// The file box is empty or names no file: said, the focus put there; false.
bool fileGiven(Session& session, QLineEdit* box)
{
    if (!box->text().isEmpty() && QFileInfo(box->text()).isFile()) return true;
    session.ui().message(QString::fromLatin1(kFileMissing), QStringLiteral("Validate"), Icon::Information);
    box->setFocus();
    return false;
}

}  // namespace unpaid_imports

using namespace unpaid_imports;

Demat_Update::Demat_Update(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Demat_Update", QStringLiteral("IMP"));
    makeBoxes({{Text1, "Text1"}, {Text3, "Text3"}, {Text8, "Text8"}, {Text11, "Text11"}, {Text9, "Text9"}, {Text10, "Text10"},
               {Text4, "Text4"}, {Text2, "Text2"}, {Text12, "Text12"}});
    Text12->setReadOnly(true);
    for (QLineEdit* d : {Text8, Text10}) d->setMaxLength(10);
    for (QLineEdit* u : {Text1, Text11, Text4}) upperCaseInput(u);
    Command1 = screenButton(QStringLiteral("Import(F9)"), "Command1");
    Command1->setShortcut(QKeySequence(Qt::Key_F9));
    Command2 = screenButton(QStringLiteral("Exit(Esc)"), "Command2");
    Command4 = screenButton(QStringLiteral("..."), "Command4");
    Command9 = screenButton(QStringLiteral("..."), "Command9");
    Command10 = screenButton(QStringLiteral("Import"), "Command10");
    Command11 = screenButton(QStringLiteral("Exit(Esc)"), "Command11");

    auto* g = new QGridLayout;
    addLabelled(g, QStringLiteral("Settno"), Text1, 0, 0);
    addLabelled(g, QStringLiteral("Execution Date"), Text8, 0, 2);
    addLabelled(g, QStringLiteral("Slip No"), Text9, 1, 0);
    addLabelled(g, QStringLiteral("Ben Code"), Text11, 1, 2);
    addLabelled(g, QStringLiteral("File Name"), Text3, 2, 0, 3);
    g->addWidget(Command4, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("CLIENTCD,SCRIPCD,SETTNO,ISINCODE,QTY")), 3, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    Frame1 = named(new QGroupBox(QStringLiteral("NET SELL QTY")), "Frame1");
    auto* f = new QGridLayout(Frame1);
    addLabelled(f, QStringLiteral("Date"), Text10, 0, 0);
    addLabelled(f, QStringLiteral("Settno"), Text4, 0, 2);
    addLabelled(f, QStringLiteral("File Name"), Text2, 1, 0, 3);
    f->addWidget(Command9, 1, 4);
    addLabelled(f, QStringLiteral("Records"), Text12, 2, 0);
    f->addWidget(Command10, 2, 3);
    f->addWidget(Command11, 2, 4);

    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);
    top->addWidget(Frame1);
    Text3->setMinimumWidth(360);
    Text2->setMinimumWidth(360);

    kit::onLeave(Text10, [this] { ValidateDateTextBox(session_, *Text10); });
    connect(Command1, &QPushButton::clicked, this, &Demat_Update::Command1_Click);
    connect(Command10, &QPushButton::clicked, this, &Demat_Update::Command10_Click);
    connect(Command4, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text3); });
    connect(Command9, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text2); });
    for (QPushButton* exit : {Command2, Command11}) connect(exit, &QPushButton::clicked, this, &QWidget::close);
    exitOnEscape(this, [this] { close(); });
    kit::guarded(session_, [this] {
        ensureDeliveryTable(session_);
        ensureNetSellTable(session_);
    });
}

bool Demat_Update::NseMarginImp()
{
    if (!fileGiven(session_, Text3)) return false;
    kit::FileCounts file;
    const bool done = kit::guarded(session_, [&] {
        BusyCursor busy(session_.ui());
        file = importDeliveryFile(session_, Text3->text());
    });
    if (done) say(session_, kit::importedText() + kit::storedCountText(file));
    return done;
}

void Demat_Update::Command1_Click()
{
    const std::pair<QLineEdit*, const char*> required[] = {{Text9, "Slip No is Missing"},
                                                           {Text1, "SettNo is Missing"},
                                                           {Text11, "Bene Code is Missing"},
                                                           {Text8, "Execution Date is Missing"}};
    for (const auto& [field, text] : required)
        if (field->text().isEmpty()) return say(session_, QString::fromLatin1(text));
    if (!kit::allowed(session_, kUnpaidSellMenu, kit::Access::Add)) return;
    std::optional<BenPostingOptions> posting;
    if (!kit::guarded(session_, [&] { posting = checkedBenPosting(session_, Text9->text(), Text8->text(), Text11->text()); }))
        return;
    if (!NseMarginImp()) return;
    if (!mayReplacePosting(session_, *posting)) return;
    kit::guarded(session_, [&] {
        DeliveryPostingResult r;
        {
            BusyCursor busy(session_.ui());
            r = postDeliveries(session_, *posting);
        }
        QString text = QStringLiteral("Successfully Update");
        if (!r.unknown.isEmpty())
            text += QStringLiteral("\n\nNot posted, clients not in the client master: ") + shortList(r.unknown);
        if (!r.zero.isEmpty()) text += QStringLiteral("\n\nNot posted, quantity 0: ") + shortList(r.zero);
        say(session_, text);
    });
}

void Demat_Update::Command10_Click()
{
    if (!fileGiven(session_, Text2)) return;
    if (!kit::allowed(session_, kUnpaidSellMenu, kit::Access::Add)) return;
    kit::FileCounts file;
    const bool done = kit::guarded(session_, [&] {
        BusyCursor busy(session_.ui());
        file = importNetSell(session_, {Text2->text(), Text4->text()});
    });
    if (done) say(session_, kit::importedText() + kit::storedCountText(file));
}

QWidget* openDematUpdate(Session& session, QWidget* parent)
{
    static QPointer<Demat_Update> open;
    return kit::openOnce(session, parent, kUnpaidSellMenu, open);
}

}  // namespace tamvex::unpaid
