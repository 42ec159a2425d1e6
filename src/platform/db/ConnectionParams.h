#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace r10::db {

// The parameter list of a connection: ordered key=value pairs whose keys compare without regard
// to letter case (the first matching key wins), like the data-access layer's parameter strings.
class ConnectionParams {
public:
    // Keys the module uses. Functions, not static objects: the library holds no object that needs
    // building when it loads.
    static QString Database() { return QStringLiteral("Database"); }
    static QString UserName() { return QStringLiteral("User_Name"); }
    static QString Password() { return QStringLiteral("Password"); }
    static QString DriverId() { return QStringLiteral("DriverID"); }

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QString value(const QString& key) const;
    // Replaces the value of the first matching key, or appends the pair.
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    void clear() { m_items.clear(); }
    QStringList keys() const;
    int size() const { return static_cast<int>(m_items.size()); }
    bool operator==(const ConnectionParams& other) const { return m_items == other.m_items; }

private:
    int indexOf(const QString& key) const;
    std::vector<std::pair<QString, QString>> m_items;
};

} // namespace r10::db
