/*
 * Creates password hashes with libsodium and checks a password against either stored form. The
 * text's prefix selects the Argon2 or the PBKDF2 check, and both compare the cost written in the
 * text with the maxima before any hashing starts. The public entry points that use libsodium
 * initialise it first and work on a UTF-8 copy of the password that is wiped on every way out.
 */
#include "hostdb/PasswordHash.h"

#include "platform/core/Error.h"
#include "platform/core/Secret.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <sodium.h>

namespace r10::hostdb {

namespace {

constexpr QLatin1StringView Pbkdf2Scheme("pbkdf2-sha256");

void initSodium() {
    // The static runs sodium_init once per process, even with several threads. It returns 1 when
    // the library was already initialised, hence the test for not negative. A failure is
    // remembered, so later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca criptográfica (libsodium)."));
}

[[noreturn]] void refuseCost(const QString& cost) {
    throw DatabaseError(
        QStringLiteral("A senha gravada no banco de dados pede um custo de cálculo (%1) acima "
                       "do máximo aceito e não foi verificada; grave a senha de novo.")
            .arg(cost));
}

bool verifyPbkdf2(const QByteArray& password, const QStringList& parts) {
    bool ok = false;
    // Read as 64 bits so that a count such as 5000000000 is still seen as too high; the cast to
    // int below is reached only by values within the maximum.
    const qint64 iterations = parts.at(1).toLongLong(&ok);
    if (!ok || iterations < 1)
        return false;
    if (iterations > PasswordHash::MaxPbkdf2Iterations)
        refuseCost(QStringLiteral("%1 iterações").arg(parts.at(1)));
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray derived = PasswordHash::pbkdf2Sha256(password, salt, static_cast<int>(iterations));
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides. A stored hash of any length but 32 bytes thus matches nothing.
    return derived.size() == expected.size() &&
           sodium_memcmp(derived.constData(), expected.constData(), static_cast<size_t>(derived.size())) == 0;
}

bool verifyArgon2(const QByteArray& password, const QString& stored) {
    // Up to 18 digits always fit a qint64, so the conversions below cannot overflow; a longer
    // number does not match and the hash counts as malformed.
    static const QRegularExpression parameters(
        QStringLiteral("^\\$argon2id?\\$v=\\d+\\$m=(\\d{1,18}),t=(\\d{1,18}),p=(\\d{1,18})\\$"));
    const QRegularExpressionMatch match = parameters.match(stored);
    if (!match.hasMatch())
        return false;
    const qint64 memory = match.captured(1).toLongLong();
    const qint64 passes = match.captured(2).toLongLong();
    const qint64 lanes = match.captured(3).toLongLong();
    // libsodium takes memory and passes from the text itself, so this has to precede the
    // verification.
    if (memory > PasswordHash::MaxArgon2MemoryKiB || passes > PasswordHash::MaxArgon2Passes ||
        lanes > PasswordHash::MaxArgon2Lanes)
        refuseCost(QStringLiteral("m=%1,t=%2,p=%3").arg(memory).arg(passes).arg(lanes));
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

} // namespace

QByteArray PasswordHash::pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001")); // block index 1, big-endian
    QByteArray u = mac.result();
    QByteArray derived = u;
    // The first block is already in derived, so 3 iterations run the loop twice and 1 iteration
    // not at all. Each round hashes the previous result and XORs it in.
    for (int i = 1; i < iterations; ++i) {
        // Clears the message but keeps the key, which is the password.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype b = 0; b < derived.size(); ++b)
            derived[b] = static_cast<char>(derived.at(b) ^ u.at(b));
    }
    return derived;
}

QString PasswordHash::create(const QString& password) {
    initSodium();
    QByteArray utf8 = password.toUtf8();
    // The guard also covers the throw below; the caller's QString is left as it is.
    const auto wipe = qScopeGuard([&utf8] { wipeSecret(utf8); });
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(QStringLiteral("Memória insuficiente para calcular o hash da senha."));
    return QString::fromLatin1(hash);
}

bool PasswordHash::verify(const QString& password, const QString& stored) {
    initSodium();
    QByteArray utf8 = password.toUtf8();
    const auto wipe = qScopeGuard([&utf8] { wipeSecret(utf8); });
    // Tested before splitting, as an Argon2 text also uses '$' between its fields.
    if (stored.startsWith(QLatin1String("$argon2")))
        return verifyArgon2(utf8, stored);
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() == 4 && parts.at(0) == Pbkdf2Scheme)
        return verifyPbkdf2(utf8, parts);
    return false;
}

void PasswordHash::verifyNothing(const QString& password) {
    // One hash per process, of a password nobody types; verifying against it costs a real verify.
    static const QString decoy = create(QStringLiteral("\u0001r10-sem-usuario"));
    // The result is dropped, so even the decoy's own password matches nothing.
    verify(password, decoy);
}

} // namespace r10::hostdb
