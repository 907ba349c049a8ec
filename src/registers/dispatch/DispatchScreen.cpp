#include "registers/dispatch/DispatchScreen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ScripLookup.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex {

const char* const kDispatchMenu = "DISREG";

namespace {

QString dispatchKey() { return QString::fromLatin1(kDispatchMenu); }

// A frame of exclusive options one under the other, the first one chosen.
QGroupBox* optionFrame(const QString& caption, std::initializer_list<QRadioButton*> options)
{
    QGroupBox* box = registers::exclusiveFrame(caption, options, Qt::Vertical);
    (*options.begin())->setChecked(true);
    return box;
}

}  // namespace

dispatch::dispatch(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("dispatch"));
    setWindowTitle(QStringLiteral("Dispatch Register"));
    auto* top = new QVBoxLayout(this);
    auto* dates = new QGridLayout;
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    kit::addCaptioned(dates, 0, 0, "Date From", Text3);
    kit::addCaptioned(dates, 0, 2, "Date To", Text4);
    top->addLayout(dates);
    for (QLineEdit* d : {Text3, Text4}) {
        d->setMaxLength(10);
        kit::normalizeOnLeave(session_, d);
    }
    const auto option = [](const char* caption, const char* name) { return named(new QRadioButton(QString::fromLatin1(caption)), name); };
    Option9 = option("Financial Ledger", "Option9");
    Option8 = option("Demat Ledger", "Option8");
    Option7 = option("Moved A/cs", "Option7");
    Option6 = option("All A/cs", "Option6");
    Option4 = option("Code", "Option4");
    Option5 = option("Name", "Option5");
    Option1 = option("All", "Option1");
    Option2 = option("Address only", "Option2");
    Option3 = option("No Address ", "Option3");
    auto* frames = new QHBoxLayout;
    frames->addWidget(optionFrame(QStringLiteral("Report "), {Option9, Option8}));
    frames->addWidget(optionFrame(QString(), {Option7, Option6}));
    frames->addWidget(optionFrame(QStringLiteral("Sorting"), {Option4, Option5}));
    frames->addWidget(optionFrame(QString(), {Option1, Option2, Option3}));
    top->addLayout(frames);
    Check1 = named(new QCheckBox(QStringLiteral("Email Check")), "Check1");
    Check5 = named(new QCheckBox(QStringLiteral("Sundry Debtors/Creditors")), "Check5");
    Check5->setChecked(true);
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check5);
    checks->addStretch();
    top->addLayout(checks);
    kit::addButtonRow(top, {{OKButton, "&View", "OKButton"}, {Command1, "E&xport", "Command1"}, {Command2, "Dos Print", "Command2"}, {CancelButton, "&Exit", "CancelButton"}});
    for (QWidget* w : std::initializer_list<QWidget*>{OKButton, Command1, Command2, CancelButton, Option1, Option2, Option3})
        enterAsTab(w);
    connect(OKButton, &QPushButton::clicked, this, &dispatch::OKButton_Click);
    connect(Command1, &QPushButton::clicked, this, &dispatch::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &dispatch::Command2_Click);
    connect(CancelButton, &QPushButton::clicked, this, &dispatch::CancelButton_Click);
    // F2: the scrip lookup, shown without waiting; nothing here reads its choice.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] {
        auto* help = new frmscriphelp(session_, this);
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->show();
    });
    exitOnEscape(this, [this] { CancelButton_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void dispatch::Form_Load()
{
    const std::optional<Row> para = session_.con1->first(
        QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(session_.table(QStringLiteral("PARA"))));
    if (!para) return;
    const QDate from = para->date(0), to = para->date(1);
    if (from.isValid()) Text3->setText(kit::dateText(from));
    if (to.isValid()) Text4->setText(kit::dateText(to));
}

registers::DispatchOptions dispatch::options() const
{
    registers::DispatchOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text3, *Text4, QStringLiteral("Date From"), QStringLiteral("Date To"));
    o.fromText = kit::dateText(period.from);
    o.toText = kit::dateText(period.to);
    o.demat = Option8->isChecked();
    o.allAccounts = Option6->isChecked();
    o.byName = Option5->isChecked();
    o.address = Option2->isChecked()   ? registers::DispatchOptions::Address::Only
                : Option3->isChecked() ? registers::DispatchOptions::Address::None
                                       : registers::DispatchOptions::Address::All;
    o.emailCheck = Check1->isChecked();
    o.sundryOnly = Check5->isChecked();
    return o;
}

void dispatch::OKButton_Click()
{
    if (!kit::allowedToImport(session_, dispatchKey(), Right::View)) return;
    registers::viewMadeReport(session_, this, QStringLiteral("Dispatch Register"),
                              [this] { return registers::dispatchRegister(session_, options()); });
}

void dispatch::Command1_Click()
{
    if (!kit::allowedToImport(session_, dispatchKey(), Right::View)) return;
    kit::HeldButtons held{Command1, Command2};
    kit::guarded(session_, [this] {
        std::optional<registers::DispatchFiles> files;
        {
            BusyCursor busy(session_.ui());
            files = registers::exportDispatchRegister(session_, options());
        }
        if (files)
            session_.ui().message(QStringLiteral("Financial Ledger Successfully Exported : ") +
                                      QDir::toNativeSeparators(files->registerFile) + QStringLiteral("\nIts copy for the printer: ") +
                                      QDir::toNativeSeparators(files->printCopy),
                                  QStringLiteral("Financial Ledger"), Icon::Information);
    });
}

void dispatch::Command2_Click()
{
    if (!kit::allowedToImport(session_, dispatchKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command1};
    kit::guarded(session_, [this] {
        std::optional<registers::DispatchFiles> files;
        {
            BusyCursor busy(session_.ui());
            files = registers::exportDispatchRegister(session_, options());
        }
        if (files) kit::printTextFile(session_, files->printCopy);
    });
}

void dispatch::CancelButton_Click() { close(); }

void dispatch::closeEvent(QCloseEvent* event)
{
    kit::guarded(session_, [this] { registers::removeDispatchCopy(session_); });
    QDialog::closeEvent(event);
}

QWidget* openDispatch(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, dispatchKey(), Right::View)) return nullptr;
    return new dispatch(session, parent);
}

}  // namespace tamvex
