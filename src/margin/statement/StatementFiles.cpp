#include "margin/statement/StatementFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <exception>
#include <future>
#include <set>

#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/screen/PrintCommand.h"
#include "core/session/Session.h"
#include "margin/MarginMessages.h"
#include "platform/io/BatchWriter.h"
#include "platform/io/Csv.h"
#include "platform/io/FileBatch.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/Workers.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportText.h"
#include "platform/ui/Ui.h"

namespace tamvex::margin {

namespace {

QString stamp(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }
QString writtenAt(Session& s) { return QDateTime(s.today(), QTime::currentTime()).toString(QStringLiteral("dd MMM yyyy HH:mm:ss")); }

QString firstAddress(const QString& emails) { return emails.section(QLatin1Char(';'), 0, 0).trimmed(); }

// A client's statement file, made off the thread that reads the rows.
struct StatementText {
    size_t at = 0;  // the client
    std::vector<QVariantList> rows;
    QString path;
    BatchText text;
    std::exception_ptr error;
};

// Clients whose texts are made together, on several threads.
constexpr size_t kTextsAtOnce = 256;

void makeTexts(std::vector<StatementText>& texts, const std::vector<ClientFile>& clients, const StatementOptions& o,
               const StatementFileOptions& f, const QStringList& fields, const TextPageSetup& page)
{
    forEachOnWorkers(texts.size(), [&](size_t i) {
        StatementText& t = texts[i];
        try {
            t.path = statementFilePath(o, f, clients[t.at].code);
            t.text = batchReportText(marginReport(o, fields, std::move(t.rows)), page);
        } catch (...) {
            t.error = std::current_exception();
        }
    });
}

}  // namespace

QString exchangeWord(const QString& code)
{
    if (code == QLatin1String("N")) return QStringLiteral("NSE");
    if (code == QLatin1String("B")) return QStringLiteral("BSE");
    return QStringLiteral("MCX");
}

QString statementFilePath(const StatementOptions& o, const StatementFileOptions& f, const QString& client)
{
    const QString d = stamp(o.today), w = exchangeWord(o.exchangeCode);
    QString name = f.convention == 2   ? QStringLiteral("MGN_%1_%2_%3").arg(client, d, w)
                   : f.convention == 3 ? QStringLiteral("RevMGN_%1_%2_%3").arg(client, d, w)
                                       : QStringLiteral("MGN_%1_%2_%3").arg(d, client, w);
    name += f.pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
    QString folder = QDir(f.exportPath).filePath(d);
    if (f.clientFolders) folder = safeFilePath(folder, client);
    return safeFilePath(folder, name);
}

std::vector<ClientFile> statementClients(Session& session, const StatementOptions& o)
{
    Binds binds{{QStringLiteral("F"), o.previous.isValid() ? o.previous : o.today}, {QStringLiteral("T"), o.today}};
    const auto client = [&](const char* column) {
        return o.client.isEmpty() ? QString() : QStringLiteral(" AND %1 = :C").arg(QLatin1String(column));
    };
    if (!o.client.isEmpty()) binds.push_back({QStringLiteral("C"), o.client});
    const QString partyMst = session.table(QStringLiteral("PARTYMST"));
    QString codes;
    if (o.fromPcr) {
        codes = QStringLiteral("SELECT CODE AS C FROM %1 WHERE TDATE BETWEEN :F AND :T%2")
                    .arg(session.table(statementPcrTable(o)), client("CODE"));
    } else {
        // The clients with a margin of either day: the F&O margin file and the exchange's margin file.
        const bool mcx = o.exchangeCode != QLatin1String("N") && o.exchangeCode != QLatin1String("B");
        codes = QStringLiteral("SELECT CLIENTCD AS C FROM %1 WHERE WDATE IN (:F, :T)%2%3 UNION SELECT CLIENTCD FROM %4"
                               " WHERE MARGIN_DATE IN (:F, :T)%3")
                    .arg(session.table(QStringLiteral("FOMARGIN")), mcx ? QStringLiteral(" AND NVL(EXCHANGE, 'NFO') = 'MFO'") : QString(),
                         client("CLIENTCD"), session.table(mcx ? QStringLiteral("MARGIN_MG02_MCX") : QStringLiteral("MARGIN_MG02")));
        if (!mcx && !o.foLink.isEmpty())
            codes += QStringLiteral(" UNION SELECT P.PAR_CODE FROM %1 F JOIN %2 P ON NVL(P.FOLINKCODE, P.PAR_CODE) = F.CLIENTCD"
                                    " WHERE F.WDATE IN (:F, :T)%3")
                         .arg(session.table(QStringLiteral("FOMARGIN"), o.foLink, session.USER), partyMst, client("P.PAR_CODE"));
    }
    std::vector<ClientFile> out;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT X.C, P.EMAILNO, P.PAR_NAME FROM (%1) X JOIN %2 P ON P.PAR_CODE = X.C"
                                                 " ORDER BY X.C")
                                      .arg(codes, partyMst),
                                  binds);
    while (r.next()) out.push_back({r.row().text(0), r.row().text(1), r.row().text(2), QString()});
    return out;
}

