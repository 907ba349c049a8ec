#include "firms/zarvo/stock/StockMail.h"

#include <QDir>
#include <QFile>

#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::stock {
namespace {

const char* const kHeadings[] = {"Type",         "Code",      "Name",         "Branch",         "Trading Code", "Exch",
                                 "Scroll No",    "Scrip",     "Scrip Name",   "ISIN",           "PLg Qty",      "Rate",
                                 "Value",        "Var",       "Value_Var",    "NCL_RPLG_QTY",   "NCL_VALUE",    "CM_RPLG_QTY",
                                 "CM_VALUE",     "MCX_RPLG_QTY", "MCX_VALUE", "NCDEX_RPLG_QTY", "NCDEX_VALUE",  "FREE_QTY",
                                 "FREE_VALUE"};

QString dateDigits(const QString& dateText) { return QString(dateText).remove(QLatin1Char('-')); }

// One holding file: the listing's heading row and rows.
void writeHolding(Db& db, const Listing& l, const QString& path)
{
    WorkbookWriter w(path);
    w.addSheet(QStringLiteral("Sheet1"));
    bool heading = false;
    for (Result r = db.query(l.sql, l.binds); r.next();) {
        const Row& row = r.row();
        if (!heading) {
            QVariantList names;
            for (const QString& c : row.columns()) names << c;
            w.writeRow(names, true);
            heading = true;
        }
        QVariantList values;
        for (int i = 0; i < row.size(); ++i) values << row.value(i);
        w.writeRow(values);
    }
    w.close();
}

}  // namespace

QString firmOwnClients(Session& s)
{
    ensureParaOptions(s);
    const std::optional<Row> r = s.db().first(QStringLiteral("SELECT PRO_CLIENT FROM %1 LIMIT 1").arg(s.table(QStringLiteral("PARA"))));
    return r ? r->text(0) : QString();
}

QString holdingFilePath(Session& s, const QString& dateText, const QString& code)
{
    return QDir(s.programFolder())
        .filePath(safeFileName(QStringLiteral("HOLDING_%1_%2.xlsx").arg(dateDigits(dateText), code)));
}

QString stockWorkbookPath(Session& s, const QString& dateText)
{
    return QDir(s.programFolder()).filePath(safeFileName(QStringLiteral("Stock_%1.xlsx").arg(dateDigits(dateText))));
}

QStringList stockWorkbookColumns()
{
    return {"TYPE",         "PAR_CODE",  "PAR_NAME",    "BRANCHIND",    "TRADING_CODE", "SEGMENT",        "SCROLLNO",
            "SCRIPCD",      "SH_NAME",   "ISIN",        "PLDG_QTY",     "RATE",         "VALUE",          "VAR",
            "VALUE_VAR",    "NCL_RPLG_QTY", "NCL_VALUE", "CM_RPLG_QTY", "CM_VALUE",     "MCX_RPLG_QTY",   "MCX_VALUE",
            "NCDEX_RPLG_QTY", "NCDEX_VALUE", "FREE_QTY", "FREE_VALUE"};
}

