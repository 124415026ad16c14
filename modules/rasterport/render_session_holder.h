// One session of the host's off-screen renderer, disposed of with its
// holder (ended first with status -1 when it is still drawing).
#pragma once

#include <cstdint>

#include "sdk/services/render_service.h"

namespace lm::rasterport {

class RenderSessionHolder {
 public:
  RenderSessionHolder() = default;
  ~RenderSessionHolder();
  RenderSessionHolder(const RenderSessionHolder&) = delete;
  RenderSessionHolder& operator=(const RenderSessionHolder&) = delete;

  // A new session; one made before goes first.
  int32_t Create(const void* parameters);
  int32_t SetOption(int32_t option, int16_t value);
  // The drawing goes into the request's pixels until End.
  int32_t Draw(const RenderRequest& request);
  // With status 0 what was drawn is laid over the pixels.
  int32_t End(int32_t status);
  bool exists() const { return session_ != nullptr; }

 private:
  RenderSession* session_ = nullptr;
};

}  // namespace lm::rasterport
