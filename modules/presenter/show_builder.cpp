// The builder works on the program in memory: the template is read whole,
// the show's section grows slide by slide, and the finished program is
// written beside the destination and renamed to it, so that a failure at
// any point (the template, a slide's picture or JPEG, memory, the disc)
// leaves no output behind. The JPEG images come from the Image IO suite
// straight into memory, so no temporary image file exists at any time.
#include "show_builder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "presenter_ids.h"
#include "sdk/fixed.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/layout_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/status_service.h"
#include "sdk/suites/image_io.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "show_host_flags.h"
#include "show_program.h"
#include "show_settings.h"
#include "slide_picture.h"

namespace lm::presenter {
namespace {

constexpr int32_t kPathSize = 260;
constexpr const char* kTemplateName = "\\presenter.app";
constexpr const char* kDefaultProgramName = "presenter.exe";
constexpr int32_t kHostStringOk = 10004;
// The template is a small player; anything far larger is not one.
constexpr int32_t kLargestTemplate = 64 << 20;
constexpr uint32_t kJpegSecondTag = 0x03091999;

FileSystemService& Files() { return *Services().fileSystem; }
PageService& ShowPages() { return *Services().page; }

void Alert(int32_t stringId) {
  Host().ShowAlert(ToolString().FromResource(stringId), ToolString().FromResource(kHostStringOk), "", "");
}

// A host file spec of a path, disposed of with the scope.
class PathSpec {
 public:
  explicit PathSpec(const std::string& path) {
    if (Files().NewFileSpecFromPath(path.c_str(), &spec_) != 0) spec_ = 0;
  }
  ~PathSpec() {
    if (spec_ != 0) Files().DisposeFileSpec(spec_);
  }
  PathSpec(const PathSpec&) = delete;
  PathSpec& operator=(const PathSpec&) = delete;
  FileSpec get() const { return spec_; }

