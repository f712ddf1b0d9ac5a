// Typed keys of the settings store: each key is declared once, with its section, name, kind and
// default (core/settings_keys.h lists the programs' keys), and read and written through that
// declaration, so that a call names the key and never spells its section, name or default
// again. A key spelt wrong would otherwise read its default without a word.
//
//   inline constexpr TSettingSection kSectionMain{kLearningSettings, "Main"};
//   inline constexpr TSettingKey<qint32> kMainColorIndex{kSectionMain, "ColorIndex", 2};
//   const int index = ReadSetting(settings, kMainColorIndex);
//   WriteSetting(settings, kMainColorIndex, index + 1);
//
// A section or name may hold parts known only at run time, written %1, %2, ... in the
// declaration ("Users\%1", "FollowSupposed%1"), numbered through the section first and then the
// name. The key's type says how many parts it has (TSettingKey<qint32, 1>), the compiler checks
// the declaration against it, and At(parts...) gives the key to read or write:
//
//   ReadSetting(settings, kUserState.At(userKey));
//
// A key's default is its declaration's (kDeclaredDefault), or, where it depends on the run
// (today's date, the screen), each read gives it (kCallerDefault); a key the programs only
// write has none (kNeverRead). The functions take any store with the settings store's methods:
// TRegistryIniFile (platform/registry_ini_file.h) and the game's TParameters.
//
// A section or key belongs to one program's file, and the compiler refuses it on the other's
// store. The game's say so in their type (TSettingSection<0, kGameSettings>,
// TSettingKey<qint32, 0, kDeclaredDefault, kGameSettings>), and a key's file is its section's. A
// store says which file it keeps with a member kSettingFile (the game's TParameters does); one
// that says nothing keeps the learning program's, so a TRegistryIniFile is taken as the learning
// program's whatever key it was opened on: the game opens its own only as a TRegistryParameters.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <concepts>
#include <type_traits>
#include <utility>

namespace zabko {

// The settings file a section lies in: the learning program's key or the game's.
enum TSettingFile { kLearningSettings, kGameSettings };

// Where a key's default comes from.
enum TSettingDefault {
  kDeclaredDefault,  // the declaration's: reads give none
  kCallerDefault,    // each read gives its own, made at run time
  kNeverRead,        // the programs only write the key
};

// What a key holds, and so which of the store's methods keeps it: bool (ReadBool, kept as 0 or
// 1), qint32 (ReadInteger), and these.
struct TSettingText {};      // 8-bit text in code page 1255 (ReadString), a QByteArray
struct TSettingWideText {};  // text kept as UTF-8 (ReadWideString), a QString
struct TSettingDate {};      // a date-time, the system's day count (ReadDateTime), a double

// The value a kind reads as, and the default its declaration gives.
template <typename T>
struct TSettingKind;
template <>
struct TSettingKind<bool> {
  using Value = bool;
  using Default = bool;
};
template <>
struct TSettingKind<qint32> {
  using Value = qint32;
  using Default = qint32;
};
template <>
struct TSettingKind<TSettingText> {
  using Value = QByteArray;
  using Default = const char*;
};
template <>
struct TSettingKind<TSettingWideText> {
  using Value = QString;
  using Default = const char16_t*;
};
template <>
struct TSettingKind<TSettingDate> {
  using Value = double;
  using Default = double;
};

namespace setting_detail {

// The number of parts %First, %First+1, ... in Pattern, in that order; -1 where a "%" is not
// followed by the next number (or the numbers pass 9).
consteval int CountParts(const char* pattern, int first) {
  int next = first;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') continue;
    if (next > 9 || p[1] != '0' + next) return -1;
    ++p;
    ++next;
  }
  return next - first;
}

// Not constexpr: a declaration whose parts do not match its type calls it, and so fails to
// compile, naming this function.
void SettingPatternDoesNotMatchItsParts();
// The same for a section whose type names another file than its declaration.
void SettingSectionIsNotInTheFileItsTypeNames();

// Pattern with each %n replaced by Parts[n - 1].
QString FillPattern(const char* pattern, const QStringList& parts);

// A declared default as the value it reads as. An empty text is the null array (or string), as
// the programs have always passed it.
template <typename T>
typename TSettingKind<T>::Value FromDefault(typename TSettingKind<T>::Default def) {
  if constexpr (std::is_same_v<T, TSettingText>) {
    return *def ? QByteArray(def) : QByteArray();
  } else if constexpr (std::is_same_v<T, TSettingWideText>) {
    return *def ? QString::fromUtf16(def) : QString();
  } else {
    return def;
  }
}

// The store's own read and write of each kind.
template <typename T, typename Store>
typename TSettingKind<T>::Value ReadValue(const Store& s, const QString& section,
                                          const QString& name,
                                          const typename TSettingKind<T>::Value& def) {
  if constexpr (std::is_same_v<T, bool>) return s.ReadBool(section, name, def);
  if constexpr (std::is_same_v<T, qint32>) return s.ReadInteger(section, name, def);
  if constexpr (std::is_same_v<T, TSettingText>) return s.ReadString(section, name, def);
  if constexpr (std::is_same_v<T, TSettingWideText>) return s.ReadWideString(section, name, def);
  if constexpr (std::is_same_v<T, TSettingDate>) return s.ReadDateTime(section, name, def);
}

template <typename T, typename Store>
void WriteValue(Store& s, const QString& section, const QString& name,
                const typename TSettingKind<T>::Value& value) {
  if constexpr (std::is_same_v<T, bool>) s.WriteBool(section, name, value);
  if constexpr (std::is_same_v<T, qint32>) s.WriteInteger(section, name, value);
  if constexpr (std::is_same_v<T, TSettingText>) s.WriteString(section, name, value);
  if constexpr (std::is_same_v<T, TSettingWideText>) s.WriteWideString(section, name, value);
  if constexpr (std::is_same_v<T, TSettingDate>) s.WriteDateTime(section, name, value);
}

}  // namespace setting_detail

