#include "supervision/report/masters/Parameters.h"

#include <QRegularExpression>

#include "core/schema/ParaOptions.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::supv {

using PC = ParameterControl;

const std::vector<ParameterField>& parameterFields()
{
    static const std::vector<ParameterField> fields = {
        {"PRO_CLIENT", PC::Text, "Text2", "PRO Client", "", "", "", "", true},
        {"SECCODE_CC", PC::Text, "Text1", "Security Client CC", "", "", "", "", true},
        {"SECCODE_CM", PC::Text, "Text3", "Security Client CM", "", "", "", "", true},
        {"SEC_REFNO", PC::Check, "Check1", "Consider REFNO for Security"},
        {"SECURITY_VARELM", PC::Options, "Option4", "Var+ELM", "Security", "Option3", "Var"},
        {"PROMARGIN_INITMTM", PC::Options, "Option1", "Init+MTM", "FoMargin", "Option2", "Initial"},
        {"BANK_POSTINGDATE", PC::Options, "Option5", "Posting date", "Bank Balance", "Option6", "Real Data"},
        {"CLIENT_POSTINGDATE", PC::Options, "Option7", "Posting date", "Client Balance", "Option8", "Real Data"},
        {"MARGIN_FILETYPE", PC::List, "Combo1", "Margin File Type", "", "", "", "MG13,RS13"},
        {"MARGIN_TYPE", PC::List, "Combo2", "Margin Type", "", "", "", "MG13,MG18,BOTH"},
        {"IGN_CUSTCODE", PC::Check, "Check2", "Ignore Custodian Code In Fin Bal"},
        {"IGN_DISCODE", PC::Check, "Check3", "Ignore Disable Code"},
        {"EN_7DAYS_CLIENT", PC::Options, "Option9", "Client Code", "7 Days Reporting", "Option10", "Short Code"},
        {"BSE_INITELM", PC::Options, "Option11", "Init+ELM", "BSE Margin", "Option12", "Init"},
        {"MGN_FIN", PC::Check, "Check5", "Include MGN Code Bal in Fin Bal"},
        {"INCL_COM", PC::Check, "Check6", "Include COM(DataBase)"},
        {"INCL_CLOSED", PC::Check, "Check4", "INCLUDE CLOSED A/C"},
        {"ENH_VOUCHER", PC::Check, "Check7", "INCLUDE Voucher in NIL Balance"},
        {"ENH_MTMLOSS", PC::Check, "Check8", "INCLUDE MTMLOSS IN MARGIN"},
        {"BUSI_POSTINGDATE", PC::Options, "Option14", "Posting date", "Business Bank", "Option13", "Real Data"},
        {"PRO_CALC", PC::Check, "Check9", "INCLUDE PRO CLIENT"},
        {"INCL_DP", PC::Check, "Check10", "INCLUDE DP BANK"},
        {"EARLY_FILE", PC::Check, "Check11", "Early Payin Posting From File"},
        {"EARLY_CONTROLAC", PC::Text, "Text4", "Early Payin Control Code", "", "", "", "", true},
        {"EARLY_SCROLL", PC::Check, "Check12", "Early Payin On Scrolldate"},
        {"FO_TM_PRO", PC::Text, "Text6", "FO TM PRO", "", "", "", "", true},
        {"CURR_TM_PRO", PC::Text, "Text5", "CURR TM PRO", "", "", "", "", true},
        {"CM_TM_PRO", PC::Text, "Text7", "CM TM PRO", "", "", "", "", true},
        {"COM_TM_PRO", PC::Text, "Text8", "MCX TM PRO"},
        {"NC_TM_PRO", PC::Text, "Text9", "NCDEX TM PRO"},
        {"NCOM_TM_PRO", PC::Text, "Text11", "NCOM TM PRO"},
        {"EN_VARNEW", PC::Check, "Check13", "VARNEW For 51 Col Report"},
        {"EN_BANKNO", PC::Text, "Text10", "Bank Account No"},
        {"EN_RPLG_FILE", PC::Check, "Check14", "RPLG FROM FILE"},
        {"EN_UN_ACSTATUS", PC::Check, "Check15", "Unsettled Client from Acstatus"},
        {"EN_COMPLG_FILE", PC::Check, "Check16", "COMM PLG FROM FILE"},
    };
    return fields;
}

QString parameterDefault(const QString& column)
{
    static const QHash<QString, QString> defaults = [] {
        QHash<QString, QString> d;
        const QRegularExpression clause(QStringLiteral("DEFAULT '([^']*)'"));
        for (const OwnColumn& c : layoutColumns(kParaOptions.layout)) {
            const QRegularExpressionMatch m = clause.match(c.type);
            d.insert(c.name, m.hasMatch() ? m.captured(1) : QString());
        }
        return d;
    }();
    return defaults.value(column);
}

QHash<QString, QString> readParameters(Session& session)
{
    ensureParaOptions(session);
    QStringList columns;
    for (const ParameterField& f : parameterFields()) columns << QString::fromLatin1(f.column);
    const auto row = session.db().first(
        QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(columns.join(QStringLiteral(", ")), session.table(QStringLiteral("PARA"))));
    QHash<QString, QString> values;
    if (!row) return values;
    for (int i = 0; i < columns.size(); ++i)
        values.insert(columns[i], row->isNull(i) ? parameterDefault(columns[i]) : row->text(i));
    return values;
}

QStringList changedParameters(Session& session, const QHash<QString, QString>& values)
{
    const QHash<QString, QString> stored = readParameters(session);
    QStringList changed;
    if (stored.isEmpty()) return changed;
    for (const ParameterField& f : parameterFields()) {
        const QString column = QString::fromLatin1(f.column);
        if (values.value(column) != stored.value(column)) changed << QString::fromLatin1(f.caption);
    }
    return changed;
}

qint64 saveParameters(Session& session, const QHash<QString, QString>& values)
{
    const std::vector<OwnColumn> layout = layoutColumns(kParaOptions.layout);
    QStringList sets;
    Binds binds;
    for (const ParameterField& f : parameterFields()) {
        const QString column = QString::fromLatin1(f.column);
        const QString value = values.value(column);
        const auto it = std::find_if(layout.begin(), layout.end(), [&](const OwnColumn& c) { return c.name == column; });
        if (it != layout.end() && it->length > 0 && value.size() > it->length)
            throw kit::Refusal(QStringLiteral("%1 holds %2 characters; it takes at most %3.")
                              .arg(QString::fromLatin1(f.caption))
                              .arg(value.size())
                              .arg(it->length));
        sets << QStringLiteral("%1 = :%1").arg(column);
        binds.push_back({column, value});
    }
    ensureParaOptions(session);
    return session.db().exec(
        QStringLiteral("UPDATE %1 SET %2").arg(session.table(QStringLiteral("PARA")), sets.join(QStringLiteral(", "))), binds);
}

}  // namespace tamvex::supv
