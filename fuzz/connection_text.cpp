// The connection-text parser on any bytes, as DBSyncXE receives them: a zero-terminated 8-bit text
// (what follows a zero byte is not the host's).

#include "frame/ConnectionText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size)); // zero-terminated
    const r10::frame::ConnectionText parsed = r10::frame::ConnectionText::parse(text.constData());
    if (!parsed.isEmpty()) {
        for (const char* key : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
            (void)parsed.value(QString::fromLatin1(key));
    }
    return 0;
}
