/*
 * Exercises TDataPacket, a container of typed lists (integers, booleans, bytes, dates, byte
 * strings, UTF strings, doubles) plus owned sub-packets, through its binary and hex forms, its
 * text dump and its editing methods. Golden cases pin the exact hex form and check that writing
 * and reading agree. Other groups measure heap use for loaded files and check that a failed load
 * leaves the earlier contents and parent links untouched. Further groups trace what
 * LoadWholeElements keeps from a cut or damaged form, and send packets through files and streams.
 * The helpers FromHex, FullPacket, ExpectEqualPackets and ExpectParentsSet are shared by all
 * groups, with FullPacket as the common rich sample.
 */
#include "core/data_packet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <vector>

#include "core/buffered_stream.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "tests/common/test_util.h"

namespace zabko {

// Readable dates in failures (found by argument lookup, so outside the unnamed namespace).
void PrintTo(const DateTimeFields& f, std::ostream* os) {
  *os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':'
      << f.second << '.' << f.millisecond;
}

namespace {

// Loads hex into a fresh packet, and any load exception reaches the test. It differs from
// test::FromHex, which yields raw bytes.
std::unique_ptr<TDataPacket> FromHex(const char* hex) {
  auto p = std::make_unique<TDataPacket>();
  p->LoadFromHexString(QByteArray(hex));
  return p;
}

// A packet with every list filled and two levels of sub-packets.
std::unique_ptr<TDataPacket> FullPacket() {
  auto p = std::make_unique<TDataPacket>();
  p->AddInteger(-7);
  // The largest int32, so the integer section must keep all 32 bits.
  p->AddInteger(0x7FFFFFFF);
  p->AddBoolean(true);
  p->AddBoolean(false);
  p->AddByte(0);
  p->AddByte(255);
  p->AddDate(EncodeDateTime({2010, 3, 5, 14, 30, 0, 0}));
  // A date before day 0 (30 Dec 1899), so the stored value is negative.
  p->AddDate(EncodeDateTime({1850, 1, 2, 3, 4, 5, 6}));
  // Three bytes with a zero in the middle: strings must be kept by length, not ended at the first
  // zero, and RoundTripThroughEveryForm checks that this one survives.
  p->AddString(QByteArray("a\0b", 3));
  p->AddString(QByteArray());
  p->AddUTFString(QString::fromUtf8("שלום é"));
  // A string of one zero unit, which must still count as one unit.
  p->AddUTFString(QString(QChar(0)));
  p->AddUTFString(QString::fromUtf8("\xF0\x9F\x98\x80"));  // U+1F600, a surrogate pair
  p->AddDouble(0.5);
  p->AddDouble(-1e300);
  // The sub-packet holds a string and its own sub-packet, giving two levels of nesting for the
  // parent and deep-copy checks.
  TDataPacket* sub = p->AddNewPacket();
  sub->AddString("inner");
  sub->AddNewPacket()->AddInteger(42);
  // An empty last sub-packet, so every form must write and read a packet with no lists.
  p->AddNewPacket();
  return p;
}

// Compares through both the hex form and the text dump: the text covers the decoded values, the
// hex the exact stored bytes, such as raw boolean bytes.
void ExpectEqualPackets(const TDataPacket& a, const TDataPacket& b) {
  EXPECT_EQ(a.SaveToHexString(), b.SaveToHexString());
  EXPECT_EQ(a.ToText(), b.ToText());
}

// Walks the whole tree, so a sub-packet loaded or copied at any depth must point back to the
// packet whose list holds it.
void ExpectParentsSet(const TDataPacket& p) {
  for (int i = 0; i < p.PacketCount(); ++i) {
    EXPECT_EQ(p.GetPacket(i)->Parent(), &p);
    ExpectParentsSet(*p.GetPacket(i));
  }
}

// ---- the hex form of known packets

struct GoldenCase {
  const char* name;
  // Fills an empty packet, which must then write the hex form that follows.
  std::function<void(TDataPacket&)> fill;
  const char* hex;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class PacketGolden : public testing::TestWithParam<GoldenCase> {};

// Checks both directions: the filled packet writes exactly the golden hex, and loading that hex
// writes it back unchanged and dumps the same text as the filled packet.
TEST_P(PacketGolden, WritesAndReadsTheKnownForm) {
  const GoldenCase& c = GetParam();
  TDataPacket p;
  c.fill(p);
  EXPECT_EQ(p.SaveToHexString(), QByteArray(c.hex));
  auto loaded = FromHex(c.hex);
  EXPECT_EQ(loaded->SaveToHexString(), QByteArray(c.hex));
  EXPECT_EQ(loaded->ToText(), p.ToText());
}

// Each case's name becomes its test name, so names must be unique and valid identifiers. Every
// golden form starts with the same four-byte header, and the flag byte after it selects which
// sections follow, so the Empty form is the header plus a zero flag byte.
INSTANTIATE_TEST_SUITE_P(
    Forms, PacketGolden,
    testing::Values(GoldenCase{"Empty", [](TDataPacket&) {}, "AA9911EE00"},
                    GoldenCase{"IntegerAndUtf",
                               [](TDataPacket& p) {
                                 p.AddInteger(1);
                                 p.AddUTFString(QString(QChar(0xE9)));
                               },
                               "AA9911EE1101000000010000000100000001000000C3A9"},
                    GoldenCase{"BooleanBeforeString",
                               [](TDataPacket& p) {
                                 // Strings are added first, yet the golden form writes the boolean
                                 // section before the string section: sections follow a fixed
                                 // order, not the order of adding.
                                 p.AddString("ab");
                                 p.AddBoolean(true);
                               },
                               "AA9911EE0A010000000101000000020000006162"},
                    GoldenCase{"EmptySubPacket", [](TDataPacket& p) { p.AddNewPacket(); },
                               "AA9911EE8001000000AA9911EE00"},
                    GoldenCase{"Date",
                               [](TDataPacket& p) {
                                 p.AddDate(EncodeDateTime({2010, 3, 5, 14, 30, 0, 0}));
                               },
                               "AA9911EE2001000000DA07030005000E001E0000000000"},
                    GoldenCase{"OnlyDoubles", [](TDataPacket& p) { p.AddDouble(1.0); },
                               "AA9911EE4001000000000000000000F03F"},
                    GoldenCase{"SurrogatesAsThreeByteGroups",
                               [](TDataPacket& p) {
                                 // Each UTF-16 half of the surrogate pair is written as its own
                                 // three-byte group, so the count says two units rather than
                                 // holding one four-byte sequence.
                                 p.AddUTFString(QString::fromUtf8("\xF0\x9F\x98\x80"));
                               },
                               "AA9911EE100100000002000000EDA0BDEDB880"},
                    GoldenCase{"EmptyStringAndZeroUnit",
                               [](TDataPacket& p) {
                                 p.AddString(QByteArray());
                                 p.AddUTFString(QString(QChar(0)));
                               },
                               "AA9911EE180100000000000000010000000100000000"}),
    [](const testing::TestParamInfo<GoldenCase>& row) { return std::string(row.param.name); });

TEST(PacketForm, ListMadeEmptyWritesNoSection) {
  TDataPacket p;
  p.AddInteger(5);
  // Deleting the only integer leaves an empty list, which writes no flag and no section.
  p.DeleteInteger(0);
  EXPECT_EQ(p.SaveToHexString(), QByteArray("AA9911EE00"));
}

TEST(PacketForm, FlagSetWithZeroCountLoadsAsEmptyList) {
  // The flag byte claims an integer list but its count is zero; this loads as an empty packet.
  auto p = FromHex("AA9911EE0100000000");
  EXPECT_TRUE(p->IsEmpty());
}

TEST(PacketForm, OddHexLengthIgnoresTheLastCharacter) {
  // The trailing F has no partner digit and is dropped, leaving the Empty form.
  auto p = FromHex("AA9911EE00F");
  EXPECT_TRUE(p->IsEmpty());
}

TEST(PacketForm, LowerCaseHexIsAccepted) {
  // Hex digits are read in either case.
  auto p = FromHex("aa9911ee0101000000ff000000");
  EXPECT_EQ(p->GetInteger(0), 255);
}

TEST(PacketForm, ThreeByteLeadsAndContinuationBitsFollowTheLeadByte) {
  // 0x80 acts as a 2-byte lead, 0xA0 as a 3-byte lead; continuation bytes are not checked.
  auto p = FromHex("AA9911EE1001000000020000008041A04142");
  // With the usual masking, 0x80 keeps no payload bits and 0x41 contributes 0x01, giving the unit
  // 0x01; 0xA0 followed by 0x41 and 0x42 gives (0x01 << 6) | 0x02 = 0x42.
  ASSERT_EQ(p->GetUTFString(0).size(), 2);
  EXPECT_EQ(p->GetUTFString(0)[0].unicode(), 0x01);
  EXPECT_EQ(p->GetUTFString(0)[1].unicode(), 0x0042);
}

TEST(PacketForm, DateRoundsToTheMillisecondBeforeSplitting) {
  // A moment a fraction of a millisecond before midnight is written as the next day, on both
  // sides of day 0 (30 Dec 1899): before it the day is the whole part and the time its
  // fraction's size, so the next day is one whole part up there too.
  const struct {
    TDateTime value;
    DateTimeFields fields;
  } cases[] = {
      {EncodeDate(2010, 3, 5) + 1.0 - 1e-10, {2010, 3, 6, 0, 0, 0, 0}},
      {EncodeDate(1899, 12, 29) - 1.0 + 1e-10, {1899, 12, 30, 0, 0, 0, 0}},
      {EncodeDate(1800, 1, 1) - 1.0 + 1e-10, {1800, 1, 2, 0, 0, 0, 0}},
      {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
      {-1.0 + 1e-10, {1899, 12, 31, 0, 0, 0, 0}},
  };
  // Each value goes through the hex form. A difference of 1e-10 day is about 0.0000086 s, far
  // under half a millisecond, so rounding lifts it to the next midnight. For -0.5 the whole part
  // is 0 (30 Dec) and the time is the fraction's size 0.5, so 12:00. For -1.0 + 1e-10 the whole
  // part is again 0 and 0.9999999999 rounds to a full day, giving 31 Dec.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TDataPacket p;
    p.AddDate(c.value);
    auto loaded = FromHex(p.SaveToHexString().constData());
    EXPECT_EQ(DecodeDateTime(loaded->GetDate(0)), c.fields);
  }
}

// ---- memory

// A packet costs memory only for the lists it holds. Each shape is a file of nothing but
// sub-packets of one kind, the worst cases for the container's own overhead: no such file may
// take more than ten times its size once loaded.
struct MemoryShape {
  const char* name;
  const char* subPacketHex;  // the binary form of each sub-packet
  int count;
};

void PrintTo(const MemoryShape& c, std::ostream* os) {
  *os << c.name;
}

class PacketMemory : public testing::TestWithParam<MemoryShape> {};

TEST_P(PacketMemory, SubPacketsCostAtMostTenTimesTheirBytes) {
  const MemoryShape& shape = GetParam();
  const QByteArray sub = test::FromHex(shape.subPacketHex);
  QByteArray bytes = test::FromHex("AA9911EE80");
  const qint32 count = shape.count;
  // The count is copied as the machine's own qint32 bytes, which matches the little-endian counts
  // of the golden forms on a little-endian host.
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  bytes.reserve(bytes.size() + sub.size() * count);
  for (int i = 0; i < count; ++i) bytes.append(sub);

  // Measured after the input is fully built and before the packet exists, so only the allocations
  // made by constructing and loading it count.
  const size_t before = test::HeapBytesInUse();
  TDataPacket loaded;
  loaded.LoadFromBytes(bytes);
  const size_t used = test::HeapBytesInUse() - before;
  // For the Empty shape the input is 9 + 5 × 400000 = 2,000,009 bytes, so up to about 20 MB, or 50
  // bytes per sub-packet, is allowed.
  EXPECT_LE(used, 10 * static_cast<size_t>(bytes.size()))
      << used / double(bytes.size()) << " times " << bytes.size() << " bytes";
  // Printed on success too, to show the ratio for each shape.
  std::cout << "[ memory   ] " << shape.name << ": " << bytes.size() << " bytes take " << used
            << " (" << used / double(bytes.size()) << " times)\n";

  // Loaded whole, and written back as read (an empty flagged list is written as no list).
  ASSERT_EQ(loaded.PacketCount(), count);
  const TDataPacket& last = *loaded.GetPacket(count - 1);
  // The last sub-packet built must still point back to the loaded packet.
  EXPECT_EQ(last.Parent(), &loaded);
  TDataPacket expected;
  expected.LoadFromBytes(sub);
  // The expected form comes from loading and saving the sub-packet alone, not from its input hex:
  // the EmptyBooleanListFlagged shape writes back as the plain Empty form.
  EXPECT_EQ(last.SaveToHexString(), expected.SaveToHexString());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PacketMemory,
    testing::Values(MemoryShape{"Empty", "AA9911EE00", 400000},
                    MemoryShape{"EmptyBooleanListFlagged", "AA9911EE02 00000000", 400000},
                    MemoryShape{"OneBoolean", "AA9911EE02 01000000 01", 400000},
                    MemoryShape{"OneInteger", "AA9911EE01 01000000 2A000000", 400000},
                    MemoryShape{"OneEmptyString", "AA9911EE08 01000000 00000000", 400000},
                    MemoryShape{"OneDouble", "AA9911EE40 01000000 000000000000F03F", 400000}),
    [](const testing::TestParamInfo<MemoryShape>& row) { return std::string(row.param.name); });

// A list that comes and goes leaves a packet that is empty and writes as one.
TEST(PacketMemory, ListsEmptiedByDeletesLeaveAnEmptyPacket) {
  TDataPacket p;
  p.AddInteger(1);
  p.AddString("s");
  p.AddNewPacket()->AddBoolean(true);
  // Emptying every list, the sub-packet list included, must make IsEmpty true and leave the bare
  // header plus zero flag.
  p.DeleteInteger(0);
  p.DeleteString(0);
  p.DeletePacket(0);
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(p.SaveToHexString(), QByteArray("AA9911EE00"));
  // A list can start again after being emptied, and the form then gains only the boolean section.
  p.AddBoolean(false);
  EXPECT_EQ(p.BooleanCount(), 1);
  EXPECT_EQ(p.SaveToHexString(), QByteArray("AA9911EE020100000000"));
}

// ---- failures

struct BadInput {
  const char* name;
  const char* hex;
  const char* message;
};

void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class PacketBadInput : public testing::TestWithParam<BadInput> {};

// Each bad input must throw with the expected message and leave the packet's form and parent links
// exactly as before, so a load must not change the packet unless it succeeds.
TEST_P(PacketBadInput, FailsCleanlyAndKeepsThePreviousContents) {
  TDataPacket p;
  p.AddInteger(99);
  p.AddNewPacket()->AddString("kept");
  const QByteArray before = p.SaveToHexString();
  try {
    p.LoadFromHexString(QByteArray(GetParam().hex));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString(GetParam().message));
  }
  EXPECT_EQ(p.SaveToHexString(), before);
  ExpectParentsSet(p);
}

// The messages are compared in full. NestedBadMagic and SubPacketsBeyondData show that a fault
// inside a sub-packet fails the whole load. The date cases show that field values are checked as
// they are read, not only lengths.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PacketBadInput,
    testing::Values(
        BadInput{"NotHex", "00000000", "Invalid packet header"},
        BadInput{"Empty", "", "Packet data ends early"},
        BadInput{"NestedBadMagic", "AA9911EE8001000000AA9911EF00", "Invalid packet header"},
        BadInput{"FourByteLead", "AA9911EE100100000001000000F0808080",
                 "Support for up to three byte UTF encoding"},
        BadInput{"B0Lead", "AA9911EE100100000001000000B08080",
                 "Support for up to three byte UTF encoding"},
        BadInput{"CountBeyondData", "AA9911EE01FFFFFF7F01000000", "Packet data ends early"},
        BadInput{"NegativeCount", "AA9911EE01FFFFFFFF", "Invalid packet data: negative count"},
        BadInput{"NegativeStringLength", "AA9911EE0801000000FFFFFFFF",
                 "Invalid packet data: negative count"},
        BadInput{"StringCutShort", "AA9911EE08010000000A000000616263", "Packet data ends early"},
        BadInput{"UtfCutShort", "AA9911EE10010000000300000041E0", "Packet data ends early"},
        BadInput{"MissingFlags", "AA9911EE", "Packet data ends early"},
        BadInput{"InvalidDate", "AA9911EE2001000000DA070D0005000E001E0000000000",
                 "Invalid argument to date encode"},
        BadInput{"InvalidTime", "AA9911EE2001000000DA07030005001800000000000000",
                 "Invalid argument to time encode"},
        BadInput{"SubPacketsBeyondData", "AA9911EE8003000000AA9911EE00", "Packet data ends early"}),
    [](const testing::TestParamInfo<BadInput>& row) { return std::string(row.param.name); });

// ---- what is whole of a damaged form

// Every element Kept holds is the original's at its place, and every sub-packet is whole except
// those the load named as cut, which hold a whole prefix in turn.
void ExpectWholePrefix(const TDataPacket& kept, const TDataPacket& original,
                       const std::vector<const TDataPacket*>& cut) {
  // Each list: its count, and whether element i is the original's.
  const auto prefix = [&](auto count, const auto& same) {
    // Kept may be shorter than the original but never longer, and only the indexes both hold are
    // compared.
    EXPECT_LE((kept.*count)(), (original.*count)());
    for (int i = 0; i < std::min((kept.*count)(), (original.*count)()); ++i)
      EXPECT_TRUE(same(i)) << "element " << i;
  };
  using P = TDataPacket;
  prefix(&P::IntegerCount, [&](int i) { return kept.GetInteger(i) == original.GetInteger(i); });
  // Booleans compare by the stored byte, so a byte other than 0 or 1 must also be kept as read.
  prefix(&P::BooleanCount, [&](int i) { return kept.RawBoolean(i) == original.RawBoolean(i); });
  prefix(&P::ByteCount, [&](int i) { return kept.GetByte(i) == original.GetByte(i); });
  prefix(&P::DateCount, [&](int i) { return kept.GetDate(i) == original.GetDate(i); });
  prefix(&P::StringCount, [&](int i) { return kept.GetString(i) == original.GetString(i); });
  prefix(&P::UTFStringCount,
         [&](int i) { return kept.GetUTFString(i) == original.GetUTFString(i); });
  prefix(&P::DoubleCount, [&](int i) { return kept.GetDouble(i) == original.GetDouble(i); });
  EXPECT_LE(kept.PacketCount(), original.PacketCount());
  for (int i = 0; i < std::min(kept.PacketCount(), original.PacketCount()); ++i) {
    const TDataPacket& sub = *kept.GetPacket(i);
    EXPECT_EQ(sub.Parent(), &kept);
    // A sub-packet named as cut may itself hold only a prefix; any other must match the original
    // completely.
    if (std::find(cut.begin(), cut.end(), &sub) != cut.end())
      ExpectWholePrefix(sub, *original.GetPacket(i), cut);
    else
      ExpectEqualPackets(sub, *original.GetPacket(i));
  }
}

// Counts the elements of every list, each sub-packet as one, and then everything inside the
// sub-packets, so growth at any depth raises the total.
int ElementCount(const TDataPacket& p) {
  int n = p.IntegerCount() + p.BooleanCount() + p.ByteCount() + p.DateCount() + p.StringCount() +
          p.UTFStringCount() + p.DoubleCount() + p.PacketCount();
  for (int i = 0; i < p.PacketCount(); ++i) n += ElementCount(*p.GetPacket(i));
  return n;
}

// Every prefix from 5 bytes (header and flag byte) to the whole form is loaded into a packet that
// already holds 99. ExpectWholePrefix would fail if that integer survived, since the original's
// first integer is -7.
TEST(PacketWholeElements, AFormCutAnywhereKeepsEveryElementReadWhole) {
  const auto original = FullPacket();
  const QByteArray bytes = original->SaveToBytes();
  int before = 0;
  for (qsizetype length = 5; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TDataPacket p;
    p.AddInteger(99);
    std::vector<const TDataPacket*> cut;
    // True only when the whole form was read; cut receives the sub-packets left incomplete.
    const bool whole = p.LoadWholeElements(bytes.left(length), &cut);
    EXPECT_EQ(whole, length == bytes.size());
    ExpectWholePrefix(p, *original, cut);
    // A longer piece never keeps less.
    EXPECT_GE(ElementCount(p), before);
    before = ElementCount(p);
    if (whole) {
      // A whole read names no sub-packet as cut and must equal the original.
      EXPECT_TRUE(cut.empty());
      ExpectEqualPackets(p, *original);
    }
  }
  // The outer header cut: nothing is a packet, and the contents stay.
  TDataPacket p;
  p.AddInteger(99);
  // Four bytes cannot hold both the header and the flags, so this throws like a full load; a wrong
  // header throws too, and in both cases the 99 stays.
  EXPECT_EQ(test::MessageOf([&] { p.LoadWholeElements(bytes.left(4)); }), "Packet data ends early");
  EXPECT_EQ(test::MessageOf([&] { p.LoadWholeElements(test::FromHex("00000000 00")); }),
            "Invalid packet header");
  EXPECT_EQ(p.GetInteger(0), 99);
}

TEST(PacketWholeElements, AFaultPartWayStopsTheReadingThere) {
  struct Case {
    const char* name;
    const char* hex;
    const char* kept;  // the hex form of what is kept
  } cases[] = {
      // A count far beyond the data: the integers there are kept, no more is made.
      {"count beyond the data", "AA9911EE01FFFFFF7F01000000", "AA9911EE010100000001000000"},
      {"a bad date after a good one",
       "AA9911EE2002000000 DA07030005000E001E0000000000 DA070D0005000E001E0000000000",
       "AA9911EE2001000000DA07030005000E001E0000000000"},
      // The sub-packet with the wrong magic is kept (empty) and reading stops.
      {"a nested packet with a wrong header",
       "AA9911EE8002000000 AA9911EE010100000007000000 AA9911EF00",
       "AA9911EE8002000000AA9911EE010100000007000000AA9911EE00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataPacket p;
    // Each damaged form stops at its fault: the call returns false and keeps what was read before
    // the fault, as the expected hex shows.
    EXPECT_FALSE(p.LoadWholeElements(test::FromHex(c.hex)));
    EXPECT_EQ(p.SaveToHexString(), QByteArray(c.kept));
  }
}

TEST(PacketForm, NestingDeeperThanTheCapFails) {
  QByteArray hex;
  // Each group is a header, a flag for the sub-packet list and a count of one, 18 hex digits.
  // kMaxDepth + 1 groups plus the empty innermost packet nest one level past the cap.
  for (int i = 0; i <= TDataPacket::kMaxDepth; ++i) hex += "AA9911EE8001000000";
  hex += "AA9911EE00";
  TDataPacket p;
  EXPECT_THROW(p.LoadFromHexString(hex), Exception);
  // One level less loads.
  hex.remove(0, 18);
  p.LoadFromHexString(hex);
  EXPECT_EQ(p.PacketCount(), 1);
}

// ---- round trips through streams and files

TEST(PacketStreams, RoundTripThroughEveryForm) {
  // Checks the hex form, then the file read without and with buffering; each result must equal the
  // original and have its parent links set.
  auto p = FullPacket();
  TDataPacket viaHex;
  viaHex.LoadFromHexString(p->SaveToHexString());
  ExpectEqualPackets(*p, viaHex);
  ExpectParentsSet(viaHex);

  QTemporaryDir dir;
  const QString file = dir.filePath("p.dat");
  p->SaveToFile(file);
  for (bool buffered : {false, true}) {
    TDataPacket viaFile;
    viaFile.LoadFromFile(file, buffered);
    ExpectEqualPackets(*p, viaFile);
    ExpectParentsSet(viaFile);
  }
  // After the hex trip, the surrogate pair stays two UTF-16 units and the byte string keeps its
  // embedded zero.
  EXPECT_EQ(viaHex.GetUTFString(2).size(), 2);
  EXPECT_EQ(viaHex.GetString(0), QByteArray("a\0b", 3));
}

TEST(PacketStreams, LoadLeavesTheStreamJustAfterThePacket) {
  auto p = FullPacket();
  QTemporaryDir dir;
  const QString file = dir.filePath("two.dat");
  {
    // The scope closes the file before it is read. The file holds the full packet, a two-byte
    // marker, then an empty packet.
    TFileStream out(file, FileMode::Create);
    p->SaveToStream(out);
    out.WriteBuffer("XY", 2);
    TDataPacket().SaveToStream(out);
  }
  // Through a read-ahead buffer, a file and memory, the second read starts at the marker.
  auto check = [&](TStream& in) {
    TDataPacket a, b;
    // The load must consume exactly the packet's bytes, even when a buffered stream has read
    // ahead, or the marker read next would not be XY.
    a.LoadFromStream(in);
    char marker[2];
    in.ReadBuffer(marker, 2);
    EXPECT_EQ(QByteArray(marker, 2), QByteArray("XY"));
    b.LoadFromStream(in);
    EXPECT_TRUE(b.IsEmpty());
    // The empty packet ends the file, so no bytes may remain.
    EXPECT_EQ(in.Position(), in.Size());
  };
  TBufferedStream buffered(std::make_unique<TFileStream>(file, FileMode::OpenRead));
  check(buffered);
  TFileStream plain(file, FileMode::OpenRead);
  check(plain);
  TMemoryStream memory;
  memory.LoadFromFile(file);
  check(memory);
}

TEST(PacketStreams, AFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("db.dat");
  auto good = FullPacket();
  good->SaveToFile(file);
  TDataPacket bad;
  bad.AddInteger(1);
  // 1e10 days lies beyond the year 9999, so encoding the date fails.
  bad.AddDate(1e10);  // beyond the year 9999
  // The earlier good file must survive the failed save, as the reload at the end shows.
  EXPECT_THROW(bad.SaveToFile(file), Exception);
  TMemoryStream stream;
  EXPECT_THROW(bad.SaveToStream(stream), Exception);
  // The stream stays empty after the failed save.
  EXPECT_EQ(stream.Size(), 0);
  TDataPacket back;
  back.LoadFromFile(file, true);
  ExpectEqualPackets(*good, back);
}

TEST(PacketStreams, MissingFileFails) {
  TDataPacket p;
  EXPECT_THROW(p.LoadFromFile("/nonexistent/none.dat", true), Exception);
}

// ---- the container

TEST(PacketContainer, NewPacketIsEmptyAndDumpsEmptySections) {
  TDataPacket p;
  EXPECT_TRUE(p.IsEmpty());
  // An empty packet still lists all eight section headings in the fixed order, each with an empty
  // section and CR LF line ends.
  EXPECT_EQ(p.ToText(),
            QString("Integers:\r\n\r\nDates:\r\n\r\nDoubles:\r\n\r\nBytes:\r\n\r\n"
                    "Booleans:\r\n\r\nStrings:\r\n\r\nUTFStrings:\r\n\r\nPackets:\r\n"));
}

TEST(PacketContainer, ToTextNestsSubPacketDumps) {
  TDataPacket p;
  p.AddDouble(0.5);
  p.AddDouble(1e20);
  p.AddBoolean(true);
  p.AddString("\xF9\xEC\xE5\xED");  // Hebrew in code page 1255
  p.AddNewPacket()->AddInteger(3);
  const QString text = p.ToText();
  // Doubles are written with an uppercase exponent and no trailing zeros, and booleans as True.
  EXPECT_TRUE(text.contains("Doubles:\r\n0.5\r\n1E20\r\n\r\n"));
  EXPECT_TRUE(text.contains("Booleans:\r\nTrue\r\n"));
  // Byte strings are shown decoded from code page 1255, so the four bytes appear as Hebrew text.
  EXPECT_TRUE(text.contains(QString::fromUtf8("Strings:\r\nשלום\r\n")));
  // A sub-packet's dump follows a --- line under Packets, with the same section order.
  EXPECT_TRUE(
      text.endsWith("Packets:\r\n---\r\nIntegers:\r\n3\r\n\r\nDates:\r\n\r\nDoubles:\r\n"
                    "\r\nBytes:\r\n\r\nBooleans:\r\n\r\nStrings:\r\n\r\nUTFStrings:\r\n\r\n"
                    "Packets:\r\n\r\n"));
}

TEST(PacketContainer, AddInsertDelete) {
  TDataPacket p;
  // Each add returns the index of the new element.
  EXPECT_EQ(p.AddInteger(10), 0);
  EXPECT_EQ(p.AddInteger(20), 1);
  p.AddInteger(30);
  p.AddInteger(40);
  // Removes two integers starting at index 1 (20 and 30), leaving 10 and 40.
  p.DeleteIntegers(1, 2);
  ASSERT_EQ(p.IntegerCount(), 2);
  EXPECT_EQ(p.GetInteger(0), 10);
  EXPECT_EQ(p.GetInteger(1), 40);

  p.AddString("a");
  p.AddString("b");
  p.InsertString(0, "s");
  // Inserting at the current count appends, while one past it throws, as
  // BadIndexesFailInsteadOfTouchingMemory shows.
  p.InsertString(p.StringCount(), "end");
  EXPECT_EQ(p.GetString(0), QByteArray("s"));
  EXPECT_EQ(p.GetString(3), QByteArray("end"));
  EXPECT_EQ(p.IndexOfString("abc"), -1);
  p.AddString("ABC");
  // String search is case-sensitive: abc is not found even after ABC is added at index 4 (s, a, b,
  // end, ABC).
  EXPECT_EQ(p.IndexOfString("abc"), -1);
  EXPECT_EQ(p.IndexOfString("ABC"), 4);
  p.AddDouble(0.5);
  EXPECT_EQ(p.IndexOfDouble(0.5), 0);
  p.AddUTFString("Word");
  EXPECT_EQ(p.IndexOfUTFString("Word"), 0);
  EXPECT_EQ(p.IndexOfUTFString("word"), -1);
}

TEST(PacketContainer, BadIndexesFailInsteadOfTouchingMemory) {
  TDataPacket p;
  p.AddInteger(1);
  // Reading one past the end throws instead of reading beyond the list.
  EXPECT_THROW(p.GetInteger(1), Exception);
  EXPECT_THROW(p.GetPacket(0), Exception);
  EXPECT_THROW(p.InsertString(1, "x"), Exception);
  // Deleting two integers from index 0 throws when only one exists.
  EXPECT_THROW(p.DeleteIntegers(0, 2), Exception);
  EXPECT_THROW(p.GetBytes(0, 1), Exception);
  // A start index past the sub-packets gives nullptr rather than an exception.
  EXPECT_EQ(p.FindPacketByString("x", 3), nullptr);
}

TEST(PacketContainer, PacketsAreOwnedAndFoundByIdentity) {
  TDataPacket p;
  TDataPacket* a = p.AddNewPacket();
  TDataPacket* b = p.AddNewPacket();
  EXPECT_EQ(a->Parent(), &p);
  EXPECT_EQ(p.GetPacket(1), b);
  TDataPacket lookalike;
  // IndexOfPacket compares pointers, so an equal-looking empty packet is not found.
  EXPECT_EQ(p.IndexOfPacket(&lookalike), -1);
  EXPECT_EQ(p.IndexOfPacket(b), 1);
  // Deletes the one sub-packet at index 0, which moves b to index 0.
  p.DeletePackets(0, 1);
  EXPECT_EQ(p.PacketCount(), 1);
  EXPECT_EQ(p.GetPacket(0), b);

  auto owned = std::make_unique<TDataPacket>();
  TDataPacket* raw = owned.get();
  // InsertPacket takes ownership of the raw pointer and sets its parent; release stops the
  // unique_ptr from deleting it as well.
  p.InsertPacket(0, owned.release());
  EXPECT_EQ(raw->Parent(), &p);
  EXPECT_EQ(p.IndexOfPacket(raw), 0);
}

TEST(PacketContainer, BooleansCompareByStoredByte) {
  // The stored boolean byte is 5; the four bytes after the packet are ignored, since the saved
  // form below lacks them.
  auto p = FromHex("AA9911EE02010000000502000000");  // stored byte 5
  ASSERT_EQ(p->BooleanCount(), 1);
  // Any nonzero stored byte reads as true, yet IndexOfBoolean(true) finds nothing because it
  // compares stored bytes.
  EXPECT_TRUE(p->GetBoolean(0));
  EXPECT_EQ(p->IndexOfBoolean(true), -1);
  EXPECT_EQ(p->RawBoolean(0), 5);
  // The stored byte survives a save.
  EXPECT_EQ(p->SaveToHexString(), QByteArray("AA9911EE020100000005"));
}

TEST(PacketContainer, ByteBlocks) {
  TDataPacket p;
  const TByteArray b = {1, 2, 3, 4, 5, 6};
  // Adds three bytes from offset 2 (3, 4, 5) and returns the index of the last one added, 2; the
  // stream add below likewise returns 4.
  EXPECT_EQ(p.AddBytes(b, 2, 3), 2);
  EXPECT_EQ(p.GetBytes(1, 2), (TByteArray{4, 5}));

  TMemoryStream stream(QByteArray("\x07\x08", 2));
  EXPECT_EQ(p.AddBytesFromStream(stream, 2), 4);
  TMemoryStream shortStream(QByteArray("\x09", 1));
  // A stream with too few bytes throws and adds none, so the count stays 5.
  EXPECT_THROW(p.AddBytesFromStream(shortStream, 2), Exception);
  EXPECT_EQ(p.ByteCount(), 5);
}

TEST(PacketContainer, FindPacketByString) {
  TDataPacket p;
  for (const char* s : {"A", "a", "a"}) p.AddNewPacket()->AddString(s);
  p.AddNewPacket();  // no string at all
  // Search is case-sensitive and returns the first match, index 1; a sub-packet with no strings is
  // passed over without failing.
  EXPECT_EQ(p.FindPacketByString("a", 0), p.GetPacket(1));
  EXPECT_EQ(p.FindPacketByString("b", 0), nullptr);
}

TEST(PacketContainer, CreateSized) {
  // The eight counts size the lists, the first the integers and the last the sub-packets. Integers
  // start at 0, and sub-packets are empty and parented to the new packet.
  auto p = TDataPacket::CreateSized(1, 0, 0, 0, 0, 0, 0, 2);
  EXPECT_EQ(p->IntegerCount(), 1);
  EXPECT_EQ(p->GetInteger(0), 0);
  ASSERT_EQ(p->PacketCount(), 2);
  EXPECT_EQ(p->GetPacket(0)->Parent(), p.get());
  EXPECT_TRUE(p->GetPacket(1)->IsEmpty());
}

TEST(PacketContainer, AssignMakesIndependentDeepCopies) {
  auto source = FullPacket();
  TDataPacket copy;
  copy.AddInteger(1);
  // Assign replaces the earlier integer 1 completely, as the equality check shows.
  copy.Assign(*source);
  ExpectEqualPackets(*source, copy);
  ExpectParentsSet(copy);
  // Changing the copy two levels down leaves the source's 42, so sub-packets are copied, not
  // shared.
  copy.GetPacket(0)->GetPacket(0)->SetInteger(0, 7);
  EXPECT_EQ(source->GetPacket(0)->GetPacket(0)->GetInteger(0), 42);
}

TEST(PacketContainer, AssignFromItselfOrItsOwnSubPacketKeepsTheSource) {
  auto p = FullPacket();
  const QByteArray before = p->SaveToHexString();
  // Assigning a packet to itself leaves it unchanged.
  p->Assign(*p);
  EXPECT_EQ(p->SaveToHexString(), before);

  const QByteArray subForm = p->GetPacket(0)->SaveToHexString();
  // The source is the packet's own sub-packet, which clearing the packet would destroy; the result
  // must still equal the sub-packet's earlier form.
  p->Assign(*p->GetPacket(0));
  EXPECT_EQ(p->SaveToHexString(), subForm);
  ExpectParentsSet(*p);
}

TEST(PacketContainer, CloneIsADeepCopyParentedToItsSource) {
  auto p = FullPacket();
  auto clone = p->Clone();
  // The clone points to its source as parent but is not in the source's sub-packet list, so the
  // caller owns it.
  EXPECT_EQ(clone->Parent(), p.get());
  EXPECT_EQ(p->IndexOfPacket(clone.get()), -1);
  ExpectEqualPackets(*p, *clone);
}

TEST(PacketContainer, ClearDestroysSubPackets) {
  auto p = FullPacket();
  // Clear empties every list, the sub-packets included.
  p->Clear();
  EXPECT_TRUE(p->IsEmpty());
}

// ---- hex routines

TEST(HexRoutines, DigitsAndStreams) {
  // Hex digits are produced in uppercase.
  EXPECT_EQ(NibbleToHex(10), 'A');
  EXPECT_EQ(ByteToHex(0x0F), QByteArray("0F"));
  EXPECT_EQ(HexToNibble('F'), 15);
  EXPECT_EQ(HexPairToByte('E', 'E'), 0xEE);
  TMemoryStream m;
  HexToStream("00FF10", m);
  EXPECT_EQ(m.Size(), 3);
  EXPECT_EQ(StreamToHex(m), QByteArray("00FF10"));
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
  const QByteArray hex = BytesToHex(all.constData(), all.size());
  EXPECT_EQ(hex.left(6), QByteArray("000102"));
  // All 256 byte values survive the trip to hex and back.
  EXPECT_EQ(HexToBytes(hex.constData(), hex.size()), all);
}

}  // namespace
}  // namespace zabko
