#include "payin/easiest/EasiestUploadScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "payin/payin_files/PayinFiles.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_easiest {

namespace {
constexpr const char* kPayinMenu = "mnpayineditexp";
}

PayinExp_Easy_CDSL::PayinExp_Easy_CDSL(Session& session, const QString& payinSettNo, QWidget* parent)
    : QDialog(parent), session_(session), payinSettNo_(payinSettNo)
{
    setObjectName(QStringLiteral("PayinExp_Easy_CDSL"));
    setWindowTitle(QStringLiteral("Easiest OnMarket Upload"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* menu = bar->addMenu(QStringLiteral("&Options"));
    QAction* exportAction = menu->addAction(QStringLiteral("Export"));
    exportAction->setShortcut(QKeySequence(Qt::Key_F7));
    QAction* exitAction = menu->addAction(QStringLiteral("Exit"));
    top->setMenuBar(bar);

    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(10);
    Text5 = named(new QLineEdit, "Text5");
    Text3 = named(new QLineEdit, "Text3");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("BO"), QStringLiteral("BR"), QStringLiteral("NN"), QStringLiteral("NW")});
    Combo1->setEditable(true);
    cmbreason = named(new QComboBox, "cmbreason");
    cmbreason->setEditable(true);
    cmbreason->addItems(reasonEntries());
    cmbreason->setCurrentIndex(-1);
    cmbreason->setEditText(QString());
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMinimumWidth(420);
    Command1 = named(new QPushButton(QStringLiteral("...")), "Command1");
    Check1 = named(new QCheckBox(QStringLiteral("Common Batch")), "Check1");
    Check1->setChecked(true);
    Check2 = named(new QCheckBox(QStringLiteral("Encrypt")), "Check2");
    for (QLineEdit* b : {Text2, Text4}) selectAllOnFocus(b);
    for (QLineEdit* b : {Text5, Text3}) b->setReadOnly(true);

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Exec. Date", Text2);
    g->addWidget(Text5, 0, 2);
    kit::addCaptioned(g, 1, 0, "Exec. SettNo", Text3);
    kit::addCaptioned(g, 1, 2, "Mkt Type", Combo1);
    g->addWidget(new QLabel(QStringLiteral("Reason")), 2, 0);
    g->addWidget(cmbreason, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("File")), 3, 0);
    g->addWidget(Text4, 3, 1, 1, 3);
    g->addWidget(Command1, 3, 4);
    g->addWidget(Check1, 4, 1);
    g->addWidget(Check2, 4, 2);
    top->addLayout(g);
    kit::addButtonRow(top, {{Command2, "Export(F7)", "Command2"}, {Command3, "Exit(Esc)", "Command3"}});

    connect(Command1, &QPushButton::clicked, this, &PayinExp_Easy_CDSL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PayinExp_Easy_CDSL::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PayinExp_Easy_CDSL::Command3_Click);
    connect(exportAction, &QAction::triggered, this, &PayinExp_Easy_CDSL::Command2_Click);
    connect(exitAction, &QAction::triggered, this, &PayinExp_Easy_CDSL::Command3_Click);
    connect(Check1, &QCheckBox::clicked, this, &PayinExp_Easy_CDSL::Check1_Click);
    kit::onLeave(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
    exitOnEscape(this, [this] { Command3_Click(); });

    Text2->setText(kit::dateText(GetServerDate(session_)));
    SetDefaultUploadFile();
}

void PayinExp_Easy_CDSL::SetDefaultUploadFile()
{
    try {
        proposal_ = proposeUpload(session_, payinSettNo_);
        Text4->setText(proposal_.file);
    } catch (const std::exception& e) {
        // Retry and Cancel only close the message; "File" keeps its text.
        const kit::Refusal* r = dynamic_cast<const kit::Refusal*>(&e);
        session_.ui().message(r ? r->text() : QString::fromUtf8(e.what()), QStringLiteral("Error"), Icon::Critical);
    }
}

void PayinExp_Easy_CDSL::Check1_Click() { SetDefaultUploadFile(); }

void PayinExp_Easy_CDSL::Command1_Click()
{
    const QString name = session_.ui().saveFile(QStringLiteral("Open File To Import"),
                                                safeFilePath(session_.programFolder(), QStringLiteral("PAY_N_") + Text5->text() + QStringLiteral(".txt")),
                                                QStringLiteral("Txt Files (*.txt);;All Files (*.*)"));
    if (!name.isEmpty()) Text4->setText(name);
}

void PayinExp_Easy_CDSL::Command2_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kPayinMenu, kit::Access::Add)) return;
        EasiestOptions o;
        o.execDate = Text2->text();
        o.reason = cmbreason->currentText();
        o.file = Text4->text();
        o.proposal = proposal_;
        o.commonBatch = Check1->isChecked();
        o.encrypt = Check2->isChecked();
        o.allocationSettNo = session_.gDematAllocationSettNo;
        try {
            BusyCursor busy(session_.ui());
            const EasiestResult r = exportEasiest(session_, o);
            session_.ui().busy(false);
            session_.ui().message(r.message);
            // The next export proposes the next number.
            if (Text4->text() == proposal_.file) SetDefaultUploadFile();
        } catch (const payin_files::BoxRefusal& m) {
            session_.ui().busy(false);
            session_.ui().message(m.text(), QStringLiteral("Validate"), Icon::Information);
            if (QWidget* box = findChild<QWidget*>(m.box())) box->setFocus();
        }
    });
}

void PayinExp_Easy_CDSL::Command3_Click() { close(); }

void openEasiestUpload(Session& session, QWidget* parent, const QString& settNo, const QString& orgSettNo)
{
    if (settNo.isEmpty()) {
        session.ui().message(QStringLiteral("Settlement No is Missing!"), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    if (!kit::allowed(session, kPayinMenu, kit::Access::View)) return;
    PayinExp_Easy_CDSL screen(session, settNo, parent);
    screen.Text5->setText(settNo);
    screen.Text3->setText(orgSettNo);
    screen.Combo1->setCurrentText(settNo.left(2));
    screen.exec();
}

}  // namespace tamvex::payin_easiest