 private:
  FileSpec spec_ = 0;
};

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  PathSpec spec(path);
  FileRef file = 0;
  if (spec.get() == 0 || Files().OpenFile(spec.get(), kOpenRead, &file) != 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  int32_t length = 0;
  if (Files().GetFileLength(file, &length) == 0 && length >= 0 && length <= kLargestTemplate) {
    bytes.emplace(size_t(length));
    int32_t count = length;
    if (length > 0 && (Files().ReadFile(file, &count, bytes->data()) != 0 || count != length)) bytes.reset();
  }
  Files().CloseFile(file);
  return bytes;
}

// Writes the program beside `path` and renames it into place; the partial
// file goes on any failure (a full disc included).
bool WriteProgram(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The host's writes take a 32-bit count.
  if (bytes.size() > size_t(INT32_MAX)) return false;
  PathSpec target(path);
  FileSpec temporary = 0;
  if (target.get() == 0 || Files().MakeTempFileSpec(target.get(), &temporary) != 0) return false;
  bool written = false;
  FileRef file = 0;
  if (Files().CreateFile(temporary, kCreateFileReplace) == 0 && Files().OpenFile(temporary, kOpenWrite, &file) == 0) {
    int32_t count = int32_t(bytes.size());
    written = Files().WriteFile(file, &count, bytes.data()) == 0 && count == int32_t(bytes.size());
    written = Files().CloseFile(file) == 0 && written;
  }
  char name[kPathSize] = {};
  written = written && Files().GetFileSpecDisplayName(target.get(), name, sizeof name) == 0 &&
            Files().RenameFile(temporary, name) == 0;
  if (!written) Files().DeleteFile(temporary);
  Files().DisposeFileSpec(temporary);
  return written;
}

// The save dialog's answer as a path, or empty when cancelled.
std::string AskDestination() {
  FileDialogRequest request{};
  request.defaultExtension = "exe";
  request.filterText = "Lumaro Slide Show (*.exe)";
  request.defaultName = kDefaultProgramName;
  request.prompt = ToolString().FromResource(kStrBuildTitle).Text();
  FileSpec chosen = 0;
  if (Files().SaveFileDialog(&request, &chosen) != 0 || chosen == 0) return {};
  char path[kPathSize] = {};
  const bool named = Files().GetFileSpecName(chosen, path, sizeof path) == 0;
  Files().DisposeFileSpec(chosen);
  return named ? std::string(path) : std::string();
}

// Removes an older file of the name; false (after the alert) when it stays.
bool ClearDestination(const std::string& path) {
  PathSpec spec(path);
  const int32_t status = spec.get() != 0 ? Files().DeleteFile(spec.get()) : -50;
  if (status == 0 || status == kFileNotFound) return true;
  Alert(kStrCannotReplace);
  return false;
}

std::string TemplatePath() {
  char folder[kPathSize] = {};
  if (Host().GetPluginFolder(folder, sizeof folder) != 0) return {};
  return std::string(folder) + kTemplateName;
}

// One slide's picture at the document's size in points, as a JPEG.
bool SlideJpeg(PageRef page, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>& jpeg) {
  std::vector<uint8_t> rgb;
  if (RenderSlidePicture(page, width, height, true, kFixedOne, rgb) != 0) return false;
  HeldSuite<ImageInOutSuite> suite(kImageInOutSuiteName, kImageInOutSuiteVersion);
  if (!suite) return false;
  PlanarImageRecord source = InterleavedRgbImage(rgb.data(), width, height);
  WebImageOptions options{};
  const uint32_t head[] = {kWebImageJpeg, kWebImageOptionsTag, 1, kJpegSecondTag, uint32_t(quality), 1, 1, 0, 0};
  std::copy(std::begin(head), std::end(head), options.words);
  MemBlock block = nullptr;
  int32_t recognized = 0;
  uint32_t length = 0;
  const int32_t status = suite->ExportImage(&source, &options, 0, &block,
                                            kImageIoWriteMemory | kImageIoSourceIsPixelMap, &recognized, &length);
  bool done = status == 0 && block != nullptr && length > 0 && length <= Host().GetBlockSize(block);
  if (done) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    jpeg.assign(bytes, bytes + length);
  }
  if (block != nullptr) Host().FreeMemBlock(block);
  return done;
}

// The layers of a page that a build reveals one by one, and the restricted
// layer that stays out of the show.
struct SlideLayers {
  LayerRef restricted = 0;
  std::vector<LayerRef> build;
};

SlideLayers LayersOf(PageRef page) {
  SlideLayers layers;
  const LayerRef current = ShowPages().GetCurrentLayer();
  if (current != 0 && ShowPages().IsLayerRestricted(current) != 0) layers.restricted = current;
  const int32_t count = ShowPages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = ShowPages().GetLayerByIndex(page, i);
    if (layer == 0) continue;
    const bool restricted = ShowPages().IsLayerRestricted(layer) != 0;
    if (restricted && layers.restricted == 0) layers.restricted = layer;
    if (!restricted && ShowPages().IsLayerSpecial(layer) == 0 && ShowPages().IsLayerShared(layer) == 0)
      layers.build.push_back(layer);
  }
  return layers;
}

// The host's state the build changes, put back however it ends.
class BuildScope {
 public:
  BuildScope() : page_(ShowPages().GetCurrentPage()) {
    ProgressRecord progress{};
    progress.total = 100;
    Services().status->BeginProgress(&progress);
    Services().status->SetProgressText(ToolString().FromResource(kStrBuilding).Text());
    Services().document->SetRedrawEnabled(0);
  }
  ~BuildScope() {
    Services().status->EndProgress();
    if (page_ != 0) ShowPages().SetCurrentPage(page_);
    Services().document->SetRedrawEnabled(1);
    Services().document->RefreshAllViews();
  }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  // Pages are drawn for the audience, the document's views out of it.
  ShowHostFlags flags_;
  PageRef page_;
};

