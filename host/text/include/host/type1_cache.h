// The host's cache of Type 1 faces in the form exporters read: for a face
// installed as ASCII Type 1 text (.t1) with its metrics (.afm) beside it,
// a segmented binary copy (.pfb) and printer font metrics (.pfm) made once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::host {

struct Type1CachedFiles {
  std::filesystem::path fontFile;     // segmented binary form
  std::filesystem::path metricsFile;  // printer font metrics
};

// The cache folder: $XDG_CACHE_HOME/lumaro/type1, else ~/.cache/lumaro/type1
// in the user's home; empty (no cache) when there is no home.
std::filesystem::path DefaultType1CacheFolder();

// The name the cache gives the copies of the font at `fontPath`: its stem
// and a digest of its whole absolute path, so that two fonts of one name in
// two folders never share a copy.
std::string Type1CacheName(const std::filesystem::path& fontPath);

// The files of the face at `fontPath` in `folder`, made when missing; null
// when the face has no .afm beside it, a file cannot be made, or `folder`
// is not a folder of the user's own that only they can open (a missing one
// is made so).
std::optional<Type1CachedFiles> Type1CacheFiles(const std::filesystem::path& fontPath,
                                                const std::filesystem::path& folder);

// The segmented form of a Type 1 font in one piece (clear text, eexec part
// as binary or hex digits, the trailer of zeros); empty when it is not one.
std::vector<uint8_t> SegmentType1Font(std::string_view font);
// Printer font metrics from the text of an .afm file; empty on a bad file.
std::vector<uint8_t> PfmFromAfm(std::string_view afm);

}  // namespace lm::host
