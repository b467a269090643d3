// The font files of the system the UI draws its text with. The defaults are where Debian's
// fonts-noto-cjk installs the one family that covers Latin, Cyrillic, Japanese and Korean.
#pragma once

#include <string>

namespace nl {

struct FontFiles {
  std::string regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::string bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  int face = 0;  // index in the collection; 0: Japanese, which also covers Latin, Cyrillic and Hangul
};

}  // namespace nl