std::vector<ClientFile> writeStatementFiles(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                                            const std::function<void(const QString&)>& shown)
{
    std::vector<ClientFile> clients = statementClients(session, o);
    QHash<QString, size_t> clientAt;
    for (size_t i = 0; i < clients.size(); ++i) clientAt.insert(clients[i].code, i);
    if (clients.empty()) return clients;
    const TextPageSetup page = statementTextPage();
    const QString day = QDir(f.exportPath).filePath(stamp(o.today));
    // PDF: each file made and written here, into the folders made as needed. Text: the files
    // of kTextsAtOnce clients are made on other threads while the ones before are written, in
    // client order, on the writer's thread, and all put in place together at the end (a new
    // day's folder with every file in it at once).
    FileBatch pdfFolders;
    std::set<QString> folders;
    BatchWriter writer(0);
    if (f.pdf) pdfFolders.makeFolder(day);
    else writer.makeFolderWhole(day);
    std::vector<bool> written(clients.size(), false);
    Result rows = statementRows(session, o);
    const QStringList fields = rows.columns();
    std::vector<StatementText> gathered, making;
    std::future<void> made;  // making's texts; destroyed (waited for) before them
    const auto writeMade = [&] {
        std::vector<StatementText> ready;
        if (made.valid()) {
            made.get();
            ready = std::move(making);
        }
        making = std::move(gathered);
        gathered.clear();
        if (!making.empty()) made = std::async(std::launch::async, [&] { makeTexts(making, clients, o, f, fields, page); });
        for (StatementText& t : ready) {
            ClientFile& c = clients[t.at];
            if (shown) shown(c.code);
            if (t.error) std::rethrow_exception(t.error);
            c.path = t.path;
            writer.add(std::move(t.path), std::move(t.text));
        }
    };
    const auto writeFile = [&](size_t at, std::vector<QVariantList> clientRows) {
        ClientFile& c = clients[at];
        if (written[at]) throw DbError(QStringLiteral("The statement rows of client %1 do not come together").arg(c.code));
        written[at] = true;
        if (!f.pdf) {
            gathered.emplace_back().at = at;
            gathered.back().rows = std::move(clientRows);
            if (gathered.size() >= kTextsAtOnce) writeMade();
            return;
        }
        if (shown) shown(c.code);
        Report report = marginReport(o, fields, std::move(clientRows));
        c.path = statementFilePath(o, f, c.code);
        const QString folder = QFileInfo(c.path).path();
        if (folders.insert(folder).second) pdfFolders.makeFolder(folder);
        exportReportPdf(report, c.path);
    };
    // Every client's rows in one query ordered by client: a client's file is written when its
    // rows end, a client without rows after all of them.
    const int code = int(fields.indexOf(QStringLiteral("CODE")));
    QString current;
    std::vector<QVariantList> group;
    const auto endGroup = [&] {
        const auto at = clientAt.constFind(current);
        if (!group.empty() && at != clientAt.cend()) writeFile(*at, std::move(group));
        group.clear();
    };
    try {
        while (rows.next()) {
            QVariantList v;
            v.reserve(rows.row().size());
            for (int i = 0; i < rows.row().size(); ++i) v << rows.row().value(i);
            const QString client = v[code].toString();
            if (client != current) {
                endGroup();
                current = client;
            }
            group.push_back(std::move(v));
        }
        endGroup();
        for (size_t i = 0; i < clients.size(); ++i)
            if (!written[i]) writeFile(i, {});
        writeMade();  // the last texts started, the ones before written
        writeMade();  // the last written
        writer.finish();
    } catch (...) {
        // An error of the writer's, of a file handed over before, comes first.
        if (const std::exception_ptr earlier = writer.stopped()) std::rethrow_exception(earlier);
        throw;
    }
    pdfFolders.commit();
    return clients;
}

