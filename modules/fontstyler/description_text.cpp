// The description text's break rule.
#include "description_text.h"

#include "shell/module_globals.h"

namespace lm::fontstyler {

void DescriptionText::Append(std::string_view characters) {
  if (full_ || text_.size() > capacity_) return;
  if (text_.size() + characters.size() + 1 > capacity_ && text_.size() < kGrowthLimit) capacity_ += kRunLimit;
  if (text_.size() + characters.size() + 1 > capacity_) {
    // Once a piece does not fit, nothing more is taken.
    full_ = true;
    return;
  }
  text_.append(characters);
}

void DescriptionText::AppendPiece(std::string_view piece) {
  if (piece.empty()) return;
  if (piece == " ") {
    Append(piece);
    runStart_ = text_.size();
    return;
  }
  const size_t runEnd = runStart_ + kRunLimit;
  if (piece[0] == ';' && (text_.size() == runEnd || text_.size() == runEnd + 1)) {
    Append(";");
    AppendBreak();
    return;
  }
  if (text_.size() + piece.size() <= runEnd) {
    Append(piece);
    return;
  }
  std::string_view rest = piece;
  while (!rest.empty() && !full_) {
    const size_t end = runStart_ + kRunLimit;
    if (text_.size() + rest.size() <= end) {
      Append(rest);
      return;
    }
    const size_t room = end > text_.size() ? std::min(end - text_.size(), rest.size() - 1) : 0;
    size_t blank = std::string_view::npos;
    for (size_t at = room + 1; at-- > 0;) {
      if (rest[at] == ' ') {
        blank = at;
        break;
      }
    }
    if (blank != std::string_view::npos) {
      Append(rest.substr(0, blank + 1));
      AppendBreak();
      rest.remove_prefix(blank + 1);
    } else if (text_.size() == runStart_) {
      const size_t cut = std::min(kRunLimit, rest.size());
      Append(rest.substr(0, cut));
      AppendBreak();
      rest.remove_prefix(cut);
    } else {
      AppendBreak();
    }
  }
}

void DescriptionText::AppendShort(int16_t value) {
  uint8_t text[256] = {};
  Host().NumToLengthPrefixedText(value, text);
  AppendPiece(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

void DescriptionText::AppendFixed(int32_t value) {
  uint8_t text[256] = {};
  Host().FixedToLengthPrefixedText(value, text, 10000);
  AppendPiece(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

void DescriptionText::AppendText(std::string_view text) {
  if (text.size() <= 254) {
    AppendPiece(text);
  } else {
    AppendRawText(text);
  }
}

void DescriptionText::AppendRawText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = uint8_t(text[i]);
    const char shown = c < 32 || c > 122 ? '.' : char(c);
    AppendPiece(std::string_view(&shown, 1));
    if ((i + 1) % 80 == 0) AppendBreak();
  }
}

}  // namespace lm::fontstyler
