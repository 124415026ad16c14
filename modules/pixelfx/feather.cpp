#include "feather.h"

#include <algorithm>
#include <cmath>

#include "filter_commands.h"
#include "mask_tiles.h"
#include "sdk/filter_records.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_action.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kFeatherOperationText = 18052;
constexpr uint32_t kFeatherKeyHead = 25116;
constexpr int32_t kFeatherHeadValue = 8000010;
constexpr uint32_t kFeatherKeyRadius = 36036;

// One line blurred: `count` outputs from the inputs reach - 1 before the
// first to reach - 1 after the last, all `step` bytes apart.
void FeatherLine(int32_t count, const uint8_t* in, int32_t inStep, uint8_t* out, int32_t outStep,
                 const FeatherKernel& kernel) {
  const int32_t half = kernel.reach - 1;
  for (int32_t i = 0; i < count; ++i) {
    double sum = 0.0;
    const uint8_t* p = in + ptrdiff_t(i - half) * inStep;
    for (const double w : kernel.weights) {
      sum += w * *p;
      p += inStep;
    }
    out[ptrdiff_t(i) * outStep] = uint8_t(std::clamp(int32_t(sum + 0.5), 0, 255));
  }
}

class FeatherAction : public ModuleAction {
 public:
  explicit FeatherAction(int16_t r = kFeatherDefaultRadius) : ModuleAction(FourCC("filt"), kFeatherAction, 1, 0) {
    radius = r;
  }
  int16_t radius = kFeatherDefaultRadius;

 protected:
  int32_t OnReplay(ActionDescriptor** holder, int32_t mode) override { return ReplayInModule(holder, mode); }
  int32_t OnWriteParameters(ActionDescriptor** holder) override {
    ActionService& a = *Services().action;
    ActionWriter* writer = a.NewWriter();
    if (writer == nullptr) return -1;
    int32_t status = a.PutInteger(writer, kFeatherKeyHead, kFeatherHeadValue);
    if (status == 0) status = a.PutShort(writer, kFeatherKeyRadius, radius);
    return a.CloseWriter(status, writer, holder);
  }
  int32_t OnReadParameters(ActionDescriptor* descriptor) override {
    ActionService& a = *Services().action;
    uint32_t expected[] = {kFeatherKeyHead, kFeatherKeyRadius, 0};
    ActionReader* reader = a.OpenReader(descriptor, expected);
    if (reader == nullptr) return 0;
    uint32_t key = 0, type = 0;
    int16_t read = radius;
    int32_t status = a.GetNextKey(reader, &key, &type) != 0 && key == kFeatherKeyHead ? 0 : -1;
    if (status == 0) {
      int32_t ignored = 0;
      status = a.ReadInteger(reader, &ignored);
    }
    while (status == 0 && a.GetNextKey(reader, &key, &type) != 0)
      status = key == kFeatherKeyRadius ? a.ReadShort(reader, &read) : -1;
    status = a.CloseReader(status, reader);
    if (status != 0) return status;
    for (const uint32_t entry : expected) {
      if (entry != 0 && entry != kTypeNull) return -1;
    }
    radius = read;
    return 0;
  }
  void OnResetParameters() override { radius = kFeatherDefaultRadius; }
  int32_t OnCanRun() override { return Host().IsPaintEditMode() != nullptr ? 1 : 0; }
  int32_t OnRun() override { return RunFeather(true, &radius); }
  int32_t OnRunDialog() override { return RunFeather(false, &radius); }
};

// The blurred mask into `feathered`, tile by tile through one buffer.
int32_t FeatherTiles(PESessionSuite& session, ImageDoc* image, const Channel& mask, Channel* feathered,
                     const FeatherKernel& kernel) {
  ChannelService& channels = *Services().channel;
  const int32_t height = image->height;
  const int32_t width = image->width;
  const int32_t margin = kernel.reach - 1;
  const int32_t side = 2 * kernel.reach + 126;
  MemBlock block = nullptr;
  if (const int32_t status = Host().NewMemBlock(&block, uint32_t(side) * uint32_t(side)); status != 0) return status;
  auto* buffer = static_cast<uint8_t*>(block);
  session.BeginProgress(image, ToolString().FromResource(18051).Text());
  const int32_t count = CountTiles(height, width);
  int32_t status = 0;
  for (int32_t t = 1; t <= count && status == 0; ++t) {
    const Rect16 tile = GetTileRect(height, width, t);
    const Rect32 grown{tile.top - margin, tile.left - margin, tile.bottom + margin, tile.right + margin};
    const int32_t stride = grown.right - grown.left;
    // Nothing outside the image is selected.
    std::fill(buffer, buffer + ptrdiff_t(stride) * (grown.bottom - grown.top), uint8_t(0));
    const Rect32 inside{std::max(grown.top, 0), std::max(grown.left, 0), std::min(grown.bottom, height),
                        std::min(grown.right, width)};
    uint8_t* at = buffer + ptrdiff_t(inside.top - grown.top) * stride + (inside.left - grown.left);
    status = channels.ReadChannelRect(&mask, &inside, at, stride, 1);
    TileData out{};
    if (status == 0) status = channels.LockTile(feathered, t, kTileWrite, &out);
    if (status != 0) break;
    FeatherTile(tile.bottom - tile.top, tile.right - tile.left, buffer + ptrdiff_t(margin) * stride + margin, stride,
                out.data, out.rowBytes, kernel);
    channels.UnlockTile(feathered, t);
    session.UpdateProgress(image, t, count);
    status = session.TestAbort(image);
  }
  session.EndProgress(image);
  Host().FreeMemBlock(block);
  return status;
}

}  // namespace

