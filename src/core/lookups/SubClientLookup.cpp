#include "core/lookups/SubClientLookup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

const QStringList kSubClientTitles = {
    QStringLiteral("DP ID"), QStringLiteral("Client ID"), QStringLiteral("Name"),
    QStringLiteral("POA"),   QStringLiteral("Ac Status"), QStringLiteral("C MARGIN"),
};
// Column widths in twips; -1 leaves the grid's default.
const int kSubClientWidths[] = {200, 1500, 1500, 1500, -1, -1, -1};

}  // namespace

LookupQuery subClientQuery(Session& session, const QString& client)
{
    LookupQuery q;
    q.select = QStringLiteral(
                   "SELECT DPCODE, DPACNO, SUBNAME, NVL(POAFLAG, 'N') AS POA, NVL(DPACSTATUS, 'Running') AS ACSTATUS,"
                   " NVL(CMARGINBENEFIT, 'N') AS CMARGIN FROM %1 WHERE CLIENTCD = :CLIENT")
                   .arg(session.table(QStringLiteral("SUBCLIENT")));
    q.binds.push_back({QStringLiteral("CLIENT"), client});
    q.orderBy = QStringLiteral("SUBNAME NULLS LAST, DPCODE, DPACNO");
    return q;
}

subclienthelp::subclienthelp(Session& session, QWidget* parent) : LookupDialog(session, parent)
{
    setObjectName(QStringLiteral("subclienthelp"));
    setWindowTitle(QStringLiteral("Sub Client A/c Help of Main Client"));

    Command1 = new QPushButton(QStringLiteral("Exit(Esc)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    QFont nine(QStringLiteral("Verdana"));
    nine.setPointSizeF(9);
    Command1->setFont(nine);
    Command1->setMinimumSize(twipsX(1215), twipsY(375));
    Command1->setAutoDefault(false);
    grid = new LookupGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->onError = errorHandler();

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    resizeTwips(9015, 3630);
    setTabOrder(grid, Command1);

    connect(grid, &LookupGrid::cellClicked, this, &subclienthelp::grid_Click);
    connect(Command1, &QPushButton::clicked, this, &subclienthelp::Command1_Click);
}

void subclienthelp::Form_Load()
{
    v_ISIN.clear();
    V_Code.clear();
    v_POA.clear();
    v_Status.clear();
    const LookupQuery q = subClientQuery(session_, CLIENT);
    grid->bind(kSubClientTitles, readLookupRows(session_.db(), q, 0, kLookupPage),
               [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
    for (int c = 0; c < int(std::size(kSubClientWidths)); ++c)
        if (kSubClientWidths[c] >= 0) grid->setWidthTwips(c, kSubClientWidths[c]);
    grid->setFocus();
}

void subclienthelp::grid_Click()
{
    const int row = grid->currentDataRow();
    v_ISIN = grid->text(row, 1);
    V_Code = grid->text(row, 2);
    v_POA = grid->text(row, 4);
    v_Status = grid->text(row, 5);
    accept();
}

void subclienthelp::Command1_Click() { reject(); }

}  // namespace tamvex
