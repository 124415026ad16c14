// The exporters' question to the URL engine, asked as they ask it: the
// object's URL texts, areas and link references, freed by the asker.
#pragma once

#include <gtest/gtest.h>

#include "sdk/host_procs.h"
#include "sdk/messages.h"
#include "sdk/suites/url_engine.h"

namespace lm::testing {

inline ObjectUrlRequest AskObjectUrl(const HostProcs& procs, ObjectRef object, int32_t mode) {
  ObjectUrlRequest request{};
  request.object = object;
  request.areaMode = mode;
  EXPECT_EQ(procs.SendToolMessage(procs.FindToolByCode(kUrlEngineToolCode), 0, TM_GET_OBJECT_URL, &request), 1);
  return request;
}

inline void FreeObjectUrl(const HostProcs& procs, ObjectUrlRequest& request) {
  for (MemBlock block : {request.text, request.areas, request.runData}) {
    if (block != nullptr) procs.FreeMemBlock(block);
  }
}

}  // namespace lm::testing
