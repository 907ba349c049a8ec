#include "registers/funding/ClientFundScreen.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/funding/FundingUploadFile.h"

namespace tamvex {

ClientFundReport::ClientFundReport(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "ClientFundReport", QStringLiteral("CLIENT FUNDING REPORT"))
{
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    Text1 = dateBox("Text1");
    Text2 = dateBox("Text2");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("ALL")});
    Command1 = button(QStringLiteral("Calculation"), "Command1");
    Command2 = button(QStringLiteral("Show"), "Command2");
    Command3 = button(QStringLiteral("Exit"), "Command3");
    Picture1 = named(new QToolButton, "Picture1");
    Picture1->setText(QStringLiteral("XLS"));
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    Grid1 = named(new ReportGrid, "Grid1");
    Grid2 = named(new ReportGrid, "Grid2");

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(QStringLiteral("Date Range")), "Label10"));
    head->addWidget(Text1);
    head->addWidget(Text2);
    head->addWidget(named(new QLabel(QStringLiteral("Excahnge")), "Label3"));
    head->addWidget(Combo1);
    addButtons(head, {Command1, Command2, Command3});
    head->addWidget(Picture1);
    head->addStretch();
    top->addLayout(head);
    top->addWidget(Grid1, 3);
    top->addWidget(Grid2, 1);

    connect(Command1, &QPushButton::clicked, this, &ClientFundReport::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ClientFundReport::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    connect(Picture1, &QToolButton::clicked, this, &ClientFundReport::Picture1_Click);
    resize(1100, 700);

    // Both boxes on today's date; with trades, the month up to the last trading day.
    const QDate today = GetServerDate(session_);
    Text1->setText(kit::dateText(today));
    Text2->setText(kit::dateText(today));
    kit::guarded(session_, [this] {
        if (const std::optional<QDate> day = LastTradeDate(session_)) {
            Text1->setText(kit::dateText(QDate(day->year(), day->month(), 1)));
            Text2->setText(kit::dateText(*day));
        }
        ensureTempTable(session_.db(), registers::kFundingClientTmp);
        proClients_ = registers::proClientCodes(session_);
    });
}

registers::FundingOptions ClientFundReport::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {period.from, period.to, Combo1->currentText()};
}

void ClientFundReport::Command1_Click()
{
    kit::guarded(session_, [this] {
        const registers::FundingOptions o = options();
        qint64 bills = 0;
        {
            BusyCursor busy(session_.ui());
            bills = registers::calculateClientFunding(session_, o);
        }
        calculated_ = true;
        shown_.reset();
        if (bills == 0)
            return tellNoDataFound(session_.ui(), QStringLiteral("client funding of %1 to %2 (%3): no bill left a client owing more than 99,999")
                                                      .arg(kit::dateText(o.from), kit::dateText(o.to), o.exchange));
        session_.ui().message(QStringLiteral("Done\n\n%1 row(s) taken: bills that left a client owing more than 99,999").arg(bills),
                              QStringLiteral("Alert"), Icon::Information);
    });
}

int ClientFundReport::ShowMyGrid(const registers::FundingOptions& o, const registers::FundingQuery& q)
{
    const QStringList title{
        session_.gCompanyName,
        QStringLiteral("Client Funding Bifurcation Details For F.Y.:%1 : %2")
            .arg(session_.gFinYearFromDate.toString(QStringLiteral("yyyy")), session_.gFinYearToDate.toString(QStringLiteral("yyyy"))),
        QStringLiteral("Exchange :") + o.exchange,
        QStringLiteral("Dates :%1 To %2").arg(kit::dateText(o.from), kit::dateText(o.to)),
        QString()};
    Result rs = session_.db().query(q.sql, q.binds);
    FillGridFromRecordsetUnderLines(rs, *Grid1, title);
    Grid1->refresh();
    return Grid1->hasDataRows() ? Grid1->rows() - Grid1->fixedRows() : 0;
}

