#include "peak_margin/peak_import/PeakCodeMapping.h"

#include <QSet>

#include "core/import/ImportFrame.h"
#include "core/session/Session.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::peak {

namespace {

QString key2(const QString& a, const QString& b) { return a + QLatin1Char('\x1f') + b; }

// One master as key -> value; a key of two rows is remembered as ambiguous.
class Lookup {
public:
    // `sql` gives the key's columns (one or two), then the value.
    Lookup(Db& db, const QString& sql, int keyColumns, QString what) : what_(std::move(what))
    {
        Result r = db.query(sql);
        while (r.next()) {
            const Row& row = r.row();
            const QString key = keyColumns == 1 ? row.text(0) : key2(row.text(0), row.text(1));
            if (values_.contains(key)) twice_.insert(key);
            else values_.insert(key, row.isNull(keyColumns) ? QVariant() : QVariant(row.text(keyColumns)));
        }
    }
    // The value of the key's one row; an empty key or none found: null.
    QVariant find(const QString& key) const
    {
        if (key.isEmpty()) return {};
        if (twice_.contains(key))
            throw kit::ImportError(QStringLiteral("%1 holds more than one row for the code %2; the peak rows cannot be given a party")
                              .arg(what_, QString(key).replace(QLatin1Char('\x1f'), QLatin1Char(' '))));
        return values_.value(key);
    }

private:
    QString what_;
    QHash<QString, QVariant> values_;
    QSet<QString> twice_;
};

}  // namespace

struct PeakCodeMapper::Masters {
    std::unique_ptr<Lookup> currency, cash, member, cp, party, fixes, clientCode;
};

PeakCodeMapper::PeakCodeMapper(Session& session, const MappingOptions& options) : m_(std::make_unique<Masters>()), o_(options)
{
    Db& db = session.db();
    const QString tm = session.table(QStringLiteral("TMMASTER"));
    const QString party = session.table(QStringLiteral("PARTYMST"));
    if (o_.commodity) {
        m_->member = std::make_unique<Lookup>(
            db, QStringLiteral("SELECT EXCHANGE, TMID, CLIENTID FROM %1 WHERE EXCHANGE IS NOT NULL AND TMID IS NOT NULL").arg(tm),
            2, tm);
        const QString fixes = session.table(QStringLiteral("PARTYMST_FIXES"));
        m_->fixes = std::make_unique<Lookup>(
            db,
            QStringLiteral("SELECT EXCHANGE, SHORTCODE, PARTY_CD FROM %1 WHERE EXCHANGE IS NOT NULL AND SHORTCODE IS NOT NULL").arg(fixes),
            2, fixes);
        m_->party = std::make_unique<Lookup>(
            db, QStringLiteral("SELECT PAR_CODE, PAR_CODE FROM %1 WHERE PAR_CODE IS NOT NULL").arg(party), 1, party);
        ownParty_ = firmSetting(session, kComOwnPartyKey);
        ownTm_ = firmSetting(session, kComOwnTmKey);
        ownMember_ = firmSetting(session, kComOwnMemberKey);
        return;
    }
    vandu_ = session.companyLike(QStringLiteral("VAND"));
    if (vandu_) {
        const QString curr = qualified(QStringLiteral("CURR"), QStringLiteral("TMMASTER"));
        m_->currency = std::make_unique<Lookup>(
            db, QStringLiteral("SELECT TMID, CLIENTID FROM %1 WHERE EXCHANGE = 'NSE' AND TMID IS NOT NULL").arg(curr), 1, curr);
    }
    m_->cash = std::make_unique<Lookup>(
        db, QStringLiteral("SELECT TMID, CASHCODE FROM %1 WHERE EXCHANGE = 'N' AND UCCODE IS NULL AND TMID IS NOT NULL").arg(tm), 1,
        tm);
    m_->member = std::make_unique<Lookup>(
        db,
        QStringLiteral("SELECT EXCHANGE, TMID, CLIENTID FROM %1 WHERE UCCODE IS NULL AND EXCHANGE IS NOT NULL AND TMID IS NOT NULL")
            .arg(tm),
        2, tm);
    m_->cp = std::make_unique<Lookup>(db, QStringLiteral("SELECT CPCODE, PAR_CODE FROM %1 WHERE CPCODE IS NOT NULL").arg(party), 1,
                                      party);
    if (o_.latest) {
        // Client accounts only; "HES*" looks by short name, then by code.
        hesko_ = session.companyLike(QStringLiteral("HES"));
        const QString clients = QStringLiteral(" FROM %1 WHERE GROUPLEVEL1 LIKE 'Sun%'").arg(party);
        m_->party = std::make_unique<Lookup>(
            db,
            hesko_ ? QStringLiteral("SELECT SHORTNM, PAR_CODE") + clients + QStringLiteral(" AND SHORTNM IS NOT NULL")
                   : QStringLiteral("SELECT COALESCE(NULLIF(SHORTNM, ''), PAR_CODE), PAR_CODE") + clients +
                         QStringLiteral(" AND COALESCE(NULLIF(SHORTNM, ''), PAR_CODE) IS NOT NULL"),
            1, party);
        if (hesko_)
            m_->clientCode = std::make_unique<Lookup>(
                db, QStringLiteral("SELECT PAR_CODE, PAR_CODE") + clients + QStringLiteral(" AND PAR_CODE IS NOT NULL"), 1, party);
        return;
    }
    m_->party = std::make_unique<Lookup>(
        db,
        o_.lastPass == PartyBasis::Actual
            ? QStringLiteral("SELECT PAR_CODE, PAR_CODE FROM %1 WHERE PAR_CODE IS NOT NULL").arg(party)
            : QStringLiteral("SELECT SHORTNM, PAR_CODE FROM %1 WHERE SHORTNM IS NOT NULL").arg(party),
        1, party);
}

PeakCodeMapper::~PeakCodeMapper() = default;

QVariant PeakCodeMapper::code(const QString& segment, const QString& fileType, const QString& code, const QString& tmCode) const
{
    QVariant v;
    if (o_.commodity) {
        if (!segment.isEmpty() && !tmCode.isEmpty()) v = m_->member->find(key2(segment, tmCode));
        if (v.isNull() && !segment.isEmpty() && !code.isEmpty()) v = m_->fixes->find(key2(segment, code));
        if (v.isNull()) v = m_->party->find(code);
        if (v.isNull() && !ownParty_.isEmpty() && !ownTm_.isEmpty() && code == QLatin1String("*OWN*") && tmCode == ownTm_)
            v = ownParty_;
        if (v.isNull() && !ownParty_.isEmpty() && !ownMember_.isEmpty() && code == ownMember_ && tmCode == ownMember_)
            v = ownParty_;
        return v;
    }
    if (o_.latest && code.startsWith(QLatin1String("PRO"))) return o_.proCode.isEmpty() ? QVariant() : QVariant(o_.proCode);
    const QLatin1String currency(o_.latest ? "CD" : "NSE-SX"), cash(o_.latest ? "CM" : "NSE");
    if (vandu_ && segment == currency) v = m_->currency->find(tmCode);
    if (v.isNull() && segment == cash && fileType == QLatin1String("CM")) v = m_->cash->find(tmCode);
    if (v.isNull() && !segment.isEmpty() && !tmCode.isEmpty()) v = m_->member->find(key2(segment, tmCode));
    if (v.isNull()) v = m_->cp->find(tmCode);
    if (v.isNull()) v = m_->party->find(code);
    if (v.isNull() && m_->clientCode) v = m_->clientCode->find(code);
    return v;
}

}  // namespace tamvex::peak
