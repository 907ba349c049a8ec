#include "core/lookups/ClientLookup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/lookups/LookupParts.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

// "Bank Account No." compares the bank rows' numbers, read through a join.
const char* const kLookupBankItem = "Bank Account No.";

const SearchAttribute kLookupAttributes[] = {
    {"Code", "P.PAR_CODE"},
    {"Name", "UPPER(P.PAR_NAME)"},
    {"GroupClient", "P.GROUPCLIENT"},
    {"Group", "P.GROUPLEVEL1"},
    {"ShortName", "P.SHORTNM"},
    {"DPID", "P.DPACCOUNTNO"},
    {"PanNo", "P.ITAXNO"},
    {kLookupBankItem, "B.BANKACNO"},
    {"File Number", "P.RECORD_FILENO"},
    {"Branch", "P.BRANCHIND"},
    {"Sub Branch", "P.SUBBRANCHIND"},
    {"Email ID", "UPPER(P.EMAILNO)"},
    {"Mobile No", "P.MOBILENOS"},
    {"Ifsccode", "P.IFSCCODE"},
};

const QStringList kLookupTitles = {
    QStringLiteral("Client A/c Code"), QStringLiteral("Client A/c Description "), QStringLiteral("Group"),
    QStringLiteral("Branch"),          QStringLiteral("Under Group"),             QStringLiteral("DP ID"),
    QStringLiteral("Short Name"),
};
// Column widths in twips; 0 leaves the grid's default.
const int kLookupWidths[] = {300, 1000, 2800, 800, 1000, 2500, 2100, 0};

}  // namespace

const QStringList& clientLookupAttributes()
{
    static const QStringList items = searchItems(kLookupAttributes);
    return items;
}

LookupQuery clientLookupQuery(Session& session, const ClientLookupFilter& filter)
{
    LookupQuery q;
    const SearchAttribute* attr = filter.text.isEmpty() ? nullptr : findSearchAttribute(kLookupAttributes, filter.searchOn);
    const bool bank = attr && filter.searchOn == QLatin1String(kLookupBankItem);

    q.select = QStringLiteral(
                   "SELECT P.PAR_CODE, P.PAR_NAME, P.GROUPCLIENT, P.BRANCHIND, P.GROUPLEVEL1,"
                   " CONCAT(CONCAT(P.DPCODE, '-'), P.DPACCOUNTNO) AS DPID, P.SHORTNM FROM %1 P")
                   .arg(session.table(QStringLiteral("PARTYMST")));
    if (bank) q.select += QStringLiteral(" JOIN %1 B ON B.CLIENTCODE = P.PAR_CODE").arg(session.table(QStringLiteral("BANKDETAILS")));
    q.select += QStringLiteral(" WHERE P.PAR_CODE IS NOT NULL");
    if (!filter.branch.isEmpty()) {
        q.select += QStringLiteral(" AND P.BRANCHIND = :BRANCH");
        q.binds.push_back({QStringLiteral("BRANCH"), filter.branch});
    }
    if (attr) {
        q.select += QStringLiteral(" AND %1 LIKE :PATTERN").arg(QLatin1String(attr->column));
        q.binds.push_back({QStringLiteral("PATTERN"), filter.text + QLatin1Char('%')});
    }
    switch (filter.category) {
    case ClientCategory::Clients:
        // An account without a status is not suspended.
        q.select += QStringLiteral(" AND P.GROUPCODE LIKE 'Sun%' AND (P.ACSTATUS IS NULL OR P.ACSTATUS NOT LIKE 'Susp%')");
        break;
    case ClientCategory::ControlAc:
        q.select += QStringLiteral(" AND P.GROUPCODE NOT LIKE 'Sun%'");
        break;
    case ClientCategory::Suspended:
        q.select += QStringLiteral(" AND P.ACSTATUS LIKE 'Susp%'");
        break;
    case ClientCategory::All:
        break;
    }
    q.orderBy = QStringLiteral("P.PAR_CODE");
    return q;
}

QStringList clientLookupBranches(Session& session)
{
    QStringList codes;
    Result r = session.db().query(
        QStringLiteral("SELECT CODE FROM %1 WHERE CODE IS NOT NULL").arg(session.table(QStringLiteral("BRANCHMST"))));
    while (r.next()) codes.append(r.row().text(0));
    return codes;
}

