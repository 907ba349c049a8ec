// The per-client register files: the file-name table, the resume list tied to its run, the
// register pages (groups, running balance, valuation) and the writing of each listed client's
// file from one stream of rows ordered by client.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportText.h"
#include "registers/security_register/SecurityRegisterExport.h"
#include "registers/security_register/SecurityRegisterResume.h"
#include "support/PdfPages.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

const QStringList kFields{"slno", "FDate", "TDate", "DDATE", "SCRIPCD", "SH_NAME", "status", "SETTNO", "Debit", "Credit",
                          "SCROLLNO", "ACNO", "ISINCODE", "clientdp", "clientcd", "par_name", "Rate", "VAR", "INCLVAL"};

// One register row: client, scrip, slno, date, status, debit, credit; rate and haircut when valued.
QVariantList regRow(const QString& client, const QString& scrip, const char* slno, QDate date, const char* status, double debit,
                    double credit, double rate = 0, double haircut = 0, bool valued = false)
{
    const bool opening = QLatin1String(slno) == QLatin1String("0");
    return {QString(slno), QDate(2024, 4, 1), QDate(2025, 3, 31), date, scrip + "CD", scrip, QString(status),
            opening ? QVariant() : QVariant(QStringLiteral("NG24001")), debit, credit, QVariant(),
            opening ? QVariant() : QVariant(QStringLiteral("1234567")), QStringLiteral("INE0") + scrip,
            opening ? QVariant() : QVariant(QStringLiteral("IN300")), client, QStringLiteral("NAME ") + client, rate, haircut,
            valued ? QStringLiteral("Y") : QStringLiteral("N")};
}

RegisterRowStream vectorStream(std::vector<QVariantList> rows)
{
    auto at = std::make_shared<size_t>(0);
    auto data = std::make_shared<std::vector<QVariantList>>(std::move(rows));
    return {kFields, [at, data](QVariantList& out) {
                if (*at >= data->size()) return false;
                out = (*data)[(*at)++];
                return true;
            }};
}

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QStringLiteral("<missing>");
}

std::string joined(const QStringList& lines) { return lines.join('\n').toStdString(); }

QStringList detailLines(const Report& r)
{
    QStringList out;
    for (const QString& line : reportText(r, securityRegisterTextPage()).split('\n')) {
        if (line.startsWith("Date of Receipt")) continue;
        if (line.contains("Opening Bal.") || line.contains("Purchase") || line.contains("Sale") || line.contains("Delivered") ||
            line.contains("Total ") || line.contains(" : "))
            out << line.simplified();
    }
    return out;
}

}  // namespace

TEST(SecurityRegisterFileNames, FollowTheTableAndStayInTheirFolder)
{
    struct Case {
        RegisterLayout layout;
        bool convert, fo, pdf, folders;
        QString client, path;
    };
    const Case cases[] = {
        {RegisterLayout::ClientScrip, false, false, false, false, "A001", "SecReg_31032024_A001.txt"},
        {RegisterLayout::ClientScrip, false, false, false, true, "A001", "A001/SecReg_31032024_A001.txt"},
        {RegisterLayout::ClientScrip, false, true, false, false, "A001", "SecRegFO_31032024_A001.txt"},
        {RegisterLayout::ClientScrip, true, true, true, false, "A001", "SECREGFO_A001_31032024.pdf"},
        {RegisterLayout::ClientScrip, true, false, false, false, "A001", "SECREG_A001_31032024.txt"},
        {RegisterLayout::ScripClient, true, false, false, false, "A001", "SecReg_31032024_A001.txt"},
        {RegisterLayout::ScripClient, true, true, true, true, "A001", "A001/SecRegFO_31032024_A001.pdf"},
        // A code that is no harmless file name stays inside the export folder.
        {RegisterLayout::ClientScrip, false, false, false, true, "../B/2", "__B_2/SecReg_31032024___B_2.txt"},
    };
    for (const Case& c : cases) {
        RegisterFileOptions f{.exportPath = "/exp", .pdf = c.pdf, .convertName = c.convert, .clientFolders = c.folders, .fo = c.fo,
                              .layout = c.layout};
        EXPECT_EQ(QDir("/exp").relativeFilePath(securityRegisterFilePath(f, QDate(2024, 3, 31), c.client)).toStdString(), c.path.toStdString());
    }
}

