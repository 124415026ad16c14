#include "sharing/share_cells.h"

#include <cstring>
#include <string>

#include "macros_ids.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/image_data_messages.h"
#include "sharing/share_ids.h"
#include "sharing/share_preview_limits.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_texts.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HBRUSH;
using platform::HDC;
using platform::RECT;

// Room under the picture for the two lines of text.
constexpr int32_t kTextRoom = 28;
constexpr int32_t kLineHeight = 13;
constexpr platform::UINT kCentredLine = 0x21;  // DT_CENTER | DT_SINGLELINE
// The preview of a file nobody rendered yet, and a locked folder's mark.
constexpr int32_t kLockMarkSize = 20;

// The raster module draws preview images; looked up once.
int16_t RasterTool() {
  static int16_t tool = -2;
  if (tool == -2) tool = Host().FindToolByCode(FourCC("gear"));
  return tool;
}

RECT PixelRect(const FixedRect& cell) {
  return RECT{FixedRound(cell.left), FixedRound(cell.top), FixedRound(cell.right), FixedRound(cell.bottom)};
}

// The cell's double frame; answers its picture area.
RECT DrawFrame(HDC dc, RECT cell) {
  HBRUSH back = platform::CreateSolidBrush(platform::RGB(255, 255, 255));
  platform::FillRect(dc, &cell, back);
  platform::DeleteObject(back);
  HBRUSH pen = static_cast<HBRUSH>(platform::GetStockObject(platform::BLACK_BRUSH));
  platform::FrameRect(dc, &cell, pen);
  platform::InflateRect(&cell, -1, -1);
  platform::FrameRect(dc, &cell, pen);
  platform::InflateRect(&cell, -1, -1);
  return RECT{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - kTextRoom};
}

void DrawLines(HDC dc, const RECT& cell, const std::string& name, const std::string& second) {
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SetTextColor(dc, platform::RGB(0, 0, 0));
  platform::HGDIOBJ old = platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  RECT line{cell.left + 1, cell.bottom - 2 * kLineHeight, cell.right - 1, cell.bottom - kLineHeight};
  platform::DrawTextA(dc, name.c_str(), -1, &line, kCentredLine);
  if (!second.empty()) {
    line = RECT{cell.left + 1, cell.bottom - kLineHeight, cell.right - 1, cell.bottom};
    platform::DrawTextA(dc, second.c_str(), -1, &line, kCentredLine);
  }
  platform::SelectObject(dc, old);
}

void DrawBitmap(HDC dc, const RECT& area, uint32_t bitmap) {
  palettekit::DrawBitmapResourceInRect(dc, &area, ModuleInstance, bitmap, platform::SRCCOPY);
}

// A folder, with the application's lock over its corner when it is private.
void DrawFolder(HDC dc, const RECT& area, bool locked) {
  DrawBitmap(dc, area, kBitmapFolder);
  if (!locked) return;
  const RECT mark{area.left, area.top, area.left + kLockMarkSize, area.top + kLockMarkSize};
  HBRUSH red = platform::CreateSolidBrush(platform::RGB(200, 40, 40));
  platform::FrameRect(dc, &mark, red);
  platform::DeleteObject(red);
}

std::string FileNamePart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

void DrawPreviewImage(void* target, const uint8_t* payload, uint32_t size, const RECT& area) {
  // Three words, the data's length, its kind, then the data.
  if (payload == nullptr || size < 20) return;
  ByteReader in(payload, size, kNative);
  in.Skip(12);
  const uint32_t length = in.U32();
  const uint32_t kind = in.U32();
  HDC dc = static_cast<HDC>(target);
  if (kind != 0) {
    DrawBitmap(dc, area, kind == uint32_t(kPreviewNotLoaded) ? kBitmapTornPortrait : kBitmapUnplugged);
    return;
  }
  if (length == 0 || length > size - 20) return;
  // A preview beyond the limits, or of no kind known here, never reaches a decoder.
  if (!PreviewWithinLimits({payload + 20, length})) {
    DrawBitmap(dc, area, kBitmapUnplugged);
    return;
  }
  const int16_t tool = RasterTool();
  if (tool < 0) return;
  DrawImageDataRequest request{};
  request.data = payload + 20;
  request.target = target;
  request.rect = Rect16{int16_t(area.top), int16_t(area.left), int16_t(area.bottom), int16_t(area.right)};
  request.length = length;
  Host().SendToolMessage(tool, 0, TM_DRAW_IMAGE_DATA, &request);
}

void DrawSearchCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row) {
  HDC dc = static_cast<HDC>(target);
  const RECT box = PixelRect(cell);
  const RECT area = DrawFrame(dc, box);
  std::string name = Text(kStrUnknown).Text();
  std::string size;
  if (std::optional<RowEntry> entry = FindRowEntry(pane, kSearchGrid, row, kTagSearchResult)) {
    if (std::optional<SearchResultEntry> result = ReadSearchResult(entry->payload)) {
      name = result->name.substr(0, 29);
      size = FormatSize(result->size);
    }
  }
  if (std::optional<RowEntry> preview = FindRowEntry(pane, kSearchGrid, row, kTagSearchPreview)) {
    DrawPreviewImage(target, preview->payload.data(), uint32_t(preview->payload.size()), area);
  } else {
    DrawBitmap(dc, area, kBitmapNoPreview);
  }
  DrawLines(dc, box, CellName(name), size);
}

void DrawSharedCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row) {
  HDC dc = static_cast<HDC>(target);
  const RECT box = PixelRect(cell);
  const RECT area = DrawFrame(dc, box);
  std::optional<RowEntry> entry = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry);
  std::optional<SharedEntry> shared = entry ? ReadSharedEntry(entry->payload) : std::nullopt;
  if (!shared) {
    if (row == 1) {
      DrawBitmap(dc, area, kBitmapFolderUp);
      DrawLines(dc, box, "..", "");
    }
    return;
  }
  if (shared->kind == 0) {
    DrawFolder(dc, area, shared->privateFlag != 0);
    DrawLines(dc, box, CellName(FileNamePart(shared->path)), "");
  } else {
    DrawBitmap(dc, area, kBitmapNoPreview);
    DrawLines(dc, box, CellName(FileNamePart(shared->path)), FormatSize(shared->size));
  }
}

void DrawFriendCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row) {
  std::optional<RowEntry> record = FindRowEntry(pane, kFriendsGrid, row, kTagFriendRecord);
  if (!record || record->payload.size() < 3 * 256) {
    DrawRemoteFileCell(pane, target, cell, row);
    return;
  }
  HDC dc = static_cast<HDC>(target);
  const RECT box = PixelRect(cell);
  const RECT area = DrawFrame(dc, box);
  // The record's first fields: the id, the name and the nick name, 256 bytes each.
  auto field = [&](size_t index) {
    const char* text = reinterpret_cast<const char*>(record->payload.data()) + index * 256;
    return std::string(text, strnlen(text, 256));
  };
  std::string text = field(2);
  if (text.empty()) text = field(1);
  if (text.empty()) text = field(0);
  uint32_t online = 0;
  if (std::optional<RowEntry> flag = FindRowEntry(pane, kFriendsGrid, row, kTagFriendOnline);
      flag && flag->payload.size() >= sizeof online) {
    std::memcpy(&online, flag->payload.data(), sizeof online);
  }
  DrawBitmap(dc, area, online != 0 ? kBitmapFolder : kBitmapFolderOffline);
  DrawLines(dc, box, CellName(text), "");
}

void DrawRemoteFileCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row) {
  HDC dc = static_cast<HDC>(target);
  const RECT box = PixelRect(cell);
  const RECT area = DrawFrame(dc, box);
  std::optional<RowEntry> entry = FindRowEntry(pane, kFriendsGrid, row, kTagFriendEntry);
  std::optional<FriendEntry> file = entry ? ReadFriendEntry(entry->payload) : std::nullopt;
  if (!file) {
    if (row == 1) {
      DrawBitmap(dc, area, kBitmapFolderUp);
      DrawLines(dc, box, "..", "");
    }
    return;
  }
  if (std::optional<RowEntry> preview = FindRowEntry(pane, kFriendsGrid, row, kTagFriendPreview)) {
    DrawPreviewImage(target, preview->payload.data(), uint32_t(preview->payload.size()), area);
  } else if (file->kind == 0) {
    DrawFolder(dc, area, file->locked != 0);
  } else {
    DrawBitmap(dc, area, kBitmapNoPreview);
  }
  DrawLines(dc, box, CellName(FileNamePart(file->name)), file->kind != 0 ? FormatSize(file->size) : "");
}

}  // namespace lm::macros
