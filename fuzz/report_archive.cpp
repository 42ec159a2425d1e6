// The report archive reader on any bytes. The first byte chooses what the rest is: 0, a whole file
// (signature, version, hash, compressed payload); anything else, the payload before compression,
// framed here as the writer frames it, so that the page model's reader is reached past the hash.
// A refusal (r10::UserError) is the expected answer; anything else is a finding.

#include "platform/core/Error.h"
#include "platform/report/archive/ReportArchive.h"

#include <QCryptographicHash>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray bytes = rest;
    if (data[0] != 0) {
        const QByteArray payload = qCompress(rest);
        bytes = QByteArray("R10ARQ\r\n\x00\x01", 10) +
                QCryptographicHash::hash(payload, QCryptographicHash::Sha256) + payload;
    }
    try {
        const r10::report::ReportArchive::Contents contents =
            r10::report::ReportArchive::fromBytes(bytes, QStringLiteral("fuzz.r10arq"));
        for (int index = 0; index < contents.document.pageCount(); ++index)
            (void)contents.document.page(index);
    } catch (const r10::UserError&) {
    }
    return 0;
}
