#include "data/DatabaseRoutines.h"

#include "data/SelectionListWriter.h"
#include "platform/core/Error.h"
#include "platform/db/Query.h"

namespace r10::data {

std::optional<QImage> GetLogoEmpresa(db::Connection& connection) {
    try {
        db::Query query(connection, connection.sql(QStringLiteral("GetLogoEmpresa")));
        query.execute();
        if (!query.next())
            return std::nullopt;
        const QVariant logo = query.value(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage image = QImage::fromData(logo.toByteArray(), "BMP");
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QDateTime GetServerDateTime(db::Connection& connection) {
    db::Query query(connection, connection.sql(QStringLiteral("GetServerDateTime")));
    query.execute();
    if (!query.next())
        throw DatabaseError(QStringLiteral("A data/hora do servidor não foi retornada."));
    const QVariant value = query.value(QStringLiteral("Data"));
    // Oracle hands a date-time; the embedded database its ISO text.
    QDateTime dateTime = value.typeId() == QMetaType::QDateTime
                             ? value.toDateTime()
                             : QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dateTime.isValid())
        throw DatabaseError(QStringLiteral("Data/hora do servidor inválida: \"%1\".").arg(value.toString()));
    return dateTime;
}

void ClearClausulaIn(int Chave, db::Connection& connection) {
    SelectionListWriter(connection).clear(Chave);
}

namespace {
// The row that holds the value, in the column its type goes to.
SelectionRow rowFor(const QVariant& value) {
    if (value.isNull())
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
        return {value, {}, {}};
    // The driver would bind these as text (an unsigned char as a character): widened, they stay numbers.
    case QMetaType::Short:
    case QMetaType::UChar:
        return {value.toInt(), {}, {}};
    case QMetaType::Float:
        return {value.toDouble(), {}, {}};
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return {{}, value, {}};
    case QMetaType::QString:
        return {{}, {}, value};
    // An 8-bit string is text: bound as bytes it would reach the database as a blob.
    case QMetaType::QByteArray:
        return {{}, {}, QString::fromLatin1(value.toByteArray())};
    default:
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
}
} // namespace

void AddClausulaIn(int Chave, const QVariant& Dados, db::Connection& connection) {
    const SelectionRow row = rowFor(Dados);
    SelectionListWriter(connection).append(Chave, {row});
}

} // namespace r10::data
