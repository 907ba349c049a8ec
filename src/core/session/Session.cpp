#include "core/session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/session/Settings.h"
#include "core/session/UserRights.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/ui/Ui.h"

namespace tamvex {

Session::Session(Ui& ui, Settings& settings)
    : endProgram([] { QCoreApplication::exit(0); }), ui_(ui), settings_(settings)
{
}

Session::~Session() = default;

QDate Session::today() const { return today_ ? *today_ : QDate::currentDate(); }

QString Session::table(const QString& name) const { return qualified(USER, name); }

QString Session::table(const QString& name, const QString& link, const QString& owner) const
{
    return link.isEmpty() ? qualified(owner, name) : qualified(link, name);
}

bool Session::may(Right right, const QString& menu) const { return gUserRights && gUserRights->allows(right, menu); }
bool Session::mayView(const QString& menu) const { return may(Right::View, menu); }
bool Session::mayAdd(const QString& menu) const { return may(Right::Add, menu); }
bool Session::mayEdit(const QString& menu) const { return may(Right::Edit, menu); }
bool Session::mayDelete(const QString& menu) const { return may(Right::Delete, menu); }

QString Session::programFolder()
{
    const QString dir = QDir(settings_.programFolder()).absolutePath();
    makePrivateFolder(dir);
    return dir;
}

QString Session::programTemplate(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        throw std::invalid_argument("A template is named by a plain file name");
    const QString path = QDir(programFolder()).filePath(fileName);
    if (QFileInfo::exists(path)) return path;
    // The program's own copy, compiled in from the templates folder, is read from a private
    // folder of this run: the program folder holds only what the screens write and name.
    const QString builtIn = QStringLiteral(":/templates/") + fileName;
    if (!QFile::exists(builtIn)) return path;
    static QTemporaryDir extracted(QDir(QDir::tempPath()).filePath(QStringLiteral("tamvex-templates-XXXXXX")));
    if (!extracted.isValid()) return path;
    const QString copy = extracted.filePath(fileName);
    if (!QFileInfo::exists(copy) && QFile::copy(builtIn, copy)) QFile::setPermissions(copy, newFilePermissions());
    return QFileInfo::exists(copy) ? copy : path;
}

Db& Session::db()
{
    // A run that lost its connection is still unwinding: its statements say so themselves.
    if (con1 && (con1->isOpen() || con1->transactionDepth() > 0)) return *con1;
    if (!con1 || con1->engine() != Engine::Postgres) throw DbError(QStringLiteral("Not connected to the database"));
    if (!con1->reconnect()) {
        qWarning("the connection to the server was lost and could not be made again");
        throw DbError(QString::fromLatin1(kConnectionNotRestored));
    }
    return *con1;
}

bool Session::connected()
{
    try {
        db();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

ReconnectWait Session::reconnectWait()
{
    ReconnectWait wait;
    wait.timeout = reconnectTimeout;
    Ui* ui = &ui_;
    wait.waiting = [ui] { ui->waiting(QStringLiteral("The connection to the server was lost: connecting again")); };
    wait.waitOver = [ui] { ui->waitOver(); };
    wait.restored = [this] {
        qInfo("the connection to the server was made again");
        if (connectionNotice) connectionNotice(QStringLiteral("reconnected"));
    };
    return wait;
}

bool TableExists(Session& session, const QString& table) { return Catalog(session.db()).tableExists(session.USER, table); }

bool ColumnExists(Session& session, const QString& table, const QString& column)
{
    return Catalog(session.db()).columnExists(session.USER, table, column);
}

bool IndexExists(Session& session, const QString& index, const QString& owner)
{
    return Catalog(session.db()).indexExists(owner, index);
}

bool TableExistsAnyCase(Session& session, const QString& table)
{
    return Catalog(session.db()).tableOrViewExistsAnyCase(session.USER, table);
}

bool TableExistsAtLink(Session& session, const QString& table, const QString& link)
{
    return Catalog(session.db()).tableExistsAtLink(link, session.USER, table);
}

bool TableExistsInCurr(Session& session, const QString& table, const QString&)
{
    return Catalog(session.db()).tableExists(QStringLiteral("CURR"), table);
}

}  // namespace tamvex
