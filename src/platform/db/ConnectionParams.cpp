/*
 * Keeps an ordered key=value list, with one case-insensitive linear search behind its reading,
 * replacing and removing of pairs.
 */
#include "platform/db/ConnectionParams.h"

namespace r10::db {

int ConnectionParams::indexOf(const QString& key) const {
    for (int i = 0; i < size(); ++i) {
        if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ConnectionParams::value(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? QString() : m_items[i].second;
}

void ConnectionParams::set(const QString& key, const QString& value) {
    // An existing pair keeps its position and key spelling: setting "database" over "Database"
    // changes only the value.
    const int i = indexOf(key);
    if (i < 0)
        m_items.emplace_back(key, value);
    else
        m_items[i].second = value;
}

void ConnectionParams::remove(const QString& key) {
    const int i = indexOf(key);
    // Removing an absent key does nothing.
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

QStringList ConnectionParams::keys() const {
    QStringList result;
    for (const auto& item : m_items)
        result << item.first;
    return result;
}

} // namespace r10::db
