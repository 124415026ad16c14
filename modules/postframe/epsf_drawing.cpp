#include "epsf_drawing.h"

#include <cstring>
#include <string>

#include "epsf_object.h"
#include "epsf_postscript.h"
#include "preview_block.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

// The title the header gave, else the last part of the file's path.
std::string Caption(const EpsfRecord& record) {
  if (record.info.title[0] != 0) {
    std::string title(reinterpret_cast<const char*>(record.info.title + 1), record.info.title[0]);
    const size_t first = title.find_first_not_of(' ');
    if (first != std::string::npos) return title.substr(first);
  }
  const std::string path(record.path, strnlen(record.path, sizeof record.path));
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stream's bytes in a block of the host's (freed by the caller), or
// null when they cannot be had.
MemBlock StreamBlock(const ObjectStreamDrawRecord& record) {
  if (record.size < sizeof(EpsfRecord) || (record.input == nullptr && record.storedData == nullptr)) return nullptr;
  MemBlock block = Host().AllocMemBlock(record.size, 0);
  if (block == nullptr) return nullptr;
  const bool read = record.input != nullptr
                        ? Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), block, record.size) == 0
                        : (std::memcpy(block, record.storedData, record.size), true);
  if (!read) {
    Host().FreeMemBlock(block);
    return nullptr;
  }
  return block;
}

}  // namespace

int32_t DrawEpsfFromStream(const ObjectStreamDrawRecord& record) {
  MemBlock block = StreamBlock(record);
  if (block == nullptr) return 0;
  auto& stored = *static_cast<EpsfRecord*>(block);
  // The import module's tag stands for an embedded record.
  if (stored.tag == kEpsfMadeByImport) stored.tag = kEpsfEmbedded;
  const bool epsf = stored.tag == kEpsfEmbedded || stored.tag == kEpsfReference || stored.tag == kEpsfOpi;
  if (epsf && IsSoundEpsfRecord(stored, record.size)) {
    if (Host().GetOutputMode() == kOutputFontScan) {
      RegisterEpsfFonts(stored);
    } else {
      // PostScript output takes the record's PostScript alone; a PostScript
      // capture takes it and then the preview.
      const bool print = IsPostScriptOutput();
      // The whole record: PostScript appended by embedding lies past the preview.
      if (print || IsPostScriptCapture()) WriteEpsfPostScript(stored, record.size, record.area);
      const void* preview = static_cast<const uint8_t*>(block) + stored.previewOffset;
      HostContext* context = ModuleHostGlobals->hostContext;
      if (!print && IsDrawablePreview(preview, record.size - stored.previewOffset)) {
        DrawEpsfPreviewImage(preview, record.area);
      } else if (!print && context != nullptr && context->drawPort != nullptr) {
        context->drawPort->DrawRect(kVerbFrame, &record.area);
      }
    }
  }
  Host().FreeMemBlock(block);
  return 1;
}

void DrawEpsfPreviewImage(const void* block, const FixedRect& frame) {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->drawPort == nullptr) return;
  const PreviewHeader header = ReadPreviewHeader(block);
  const uint8_t* pixels = static_cast<const uint8_t*>(block) + sizeof(PreviewHeader);
  PixelMapRecord map{1,
                     0,
                     0,
                     int32_t(header.rows),
                     int32_t(header.columns),
                     header.mode,
                     int32_t(header.rowBytes),
                     int32_t(header.pixelStep),
                     int32_t(header.planeStep),
                     pixels,
                     {}};
  // A block without a palette of its own draws with the standard one.
  MemBlock standard = header.format == kPreviewFormat ? nullptr : StandardPalette();
  const uint8_t* palette = standard != nullptr ? static_cast<const uint8_t*>(standard) : PreviewPalette(block);
  // Exported plates take the preview as CMYK planes; without the room for
  // them it goes as it is.
  MemBlock cmyk = nullptr;
  if (header.format == kPreviewFormat && Host().GetOutputMode() == kOutputExport && IsSeparatedOutput()) {
    const uint64_t planeSize = uint64_t(header.rows) * header.columns;
    if (planeSize * 4 <= 0xFFFFFFFFu) cmyk = Host().AllocMemBlock(uint32_t(planeSize * 4), 0);
    if (cmyk != nullptr) {
      const PixelMap source{1,
                            {map.top, map.left, map.bottom, map.right},
                            map.mode,
                            map.rowBytes,
                            map.pixelStep,
                            map.planeStep,
                            const_cast<uint8_t*>(pixels),
                            {}};
      PixelMap planes{1, source.bounds, kModeCMYK, int32_t(header.columns), 1, int32_t(planeSize), cmyk, {}};
      if (Host().ConvertPixelsToCMYK(&source, &planes, palette, nullptr) == 0) {
        map.mode = kModeCMYK;
        map.rowBytes = planes.rowBytes;
        map.pixelStep = planes.colBytes;
        map.planeStep = planes.planeBytes;
        map.baseAddr = static_cast<const uint8_t*>(cmyk);
        palette = nullptr;
      }
    }
  }
  // The picture's pixels spread over the frame.
  Matrix place = kIdentityMatrix;
  place.m[0] = FixedToDouble(frame.right - frame.left) / header.columns;
  place.m[4] = FixedToDouble(frame.bottom - frame.top) / header.rows;
  place.m[6] = FixedToDouble(frame.left);
  place.m[7] = FixedToDouble(frame.top);
  DrawPortProcs& port = *context->drawPort;
  DrawState* state = context->drawState;
  const int32_t mode = state != nullptr ? state->mode : 0;
  port.PushPortMatrix(&place);
  port.DrawPixmap(&map, 0, 0, 0, palette, nullptr, 0);
  port.PopPortMatrix();
  if (state != nullptr) state->mode = mode;
  if (cmyk != nullptr) Host().FreeMemBlock(cmyk);
  if (standard != nullptr) Host().FreeMemBlock(standard);
}

