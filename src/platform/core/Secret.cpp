#include "platform/core/Secret.h"

#include <cstddef>

namespace r10 {

namespace {

// Through a volatile pointer: the stores are not dropped as writes to memory about to be freed.
void zero(void* data, std::size_t bytes) {
    volatile unsigned char* byte = static_cast<unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        byte[i] = 0;
}

} // namespace

void wipeSecret(QString& value) {
    if (value.data_ptr().isMutable())
        zero(value.data_ptr().data(), std::size_t(value.size()) * sizeof(char16_t));
    value = QString();
}

void wipeSecret(QByteArray& value) {
    if (value.data_ptr().isMutable())
        zero(value.data_ptr().data(), std::size_t(value.size()));
    value = QByteArray();
}

} // namespace r10