TEST(SecurityRegisterResumeList, ResumesOnlyTheRunThatLeftIt)
{
    QTemporaryDir dir;
    {
        RegisterResumeList list(dir.path(), "run one");
        EXPECT_FALSE(list.resumed());
        list.add("A001");
        list.add("B002");
    }  // the run stopped: the list stays
    QFile csv(dir.filePath("SecurityRegister.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("A001\r\nB002\r\n"));
    csv.close();
    {
        RegisterResumeList same(dir.path(), "run one");
        EXPECT_TRUE(same.written("A001") && same.written("B002"));
        EXPECT_FALSE(same.written("C003"));
        same.add("C003");
    }
    {
        // Another run's list is not used: the run starts afresh with a list of its own.
        RegisterResumeList other(dir.path(), "run two");
        EXPECT_FALSE(other.resumed());
        EXPECT_EQ(fileText(dir.filePath("SecurityRegister.csv")), "");
        other.add("D004");
        other.finish();
        EXPECT_FALSE(QFile::exists(other.listPath()));
        EXPECT_FALSE(QFile::exists(other.keyPath()));
    }
    // A list without its key (left by an older program) is not used either.
    QFile bare(dir.filePath("SecurityRegister.csv"));
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    bare.write("A001\r\n");
    bare.close();
    EXPECT_FALSE(RegisterResumeList(dir.path(), "run one").resumed());
}

TEST(SecurityRegisterPages, GroupsRunningBalanceAndTotals)
{
    const std::vector<QVariantList> rows{
        regRow("C1", "S1", "0", QDate(2024, 4, 1), "Opening Bal.", 0, 100),
        regRow("C1", "S1", "1", QDate(2024, 5, 2), "Delivered", 30, 0),
        regRow("C1", "S2", "0", QDate(2024, 4, 1), "Opening Bal.", 20, 0),
        regRow("C2", "S1", "1", QDate(2024, 6, 3), "Purchase", 0, 5),
    };
    const QStringList heading{"FIRM", "ADDR,,,", "From 01-04-2024 To 31-03-2025"};
    const Report byClient = securityRegisterReport(heading, RegisterLayout::ClientScrip, kFields, rows);
    EXPECT_EQ(joined(detailLines(byClient)),
              joined(QStringList{"Client : C1 NAME C1", "Scrip : S1 INE0S1", "01-04-2024 - Opening Bal. 100 0 100",
                           "02-05-2024 IN300-1234567 Delivered NG24001 0 30 70", "Total Scrip : S1 100 30 70",
                           "Scrip : S2 INE0S2", "01-04-2024 - Opening Bal. 0 20 -20", "Total Scrip : S2 0 20 -20",
                           "Total Client : C1 100 50 50", "Client : C2 NAME C2", "Scrip : S1 INE0S1",
                           "03-06-2024 IN300-1234567 Purchase NG24001 5 0 5", "Total Scrip : S1 5 0 5", "Total Client : C2 5 0 5"}));
    const QString text = reportText(byClient, securityRegisterTextPage());
    EXPECT_TRUE(text.contains("Register of Securities"));
    EXPECT_TRUE(text.contains("Qty Received"));
    EXPECT_FALSE(text.contains("Grand Total"));

    // Scrip-Client: the scrip opens the group, the clients of one scrip come together.
    const Report byScrip = securityRegisterReport(heading, RegisterLayout::ScripClient, kFields, rows);
    EXPECT_EQ(joined(detailLines(byScrip).mid(0, 9)),
              joined(QStringList{"Scrip : S1 INE0S1", "Client : C1 NAME C1", "01-04-2024 - Opening Bal. 100 0 100",
                           "02-05-2024 IN300-1234567 Delivered NG24001 0 30 70", "Total Client : C1 100 30 70",
                           "Client : C2 NAME C2", "03-06-2024 IN300-1234567 Purchase NG24001 5 0 5", "Total Client : C2 5 0 5", "Total Scrip : S1 105 30 75"}));
}

TEST(SecurityRegisterPages, ValuationValuesTheBalance)
{
    const std::vector<QVariantList> rows{
        regRow("C1", "S1", "0", QDate(2024, 4, 1), "Opening Bal.", 0, 100, 12.5, 20, true),
        regRow("C1", "S1", "1", QDate(2024, 5, 2), "Sale", 40, 0, 12.5, 20, true),
    };
    const Report r = securityRegisterReport({}, RegisterLayout::ClientScrip, kFields, rows);
    EXPECT_EQ(joined(detailLines(r).mid(2, 3)), joined(QStringList{"01-04-2024 - Opening Bal. 100 0 100 12.50 1250.00 1000.00",
                                                      "02-05-2024 IN300-1234567 Sale NG24001 0 40 60 12.50 750.00 600.00",
                                                      "Total Scrip : S1 100 40 60 750.00 600.00"}));
}

TEST(SecurityRegisterExportFiles, EachListedClientGetsItsOwnFileFromOneStream)
{
    QTemporaryDir dir;
    const std::vector<RegisterClient> clients{{"A001", "NAME A001", ""}, {"B002", "NAME B002", ""}, {"C003", "NAME C003", ""}};
    std::vector<QVariantList> rows{
        regRow("A001", "S1", "1", QDate(2024, 5, 2), "Purchase", 0, 10),
        regRow("A001", "S2", "1", QDate(2024, 5, 3), "Purchase", 0, 4),
        regRow("AX", "S1", "1", QDate(2024, 5, 2), "Purchase", 0, 99),  // not listed
        regRow("C003", "S1", "0", QDate(2024, 4, 1), "Opening Bal.", 0, 7),
    };
    RegisterFileOptions f{.exportPath = dir.path(), .clientFolders = true};
    QStringList order;
    const auto files = writeSecurityRegisterFiles(clients, vectorStream(rows), {"FIRM"}, f, QDate(2025, 3, 31),
                                                  [&](const RegisterClientFile& w) { order << w.client.code; });
    EXPECT_EQ(order, (QStringList{"A001", "C003", "B002"}));  // a client without rows after the rows
    ASSERT_EQ(files.size(), 3u);
    const QString a = fileText(dir.filePath("A001/SecReg_31032025_A001.txt"));
    EXPECT_TRUE(a.contains("Scrip : S2")) << a.toStdString();
    EXPECT_FALSE(a.contains("AX"));
    EXPECT_FALSE(a.contains("C003"));
    EXPECT_TRUE(a.contains("\r\n"));
    EXPECT_TRUE(fileText(dir.filePath("C003/SecReg_31032025_C003.txt")).contains("Opening Bal."));
    EXPECT_FALSE(fileText(dir.filePath("B002/SecReg_31032025_B002.txt")).contains("Client : "));
    // 60 lines a page: a long register breaks into pages with a form feed.
    std::vector<QVariantList> many;
    for (int i = 0; i < 70; ++i) many.push_back(regRow("A001", "S1", "1", QDate(2024, 5, 2).addDays(i), "Purchase", 0, 1));
    f.clientFolders = false;
    writeSecurityRegisterFiles({clients[0]}, vectorStream(many), {"FIRM"}, f, QDate(2025, 3, 31));
    const QStringList pages = fileText(dir.filePath("SecReg_31032025_A001.txt")).split('\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count("\r\n"), 60);
    // PDF.
    f.pdf = true;
    writeSecurityRegisterFiles({clients[0]}, vectorStream(many), {"FIRM"}, f, QDate(2025, 3, 31));
    QFile pdf(dir.filePath("SecReg_31032025_A001.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_GE(test::pdfPageSizes(pdf.readAll()).size(), 2u);
    // A listed client whose rows come in two groups is an error, not two files.
    rows.push_back(regRow("A001", "S3", "1", QDate(2024, 5, 9), "Sale", 1, 0));
    EXPECT_THROW(writeSecurityRegisterFiles(clients, vectorStream(rows), {}, f, QDate(2025, 3, 31)), DbError);
}