// Appends the page's images: one, or with progressive build one for each
// build layer made visible in turn (they stay visible afterwards).
bool AppendPage(std::vector<uint8_t>& program, int32_t number, bool progressive, int32_t width, int32_t height,
                int32_t quality) {
  const PageRef page = ShowPages().GetPageByIndex(number);
  if (page == 0 || ShowPages().SetCurrentPage(page) != 0) return false;
  const SlideLayers layers = LayersOf(page);
  // Transition 0 is none: its record is all zeros.
  PageTransition transition{};
  if (ShowPages().GetPageTransition(page, &transition) != 0 || transition.kind == 0) transition = {};
  const bool hid = layers.restricted != 0 && ShowPages().GetLayerVisible(page, layers.restricted) != 0;
  // A restricted layer that cannot be hidden would show in the image.
  if (hid && ShowPages().SetLayerVisible(page, layers.restricted, 0) != 0) return false;
  const bool steps = progressive && !layers.build.empty();
  if (steps)
    for (LayerRef layer : layers.build) ShowPages().SetLayerVisible(page, layer, 0);
  bool ok = true;
  for (size_t step = 0; ok && step < (steps ? layers.build.size() : 1); ++step) {
    if (steps) ShowPages().SetLayerVisible(page, layers.build[step], 1);
    std::vector<uint8_t> jpeg;
    ok = SlideJpeg(page, width, height, quality, jpeg) &&
         AppendShowSlide(program, uint32_t(number), &transition, jpeg) == ProgramStatus::kDone;
  }
  if (steps && !ok)
    for (LayerRef layer : layers.build) ShowPages().SetLayerVisible(page, layer, 1);
  if (hid) ShowPages().SetLayerVisible(page, layers.restricted, 1);
  return ok;
}

bool AppendSlides(std::vector<uint8_t>& program, const ShowSettings& settings, int32_t quality) {
  FixedRect extent{};
  if (Services().document->GetDocumentExtent(&extent) != 0) return false;
  // The host's extent is the rectangle that holds every page.
  const int32_t width = FixedRound(extent.right - extent.left), height = FixedRound(extent.bottom - extent.top);
  if (width <= 0 || height <= 0) return false;
  BuildScope scope;
  const int32_t count = ShowPages().GetPageCount();
  for (int32_t p = 1; p <= count; ++p) {
    if (!AppendPage(program, p, settings.Has(kProgressiveBuild), width, height, quality)) return false;
    Services().status->SetProgress(p, count);
  }
  return count > 0;
}

int32_t Build(const std::string& destination, int32_t qualityIndex) {
  if (!ClearDestination(destination)) return -1;
  const std::optional<std::vector<uint8_t>> original = ReadWholeFile(TemplatePath());
  if (!original) {
    Alert(kStrNoTemplate);
    return -1;
  }
  std::vector<uint8_t> program = *original;
  const ShowSettings settings = LoadShowSettings();
  if (AddShowSection(program, settings) != ProgramStatus::kDone) {
    Alert(kStrCannotCreate);
    return -1;
  }
  if (!AppendSlides(program, settings, ShowJpegQuality(qualityIndex))) return -1;
  if (FinishShowSection(program) != ProgramStatus::kDone) return -1;
  return WriteProgram(destination, program) ? 0 : -1;
}

}  // namespace

int32_t ShowJpegQuality(int32_t qualityIndex) {
  constexpr int32_t kQualities[] = {100, 90, 75, 50};
  return qualityIndex >= 0 && qualityIndex < 4 ? kQualities[qualityIndex] : 90;
}

std::string ShowProgramPath(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos || separator + 1 == path.size()) return {};
  const std::string name = path.substr(separator + 1);
  if (name.find(".exe") != std::string::npos || name.find(".EXE") != std::string::npos) return path;
  return path + ".exe";
}

int32_t BuildStandaloneShow(int32_t qualityIndex, const char* path, std::string* written) {
  const std::string destination = ShowProgramPath(path != nullptr ? std::string(path) : AskDestination());
  if (destination.empty()) return -1;
  try {
    const int32_t status = Build(destination, qualityIndex);
    if (status == 0 && written != nullptr) *written = destination;
    return status;
  } catch (const std::bad_alloc&) {
    // The program and the pictures are the builder's own: nothing was written.
    return -1;
  }
}

}  // namespace lm::presenter
