// The File menu's own items: "New...", a new document set up by the
// wizard module's Document Setup; "Open..."; "Export...", which asks where
// to write and writes the document in the format the file's extension
// names, through the module that registered that format (its options dialog
// and all); and the commands the host lists there for tools that place no
// item of their own.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/documents.h"
#include "host/file_preview_picture.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/staged_file.h"
#include "platform/status_words.h"
#include "sdk/file_messages.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/module_resources.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/wizard_messages.h"
#include "ui_internal.h"

namespace lm::host {

std::string Ui::ChooseFileMenuItem(const std::string& label, bool* own) {
  if (NamesMenuItem("New...", label)) {
    *own = true;
    return NewDocumentBySetup();
  }
  if (NamesMenuItem("Place...", label)) {
    *own = true;
    return PlaceChosenRaster();
  }
  if (NamesMenuItem("Open...", label)) {
    *own = true;
    return RunOpenDialog();
  }
  *own = NamesMenuItem("Export...", label);
  if (!*own) return "";
  Files& files = host_.files();
  // With --snapshot, the dialog's list of formats is kept beside its
  // pictures (a text, as the open dialog's previews have; not a picture
  // of the numbered run).
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (!settings.snapshotFolder.empty()) {
    const std::string list = (settings.snapshotFolder / "host-export-formats.txt").string();
    std::string lines;
    for (const std::string& line : ExportDialogFormats()) lines += line + "\n";
    if (platform::WriteWholeFile(list, lines) != 0)
      settings.problems.push_back(list + ": cannot write the export dialog's formats");
  }
  const FileDialogAnswer answer = files.TakeDialogAnswer(FileDialogKind::Save, "Export", "");
  // A cancelled dialog does nothing.
  if (answer.status != 0 || answer.path.empty()) return "";
  const size_t dot = answer.path.find_last_of('.');
  const size_t slash = answer.path.find_last_of('/');
  const std::string extension =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : answer.path.substr(dot + 1);
  const uint32_t type = extension.empty() ? 0 : files.LookUp(kFileTypeExport, extension);
  if (type == 0) return "no export writes \"" + answer.path + "\": its extension names no format";
  const FileOperationResult result = files.ExportFile(answer.path, type);
  // The user cancelling the format's own dialog writes nothing, and is no failure.
  if (result.status == 0 || result.status == kFileCancelled) return "";
  if (!result.message.empty()) return result.message;
  return !result.refusal.empty() ? result.refusal : "the export of \"" + answer.path + "\" failed";
}

std::vector<std::string> Ui::ExportDialogFormats() {
  std::vector<std::string> lines;
  for (const RegisteredFileType& type : host_.files().Types(kFileTypeExport)) {
    const LoadedTool* tool = host_.tools().Get(type.toolId);
    std::string line(type.record.name, strnlen(type.record.name, sizeof type.record.name));
    if (tool != nullptr) line += "\tmodule " + tool->name();
    // The level byte stays as it was where the module does not answer.
    constexpr uint8_t kNoAnswer = 0xFF;
    uint8_t level = kNoAnswer;
    host_.tools().Send<TM_FILE_FORMAT_LEVEL>(type.toolId, level);
    if (level != kNoAnswer) line += "\tlevel " + std::to_string(level);
    lines.push_back(line);
  }
  return lines;
}

// A new illustration becomes the current document, and the wizard module
// sets it up with its Document Setup wizard. A wizard the user cancels, or
// no wizard module, leaves the new document as the host makes it.
std::string Ui::NewDocumentBySetup() {
  Documents& documents = host_.documents();
  if (documents.NewDocument(kDocumentIllustration) == kNoRef) return "no new document could be made";
  const int16_t wizards = host_.tools().Find(FourCC("HWiz"));
  if (wizards < 0) return "";
  char name[] = "DocSetup";
  const size_t alerts = host_.alerts().shown().size();
  const int32_t result = host_.tools().Send(wizards, TM_RUN_WIZARD, name);
  // A Finish that could not apply the answers told the user why.
  if (result != 0 && host_.alerts().shown().size() != alerts)
    return NotDoneBecause(host_, alerts, "the new document could not be set up");
  return "";
}

// A raster file chosen is read by the raster module and placed as a paint
// object of its pixels, at its resolution's size, in the middle of the
// current page, and selected.
std::string Ui::PlaceChosenRaster() {
  Documents& documents = host_.documents();
  Files& files = host_.files();
  const FileDialogAnswer answer = files.TakeDialogAnswer(FileDialogKind::Open, "Place", "");
  if (answer.status != 0 || answer.path.empty()) return "";
  const std::string path = answer.path.substr(0, answer.path.find('\n'));
  Document* document = documents.current();
  const Page* page = document != nullptr ? documents.FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return "the menu \"File\" has no enabled item \"Place...\": no document is open";
  if (std::optional<std::string> frames = PlaceGifFrames(host_, path, page->rect)) return *frames;
  const int16_t raster = host_.tools().Find(FourCC("gear"));
  if (raster < 0) return "no module reads raster files to place \"" + path + "\"";
  PlaceRasterFile request{};
  request.file = files.NewSpec(path);
  const size_t alerts = host_.alerts().shown().size();
  host_.tools().Send<TM_PLACE_RASTER_FILE>(raster, request);
  files.DisposeSpec(request.file);
  if (request.status != 0 || request.image == nullptr)
    return NotDoneBecause(host_, alerts,
                          "\"" + path + "\" could not be placed: " + platform::StatusPhrase(request.error, false));
  const ImageDoc& image = *request.image;
  const auto points = [](int32_t pixels, Fixed resolution) {
    return resolution > 0 ? double(pixels) * 72.0 / FixedToDouble(resolution) : double(pixels);
  };
  const double width = points(image.width, image.horizontalResolution);
  const double height = points(image.height, image.verticalResolution);
  const double top = (FixedToDouble(page->rect.top) + FixedToDouble(page->rect.bottom) - height) / 2;
  const double left = (FixedToDouble(page->rect.left) + FixedToDouble(page->rect.right) - width) / 2;
  const FixedRect box{DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(top + height),
                      DoubleToFixed(left + width)};
  HostServices& services = host_.services();
  void* table = nullptr;
  ObjectRef object = kNoObject;
  if (host_.broker().Acquire(kPaintObjectSuiteName, 1, &table) == 0 && table != nullptr) {
    static_cast<PaintObjectSuite*>(table)->NewPaintObjectFromImage(&object, &box, request.image);
    host_.broker().Release(kPaintObjectSuiteName, 1);
  }
  if (object == kNoObject) {
    services.imageDoc->DisposeImageDoc(request.image);
    return "\"" + path + "\" could not be placed on the current layer";
  }
  documents.SelectOnly(object);
  return "";
}

// The open dialog: each file the user highlights shows its owner's preview
// and texts (with --snapshot, a picture and a text file each); a file
// chosen is opened as the document.
std::string Ui::RunOpenDialog() {
  constexpr int32_t kPreviewSide = 200;
  Files& files = host_.files();
  const FileDialogAnswer answer = files.TakeDialogAnswer(FileDialogKind::Open, "Open", "");
  CommandLineDialogs& settings = CommandLineDialogSettings();
  size_t start = 0;
  while (start < answer.path.size()) {
    const size_t end = std::min(answer.path.find('\n', start), answer.path.size());
    const std::string path = answer.path.substr(start, end - start);
    start = end + 1;
    if (path.empty()) continue;
    std::string picture;
    char name[64];
    std::snprintf(name, sizeof name, "%02zu-host-open-preview", settings.snapshots.size() + 1);
    if (!settings.snapshotFolder.empty()) picture = (settings.snapshotFolder / (std::string(name) + ".png")).string();
    std::string problem;
    previews_.push_back(PreviewInDialogArea(host_, path, kPreviewSide, kPreviewSide, picture, &problem));
    if (!problem.empty()) settings.problems.push_back(problem);
    if (picture.empty()) continue;
    settings.snapshots.push_back(picture);
    const ShownPreview& shown = previews_.back();
    const std::filesystem::path texts = settings.snapshotFolder / (std::string(name) + ".txt");
    const std::string lines = "file: " + std::filesystem::path(path).filename().string() +
                              "\npreview: " + (shown.drawn ? "yes" : "no") + "\ntitle: " + shown.title +
                              "\ncreator: " + shown.creator + "\ncreator part 2: " + shown.creatorPart2 + "\n";
    if (platform::WriteWholeFile(texts.string(), lines) != 0)
      settings.problems.push_back(texts.string() + ": cannot write the preview's texts");
  }
  if (answer.status != 0 || answer.highlightOnly || answer.path.empty()) return "";
  const std::string chosen = answer.path.substr(0, answer.path.find('\n'));
  const FileOperationResult result = files.ImportFile(chosen);
  if (result.status == 0 || result.status == kFileCancelled) return "";
  if (!result.message.empty()) return result.message;
  return !result.refusal.empty() ? result.refusal : "\"" + chosen + "\" could not be opened";
}

namespace {

// A command the host lists for a tool: its text is the tool's own string.
struct HostListedCommand {
  uint32_t owner;
  const char* submenu;
  int32_t command;
  uint32_t textId;
};
constexpr HostListedCommand kHostListedCommands[] = {
    {FourCC("ioft"), "Acquire", 100, 201},  // the import tool's Acquire TIFF
};

const char* ToolText(const LoadedTool& tool, uint32_t id) {
  if (tool.resources == nullptr) return nullptr;
  for (const StringResource& entry : tool.resources->strings)
    if (entry.id == id) return entry.text;
  return nullptr;
}

}  // namespace

void Ui::ListHostCommands() {
  for (const HostListedCommand& listed : kHostListedCommands) {
    const int16_t id = host_.tools().Find(listed.owner);
    LoadedTool* tool = id >= 0 ? host_.tools().Get(id) : nullptr;
    const char* text = tool != nullptr && tool->state == ToolState::Running ? ToolText(*tool, listed.textId) : nullptr;
    if (text == nullptr) continue;
    MenuNode* submenu = NewNode(listed.submenu, true);
    MenuNode* item = NewNode(text, false);
    item->command = true;
    item->owner = listed.owner;
    item->number = listed.command;
    item->parent = submenu;
    submenu->items.push_back(item);
    if (!PlaceInHostMenu(kFileHostMenu, submenu)) DisposeNode(submenu);
  }
}

}  // namespace lm::host