TextPageSetup statementTextPage()
{
    TextPageSetup page;
    page.linesPerPage = 60;
    page.charsPerInch = 12;
    page.lineWidthInches = 11.0;
    return page;
}

QString printStatements(Session& session, const StatementOptions& o)
{
    Result rows = statementRows(session, o);
    const Report report = marginReport(o, rows);
    const QString path = QDir(session.programFolder()).filePath(QStringLiteral("report.txt"));
    try {
        writeReportText(report, statementTextPage(), path);
    } catch (const TextFileError& e) {
        throw ReportError(e.text());
    }
    kit::printTextFile(session, path, report.printerName);
    return path;
}

bool exportStatements(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                      const std::function<void(const QString&)>& shown)
{
    if (f.exportPath.trimmed().isEmpty()) {
        validateMessage(session, QStringLiteral("Export Path is Missing!"));
        return false;
    }
    if (!QFileInfo(f.exportPath).isDir()) {
        validateMessage(session, QStringLiteral("Specified Path Does not Exist!"));
        return false;
    }
    BusyCursor busy(session.ui());
    const std::vector<ClientFile> files = writeStatementFiles(session, o, f, shown);
    const QString d = stamp(o.today);
    if (files.empty()) {
        session.ui().message(QStringLiteral("No client has a margin statement of %1: nothing exported.").arg(o.today.toString(QStringLiteral("dd-MM-yyyy"))),
                             QStringLiteral("Message"), Icon::Information);
        return true;
    }
    TextFile log(QDir(QDir(f.exportPath).filePath(d)).filePath(QStringLiteral("mgn_%1_%2.csv").arg(safeFileName(o.exchangeCode), d)));
    const QString at = writtenAt(session);
    for (const ClientFile& c : files) log.writeLine(Csv::join({c.code, c.email, c.name, at}));
    log.commit();
    session.ui().message(QStringLiteral("Files Successfully Exported\n%1 statement file(s) and the log %2 written to %3")
                             .arg(files.size())
                             .arg(QFileInfo(log.path()).fileName(), QDir::toNativeSeparators(QFileInfo(log.path()).path())),
                         QStringLiteral("Message"), Icon::Information);
    return true;
}

bool mailStatements(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                    const std::function<void(const QString&)>& shown)
{
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return false;
    std::vector<ClientFile> files;
    {
        BusyCursor busy(session.ui());
        files = writeStatementFiles(session, o, f, shown);
    }
    std::erase_if(files, [](const ClientFile& c) { return firstAddress(c.email).isEmpty(); });
    const QString w = exchangeWord(o.exchangeCode);
    std::vector<OutgoingMail> mails;
    for (const ClientFile& c : files) {
        OutgoingMail m;
        m.message.to = {firstAddress(c.email)};
        m.message.subject = QStringLiteral("Client Margin Report of %1 Segment (CASH & FO)- %2").arg(w, c.code);
        m.message.attachments = {c.path};
        m.outlookRules = true;
        m.client = c.code;
        mails.push_back(std::move(m));
    }
    // Nothing to mail: no log either (an earlier run's stays as it was).
    if (mails.empty()) {
        reportMailRun(session.ui(), MailRunResult{}, QString());
        return true;
    }
    TextFile log(QDir(f.exportPath).filePath(QStringLiteral("mgn_%1_%2.csv").arg(w, stamp(o.today))));
    log.writeLine(QStringLiteral("Code,Email ID,Name,Date & Time,Status"));
    const MailRunResult run = sendMails(session.ui(), *settings, std::move(mails), [&](size_t i, const MailResult& r) {
        const ClientFile& c = files[i];
        const QString status = r.sent ? QStringLiteral("mail sent successfully") : QStringLiteral("mail not sent: ") + r.error;
        log.writeLine(Csv::join({c.code, firstAddress(c.email), c.name, writtenAt(session), QString(status).replace(QLatin1Char(','), QLatin1Char(' '))}));
    });
    log.commit();
    reportMailRun(session.ui(), run, QStringLiteral("File Successfully E-Mailed to Clients"));
    return true;
}

}  // namespace tamvex::margin
