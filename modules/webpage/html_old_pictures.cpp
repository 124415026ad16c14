#include "html_old_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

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

// A reference to a picture the export named: [./][FOLDER_res/]NAME.EXT.
bool IsMadePicture(const std::string& reference) {
  static const std::regex made(R"((\./)?([^/:?#%]*_res/)?[0-9a-z]{8}\.(gif|jpg|jpeg|png))");
  return std::regex_match(reference, made);
}

bool IsRegularFile(const std::string& path) {
  struct stat about {};
  return lstat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode);
}

}  // namespace

std::vector<std::string> PicturesOfOldSet(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string file = target.substr(slash + 1);
  const std::string stem = file.substr(0, file.find_last_of('.'));
  std::vector<std::string> pictures;
  std::error_code error;
  static const std::regex reference(R"re((?:src|href|background)\s*=\s*"([^"]*)"|url\(\s*['"]?([^'")]*)['"]?\s*\))re");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsPageOfSet(name, stem) || !IsRegularFile(folder + name)) continue;
    std::ifstream page(folder + name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
      const std::string found = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      if (!IsMadePicture(found)) continue;
      const std::string path = folder + (found.compare(0, 2, "./") == 0 ? found.substr(2) : found);
      if (IsRegularFile(path) && std::find(pictures.begin(), pictures.end(), path) == pictures.end())
        pictures.push_back(path);
    }
  }
  return pictures;
}

}  // namespace lm::webpage
