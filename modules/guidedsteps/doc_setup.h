// The Document Setup wizard: its settings record (kept in the wizard's
// preference block), the answers that change it, the values it presets and
// the setup of the current document it makes at Finish.
#pragma once

#include <cstdint>
#include <string_view>

#include "sdk/wizard_records.h"
#include "wizard.h"

namespace lm::guidedsteps {

struct DocumentSetupSettings {
  int32_t margins[4];  // Fixed top, left, bottom, right: worked out at Finish
  double marginSize = 1.0;
  int32_t kind = 1;       // 1 sheets, 2 pages, 3 slides, 5 slides of the second kind
  int32_t pageWidth = 0;  // Fixed points, worked out at Finish
  int32_t pageHeight = 0;
  int32_t reserved36 = 0;
  double width = 612;  // in page units
  double height = 792;
  int16_t pageUnits = 6;
  int16_t marginUnits = 1;
  int32_t pageSource = 1;  // 1 a standard size, 2 the host's default page, 4 a custom size
  int16_t facingPages = 0;
  int16_t pageCount = 1;
  int16_t layerCount = 1;
  int16_t slideCount = 1;
  int16_t columnCount = 1;
  int16_t columnSpaceUnits = 1;
  int32_t reserved76 = 0;
  double columnSpace = 0.25;
  double drawingScale = 1.0;
  int16_t snapUnits = 1;
  int16_t measurements = 1;
  int32_t reserved100 = 0;
  double snapGap = 0.5;
  uint8_t snapOn = 0;
  uint8_t reserved113 = 0;
  int16_t transitionStyle = 1;
  uint8_t transitionsOn = 0;
  uint8_t customPageOption = 0;
  uint8_t drawingScaleOn = 0;
  uint8_t reserved119 = 0;
  int32_t headerFont = 1;
  int32_t footerFont = 1;
  HeaderFooterRecord headerFooter{};
};
static_assert(sizeof(DocumentSetupSettings) == kDocSetupSettingsSize);

// The settings of a fresh run.
DocumentSetupSettings DefaultDocumentSetup();

// Points per unit of a unit code.
double UnitFactor(int32_t unit);
// The standard page size of a `pageSize` answer, false outside 1..17.
bool StandardPageSize(int32_t value, double& width, double& height);

void ApplyDocSetupAnswer(DocumentSetupSettings& settings, const WizardAnswer& answer);
bool GetDocSetupPreset(const DocumentSetupSettings& settings, std::string_view name, int16_t& value, char* text,
                       size_t size);
// 1 when the document was set up, 0 at the first host step that failed.
int32_t FinishDocSetup(DocumentSetupSettings& settings);

}  // namespace lm::guidedsteps
