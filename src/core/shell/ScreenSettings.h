// Screen settings memory: the ticked check boxes and option buttons of a screen, kept from
// one use to the next in the owner's table FRMSETTING (FRM_NAME the screen's name, APP_NAME
// the caller's application name, SETT the controls' names joined with "$"), one row per pair.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tamvex {

class Db;

// Makes sure FRMSETTING exists in the owner's schema.
void ensureScreenSettingsTable(Db& db, const QString& owner);

// Stores the names (in order) for the screen and application, in one transaction: the
// pair's rows get the new text, or one row is inserted when there is none. No names store
// NULL. DbError when a name is empty or a value is wider than its column.
void saveScreenSetting(Db& db, const QString& owner, const QString& screenName, const QString& appName,
                       const QStringList& names);
// The remembered names of every row of the pair.
QStringList screenSetting(Db& db, const QString& owner, const QString& screenName, const QString& appName);

// The names of the screen's ticked check boxes (fully ticked, not greyed) and switched-on
// option buttons, in the screen's own order of controls.
QStringList tickedControls(const QWidget& screen);
// Ticks the check boxes and switches on the option buttons of these names (exact case);
// other controls, and names that match none, are left alone. Nothing is unticked.
void tickControls(QWidget& screen, const QStringList& names);

// The screen's routines (the screen's objectName is its name). Database errors reach the caller.
void SaveSetting(QWidget& screen, Db& db, const QString& owner, const QString& appName);
void ApplySetting(QWidget& screen, Db& db, const QString& owner, const QString& appName);

}  // namespace tamvex
