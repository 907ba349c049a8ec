#include "core/lookups/OtherAccountLookup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/lookups/LookupParts.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

namespace {

const QStringList kAccountTitles = {QStringLiteral("A/c Code"), QStringLiteral("A/c Des."), QStringLiteral("Group Head")};
const int kAccountWidths[] = {200, 1000, 4000, 2500};

const QString kByName = QStringLiteral("PAR_NAME NULLS LAST, PAR_CODE NULLS LAST");
const QString kByCode = QStringLiteral("PAR_CODE NULLS LAST, PAR_NAME NULLS LAST");

QString otherSelect(Session& session)
{
    return QStringLiteral(
               "SELECT PAR_CODE, PAR_NAME, GROUPLEVEL1 FROM %1"
               " WHERE CATG IS NULL AND ACCOUNT_TYPE IS NOT NULL AND DPCODE IS NULL")
        .arg(session.table(QStringLiteral("PARTYMST")));
}

}  // namespace

LookupQuery otherAccountQuery(Session& session) { return {otherSelect(session), kByName, {}}; }

LookupQuery otherAccountNameQuery(Session& session, const QString& text)
{
    return {otherSelect(session) + QStringLiteral(" AND PAR_NAME LIKE :PATTERN"), kByName,
            {{QStringLiteral("PATTERN"), text + QLatin1Char('%')}}};
}

LookupQuery otherAccountGroupQuery(Session& session, const QString& group)
{
    return {otherSelect(session) + QStringLiteral(" AND GROUPLEVEL1 = :GRP"), kByCode, {{QStringLiteral("GRP"), group}}};
}

QStringList otherAccountGroups(Session& session)
{
    QStringList groups;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT GROUPDES FROM %1 WHERE GROUPDES IS NOT NULL")
                                      .arg(session.table(QStringLiteral("GROUPMAST"))));
    while (r.next()) groups.append(r.row().text(0));
    return groups;
}

Otherachelp::Otherachelp(Session& session, QWidget* parent) : LookupDialog(session, parent)
{
    setObjectName(QStringLiteral("Otherachelp"));
    setWindowTitle(QStringLiteral("Other Account Help"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("A/c Search"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(twipsX(2055));
    upperCaseInput(Text1);
    enterAsTab(Text1);
    Label2 = new QLabel(QStringLiteral("Groups"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->setMinimumWidth(twipsX(3015));
    GRID = new LookupGrid(this);
    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->onError = errorHandler();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Text1);
    top->addWidget(Label2);
    top->addWidget(Combo1);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GRID, 1);
    resizeTwips(8595, 3195);

    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, GRID);

    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { search(otherAccountNameQuery(session_, text)); });
    connect(Combo1, &QComboBox::activated, this,
            [this] { search(otherAccountGroupQuery(session_, Combo1->currentText())); });
    connect(GRID, &LookupGrid::cellClicked, this, &Otherachelp::GRID_Click);
}

void Otherachelp::fill(const LookupQuery& q)
{
    GRID->bind(kAccountTitles, readLookupRows(session_.db(), q, 0, kLookupPage),
               [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
    for (int c = 0; c < int(std::size(kAccountWidths)); ++c) GRID->setWidthTwips(c, kAccountWidths[c]);
}

void Otherachelp::search(const LookupQuery& query)
{
    if (loading_) return;
    guarded([this, &query] { fill(query); });
}

void Otherachelp::Form_Load()
{
    const LoadingFlag loading(loading_);

    ACCODE.clear();
    ACDES.clear();
    Combo1->clear();
    Combo1->addItems(otherAccountGroups(session_));
    Combo1->setEditText(QString());
    Text1->clear();
    fill(otherAccountQuery(session_));
    Text1->setFocus();
}

void Otherachelp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // no exit: only the close box closes the window
        return;
    }
    LookupDialog::keyPressEvent(event);
}

void Otherachelp::GRID_Click()
{
    const int row = GRID->currentDataRow();
    if (row < 0) return;
    ACCODE = GRID->text(row, 1);
    ACDES = GRID->text(row, 2);
    accept();
}

}  // namespace tamvex
