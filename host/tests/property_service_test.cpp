// PropertyService: objects' stored property lists by position, refused
// wherever the list, the position or the caller's buffer does not hold, and
// changed in undo records that put the very bytes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "propertykit/stored_properties.h"
#include "sdk/host_services.h"
#include "sdk/services/property_service.h"

namespace {

using lm::ObjectRef;
using lm::propertykit::EncodeProperties;
using lm::propertykit::StoredProperty;

class PropertyServiceTest : public ::testing::Test {
 protected:
  PropertyServiceTest() { procs().NewDocumentOfKind(1); }
  ~PropertyServiceTest() override { host().undo().Clear(); }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PropertyService& service() { return *host().services().properties; }

  ObjectRef WithBlock(const std::vector<uint8_t>& bytes) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    void* data = nullptr;
    EXPECT_EQ(procs().NewObjectData(object, lm::propertykit::kPropertyTag, 10, uint32_t(bytes.size()), &data), 0);
    std::memcpy(data, bytes.data(), bytes.size());
    return object;
  }
  std::vector<uint8_t> Block(ObjectRef object) {
    uint32_t size = 0;
    void* data = nullptr;
    procs().FindObjectData(object, lm::propertykit::kPropertyTag, 10, &size, &data);
    return {static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size};
  }

  lm::testing::ModuleHost modules;
};

const StoredProperty kStoredSize{7, 2, 0, 1, "Size", "##*", "", "", "12"};

TEST_F(PropertyServiceTest, GettersRefuseWhatDoesNotHoldAndWriteNothing) {
  std::vector<uint8_t> damaged = EncodeProperties({kStoredSize});
  damaged.pop_back();
  const ObjectRef good = WithBlock(EncodeProperties({kStoredSize}));
  const ObjectRef broken = WithBlock(damaged);
  const ObjectRef bare = procs().NewObject();
  struct Case {
    const char* what;
    ObjectRef object;
    uint32_t position;
    uint32_t capacity;
    int32_t status;
    const char* text;
  } cases[] = {
      {"a value that fits", good, 0, 8, 0, "12"},   {"just fits", good, 0, 3, 0, "12"},
      {"one byte short", good, 0, 2, -1, "kept"},   {"past the count", good, 1, 8, -1, "kept"},
      {"a damaged list", broken, 0, 8, -1, "kept"}, {"no list", bare, 0, 8, -1, "kept"},
  };
  for (const Case& c : cases) {
    char buffer[8] = "kept";
    lm::PropertyText text{buffer, c.capacity};
    EXPECT_EQ(service().GetPropertyValue(c.object, c.position, &text), c.status) << c.what;
    EXPECT_STREQ(buffer, c.text) << c.what;
  }
}

TEST_F(PropertyServiceTest, ASetKeepsTheByteOrderAndUndoPutsTheBytesBack) {
  const std::vector<uint8_t> before = EncodeProperties({kStoredSize}, lm::ByteOrder::Big);
  const ObjectRef object = WithBlock(before);
  uint32_t allowed = 0;
  ASSERT_EQ(service().RequestPropertyChange(object, 0, 4, "13", &allowed), 0);
  EXPECT_EQ(allowed, 1u) << "an owner that is not loaded allows the change";
  ASSERT_EQ(service().SetPropertyValue(object, 0, "13"), 0);
  StoredProperty changed = kStoredSize;
  changed.value = "13";
  const std::vector<uint8_t> after = EncodeProperties({changed}, lm::ByteOrder::Big);
  EXPECT_EQ(Block(object), after);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Block(object), before);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(Block(object), after);
}

TEST_F(PropertyServiceTest, ADamagedListIsNeverWritten) {
  std::vector<uint8_t> damaged = EncodeProperties({kStoredSize});
  damaged[8] = 2;  // a count past the block
  const ObjectRef object = WithBlock(damaged);
  EXPECT_NE(service().SetPropertyValue(object, 0, "13"), 0);
  EXPECT_NE(service().SetPropertyFormat(object, 0, "#*.##*"), 0);
  EXPECT_EQ(Block(object), damaged);
  EXPECT_FALSE(host().undo().CanUndo());
}

}  // namespace
