#include "supervision/report/masters/ParameterScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/schema/ParaOptions.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "supervision/report/masters/Parameters.h"

namespace tamvex {

using supv::ParameterControl;
using supv::ParameterField;
Parar_Supervision::Parar_Supervision(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "Parar_Supervision", QStringLiteral("Parameter"))
{

    auto* top = new QVBoxLayout(this);
    auto* texts = new QGridLayout;
    auto* frames = new QGridLayout;
    auto* checks = new QGridLayout;
    int textRow = 0, frameAt = 0, checkAt = 0;
    for (const ParameterField& f : supv::parameterFields()) {
        const QString caption = QString::fromLatin1(f.caption);
        switch (f.control) {
        case ParameterControl::Text: {
            auto* box = named(new QLineEdit, f.name);
            if (f.upperCase) {
                upperCaseInput(box);
                enterAsTab(box);
            }
            texts->addWidget(new QLabel(caption), textRow, 0);
            texts->addWidget(box, textRow++, 1);
            break;
        }
        case ParameterControl::List: {
            auto* combo = named(new QComboBox, f.name);
            combo->addItems(QString::fromLatin1(f.list).split(QLatin1Char(',')));
            texts->addWidget(new QLabel(caption), textRow, 0);
            texts->addWidget(combo, textRow++, 1);
            break;
        }
        case ParameterControl::Check:
            checks->addWidget(named(new QCheckBox(caption), f.name), checkAt / 2, checkAt % 2);
            ++checkAt;
            break;
        case ParameterControl::Options: {
            auto* frame = new QGroupBox(QString::fromLatin1(f.frame));
            auto* pair = new QHBoxLayout(frame);
            pair->addWidget(named(new QRadioButton(caption), f.name));
            pair->addWidget(named(new QRadioButton(QString::fromLatin1(f.secondCaption)), f.secondName));
            frames->addWidget(frame, frameAt / 4, frameAt % 4);
            ++frameAt;
            break;
        }
        }
    }
    top->addLayout(texts);
    top->addLayout(frames);
    top->addLayout(checks);
    addSaveAndExit(top, Command1, Command4);
    connect(Command1, &QPushButton::clicked, this, &Parar_Supervision::Command1_Click);

    // Before any value is shown: the "Y" button of each pair ("Init" in "BSE Margin").
    for (const ParameterField& f : supv::parameterFields())
        if (f.control == ParameterControl::Options) {
            const bool second = QLatin1String(f.column) == QLatin1String("BSE_INITELM");
            findChild<QRadioButton*>(QLatin1String(second ? f.secondName : f.name))->setChecked(true);
        }
    kit::guarded(session_, [this] {
        ensureParaOptions(session_);
        SHOWDATA();
    });
}

void Parar_Supervision::SHOWDATA()
{
    const QHash<QString, QString> values = supv::readParameters(session_);
    if (values.isEmpty()) return;
    for (const ParameterField& f : supv::parameterFields()) {
        const QString v = values.value(QLatin1String(f.column));
        const bool yes = v == QLatin1String("Y");
        switch (f.control) {
        case ParameterControl::Text: findChild<QLineEdit*>(QLatin1String(f.name))->setText(v); break;
        case ParameterControl::List: {
            auto* combo = findChild<QComboBox*>(QLatin1String(f.name));
            combo->setCurrentIndex(combo->findText(v));
            break;
        }
        case ParameterControl::Check: findChild<QCheckBox*>(QLatin1String(f.name))->setChecked(yes); break;
        case ParameterControl::Options:
            findChild<QRadioButton*>(QLatin1String(yes ? f.name : f.secondName))->setChecked(true);
            break;
        }
    }
}

QHash<QString, QString> Parar_Supervision::controlValues() const
{
    QHash<QString, QString> values;
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    for (const ParameterField& f : supv::parameterFields()) {
        QString v;
        switch (f.control) {
        case ParameterControl::Text: v = findChild<QLineEdit*>(QLatin1String(f.name))->text(); break;
        case ParameterControl::List: v = findChild<QComboBox*>(QLatin1String(f.name))->currentText(); break;
        case ParameterControl::Check: v = findChild<QCheckBox*>(QLatin1String(f.name))->isChecked() ? yes : no; break;
        case ParameterControl::Options: v = findChild<QRadioButton*>(QLatin1String(f.name))->isChecked() ? yes : no; break;
        }
        values.insert(QLatin1String(f.column), v);
    }
    return values;
}

void Parar_Supervision::SaveData()
{
    const QHash<QString, QString> values = controlValues();
    if (supv::readParameters(session_).isEmpty())
        throw kit::Refusal(QStringLiteral("The parameters row (PARA) is missing: nothing was saved."));
    if (supv::changedParameters(session_, values).isEmpty())
        throw kit::Refusal(QStringLiteral("Nothing has changed: nothing was saved."));
    if (supv::saveParameters(session_, values) == 0)
        throw kit::Refusal(QStringLiteral("The parameters row (PARA) is missing: nothing was saved."));
    session_.ui().message(QStringLiteral("Successfully Updated"), QStringLiteral("Message"), Icon::Information);
}

void Parar_Supervision::Command1_Click()
{
    if (!kit::allowed(session_, kParameterMenu, kit::Access::Edit)) return;
    kit::guarded(session_, [this] { SaveData(); });
}



QWidget* openParameters(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Parar_Supervision>(session, parent, kParameterMenu);
}

}  // namespace tamvex
