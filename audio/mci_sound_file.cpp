/*
 * Plays sound files through MCI command strings. Each object takes a unique alias from a
 * process-wide counter, opens its file under that alias as mpegvideo, plays it from position 0 and
 * closes it by alias.
 */
#include "audio/mci_sound_file.h"

#include <utility>

#include "audio/mpg123_sound_file.h"
#include "platform/mci.h"

namespace zabko {

namespace {
int g_aliasCounter = 0;
}

TMCISoundFile::TMCISoundFile(QByteArray path, bool deleteAfterUse)
    : TSoundFile(std::move(path), deleteAfterUse),
      alias_("ZabkolexSound" + QByteArray::number(g_aliasCounter++)) {
  InstallMediaClips();
}

TMCISoundFile::~TMCISoundFile() {
  CloseFile();
}

void TMCISoundFile::Open() {
  QByteArray quoted = Path();
  // Adds double quotes only where they are missing. An empty path becomes a pair of quotes,
  // because the lone quote added first both starts and ends it.
  if (!quoted.startsWith('"')) quoted.prepend('"');
  if (!quoted.endsWith('"') || quoted.size() == 1) quoted.append('"');
  MciSendString("Open " + quoted + " type mpegvideo Alias " + alias_);
}

void TMCISoundFile::Play() {
  MciSendString("Play " + alias_ + " From 0");
}

void TMCISoundFile::Close() {
  MciSendString("Close " + alias_);
}

}  // namespace zabko
