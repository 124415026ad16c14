#include "default_importer.h"

#include <iterator>
#include <utility>

#include "filterkit/import_records.h"
#include "import_errors.h"
#include "import_ids.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

struct FilterOption {
  int32_t number;
  int32_t value;
};

// The options handed to every filter as the stream begins. Importers write
// the ones they care about as they are made; a value holds until a later
// importer writes it again. Option 76 has two entries and the later wins
// in the filter's array.
FilterOption filterOptions[] = {
    {0, 300}, {34, 0},  {35, 0},  {36, -1}, {31, 0},  {45, -1}, {4, -1},  {5, 0},   {44, 0},  {1, -1},  {2, -1},
    {3, 0},   {9, -1},  {10, -1}, {11, 0},  {12, 0},  {13, -1}, {14, -1}, {15, -1}, {16, -1}, {17, -1}, {18, 0},
    {19, 0},  {20, 0},  {21, 0},  {22, 0},  {23, -1}, {24, -1}, {27, 0},  {28, 0},  {29, -1}, {46, 0},  {25, -1},
    {26, -1}, {32, -1}, {41, -1}, {33, -1}, {37, -1}, {38, 3},  {39, 1},  {40, -1}, {42, 0},  {43, 0},  {48, 0},
    {50, 0},  {47, 19}, {49, 19}, {51, 0},  {52, 19}, {53, 0},  {54, -1}, {55, 0},  {56, 0},  {57, -1}, {58, -1},
    {59, -1}, {63, 0},  {64, 0},  {65, 0},  {66, 0},  {67, 0},  {68, 0},  {69, 0},  {70, 0},  {71, 0},  {72, 0},
    {73, 0},  {74, 0},  {75, -1}, {76, 0},  {76, 0},  {77, 0},  {78, 0},  {79, 0},  {80, 0},  {81, 0},  {82, 0},
    {83, 0},  {84, 0},  {85, -1}, {86, 0},  {87, 0},  {88, 0},  {89, 0},  {90, 0},  {91, 0},  {92, 0},  {93, 0},
    {94, 0},  {95, 0},  {96, 0},  {97, 0},  {98, -1},
};
static_assert(std::size(filterOptions) == 93);

constexpr int32_t kAlwaysOffOption = 47;
constexpr int32_t kDoubleByteOptions[] = {95, 96, 97};
constexpr int32_t kDoubleByteOptionValue = 0x40000101;

int32_t SwitchValue(bool suppress) { return suppress ? 0 : -1; }

}  // namespace

CImport::CImport() {
  RecordHandlerMap();
  GdpHandlerMap();
  SpareHandlerMap();
  AppDataHandlerMap();
  CheckToolsAndSuites();
  SuppressOption56(true);
  SetFilterOption(35, 0);
  SetFilterOption(3, 0);
}

CImport::~CImport() {
  if (lastRunResult == 14 && currentPicture != nullptr) {
    for (auto& [id, layer] : currentPicture->layerMap) layer->group.Release(true);
  }
}

int32_t CImport::Run(const filterkit::StatusRequest& request, const std::string& filterPath,
                     const std::string& filePath) {
  lastRunResult = CImpBase::Run(request, filterPath, filePath);
  return lastRunResult;
}

int32_t CImport::OnBeginStream(void* data) {
  if (data == nullptr) return 0;
  // The stream protocol is the filter kit's own, between this module and its importers.
  const auto& stream = *static_cast<const filterkit::StreamOptions*>(data);
  int32_t* options = stream.options;
  if (options == nullptr) return 0;
  // The filter's array is only as long as it says.
  const int32_t count = stream.optionCount;
  auto put = [&](int32_t number, int32_t value) {
    if (number >= 0 && number < count) options[number] = value;
  };
  for (const FilterOption& option : filterOptions) put(option.number, option.value);
  put(kAlwaysOffOption, 0);
  if (ModuleHostGlobals->doubleByteText != 0)
    for (int32_t number : kDoubleByteOptions) put(number, kDoubleByteOptionValue);
  return 0;
}

int32_t CImport::OnEndStream(void*) { return 0; }

void CImport::SetFilterOption(int32_t number, int32_t value) {
  for (FilterOption& option : filterOptions) {
    if (option.number == number) {
      option.value = value;
      return;
    }
  }
}

int32_t CImport::GetFilterOption(int32_t number) {
  for (const FilterOption& option : filterOptions)
    if (option.number == number) return option.value;
  return -1;
}

void CImport::SuppressTextPathOption(bool suppress) { SetFilterOption(44, SwitchValue(suppress)); }
void CImport::SuppressOption5(bool suppress) { SetFilterOption(5, SwitchValue(suppress)); }
void CImport::SuppressGradientOptions(bool suppress) {
  SetFilterOption(58, SwitchValue(suppress));
  SetFilterOption(59, SwitchValue(suppress));
}
void CImport::SuppressRasterOptions(bool suppress) {
  for (int32_t number : {25, 26, 32, 33, 41}) SetFilterOption(number, SwitchValue(suppress));
}
void CImport::SuppressOption56(bool suppress) { SetFilterOption(56, SwitchValue(suppress)); }
void CImport::ClearOption55() { SetFilterOption(55, 0); }

void CImport::CheckToolsAndSuites() {
  const CToolGate gate;
  SuppressTextPathOption(gate.FindTool(FourCC("LmTe")) == -1);
  SuppressOption5(true);
  SuppressGradientOptions(gate.FindTool(FourCC("ObFl")) == -1);
  ClearOption55();
  const CSuite& suites = Suites();
  if (suites.object == nullptr || suites.objectAttribute == nullptr || suites.group == nullptr ||
      suites.page == nullptr || suites.document == nullptr)
    throw CToolErrException(-1, kMessageNoMemory);
  if (suites.paintObject == nullptr || suites.channel == nullptr || suites.imageDoc == nullptr)
    SuppressRasterOptions(true);
  if (suites.gradient == nullptr) SuppressGradientOptions(true);
}

int32_t PointListEntryCount(const PointList& list) {
  if (list.empty()) return 0;
  return int32_t(Host().GetBlockSize(list.block()) / sizeof(FixedPoint));
}

void CImport::SimplifyPoints(PointList& list, double tolerance, double minimumStep) {
  if (list.empty()) return;
  HostProcs& host = Host();
  const uint32_t size = host.GetBlockSize(list.block());
  MemBlock copy = nullptr;
  if (host.NewMemBlock(&copy, size) != 0 || copy == nullptr) throw LmBadAllocException();
  host.MoveBytes(list.block(), copy, size);
  if (host.SimplifyPointList(&copy, 1, -1, tolerance, minimumStep) == 0)
    list = PointList(copy);
  else
    host.FreeMemBlock(copy);
}

void CImport::CloseArcPoints(PointList& list, int32_t closeType, const FixedPoint& centre) {
  if (closeType != 0 && closeType != 1) return;
  const int32_t n = list.count();
  if (n <= 0) return;
  const FixedPoint last = list.back(), first = list.front();
  if (closeType == 0) {
    list.Reserve(int64_t(PointListEntryCount(list)) + 8);
    const FixedPoint tail[8] = {last, last, centre, centre, centre, centre, first, first};
    list.Append(tail, 8);
  } else {
    list.Reserve(int64_t(PointListEntryCount(list)) + 4);
    const FixedPoint tail[4] = {last, last, first, first};
    list.Append(tail, 4);
  }
}

}  // namespace lm::import
