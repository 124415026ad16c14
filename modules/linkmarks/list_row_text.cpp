#include "list_row_text.h"

#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {

void DrawRowTexts(const ListRowDrawRecord& record, bool selected,
                  const std::vector<std::pair<int16_t, std::string>>& texts) {
  auto* dc = static_cast<platform::HDC>(record.target);
  const platform::RECT cell{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  const platform::HBRUSH fill = platform::CreateSolidBrush(selected ? 0x00C08040 : 0x00FFFFFF);
  platform::FillRect(dc, &cell, fill);
  platform::DeleteObject(platform::HGDIOBJ(fill));
  const platform::HGDIOBJ before = platform::SelectObject(dc, platform::HGDIOBJ(Host().GetUIFont()));
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SetTextColor(dc, selected ? 0x00FFFFFF : 0x00000000);
  for (const auto& [left, text] : texts) {
    platform::RECT place{record.rect.left + left, record.rect.top + 1, record.rect.right - 2, record.rect.bottom - 1};
    platform::DrawTextA(dc, text.c_str(), int(text.size()), &place, platform::DT_SINGLELINE);
  }
  if (before != nullptr) platform::SelectObject(dc, before);
}

}  // namespace lm::linkmarks
