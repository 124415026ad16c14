// Disposing of a plug-in object tells its owner first, once, also when the
// object goes as a member of a group; other objects tell no one.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "object_probe/object_probe_messages.h"
#include "sdk/object_dispose_notice.h"

namespace {

class DisposeNoticeTest : public ::testing::Test {
 protected:
  DisposeNoticeTest() {
    modules.Start({"objectprobe"});
    probe = modules.tools().Find(objectprobe::kCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::HostProcs& procs() { return modules.host().procs(); }

  lm::ObjectRef NewObject(bool plugin) {
    const lm::ObjectRef object = procs().NewObject();
    if (plugin) {
      procs().MakeObjectOfKind(lm::kObjectPlugin, object);
      procs().SetObjectField(object, int32_t(objectprobe::kCode), lm::kFieldOwner);
    }
    return object;
  }
  // The notices the probe has had.
  long Notices() {
    const auto& delivered = modules.tools().delivered();
    return std::count_if(delivered.begin(), delivered.end(), [this](const lm::host::DeliveredMessage& m) {
      return m.toolId == probe && m.code == lm::TM_OBJECT_DISPOSING;
    });
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
};

TEST_F(DisposeNoticeTest, TheOwnerHearsOfItsObjectsEndOnce) {
  ASSERT_GE(probe, 0);
  procs().DisposeObject(NewObject(false));
  EXPECT_EQ(Notices(), 0);
  procs().DisposeObject(NewObject(true));
  EXPECT_EQ(Notices(), 1);

  const lm::ObjectRef group = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectGroup, group);
  ASSERT_EQ(procs().SetLinkedObject(NewObject(true), group, lm::kFieldGroup), 0);
  ASSERT_EQ(procs().SetLinkedObject(NewObject(false), group, lm::kFieldGroup), 0);
  procs().DisposeObject(group);
  EXPECT_EQ(Notices(), 2);
}

}  // namespace
