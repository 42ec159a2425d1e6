#pragma once

#include <QByteArray>
#include <QString>

namespace r10::hostdb {

// Salted password hashes as the host database stores them.
//
// New hashes are Argon2id through libsodium (crypto_pwhash_str) at its interactive limits, kept as
// libsodium's text "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>". Rows written before
// hold PBKDF2-HMAC-SHA256 as "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" and are still
// verified. The cost travels with each hash; a stored cost above the fixed maxima below is refused,
// never computed, so that one row cannot make every login hang.
class PasswordHash {
public:
    static constexpr int MaxPbkdf2Iterations = 1000000;
    static constexpr qint64 MaxArgon2MemoryKiB = qint64{256} * 1024;
    static constexpr qint64 MaxArgon2Passes = 10;
    static constexpr qint64 MaxArgon2Lanes = 4;

    // A new Argon2id hash of the password with a fresh salt from the system's random source.
    static QString create(const QString& password);
    // True when the password matches the stored hash; a malformed hash matches nothing. The
    // comparison takes the same time wherever the first difference lies. Throws
    // r10::DatabaseError when the stored cost is above the maxima.
    static bool verify(const QString& password, const QString& stored);
    // Costs what verifying a new hash costs and matches nothing: the answer for an unknown user,
    // so that timing does not tell which user names exist.
    static void verifyNothing(const QString& password);

    // PBKDF2-HMAC-SHA256 (RFC 8018) of one output block (32 bytes).
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);
};

} // namespace r10::hostdb
