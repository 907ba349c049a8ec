// A small back office for the client statement tests: the firm's header rows, a few
// clients, ledger helpers, the run's options for April 2024, and the pages read back.
#pragma once

#include <QDir>
#include <QFile>

#include "../exports/ExportFixture.h"
#include "platform/io/TextFile.h"
#include "weekly/statements/StatementOptions.h"
#include "weekly/statements/StatementRun.h"

namespace tamvex::test {

class StatementTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        s().gClientPostingDate = "Y";
        s().gInclCom = "N";
        s().gIgnCustCode = "N";
        firm();
    }

    // The firm's header rows in the owner's schema.
    void firm()
    {
        add("PARA", {{"COMPANY", "MERIDIAN STOCK BROKING PVT LTD"}, {"ADD1", "4TH FLOOR, "}, {"ADD2", "RAJ CHAMBERS, "},
                     {"ADD3", "NARIMAN POINT"}, {"ADD4", ", MUMBAI"}, {"PHNOS", "022-22840000"}, {"FAXNO", "022-22840001"},
                     {"EMAIL", "backoffice@meridianstock.in"}, {"COMP_SITE", "www.meridianstock.in"}});
        add("PARAMETERS", {{"COMP_OFF_NAME", "SMITA KULKARNI"}, {"COMP_OFF_CONT_NO", "022-22840011"},
                           {"COMP_OFF_EMAIL", "compliance@meridianstock.in"}, {"GRIV_EMAIL", "grievance@meridianstock.in"},
                           {"CIN_NO", "U67120MH2004PTC123456"}, {"COMP_LOGO_URL", "https://meridianstock.in/logo.png"},
                           {"WEBSITE", "meridianstock.in"}});
        add("STNMAST", {{"STN_CODE", "N"}, {"SEBINO", "INZ000123456"}});
    }

    // The commodity back office: its own schema COMM with the firm's rows.
    void commodity()
    {
        s().gDbMode = "COM";
        s().USER = "COMM";
        owner_ = "COMM";
        firm();
        add("PARA", {{"EXCHANGE", "MCX"}, {"ADD1", "MCX DESK, "}, {"ADD2", "NARIMAN POINT"}, {"PHNOS", "022-22849999"},
                     {"EMAIL", "commodity@meridianstock.in"}, {"CINNO", "U67120MH2004PTC999999"}, {"COSEBIREGNNO", "INZ000654321"}});
        add("PARA", {{"EXCHANGE", "NCDEX"}, {"COSEBIREGNNO", "INZ000777777"}});
    }

    void add(const char* table, const Columns& values) { ExportTest::add(table, values, owner_); }

    // A client of the default group with its client block.
    void client(const QString& code, const QString& name, const Columns& more = {})
    {
        add("PARTYMST", merged({{"PAR_CODE", code}, {"PAR_NAME", name}, {"GROUPLEVEL1", "Sundry Debtors/Creditors"}}, more));
    }
    // The values with those of `more` in place of the same columns.
    static Columns merged(Columns values, const Columns& more)
    {
        for (const auto& v : more) {
            bool replaced = false;
            for (auto& a : values)
                if (qstrcmp(a.first, v.first) == 0) a.second = v.second, replaced = true;
            if (!replaced) values.push_back(v);
        }
        return values;
    }
    // A money-ledger row.
    void posting(const QString& party, const QDate& date, double debit, double credit, const QString& billNo,
                 const Columns& more = {}, const QString& schema = {})
    {
        ExportTest::add("PARTYTRN",
                        merged({{"PARTY_CD", party}, {"WDATE", date}, {"VALUE_DATE", date}, {"DEBIT", debit},
                                {"CREDIT", credit}, {"BILLNO", billNo}},
                               more),
                        schema.isEmpty() ? owner_ : schema);
    }

    // April 2024, every client of the default group (the activity list switched off).
    statements::StatementOptions april()
    {
        statements::StatementOptions o;
        o.from = day(2024, 4, 1);
        o.to = o.clearDate = day(2024, 4, 30);
        o.yearStart = day(2023, 4, 1);
        o.group = "Sundry Debtors/Creditors";
        o.includeClosed = true;
        return o;
    }

    // A run that replaces the pages of an earlier one, as the user agreeing to it.
    statements::StatementRunResult run(const statements::StatementOptions& o)
    {
        ui().answers.assign({Answer::Yes});
        const auto result = statements::runStatements(s(), o);
        ui().answers.clear();
        return result;
    }

    QString owner_ = QStringLiteral("SYSADM");

    QString capFolder(const QString& letter = {}) { return QDir(folder()).filePath("CAP/30042024" + letter); }
    // A written page as text (Windows-1252, CR LF kept).
    QString page(const QString& name, const QString& letter = {})
    {
        return decodeWindows1252(fileBytes(QDir(capFolder(letter)).filePath(name)));
    }
    QStringList listedClients()
    {
        QStringList codes;
        for (const Row& r : db().rows("SELECT CODE FROM " + owner_ + ".FIN_ROS_CODE ORDER BY CODE")) codes << r.text(0);
        return codes;
    }
};

}  // namespace tamvex::test
