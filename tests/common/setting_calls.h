// What a call of core/setting_key.h's functions may do with a key or section on a store, as
// concepts, so that a test shows with static_assert what the compiler takes and what it refuses.
#pragma once

#include "core/setting_key.h"

namespace zabko::test {

template <typename Store, typename K>
concept CReadableFrom = requires(const Store& s, const K& key) {
  ReadSetting(s, key);
};
template <typename Store, typename K, typename V>
concept CReadableWithFrom = requires(const Store& s, const K& key, const V& def) {
  ReadSetting(s, key, def);
};
template <typename Store, typename K, typename V>
concept CWritableTo = requires(Store& s, const K& key, const V& v) {
  WriteSetting(s, key, v);
};
template <typename Store, typename K>
concept CTestableAndErasable = requires(Store& s, const K& key) {
  SettingExists(s, key);
  DeleteSetting(s, key);
};
template <typename Store, typename S>
concept CListableAndErasable = requires(Store& s, const S& section) {
  SettingSubSections(s, section);
  EraseSettingSection(s, section);
};

}  // namespace zabko::test
