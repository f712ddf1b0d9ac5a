/*
 * Tests the resource manager: each test writes one or more databases with TResDBWriter into a
 * temporary folder and builds a TResManager from their paths and an empty program folder. Each
 * test then opens names through it and reads the bytes through Current(). Open returns the entry's
 * size and makes that entry current, so each Open is followed by reads of the same stream. The
 * tests cover case-blind lookup, loose files in the program folder taking precedence over database
 * entries, database order, bitmap decoding, temporary extraction, and rejection of malformed
 * database directories.
 */
#include "core/res_manager.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "platform/exception.h"
#include "tests/common/test_util.h"
#include "tools/res_db_writer.h"

namespace zabko {
namespace {

using test::FromHex;
using test::MessageOf;

// Allocates n bytes, then shrinks to what Read actually returned, so asking for 100 bytes of the
// 3-byte "xyz" blob yields exactly 3.
QByteArray ReadN(TStream& s, qint64 n) {
  QByteArray out(n, '\0');
  out.resize(s.Read(out.data(), n));
  return out;
}

// WriteOnly on a QFile truncates, so rewriting a file replaces its whole content. A failed
// ASSERT_TRUE here returns only from this helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A folder with database files, and an empty program folder for loose files.
class ResManagerTest : public testing::Test {
 protected:
  // Databases are saved beside the "app" folder, never in it, so they are not themselves found as
  // loose files.
  QString Db(const QString& name, const TResDBWriter& writer) {
    const QString path = dir_.filePath(name);
    writer.SaveToFile(path);
    return path;
  }
  QString AppDir() { return dir_.filePath("app"); }
  // Runs before each test, so every test starts with an existing but empty program folder.
  void SetUp() override { QDir(dir_.path()).mkdir("app"); }

