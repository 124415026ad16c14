// A document's rulers, grid, guides and page setups (DocumentSettings): the
// DocumentService pair, ApplyPageSetup, the document file's "settings"
// section, and the "QZX LMDocInternals Suite" that converters report to.
//
//   "settings": {"rulerUnitLength": 72, "rulerSubdivisions": 8, ..., "guides": [64 numbers],
//                "unitName": "inch", "unitText": "in", "pageSetupIndex": 0,
//                "currentPageSetup": {"rect": [t, l, b, r], "values": [4 numbers], "extra": base64},
//                "pageSetups": [6 of them]}
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document_file_values.h"
#include "document_ops.h"
#include "document_services.h"
#include "host/broker.h"
#include "host/converted_records.h"
#include "host/document_file_codecs.h"
#include "host/host.h"
#include "host/text.h"
#include "sdk/services/doc_internals_suite.h"
#include "sdk/services/document_service.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

using docfile::json;

Document* SettingsCurrent() { return Docs().current(); }

int32_t ApplyPageSetup(const PageSetupRecord* setup, int32_t apply) {
  Document* document = SettingsCurrent();
  if (document == nullptr || setup == nullptr || !ModuleBlockHolds(setup, sizeof *setup)) return kResultRefused;
  document->settings.currentPageSetup = *setup;
  // The setup's second value is the page's base unit: one ruler step.
  if (setup->values[1] > 0) document->settings.rulerUnitLength = setup->values[1];
  if (apply != 0) document->changed = true;
  return kResultOk;
}

int32_t NoteConversion(int32_t call, int32_t format, int32_t word) {
  Document* document = SettingsCurrent();
  if (document == nullptr) return kResultRefused;
  document->conversionNotes.push_back({call, format, word});
  // A document converted from a version 3 file: its gradient fills and
  // stroke effects are brought to their owners' current layouts, once.
  if (call == 1 && format == kVersion3DocumentFormat) UpgradeConvertedRecords(CurrentHost(), *document, format);
  return kResultOk;
}
int32_t NoteConvertedFormat(int32_t format, int32_t word) { return NoteConversion(1, format, word); }
int32_t NoteConvertedFormatContext(int32_t format, int32_t word) { return NoteConversion(2, format, word); }

DocInternalsSuite gDocInternals{&NoteConvertedFormat, &NoteConvertedFormatContext};

// --- the file's section

json SetupJson(const PageSetupRecord& setup) {
  json values = json::array();
  for (Fixed value : setup.values) values.push_back(docfile::FixedJson(value));
  json out{{"rect", json::array({setup.rect[0], setup.rect[1], setup.rect[2], setup.rect[3]})},
           {"values", std::move(values)}};
  if (!docfile::AllZero(setup.extra, sizeof setup.extra))
    out["extra"] = docfile::EncodeBase64(setup.extra, sizeof setup.extra);
  return out;
}

PageSetupRecord ReadSetup(const json& value, const std::string& path) {
  docfile::Object(value, path, {"rect", "values", "extra"});
  PageSetupRecord setup{};
  const json& rect = docfile::Array(docfile::Required(value, path, "rect"), path + "/rect", 4);
  for (size_t i = 0; i < 4; ++i)
    setup.rect[i] = int16_t(docfile::Integer(rect[i], path + "/rect/" + std::to_string(i), INT16_MIN, INT16_MAX));
  const json& values = docfile::Array(docfile::Required(value, path, "values"), path + "/values", 4);
  for (size_t i = 0; i < 4; ++i)
    setup.values[i] = docfile::FixedValue(values[i], path + "/values/" + std::to_string(i));
  if (const json* extra = docfile::Optional(value, "extra")) {
    const std::vector<std::byte> bytes = docfile::Bytes(*extra, path + "/extra");
    if (bytes.size() != sizeof setup.extra) docfile::Fail(path + "/extra", "a page setup keeps 20 bytes");
    std::memcpy(setup.extra, bytes.data(), sizeof setup.extra);
  }
  return setup;
}

