// The capital-market back office's own password form: the typed text reversed, then each
// of its first eight characters replaced through the table of its position. Login compares
// encodings only while a user's PASSWRD1 still holds one (core/shell/login/UserPasswords.h); the
// program itself stores hashes.
//
// The eight position tables are installation data (they must be the back office's own)
// and come from the settings file, never from the program.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tamvex {

class Settings;

// The 68 characters a table covers, in ASCII order: every printable ASCII character but
// the lower-case letters and the backquote.
const QString& passwordAlphabet();

class PasswordTables {
public:
    static constexpr int kPositions = 8;

    // Eight texts, each holding for every character of the alphabet, in alphabet order,
    // the one character it encodes to. nullopt when a table is missing or not 68 long;
    // `badTable` then gets its position (1 to 8).
    static std::optional<PasswordTables> fromTexts(const QStringList& tables, int* badTable = nullptr);

    // Eight tables, each a fresh random arrangement of the alphabet (for a new demo installation).
    static PasswordTables random();

    // The encoding of `c` at `position` (1 to 8); empty outside the positions or the alphabet.
    QString code(QChar c, int position) const;

    // The tables in the form fromTexts reads.
    QStringList texts() const;

private:
    std::array<QString, kPositions> tables_;
};

// How the installation's tables stand for a data source.
struct PasswordTablesState {
    std::optional<PasswordTables> tables;
    bool configured = false;  // any table is entered in the settings
    int badTable = 0;         // the first table that is missing or not 68 long
};
PasswordTablesState passwordTablesFor(const Settings& settings, const QString& dataSource);

QString ReverseString(const QString& text);
QString EncodePasswordChar(const PasswordTables& tables, QChar c, int position);
QString EncodePassword(const PasswordTables& tables, const QString& password);

}  // namespace tamvex
