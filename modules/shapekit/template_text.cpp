#include "template_text.h"

#include <cstring>

#include "platform/staged_file.h"
#include "sdk/procs/documents_types.h"
#include "sdk/sdk.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/module_globals.h"

namespace lm::shapekit {
namespace {

constexpr int32_t kCancelled = -128;
constexpr int32_t kStrTemplateTitle = 2301;

void Number(std::string& out, int64_t value) {
  out += std::to_string(value);
  out += "L,\r\n";
}

std::vector<FixedPoint> PointsOf(ObjectRef object) {
  std::vector<FixedPoint> points;
  MemBlock block = Host().GetObjectPoints(object, 0);
  if (block == nullptr) return points;
  PointBlockHeader header{};
  std::memcpy(&header, block, sizeof header);
  const uint32_t room = (Host().GetBlockSize(block) - uint32_t(sizeof header)) / uint32_t(sizeof(FixedPoint));
  if (header.count > 0 && uint32_t(header.count) <= room) {
    points.resize(size_t(header.count));
    std::memcpy(points.data(), static_cast<uint8_t*>(block) + sizeof header, points.size() * sizeof(FixedPoint));
  }
  Host().FreeMemBlock(block);
  return points;
}

// The file the user names; 0 or the dialog's answer.
int32_t ChooseFile(std::string& path) {
  FileSystemService& files = *Services().fileSystem;
  FileDialogRequest dialog{};
  dialog.defaultExtension = ".TXT";
  dialog.defaultName = "TEMPLATE.TXT";
  dialog.prompt = ToolString().FromResource(kStrTemplateTitle).Text();
  FileSpec file = 0;
  const int32_t answer = files.SaveFileDialog(&dialog, &file);
  if (answer != 0 || file == 0) return answer != 0 ? kCancelled : -1;
  char buffer[1024] = {};
  const int32_t status = files.GetFileSpecPath(file, buffer, sizeof buffer);
  files.DisposeFileSpec(file);
  path = buffer;
  return status != 0 || path.empty() ? -1 : 0;
}

}  // namespace

std::string TemplateText(const std::vector<TemplateSource>& objects, const FixedRect& bounds,
                         Fixed (*divide)(Fixed, Fixed)) {
  int64_t total = 0;
  for (const TemplateSource& object : objects) total += int64_t(object.points.size()) + 1;
  std::string text;
  if (total == 0) return text;
  Number(text, total * 8);
  for (size_t i = 0; i < objects.size(); ++i) {
    Number(text, int64_t(objects.size() - 1 - i));
    Number(text, int64_t(objects[i].points.size()));
    for (const FixedPoint& p : objects[i].points) {
      Number(text, divide(p.v - bounds.top, bounds.bottom - bounds.top));
      Number(text, divide(p.h - bounds.left, bounds.right - bounds.left));
    }
  }
  return text;
}

int32_t WriteTemplateText() {
  SelectionService& selection = *Services().selection;
  const int32_t count = selection.GetSelectionCount();
  // An object that gives no points (a plug-in object, a text) has no
  // subpath to give: it is left out, and the bounds are those of the rest.
  std::vector<TemplateSource> objects;
  FixedRect bounds{};
  for (int32_t n = 1; n <= count; ++n) {
    const ObjectRef object = selection.GetSelectedObject(n);
    TemplateSource source{PointsOf(object)};
    if (source.points.empty()) continue;
    FixedRect one{};
    Host().GetObjectBounds(object, &one);
    if (objects.empty()) bounds = one;
    Host().UnionFixedRect(&bounds, &one, &bounds);
    objects.push_back(std::move(source));
  }
  std::string path;
  if (const int32_t chosen = ChooseFile(path); chosen != 0) return chosen;
  const std::string text = TemplateText(objects, bounds, Host().FixedDiv);
  if (const int error = platform::WriteWholeFile(path, text); error != 0) return error;
  return text.empty() ? -1 : 0;
}

}  // namespace lm::shapekit
