#include "pledge/annexure/PledgeAnnexure.h"

#include <cmath>

#include "core/rules/AmountInWords.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/ReportGrid.h"
#include "pledge/entry/PledgePairs.h"

namespace tamvex::pledge {

std::vector<AnnexureRow> annexureRows(Session& session, const AnnexureOptions& o)
{
    const bool release = o.kind == AnnexureKind::Release;
    const QString qty = release ? QStringLiteral("D.CREDIT") : QStringLiteral("D.DEBIT");
    const QString sql =
        QStringLiteral("SELECT D.DDATE, D.AGR_NO, D.DPCODE, DP1.DPCODE, DP1.DPNAME, D.CLIENTDP, DP.DPNAME, D.ACNO,"
                       " D.ISINCODE, S.SH_NAME, %1, D.DOC_NO"
                       " FROM %2 D LEFT JOIN %3 S ON S.SH_CODE = D.SCRIPCD"
                       " JOIN %4 DP ON DP.DPCODE = D.CLIENTDP"
                       " JOIN %5 SB ON SB.DPACNO = D.DPCODE"
                       " JOIN %4 DP1 ON DP1.DPCODE = SB.DPCODE"
                       " WHERE D.TRXTYPE = '%6' AND D.DDATE = :D AND %1 <> 0 AND SB.BENTYPE = 'PLEDGE'"
                       " AND D.CLIENTDP = :DP AND D.ACNO = :AC AND D.DPCODE = :PL"
                       " ORDER BY D.CONTROLNO, D.ISINCODE")
            .arg(qty, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("DPMASTER")), session.table(QStringLiteral("SUBCLIENT")),
                 QLatin1String(kPledgedType));
    std::vector<AnnexureRow> out;
    Result r = session.db().query(sql, {{QStringLiteral("D"), o.date},
                                        {QStringLiteral("DP"), o.issuerDpId},
                                        {QStringLiteral("AC"), o.issuerAcNo},
                                        {QStringLiteral("PL"), o.pledgeAcNo}});
    while (r.next()) {
        const Row& row = r.row();
        AnnexureRow a;
        a.ddate = row.date(0);
        a.agrNo = row.text(1);
        a.pldgClient = row.text(2);
        a.pldgDpId = row.text(3);
        a.pldgClientName = row.text(4);
        a.plgIssuer = row.text(5);
        a.plgIssuerName = row.text(6);
        a.plgIssuerAcNo = row.text(7);
        a.isin = row.text(8);
        a.shName = row.text(9);
        a.qty = row.num(10);
        if (release) a.docNo = row.text(11);
        out.push_back(std::move(a));
    }
    return out;
}

std::optional<QString> dpName(Session& session, const QString& dpId)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT DPNAME FROM %1 WHERE DPCODE = :D LIMIT 1").arg(session.table(QStringLiteral("DPMASTER"))),
        {{QStringLiteral("D"), dpId}});
    if (!row) return std::nullopt;
    return row->text(0);
}

void annexureTitle(ReportGrid& grid, const QString& companyName)
{
    grid.setAutoRedraw(false);
    grid.setRows(0);
    grid.setCols(6);
    grid.setRows(10);
    grid.setFixedRows(10);
    grid.setCellText(0, 1, companyName);
    grid.merge(0, 1, 0, 5);
    grid.setBold(0, 1, 0, 5);
    grid.setCellText(1, 1, QStringLiteral("ANNEXURE"));
    grid.merge(1, 1, 1, 5);
    grid.setBold(1, 1, 1, 5);
    grid.setCellText(9, 0, QStringLiteral("S.No."));
    grid.refresh();
    grid.setAutoRedraw(true);
}

void layOutAnnexure(ReportGrid& grid, AnnexureKind kind, const QString& dateText, const std::vector<AnnexureRow>& rows)
{
    grid.setAutoRedraw(false);
    if (!rows.empty()) {
        const AnnexureRow& f = rows.front();
        const QString header[6][4] = {
            {QStringLiteral("Date:"), dateText, QStringLiteral("Instruction Type"), QStringLiteral("Pledge")},
            {QStringLiteral("DP ID"), f.plgIssuer, QStringLiteral("Counterparty Pledgor / Pledgee Client ID"), f.pldgClient},
            {QStringLiteral("Client ID"), f.plgIssuerAcNo, QStringLiteral("Counterparty Pledgor / Pledgee Name"), f.pldgClientName},
            {QStringLiteral("Client Name"), f.plgIssuerName, QStringLiteral("Counterparty Pledgor / Pledgee DP ID"), f.pldgDpId},
            {QStringLiteral("Agreement No."), f.agrNo, QStringLiteral("Counterparty Pledgor / Pledgee DP Name"), f.pldgClientName},
            {QStringLiteral("Closure Date"), dateText, QString(), QString()},
        };
        for (int r = 0; r < 6; ++r) {
            grid.setCellText(r + 2, 1, header[r][0]);
            grid.setCellText(r + 2, 2, header[r][1]);
            grid.setCellText(r + 2, 4, header[r][2]);
            grid.setCellText(r + 2, 5, header[r][3]);
        }
        grid.setAlignment(2, 1, 7, 5, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid.setCellText(8, 1, QStringLiteral("Request for lodgment of securities"));
    grid.merge(8, 1, 8, 5);
    grid.setBold(8, 1, 8, 5);
    const char* captions[] = {"S.No.", "ISIN No.", "Scrip Name", "Qty", "Qty in Words", "Pledge Order No."};
    for (int c = 0; c < 6; ++c) grid.setCellText(9, c, QLatin1String(captions[c]));
    grid.setBold(9, 0, 9, 5);
    int n = 0;
    for (const AnnexureRow& a : rows) {
        const QString orderNo = kind == AnnexureKind::Release ? a.docNo : QString();
        grid.addItem(QStringList{a.isin, a.shName, QString::number(a.qty, 'f', 0), getstr(QString::number(std::fabs(a.qty), 'f', 2)),
                                 orderNo}
                         .join(QLatin1Char('\t')),
                     false);
        grid.setCellText(grid.rows() - 1, 0, QString::number(++n));
    }
    grid.autoFitColumns(1, 5);
    grid.setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grid.refresh();
    grid.setAutoRedraw(true);
}

QString annexureFileName(const QString& dateText)
{
    return safeFileName(QStringLiteral("Pledge_Stock_Holding_Report_") + dateText + QStringLiteral(".xls"));
}

}  // namespace tamvex::pledge