  QTemporaryDir dir_;
};

// Lookup must ignore case both in the name asked for and in the name stored.
TEST_F(ResManagerTest, OpensEntriesByNameWithoutRegardToCase) {
  TResDBWriter w;
  w.AddData("a.mp3", "xyz");
  w.AddData("B.BMP", "12345");
  w.AddData("empty", "");
  TResManager res({Db("one.dat", w)}, AppDir());

  for (const char* name : {"A.MP3", "a.Mp3"}) {
    EXPECT_EQ(res.Open(name), 3) << name;
    EXPECT_EQ(ReadN(res.Current(), 100), QByteArray("xyz")) << "reads exactly the blob";
  }
  EXPECT_EQ(res.Open("b.bmp"), 5);
  EXPECT_EQ(ReadN(res.Current(), 2), QByteArray("12"));
  // Seeking 1 before the end of the 5-byte "12345" lands at 4; a following read of 9 therefore
  // returns only the last byte.
  EXPECT_EQ(res.Current().Seek(-1, SeekOrigin::End), 4);
  EXPECT_EQ(ReadN(res.Current(), 9), QByteArray("5"));
  EXPECT_EQ(res.Open("empty"), 0);

  // The leading "<" checks that CopyTo appends after what the stream already holds; the empty
  // entry adds nothing, giving "<xyz".
  TMemoryStream copy;
  copy.WriteBuffer("<", 1);
  res.CopyTo(copy, "empty");
  res.CopyTo(copy, "a.mp3");
  EXPECT_EQ(copy.ToByteArray(), QByteArray("<xyz"));

  EXPECT_EQ(MessageOf([&] { res.Open("x.mp3"); }), QStringLiteral("File not found in DB: x.mp3"));
  EXPECT_TRUE(res.Loader().Contains("B.bmp"));
  EXPECT_FALSE(res.Loader().Contains("x.mp3"));
}

// A file in the program folder shadows the database entry of the same name, whatever the case of
// either.
TEST_F(ResManagerTest, LooseFileBesideTheProgramWins) {
  TResDBWriter w;
  w.AddData("a.mp3", "xyz");
  w.AddData("secret", "db");
  TResManager res({Db("one.dat", w)}, AppDir());
  WriteFile(AppDir() + "/A.Mp3", "loose!");
  QDir(AppDir()).mkdir("Sub");
  WriteFile(AppDir() + "/Sub/Deep.wav", "deep");
  WriteFile(dir_.filePath("secret"), "outside");

  EXPECT_EQ(res.Open("a.MP3"), 6);
  EXPECT_EQ(ReadN(res.Current(), 10), QByteArray("loose!"));
  // A backslash in the name separates folders, so this finds Sub/Deep.wav; its 4 bytes come from
  // the loose file.
  EXPECT_EQ(res.Open("sub\\deep.WAV"), 4);
  // A name never reaches outside the program folder.
  EXPECT_EQ(MessageOf([&] { res.Open("..\\secret"); }),
            QStringLiteral("File not found in DB: ..\\secret"));
  // Returns an empty string for a name that climbs out of the folder, and for a name that matches
  // a folder rather than a file.
  EXPECT_EQ(FindFileIgnoringCase(AppDir(), "../secret"), QString());
  EXPECT_EQ(FindFileIgnoringCase(AppDir(), "sub"), QString()) << "a folder is no file";
}

// The manager keeps what it learnt of the program folder between Opens; every change made
// there afterwards must still be seen by the next Open.
TEST_F(ResManagerTest, LooseFilesChangedBetweenOpensAreSeen) {
  TResDBWriter w;
  w.AddData("a.mp3", "db");
  w.AddData("sub\\b.mp3", "db sub");
  TResManager res({Db("one.dat", w)}, AppDir());
  const QString app = AppDir();
  // Reads exactly the size Open reported, so a stale size would show as a truncated or padded
  // result.
  const auto content = [&](const char* name) {
    const qint64 size = res.Open(name);
    return ReadN(res.Current(), size);
  };
  ASSERT_EQ(content("a.mp3"), QByteArray("db"));
  ASSERT_EQ(content("sub\\b.mp3"), QByteArray("db sub"));

  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* name;
    QByteArray expected;
  };
  // The steps build on one another and must run in this order: "renamed away" moves the file the
  // first step wrote, and the next step renames that same file back under another case. Each
  // step's database fallback shows that the loose file is no longer seen.
  const Step steps[] = {
      {"a loose file appears", [&] { WriteFile(app + "/A.MP3", "loose"); }, "a.mp3", "loose"},
      {"it is rewritten in place", [&] { WriteFile(app + "/A.MP3", "again"); }, "a.mp3", "again"},
      {"it is renamed away", [&] { QDir(app).rename("A.MP3", "other"); }, "a.mp3", "db"},
      {"another case of the name comes in", [&] { QDir(app).rename("other", "a.Mp3"); }, "A.mp3",
       "again"},
      {"it is removed", [&] { QFile::remove(app + "/a.Mp3"); }, "a.mp3", "db"},
      {"a sub-folder appears",
       [&] {
         QDir(app).mkdir("SUB");
         WriteFile(app + "/SUB/B.mp3", "deep");
       },
       "sub\\b.mp3", "deep"},
      {"a file leaves the sub-folder", [&] { QFile::remove(app + "/SUB/B.mp3"); }, "sub\\b.mp3",
       "db sub"},
      {"a file comes back into it", [&] { WriteFile(app + "/SUB/b.MP3", "back"); }, "sub\\b.mp3",
       "back"},
      {"a folder takes the file's name",
       [&] {
         QFile::remove(app + "/SUB/b.MP3");
         // A folder named like the file must not be served; the database entry comes back.
         QDir(app).mkpath("SUB/b.mp3");
       },
       "sub\\b.mp3", "db sub"},
      {"the program folder is replaced by another",
       [&] {
         // The program folder is swapped for a different one at the same path, so anything
         // remembered about the old folder must be dropped.
         QDir(app).removeRecursively();
         const QString fresh = dir_.filePath("fresh");
         QDir().mkpath(fresh);
         WriteFile(fresh + "/a.mp3", "fresh");
         ASSERT_TRUE(QDir().rename(fresh, app));
       },
       "a.mp3", "fresh"},
      {"the program folder is gone", [&] { QDir(app).removeRecursively(); }, "a.mp3", "db"},
      {"the program folder comes back",
       [&] {
         QDir().mkpath(app);
         WriteFile(app + "/a.mp3", "returned");
       },
       "a.mp3", "returned"},
  };
  // Each name is opened twice, so a cache refreshed on the first Open must also give the same
  // answer on the second.
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(content(step.name), step.expected) << step.change;
    // Asked again without a change, the answer stays.
    EXPECT_EQ(content(step.name), step.expected) << step.change << ", asked again";
  }
}

