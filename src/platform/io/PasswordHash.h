// Passwords kept as salted slow hashes: PBKDF2-HMAC-SHA256 with a random salt, written in
// the PHC string form with its parameters, "$pbkdf2-sha256$i=600000$<salt>$<hash>" (salt 16
// bytes, hash 32 bytes, both base64 without padding). Nothing turns a hash back into its
// password; a check hashes the typed text with the stored salt and count and compares.
#pragma once

#include <QString>

namespace tamvex::password_hash {

// The iteration count new hashes get.
inline constexpr int kIterations = 600000;
// The widest stored form this module writes.
inline constexpr int kMaxLength = 120;

// The stored form of `password` (its UTF-8 bytes), with a fresh salt. Throws
// std::runtime_error when no random bytes can be had.
QString hash(const QString& password);

// Is the text a stored form this module reads (whatever the password).
bool isHash(const QString& stored);

// Does `password` give the stored form. False for anything that is not a well-formed stored
// form, and for counts outside 1 000 to 10 000 000. Compared in constant time.
bool verify(const QString& password, const QString& stored);

// The stored form was made with weaker parameters than hash() uses now.
bool needsRehash(const QString& stored);

// The count hash() uses from now on in this process: the tests' cheaper hashes. Counts below
// 1 000 are taken as 1 000.
void setIterations(int iterations);
int iterations();

}  // namespace tamvex::password_hash
