#include "registers/security_register/SecurityRegisterHeader.h"

#include "core/session/Session.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::registers {

void GridHeader(ReportGrid& grid, const Session& s, const QString& fromText, const QString& toText)
{
    const bool redraw = grid.autoRedraw();
    grid.setAutoRedraw(false);
    grid.setRows(0);
    grid.setCols(kRegisterCols);
    grid.setRows(kRegisterHeaderRows + 1);
    grid.setFixedRows(kRegisterHeaderRows);
    for (int c = 1; c < kRegisterCols; ++c) {
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        grid.setColumnNumeric(c, false);
    }

    for (int r = 0; r <= 3; ++r) {
        grid.merge(r, 1, r, 8);
        grid.setBold(r, 1, r, 8);
    }
    grid.setAlignment(0, 1, 0, 8, Qt::AlignCenter);
    grid.setAlignment(1, 1, 3, 8, Qt::AlignLeft | Qt::AlignVCenter);
    grid.setBold(4, 1, 8, 8);
    grid.setAlignment(4, 1, 8, 8, Qt::AlignLeft | Qt::AlignVCenter);

    grid.setCellText(0, 1, s.gCompanyName);
    grid.setCellText(1, 1, QStringList{s.gCompanyAdd1, s.gCompanyAdd2, s.gCompanyAdd3, s.gCompanyAdd4}.join(QLatin1Char(',')));
    grid.setCellText(2, 1, QStringLiteral("Register of Securities"));
    grid.setCellText(3, 1, QStringLiteral("From ") + fromText + QStringLiteral(" To ") + toText);

    const QString officer[][2] = {{QStringLiteral("Comp.Off.Name"), s.gComplianceOfficerName},
                                  {QStringLiteral("Comp.Off.No."), s.gComplianceOfficerPhone},
                                  {QStringLiteral("Comp.Off.Email"), s.gComplianceOfficerEmail},
                                  {QStringLiteral("Grievance Email"), s.gGrievanceEmail},
                                  {QStringLiteral("CIN No."), s.gCinNo}};
    for (int i = 0; i < 5; ++i) {
        grid.setCellText(4 + i, 1, officer[i][0]);
        grid.setCellText(4 + i, 2, officer[i][1]);
    }

    grid.merge(4, 4, 4, 7);
    grid.setAlignment(4, 4, 4, 7, Qt::AlignCenter);
    grid.setCellText(4, 4, QStringLiteral("SEBI Registration No."));
    const QString regs[][4] = {{QStringLiteral("NSE CM"), s.gSebiRegNse, QStringLiteral("NSE FO"), s.gSebiRegFo},
                               {QStringLiteral("BSE CM"), s.gSebiRegBse, QStringLiteral("BSE FO"), s.gSebiRegBseFo},
                               {QStringLiteral("MCX CM"), s.gSebiRegMcx, QStringLiteral("MCX FO"), s.gSebiRegMcxFo}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c) grid.setCellText(5 + i, 4 + c, regs[i][c]);

    grid.setBold(9, 1, 9, 8);
    const char* heads[] = {"Date of Receipt/ Delivery", "From whom received / to whom delivered", "Purpose", "Qty Received",
                           "Qty Delivered", "Balance Qty", "Remarks"};
    for (int c = 1; c <= 7; ++c) grid.setCellText(9, c, QString::fromLatin1(heads[c - 1]));

    const int widths[] = {10, 150, 90, 90, 70, 90, 90, 90};
    for (int c = 0; c < 8; ++c) grid.setColumnWidth(c, widths[c]);
    if (redraw) grid.setAutoRedraw(true);
}

}  // namespace tamvex::registers
