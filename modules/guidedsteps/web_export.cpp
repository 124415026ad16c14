// Save to Web at Finish: the document through the HTML export, or the
// selected paint objects as JPEG files (a numbered series in a chosen
// folder, or one file each).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/status_words.h"
#include "save_to_web.h"
#include "sdk/file_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suites/image_io.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

void Tell(int32_t text) {
  Host().ShowAlert(ToolString().FromResource(text), ToolString("OK"), ToolString(), ToolString());
}
void Tell(const std::string& text) {
  Host().ShowAlert(ToolString(text.c_str()), ToolString("OK"), ToolString(), ToolString());
}

WebImageOptions JpegOptions() {
  WebImageOptions options{};
  const uint32_t first[] = {kWebImageJpeg, kWebImageOptionsTag, 1, 0x10262000, 80, 1, 1};
  std::memcpy(options.words, first, sizeof first);
  return options;
}

struct ImageSuites {
  HeldSuite<PaintObjectSuite> paint{kPaintObjectSuiteName, 1};
  HeldSuite<ImageInOutSuite> io{kImageInOutSuiteName, kImageInOutSuiteVersion};
};

bool IsPaintObject(const ImageSuites& suites, ObjectRef object) {
  int32_t isPaint = 0;
  return object != 0 && suites.paint->IsPaintObject(object, &isPaint) == 0 && isPaint != 0;
}

// The largest image converted to RGB for the export, in pixels.
constexpr int64_t kMostConvertedPixels = int64_t(1) << 26;

// The pixels of an image of another mode (CMYK, Lab, ...) as RGB, converted
// by the host, without changing the object: 0, or the error.
int32_t RgbPixels(const ImageDoc& image, std::vector<uint8_t>& rgb) {
  const int16_t colours = Host().GetModeChannelCount(image.mode);
  const int32_t width = image.width, height = image.height;
  if (colours <= 0 || image.channelCount < colours || image.mode == kModeBitmap || width <= 0 || height <= 0 ||
      int64_t(width) * height > kMostConvertedPixels)
    return -1;
  const size_t plane = size_t(width) * size_t(height);
  std::vector<uint8_t> planes(plane * size_t(colours));
  rgb.assign(plane * 3, 0);
  const Rect32 all{0, 0, height, width};
  for (int16_t c = 0; c < colours; ++c) {
    if (const int32_t status = Services().channel->ReadChannelRect(image.channels[c].channel, &all,
                                                                   planes.data() + size_t(c) * plane, width, 1))
      return status;
  }
  PixelMap from{1, all, image.mode, width, 1, int32_t(plane), planes.data(), {}};
  PixelMap to{1, all, kModeRGB, width * 3, 3, 1, rgb.data(), {}};
  return Host().ConvertPixelsToRGB(&from, &to, image.colorTable, nullptr);
}

// Writes the object's image to `file`: 0, or the error.
// The first image of a run shows the Export Preview, whose choice the
// options record brings back for the images after it.
int32_t ExportObject(const ImageSuites& suites, ObjectRef object, FileSpec file, bool first, WebImageOptions& options) {
  ImageDoc* image = nullptr;
  if (suites.paint->GetObjectImage(object, &image) != 0 || image == nullptr) return -1;
  int16_t mode = 0;
  if (const int32_t status = Services().imageDoc->GetImageMode(image, &mode)) return status;
  int32_t recognized = 0;
  uint32_t length = 0;
  const uint32_t flags = kImageIoWriteFile | (first ? uint32_t(kImageIoPreviewDialog) : 0u);
  if (mode >= kModeGray && mode <= kModeRGB)
    return suites.io->ExportImage(&image, &options, file, nullptr, flags, &recognized, &length);
  // A JPEG holds grey or colour pixels: other modes go as RGB.
  std::vector<uint8_t> rgb;
  if (const int32_t status = RgbPixels(*image, rgb)) return status;
  PlanarImageRecord planes = InterleavedRgbImage(rgb.data(), image->width, image->height);
  return suites.io->ExportImage(&planes, &options, file, nullptr, flags | kImageIoSourceIsPixelMap, &recognized,
                                &length);
}

// Writes the image beside `target` and puts it in target's place only once
// it is complete, so that a failed export leaves an older file as it was.
int32_t ExportReplacing(const ImageSuites& suites, ObjectRef object, FileSpec target, bool first,
                        WebImageOptions& options) {
  FileSystemService& files = *Services().fileSystem;
  FileSpec temporary = 0;
  if (const int32_t status = files.MakeTempFileSpec(target, &temporary)) return status;
  char path[kPathSize * 2] = {};
  int32_t status = files.GetFileSpecPath(temporary, path, int32_t(sizeof path) - 8);
  if (status == 0) {
    std::strcat(path, ".jpg");
    status = files.SetFileSpecPath(temporary, path);
  }
  if (status == 0) status = ExportObject(suites, object, temporary, first, options);
  if (status == 0) status = files.CopyFile(temporary, target, nullptr, nullptr);
  files.DeleteFile(temporary);
  files.DisposeFileSpec(temporary);
  return status;
}

std::string ErrorText(const char* seriesFile, int32_t status) {
  return "Could not save the image " + std::string(seriesFile) + ": " + platform::StatusPhrase(status) + ".";
}

