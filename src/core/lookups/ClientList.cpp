#include "core/lookups/ClientList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/lookups/LookupParts.h"
#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

namespace {

const char* const kListBankItem = "BankAcno";

const SearchAttribute kListAttributes[] = {
    {"Code", "P.PAR_CODE"},     {"Name", "UPPER(P.PAR_NAME)"}, {"GroupClient", "P.GROUPCLIENT"},
    {kListBankItem, "B.BANKACNO"},  {"PANNO", "P.ITAXNO"},         {"Email Id", "UPPER(P.EMAILNO)"},
    {"Mobile No", "P.MOBILENOS"}, {"Ifsccode", "P.IFSC"},      {"ShortCode", "P.SHORTNM"},
};

const QStringList kListTitles = {
    QStringLiteral(" "),           QStringLiteral("Account Description"), QStringLiteral("A/c Code"),
    QStringLiteral("GROUPCLIENT"), QStringLiteral("Account Group"),       QStringLiteral("BRANCH"),
    QStringLiteral("SUB BRANCH"),  QStringLiteral("BANKACNO"),            QStringLiteral("BANKNAME"),
    QStringLiteral("PANNO"),
};
// Column widths in twips; 0 hides column 0; -1 leaves the grid's default.
const int kListWidths[] = {0, 200, 3200, 1000, 800, 2700, -1, 1300, 1300, 2300, 2300};

}  // namespace

const QStringList& clientListAttributes()
{
    static const QStringList items = searchItems(kListAttributes);
    return items;
}

LookupQuery clientListQuery(Session& session, const ClientListFilter& filter)
{
    LookupQuery q;
    const QString party = session.table(QStringLiteral("PARTYMST"));
    if (filter.searchOn == QLatin1String(kListBankItem)) {
        q.select = QStringLiteral(
                       "SELECT NULL AS BLANK, P.PAR_NAME, B.CLIENTCODE, P.GROUPCLIENT, P.GROUPCODE, P.BRANCHIND,"
                       " P.BRANCHIND_SUB, B.BANKACNO, B.BANKNAME, P.ITAXNO FROM %1 P JOIN %2 B ON B.CLIENTCODE = P.PAR_CODE"
                       " WHERE B.CLIENTCODE IS NOT NULL AND B.BANKACNO LIKE :PATTERN")
                       .arg(party, session.table(QStringLiteral("BANKDETAILS")));
        q.binds.push_back({QStringLiteral("PATTERN"), filter.text + QLatin1Char('%')});
        q.orderBy = QStringLiteral("B.CLIENTCODE, B.BANKACNO, B.BANKNAME");
    } else {
        q.select = QStringLiteral(
                       "SELECT NULL AS BLANK, P.PAR_NAME, P.PAR_CODE, P.GROUPCLIENT, P.GROUPCODE, P.BRANCHIND,"
                       " P.BRANCHIND_SUB, P.BANKACNO1, P.BANKNAME1, P.ITAXNO FROM %1 P WHERE P.PAR_CODE IS NOT NULL")
                       .arg(party);
        const SearchAttribute* attr = findSearchAttribute(kListAttributes, filter.searchOn);
        if (attr && !filter.text.trimmed().isEmpty()) {
            q.select += QStringLiteral(" AND %1 LIKE :PATTERN").arg(QLatin1String(attr->column));
            q.binds.push_back({QStringLiteral("PATTERN"), filter.text + QLatin1Char('%')});
        }
        q.orderBy = QStringLiteral("P.PAR_CODE");
    }
    if (!filter.group.trimmed().isEmpty()) {
        q.select += QStringLiteral(" AND P.GROUPCODE = :GRP");
        q.binds.push_back({QStringLiteral("GRP"), filter.group.trimmed()});
    }
    if (!filter.branch.trimmed().isEmpty()) {
        q.select += QStringLiteral(" AND P.BRANCHIND = :BRANCH");
        q.binds.push_back({QStringLiteral("BRANCH"), filter.branch.trimmed()});
    }
    switch (filter.category) {
    case ClientListCategory::Clients:
        q.select += QStringLiteral(" AND P.GROUPCODE LIKE 'Sun%'");
        break;
    case ClientListCategory::ControlAc:
        q.select += QStringLiteral(" AND P.GROUPCODE NOT LIKE 'Sun%'");
        break;
    case ClientListCategory::All:
        break;
    }
    return q;
}

QStringList clientListGroups(Session& session)
{
    QStringList groups;
    Result r = session.db().query(
        QStringLiteral("SELECT DISTINCT GROUPCODE FROM %1 WHERE GROUPCODE IS NOT NULL AND LENGTH(GROUPCODE) > 0")
            .arg(session.table(QStringLiteral("PARTYMST"))));
    while (r.next()) groups.append(r.row().text(0));
    return groups;
}

