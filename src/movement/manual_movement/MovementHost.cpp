#include "movement/manual_movement/MovementHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

namespace {

QString textOf(const QWidget& host, const char* name)
{
    const auto* box = host.findChild<QLineEdit*>(QString::fromLatin1(name));
    return box ? box->text() : QString();
}

bool tickOf(const QWidget& host, const char* name)
{
    const auto* box = host.findChild<QCheckBox*>(QString::fromLatin1(name));
    return box && box->isChecked();
}

// The full values the list keeps beside the chosen item.
Beneficiary benOf(const QWidget& host, const char* name)
{
    const auto* list = host.findChild<QComboBox*>(QString::fromLatin1(name));
    if (!list) return {};
    const QStringList parts = list->currentData().toStringList();
    return parts.size() == 3 ? Beneficiary{parts[0], parts[1], parts[2]} : Beneficiary{};
}

}  // namespace

HostBoxes hostBoxes(const QWidget& host)
{
    HostBoxes b;
    b.holding = textOf(host, "TxtHoldingDate");
    b.closeRate = textOf(host, "TxtCloseRateDate");
    b.exec = textOf(host, "txtExecDate");
    b.source = benOf(host, "CmbSourceBen");
    b.target = benOf(host, "CmbTargetBen");
    b.poaInclude = tickOf(host, "ChkPOAInclude");
    b.temp = tickOf(host, "Check2");
    return b;
}

ClientCodeBox::ClientCodeBox(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    TxtClientCode = kit::codeBox("TxtClientCode", 20, 0);
    selectAllOnFocus(TxtClientCode);
    enterAsTab(TxtClientCode);
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    TxtClientName = named(new QLineEdit, "TxtClientName");
    TxtClientName->setReadOnly(true);
    TxtClientName->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Client Code")));
    row->addWidget(TxtClientCode);
    row->addWidget(Command6);
    row->addWidget(TxtClientName, 1);
    connect(Command6, &QPushButton::clicked, this, &ClientCodeBox::Command6_Click);
    kit::onLeave(TxtClientCode, [this] { TxtClientCode_LostFocus(); });
}

QString ClientCodeBox::code() const { return TxtClientCode->text().trimmed(); }

void ClientCodeBox::TxtClientCode_LostFocus()
{
    TxtClientName->clear();
    if (code().isEmpty()) return;
    kit::guarded(session_, [this] {
        if (!PartyExists(session_, code())) {
            session_.ui().message(QStringLiteral("Invalid Client Code"), QString(), Icon::Information);
            TxtClientCode->clear();
            return;
        }
        TxtClientName->setText(GetPartyName(session_, code()));
    });
}

void ClientCodeBox::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        TxtClientCode->setText(lookup.CLIENT);
    });
}

}  // namespace tamvex::movement
