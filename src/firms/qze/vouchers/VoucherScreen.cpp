#include "firms/qze/vouchers/VoucherScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "firms/qze/vouchers/QzeVouchers.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "postings/margin_response/VouFundScreen.h"

namespace tamvex::qze::vouchers {

namespace {

const char* const kHeaders[] = {"Serial No", "Entry Date", "Code", "Name", "Type", "Deposit", "Withdrawal", ""};

}  // namespace

QZE_VOU::QZE_VOU(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "QZE_VOU", QStringLiteral("VOUCHER ENTRY"));
    auto* bar = new QMenuBar(this);
    QAction* vouF = bar->addAction(QStringLiteral("Vou Fund"));
    vouF->setObjectName(QStringLiteral("vou_f"));
    top->setMenuBar(bar);

    auto* form = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Text5 = named(new QLineEdit, "Text5");
    Text5->setEnabled(false);
    Text2 = named(new QLineEdit, "Text2");
    upperCaseInput(Text2);
    enterAsTab(Text2);
    Command1 = screenButton(QStringLiteral("F3"), "Command1");
    Command1->setMaximumWidth(60);
    Text4 = named(new QLineEdit, "Text4");
    Text4->setEnabled(false);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("DEPOSIT"), QStringLiteral("WITHDRAWAL")});
    Text8 = named(new QLineEdit(QStringLiteral("0")), "Text8");
    Text8->setReadOnly(true);
    Text3 = named(new QLineEdit, "Text3");
    Text6 = named(new QLineEdit, "Text6");
    Text6->setVisible(false);
    kit::addCaptioned(form, 0, 0, "Date", Text1);
    form->addWidget(Text5, 0, 2);
    kit::addCaptioned(form, 1, 0, "Code", Text2);
    form->addWidget(Command1, 1, 2);
    form->addWidget(Text4, 1, 3);
    kit::addCaptioned(form, 2, 0, "Type", Combo1);
    kit::addCaptioned(form, 2, 2, "FINBAL", Text8);
    kit::addCaptioned(form, 3, 0, "Amount", Text3);
    top->addLayout(form);

    auto* buttons = new QHBoxLayout;
    qze::addButtonsAlong(buttons, {{Command2, "Save", "Command2"},
                                   {Command5, "Delete", "Command5"},
                                   {Command6, "Refresh", "Command6"},
                                   {Command3, "Exit", "Command3"}});
    buttons->addSpacing(30);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("CLIENT"), QStringLiteral("DATE")});
    Text7 = named(new QLineEdit, "Text7");
    Text7->setMaxLength(10);
    Command4 = screenButton(QStringLiteral("Show"), "Command4");
    buttons->addWidget(Combo2);
    buttons->addWidget(Text7);
    buttons->addWidget(Command4);
    buttons->addStretch();
    top->addLayout(buttons);

    va1 = named(new ReportGrid(this), "va1");
    top->addWidget(va1, 1);

    connect(vouF, &QAction::triggered, this, &QZE_VOU::vou_f_Click);
    connect(Command1, &QPushButton::clicked, this, &QZE_VOU::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QZE_VOU::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &QZE_VOU::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &QZE_VOU::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &QZE_VOU::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &QZE_VOU::Command4_Click);
    connect(va1->view(), &QTableView::clicked, this, [this](const QModelIndex& i) { va1_Pick(i.row()); });
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text7, [this] {
        if (Combo2->currentText() == QLatin1String("DATE")) ValidateDateTextBox(session_, *Text7);
    });
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(1000, 650);
    kit::guarded(session_, [this] { Form_Load(); });
}

void QZE_VOU::Form_Load()
{
    Text1->setText(kit::dateText(session_.today()));
    Text5->setText(QString::number(nextSerialNo(session_)));
    va1->setCols(9);
    va1->setRows(2);
    for (int c = 0; c < 8; ++c) va1->setCellText(0, c + 1, QString::fromLatin1(kHeaders[c]));
    va1->setColumnWidth(8, 0);
    DATASHOW();
    if (const QStringList twice = duplicateSerialNos(session_); !twice.isEmpty())
        session_.ui().message(QStringLiteral("More than one voucher carries the serial number %1. Each keeps its own entry; new vouchers"
                                             " take the next free number.")
                                  .arg(twice.join(QStringLiteral(", "))),
                              QStringLiteral("Validate"), Icon::Information);
}