clienthelp_C::clienthelp_C(Session& session, QWidget* parent) : LookupDialog(session, parent)
{
    setObjectName(QStringLiteral("clienthelp_C"));
    setWindowTitle(QStringLiteral("Client List"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    QFont nine(QStringLiteral("Verdana"));
    nine.setPointSizeF(9);
    QFont plain(QStringLiteral("Verdana"));
    plain.setPointSizeF(8.25);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto combo = [this](const char* name, bool editable, const QFont& f, int widthTwips) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(f);
        c->setMinimumWidth(twipsX(widthTwips));
        if (editable) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
        }
        return c;
    };
    Label1 = label("Label1", QStringLiteral("Search"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(nine);
    Text1->setMinimumWidth(twipsX(2775));
    upperCaseInput(Text1);
    Label2 = label("Label2", QStringLiteral("Search On"));
    Combo2 = combo("Combo2", false, plain, 1815);
    Combo2->addItems(clientListAttributes());
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Close"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1->setFixedSize(twipsX(375), twipsY(375));
    Command1->setAutoDefault(false);
    Label4 = label("Label4", QStringLiteral("Group"));
    Combo1 = combo("Combo1", true, nine, 3015);
    Label5 = label("Label5", QStringLiteral("Branch"));
    Combo3 = combo("Combo3", true, nine, 1215);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = lookupOption(Frame1, "Option1", QStringLiteral("Clients"));
    Option2 = lookupOption(Frame1, "Option2", QStringLiteral("Control A/c"));
    Option3 = lookupOption(Frame1, "Option3", QStringLiteral("All Clietns"));
    Option1->setChecked(true);
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3}) options->addWidget(o);

    DataGrid1 = new LookupGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->onError = errorHandler();

    auto* row1 = new QHBoxLayout;
    row1->addWidget(Label1);
    row1->addWidget(Text1);
    row1->addWidget(Label2);
    row1->addWidget(Combo2);
    row1->addWidget(Command1);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(Label4);
    row2->addWidget(Combo1);
    row2->addWidget(Label5);
    row2->addWidget(Combo3);
    row2->addWidget(Frame1);
    row2->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(DataGrid1, 1);
    resizeTwips(13860, 5940);

    setTabOrder(Text1, DataGrid1);
    setTabOrder(DataGrid1, Combo3);
    setTabOrder(Combo3, Option2);
    setTabOrder(Option2, Option1);
    setTabOrder(Option1, Option3);
    setTabOrder(Option3, Combo2);
    setTabOrder(Combo2, Combo1);
    setTabOrder(Combo1, Command1);

    connect(Text1, &QLineEdit::textChanged, this, [this] { search(); });
    for (QComboBox* c : {Combo2, Combo1, Combo3}) connect(c, &QComboBox::activated, this, [this] { search(); });
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, [this] { search(); });
    connect(DataGrid1, &LookupGrid::cellClicked, this, &clienthelp_C::DataGrid1_Click);
    connect(DataGrid1, &LookupGrid::enterPressed, this, &clienthelp_C::DataGrid1_Enter);
    connect(Command1, &QPushButton::clicked, this, &clienthelp_C::Command1_Click);
}

ClientListFilter clienthelp_C::filter() const
{
    ClientListFilter f;
    f.text = Text1->text();
    f.searchOn = Combo2->currentText();
    f.group = Combo1->currentText();
    f.branch = Combo3->currentText();
    f.category = Option2->isChecked()   ? ClientListCategory::ControlAc
                 : Option3->isChecked() ? ClientListCategory::All
                                        : ClientListCategory::Clients;
    return f;
}

void clienthelp_C::DispData()
{
    const LookupQuery q = clientListQuery(session_, filter());
    DataGrid1->bind(kListTitles, readLookupRows(session_.db(), q, 0, kLookupPage),
                    [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
    for (int c = 0; c < int(std::size(kListWidths)); ++c)
        if (kListWidths[c] >= 0) DataGrid1->setWidthTwips(c, kListWidths[c]);
}

void clienthelp_C::search()
{
    if (loading_) return;
    guarded([this] { DispData(); });
}

void clienthelp_C::Form_Load()
{
    const LoadingFlag loading(loading_);

    v_client.clear();
    v_clname.clear();
    V_BR.clear();
    Combo3->clear();
    FillBranchCombo(session_, *Combo3);
    Combo1->clear();
    Combo1->addItems(clientListGroups(session_));
    Combo1->setEditText(QString());
    Combo3->setEditText(QString());
    Text1->clear();
    Combo2->setCurrentText(QStringLiteral("Name"));
    const bool all = session_.companyLike(QStringLiteral("XAN")) || session_.companyLike(QStringLiteral("POMEQ"));
    (all ? Option3 : Option1)->setChecked(true);
    DispData();
    Text1->setFocus();
}

void clienthelp_C::pick()
{
    const int row = DataGrid1->currentDataRow();
    v_clname = DataGrid1->text(row, 2);
    v_client = DataGrid1->text(row, 3);
    V_BR = DataGrid1->text(row, 6);
    accept();
}

void clienthelp_C::DataGrid1_Click()
{
    const int col = DataGrid1->currentCol();
    if (col >= 1 && col <= 5) pick();
}

void clienthelp_C::DataGrid1_Enter()
{
    if (DataGrid1->currentCol() == 1) pick();
}

void clienthelp_C::Command1_Click()
{
    v_client.clear();
    reject();
}

}  // namespace tamvex