// A folder above the program folder renamed leaves the old folder unchanged; the path now
// names a new folder, and its files are the ones served.
TEST_F(ResManagerTest, ProgramFolderMovedAwayWithItsParent) {
  // The program folder sits two levels down, so the rename below moves its parent rather than the
  // folder itself.
  TResDBWriter w;
  w.AddData("a.mp3", "db");
  const QString app = dir_.filePath("install/app");
  QDir().mkpath(app);
  WriteFile(app + "/a.mp3", "old");
  TResManager res({Db("one.dat", w)}, app);
  ASSERT_EQ(res.Open("a.mp3"), 3);

  // After this the old folder and its 3-byte "old" live under "moved"; the recreated path holds
  // the 5-byte "newer", which must be served.
  ASSERT_TRUE(QDir().rename(dir_.filePath("install"), dir_.filePath("moved")));
  QDir().mkpath(app);
  WriteFile(app + "/A.MP3", "newer");
  EXPECT_EQ(res.Open("a.mp3"), 5);
  EXPECT_EQ(ReadN(res.Current(), 10), QByteArray("newer"));
}

// The same name in two databases resolves to the first database passed in, so "Both" reads "from
// 1".
TEST_F(ResManagerTest, SeveralDatabasesBehindOneIndex) {
  TResDBWriter w1, w2;
  w1.AddData("one", "first");
  w1.AddData("both", "from 1");
  w2.AddData("two", "second");
  w2.AddData("BOTH", "from 2");
  w2.AddData("also", "2b");
  TResManager res({Db("1.dat", w1), Db("2.dat", w2)}, AppDir());

  const std::pair<const char*, const char*> cases[] = {
      {"ONE", "first"}, {"two", "second"}, {"Both", "from 1"}, {"also", "2b"}, {"one", "first"}};
  for (const auto& [name, content] : cases) {
    const qint64 size = res.Open(name);
    EXPECT_EQ(ReadN(res.Current(), size), QByteArray(content)) << name;
  }
  QStringList names;
  res.Loader().ListNames(names);
  // ListNames gives every entry in upper case, in database order, keeping the duplicate "BOTH".
  EXPECT_EQ(names, QStringList({"ONE", "BOTH", "TWO", "BOTH", "ALSO"}));
  EXPECT_EQ(MessageOf([&] { res.Open("three"); }), QStringLiteral("File not found in DB: three"));
}

// A 24×16 blue picture whose top-left 12×8 quarter is yellow, so its colour edges run along x = 12
// and y = 8.
QImage TestPicture() {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(QColor(20, 120, 220));
  QPainter p(&image);
  p.fillRect(0, 0, 12, 8, QColor(250, 250, 10));
  return image;
}

// Every pixel within Tolerance of the original in each channel; with a tolerance, pixels next to
// the picture's colour edges (which JPEG blurs) are left out.
bool Close(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // With a tolerance, columns 9 to 15 and rows 5 to 11 are skipped, because that is where
      // lossy coding blurs the edges.
      if (tolerance > 0 && (std::abs(x - 12) < 4 || std::abs(y - 8) < 4)) continue;
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        return false;
    }
  }
  return true;
}