void QZE_VOU::DATASHOW()
{
    Result rs = voucherList(session_, Combo2->currentText(), Text7->text());
    va1->setAutoRedraw(false);
    va1->setRows(2);
    for (int c = 1; c < 9; ++c) va1->setCellText(1, c, QString());
    int row = 1;
    while (rs.next()) {
        const Row& r = rs.row();
        if (row >= va1->rows()) va1->setRows(row + 1);
        for (int c = 0; c < 8; ++c) {
            QString text = r.text(c);
            if (c == 1) text = kit::dateText(r.date(1));
            va1->setCellText(row, c + 1, text);
        }
        ++row;
    }
    va1->autoFitColumns(1, 7);
    va1->setColumnWidth(8, 0);
    va1->setAutoRedraw(true);
    va1->refresh();
}

void QZE_VOU::Text2_LostFocus()
{
    kit::guarded(session_, [this] {
        Text8->setText(plainNumberText(finBal(session_, Text2->text(), kit::boxDate(Text1->text().trimmed()))));
    });
}

void QZE_VOU::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp help(session_, this);
        help.exec();
        Text2->setText(help.CLIENT);
        Text4->setText(help.v_name);
    });
}

void QZE_VOU::Command2_Click()
{
    kit::guarded(session_, [this] {
        const bool replacing = !Text6->text().isEmpty();
        if (!kit::allowed(session_, kVoucherMenu, replacing ? kit::Access::Edit : kit::Access::Add)) return;
        if (postFlag_ == QLatin1String("Y")) {
            session_.ui().message(QStringLiteral("Posting Already Done,You are not allowed to Save this Entry"),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        VoucherInput in{Text1->text(), Text2->text(), Combo1->currentText(), Text3->text(), Text5->text(), std::nullopt};
        if (replacing) in.rowId = Text6->text().toLongLong();
        const Outcome out = saveVoucher(session_, in);
        if (!out.done && out.message.startsWith(QLatin1String("Amount Should not be greater"))) Text8->setText(plainNumberText(out.finBal));
        session_.ui().message(out.message, out.title, Icon::Information);
        if (!out.done) return;
        Command6_Click();
        DATASHOW();
    });
}

void QZE_VOU::Command5_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kVoucherMenu, kit::Access::Delete)) return;
        if (postFlag_ == QLatin1String("Y")) {
            session_.ui().message(QStringLiteral("Posting Already Done,You are not allowed to Delete this Entry"),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        std::optional<qint64> rowId;
        if (!Text6->text().isEmpty()) rowId = Text6->text().toLongLong();
        const Outcome out = deleteVoucher(session_, rowId);
        session_.ui().message(out.message, out.title, Icon::Information);
        if (out.done) Command6_Click();
    });
}

void QZE_VOU::Command6_Click()
{
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7}) t->clear();
    Text8->setText(QStringLiteral("0"));
    postFlag_ = QStringLiteral("N");
    kit::guarded(session_, [this] { Text5->setText(QString::number(nextSerialNo(session_))); });
}

void QZE_VOU::Command4_Click()
{
    kit::guarded(session_, [this] { DATASHOW(); });
}

void QZE_VOU::va1_Pick(int row)
{
    if (row <= 0 || va1->cellText(row, 1).isEmpty()) return;
    kit::guarded(session_, [this, row] {
        const std::optional<Voucher> v = loadVoucher(session_, va1->cellText(row, 8).toLongLong());
        if (!v) {
            for (QLineEdit* t : {Text1, Text2, Text3, Text5, Text6}) t->clear();
            postFlag_ = QStringLiteral("N");
            return;
        }
        Text5->setText(v->serialNo);
        Text1->setText(v->date.isValid() ? kit::dateText(v->date) : QString());
        Text2->setText(v->code);
        Combo1->setCurrentText(v->type);
        Text3->setText(v->amount);
        postFlag_ = v->postFlag;
        Text6->setText(QString::number(v->rowId));
        Text2_LostFocus();
    });
}

// A window of its own above the main window, open after this one closes.
void QZE_VOU::vou_f_Click() { openVouFund(session_, parentWidget()); }

void QZE_VOU::Command3_Click() { close(); }

QWidget* openQzeVoucher(Session& session, QWidget* parent)
{
    static QPointer<QZE_VOU> open;
    return kit::openOnce(session, parent, kVoucherMenu, open);
}

}  // namespace tamvex::qze::vouchers
