// The writer's replacements of the host's drawing procedures for the page
// pass: every one is the gate's, stored through the gate's restore list.
#include "checks.h"
#include "format_table.h"
#include "insofilt.h"
#include "shape_gate.h"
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
  pool->Hook<&ShapeGate::FPLowDrawBezier>(&port.DrawCurvePath);
  pool->Hook<&ShapeGate::FPLowDrawPolygon>(&port.DrawPolyPath);
  pool->Hook<&ShapeGate::FPDrawBezier>(&port.DrawBezierPaths);
  pool->Hook<&ShapeGate::FPDrawPolygon>(&port.DrawPolygonPaths);
  pool->Hook<&ShapeGate::QueryPortOption>(&port.StateQuery);
  pool->Hook<&ShapeGate::SavePortState>(&port.SavePortState);
  pool->Hook<&ShapeGate::MarkPortState>(&port.ClipPortState);
  pool->Hook<&ShapeGate::RestorePortState>(&port.RestorePortState);
  pool->Hook<&ShapeGate::DrawPixelMapAt>(&port.DrawPixmap);
  pool->Hook<&ShapeGate::NeedsHostRenderingProc>(&port.QueryDrawing);
  pool->Hook<&ShapeGate::DrawTextLine>(&port.DrawTextRun);
  pool->Hook<&ShapeGate::TextSetup>(&port.TextSetup);
  pool->Hook<&ShapeGate::SetTextStyle>(&port.SetTextRunStyle);
  pool->Hook<&ShapeGate::DrawTextBlock>(&port.DrawTextLine);
  pool->Hook<&ShapeGate::EndTextObject>(&port.EndTextObject);
  pool->Hook<&ShapeGate::BeginTextObject>(&port.BeginTextObject);
  pool->Hook<&ShapeGate::EnterContainer>(&view.EnterContainer);
  pool->Hook<&ShapeGate::LeaveContainer>(&view.LeaveContainer);
  pool->Hook<&ShapeGate::BeginObjectDraw>(&view.BeginObjectDraw);
  pool->Hook<&ShapeGate::EndObjectDraw>(&view.EndObjectDraw);
  pool->Hook<&ShapeGate::DrawLine>(&port.DrawLine);
  pool->Hook<&ShapeGate::DrawRect>(&port.DrawRect);
  // The Illustrator filter draws ovals better from the host's own curves.
  if (fileRecord == nullptr || int32_t(fileRecord->formatRow) != kFormatIllustrator)
    pool->Hook<&ShapeGate::DrawOval>(&port.DrawOval);
  pool->Hook<&ShapeGate::DrawRoundRect>(&port.DrawRoundRect);
  return 1;
}

}  // namespace lm::exporter
