#include "core/session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "core/session/Settings.h"
#include "core/session/UserRights.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"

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
    // The program's own copy, compiled in from the templates folder.
    const QString builtIn = QStringLiteral(":/templates/") + fileName;
    if (QFile::exists(builtIn) && QFile::copy(builtIn, path))
        QFile::setPermissions(path, newFilePermissions());  // not the read-only mode of the resource
    return path;
}

Db& Session::db()
{
    if (!con1 || !con1->isOpen()) throw DbError(QStringLiteral("Not connected to the database"));
    return *con1;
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