json SettingsJson(const DocumentSettings& s) {
  json guides = json::array();
  for (Fixed guide : s.guides) guides.push_back(docfile::FixedJson(guide));
  json setups = json::array();
  for (const PageSetupRecord& setup : s.pageSetups) setups.push_back(SetupJson(setup));
  const uint8_t unitLength = std::min<uint8_t>(s.unitText[0], sizeof s.unitText - 1);
  return json{{"rulerUnitLength", docfile::FixedJson(s.rulerUnitLength)},
              {"rulerSubdivisions", s.rulerSubdivisions},
              {"angleMode", s.angleMode},
              {"gridSpacing", s.gridSpacing},
              {"gridFactor", s.gridFactor},
              {"gridSnap", s.gridSnap},
              {"gridSetting", s.gridSetting},
              {"setting23", s.setting23},
              {"setting24", s.setting24},
              {"setting25", s.setting25},
              {"setting30", s.setting30},
              {"gridFlags", s.gridFlags},
              {"setting2038", s.setting2038},
              {"guidesFlagA", s.guidesFlagA},
              {"guidesFlagB", s.guidesFlagB},
              {"guides", std::move(guides)},
              {"unitName", HostCharsToUtf8(std::string(s.unitName, strnlen(s.unitName, sizeof s.unitName)))},
              {"unitText", HostCharsToUtf8(std::string(reinterpret_cast<const char*>(s.unitText + 1), unitLength))},
              {"pageSetupIndex", s.pageSetupIndex},
              {"currentPageSetup", SetupJson(s.currentPageSetup)},
              {"pageSetups", std::move(setups)}};
}

bool SaveSettings(Host&, const Document& document, json& section, std::string&) {
  const json written = SettingsJson(document.settings);
  if (written != SettingsJson(DocumentSettings{})) section = written;
  return true;
}

