/*
 * Keeps one process-wide opener, set by SetMediaClipOpener, through which OpenMediaClip opens
 * every clip; with no opener set, opening raises an Exception.
 */
#include "platform/media_clip.h"

#include <utility>

#include "platform/exception.h"

namespace zabko {

namespace {
TMediaClipOpener& Opener() {
  static TMediaClipOpener opener;
  return opener;
}
}  // namespace

void SetMediaClipOpener(TMediaClipOpener opener) {
  Opener() = std::move(opener);
}

bool HasMediaClipOpener() {
  return static_cast<bool>(Opener());
}

std::unique_ptr<TMediaClip> OpenMediaClip(const QByteArray& path) {
  if (!Opener()) throw Exception("No media playback installed");
  return Opener()(path);
}

}  // namespace zabko
