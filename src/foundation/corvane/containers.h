#pragma once

#include <algorithm>
#include <map>
#include <vector>

namespace Corvane {

/// A map that also keeps its values in the order in which their keys were added.
template <class K, class V>
struct ListEx {
  std::map<K, V, std::less<>> dic;
  std::vector<V> list;

  /// A key that is there already keeps its value.
  void Add(const K& key_, const V& value_) {
    if (dic.emplace(key_, value_).second) list.push_back(value_);
  }

  void Remove(const K& key_) {
    const auto entry = dic.find(key_);
    if (entry == dic.end()) return;
    list.erase(std::find(list.begin(), list.end(), entry->second));
    dic.erase(entry);
  }

  void Clear() {
    dic.clear();
    list.clear();
  }
};

template <class K1, class K2, class V>
struct MultiKeyDictionary : std::map<K1, std::map<K2, V>> {
  bool ContainsKey(const K1& key1, const K2& key2) const {
    const auto inner = this->find(key1);
    return inner != this->end() && inner->second.contains(key2);
  }
};

}  // namespace Corvane
