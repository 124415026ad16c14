#include "special_importers.h"

#include "sdk/fourcc.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr int32_t kSpecialOptionOn = -1;
constexpr int32_t kSpecialOptionOff = 0;

bool HostHasTool(const char (&code)[5]) { return CToolGate().FindTool(FourCC(code)) != -1; }

// Option 35 needs both tile-fill tools, option 56 either of them.
void SetTileFillOptions() {
  const bool texture = HostHasTool("TXUR");
  const bool vector = HostHasTool("vkfl");
  CImport::SetFilterOption(35, texture && vector ? kSpecialOptionOn : kSpecialOptionOff);
  CImport::SuppressOption56(!texture && !vector);
}

}  // namespace

CAIImport::CAIImport(bool lookAtTools) {
  if (lookAtTools) SetTileFillOptions();
  SuppressOption5(true);
}

CPDFImport::CPDFImport(bool askTools) {
  if (askTools) SetTileFillOptions();
  SuppressOption5(false);
}

CCdrCmxImport::CCdrCmxImport(bool lookAtTools) {
  if (lookAtTools) {
    SetFilterOption(35, kSpecialOptionOff);
    SetFilterOption(56, kSpecialOptionOff);
  }
  SuppressOption5(!HostHasTool("TexU"));
}

void CCdrCmxImport::AddText(char* bytes, int32_t count) {
  if (CPicture* p = picture()) {
    EdgeBundle edge;
    p->GetEdgeBundle(edge);
    edge.second = 1;
    p->SetEdgeAttribute(edge, kAttrAll, 0);
  }
  CGdsf::AddText(bytes, count);
}

}  // namespace lm::import
