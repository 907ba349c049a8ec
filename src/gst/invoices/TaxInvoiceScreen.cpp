#include "gst/invoices/TaxInvoiceScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "gst/invoices/TaxInvoiceExports.h"
#include "gst/reports/GstRegisterScreen.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Ui.h"

namespace tamvex::gst {

namespace {

const QString kTaxInvoicesWhat = QStringLiteral("the tax invoices");

}  // namespace

GST_Report_VANDU::GST_Report_VANDU(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("GST_Report_VANDU"));
    setWindowTitle(QStringLiteral("Report"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text4 = named(new QLineEdit, "Text4");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    Combo4 = named(new QComboBox, "Combo4");
    Combo5 = named(new QComboBox, "Combo5");
    Combo5->setEditable(true);
    Combo4->setMinimumContentsLength(18);
    Check1 = named(new QCheckBox(QStringLiteral("Bill No Wise File Export")), "Check1");
    kit::addCaptioned(g, 0, 0, "Trade Date", Text1);
    g->addWidget(Text4, 0, 3);
    kit::addCaptioned(g, 1, 0, "Client", Text2);
    g->addWidget(Command6, 1, 2);
    g->addWidget(Text3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Report Type")), 2, 0);
    g->addWidget(Combo4, 2, 1, 1, 3);
    kit::addCaptioned(g, 3, 0, "Dealing State ID", Combo5);
    g->addWidget(Check1, 3, 3);
    top->addLayout(g);
    kit::addButtonLine(top, {{Command1, "&View(F11)", "Command1"}, {Command2, "&Dos Print(F12)", "Command2"},
                                   {Command3, "E&xport(F7)", "Command3"}, {Command4, "&Exit(Esc)", "Command4"}});
    setTabOrder(Text1, Text4);
    setTabOrder(Text4, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Combo4);
    setTabOrder(Combo4, Combo5);
    setTabOrder(Combo5, Command1);

    for (QLineEdit* box : {Text1, Text4, Text2, Text3}) {
        box->setMaxLength(box == Text1 || box == Text4 ? 10 : 20);
        upperCaseInput(box);
        enterAsTab(box);
    }
    for (QLineEdit* box : {Text1, Text2, Text3}) selectAllOnFocus(box);
    kit::onLeave(Text1, [this] { fromDateLeft(); });
    kit::onLeave(Text4, [this] {
        kit::LeaveCheck once(checking_);
        if (once) ValidateDateTextBox(session_, *Text4);
    });
    kit::onLeave(Text2, [this] { clientLeft(Text2); });
    kit::onLeave(Text3, [this] { clientLeft(Text3); });

    connect(Command1, &QPushButton::clicked, this, &GST_Report_VANDU::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &GST_Report_VANDU::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &GST_Report_VANDU::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &GST_Report_VANDU::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &GST_Report_VANDU::Command6_Click);
    const std::pair<Qt::Key, QPushButton*> keys[] = {{Qt::Key_F11, Command1}, {Qt::Key_F12, Command2}, {Qt::Key_F7, Command3}};
    for (const auto& [key, button] : keys) connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, button, &QPushButton::click);
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
}

GST_Report_VANDU::~GST_Report_VANDU() = default;

void GST_Report_VANDU::Form_Load()
{
    ensureReportOptionColumn(session_);
    Text1->setText(kit::dateText(session_.today()));
    const QStringList types = reportTypesOfUser(session_);
    Combo4->addItems(types);
    const bool admin = session_.gUserId.toUpper() == QLatin1String("ADMIN");
    Combo4->setCurrentIndex(admin || types.isEmpty() ? -1 : 0);
    // The administrator starts on every charge ("ALL") of the latest day with a numbered charge invoice.
    if (Combo4->currentIndex() < 0 && types.contains(kAllPrefixes)) Combo4->setCurrentIndex(int(types.indexOf(kAllPrefixes)));
    if (Combo4->currentText() == kAllPrefixes) {
        const QVariant last = session_.db().scalar(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE BILLNO LIKE 'OTH%' AND NVL(DEBIT, 0) <> 0"
                                                                  " AND GSTBILLNO IS NOT NULL AND WDATE <= :T")
                                                       .arg(session_.table(QStringLiteral("PARTYTRN"))),
                                                   {{QStringLiteral("T"), session_.today()}});
        if (const std::optional<QDate> d = dateOf(last); d && d->isValid()) Text1->setText(kit::dateText(*d));
    }
    kit::followFrom(Text1, Text4);
    Combo5->addItems(gstStateCodes(session_));
    Combo5->setCurrentIndex(-1);
    Combo5->setEditText(QString());
    Text1->setFocus();
}

TaxInvoiceOptions GST_Report_VANDU::options() const
{
    TaxInvoiceOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text4, QStringLiteral("From Date"), QStringLiteral("To Date"));
    o.from = period.from;
    o.to = period.to;
    o.clientFrom = Text2->text().trimmed();
    o.clientTo = Text3->text().trimmed();
    o.repType = Combo4->currentIndex() >= 0 ? Combo4->currentText() : QString();
    o.dealingState = Combo5->currentText().trimmed();
    return o;
}

