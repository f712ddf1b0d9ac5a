// The word choice of the server's filter list ("GetFilterList"): which of the learner's words
// in the asked letters and subjects the list holds, by the status the server keeps for each.
#pragma once

#include <QtGlobal>

namespace zabko {

enum TWordChoice : quint8 {
  kWordsNeverRight = 0,  // status 0 only: never answered right, not marked known
  kWordsNotKnown = 1,    // status below 2, not marked known
  kWordsAll = 2,         // every word (so does any other value)
};

}  // namespace zabko