// PostScript output and PostScript captures take the object's own
// PostScript; a capture gets the object's preview before it.
void PrintEpsfObject(ObjectRef object, const FixedRect& frame, const void* preview, uint64_t size) {
  const EpsfRecord* record = CheckEpsfObject(object);
  if (record == nullptr) return;
  if (!IsPostScriptOutput() && IsDrawablePreview(preview, size)) DrawEpsfPreviewImage(preview, frame);
  WriteEpsfPostScript(*record, Host().GetPluginObjectDataSize(object), frame);
}

int32_t DrawEpsfObject(const ObjectDrawRecord& record) {
  // PostScript output and captures take the object once, on the content
  // request; a gathering of fonts notes them there.
  if (IsPostScriptOutput() || IsPostScriptCapture() || Host().GetOutputMode() == kOutputFontScan) return 0;
  return DrawEpsfContent(record);
}

int32_t DrawEpsfContent(const ObjectDrawRecord& record) {
  FixedRect frame{};
  uint64_t size = 0;
  const void* preview = GetEpsfPreviewBlock(record.object, size);
  if (preview == nullptr || Host().GetObjectFrame(record.object, &frame) != 0) return 0;
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context != nullptr && context->drawPort != nullptr && context->drawState != nullptr &&
      context->drawState->renderKind == kRenderBoxes) {
    // Shown as boxes: framed in the default colour, or filled; other
    // variants show nothing of the object.
    DrawPortProcs& port = *context->drawPort;
    if (context->drawState->renderVariant == kBoxesFramed) {
      port.SetForeColor(&ModuleHostGlobals->defaultColor);
      port.DrawRect(kVerbFrame, &frame);
    } else if (context->drawState->renderVariant == kBoxesFilled) {
      port.ResetPen();
      port.DrawRect(kVerbFill, &frame);
    }
    return 0;
  }
  if (IsPostScriptOutput() || IsPostScriptCapture()) {
    PrintEpsfObject(record.object, frame, preview, size);
    return 0;
  }
  if (Host().GetOutputMode() == kOutputFontScan) {
    RegisterEpsfFonts(*CheckEpsfObject(record.object));
    return 0;
  }
  if (IsDrawablePreview(preview, size)) {
    DrawEpsfPreviewImage(preview, frame);
    return 0;
  }
  if (context == nullptr || context->drawPort == nullptr) return 0;
  DrawPortProcs& port = *context->drawPort;
  const ColorRecord& black = ModuleHostGlobals->defaultColor;
  port.SetPortPen(kInkSolid, &black, nullptr);
  port.SetPenSize(kFixedOne, kFixedOne);
  port.DrawRect(kVerbFrame, &frame);
  const FixedPoint topLeft{frame.top, frame.left}, bottomRight{frame.bottom, frame.right};
  const FixedPoint topRight{frame.top, frame.right}, bottomLeft{frame.bottom, frame.left};
  port.DrawLine(&topLeft, &bottomRight);
  port.DrawLine(&topRight, &bottomLeft);
  const std::string caption = Caption(*CheckEpsfObject(record.object));
  if (!caption.empty()) {
    constexpr int32_t kCaptionSize = 10;
    port.SetPortFill(kInkSolid, &black, nullptr);
    port.SetTextSize(IntToFixed(kCaptionSize));
    port.SetPenLocation(frame.left + IntToFixed(3), frame.top + IntToFixed(kCaptionSize + 2));
    port.DrawTextRun(context->drawState, 0, 0, caption.data(), int32_t(caption.size()), 0, 0, kPathFill);
  }
  return 0;
}

}  // namespace lm::postframe