void GST_Report_VANDU::SHOWDATA()
{
    report_ = std::make_unique<Report>(taxInvoiceReport(session_, options()));
}

void GST_Report_VANDU::fromDateLeft()
{
    kit::LeaveCheck once(checking_);
    if (!once) return;
    ValidateDateTextBox(session_, *Text1);
    kit::followFrom(Text1, Text4);
}

void GST_Report_VANDU::clientLeft(QLineEdit* box)
{
    kit::LeaveCheck once(checking_);
    if (!once) return;
    kit::guarded(session_, [&] {
        const QString code = box->text().trimmed();
        if (code.isEmpty()) return;
        if (!PartyExists(session_, code)) {
            session_.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
            box->setFocus();
            return;
        }
        if (box == Text2) Text3->setText(box->text());
    });
}

void GST_Report_VANDU::Command1_Click()
{
    kit::guarded(session_, [this] {
        {
            BusyCursor busy(session_.ui());
            SHOWDATA();
        }
        if (report_->rowCount() == 0) {
            const TaxInvoiceOptions o = options();
            session_.ui().message(QStringLiteral("No invoice found for %1 from %2 to %3%4.")
                                      .arg(o.repType.isEmpty() ? QStringLiteral("no report type (choose one in Report Type)")
                                                               : QStringLiteral("report type ") + o.repType,
                                           kit::dateText(o.from), kit::dateText(o.to),
                                           o.clientFrom.isEmpty() ? QString() : QStringLiteral(", clients ") + o.clientFrom +
                                                                                    QStringLiteral(" to ") + o.clientTo),
                                  QStringLiteral("Message"), Icon::Information);
            return;
        }
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("Bills "));
        window.crv->setReportSource(*report_);
        window.crv->viewReport();
        window.exec();
    });
}

void GST_Report_VANDU::Command2_Click()
{
    kit::guarded(session_, [this] {
        const TaxInvoiceOptions o = options();
        // The folder is named by the from-date box, as Export names it.
        QString file;
        {
            BusyCursor busy(session_.ui());
            file = exportInvoiceSelection(session_, o, o.from);
        }
        if (file.isEmpty()) {
            tellNoDataToExport(session_.ui(), kTaxInvoicesWhat);
            return;
        }
        // Without a print batch the file goes to the print command, else through the system.
        if (session_.settings().value(QString::fromLatin1(kInvoicePrintSetting)).trimmed().isEmpty() &&
            !QFileInfo(invoicePrintBatch(session_)).isFile()) {
            kit::printReportFile(session_, file, taxInvoiceReport(session_, o));
            return;
        }
        startInvoicePrintBatch(session_);
    });
}

void GST_Report_VANDU::Command3_Click()
{
    kit::guarded(session_, [this] {
        const TaxInvoiceOptions o = options();
        exportDate_ = Text1->text();
        BillWiseExport run;
        {
            BusyCursor busy(session_.ui());
            QStringList listed;
            for (int i = 0; i < Combo4->count(); ++i) listed << Combo4->itemText(i);
            if (Check1->isChecked())
                run = exportInvoicesPerBill(session_, o, o.from, listed);
            else
                run.files = exportInvoicesPerClient(session_, o, o.from);
        }
        if (!run.files.empty()) {
            // How many files, and the folder that holds them (the state folders under it, bill-wise).
            QString folder = QFileInfo(run.files.front()).absolutePath();
            if (Check1->isChecked()) folder = QFileInfo(folder).absolutePath();
            session_.ui().message(QStringLiteral("GST Bills Successfully Exported\n%1 file(s) written in %2")
                                      .arg(run.files.size())
                                      .arg(QDir::toNativeSeparators(folder)),
                                  applicationTitle(), Icon::Information);
        }
        if (!run.skipped.isEmpty())
            session_.ui().message(QStringLiteral("These invoices were not exported:\n") + run.skipped.join(QLatin1Char('\n')),
                                  QStringLiteral("Validate"), Icon::Information);
        else if (run.files.empty())
            tellNoDataToExport(session_.ui(), kTaxInvoicesWhat);
    });
}

void GST_Report_VANDU::Command4_Click() { close(); }

void GST_Report_VANDU::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
        Text3->setText(lookup.CLIENT);
    });
}

QWidget* openTaxInvoices(Session& session, QWidget* parent)
{
    if (!kit::allowed(session, kGstReportMenu, kit::Access::View)) return nullptr;
    return new GST_Report_VANDU(session, parent);
}

}  // namespace tamvex::gst
