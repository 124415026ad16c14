// The stored text data of a text object: behind the header of a tagged
// record, where the host keeps it for other text objects, and never past
// the end of a record whose header names more than it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/ui_play.h"
#include "host_testing/text_documents.h"
#include "palettekit/text_data.h"
#include "palettekit_host.h"

namespace {

using lm::palettekit::GetTextObjectData;
using nlohmann::json;

// A record with the text tag whose header's lengths are 3 (odd, so one byte
// of padding), 4, 2 and 6: its text data starts at 40 + 1 + 3 + 4 + 2 + 6.
std::vector<std::byte> TaggedRecord(uint32_t flags, size_t size) {
  std::vector<std::byte> record(size);
  const uint16_t tag = lm::palettekit::kTextRecordTag;
  std::memcpy(record.data() + 14, &tag, sizeof tag);
  const uint32_t lengths[] = {3, 0, 4, 2, 6};  // +20, +24, +28, +32, +36
  std::memcpy(record.data() + 20, lengths, sizeof lengths);
  if (56 + 12 <= size) std::memcpy(record.data() + 56 + 8, &flags, sizeof flags);
  return record;
}

TEST(TextData, TheDataOfATaggedRecordFollowsItsHeader) {
  lm::palettekit::OnHost on;
  json objects = json::array({lm::testing::PlainTextObject("words", json::array())});
  for (size_t size : {size_t(56 + 36), size_t(60)}) {
    objects.push_back({{"kind", 4},
                       {"frame", {0, 0, 10, 10}},
                       {"bounds", {0, 0, 10, 10}},
                       {"record", lm::host::docfile::EncodeBase64(TaggedRecord(lm::kTextVertical, size))}});
  }
  objects.push_back({{"kind", 4}, {"frame", {0, 0, 10, 10}}, {"bounds", {0, 0, 10, 10}}, {"record", "AAAA"}});
  lm::host::LoadDocumentText(
      on.host, lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json", {objects}).dump());
  auto at = [&](int i) { return lm::host::ObjectAtPath(on.host, "/pages/0/layers/0/objects/" + std::to_string(i)); };
  const lm::ObjectRef text = at(0), tagged = at(1), cut = at(2), plain = at(3);
  EXPECT_EQ(GetTextObjectData(text), on.host.procs().GetTextObjectData(text)) << "the host keeps a text's own data";
  lm::TextObjectData* data = GetTextObjectData(tagged);
  ASSERT_EQ(static_cast<void*>(data), static_cast<std::byte*>(on.host.procs().GetObjectRecord(tagged)) + 56);
  EXPECT_EQ(data->flags, lm::kTextVertical);
  EXPECT_EQ(GetTextObjectData(cut), nullptr) << "the header names more than the record holds";
  EXPECT_EQ(static_cast<void*>(GetTextObjectData(plain)), on.host.procs().GetObjectRecord(plain));
}

}  // namespace