FeatherKernel MakeBlurKernel(int32_t radius) {
  FeatherKernel kernel;
  radius = std::clamp(radius, 0, int32_t(kFeatherMaxRadius));
  kernel.reach = radius + 1;
  if (radius == 0) {
    kernel.weights = {1.0};
    return kernel;
  }
  const double sigma = radius / 3.0;
  double total = 0.0;
  for (int32_t d = -radius; d <= radius; ++d) {
    kernel.weights.push_back(std::exp(-0.5 * (d / sigma) * (d / sigma)));
    total += kernel.weights.back();
  }
  for (double& w : kernel.weights) w /= total;
  return kernel;
}

void FeatherTile(int32_t rows, int32_t columns, uint8_t* source, int32_t sourceStride, uint8_t* destination,
                 int32_t destinationStride, const FeatherKernel& kernel) {
  const int32_t margin = kernel.reach - 1;
  std::vector<uint8_t> line(size_t(columns + 2 * margin));
  for (int32_t r = -margin; r < rows + margin; ++r) {
    uint8_t* row = source + ptrdiff_t(r) * sourceStride;
    std::copy(row - margin, row + columns + margin, line.begin());
    FeatherLine(columns, line.data() + margin, 1, row, 1, kernel);
  }
  for (int32_t c = 0; c < columns; ++c)
    FeatherLine(rows, source + c, sourceStride, destination + c, destinationStride, kernel);
}

int32_t RunFeather(bool noDialog, int16_t* given) {
  ImageDoc* image = Host().IsPaintEditMode();
  if (image == nullptr) return 0;
  int32_t status = 0;
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!session || !utils) status = !session ? session.status() : utils.status();
  const ImageRecord* record = status == 0 ? Host().GetImageRecord(image) : nullptr;
  if (status == 0 && record->selectionMask == nullptr) status = kPaintNoSelection;
  int16_t chosen = given != nullptr ? *given : kFeatherDefaultRadius;
  if (status == 0 && !noDialog) status = RunFeatherDialog(chosen);
  if (status == 0 && !noDialog && given != nullptr) *given = chosen;
  // A radius out of the offered range, or wider than the image, is held to
  // them: no kernel is larger than the image.
  const int16_t radius = int16_t(
      std::clamp<int32_t>(chosen, 1, std::min<int32_t>(kFeatherMaxRadius, std::max(image->width, image->height))));
  PaintUndoList* edit = nullptr;
  PaintUndoItem* editRecord = nullptr;
  Channel* feathered = nullptr;
  if (status == 0) status = utils->BeginEdit(&edit);
  if (status == 0) status = utils->NewEditRecord(utils->selectionUndoProc, kSelectionUndoItemSize, &editRecord);
  if (status == 0) status = Services().channel->NewChannel(image->height, image->width, 8, &feathered);
  if (status == 0) status = FeatherTiles(*session, image, *record->selectionMask, feathered, MakeBlurKernel(radius));
  if (status == 0) status = session->SetSelectionFromChannel(image, editRecord, feathered, nullptr, 0, 0);
  // From here the selection owns the channel.
  if (status == 0) feathered = nullptr;
  if (status == 0) status = utils->CommitEdit(edit, editRecord);
  if (status != 0) {
    if (feathered != nullptr) Services().channel->DisposeChannel(feathered);
    if (editRecord != nullptr) utils->DisposeEditRecord(editRecord);
    if (edit != nullptr) utils->CancelEdit(edit);
  }
  if (status == 0 && Services().action->IsRecording() != 0) PerformFeatherAction(radius, kActionContextRecordOnly);
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kFeatherOperationText), "");
  return status;
}

int32_t PerformFeatherAction(int16_t radius, int32_t context) {
  FeatherAction action(radius);
  return Services().action->PerformAction(&action, context);
}

int32_t ReplayFeatherAction(ActionDescriptor** holder, int32_t mode) {
  FeatherAction action;
  return action.Replay(holder, mode);
}

}  // namespace lm::pixelfx