// One run-time part of a section or name: a text, a user key (Latin-1) or a number.
class TSettingPart {
 public:
  // Implicit, so that a call reads kUserState.At(userKey) or kMessageCount.At(id).
  TSettingPart(const QString& text) : text_(text) {}                              // NOLINT
  TSettingPart(const QByteArray& latin1) : text_(QString::fromLatin1(latin1)) {}  // NOLINT
  TSettingPart(int number) : text_(QString::number(number)) {}                    // NOLINT
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

// A section of the file F whose run-time parts are filled in.
template <TSettingFile F>
class TSettingSectionAt {
 public:
  static constexpr TSettingFile kFile = F;
  const QString& Name() const { return name_; }

 private:
  template <int, TSettingFile>
  friend class TSettingSection;
  explicit TSettingSectionAt(QString name) : name_(std::move(name)) {}
  QString name_;
};

// A section of one program's settings file F, with Parts run-time parts. Its declaration names
// the file again, where the settings-key scan reads it, and the two must agree.
template <int Parts = 0, TSettingFile F = kLearningSettings>
class TSettingSection {
 public:
  static constexpr TSettingFile kFile = F;

  consteval TSettingSection(TSettingFile file, const char* pattern) : pattern_(pattern) {
    if (setting_detail::CountParts(pattern, 1) != Parts)
      setting_detail::SettingPatternDoesNotMatchItsParts();
    if (file != F) setting_detail::SettingSectionIsNotInTheFileItsTypeNames();
  }

  constexpr const char* Pattern() const { return pattern_; }

  // The section's name, where it has no run-time parts.
  QString Name() const requires(Parts == 0) { return QString::fromLatin1(pattern_); }
  TSettingSectionAt<F> At(const TSettingPart& p1) const requires(Parts == 1) {
    return TSettingSectionAt<F>(setting_detail::FillPattern(pattern_, {p1.Text()}));
  }

 private:
  const char* pattern_;
};

// Where a value of kind T lies, with its run-time parts filled in, and no default: what a
// writer needs (a function that writes one of several keys takes this).
template <typename T, TSettingFile F = kLearningSettings>
class TSettingPlace {
 public:
  using Kind = T;
  static constexpr TSettingDefault kDefault = kNeverRead;
  static constexpr TSettingFile kFile = F;
  const QString& Section() const { return section_; }
  const QString& Name() const { return name_; }

 protected:
  TSettingPlace(QString section, QString name)
      : section_(std::move(section)), name_(std::move(name)) {}

 private:
  template <typename, int, TSettingDefault, TSettingFile>
  friend class TSettingKey;
  QString section_;
  QString name_;
};

// A place with the key's default, made by TSettingKey::At.
template <typename T, TSettingDefault D, TSettingFile F>
class TSettingAt : public TSettingPlace<T, F> {
 public:
  using Value = typename TSettingKind<T>::Value;
  static constexpr TSettingDefault kDefault = D;
  Value Default() const requires(D == kDeclaredDefault) {
    return setting_detail::FromDefault<T>(def_);
  }

 private:
  template <typename, int, TSettingDefault, TSettingFile>
  friend class TSettingKey;
  TSettingAt(QString section, QString name, typename TSettingKind<T>::Default def)
      : TSettingPlace<T, F>(std::move(section), std::move(name)), def_(def) {}
  typename TSettingKind<T>::Default def_;
};

// A key: a value of kind T named Name in Section, with Parts run-time parts in the two together,
// its default from D, in the settings file F.
template <typename T, int Parts = 0, TSettingDefault D = kDeclaredDefault,
          TSettingFile F = kLearningSettings>
class TSettingKey {
 public:
  using Kind = T;
  using Value = typename TSettingKind<T>::Value;
  using DefaultType = typename TSettingKind<T>::Default;
  static constexpr TSettingDefault kDefault = D;
  static constexpr TSettingFile kFile = F;

