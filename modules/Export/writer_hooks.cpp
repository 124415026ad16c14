// The writer's replacements of the host's drawing procedures for the page
// pass: every one is the gate's, stored through the gate's restore list.
#include "checks.h"
#include "format_table.h"
#include "gate.h"
#include "insofilt.h"
#include "shell/module_globals.h"

namespace lm::exporter {

int32_t CExInsoFilt::InstallHooks(exportkit::RestoreList* pool) {
  HostContext* context = ModuleHostGlobals != nullptr ? ModuleHostGlobals->hostContext : nullptr;
  EXPORT_CHECK(ModuleHostGlobals != nullptr, "CG");
  EXPORT_CHECK(context != nullptr, "CG->fLMRef");
  EXPORT_CHECK(context == nullptr || context->drawPort != nullptr, "gCurrentProcs");
  EXPORT_CHECK(context == nullptr || context->viewProcs != nullptr, "gUtilProcs");
  EXPORT_CHECK(pool != nullptr, "pPool");
  m_pFunctionPool = pool;
  if (pool == nullptr || context == nullptr || context->drawPort == nullptr || context->viewProcs == nullptr) return 1;

  DrawPortProcs& port = *context->drawPort;
  ViewProcs& view = *context->viewProcs;
  pool->Hook<&LumaroGate::FPLowDrawBezier>(&port.DrawCurvePath);
  pool->Hook<&LumaroGate::FPLowDrawPolygon>(&port.DrawPolyPath);
  pool->Hook<&LumaroGate::FPDrawBezier>(&port.DrawBezierPaths);
  pool->Hook<&LumaroGate::FPDrawPolygon>(&port.DrawPolygonPaths);
  pool->Hook<&LumaroGate::QueryPortOption>(&port.StateQuery);
  pool->Hook<&LumaroGate::SavePortState>(&port.SavePortState);
  pool->Hook<&LumaroGate::MarkPortState>(&port.ClipPortState);
  pool->Hook<&LumaroGate::RestorePortState>(&port.RestorePortState);
  pool->Hook<&LumaroGate::DrawPixelMapAt>(&port.DrawPixmap);
  pool->Hook<&LumaroGate::NeedsHostRenderingProc>(&port.QueryDrawing);
  pool->Hook<&LumaroGate::DrawTextLine>(&port.DrawTextRun);
  pool->Hook<&LumaroGate::TextSetup>(&port.TextSetup);
  pool->Hook<&LumaroGate::SetTextStyle>(&port.SetTextRunStyle);
  pool->Hook<&LumaroGate::DrawTextBlock>(&port.DrawTextLine);
  pool->Hook<&LumaroGate::EndTextObject>(&port.EndTextObject);
  pool->Hook<&LumaroGate::BeginTextObject>(&port.BeginTextObject);
  pool->Hook<&LumaroGate::EnterContainer>(&view.EnterContainer);
  pool->Hook<&LumaroGate::LeaveContainer>(&view.LeaveContainer);
  pool->Hook<&LumaroGate::BeginObjectDraw>(&view.BeginObjectDraw);
  pool->Hook<&LumaroGate::EndObjectDraw>(&view.EndObjectDraw);
  pool->Hook<&LumaroGate::DrawLine>(&port.DrawLine);
  pool->Hook<&LumaroGate::DrawRect>(&port.DrawRect);
  // The Illustrator filter draws ovals better from the host's own curves.
  if (fileRecord == nullptr || int32_t(fileRecord->formatRow) != kFormatIllustrator)
    pool->Hook<&LumaroGate::DrawOval>(&port.DrawOval);
  pool->Hook<&LumaroGate::DrawRoundRect>(&port.DrawRoundRect);
  return 1;
}

}  // namespace lm::exporter