// The JPEG at quality 95 is compared within 12 per channel; both BMP kinds must round-trip
// exactly.
TEST_F(ResManagerTest, DecodesBitmapsOfEveryKind) {
  const QImage picture = TestPicture();
  TResDBWriter w;
  w.AddImage("pic.jpg", picture, BitmapKind::Jpeg, 95);
  w.AddImage("pic.bmp", picture, BitmapKind::Bmp);
  w.AddImage("pic.rle", picture, BitmapKind::RleBmp);
  // Raw blobs that the writer did not encode as images, each expected to fail with the message
  // listed below.
  w.AddData("kind7", FromHex("07 42 4D"));
  w.AddData("badbmp", FromHex("01 42 4D 00 01"));
  w.AddData("badjpg", FromHex("00 FF D8 FF 00"));
  w.AddData("nokind", "");
  TResManager res({Db("pics.dat", w)}, AppDir());

  const std::pair<const char*, int> good[] = {{"pic.jpg", 12}, {"pic.bmp", 0}, {"pic.rle", 0}};
  for (const auto& [name, tolerance] : good) {
    QImage image;
    res.LoadBitmap(image, name);
    EXPECT_TRUE(Close(image, picture, tolerance)) << name;
  }

  // The run-length kind really is coded: a flat picture shrinks to a few run blocks.
  QImage flat(64, 64, QImage::Format_RGB32);
  flat.fill(Qt::white);
  // A flat 64×64 picture has 4096 pixels, yet its run-length blob must stay under 200 bytes.
  EXPECT_LT(BitmapBlob(EncodeBmp(flat), BitmapKind::RleBmp).size(), 200);

  const std::pair<const char*, const char*> bad[] = {
      {"kind7", "Unknown bitmap kind 7 in: kind7"},
      {"badbmp", "Invalid bitmap: badbmp"},
      {"badjpg", "Invalid bitmap: badjpg"},
      {"nokind", "Invalid bitmap: nokind"},
  };
  for (const auto& entry : bad) {
    const auto& name = entry.first;
    const auto& message = entry.second;
    // The image starts as the test picture, so any change made by a failed load shows up in the
    // comparison.
    QImage image = picture;
    EXPECT_EQ(MessageOf([&] { res.LoadBitmap(image, name); }), QString(message));
    EXPECT_EQ(image, picture) << "a failed load leaves the bitmap as it was";
  }
}

// The entry's own extension is kept; a name without one takes the default passed in. The dot in
// folder "dir.x" does not count as an extension.
TEST_F(ResManagerTest, ExtractsToTemporaryFilesWithTheRightExtension) {
  TResDBWriter w;
  w.AddData("word.mp3", "ID3 sound");
  w.AddData("word", "plain");
  w.AddData("dir.x\\word", "dotted folder");
  TResManager res({Db("snd.dat", w)}, AppDir());

  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"word.mp3", ".mp3", "ID3 sound"},
      {"word", ".wav", "plain"},
      {"dir.x\\word", ".wav", "dotted folder"}};
  for (const auto& [name, ext, content] : cases) {
    const QString file = res.ExtractToTempFile(name, ".wav");
    EXPECT_TRUE(file.endsWith(ext)) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(content));
    // Removes each temporary file so that repeated runs leave nothing behind.
    QFile::remove(file);
  }
  EXPECT_EQ(MessageOf([&] { res.ExtractToTempFile("none.mp3", ".wav"); }),
            QStringLiteral("File not found in DB: none.mp3"));
}

// Each bad case alters one field of the well-formed bytes, and construction itself must throw the
// same message naming the database.
TEST(ResLoader, RefusesDirectoriesThatDoNotFitTheFile) {
  // One entry "a" of 2 bytes, well formed, as the starting point.
  const QByteArray good = FromHex("01000000 01000000 61 02000000 7879");
  {
    TResLoader loader(std::make_unique<TMemoryStream>(good), "good");
    EXPECT_EQ(loader.OpenEntry("A"), 2);
  }
  const std::pair<const char*, QByteArray> cases[] = {
      {"short count", FromHex("0100")},
      {"negative count", FromHex("FFFFFFFF")},
      {"count beyond the file", FromHex("10000000 01000000 61 00000000")},
      {"name beyond the file", FromHex("01000000 40000000 61 02000000 7879")},
      {"negative name length", FromHex("01000000 FFFFFFFF 61 02000000 7879")},
      {"negative size", FromHex("01000000 01000000 61 FEFFFFFF 7879")},
      {"blob beyond the file", FromHex("01000000 01000000 61 03000000 7879")},
      {"directory cut short", FromHex("02000000 01000000 61 00000000 01000000")},
  };
  for (const auto& entry : cases) {
    const auto& label = entry.first;
    const QByteArray& bytes = entry.second;
    // A temporary loader is built only for its constructor to throw.
    EXPECT_EQ(MessageOf([&] { TResLoader(std::make_unique<TMemoryStream>(bytes), "bad.dat"); }),
              QStringLiteral("Invalid resource database: bad.dat"))
        << label;
  }
}

// Only the message prefix is checked, since the rest depends on the path.
TEST(ResLoader, MissingDatabaseFileFailsCreation) {
  EXPECT_TRUE(
      MessageOf([] { TResManager({"/nonexistent/x.dat"}); }).startsWith("Cannot open file"));
}

}  // namespace
}  // namespace zabko
