#include "weekly/statements/PageFrame.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/io/HtmlText.h"
#include "weekly/statements/StatementClients.h"

namespace tamvex::statements {

namespace page_frame {

const char* const kNotes[] = {
    "Unless constituent notifies us within 7 days of receipt of this statement of any discrepancy in this statement , the "
    "contents of this statement shall be considered as correct and accepted by the constituent.",
    "We wish to inform you that the Running Account Authorization provided by you shall continue and remain to be valid "
    "until it is revoked by you anytime in writing.",
    "Please refer the Daily Margin Statement for any Pending/outstanding Margin obligation of the trades executed.",
    "This is a Computer Generated Statement. Hence no Signature Required."};

const char* const kBox = "background-color:#DFF1FA;";
const char* const kLabel = "<span style=\"color:#2686D6; font-weight:bold;\">";

Row need(std::optional<Row> row, const QString& what)
{
    if (!row) throw DbError(QStringLiteral("The statements cannot be written: %1 has no row.").arg(what));
    return *row;
}

}  // namespace page_frame

HeaderSources readHeaderSources(Session& session, bool commodity)
{
    using page_frame::need;
    Db& db = session.db();
    HeaderSources h;
    h.commodity = commodity;
    h.companyName = session.gCompanyName;
    const Row parameters = need(db.first(QStringLiteral("SELECT COMP_LOGO_URL, WEBSITE, COMP_OFF_NAME, COMP_OFF_CONT_NO,"
                                                        " COMP_OFF_EMAIL, GRIV_EMAIL, CIN_NO FROM %1 LIMIT 1")
                                             .arg(session.table(QStringLiteral("PARAMETERS")))),
                                QStringLiteral("PARAMETERS"));
    h.logoUrl = parameters.text(0);
    h.website = parameters.text(1);
    h.complianceName = parameters.text(2);
    h.compliancePhone = parameters.text(3);
    h.complianceEmail = parameters.text(4);
    h.grievanceEmail = parameters.text(5);
    h.cin = parameters.text(6);
    const QString paraColumns = QStringLiteral("ADD1, ADD2, ADD3, ADD4, PHNOS, FAXNO, EMAIL, COMP_SITE, CINNO");
    const Row para = commodity ? need(db.first(QStringLiteral("SELECT %1 FROM %2 WHERE EXCHANGE = 'MCX' LIMIT 1")
                                                   .arg(paraColumns, session.table(QStringLiteral("PARA")))),
                                      QStringLiteral("PARA (exchange MCX)"))
                               : need(db.first(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                   .arg(paraColumns, session.table(QStringLiteral("PARA")))),
                                      QStringLiteral("PARA"));
    h.add1 = para.text(0);
    h.add2 = para.text(1);
    h.add3 = para.text(2);
    h.add4 = para.text(3);
    h.phones = para.text(4);
    h.fax = para.text(5);
    h.email = para.text(6);
    h.site = para.text(7);
    const QString bandText = session.settings().value(QStringLiteral("Firms/RegistrationBand"));
    if (commodity) {
        // The commodity frame prints the CIN of the MCX row and its website from PARAMETERS.
        h.cin = para.text(8);
        h.site = h.website;
        h.sebiLine = true;
        const QString excluded = session.settings().value(QStringLiteral("Firms/ComRegExcludedExchange"));
        Binds binds;
        QString exclude = QStringLiteral("'PHY', 'FWD'");
        if (!excluded.isEmpty()) {
            exclude += QStringLiteral(", :X");
            binds.push_back({QStringLiteral("X"), excluded});
        }
        const Row reg = need(db.first(QStringLiteral("SELECT a.COSEBIREGNNO FROM %1 a, %2 b WHERE a.EXCHANGE IS NOT NULL"
                                                     " AND a.COSEBIREGNNO IS NOT NULL AND a.EXCHANGE NOT IN (%3)"
                                                     " ORDER BY a.EXCHANGE LIMIT 1")
                                          .arg(session.table(QStringLiteral("PARA")), session.table(QStringLiteral("PARAMETERS")), exclude),
                                      binds),
                             QStringLiteral("PARA (a commodity SEBI registration number)"));
        h.sebiNo = reg.text(0);
        h.band = session.companyLike(QStringLiteral("XAN123")) || session.companyLike(QStringLiteral("VAN12314"));
    } else {
        const bool vanXan = session.companyLike(QStringLiteral("VAN")) || session.companyLike(QStringLiteral("XAN"));
        h.memberLine = session.companyLike(QStringLiteral("XAN")) || session.companyLike(QStringLiteral("KAVR"));
        h.sebiLine = !vanXan;
        h.band = vanXan;
        if (h.sebiLine)
            h.sebiNo = need(db.first(QStringLiteral("SELECT SEBINO FROM %1 WHERE STN_CODE = 'N' LIMIT 1")
                                         .arg(session.table(QStringLiteral("STNMAST")))),
                            QStringLiteral("STNMAST (station N)"))
                           .text(0);
    }
    if (h.sebiNo.isEmpty()) h.sebiNo = QStringLiteral("NA");
    h.bandText = bandText;
    return h;
}

QString folderLetter(int n)
{
    if (n <= 5000) return {};
    const int block = std::min((n - 1) / 5000, 11);  // 1 for 5001-10000 ... 11 beyond 55000
    return QString(QChar(u'A' + block - 1));
}

QString folderDate(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }
QString shownDate(const QDate& date) { return date.toString(QStringLiteral("dd-MM-yyyy")); }

QString pageStart(const HeaderSources& h, const StatementClient& c, const QString& title, const QString& clearLine)
{
    using namespace page_frame;
    QString p;
    p.reserve(8192);
    p += QLatin1String(
        "<html>\n<head>\n<title></title>\n<style type=\"text/css\">\n"
        "table, tr, td, div, body { font-family: Verdana; font-size: 11px; background-color: #F2FBFC; }\n"
        "th { font-family: Verdana; font-size: 12px; background-color: #0C8DC9; color: #fff; }\n"
        "</style>\n</head>\n<body>\n");
    // The company header: the logo and the firm's lines.
    p += QLatin1String("<div style=\"width:100%; height:112px; border:1px solid black; ") + QLatin1String(kBox) +
         QLatin1String("\">\n<div style=\"width:160px; float:left; ") + QLatin1String(kBox) + QLatin1String("\"><img src=\"");
    appendHtml(p, h.logoUrl);
    p += QLatin1String("\" style=\"width:150px; height:50px; padding-right:10px; padding-top:10px;\"></div>\n"
                       "<div style=\"width:80%; float:left; text-align:center; ") +
         QLatin1String(kBox) + QLatin1String("\">\n");
    const QString nameStyle = QStringLiteral("font-size:13px; color:#000; padding:1px 8px 1px 8px;");
    p += QLatin1String("<span style=\"font-weight:bold; ") + nameStyle + QLatin1String("\">") + html(h.companyName) +
         QLatin1String("</span><br>\n");
    if (h.memberLine)
        p += QLatin1String("<span style=\"") + nameStyle + QLatin1String("\">Member : NSE,BSE,MCX,NCDEX,ICEX</span><br>\n");
    p += QLatin1String("<b>Registered Office : </b>") + html(h.add1 + h.add2 + h.add3 + h.add4) + QLatin1String(" Tel : ") +
         html(h.phones) + QLatin1String(" Fax : ") + html(h.fax) + QLatin1String("<br>\n");
    p += QLatin1String(kLabel) + QLatin1String("Email : </span>") + html(h.email) + QLatin1String(kLabel) +
         QLatin1String(" Website : </span>") + html(h.site) + QLatin1String("<br>\n");
    p += QLatin1String("<b>Compliance Officer : </b>") + html(h.complianceName) + QLatin1String("<b> Tel.No. : </b>") +
         html(h.compliancePhone) + QLatin1String("<b> Email :</b>") + html(h.complianceEmail) + QLatin1String("<br>\n");
    if (h.commodity)
        p += QLatin1String("<b> CIN No. : </b>") + html(h.cin) + QLatin1String("<br>\n");
    else
        p += QLatin1String("<b>Grievance Email ID. : </b>") + html(h.grievanceEmail) + QLatin1String(" <b> CIN No. : </b>") +
             html(h.cin) + QLatin1String("<br>\n");
    if (h.sebiLine) p += QLatin1String("<b>SEBI Reg. No. : </b>") + html(h.sebiNo) + QLatin1String("<br>\n");
    p += QLatin1String("</div>\n</div>\n");
    if (h.band) {
        p += QLatin1String(kEmptyLine);
        p += QLatin1String("<div style=\"width:100%; height:") + QLatin1String(h.commodity ? "52px" : "40px") +
             QLatin1String("; border:1px solid black; ") + QLatin1String(kBox) +
             QLatin1String("\">\n<div style=\"width:100%; float:left; text-align:center; ") + QLatin1String(kBox) +
             QLatin1String("\"><span style=\"color:#000000; text-decoration:none; ") +
             QLatin1String(h.commodity ? "font-size:9pt; font-weight:600;" : "font-size:10px; font-weight:normal;") +
             QLatin1String("\">") + html(h.bandText) + QLatin1String("</span></div>\n</div>\n");
    }
    // The client block.
    p += QLatin1String("<div style=\"width:100%; float:left;\"><br>\n<br>\n<b>") + html(c.code) + QLatin1String(" -") +
         html(c.name) + QLatin1String("</b><br>\n");
    for (const QString* line : {&c.add1, &c.add2, &c.add3, &c.add4}) p += html(*line) + QLatin1String("<br>\n");
    p += html(c.city) + QLatin1Char('-') + html(c.state) + QLatin1Char('-') + html(c.pincode) + QLatin1String("<br>\n");
    p += QLatin1String("MobileNo :") + html(c.mobile) + QLatin1String("<br>\nEmail :") + html(c.rawEmail) +
         QLatin1String("\n</div>\n");
    // The title band and the clear-balance line.
    p += QLatin1String(kEmptyLine);
    p += QLatin1String("<div style=\"width:100%; float:right; text-align:center; margin:10px;\"><span style=\"font-weight:bold;"
                       " color:#fff; background-color:#1082BB; padding:10px;\">") +
         html(title) + QLatin1String("</span></div>\n");
    p += QLatin1String(kEmptyLine);
    p += caption(clearLine);
    p += QLatin1String(kEmptyLine);
    return p;
}

QString caption(const QString& text)
{
    return QStringLiteral("<div style=\"width:100%; float:right; text-align:left; margin-top:10px; margin-bottom:10px;\">"
                          "<span style=\"color:#000; padding:3px;\">") +
           html(text) + QStringLiteral("</span></div>\n");
}

QString tableStart()
{
    return QStringLiteral("<table style=\"border:1px solid #084B6A; border-collapse:collapse; font-size:12px; width:100%;\""
                          " border=\"1\" bordercolor=\"#084B6A\" cellpadding=\"5\">\n");
}

QString pageEnd()
{
    QString p = QLatin1String(kEmptyLine);
    p += QLatin1String("<div style=\"width:100%; float:right; text-align:left; margin-top:10px; margin-bottom:10px;\">"
                       "<span style=\"color:#000; padding:3px;\"><b>Please Note :</b>\n<ul>\n");
    for (const char* note : page_frame::kNotes) p += QLatin1String("<li>") + QLatin1String(note) + QLatin1String("</li>\n");
    p += QLatin1String("</ul>\n</span></div>\n</body>\n</html>\n");
    return p;
}

}  // namespace tamvex::statements
