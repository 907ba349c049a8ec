#include "margin/posting/MG02POST.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "imports/screens/ScreenParts.h"
#include "margin/MarginScreenParts.h"
#include "margin/posting/Mg02Posting.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

const char* const kMg02PostMenu = "mg02post";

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
    Command1 = named(new QPushButton(QStringLiteral("Proceed(F9)")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Exit(Esc)")), "Command2");
    top->addLayout(margin::buttonRow({Command1, Command2}));
    importscreen::onLostFocus(Text1, [this] { Text1_LostFocus(); });
    importscreen::onLostFocus(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
    importscreen::onLostFocus(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    connect(Command1, &QPushButton::clicked, this, &MG02POST::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MG02POST::Command2_Click);
    connect(proceed, &QAction::triggered, this, &MG02POST::Command1_Click);
    connect(exit, &QAction::triggered, this, &MG02POST::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(480, 260);
    importscreen::guarded(session_, [this] { Form_Load(); });
}

MG02POST::~MG02POST() = default;

void MG02POST::Form_Load()
{
    Text1->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    Text1_LostFocus();
    Text3->setText(Text1->text());
    const auto control = session_.db().first(QStringLiteral("SELECT MG02CONTROL FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARAMETERS"))));
    Text4->setText(control ? control->text(0) : QString());
}

void MG02POST::Text1_LostFocus()
{
    importscreen::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        if (Text1->text().isEmpty()) return;
        const QDate previous = margin::previousMarginDate(session_, ToServerDate(session_, Text1->text()));
        Text2->setText(previous.isValid() ? previous.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        Text3->setText(Text1->text());
    });
}

void MG02POST::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!importscreen::allowed(session_, QString::fromLatin1(kMg02PostMenu), Check1->isChecked() ? Right::Delete : Right::Add)) return;
    importscreen::HeldButtons held{Command1};
    importscreen::guarded(session_, [this] {
        const margin::Mg02PostingOptions o{Text1->text(), Text2->text(), Text3->text(), Text4->text().trimmed(), Check1->isChecked()};
        margin::postMg02Margins(session_, o);
    });
}

void MG02POST::Command2_Click() { close(); }

QWidget* openMg02Post(Session& session, QWidget* parent)
{
    if (!importscreen::allowed(session, QString::fromLatin1(kMg02PostMenu), Right::View)) return nullptr;
    return new MG02POST(session, parent);
}

}  // namespace tamvex