clienthelp::clienthelp(Session& session, QWidget* parent) : LookupDialog(session, parent)
{
    setObjectName(QStringLiteral("clienthelp"));
    setWindowTitle(QStringLiteral("Client Help"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Search"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(twipsX(2535));
    Label2 = label("Label2", QStringLiteral("Search On"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(clientLookupAttributes());
    Combo1->setMinimumWidth(twipsX(1695));
    Label3 = label("Label3", QStringLiteral("Branch"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setCompleter(nullptr);
    Combo2->setMinimumWidth(twipsX(1695));
    Label4 = label("Label4", QString());
    Label4->setMinimumWidth(twipsX(735));
    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = lookupOption(Frame1, "Option1", QStringLiteral("Clients"));
    Option2 = lookupOption(Frame1, "Option2", QStringLiteral("Control A/c"));
    Option3 = lookupOption(Frame1, "Option3", QStringLiteral("Suspended A/c"));
    Option4 = lookupOption(Frame1, "Option4", QStringLiteral("All Clients"));
    Option1->setChecked(true);
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4}) options->addWidget(o);
    options->addStretch();

    grid = new LookupGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->onError = errorHandler();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Text1);
    top->addWidget(Label2);
    top->addWidget(Combo1);
    top->addWidget(Label3);
    top->addWidget(Combo2);
    top->addWidget(Label4);
    top->addWidget(Command1);
    top->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(Frame1);
    middle->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(grid, 1);
    resizeTwips(12435, 5115);

    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, grid);
    setTabOrder(grid, Command1);
    setTabOrder(Command1, Combo2);
    setTabOrder(Combo2, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Option4);

    connect(Text1, &QLineEdit::textChanged, this, [this] { search(); });
    connect(Combo2, &QComboBox::editTextChanged, this, [this] { search(); });
    for (QRadioButton* o : {Option1, Option2, Option3, Option4})
        connect(o, &QRadioButton::clicked, this, [this] { search(); });
    connect(grid, &LookupGrid::cellClicked, this, &clienthelp::grid_Click);
    connect(grid, &LookupGrid::enterPressed, this, &clienthelp::grid_Enter);
    connect(Command1, &QPushButton::clicked, this, &clienthelp::Command1_Click);
}

ClientLookupFilter clienthelp::filter() const
{
    ClientLookupFilter f;
    f.text = Text1->text();
    f.searchOn = Combo1->currentText();
    f.branch = Combo2->currentText();
    f.category = Option2->isChecked()   ? ClientCategory::ControlAc
                 : Option3->isChecked() ? ClientCategory::Suspended
                 : Option4->isChecked() ? ClientCategory::All
                                        : ClientCategory::Clients;
    return f;
}

void clienthelp::showclient()
{
    const QString upper = Text1->text().toUpper();
    if (upper != Text1->text()) {
        const QSignalBlocker block(Text1);
        const int cursor = Text1->cursorPosition();
        Text1->setText(upper);
        Text1->setCursorPosition(cursor);
    }
    const LookupQuery q = clientLookupQuery(session_, filter());
    Db& db = session_.db();
    const qint64 count = countLookupRows(db, q);
    LookupRows first = count > 0 ? readLookupRows(db, q, 0, kLookupPage) : LookupRows();
    Label4->setText(QString::number(count));
    grid->bind(kLookupTitles, std::move(first),
               [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
}

void clienthelp::griddesg()
{
    for (int c = 1; c <= int(kLookupTitles.size()); ++c) grid->setTitle(c, kLookupTitles[c - 1]);
    for (int c = 0; c < int(std::size(kLookupWidths)); ++c)
        if (kLookupWidths[c] > 0) grid->setWidthTwips(c, kLookupWidths[c]);
}

void clienthelp::search()
{
    if (loading_) return;
    guarded([this] {
        showclient();
        griddesg();
    });
}

void clienthelp::Form_Load()
{
    const LoadingFlag loading(loading_);

    CLIENT.clear();
    v_name.clear();
    Combo1->setCurrentText(QStringLiteral("Name"));
    Combo2->clear();
    Combo2->addItems(clientLookupBranches(session_));
    Combo2->setEditText(QString());
    Text1->clear();
    Option1->setChecked(true);
    showclient();
    griddesg();
    Option3->setText(session_.companyLike(QStringLiteral("HESKO")) ? QStringLiteral("Suspended")
                                                                  : QStringLiteral("Suspended A/c"));
    Text1->setFocus();
}

void clienthelp::place()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void clienthelp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_F2) {
        (event->key() == Qt::Key_F1 ? Option1 : Option2)->setChecked(true);
        search();
        return;
    }
    LookupDialog::keyPressEvent(event);
}

void clienthelp::pick()
{
    const int row = grid->currentDataRow();
    CLIENT = grid->text(row, 1);
    v_name = grid->text(row, 2);
    accept();
}

void clienthelp::grid_Click() { pick(); }

void clienthelp::grid_Enter() { pick(); }

void clienthelp::Command1_Click() { reject(); }

}  // namespace tamvex
