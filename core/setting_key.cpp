#include "core/setting_key.h"

namespace zabko::setting_detail {

QString FillPattern(const char* pattern, const QStringList& parts) {
  QString out;
  for (const char* p = pattern; *p; ++p) {
    // The declaration's check leaves only %1 to %9 here.
    if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
      out += parts.value(p[1] - '1');
      ++p;
    } else {
      out += QLatin1Char(*p);
    }
  }
  return out;
}

}  // namespace zabko::setting_detail
