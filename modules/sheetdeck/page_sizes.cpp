#include "page_sizes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/resources.h"
#include "sdk/byte_order.h"
#include "sdk/document_settings.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr double kPointsPerCentimeter = 28.34645669;
constexpr int32_t kLabelChars = 200;

// The resource's bytes, empty when there is none.
std::vector<uint8_t> ResourceBytes(uint32_t id, const char* type) {
  const auto* found = platform::FindResourceA(ModuleInstance, id, type);
  if (found == nullptr) return {};
  const auto* bytes =
      static_cast<const uint8_t*>(platform::LockResource(platform::LoadResource(ModuleInstance, found)));
  if (bytes == nullptr) return {};
  return {bytes, bytes + platform::SizeofResource(ModuleInstance, found)};
}

uint16_t NameCount(const std::vector<uint8_t>& bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

// The entries a label goes on: all but the last two, and only as far as the
// table has sizes.
int32_t LabelledEntries(MenuHandle menu, const std::vector<SheetSize>& table) {
  const int32_t entries = Host().CountMenuItems(menu) - 2;
  return entries < int32_t(table.size()) ? entries : int32_t(table.size());
}

}  // namespace

int32_t LoadSizeTable(std::vector<SheetSize>* table, int32_t documentType) {
  table->clear();
  if (documentType < 1 || documentType > 3) return -1;
  const std::vector<uint8_t> bytes = ResourceBytes(kSizeListBase + uint32_t(documentType), "PAGESIZES");
  // Whole before use: the count must say exactly what the resource holds.
  if (bytes.size() < 2 || bytes.size() != 2 + size_t(NameCount(bytes)) * 4) return -1;
  for (size_t at = 2; at < bytes.size(); at += 4)
    table->push_back({int16_t(LoadLE16(&bytes[at])), int16_t(LoadLE16(&bytes[at + 2]))});
  return 0;
}

int32_t ReadResourceNames(uint32_t id, const char* type, std::vector<std::string>* names) {
  names->clear();
  const std::vector<uint8_t> bytes = ResourceBytes(id, type);
  if (bytes.empty()) return 0;
  if (bytes.size() < 2) return -1;
  std::vector<std::string> read;
  size_t at = 2;
  for (uint16_t n = 0; n < NameCount(bytes); ++n) {
    if (at >= bytes.size()) return -1;
    const void* end = std::memchr(&bytes[at], 0, bytes.size() - at);
    if (end == nullptr) return -1;
    const size_t length = size_t(static_cast<const uint8_t*>(end) - &bytes[at]);
    read.emplace_back(reinterpret_cast<const char*>(&bytes[at]), length);
    at += length + 1;
  }
  if (at != bytes.size()) return -1;
  *names = std::move(read);
  return 0;
}

int32_t AppendResourceNames(MenuHandle menu, uint32_t id, const char* type, const std::vector<uint32_t>& commands) {
  std::vector<std::string> names;
  if (ReadResourceNames(id, type, &names) != 0) return -1;
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t command = i < commands.size() ? int32_t(commands[i]) : 0;
    MenuHandle item = Host().NewMenuItem(names[i].c_str(), 0, command);
    if (item == nullptr || Host().InsertItemIntoMenu(menu, item, 0) == 0) return kResultOutOfMemory;
  }
  return 0;
}

uint32_t LabelUnitsForPosition(int32_t position) {
  if (position <= 1) return kSetupInches;
  return position <= 4 ? uint32_t(position) : kSetupPoints;
}

void SetSizeMenuLabels(MenuHandle menu, const std::vector<SheetSize>& table, uint32_t unit) {
  const int32_t entries = LabelledEntries(menu, table);
  for (int32_t i = 1; i <= entries; ++i) {
    MenuHandle item = Host().GetMenuItem(menu, i);
    char name[kLabelChars + 1] = {};
    Host().GetMenuItemText(item, name, sizeof name);
    const SheetSize& size = table[size_t(i - 1)];
    char label[kLabelChars + 64];
    if (unit == kSetupPoints) {
      std::snprintf(label, sizeof label, "%s (%d X %d)", name, int(size.width), int(size.height));
    } else {
      const double per = PointsPerUnit(unit);
      std::snprintf(label, sizeof label, "%s (%.1f X %.1f)", name, size.width / per, size.height / per);
    }
    Host().SetMenuItemText(item, label);
  }
}

void StripSizeMenuLabels(MenuHandle menu, const std::vector<SheetSize>& table) {
  const int32_t entries = LabelledEntries(menu, table);
  for (int32_t i = 1; i <= entries; ++i) {
    MenuHandle item = Host().GetMenuItem(menu, i);
    char text[kLabelChars + 64] = {};
    Host().GetMenuItemText(item, text, sizeof text);
    if (char* cut = std::strstr(text, " (")) {
      *cut = '\0';
      Host().SetMenuItemText(item, text);
    }
  }
}

double PointsPerUnit(uint32_t unit) {
  switch (unit) {
    case kSetupInches: return 72.0;
    case kSetupCentimeters: return kPointsPerCentimeter;
    case kSetupPicas: return 12.0;
    case kSetupPixels: return Host().GetScreenResolution() == 72 ? 1.0 : 0.75;
    default: return 1.0;
  }
}

double UnitFactor(uint32_t unit, int32_t documentType, bool vertical) {
  if (unit >= kSetupInches && unit <= kSetupPixels) return PointsPerUnit(unit);
  if (unit == kSetupPrinterPages && documentType == kLayoutSheets) {
    FixedRect page{};
    if (Host().GetPrinterPageRect(&page) == 0) {
      const double length = FixedToDouble(vertical ? page.bottom - page.top : page.right - page.left);
      if (length > 0) return length;
    }
    return 1.0;
  }
  if (unit != kSetupPrinterPages && unit != kSetupRulerUnits) return 1.0;
  // The ruler's step: its unit length over its subdivisions.
  DocumentSettings settings{};
  if (Services().document->GetDocumentSettings(&settings) != 0 || settings.rulerSubdivisions <= 0 ||
      settings.rulerUnitLength <= 0)
    return 1.0;
  return FixedToDouble(settings.rulerUnitLength) / settings.rulerSubdivisions;
}

double MaxFieldValue(uint32_t unit, int32_t documentType, bool vertical) {
  const double most = 32767.0 / UnitFactor(unit, documentType, vertical);
  return std::floor(most);
}

}  // namespace lm::sheetdeck
