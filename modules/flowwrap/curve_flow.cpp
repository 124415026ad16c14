#include "curve_flow.h"

#include <cstring>

#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

using CurveFlow = HeldSuite<CurveFlowSuite>;

}  // namespace

bool IsCurveTextObject(ObjectRef object) {
  return Host().GetObjectKind(object) == kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kCurveTextOwner;
}

bool CurveChainLinksOf(ObjectRef object, TextLinkData* links) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->GetChainLinks == nullptr) return false;
  CurveChainLinks chain{};
  if ((suite->GetChainLinks(object, &chain) & 0xFFFF) == 0) return false;
  static_assert(sizeof chain == sizeof *links);
  std::memcpy(links, &chain, sizeof chain);
  return true;
}

bool ResolveCurveText(ObjectRef* object) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  return suite && suite->ResolveCurveText != nullptr && (suite->ResolveCurveText(object) & 0xFFFF) != 0;
}

bool RebuildCurveChildren(ObjectRef first, ObjectRef second) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->RebuildChildren == nullptr) return false;
  suite->RebuildChildren(first, second);
  return true;
}

bool RelayoutCurveChain(ObjectRef object) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->Relayout == nullptr) return false;
  suite->Relayout(object);
  return true;
}

}  // namespace lm::flowwrap
