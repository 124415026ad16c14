#include "html_old_pictures.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace lm::webpage {
namespace {

namespace fs = std::filesystem;

// A page of the set: the main page or one named after it.
bool IsPageOfSet(const std::string& name, const std::string& stem) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  const std::string base = name.substr(0, dot), extension = name.substr(dot);
  if (extension != ".html" && extension != ".htm") return false;
  if (base == stem) return true;
  return base.size() > stem.size() + 1 && base.compare(0, stem.size(), stem) == 0 &&
         (base[stem.size()] == '-' || base[stem.size()] == '_');
}

// A name the export makes up: eight lower-case letters or digits and a
// picture's extension.
bool IsMadeName(std::string_view name) {
  if (name.size() < 10 || name[8] != '.') return false;
  for (size_t i = 0; i < 8; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
  const std::string_view extension = name.substr(9);
  return extension == "gif" || extension == "jpg" || extension == "jpeg" || extension == "png";
}

// A reference to a picture the export named: [./][FOLDER_res/]NAME.EXT,
// the folder's name without a slash, colon, question mark, hash or percent.
bool IsMadePicture(std::string_view reference) {
  if (reference.substr(0, 2) == "./") reference.remove_prefix(2);
  const size_t slash = reference.find('/');
  if (slash == std::string_view::npos) return IsMadeName(reference);
  const std::string_view folder = reference.substr(0, slash + 1);
  return folder.size() >= 5 && folder.substr(folder.size() - 5) == "_res/" &&
         folder.find_first_of(":?#%") == std::string_view::npos && IsMadeName(reference.substr(slash + 1));
}

bool IsRegularFile(const std::string& path) {
  struct stat about {};
  return lstat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

size_t SkipSpaces(std::string_view text, size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// One reference the page makes at `at`: NAME = "VALUE" for the names src,
// href and background, or url(VALUE) with the value in quotes or not and
// blanks around it. Sets the value and where the reference ends.
bool AttributeAt(std::string_view text, size_t at, std::string_view* value, size_t* end) {
  size_t next = at;
  for (std::string_view name : {"src", "href", "background"})
    if (text.compare(at, name.size(), name) == 0) next = at + name.size();
  if (next == at) return false;
  next = SkipSpaces(text, next);
  if (next >= text.size() || text[next] != '=') return false;
  next = SkipSpaces(text, next + 1);
  if (next >= text.size() || text[next] != '"') return false;
  const size_t close = text.find('"', next + 1);
  if (close == std::string_view::npos) return false;
  *value = text.substr(next + 1, close - next - 1);
  *end = close + 1;
  return true;
}

bool UrlAt(std::string_view text, size_t at, std::string_view* value, size_t* end) {
  if (text.compare(at, 4, "url(") != 0) return false;
  const size_t open = SkipSpaces(text, at + 4);
  // An opening quote is taken when the value can close after it; without it
  // the value is what stands before the next quote or parenthesis.
  for (const bool quoted : {true, false}) {
    if (quoted && (open >= text.size() || !IsQuote(text[open]))) continue;
    const size_t first = open + (quoted ? 1 : 0);
    const size_t last = std::min(text.find_first_of("'\")", first), text.size());
    size_t after = last;
    if (after < text.size() && IsQuote(text[after])) {
      const size_t closing = SkipSpaces(text, after + 1);
      if (closing < text.size() && text[closing] == ')') after = closing;
    }
    if (after < text.size() && text[after] == ')') {
      *value = text.substr(first, last - first);
      *end = after + 1;
      return true;
    }
  }
  return false;
}

// The values the page refers to, in order, each reference read once.
template <typename Found>
void ForEachReference(std::string_view text, Found found) {
  for (size_t at = 0; at < text.size();) {
    std::string_view value;
    size_t end = 0;
    const char c = text[at];
    if (((c == 's' || c == 'h' || c == 'b') && AttributeAt(text, at, &value, &end)) ||
        (c == 'u' && UrlAt(text, at, &value, &end))) {
      found(value);
      at = end;
    } else {
      ++at;
    }
  }
}

}  // namespace

std::vector<std::string> PicturesOfOldSet(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string file = target.substr(slash + 1);
  const std::string stem = file.substr(0, file.find_last_of('.'));
  std::vector<std::string> pictures;
  std::unordered_set<std::string> listed;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsPageOfSet(name, stem) || !IsRegularFile(folder + name)) continue;
    std::ifstream page(folder + name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    ForEachReference(text, [&](std::string_view found) {
      if (!IsMadePicture(found)) return;
      const std::string path = folder + std::string(found.substr(found.substr(0, 2) == "./" ? 2 : 0));
      if (!listed.contains(path) && IsRegularFile(path)) {
        listed.insert(path);
        pictures.push_back(path);
      }
    });
  }
  return pictures;
}

}  // namespace lm::webpage
