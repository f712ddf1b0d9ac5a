// Language codes: the numbers by which the server, the answers, the settings sections
// ("Exam\20") and the game's command line name a learning language, as a language pack's
// GetCode answers them. They are not the packs' language ids (0 Hebrew, 1 English), which only
// tell the two packs of the program apart.
#pragma once

namespace zabko {

inline constexpr int kHebrewCode = 10;
inline constexpr int kEnglishCode = 20;

// The codes the progress panel's follow-language modes 1 and 4 ask for. No language of this
// system has them, so a program in either mode finds no pack to follow.
inline constexpr int kFollowMode1Code = 100;
inline constexpr int kFollowMode4Code = 200;

}  // namespace zabko
