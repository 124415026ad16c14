#include "render_session_holder.h"

#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr int32_t kBadSession = -50;

}  // namespace

RenderSessionHolder::~RenderSessionHolder() {
  if (session_ != nullptr) Services().render->DisposeRenderSession(session_);
}

int32_t RenderSessionHolder::Create(const void* parameters) {
  RenderService& render = *Services().render;
  if (session_ != nullptr) render.DisposeRenderSession(session_);
  session_ = nullptr;
  return render.NewRenderSession(&session_, parameters);
}

int32_t RenderSessionHolder::SetOption(int32_t option, int16_t value) {
  return session_ != nullptr ? Services().render->SetRenderOption(session_, option, value) : kBadSession;
}

int32_t RenderSessionHolder::Draw(const RenderRequest& request) {
  return session_ != nullptr ? Services().render->RenderSessionDraw(session_, &request) : kBadSession;
}

int32_t RenderSessionHolder::End(int32_t status) {
  return session_ != nullptr ? Services().render->EndRenderSession(session_, status) : kBadSession;
}

}  // namespace lm::rasterport
