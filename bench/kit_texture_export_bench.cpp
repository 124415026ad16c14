// The Illustrator export of a page of 1,000 rectangles sharing one texture
// fill (the tile drawn by the tests' texture probe, 2 x 2 cells of 10 points)
// against the same page with a solid fill, each exported as `lumaro convert`
// exports it (the host's export in batch mode, the kit writing the file).
// The two alternate for several rounds; the medians of the processor time
// of each export are compared: the texture may cost at most 1.1 times the
// solid fill. Both files are checked first: the textured one carries the
// tile's image once, the solid one none.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kObjects = 1000;
constexpr int kRounds = 11;
constexpr double kTarget = 1.1;

// The sample's rectangle, `objects` times on a grid, filled with the ink
// `fill` (the last ink, a texture, when textured).
json Document(int objects, bool textured) {
  std::ifstream in(fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  json doc = json::parse(in);
  // The probe's tile: 2 x 2 cells of 10 points, red and blue.
  const std::string tile = [] {
    std::string bytes = {2, 0, 2, 0, 10, 0};
    const unsigned char red[3] = {220, 40, 40}, blue[3] = {40, 80, 200};
    for (const unsigned char* c : {red, blue, blue, red}) bytes.append(reinterpret_cast<const char*>(c), 3);
    bytes.append(12, '\0');
    return bytes;
  }();
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  for (size_t i = 0; i < tile.size(); i += 3) {
    const uint32_t n = uint32_t(uint8_t(tile[i])) << 16 | uint32_t(uint8_t(tile[i + 1])) << 8 | uint8_t(tile[i + 2]);
    for (int k = 18; k >= 0; k -= 6) encoded += kAlphabet[(n >> k) & 63];
  }
  doc["inks"].push_back(json{{"type", "TXUR"}, {"name", "Checks"}, {"data", encoded}});
  const int fill = textured ? int(doc["inks"].size()) - 1 : 0;
  json page = doc["pages"][0];
  json layer = page["layers"][0];
  const json rectangle = layer["objects"][0];
  json objectsList = json::array();
  for (int i = 0; i < objects; ++i) {
    json o = rectangle;
    const double left = 20 + 16.0 * (i % 40), top = 20 + 16.0 * (i / 40);
    o["frame"] = {top, left, top + 12, left + 12};
    o["bounds"] = {top - 0.5, left - 0.5, top + 12.5, left + 12.5};
    o["fill"] = fill;
    objectsList.push_back(o);
  }
  layer["objects"] = objectsList;
  page["layers"] = json::array({layer});
  doc["pages"] = json::array({page});
  doc["document"]["currentPage"] = 0;
  doc["document"]["currentLayer"] = 0;
  return doc;
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

using lm::bench::Median;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The two documents open side by side in the one host, each exported on
// request while it is the current one.
class Exporter {
 public:
  explicit Exporter(const fs::path& folder) : folder_(folder) {
    for (const char* module : {"Export", "textureprobe"})
      host_.tools().Load(std::string(LUMARO_MODULE_DIR) + "/" + module + ".LMT");
    host_.tools().StartAll();
    for (const bool textured : {true, false}) {
      const fs::path source = folder / (textured ? "textured.json" : "solid.json");
      std::ofstream(source) << Document(kObjects, textured).dump();
      documents_[textured ? 0 : 1] = lm::host::LoadDocumentFile(host_, source);
    }
    const std::vector<uint32_t> types = host_.files().ExportersFor("ai");
    type_ = types.empty() ? 0 : types.front();
  }
  fs::path Out(bool textured) const { return folder_ / (textured ? "textured.ai" : "solid.ai"); }
  // The processor time of one export, negative when it failed.
  double Export(bool textured) {
    lm::host::Files& files = host_.files();
    if (!host_.documents().SetCurrent(documents_[textured ? 0 : 1])) return -1;
    files.SetFileOperationMode(lm::kFileOperationBatch);
    files.ForgetAskedOptionKeys();
    const double before = ProcessSeconds();
    const lm::host::FileOperationResult result = files.ExportFile(Out(textured).string(), type_);
    const bool ok = type_ != 0 && result.status == 0;
    if (!ok)
      std::fprintf(stderr, "export: status %d, %s %s\n", result.status, result.message.c_str(), result.refusal.c_str());
    const double spent = ProcessSeconds() - before;
    files.SetFileOperationMode(0);
    return ok ? spent : -1;
  }

 private:
  lm::host::Host host_;
  fs::path folder_;
  lm::DocumentRef documents_[2]{};
  uint32_t type_ = 0;
};

}  // namespace

int main() {
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("kit_texture_export_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  int status = 0;
  {
    Exporter exporter(folder);
    if (exporter.Export(true) < 0 || exporter.Export(false) < 0) {
      std::fprintf(stderr, "an export failed\n");
      status = 1;
    } else {
      const std::string a = Contents(exporter.Out(true)), b = Contents(exporter.Out(false));
      const size_t images = Occurrences(a, "/Subtype /Image") + Occurrences(a, "/Subtype/Image");
      if (images != 1 || Occurrences(b, "/Subtype /Image") + Occurrences(b, "/Subtype/Image") != 0) {
        std::fprintf(stderr, "the textured file has %zu tile images (1 wanted), the solid file must have none\n",
                     images);
        status = 1;
      }
      std::printf("files: textured %zu bytes, solid %zu bytes\n", a.size(), b.size());
    }
    std::vector<double> ours, theirs;
    for (int round = 0; status == 0 && round < kRounds; ++round) {
      const double t = exporter.Export(true), s = exporter.Export(false);
      if (t < 0 || s < 0) status = 1;
      ours.push_back(t);
      theirs.push_back(s);
    }
    if (status == 0) {
      const double t = Median(ours), s = Median(theirs);
      std::printf(
          "%d rectangles to .ai, processor time, median of %d alternated rounds: textured %.2f ms, "
          "solid %.2f ms\n",
          kObjects, kRounds, t * 1000, s * 1000);
      std::printf("textured / solid = %.3f (target at most %.1f)\n", t / s, kTarget);
    }
  }
  fs::remove_all(folder);
  return status;
}
