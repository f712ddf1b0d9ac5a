// The status the server keeps for each of a learner's words. It travels as a byte in the
// question records and in the results of known marks, as an integer in the answer report, and
// orders the server's counts per letter; each status keeps its number.
#pragma once

#include <QtGlobal>

namespace zabko {

enum TWordStatus : quint8 {
  kStatusNotKnown = 0,      // not known yet
  kStatusPartlyKnown = 1,   // partly known
  kStatusKnown = 2,         // known
  kStatusCountedOnly3 = 3,  // 3 and 4 are counted, but never summed or shown
  kStatusCountedOnly4 = 4,
};

}  // namespace zabko
