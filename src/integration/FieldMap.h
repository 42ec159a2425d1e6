#pragma once

#include "integration/TDeDadosParaJSON.h"

#include <QString>

#include <utility>
#include <vector>

namespace r10::integration {

// An ordered list of (key, entry) pairs that owns its entries: unsorted, duplicate keys allowed,
// insertion order kept. Lookups by key ignore letter case and find the first matching pair.
class FieldMap {
public:
    void add(const QString& key, TDeDadosParaJSON entry);
    void clear();

    int count() const { return static_cast<int>(m_items.size()); }
    const QString& keyAt(int index) const { return m_items.at(index).first; }
    const TDeDadosParaJSON& at(int index) const { return m_items.at(index).second; }
    // -1 when no key matches.
    int indexOf(const QString& key) const;
    // nullptr when no key matches.
    const TDeDadosParaJSON* find(const QString& key) const;

private:
    std::vector<std::pair<QString, TDeDadosParaJSON>> m_items;
};

} // namespace r10::integration
