#include "suite_table.h"

#include <type_traits>

#include "shell/module_globals.h"

namespace lm::import {
namespace {

constexpr int32_t kSuiteVersion = 1;

struct SuiteSlot {
  const char* name;
  uint32_t bit;
  bool (*held)(const CSuite&);
  void (*set)(CSuite&, void*);
};

template <auto Member>
constexpr SuiteSlot Slot(const char* name, uint32_t bit) {
  return {name, bit, [](const CSuite& suites) { return suites.*Member != nullptr; },
          [](CSuite& suites, void* table) {
            suites.*Member = static_cast<std::remove_reference_t<decltype(suites.*Member)>>(table);
          }};
}

// In table order; the broker's own field is not a suite.
constexpr SuiteSlot kSlots[] = {
    Slot<&CSuite::object>("QZX LM Object Suite", kSuiteObject),
    Slot<&CSuite::paintObject>(kPaintObjectSuiteName, kSuitePaintObject),
    Slot<&CSuite::channel>("QZX Channel Suite", kSuiteChannel),
    Slot<&CSuite::imageDoc>("ImageDoc Suite", kSuiteImageDoc),
    Slot<&CSuite::objectAttribute>("QZX LM ObjectAttribute Suite", kSuiteObjectAttribute),
    Slot<&CSuite::group>("QZX LM Group Suite", kSuiteGroup),
    Slot<&CSuite::gradient>(kGradientSuiteName, kSuiteGradient),
    Slot<&CSuite::page>("QZX LM Page Suite", kSuitePage),
    Slot<&CSuite::document>("QZX LM Document Suite", kSuiteDocument),
    Slot<&CSuite::status>("QZX LM Status Suite", kSuiteStatus),
    Slot<&CSuite::undo>("QZ Undo Suite", kSuiteUndo),
    Slot<&CSuite::selection>("QZX LM Selection Suite", kSuiteSelection),
    Slot<&CSuite::viewDraw>("QZX LM View Draw Suite", kSuiteViewDraw),
    Slot<&CSuite::fileSystem>(kFileSystemSuiteName, kSuiteFileSystem),
    Slot<&CSuite::paintProxy>(kPaintProxySuiteName, kSuitePaintProxy),
    Slot<&CSuite::objectTransparency>(kObjectTransparencySuiteName, kSuiteObjectTransparency),
    Slot<&CSuite::guide>("QZX LM Guide Suite", kSuiteGuide),
};

}  // namespace

bool CSuite::AcquireSuites(uint32_t mask) {
  if (broker == nullptr) Host().GetSuiteBroker(&broker);
  if (broker == nullptr) {
    ReleaseSuites(kAllSuites);
    return false;
  }
  for (const SuiteSlot& slot : kSlots) {
    if ((mask & slot.bit) == 0 || slot.held(*this)) continue;
    void* table = nullptr;
    broker->AcquireSuite(slot.name, kSuiteVersion, &table);
    slot.set(*this, table);
  }
  return true;
}

void CSuite::ReleaseSuites(uint32_t mask) {
  for (const SuiteSlot& slot : kSlots) {
    if ((mask & slot.bit) == 0 || !slot.held(*this)) continue;
    if (broker != nullptr) broker->ReleaseSuite(slot.name, kSuiteVersion);
    slot.set(*this, nullptr);
  }
}

CSuite& Suites() {
  static CSuite suites;
  return suites;
}

int32_t CToolGate::FindTool(uint32_t toolCode) const { return int32_t(Host().FindToolByCode(toolCode)); }

int32_t CToolGate::Send(uint32_t toolCode, uint32_t message, void* data) const {
  return SendWithData(toolCode, 0, message, data);
}

int32_t CToolGate::SendWithData(uint32_t toolCode, int32_t selector, uint32_t message, void* data) const {
  const int32_t id = FindTool(toolCode);
  if (id < 0) return id;
  return Host().SendToolMessage(int16_t(id), selector, message, data);
}

}  // namespace lm::import
