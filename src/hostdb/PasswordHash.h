#pragma once

#include <QByteArray>
#include <QString>

namespace r10::hostdb {

// Salted password hashes as the host database stores them: PBKDF2-HMAC-SHA256 with a random
// 16-byte salt, kept as the text "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// The iteration count travels with the hash, so it can be raised without breaking old rows.
class PasswordHash {
public:
    static constexpr int DefaultIterations = 60000;

    // A new hash of the password with a fresh salt from the system's random source.
    static QString create(const QString& password, int iterations = DefaultIterations);
    // True when the password matches the stored hash; a malformed hash matches nothing.
    // The comparison takes the same time wherever the first difference lies.
    static bool verify(const QString& password, const QString& stored);

    // PBKDF2-HMAC-SHA256 (RFC 8018) of one output block (32 bytes).
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);
};

} // namespace r10::hostdb
