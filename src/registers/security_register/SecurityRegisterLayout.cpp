#include "registers/security_register/SecurityRegisterLayout.h"

#include "platform/ui/ReportGrid.h"
#include "registers/security_register/SecurityRegisterHeader.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex::registers {

namespace {

QString quantity(double v) { return QString::number(v, 'g', 15); }

}  // namespace

std::vector<RegisterLine> registerLines(const std::vector<SecurityRegisterRow>& rows, RegisterGrouping grouping)
{
    const bool clientScrip = grouping == RegisterGrouping::ClientScrip;
    const QString outerLabel = clientScrip ? QStringLiteral("Client") : QStringLiteral("Scrip");
    const QString innerLabel = clientScrip ? QStringLiteral("Scrip") : QStringLiteral("Client");
    std::vector<RegisterLine> out;
    double received = 0, delivered = 0, balance = 0;
    bool started = false, innerSet = false;
    QString prevOuter, prevInner;
    QString label;  // the inner label once a group is open

    const auto heading = [&](RegisterLineKind kind, const QString& text) { out.push_back({kind, {text}}); };
    const auto totals = [&] {
        out.push_back({RegisterLineKind::Totals,
                       {QStringLiteral("** ") + label + QStringLiteral(" Totals"), {}, {}, quantity(received),
                        quantity(delivered), quantity(balance)}});
        received = delivered = balance = 0;
    };

    for (const SecurityRegisterRow& r : rows) {
        const QString outer = clientScrip ? r.clientcd : r.SH_NAME;
        const QString inner = clientScrip ? r.SH_NAME : r.clientcd;
        if (!started) {
            heading(RegisterLineKind::Outer, outerLabel + QStringLiteral(":  ") + outer);
            heading(RegisterLineKind::Inner, innerLabel + QStringLiteral(" :  ") + inner);
            started = true;
        } else if (outer != prevOuter) {
            totals();
            heading(RegisterLineKind::Outer, outerLabel + QStringLiteral(":  ") + outer);
            heading(RegisterLineKind::Inner, innerLabel + QStringLiteral(" :  ") + inner);
            innerSet = false;
        } else if (innerSet && inner != prevInner) {
            totals();
            out.push_back({RegisterLineKind::Empty, {}});
            heading(RegisterLineKind::Outer, outerLabel + QStringLiteral(":  ") + outer);
            heading(RegisterLineKind::InnerAgain, innerLabel + QStringLiteral(":  ") + inner);
        }
        label = innerLabel;
        balance += r.Credit - r.Debit;
        received += r.Credit;
        delivered += r.Debit;
        out.push_back({RegisterLineKind::Movement,
                       {r.DDATE.toString(QStringLiteral("dd-MM-yyyy")), r.clientdp + QLatin1Char('-') + r.ACNO, r.status,
                        quantity(r.Credit), quantity(r.Debit), quantity(balance), QString()}});
        prevOuter = outer;
        prevInner = inner;
        innerSet = true;
    }
    totals();  // with no rows, no label: "**  Totals"
    return out;
}

void fillRegisterGrid(ReportGrid& grid, const std::vector<RegisterLine>& lines)
{
    const bool redraw = grid.autoRedraw();
    grid.setAutoRedraw(false);
    grid.setRows(kRegisterHeaderRows);
    for (const RegisterLine& l : lines) {
        QStringList cells = l.cells;
        for (QString& c : cells) c.replace(QLatin1Char('\t'), QLatin1Char(' '));
        grid.addItem(cells.join(QLatin1Char('\t')), false);
    }
    grid.addItem(QString(), false);
    const int last = kRegisterCols - 1;
    int row = kRegisterHeaderRows;
    for (const RegisterLine& l : lines) {
        switch (l.kind) {
        case RegisterLineKind::Outer:
        case RegisterLineKind::Inner:
        case RegisterLineKind::InnerAgain:
            // The merged cell shows, prints and exports its first cell's style: the others
            // keep none (a register of 600,000 lines made millions of styled cells).
            grid.merge(row, 1, row, last);
            grid.setBold(row, 1, row, 1);
            grid.setAlignment(row, 1, row, 1,
                              l.kind == RegisterLineKind::Outer ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case RegisterLineKind::Totals:
            grid.setBold(row, 1, row, last);
            grid.setAlignment(row, 1, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        default:
            break;
        }
        ++row;
    }
    for (int c = 4; c <= 6; ++c) grid.setColumnNumeric(c, true);  // quantities go to a workbook as numbers
    std::vector<int> fitted;
    for (int c = 2; c <= last; ++c) {
        grid.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        fitted.push_back(c);
    }
    grid.autoFit(fitted);  // the rows read once for all the columns
    if (redraw) grid.setAutoRedraw(true);  // drawn once
}

}  // namespace tamvex::registers