  // A key lies in a section of its own file: one of the other file's does not compile.
  template <int SectionParts>
  consteval TSettingKey(const TSettingSection<SectionParts, F>& section, const char* name,
                        DefaultType def) requires(D == kDeclaredDefault)
      : section_(section.Pattern()), name_(name), def_(def) {
    CheckParts(SectionParts);
  }
  template <int SectionParts>
  consteval TSettingKey(const TSettingSection<SectionParts, F>& section,
                        const char* name) requires(D != kDeclaredDefault)
      : section_(section.Pattern()), name_(name), def_() {
    CheckParts(SectionParts);
  }

  constexpr DefaultType DeclaredDefault() const requires(D == kDeclaredDefault) { return def_; }

  // A key without run-time parts is read and written as it is.
  QString Section() const requires(Parts == 0) { return QString::fromLatin1(section_); }
  QString Name() const requires(Parts == 0) { return QString::fromLatin1(name_); }
  Value Default() const requires(Parts == 0 && D == kDeclaredDefault) {
    return setting_detail::FromDefault<T>(def_);
  }
  operator TSettingPlace<T, F>() const  // NOLINT: a key is its place
      requires(Parts == 0) {
    return TSettingPlace<T, F>(Section(), Name());
  }

  // The key with its run-time parts filled in, in the order of their numbers.
  TSettingAt<T, D, F> At(const TSettingPart& p1) const requires(Parts == 1) {
    return Fill({p1.Text()});
  }
  TSettingAt<T, D, F> At(const TSettingPart& p1, const TSettingPart& p2) const
      requires(Parts == 2) {
    return Fill({p1.Text(), p2.Text()});
  }

 private:
  consteval void CheckParts(int sectionParts) const {
    if (setting_detail::CountParts(section_, 1) != sectionParts ||
        setting_detail::CountParts(name_, sectionParts + 1) != Parts - sectionParts)
      setting_detail::SettingPatternDoesNotMatchItsParts();
  }
  TSettingAt<T, D, F> Fill(const QStringList& parts) const {
    return TSettingAt<T, D, F>(setting_detail::FillPattern(section_, parts),
                               setting_detail::FillPattern(name_, parts), def_);
  }

  const char* section_;
  const char* name_;
  DefaultType def_;
};

// A key ready to be read or written: a key without run-time parts, or one made by At.
template <typename K>
concept CSettingPlace = requires(const K& key) {
  typename K::Kind;
  { key.Section() } -> std::convertible_to<QString>;
  { key.Name() } -> std::convertible_to<QString>;
};

template <typename K>
using TSettingValueOf = typename TSettingKind<typename K::Kind>::Value;

// The settings file a store keeps: its kSettingFile, else the learning program's.
template <typename Store>
consteval TSettingFile SettingFileOf() {
  if constexpr (requires { Store::kSettingFile; })
    return Store::kSettingFile;
  else
    return kLearningSettings;
}

// A key of the file that Store keeps: a game key on the learning program's store, or the other
// way round, reads or writes the wrong file and does not compile.
template <typename K, typename Store>
concept CSettingOf = CSettingPlace<K> && K::kFile == SettingFileOf<Store>();
template <typename K, typename Store>
concept CSettingWithDefaultOf = CSettingOf<K, Store> && K::kDefault == kDeclaredDefault;
template <typename K, typename Store>
concept CSettingWithCallerDefaultOf = CSettingOf<K, Store> && K::kDefault == kCallerDefault;

// Reads a key with its declared default.
template <typename Store, CSettingWithDefaultOf<Store> K>
TSettingValueOf<K> ReadSetting(const Store& store, const K& key) {
  return setting_detail::ReadValue<typename K::Kind>(store, key.Section(), key.Name(),
                                                     key.Default());
}

// Reads a key whose default each read gives.
template <typename Store, CSettingWithCallerDefaultOf<Store> K>
TSettingValueOf<K> ReadSetting(const Store& store, const K& key, const TSettingValueOf<K>& def) {
  return setting_detail::ReadValue<typename K::Kind>(store, key.Section(), key.Name(), def);
}

template <typename Store, CSettingOf<Store> K>
void WriteSetting(Store& store, const K& key, const TSettingValueOf<K>& value) {
  setting_detail::WriteValue<typename K::Kind>(store, key.Section(), key.Name(), value);
}

template <typename Store, CSettingOf<Store> K>
bool SettingExists(const Store& store, const K& key) {
  return store.ValueExists(key.Section(), key.Name());
}

template <typename Store, CSettingOf<Store> K>
void DeleteSetting(Store& store, const K& key) {
  store.DeleteKey(key.Section(), key.Name());
}

// A section ready to be listed or erased: one without run-time parts, or one made by At, of the
// file that Store keeps.
template <typename S, typename Store>
concept CSettingSectionOf = requires(const S& section) {
  { section.Name() } -> std::convertible_to<QString>;
}
&&S::kFile == SettingFileOf<Store>();

// The sub-sections directly under a section.
template <typename Store, CSettingSectionOf<Store> S>
QStringList SettingSubSections(const Store& store, const S& section) {
  return store.ReadSubSections(section.Name());
}

// Removes a section with all its sub-sections.
template <typename Store, CSettingSectionOf<Store> S>
void EraseSettingSection(Store& store, const S& section) {
  store.EraseSection(section.Name());
}

}  // namespace zabko
