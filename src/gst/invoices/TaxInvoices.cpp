#include "gst/invoices/TaxInvoices.h"

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/ui/Report.h"

namespace tamvex::gst {

namespace {

struct InvoiceFixedType {
    const char* name;
    const char* rows;  // ledger-row condition on T
    bool debitOnly;
    const char* narration;
};

const InvoiceFixedType kInvoiceFixedTypes[] = {
    {"CLEARING", "SUBSTR(T.BILLNO, 1, 3) = 'TXN' AND T.TRN_TYPE = 'C'", true,
     "Brokerage Related Services-Penalty Charge(Clearing Charges)"},
    {"PLEDGE", "SUBSTR(T.BILLNO, 1, 3) = 'PLG' AND T.TRN_TYPE = 'C'", true,
     "Brokerage Related Services-Penalty Charge(Pledge Charges)"},
    {"PENALTY", "T.SCRIPCD = 'PEN' AND T.TRN_TYPE = 'P'", true,
     "Brokerage Related Services-Penalty Charge(Margin Shortage Penalty)"},
    {"PHYSICAL", "SUBSTR(T.BILLNO, 1, 3) = 'PHY'", false, "Brokerage Related Services(Delivery Brokerage)"},
    {"PLEDGE-REPLEDGE", "SUBSTR(T.BILLNO, 1, 5) = 'PRPLG'", true,
     "Brokerage Related Services-Penalty Charge(Pledge-Repledge Charges)"},
};

const InvoiceFixedType* invoiceFixedType(const QString& name)
{
    for (const InvoiceFixedType& f : kInvoiceFixedTypes)
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

const QString kInvoiceDay = QStringLiteral("dd-MM-yyyy");

// The non-empty texts joined by ", ".
QString invoiceJoined(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    return kept.join(QStringLiteral(", "));
}

}  // namespace

const QStringList& fixedReportTypes()
{
    static const QStringList names = [] {
        QStringList n;
        for (const InvoiceFixedType& f : kInvoiceFixedTypes) n << QString::fromLatin1(f.name);
        return n;
    }();
    return names;
}

const OwnColumns kReportOptionColumn{"USERFILE", "CLTR_OPTION VARCHAR2(100)"};

void ensureReportOptionColumn(Session& session) { ensureColumns(session, kReportOptionColumn); }

QStringList reportTypesOfUser(Session& session)
{
    if (session.gUserId.toUpper() == QLatin1String("ADMIN")) {
        QStringList out = fixedReportTypes();
        out << kAllPrefixes;
        Result r = session.db().query(
            QStringLiteral("SELECT PREFIX FROM %1 WHERE PREFIX IS NOT NULL").arg(session.table(QStringLiteral("PREFIX_MST"))));
        while (r.next()) out << r.row().text(0);
        return out;
    }
    const QString option =
        session.db()
            .scalar(QStringLiteral("SELECT CLTR_OPTION FROM %1 WHERE USERID = :U LIMIT 1").arg(session.table(QStringLiteral("USERFILE"))),
                    {{QStringLiteral("U"), session.gUserId.toUpper()}})
            .toString();
    return option.isEmpty() ? QStringList() : option.split(QLatin1Char(','));
}

QStringList gstStateCodes(Session& session)
{
    QStringList out;
    Result r = session.db().query(QStringLiteral("SELECT CODE FROM %1 ORDER BY CODE").arg(session.table(QStringLiteral("GSTSTATEMST"))));
    while (r.next()) out << r.row().text(0);
    return out;
}

Result taxInvoiceRows(Session& s, const TaxInvoiceOptions& o, bool byClient, bool perPrefix)
{
    const InvoiceFixedType* fixed = invoiceFixedType(o.repType);
    Binds binds{{QStringLiteral("RT"), o.repType}, {QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    QString narr, prefixJoin, prefixGroup, cbill;
    // A charge that has no GST invoice number yet is no tax invoice, whatever its type.
    QStringList where{QStringLiteral("T.WDATE >= :F"), QStringLiteral("T.WDATE <= :T"), QStringLiteral("T.ETAX_CLIENT IS NULL"),
                      QStringLiteral("NVL(T.GST_TAXABLE_AMT, 0) <> 0"), QStringLiteral("T.GSTBILLNO IS NOT NULL")};
    if (fixed) {
        narr = QStringLiteral(":N");
        binds.push_back({QStringLiteral("N"), QString::fromLatin1(fixed->narration)});
        cbill = QStringLiteral(":RT");
        where << QString::fromLatin1(fixed->rows);
        if (fixed->debitOnly) where << QStringLiteral("NVL(T.DEBIT, 0) <> 0");
    } else {
        narr = QStringLiteral("X.DES");
        // An invoice is one per description: under "ALL" two prefixes of one description are one invoice.
        cbill = perPrefix ? QStringLiteral("T.CBILLNO") : QStringLiteral(":RT");
        prefixJoin = QStringLiteral(" LEFT JOIN %1 X ON X.PREFIX = T.CBILLNO").arg(s.table(QStringLiteral("PREFIX_MST")));
        prefixGroup = perPrefix ? QStringLiteral(", X.DES, T.CBILLNO") : QStringLiteral(", X.DES");
        where << QStringLiteral("T.BILLNO LIKE 'OTH%'") << QStringLiteral("NVL(T.DEBIT, 0) <> 0");
        if (o.repType != kAllPrefixes) {
            where << QStringLiteral("T.CBILLNO = :P");
            binds.push_back({QStringLiteral("P"), o.repType});
        }
    }
    if (!o.clientFrom.isEmpty()) {
        where << QStringLiteral("P.PAR_CODE >= :C1") << QStringLiteral("P.PAR_CODE <= :C2");
        binds.push_back({QStringLiteral("C1"), o.clientFrom});
        binds.push_back({QStringLiteral("C2"), o.clientTo});
    }
    if (!o.dealingState.isEmpty()) {
        where << QStringLiteral("T.DEALING_STATECD = :DS");
        binds.push_back({QStringLiteral("DS"), o.dealingState});
    }
    if (!o.billNo.isEmpty()) {
        where << QStringLiteral("T.GSTBILLNO = :B");
        binds.push_back({QStringLiteral("B"), o.billNo});
    }
    const QString regNo = QStringLiteral("NVL(T.GSTREG_NO, P.GSTREGNO)"), gstin = QStringLiteral("NVL(B.BRGSTIN, P2.GSTIN)"),
                  add3 = QStringLiteral("CONCAT(P.PAR_ADD3, ' ', P.PAR_ADD4)");
    const QString prefixOrder = fixed ? QString() : perPrefix ? QStringLiteral(", T.CBILLNO") : QString();
    const QString order = (byClient ? QStringLiteral("P.PAR_CODE, T.WDATE%1, T.GSTBILLNO").arg(prefixOrder)
                                    : QStringLiteral("T.WDATE, P.PAR_CODE%1, T.GSTBILLNO").arg(prefixOrder)) +
                          (fixed ? QString() : QStringLiteral(", X.DES"));
    const QString sql =
        QStringLiteral(
            "SELECT :RT AS REP_TYPE, T.WDATE, P.PAR_NAME, %1 AS GSTREGNO, P.PHNOS, P.ITAXNO, T.CLIENT_STATECD, T.DEALING_STATECD,"
            " T.GSTBILLNO, T.GSTNO, P.PAR_CODE AS PARTY_CD,"
            " SUM(NVL(T.GST_TAXABLE_AMT, 0)) + SUM(NVL(T.P_CGST, 0)) + SUM(NVL(T.P_SGST, 0)) + SUM(NVL(T.P_IGST, 0))"
            " + SUM(NVL(T.P_UTT, 0)) AS NET,"
            " SUM(T.GST_TAXABLE_AMT) AS GROSS, SUM(T.P_CGST) AS CGST, SUM(T.P_SGST) AS SGST, SUM(T.P_IGST) AS IGST,"
            " SUM(T.P_UTT) AS UTT, 0 AS FUT_TURN, 0 AS OPT_TURN, T.WDATE AS DATEFR, T.WDATE AS DATETO,"
            " B.ADD1 AS BR_ADD1, B.ADD2 AS BR_ADD2, B.ADD3 AS BR_ADD3, B.ADD4 AS BR_ADD4, %2 AS GSTIN,"
            " P.PAR_ADD1, P.PAR_ADD2, %3 AS PAR_ADD3, P.STATE, P2.PANNO, %4 AS NARR, %5 AS CBILLNO"
            " FROM %6 T LEFT JOIN %7 P ON P.PAR_CODE = T.PARTY_CD LEFT JOIN %8 B ON B.CODE = T.BRCODE"
            " CROSS JOIN (SELECT (SELECT PANNO FROM %9 LIMIT 1) AS PANNO, (SELECT GSTIN FROM %10 LIMIT 1) AS GSTIN) P2%11"
            " WHERE %12"
            " GROUP BY T.WDATE, P.PAR_NAME, %1, P.PHNOS, P.ITAXNO, T.CLIENT_STATECD, T.DEALING_STATECD, T.GSTBILLNO, T.GSTNO,"
            " P.PAR_CODE, B.ADD1, B.ADD2, B.ADD3, B.ADD4, P.PAR_ADD1, P.PAR_ADD2, %3, %2, P.STATE, P2.PANNO%13"
            " ORDER BY %14")
            .arg(regNo, gstin, add3, narr, cbill, s.table(QStringLiteral("PARTYTRN")), s.table(QStringLiteral("PARTYMST")),
                 s.table(QStringLiteral("BRANCHMST")), s.table(QStringLiteral("PARA")))
            .arg(s.table(QStringLiteral("PARAMETERS")), prefixJoin, where.join(QStringLiteral(" AND ")), prefixGroup, order);
    return s.db().query(sql, binds);
}

Report taxInvoiceReport(const QString& company, const std::vector<Row>& rows, const QString& repType)
{
    Report r;
    r.title = QStringLiteral("TAX INVOICE");
    if (!company.isEmpty()) r.headerLines << company;
    r.groups = {{.field = QStringLiteral("INVOICE"),
                 .caption = QStringLiteral("Invoice"),
                 .newPage = true,
                 .headerBlock = {QStringLiteral("GSTIN : {GSTIN}    PAN : {PANNO}"), QStringLiteral("{BR_ADDRESS}"), QString(),
                                 QStringLiteral("Invoice No : {GSTBILLNO}    Invoice Date : {WDATE}    Serial : {GSTNO}"),
                                 QStringLiteral("Bill To : {PARTY_CD}  {PAR_NAME}"), QStringLiteral("{PAR_ADDRESS}"),
                                 QStringLiteral("State : {STATE}    State Code : {CLIENT_STATECD}    Place of Supply : {DEALING_STATECD}"),
                                 QStringLiteral("GSTIN : {GSTREGNO}    PAN : {ITAXNO}    Phone : {PHNOS}"),
                                 QStringLiteral("Report Type : {REP_TYPE}"), QString()}}};
    const auto amount = [](const char* field, const char* caption) {
        return ReportColumn{.field = QString::fromLatin1(field),
                            .caption = QString::fromLatin1(caption),
                            .width = 14,
                            .alignment = Qt::AlignRight,
                            .format = QStringLiteral("0.00"),
                            .total = true};
    };
    r.columns = {{.field = QStringLiteral("NARR"), .caption = QStringLiteral("Description of Service"), .width = 44},
                 amount("GROSS", "Taxable Value"),
                 amount("CGST", "CGST"),
                 amount("SGST", "SGST"),
                 amount("IGST", "IGST"),
                 amount("UTT", "UTGST"),
                 amount("NET", "Total")};
    r.grandTotal = false;
    r.paper.landscape = true;
    const QStringList fields{QStringLiteral("INVOICE"), QStringLiteral("GSTIN"), QStringLiteral("PANNO"), QStringLiteral("BR_ADDRESS"),
                             QStringLiteral("GSTBILLNO"), QStringLiteral("WDATE"), QStringLiteral("GSTNO"), QStringLiteral("PARTY_CD"),
                             QStringLiteral("PAR_NAME"), QStringLiteral("PAR_ADDRESS"), QStringLiteral("STATE"),
                             QStringLiteral("CLIENT_STATECD"), QStringLiteral("DEALING_STATECD"), QStringLiteral("GSTREGNO"),
                             QStringLiteral("ITAXNO"), QStringLiteral("PHNOS"), QStringLiteral("REP_TYPE"), QStringLiteral("NARR"),
                             QStringLiteral("GROSS"), QStringLiteral("CGST"), QStringLiteral("SGST"), QStringLiteral("IGST"),
                             QStringLiteral("UTT"), QStringLiteral("NET")};
    std::vector<QVariantList> data;
    data.reserve(rows.size());
    for (const Row& x : rows) {
        const QString day = x.date(QStringLiteral("WDATE")).toString(kInvoiceDay);
        const QString code = x.text(QStringLiteral("PARTY_CD"));
        const QString bill = x.text(QStringLiteral("GSTBILLNO"));
        // One invoice per client, day, number and narration (a prefix type's charges of one number
        // under two descriptions are two invoices).
        const QString narr = x.text(QStringLiteral("NARR"));
        data.push_back({QStringLiteral("%1 (%2, %3)%4").arg(bill, code, day, narr.isEmpty() ? QString() : QStringLiteral(" ") + narr),
                        x.value(QStringLiteral("GSTIN")),
                        x.value(QStringLiteral("PANNO")),
                        invoiceJoined({x.text(QStringLiteral("BR_ADD1")), x.text(QStringLiteral("BR_ADD2")), x.text(QStringLiteral("BR_ADD3")),
                                x.text(QStringLiteral("BR_ADD4"))}),
                        bill, day, x.value(QStringLiteral("GSTNO")), code, x.value(QStringLiteral("PAR_NAME")),
                        invoiceJoined({x.text(QStringLiteral("PAR_ADD1")), x.text(QStringLiteral("PAR_ADD2")), x.text(QStringLiteral("PAR_ADD3"))}),
                        x.value(QStringLiteral("STATE")), x.value(QStringLiteral("CLIENT_STATECD")),
                        x.value(QStringLiteral("DEALING_STATECD")), x.value(QStringLiteral("GSTREGNO")), x.value(QStringLiteral("ITAXNO")),
                        x.value(QStringLiteral("PHNOS")), repType.isEmpty() ? x.value(QStringLiteral("REP_TYPE")) : QVariant(repType), x.value(QStringLiteral("NARR")),
                        x.value(QStringLiteral("GROSS")), x.value(QStringLiteral("CGST")), x.value(QStringLiteral("SGST")),
                        x.value(QStringLiteral("IGST")), x.value(QStringLiteral("UTT")), x.value(QStringLiteral("NET"))});
    }
    r.setData(fields, std::move(data));
    return r;
}

Report taxInvoiceReport(Session& session, const TaxInvoiceOptions& options)
{
    Result rs = taxInvoiceRows(session, options);
    std::vector<Row> rows;
    while (rs.next()) rows.push_back(rs.row());
    return taxInvoiceReport(session.gCompanyName, rows);
}

}  // namespace tamvex::gst