void ClientFundReport::Command2_Click()
{
    kit::guarded(session_, [this] {
        const registers::FundingOptions o = options();
        // Without it the upload file would report a month with no funding.
        if (!calculated_) throw kit::Refusal(QStringLiteral("Press \"Calculation\" first."));
        shown_.reset();
        BusyCursor busy(session_.ui());
        const QString range = QStringLiteral("%1 to %2").arg(kit::dateText(o.from), kit::dateText(o.to));
        // Each grid is written as it is filled; the details are left on screen.
        struct Part {
            registers::FundingQuery query;
            const char* suffix;
            QString what;
        };
        const Part parts[] = {
            {registers::mtfRunningBalanceQuery(session_, o), "_MTF_Running_Balance.xls", QStringLiteral("margin accounts' running balance")},
            {registers::fundingSummaryQuery(proClients_), "_ClientFundingSummary.xls", QStringLiteral("funding summary")},
            {registers::fundingDetailsQuery(proClients_), "_ClientFundingDetails.xls", QStringLiteral("funding details")},
        };
        QStringList wrote;
        int fundingRows = 0, allRows = 0;
        for (const Part& part : parts) {
            const int rows = ShowMyGrid(o, part.query);
            allRows += rows;
            if (part.suffix != parts[0].suffix) fundingRows += rows;
            if (rows == 0) {
                wrote << QStringLiteral("%1: none").arg(part.what);
                continue;
            }
            const QString path = safeFilePath(session_.programFolder(), registers::fundingFileName(o.to, part.suffix));
            const std::optional<QString> file = exportGridFile(session_.ui(), *Grid1, path, GridFile::Excel, GridExport{}, part.what);
            wrote << (file ? QStringLiteral("%1: %2 row(s) in %3").arg(part.what).arg(rows).arg(QDir::toNativeSeparators(*file))
                           : QStringLiteral("%1: %2 row(s), file not replaced").arg(part.what).arg(rows));
        }

        const auto member = session_.db().first(QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = 'N'")
                                                    .arg(session_.table(QStringLiteral("STNMAST"))));
        session_.gMemberId = member ? member->text(0) : QString();
        const registers::FundingTotals totals = registers::fundingTotals(session_, proClients_);
        // The count and the peak beside the grids, for the count workbook.
        Grid2->setAutoRedraw(false);
        Grid2->setRows(2);
        Grid2->setFixedRows(1);
        Grid2->setCols(4);
        Grid2->setCellText(0, 1, QStringLiteral("PEAK_DAY"));
        Grid2->setCellText(0, 2, QStringLiteral("PEAK_AMOUNT"));
        Grid2->setCellText(0, 3, QStringLiteral("CLIENT_COUNT"));
        Grid2->setColumnNumeric(2, true);
        Grid2->setColumnFormat(2, QStringLiteral("0.00"));
        Grid2->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        Grid2->setColumnNumeric(3, true);
        Grid2->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        Grid2->setCellText(1, 1, totals.peakDay.isValid() ? kit::dateText(totals.peakDay) : QString());
        Grid2->setCellText(1, 2, amountText(totals.peakAmount));
        Grid2->setCellText(1, 3, QString::number(totals.clients));
        Grid2->setAutoRedraw(true);
        Grid2->refresh();
        shown_ = o;

        if (allRows == 0) {
            session_.ui().busy(false);
            return tellNoDataFound(session_.ui(), QStringLiteral("client funding of ") + range + QStringLiteral(" (") + o.exchange +
                                                      QStringLiteral("): no file written"));
        }
        // The upload file reports the funded clients: none, no file.
        if (fundingRows == 0) {
            wrote << QStringLiteral("funding upload file: no funded clients, not written");
        } else {
            registers::FundingUpload upload;
            upload.fileDate = GetServerDate(session_);
            upload.memberId = session_.gMemberId;
            upload.period = o.to;
            upload.amount = totals.peakAmount;
            upload.clients = totals.clients;
            const QString path = registers::writeFundingUpload(session_.programFolder(), upload);
            wrote << QStringLiteral("funding upload file: %1 client(s), %2 in %3")
                         .arg(totals.clients)
                         .arg(amountText(std::abs(totals.peakAmount)), QDir::toNativeSeparators(path));
        }
        session_.ui().busy(false);
        session_.ui().message(QStringLiteral("Client funding of ") + range + QStringLiteral(":\n") + wrote.join(QLatin1Char('\n')),
                              QStringLiteral("Message"), Icon::Information);
    });
}

void ClientFundReport::Picture1_Click()
{
    kit::guarded(session_, [this] {
        const registers::FundingOptions o = options();
        if (!shown_) throw kit::Refusal(kit::showTheseChoicesText());
        kit::requireShown(*shown_ == o, kit::boxesChangedText(QStringLiteral("Show")));
        QStringList wrote;
        for (const auto& [grid, suffix] : {std::pair<ReportGrid*, const char*>{Grid1, "_ClientFunding.xls"},
                                           std::pair<ReportGrid*, const char*>{Grid2, "_ClientCount.xls"}}) {
            if (!grid->hasDataRows()) continue;
            const std::optional<QString> file =
                exportGridFile(session_.ui(), *grid, safeFilePath(session_.programFolder(), registers::fundingFileName(o.to, suffix)),
                               GridFile::Excel, GridExport{}, QStringLiteral("the grid"));
            if (file) wrote << QDir::toNativeSeparators(*file);
        }
        if (wrote.isEmpty()) return;
        session_.ui().message(QStringLiteral("File Export to ") + wrote.join(QStringLiteral("\n")), QStringLiteral("Message"),
                              Icon::Information);
    });
}

QWidget* openClientFundReport(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<ClientFundReport>(session, parent, kClientFundMenu);
}

}  // namespace tamvex
