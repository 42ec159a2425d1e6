#pragma once

#include <QByteArray>
#include <QString>

namespace r10 {

// Overwrites the characters of a password, or of a text that holds one, with zeros where they
// lie, then empties the value: freed memory keeps what was in it, and a core dump or a swapped page
// would show the password long after its last use. Every copy that shares the characters (Qt's
// implicit sharing) sees the zeros too, so only a value whose holders all drop the secret is
// wiped. Values that own no memory (literals) are only emptied.
void wipeSecret(QString& value);
void wipeSecret(QByteArray& value);

} // namespace r10
