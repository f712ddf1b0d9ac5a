/*
 * Turns word databases into spoken pronunciations and packs them into resource databases.
 * AddPronunciations lists what each word needs. TSpeechMaker makes each sound as an MP3 in a cache
 * directory with espeak-ng and lame, and a file already there is not made again.
 * WritePronunciationDatabases reads those cached files into Data/BaseAudio and one database per
 * letter. Mp3ExactMilliseconds measures the same files so that SilenceTimesOf and
 * WriteTimedWordDatabase can rewrite a word database's length figures. MakeSilence and MakeSpeech
 * must have run first, because the later steps only read the cache and throw on a missing file.
 */
#include "tools/pronunciations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "audio/prod_audio.h"
#include "core/data_packet.h"
#include "core/word.h"
#include "platform/code_page.h"
#include "platform/exception.h"
#include "tools/res_db_writer.h"
#include "tools/sound_tools.h"

namespace zabko {

namespace {

// Bumped whenever the way sounds are made changes, so that cached files are made again.
constexpr const char* kRecipe = "espeak-ng -s 150 | lame -t -m m -b 32 --resample 22.05 | v1";
constexpr int kHebrewLetters = 22;
constexpr int kEnglishLetters = 26;

// Voice names passed to espeak-ng with -v.
QString VoiceOf(PronunciationLanguage language) {
  return language == PronunciationLanguage::Hebrew ? QStringLiteral("he") : QStringLiteral("en");
}

// Meanings are spoken in the voice of the other language than the headword's.
PronunciationLanguage Other(PronunciationLanguage language) {
  return language == PronunciationLanguage::Hebrew ? PronunciationLanguage::English
                                                   : PronunciationLanguage::Hebrew;
}

// These must agree with the lame part of kRecipe. Changing them alone would leave old cached files
// under the same hashed names.
QStringList LameArguments() {
  return {"--quiet", "-t", "--noreplaygain", "-m", "m", "-b", "32", "--resample", "22.05"};
}

}  // namespace

// The position in this list is the index AudioDatabaseOf computes: Hebrew databases are numbered
// Audio1 to Audio22, English ones are lettered AudioA to AudioZ.
QStringList AudioDatabaseNames(PronunciationLanguage language) {
  QStringList names;
  if (language == PronunciationLanguage::Hebrew) {
    for (int i = 1; i <= kHebrewLetters; ++i) names.append(QStringLiteral("Data/Audio%1").arg(i));
  } else {
    for (int i = 0; i < kEnglishLetters; ++i)
      names.append(QStringLiteral("Data/Audio") + QChar(u'A' + i));
  }
  return names;
}

// Hebrew uses LetterNumber, so 1 gives Data/Audio1. English uses the first letter of the
// upper-cased search text, skipping a leading "TO ", so "to run" gives Data/AudioR. An index
// outside the list, such as LetterNumber 0 or a digit as the first character, returns an empty
// string.
QString AudioDatabaseOf(const TWord& word, PronunciationLanguage language) {
  int index = -1;
  if (language == PronunciationLanguage::Hebrew) {
    index = word.LetterNumber - 1;
  } else {
    QString text = word.SearchText.toUpper();
    if (text.startsWith(QLatin1String("TO "))) text = text.mid(3);
    if (!text.isEmpty()) index = text[0].unicode() - u'A';
  }
  const QStringList names = AudioDatabaseNames(language);
  return index >= 0 && index < names.size() ? names[index] : QString();
}

// The main sound speaks the headword, or the search text when there is no headword, in the word's
// own voice. Extra sound i speaks meaning i. A word with no database adds nothing.
void AddPronunciations(const TWord& word, PronunciationLanguage language,
                       std::vector<TPronunciation>& out) {
  const QString database = AudioDatabaseOf(word, language);
  if (database.isEmpty()) return;
  const QString headword = word.Headword.isEmpty() ? word.SearchText : word.Headword;
  if (!word.MainSound.Name.isEmpty() && !headword.trimmed().isEmpty()) {
    out.push_back({database, word.MainSound.Name, VoiceOf(language), headword});
  }
  // Only pairs present in both lists are used: 3 extra sounds and 2 meanings give 2 entries.
  const size_t extras =
      std::min(word.ExtraSounds.size(), static_cast<size_t>(word.Meanings.size()));
  for (size_t i = 0; i < extras; ++i) {
    const QString meaning = word.Meanings[static_cast<qsizetype>(i)].trimmed();
    if (word.ExtraSounds[i].Name.isEmpty() || meaning.isEmpty()) continue;
    out.push_back({database, word.ExtraSounds[i].Name, VoiceOf(Other(language)), meaning});
  }
}

// Built once. These names are the entries of BaseAudio and the names SilenceTimesOf looks up.
const std::vector<TSilence>& Silences() {
  // Production appends a short and a long silence to every word: about 4.5 seconds together.
  static const std::vector<TSilence> silences = {
      {"ShortSilence", 1000}, {"InterWordSilence", 500}, {"LongSilence", 3500}};
  return silences;
}

TSpeechMaker::TSpeechMaker(QString cacheDir) : cacheDir_(std::move(cacheDir)) {
  QDir().mkpath(cacheDir_);
}

bool TSpeechMaker::ToolsPresent(QString* missing) {
  for (const char* tool : {"espeak-ng", "lame"}) {
    if (!ToolPresent(QString::fromLatin1(tool))) {
      if (missing) *missing = QString::fromLatin1(tool);
      return false;
    }
  }
  return true;
}

// The key includes kRecipe, so changing the recipe renames every file. The same voice and text
// from different words share one file.
QString TSpeechMaker::SpeechFile(const QString& voice, const QString& text) const {
  const QByteArray key = QByteArray(kRecipe) + '\n' + voice.toUtf8() + '\n' + text.toUtf8();
  return cacheDir_ + "/" + QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex() + ".mp3";
}

// Named by length only, not hashed, so a kRecipe change does not remake silences.
QString TSpeechMaker::SilenceFile(int milliseconds) const {
  return cacheDir_ + QStringLiteral("/silence-%1ms.mp3").arg(milliseconds);
}

void TSpeechMaker::MakeSpeech(const std::vector<TPronunciation>& sounds, int jobs) {
  // One job per distinct text and voice not yet in the cache.
  QMap<QString, const TPronunciation*> todo;
  for (const TPronunciation& sound : sounds) {
    const QString file = SpeechFile(sound.Voice, sound.Text);
    if (!QFile::exists(file)) todo.insert(file, &sound);
  }
  const QList<QString> files = todo.keys();
  std::atomic<qsizetype> next{0};
  std::mutex failureLock;
  QString failure;
  auto worker = [&] {
    // The atomic post-increment hands each index to exactly one thread. A thread stops once the
    // counter passes the end.
    for (qsizetype i = next++; i < files.size(); i = next++) {
      const TPronunciation& sound = *todo.value(files[i]);
      const QString wav = files[i] + ".wav";
      const QString mp3 = files[i] + ".part";
      const bool made =
          RunTool("espeak-ng", {"-v", sound.Voice, "-s", "150", "-w", wav, "--", sound.Text}) &&
          RunTool("lame", LameArguments() << wav << mp3);
      QFile::remove(wav);
      if (made) {
        try {
          PublishFile(mp3, files[i]);
          // A published file skips the failure record. A PublishFile exception falls through to
          // it.
          continue;
        } catch (const Exception&) {
        }
      }
      QFile::remove(mp3);
      std::lock_guard lock(failureLock);
      // Other threads keep working after a failure. Only the first text recorded is reported, and
      // the throw comes after every thread has joined.
      if (failure.isEmpty()) failure = sound.Text;
    }
  };
  std::vector<std::thread> threads;
  // A jobs value of zero or less still runs one thread.
  for (int i = 0; i < std::max(1, jobs); ++i) threads.emplace_back(worker);
  for (std::thread& thread : threads) thread.join();
  if (!failure.isEmpty()) throw Exception("Cannot make speech for: " + failure);
}

void TSpeechMaker::MakeSilence(int milliseconds) {
  const QString target = SilenceFile(milliseconds);
  if (QFile::exists(target)) return;
  // A WAV file of silence, 16-bit mono at 22.05 kHz.
  const QString wav = target + ".wav";
  // Two bytes per sample: 1000 ms gives 22050 * 1000 / 1000 * 2 = 44100 bytes.
  const QByteArray bytes =
      WaveFileBytes(QByteArray(22050 * milliseconds / 1000 * 2, '\0'), 22050, 1);
  QFile file(wav);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw Exception("Cannot write " + wav);
  file.close();
  // lame writes to ".part" and never to the target name, which the exists check above would take
  // as finished.
  const QString part = target + ".part";
  const bool made = RunTool("lame", LameArguments() << wav << part);
  QFile::remove(wav);
  if (!made) {
    QFile::remove(part);
    throw Exception(QStringLiteral("Cannot make silence of %1 ms").arg(milliseconds));
  }
  PublishFile(part, target);
}

qint32 Mp3Milliseconds(const QByteArray& mp3) {
  // Rounds half up: 1234.5 becomes 1235.
  return static_cast<qint32>(Mp3ExactMilliseconds(mp3) + 0.5);
}

double Mp3ExactMilliseconds(const QByteArray& mp3) {
  const auto* b = reinterpret_cast<const unsigned char*>(mp3.constData());
  const qint64 n = mp3.size();
  qint64 pos = 0;
  // The ID3v2 tag size is stored as four 7-bit bytes. Adding the 10-byte header gives the offset
  // of the first frame.
  if (n >= 10 && mp3.startsWith("ID3")) {
    pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  }
  static const int kRatesV1[15] = {0,   32,  40,  48,  56,  64,  80, 96,
                                   112, 128, 160, 192, 224, 256, 320};
  static const int kRatesV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kSampleRates[3] = {44100, 48000, 32000};
  double milliseconds = 0;
  // Scans byte by byte for frame headers. Each valid one adds its duration and jumps to the next
  // frame, and a last frame cut short still counts in full.
  while (pos + 4 <= n) {
    const int version = (b[pos + 1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    const int layer = (b[pos + 1] >> 1) & 3;    // 1 layer III
    const int bitrateIndex = b[pos + 2] >> 4;
    const int rateIndex = (b[pos + 2] >> 2) & 3;
    // Reserved version, a layer other than III, a free or bad bitrate, or a reserved rate: not a
    // frame, so the scan moves on one byte.
    if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0 || version == 1 || layer != 1 ||
        bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
      ++pos;
      continue;
    }
    const int rate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int samples = version == 3 ? 1152 : 576;
    const int bitrate = (version == 3 ? kRatesV1 : kRatesV2)[bitrateIndex] * 1000;
    // For MPEG 2 at 22050 Hz and 32 kbps: 576 / 8 * 32000 / 22050 = 104 bytes plus the padding
    // bit, and each frame adds 1000 * 576 / 22050 ≈ 26.12 ms.
    pos += samples / 8 * bitrate / rate + ((b[pos + 2] >> 1) & 1);
    milliseconds += 1000.0 * samples / rate;
  }
  return milliseconds;
}

TSilenceTimes SilenceTimesOf(const TSpeechMaker& maker) {
  // A name missing from Silences gives 0. A silence file that cannot be read throws.
  auto time = [&](const char* name) {
    for (const TSilence& silence : Silences()) {
      if (qstrcmp(silence.Name, name) != 0) continue;
      QFile file(maker.SilenceFile(silence.Milliseconds));
      if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + file.fileName());
      return Mp3ExactMilliseconds(file.readAll());
    }
    return 0.0;
  };
  return {time("ShortSilence"), time("InterWordSilence"), time("LongSilence")};
}

void WriteTimedWordDatabase(const QString& inFile, const QString& outFile,
                            const QHash<QByteArray, QString>& made, const TSilenceTimes& silences) {
  TDataPacket database;
  database.LoadFromFile(inFile, true);
  // Packet 3 holds one packet per word. Its packet 1 pairs file names (strings) with length
  // figures (integers) by index.
  if (database.GetInteger(0) != 3010) throw Exception("Not a format 3010 word database: " + inFile);
  const TDataPacket& words = *database.GetPacket(3);
  for (int i = 0; i < words.PacketCount(); ++i) {
    // The word's sound files: the main sound first, then the extra sounds in order.
    TDataPacket& files = *words.GetPacket(i)->GetPacket(1);
    for (int k = 0; k < files.StringCount() && k < files.IntegerCount(); ++k) {
      // Keys of made are upper-cased names, so the lookup upper-cases too. Sounds not made here
      // keep their old figure.
      const QString file = made.value((files.GetString(k) + ".mp3").toUpper());
      if (file.isEmpty()) continue;
      QFile sound(file);
      if (!sound.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + file);
      double figure = Mp3ExactMilliseconds(sound.readAll());
      // The main sound gets the short and long silences, less kWordSilenceCost. The first extra
      // sound gets nothing added, and later ones the inter-word silence.
      if (k == 0) {
        figure += silences.Short + silences.Long - static_cast<double>(kWordSilenceCost);
      } else if (k > 1) {
        figure += silences.InterWord;
      }
      // Rounded up and never negative: 1234.2 ms becomes 1235.
      files.SetInteger(k, static_cast<qint32>(std::max(std::ceil(figure), 0.0)));
    }
  }
  const QByteArray bytes = database.SaveToBytes();
  // QSaveFile replaces outFile only on commit, so a failed write leaves the old file in place.
  QSaveFile out(outFile);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    throw Exception("Cannot write " + outFile);
  }
}

