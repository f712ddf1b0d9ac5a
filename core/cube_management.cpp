/*
 * Keeps one user's record in memory, reads and writes it in the settings store, fills it from
 * server replies and walks the servers to try. LoadUser, and CreateCubeManagement through it, read
 * a user's section into the public fields. LoadFromPacket and CubeFromPacket first check a reply
 * whole through ReadGroup; ApplyGroup then replaces the group and calls SaveUser, which rewrites
 * the section in one batch and marks the user as the last one. FirstServer has to come before
 * NextServer, because it puts CubeMemberIndex at 0 and NextServer steps on from that index.
 */
#include "core/cube_management.h"

#include "core/data_packet.h"
#include "core/settings_keys.h"
#include "platform/exception.h"
#include "platform/registry_ini_file.h"

namespace zabko {

TCubeManagement::TCubeManagement(TRegistryIniFile& settings) : settings_(settings) {}

// The key becomes part of settings section names, so only ASCII letters, digits, '-' and '_' pass.
// For example "ab_1-X" is accepted, while "a b", "a\b", an empty key and a 65-character key are
// all rejected.
bool TCubeManagement::IsSafeUserKey(const QByteArray& key) {
  if (key.isEmpty() || key.size() > 64) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void TCubeManagement::ClearFields() {
  UserKey.clear();
  Username.clear();
  CubeId.clear();
  State = 0;
  CubeServer.clear();
  CubeMemberIndex = 0;
  CubeMembers.clear();
  CubeQueryResult = TCubeQueryResult::None;
  HasWorkingServer = 0;
}

void TCubeManagement::LoadUser(const QByteArray& key) {
  // The fields are cleared first, so a rejected key leaves an empty record rather than the
  // previous user's record.
  ClearFields();
  if (!IsSafeUserKey(key)) return;
  UserKey = key;
  Username = ReadSetting(settings_, kUserUsername.At(key));
  CubeId = ReadSetting(settings_, kUserCubeId.At(key));
  State = static_cast<quint8>(ReadSetting(settings_, kUserState.At(key)));
  CubeServer = ReadSetting(settings_, kUserCubeServer.At(key));
  CubeMemberIndex = ReadSetting(settings_, kUserCubeMemberIndex.At(key));
  // Members are read as 0, 1, 2 and so on until the first empty URL. If members 0 and 1 are stored
  // but 2 is missing, a stored member 3 is never read.
  for (int n = 0;; ++n) {
    const QByteArray url = ReadSetting(settings_, kCubeMemberURL.At(key, n));
    if (url.isEmpty()) break;
    CubeMembers.push_back({url, ReadSetting(settings_, kCubeMemberIndex.At(key, n))});
  }
  // A record without a group server is read back as State 0, whatever number was stored.
  if (CubeServer.isEmpty()) State = 0;
}

void TCubeManagement::SaveUser() {
  if (UserKey.isEmpty()) return;
  // One rewrite of the settings file: a failure on the way never leaves a record without its
  // members, after which no log-on could find a working server.
  TRegistryBatch batch(settings_);
  WriteSetting(settings_, kUsersLastUser, UserKey);
  WriteSetting(settings_, kUserUsername.At(UserKey), Username);
  WriteSetting(settings_, kUserCubeId.At(UserKey), CubeId);
  WriteSetting(settings_, kUserState.At(UserKey), State);
  WriteSetting(settings_, kUserCubeServer.At(UserKey), CubeServer);
  WriteSetting(settings_, kUserCubeMemberIndex.At(UserKey), CubeMemberIndex);
  // The member section is erased before the members are written. If 5 members are stored and 3 are
  // saved, members 3 and 4 do not survive to be read back by LoadUser.
  EraseSettingSection(settings_, kSectionCubeMembers.At(UserKey));
  for (size_t n = 0; n < CubeMembers.size(); ++n) {
    const QString name = QString::number(n);
    WriteSetting(settings_, kCubeMemberURL.At(UserKey, name), CubeMembers[n].url);
    WriteSetting(settings_, kCubeMemberIndex.At(UserKey, name), CubeMembers[n].index);
  }
  batch.Commit();
}

void TCubeManagement::ClearUser() {
  // This write is not batched, and ClearFields runs only after it, so the in-memory record stays
  // whole if the write throws.
  WriteSetting(settings_, kUsersLastUser, QByteArray());
  ClearFields();
}

// Only exact byte equality of the stored Username is a match; there is no case folding.
bool TCubeManagement::SelectUserByName(const QByteArray& name) {
  QStringList matches;
  for (const QString& key : SettingSubSections(settings_, kSectionUsers)) {
    if (ReadSetting(settings_, kUserUsername.At(key)) == name) matches << key;
  }
  if (matches.size() == 1) {
    LoadUser(matches.first().toLatin1());
    return !UserKey.isEmpty();
  }
  // Duplicate names make the choice ambiguous, so every matching section is erased in one batch
  // and no user is loaded.
  if (matches.size() > 1) {
    TRegistryBatch batch(settings_);
    for (const QString& key : matches) EraseSettingSection(settings_, kSectionUser.At(key));
    batch.Commit();
  }
  return false;
}

namespace {

// The group of a reply, checked whole before anything of the record changes. Members without a
// URL are left out: they could be neither tried nor stored.
struct TGroup {
  QByteArray id;
  QByteArray server;
  std::vector<TCubeMember> members;
};

// Every member is checked before the TGroup is returned, and nothing outside the local result is
// written here. A single bad member therefore fails the whole reply.
TGroup ReadGroup(const TDataPacket& group) {
  if (group.StringCount() < 2) throw Exception("Invalid server group reply");
  TGroup result;
  for (int i = 0; i < group.PacketCount(); ++i) {
    const TDataPacket& m = *group.GetPacket(i);
    if (m.StringCount() < 1 || m.IntegerCount() < 1) throw Exception("Invalid server group reply");
    const QByteArray url = TCubeManagement::StripAccessPage(m.GetString(0));
    // A member whose URL is empty after StripAccessPage is dropped. Its place in the list is not
    // kept, so the members that follow it move up.
    if (!url.isEmpty()) result.members.push_back({url, m.GetInteger(0)});
  }
  result.id = group.GetString(0);
  result.server = TCubeManagement::StripAccessPage(group.GetString(1));
  return result;
}

}  // namespace

// The key is checked and the group is read before UserKey is set. A reply that throws leaves the
// record unchanged.
void TCubeManagement::LoadFromPacket(const TDataPacket& packet) {
  if (packet.StringCount() < 1 || packet.PacketCount() < 1)
    throw Exception("Invalid server group reply");
  const QByteArray key = packet.GetString(0);
  if (!IsSafeUserKey(key)) throw Exception("Invalid user key");
  TGroup group = ReadGroup(*packet.GetPacket(0));
  UserKey = key;
  ApplyGroup(std::move(group.id), std::move(group.server), std::move(group.members));
}

void TCubeManagement::CubeFromPacket(const TDataPacket& group) {
  TGroup read = ReadGroup(group);
  ApplyGroup(std::move(read.id), std::move(read.server), std::move(read.members));
}

void TCubeManagement::ApplyGroup(QByteArray id, QByteArray server,
                                 std::vector<TCubeMember> members) {
  CubeMembers = std::move(members);
  CubeId = std::move(id);
  CubeServer = std::move(server);
  // Only State 0 is raised to 1. Any other stored State is kept when a new group is applied.
  if (State == 0) State = 1;
  SaveUser();
}

QByteArray TCubeManagement::StripAccessPage(const QByteArray& url) {
  const qsizetype at = url.toUpper().indexOf("ACCESSIN.ASHX?PAGE");
  return at >= 0 ? url.left(at) : url;
}

QByteArray TCubeManagement::DefaultServer() const {
  // An empty configured URL falls back to the built-in address.
  const QByteArray configured = ReadSetting(settings_, kMainConnectionURL);
  return configured.isEmpty() ? QByteArray(kDefaultServerURL) : configured;
}

QByteArray TCubeManagement::FirstMemberURL() const {
  return CubeMembers.empty() ? QByteArray() : CubeMembers.front().url;
}

QByteArray TCubeManagement::StoredFirstMemberURL(const TRegistryIniFile& settings) {
  // As CreateCubeManagement and LoadUser read it: the last user's record, when its key is safe,
  // and its member 0, whose URL is empty when the group has no members.
  const QByteArray last = ReadSetting(settings, kUsersLastUser);
  if (!IsSafeUserKey(last)) return {};
  return ReadSetting(settings, kCubeMemberURL.At(last, 0));
}

// The first candidate is chosen in priority order: member 0 when the group has members, otherwise
// the group server, otherwise the default server. Next starts equal to Start.
void TCubeManagement::FirstServer(quint8& kind, QByteArray& start, QByteArray& next) {
  if (!CubeMembers.empty()) {
    kind = kServerMember;
    // The walk is at member 0; NextServer steps on from here.
    CubeMemberIndex = 0;
    start = CubeMembers.front().url;
  } else if (!CubeServer.isEmpty()) {
    kind = kServerGroup;
    start = CubeServer;
  } else {
    kind = kServerDefault;
    start = DefaultServer();
  }
  next = start;
}

void TCubeManagement::NextServer(quint8& kind, QByteArray& start, QByteArray& next) {
  if (kind == kServerMember) {
    const int count = static_cast<int>(CubeMembers.size());
    if (count > 0) {
      // std::max keeps a negative stored index from producing a negative modulo. With 3 members
      // the index goes 0→1→2→0, and the 0 hands the walk over to the group server.
      CubeMemberIndex = (std::max(CubeMemberIndex, 0) + 1) % count;
      // The walk started at member 0 (FirstServer): coming back to it ends the members, even
      // when two members share a URL.
      if (CubeMemberIndex != 0) {
        next = CubeMembers[static_cast<size_t>(CubeMemberIndex)].url;
        return;
      }
    }
    // Back at the start: the group server (an empty one ends the walk for the caller).
    kind = kServerGroup;
    start = next = CubeServer;
    return;
  }
  if (kind == kServerGroup) {
    kind = kServerDefault;
    start = next = DefaultServer();
    return;
  }
  // In the default kind, Start already holds the default URL. Next is therefore empty and the walk
  // ends, unless the configured default has changed since Start was read.
  const QByteArray def = DefaultServer();
  next = def != start ? def : QByteArray();
}

void TCubeManagement::NextDefaultServer(const QByteArray& failed, QByteArray& next) const {
  const QByteArray def = DefaultServer();
  next = def != failed ? def : QByteArray();
}

int TCubeManagement::CandidateCount() const {
  // The count is each member, plus the group server, plus the default server. For example 3
  // members give 5 candidates. With no members it is the group server and the default (2), or the
  // default alone (1).
  if (!CubeMembers.empty()) return 2 + static_cast<int>(CubeMembers.size());
  if (!CubeServer.isEmpty()) return 2;
  return 1;
}

std::unique_ptr<TCubeManagement> CreateCubeManagement(TRegistryIniFile& settings) {
  auto cube = std::make_unique<TCubeManagement>(settings);
  const QByteArray last = ReadSetting(settings, kUsersLastUser);
  // An empty or unsafe stored key leaves the manager with an empty record, because LoadUser clears
  // the fields before it checks the key.
  if (!last.isEmpty()) cube->LoadUser(last);
  return cube;
}

}  // namespace zabko