bool LoadSettings(Host&, const json& value, Document& document, std::string&) {
  const std::string path = "/settings";
  docfile::Object(value, path,
                  {"rulerUnitLength", "rulerSubdivisions", "angleMode",   "gridSpacing", "gridFactor", "gridSnap",
                   "gridSetting",     "setting23",         "setting24",   "setting25",   "setting30",  "gridFlags",
                   "setting2038",     "guidesFlagA",       "guidesFlagB", "guides",      "unitName",   "unitText",
                   "pageSetupIndex",  "currentPageSetup",  "pageSetups"});
  DocumentSettings s{};
  auto integer = [&](const char* key, int64_t low, int64_t high) -> int64_t {
    const json* member = docfile::Optional(value, key);
    return member != nullptr ? docfile::Integer(*member, path + "/" + key, low, high) : 0;
  };
  auto real = [&](const char* key) {
    const json* member = docfile::Optional(value, key);
    return member != nullptr ? docfile::Real(*member, path + "/" + key) : 0.0;
  };
  auto text = [&](const char* key, size_t max) {
    const json* member = docfile::Optional(value, key);
    std::string chars;
    if (member != nullptr && !HostCharsFromUtf8(docfile::TextValue(*member, path + "/" + key), chars))
      docfile::Fail(path + "/" + key, "not text the host's characters can hold");
    if (chars.size() > max) docfile::Fail(path + "/" + key, "at most " + std::to_string(max) + " characters");
    return chars;
  };
  if (const json* unit = docfile::Optional(value, "rulerUnitLength"))
    s.rulerUnitLength = docfile::FixedValue(*unit, path + "/rulerUnitLength");
  s.rulerSubdivisions = int16_t(integer("rulerSubdivisions", INT16_MIN, INT16_MAX));
  s.angleMode = int16_t(integer("angleMode", INT16_MIN, INT16_MAX));
  s.gridSpacing = real("gridSpacing");
  s.gridFactor = real("gridFactor");
  s.gridSnap = real("gridSnap");
  s.gridSetting = uint8_t(integer("gridSetting", 0, 255));
  s.setting23 = uint8_t(integer("setting23", 0, 255));
  s.setting24 = uint8_t(integer("setting24", 0, 255));
  s.setting25 = uint8_t(integer("setting25", 0, 255));
  s.setting30 = int16_t(integer("setting30", INT16_MIN, INT16_MAX));
  s.gridFlags = int16_t(integer("gridFlags", INT16_MIN, INT16_MAX));
  s.setting2038 = int16_t(integer("setting2038", INT16_MIN, INT16_MAX));
  s.guidesFlagA = int16_t(integer("guidesFlagA", INT16_MIN, INT16_MAX));
  s.guidesFlagB = int16_t(integer("guidesFlagB", INT16_MIN, INT16_MAX));
  if (const json* guides = docfile::Optional(value, "guides")) {
    docfile::Array(*guides, path + "/guides", kDocumentGuideCount);
    for (size_t i = 0; i < size_t(kDocumentGuideCount); ++i)
      s.guides[i] = docfile::FixedValue((*guides)[i], path + "/guides/" + std::to_string(i));
  }
  const std::string name = text("unitName", sizeof s.unitName - 1);
  std::memcpy(s.unitName, name.data(), name.size());
  const std::string unit = text("unitText", sizeof s.unitText - 1);
  s.unitText[0] = uint8_t(unit.size());
  std::memcpy(s.unitText + 1, unit.data(), unit.size());
  s.pageSetupIndex = int16_t(integer("pageSetupIndex", 0, kPageSetupCount - 1));
  if (const json* setup = docfile::Optional(value, "currentPageSetup"))
    s.currentPageSetup = ReadSetup(*setup, path + "/currentPageSetup");
  if (const json* setups = docfile::Optional(value, "pageSetups")) {
    docfile::Array(*setups, path + "/pageSetups", kPageSetupCount);
    for (size_t i = 0; i < size_t(kPageSetupCount); ++i)
      s.pageSetups[i] = ReadSetup((*setups)[i], path + "/pageSetups/" + std::to_string(i));
  }
  document.settings = s;
  return true;
}

}  // namespace

int32_t GetDocumentSettings(DocumentSettings* settings) {
  Document* document = SettingsCurrent();
  if (document == nullptr || settings == nullptr) return kResultRefused;
  *settings = document->settings;
  return kResultOk;
}

int32_t SetDocumentSettings(const DocumentSettings* settings) {
  Document* document = SettingsCurrent();
  if (document == nullptr || settings == nullptr || !ModuleBlockHolds(settings, sizeof *settings))
    return kResultRefused;
  // What the file could not keep is refused.
  if (!std::isfinite(settings->gridSpacing) || !std::isfinite(settings->gridFactor) ||
      !std::isfinite(settings->gridSnap) || settings->pageSetupIndex < 0 || settings->pageSetupIndex >= kPageSetupCount)
    return kResultRefused;
  document->settings = *settings;
  // The texts stay terminated, whatever the caller left in their last byte.
  document->settings.unitName[sizeof document->settings.unitName - 1] = '\0';
  uint8_t* unitText = document->settings.unitText;
  unitText[0] = std::min<uint8_t>(unitText[0], sizeof document->settings.unitText - 1);
  document->changed = true;
  return kResultOk;
}

void InstallDocumentSettings(Host& host) {
  host.procs().ApplyPageSetup = &ApplyPageSetup;
  // The display is the views' (the document service's refresh).
  host.procs().UpdateDocumentDisplay = host.services().document->RefreshAllViews;
  RegisterDocumentSection("settings", DocumentSectionCodec{&SaveSettings, &LoadSettings});
  host.broker().PublishHostSuite(kDocInternalsSuiteName, kDocInternalsSuiteVersion, &gDocInternals,
                                 sizeof gDocInternals / sizeof(SuiteProc));
}

}  // namespace lm::host