int WritePronunciationDatabases(const QString& outDir, const std::vector<TPronunciation>& sounds,
                                const TSpeechMaker& maker) {
  // QMap saves the databases in name order.
  QMap<QString, TResDBWriter> writers;
  QMap<QString, QSet<QByteArray>> names;  // upper-cased names per database: the first one wins
  for (PronunciationLanguage language :
       {PronunciationLanguage::Hebrew, PronunciationLanguage::English}) {
    // operator[] creates an empty writer, so every letter database is written even when it has no
    // sounds.
    for (const QString& database : AudioDatabaseNames(language)) writers[database];
  }
  TResDBWriter& base = writers[QStringLiteral("Data/BaseAudio")];
  for (const TSilence& silence : Silences())
    base.AddFile(QString::fromLatin1(silence.Name), maker.SilenceFile(silence.Milliseconds));

  int written = 0;
  // Within one database the first sound with a given upper-cased name wins. Later duplicates are
  // skipped and not counted, so the return value counts speech entries only, not silences.
  for (const TPronunciation& sound : sounds) {
    QSet<QByteArray>& taken = names[sound.Database];
    const QByteArray key = sound.Name.toUpper();
    if (taken.contains(key)) continue;
    taken.insert(key);
    QFile file(maker.SpeechFile(sound.Voice, sound.Text));
    if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + file.fileName());
    writers[sound.Database].AddData(SystemCodePageToWide(sound.Name), file.readAll());
    ++written;
  }
  QDir().mkpath(outDir + "/Data");
  for (auto it = writers.begin(); it != writers.end(); ++it)
    it.value().SaveToFile(outDir + "/" + it.key());
  return written;
}

}  // namespace zabko
