#include "psd_state.h"

#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr char kProgressName[] = "QZ Progress Suite";

}  // namespace

ModuleState& State() {
  static ModuleState state;
  return state;
}

ExportSettings& Settings() {
  static ExportSettings settings;
  return settings;
}

std::string TextWithName(int32_t stringId, const char* name) {
  std::string text = ToolString().FromResource(stringId).Text();
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

ProgressScope::ProgressScope(const char* text) {
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* table = nullptr;
  status_ = broker == nullptr ? int16_t(-1) : int16_t(broker->AcquireSuite(kProgressName, 1, &table));
  if (status_ != 0) return;
  suite_ = static_cast<ProgressSuite*>(table);
  suite_->SetText(text);
  suite_->Begin();
}

ProgressScope::~ProgressScope() {
  if (suite_ == nullptr) return;
  suite_->End();
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  if (broker != nullptr) broker->ReleaseSuite(kProgressName, 1);
}

}  // namespace lm::photolayers
