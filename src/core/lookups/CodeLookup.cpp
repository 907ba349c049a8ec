#include "core/lookups/CodeLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/LookupParts.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex {

LookupQuery codeListQuery(Session& session, const CodeList& list, const QString& text)
{
    const QString code = Ident(QLatin1String(list.code)), name = Ident(QLatin1String(list.name));
    LookupQuery q;
    q.select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IS NOT NULL")
                   .arg(code, name, session.table(QLatin1String(list.table)));
    if (!text.isEmpty()) {
        q.select += QStringLiteral(" AND (%1 LIKE :PATTERN OR UPPER(%2) LIKE :PATTERN)").arg(code, name);
        q.binds.push_back({QStringLiteral("PATTERN"), text + QLatin1Char('%')});
    }
    q.orderBy = QStringLiteral("%1, %2 NULLS LAST").arg(code, name);
    return q;
}

CodeLookup::CodeLookup(Session& session, QWidget* parent, const CodeList& list, const char* objectName,
                       const QString& caption, const QStringList& titles)
    : LookupDialog(session, parent), list_(list), titles_(titles)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);

    Label1 = named(new QLabel(QStringLiteral("Search"), this), "Label1");
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setMinimumWidth(twipsX(2055));
    upperCaseInput(Text1);
    enterAsTab(Text1);
    Command1 = named(new QPushButton(QStringLiteral("Exit(Esc)"), this), "Command1");
    Command1->setAutoDefault(false);
    grid = named(new LookupGrid(this), "grid");
    grid->onError = errorHandler();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Text1);
    top->addStretch();
    top->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    resizeTwips(6000, 4500);
    setTabOrder(Text1, grid);
    setTabOrder(grid, Command1);

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_) guarded([this, &text] { fill(text); });
    });
    connect(grid, &LookupGrid::cellClicked, this, &CodeLookup::grid_Click);
    connect(grid, &LookupGrid::enterPressed, this, &CodeLookup::grid_Click);
    connect(Command1, &QPushButton::clicked, this, &CodeLookup::Command1_Click);
}

void CodeLookup::fill(const QString& text)
{
    const LookupQuery q = codeListQuery(session_, list_, text);
    grid->bind(titles_, readLookupRows(session_.db(), q, 0, kLookupPage),
               [this, q](qint64 offset, int limit) { return readLookupRows(session_.db(), q, offset, limit); });
    grid->setWidthTwips(0, 200);
    grid->setWidthTwips(1, 1500);
    grid->setWidthTwips(2, 3500);
}

void CodeLookup::Form_Load()
{
    const LoadingFlag loading(loading_);

    setPick(QString(), QString());
    Text1->clear();
    fill(QString());
    Text1->setFocus();
}

void CodeLookup::grid_Click()
{
    const int row = grid->currentDataRow();
    if (row < 0) return;  // an empty list: nothing to pick
    setPick(grid->text(row, 1), grid->text(row, 2));
    accept();
}

void CodeLookup::Command1_Click() { reject(); }

}  // namespace tamvex
