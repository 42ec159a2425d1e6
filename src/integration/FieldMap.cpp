/*
 * Stores pairs in a vector and searches it linearly, so the earliest of several equal keys wins.
 */
#include "integration/FieldMap.h"

namespace r10::integration {

void FieldMap::add(const QString& key, TDeDadosParaJSON entry) {
    m_items.emplace_back(key, std::move(entry));
}

void FieldMap::clear() {
    m_items.clear();
}

int FieldMap::indexOf(const QString& key) const {
    for (int i = 0; i < count(); ++i) {
        if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TDeDadosParaJSON* FieldMap::find(const QString& key) const {
    const int index = indexOf(key);
    // The pointer refers into the vector; a later add or clear can invalidate it.
    return index < 0 ? nullptr : &m_items[index].second;
}

} // namespace r10::integration
