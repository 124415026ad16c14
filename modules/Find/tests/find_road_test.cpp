// lumaro play with the Find module: the Find palette, opened from the
// Palettes menu, finds the text stored in the document and brings the page
// of each match forward.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>

#include "find_records.h"
#include "host/document_file.h"
#include "host/host.h"
#include "host_testing/lumaro_road.h"

namespace lm::find {
namespace {

using nlohmann::json;

json RoadPlain(const std::string& chars) {
  return {{"kind", 2},
          {"bounds", {72.0, 72.0, 200.0, 540.0}},
          {"frame", {72.0, 72.0, 200.0, 540.0}},
          {"content",
           {{"chars", chars},
            {"runs", {{{"first", 0}, {"style", 0}}}},
            {"styles", {{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}}}}}}};
}

class FindRoad : public lm::testing::LumaroRoad {
 protected:
  FindRoad() : LumaroRoad({"Find.LMT"}) {}
};

TEST_F(FindRoad, FindNextMovesToThePagesOfTheMatches) {
  // Three pages; "cat" on the first and the third. The find text is kept in
  // the document, as the palette leaves it there.
  json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"));
  json page = document["pages"][0];
  document["pages"] = json::array();
  for (const char* text : {"a cat", "a dog", "the cat again"}) {
    page["layers"][0]["objects"] = {RoadPlain(text)};
    document["pages"].push_back(page);
  }
  ASSERT_TRUE(lm::testing::WriteFile(Path("plain.json"), document.dump()));
  {
    lm::host::Host host;
    const DocumentRef made = lm::host::LoadDocumentFile(host, Path("plain.json"));
    ASSERT_NE(made, 0);
    HostProcs& p = host.procs();
    const DocBlock block = p.NewDocBlock(kFindCode, kTextSpecBlock);
    ASSERT_TRUE(p.SetDocBlockSize(block, int32_t(sizeof(FindTextSpec))));
    FindTextSpec spec{};
    std::strcpy(spec.findText, "cat");
    std::memcpy(p.GetDocBlockData(block), &spec, sizeof spec);
    lm::host::SaveDocumentFile(host, made, Path("letter.json"));
  }
  int status = -1;
  const std::string output =
      Lumaro("play " + Path("letter.json") + " " + LUMARO_TEST_DIR + "/data/find.json " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << output;
  const json out = json::parse(lm::testing::ReadText(Path("out.json")));
  EXPECT_EQ(out["document"]["currentPage"], 2) << "the second Find showed the match on the third page";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out["pages"][i]["layers"][0]["objects"][0]["content"]["chars"],
              document["pages"][i]["layers"][0]["objects"][0]["content"]["chars"]);
  }
}

}  // namespace
}  // namespace lm::find