void ExportSeries(const ImageSuites& suites, const SaveToWebOptions& options, int32_t count) {
  FileSystemService& files = *Services().fileSystem;
  char folder[256] = {};
  const std::string title = ToolString().FromResource(kStrChooseFolder).Text();
  if (files.ChooseFolderDialog(Host().GetMainWindow(), title.c_str(), folder, sizeof folder) != 0) return;
  const std::string name(options.seriesName, strnlen(options.seriesName, sizeof options.seriesName));
  if (name.empty() || !IsSafeSeriesName(name)) {
    Tell(kStrNoSeriesName);
    return;
  }
  FileSpec spec = 0;
  if (files.NewFileSpec(&spec) != 0) return;
  std::string base(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  WebImageOptions jpeg = JpegOptions();
  int32_t number = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = Services().selection->GetSelectedObject(i);
    if (!IsPaintObject(suites, object)) continue;
    const std::string file = name + std::to_string(++number) + ".jpg";
    if (file.size() > 255 || files.SetFileSpecPath(spec, (base + file).c_str()) != 0) break;
    if (const int32_t status = ExportReplacing(suites, object, spec, number == 1, jpeg)) {
      // Cancelling the first image's preview ends the series without a word.
      if (status != kImageIoCancelled) Tell(ErrorText(file.c_str(), status));
      break;
    }
  }
  files.DisposeFileSpec(spec);
}

// One file each, the user naming every one.
void ExportEach(const ImageSuites& suites, int32_t count) {
  FileSystemService& files = *Services().fileSystem;
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = Services().selection->GetSelectedObject(i);
    if (!IsPaintObject(suites, object)) continue;
    FileDialogRequest request{};
    request.defaultExtension = "jpg";
    request.filterText = "JPEG (*.JPG)";
    request.defaultName = "image.jpg";
    FileSpec chosen = 0;
    if (files.SaveFileDialog(&request, &chosen) != 0) return;
    WebImageOptions options = JpegOptions();
    const int32_t status = ExportReplacing(suites, object, chosen, true, options);
    char name[kPathSize] = {};
    files.GetFileSpecDisplayName(chosen, name, sizeof name);
    files.DisposeFileSpec(chosen);
    Services().document->UpdateObject(object, 0);
    if (status != 0) {
      if (status != kImageIoCancelled) Tell(ErrorText(name, status));
      return;
    }
  }
}

void ExportImages(const SaveToWebOptions& options) {
  const int32_t count = Services().selection->GetSelectionCount();
  ImageSuites suites;
  if (!suites.paint || !suites.io) {
    Tell("Could not save the images because the JPEG export is not available.");
    return;
  }
  if (count <= 0) return;
  if (options.allOrOne == 1) {
    ExportEach(suites, count);
  } else {
    ExportSeries(suites, options, count);
  }
}

void ExportPage(SaveToWebOptions& options) {
  FileSystemService& files = *Services().fileSystem;
  char path[kPathSize] = {};
  char name[kPathSize] = {};
  if (Services().document->GetDocumentPathText(path, sizeof path) == 0)
    files.SplitPathText(path, nullptr, 0, name, sizeof name, nullptr, 0);
  const std::string defaultName = std::string(name[0] != '\0' ? name : "Untitled") + ".htm";
  const std::string prompt = ToolString().FromResource(kStrChoosePage).Text();
  FileDialogRequest request{};
  request.ownerWindow = Host().GetMainWindow();
  request.defaultExtension = "htm";
  request.filterText = "HTML (*.HTM;*.HTML)";
  request.fileTypes[0] = FourCC("TEXT");
  request.creator = FourCC("MSIE");
  request.defaultName = defaultName.c_str();
  request.prompt = prompt.c_str();
  FileSpec chosen = 0;
  if (files.OpenFileDialog(&request, &chosen) != 0 || chosen == 0) return;
  options.version = 0;
  options.keySize = 21;
  options.byteOrder = 1;
  options.keyKind = 1;
  options.word4 = 0;
  std::fill(std::begin(options.unset), std::end(options.unset), uint8_t(0xFE));
  options.htmlOption = 0xFE;
  options.unset18[0] = options.unset18[1] = 0xFE;
  options.checkByte = 170;
  uint32_t kind = 12;
  if (options.whatToSave == 1) {
    kind = 16;
    options.unset[0] = 0;
  }
  const int16_t html = Host().FindToolByCode(FourCC("HTML"));
  ExportDocumentRequest message{chosen, kind, 0, 0, &options};
  if (html < 0) {
    Tell("Could not save the web page because the HTML export is not available.");
  } else if (const int32_t status = Host().SendToolMessage(html, 0, TM_EXPORT_DOCUMENT, &message); status != 0) {
    Tell("Could not save the web page: " + platform::StatusPhrase(status) + ".");
  }
  files.DisposeFileSpec(chosen);
}

}  // namespace

void FinishSaveToWeb(SaveToWebOptions& options) {
  DocumentService& document = *Services().document;
  const int32_t redraw = document.SetRedrawEnabled(0);
  if (options.whatToSave == 2) {
    ExportImages(options);
  } else {
    ExportPage(options);
  }
  document.SetRedrawEnabled(redraw);
}

}  // namespace lm::guidedsteps
