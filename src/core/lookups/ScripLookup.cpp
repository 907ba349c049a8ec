#include "core/lookups/ScripLookup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lookups/LookupParts.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

namespace {

const QStringList kScripTitles = {
    QStringLiteral("Scrip Name"), QStringLiteral("Scrip Code"), QStringLiteral("Symbol"), QStringLiteral("Series"),
    QStringLiteral("ISINCODE"),   QStringLiteral("NODFROM"),    QStringLiteral("NODTO"),  QStringLiteral("SETTNO"),
};
// Column widths in twips; -1 leaves the grid's default.
const int kScripWidths[] = {200, 2000, 900, 1400, 500, 1500, 1200, 1200, -1};

QString scripSelect(Session& session)
{
    return QStringLiteral(
               "SELECT SH_NAME, SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE, SH_NODFROM AS NODFROM, SH_NODTO AS NODTO,"
               " SH_SETTNO AS SETTNO FROM %1")
        .arg(session.table(QStringLiteral("SHAREMST")));
}

const QString kOrder = QStringLiteral("SH_NAME NULLS LAST, SH_CODE NULLS LAST, SH_SYMBOL, SH_SERIES, ISINCODE");

}  // namespace

LookupQuery scripOpeningQuery(Session& session) { return {scripSelect(session), kOrder, {}}; }

LookupQuery scripSearchQuery(Session& session, const QString& text, ScripSearchOn on)
{
    const char* column = on == ScripSearchOn::Isin ? "ISINCODE" : on == ScripSearchOn::Symbol ? "SH_SYMBOL" : "SH_NAME";
    LookupQuery q;
    q.select = scripSelect(session) + QStringLiteral(" WHERE SH_CODE IS NOT NULL AND %1 LIKE :PATTERN").arg(QLatin1String(column));
    q.binds.push_back({QStringLiteral("PATTERN"), text + QLatin1Char('%')});
    q.orderBy = kOrder;
    return q;
}

frmscriphelp::frmscriphelp(Session& session, QWidget* parent) : LookupDialog(session, parent)
{
    setObjectName(QStringLiteral("frmscriphelp"));
    setWindowTitle(QStringLiteral("Scrip Help"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9);
    setFont(font);
    QFont small(QStringLiteral("Verdana"));
    small.setPointSizeF(8.25);
    QFont bold = small;
    bold.setBold(true);

    Label1 = new QLabel(QStringLiteral("Search"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(bold);
    Text1->setMinimumWidth(twipsX(2055));
    upperCaseInput(Text1);
    enterAsTab(Text1);
    Option1 = lookupOption(this, "Option1", QStringLiteral("Scrip Name"));
    Option2 = lookupOption(this, "Option2", QStringLiteral("ISIN Code"));
    Option3 = lookupOption(this, "Option3", QStringLiteral("Symbol"));
    Option1->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(small);
    Command1->setAutoDefault(false);
    DataGrid1 = new LookupGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->onError = errorHandler();
    DataGrid1->setWordWrap(true);
    DataGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | int(Qt::TextWordWrap)));
    DataGrid1->setTitleHeightTwips(500);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Text1);
    for (QRadioButton* o : {Option1, Option2, Option3}) top->addWidget(o);
    top->addStretch();
    top->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DataGrid1, 1);
    resizeTwips(10530, 5070);

    setTabOrder(Text1, DataGrid1);
    setTabOrder(DataGrid1, Command1);
    setTabOrder(Command1, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);

    connect(Text1, &QLineEdit::textChanged, this, [this] { search(); });
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, [this] { search(); });
    connect(DataGrid1, &LookupGrid::cellClicked, this, &frmscriphelp::DataGrid1_Click);
    connect(DataGrid1, &LookupGrid::enterPressed, this, &frmscriphelp::DataGrid1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmscriphelp::Command1_Click);
}

ScripSearchOn frmscriphelp::searchOn() const
{
    return Option2->isChecked() ? ScripSearchOn::Isin : Option3->isChecked() ? ScripSearchOn::Symbol : ScripSearchOn::Name;
}

void frmscriphelp::fill(const LookupQuery& q)
{
    DataGrid1->bind(kScripTitles, readLookupRows(session_.db(), q, 0, kLookupPage),
                    [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
    for (int c = 0; c < int(std::size(kScripWidths)); ++c)
        if (kScripWidths[c] >= 0) DataGrid1->setWidthTwips(c, kScripWidths[c]);
}

void frmscriphelp::search()
{
    if (loading_) return;
    guarded([this] { fill(scripSearchQuery(session_, Text1->text(), searchOn())); });
}

void frmscriphelp::Form_Load()
{
    const LoadingFlag loading(loading_);

    s_code.clear();
    V_ShName.clear();
    V_symbol.clear();
    Scrip.clear();
    V_Series.clear();
    v_ISIN.clear();
    Text1->clear();
    Option1->setChecked(true);
    fill(scripOpeningQuery(session_));
    Text1->setFocus();
}

void frmscriphelp::DataGrid1_Click()
{
    const int row = DataGrid1->currentDataRow();
    V_ShName = DataGrid1->text(row, 1);
    s_code = DataGrid1->text(row, 2);
    V_symbol = DataGrid1->text(row, 3);
    Scrip = DataGrid1->text(row, 3);
    V_Series = DataGrid1->text(row, 4);
    v_ISIN = DataGrid1->text(row, 5);
    accept();
}

void frmscriphelp::Command1_Click() { reject(); }

}  // namespace tamvex