int exportStockWorkbook(Session& s, const QString& dateText)
{
    Ui& ui = s.ui();
    const QString templ = s.programTemplate(QStringLiteral("Stock.xlsx"));
    if (!QFile::exists(templ)) {
        ui.message(QStringLiteral("Missing File ! - ") + templ, QStringLiteral("Validate"));
        return -1;
    }
    Db& db = s.db();
    const QStringList cols = stockWorkbookColumns();
    const QString refused = QStringLiteral("Show the \"Stk\" listing (without \"Only Pledge\") before exporting the stock workbook.");
    if (!Catalog(db).tableExists(s.USER, QLatin1String(kHoldingTable))) {
        ui.message(refused, QStringLiteral("Validate"));
        return -1;
    }
    std::vector<QVariantList> rows;
    QStringList have;
    for (Result r = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY TYPE, PAR_CODE, ISIN, TRADING_CODE").arg(QLatin1String(kHoldingTable)));
         r.next();) {
        const Row& row = r.row();
        if (have.isEmpty()) have = row.columns();
        QVariantList v;
        for (const QString& c : cols) {
            const int i = row.indexOf(c);
            v << (i < 0 ? QVariant() : row.value(i));
        }
        rows.push_back(v);
    }
    if (have.isEmpty()) have = db.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kHoldingTable))).columns();
    for (const QString& c : cols)
        if (!have.contains(c, Qt::CaseInsensitive)) {
            ui.message(refused, QStringLiteral("Validate"));
            return -1;
        }
    WorkbookTemplate book(templ);
    TemplateSheet& sheet = book.sheet(QStringLiteral("Stock"));
    sheet.unprotect();
    QVariantList head;
    for (const char* h : kHeadings) head << QString::fromLatin1(h);
    sheet.writeRow(1, 1, head);
    if (!rows.empty()) sheet.writeRange(2, 1, int(rows.size()), int(cols.size()), rows);
    const QString out = stockWorkbookPath(s, dateText);
    book.saveAs(out);
    ui.message(QStringLiteral("File Successfully Exported : ") + out, QStringLiteral("Message"));
    return int(rows.size());
}

std::vector<Recipient> holdingRecipients(Session& s, const QString& code, const QString& ownClients)
{
    std::vector<Recipient> out;
    Db& db = s.db();
    if (!Catalog(db).tableExists(s.USER, QLatin1String(kHoldingTable))) return out;
    Binds binds;
    QString where;
    if (!code.trimmed().isEmpty()) {
        where += QStringLiteral(" AND H.PAR_CODE = :CODE");
        binds.push_back({QStringLiteral("CODE"), code.trimmed()});
    }
    QStringList own;
    for (const QString& c : ownClients.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty()) own << c.trimmed();
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT H.PAR_CODE, P.EMAILNO FROM %1 H JOIN %2 P ON P.PAR_CODE = H.PAR_CODE"
                                               " WHERE H.PAR_CODE IN (SELECT CLIENTID FROM %3)%4 ORDER BY H.PAR_CODE")
                                    .arg(QLatin1String(kHoldingTable), sys("PARTYMST"), sys("TMMASTER"), where),
                                binds))
        if (!own.contains(r.text(0))) out.push_back({r.text(0), r.text(1).trimmed()});
    return out;
}

Listing mailHoldings(Session& s, StockOptions o, const QString& dateText, const QString& ownClients)
{
    Ui& ui = s.ui();
    const std::vector<Recipient> recipients = holdingRecipients(s, o.code, ownClients);
    std::vector<OutgoingMail> mails;
    QStringList noAddress;
    Listing last;
    std::optional<MailSettings> settings;
    if (!recipients.empty()) {
        settings = loadMailSettings(s);
        if (!settings) return last;
    }
    // The snapshot is built once; each member's file is its slice of it.
    if (!recipients.empty()) mailSnapshot(s, o);
    for (const Recipient& r : recipients) {
        last = mailSlice(r.code);
        const QString path = holdingFilePath(s, dateText, r.code);
        writeHolding(s.db(), last, path);
        if (r.email.isEmpty()) {
            noAddress << r.code;
            continue;
        }
        OutgoingMail m;
        m.message.to = {r.email};
        m.message.subject = QStringLiteral("Holding with NSDL CDSL ") + dateText;
        m.message.attachments = {path};
        m.client = r.code;
        mails.push_back(m);
    }
    MailRunResult run;
    if (!mails.empty()) run = sendMails(ui, *settings, std::move(mails));
    if (!noAddress.isEmpty())
        ui.message(QStringLiteral("No e-mail address for %1; no mail was sent to them.").arg(noAddress.join(QStringLiteral(", "))),
                   QStringLiteral("Validate"));
    reportMailRun(ui, run, QStringLiteral("Report Emailed to Clients Successfully"));
    return last;
}

}  // namespace tamvex::zarvo::stock
