// The document file's layout: compact JSON laid out as it comes is the
// JSON dump's own indented text, wherever the text is cut, and a deep
// document's indent stops growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "../documents/document_file_indent.h"

namespace {

using lm::host::docfile::JsonIndenter;
using lm::host::docfile::kMaxIndentLevels;
using lm::host::docfile::TextSink;
using nlohmann::json;

// `compact` through an indenter of `step`, cut every `cut` bytes.
std::string Indented(const std::string& compact, int step, size_t cut) {
  std::string out;
  const TextSink sink = [&out](const char* text, size_t size) { out.append(text, size); };
  JsonIndenter indenter(step, sink);
  for (size_t at = 0; at < compact.size(); at += cut) {
    indenter.Put(compact.data() + at, std::min(cut, compact.size() - at));
  }
  indenter.Flush();
  return out;
}

TEST(DocumentFileIndent, LaysOutAsTheDumpWhereverTheTextIsCut) {
  const json values[] = {
      json::parse(R"({"kind":2,"bounds":[0.0,-1.5,1e-05,12.0],"empty":{},"none":[],"flags":[true,false,null]})"),
      // Marks, quotes and backslashes inside strings and keys are text.
      json{{"a:b,{c}[d]", "x\"y\\z\\\"{,}:["}, {"\\", "\\\\"}, {"q\"", "\""}, {"tab\t", "é\u0001\n"}},
      json::array({json::array({json::array({json::object(), json::array()})}), "", 0, -7, 18446744073709551615u}),
      json::parse(R"([{"members":[{"members":[{"kind":1,"name":"a \"b\" c"}]},{"points":[[1.0,2.0],[3.0,4.0]]}]}])"),
      json("only a string \\ with \" marks"),
      json(42),
  };
  for (const json& value : values) {
    const std::string compact = value.dump();
    for (int step : {0, 1, 3}) {
      const std::string expected = value.dump(step);
      for (size_t cut = 1; cut <= compact.size(); ++cut) {
        ASSERT_EQ(Indented(compact, step, cut), expected) << compact << " step " << step << " cut every " << cut;
      }
    }
  }
}

TEST(DocumentFileIndent, LinesBelowTheDeepestIndentAreNotIndented) {
  json value = json::array({1, 2});
  for (int i = 0; i < kMaxIndentLevels + 10; ++i) value = json{{"inner", std::move(value)}};
  const std::string text = Indented(value.dump(), 2, 1000);
  // The same values; each line indented by its depth up to the cap, and
  // the lines deeper than it not at all.
  EXPECT_EQ(json::parse(text), value);
  size_t deepest = 0, flat = 0, lines = 0;
  for (size_t at = 0; at != std::string::npos; at = text.find('\n', at + 1)) {
    const size_t start = at == 0 ? 0 : at + 1;
    const size_t indent = text.find_first_not_of(' ', start) - start;
    deepest = std::max(deepest, indent);
    flat += indent == 0;
    ++lines;
  }
  EXPECT_EQ(deepest, size_t(2 * kMaxIndentLevels));
  // The outermost braces, and the 22 lines deeper than the cap: ten
  // members' openings and closings and the array's two items.
  EXPECT_EQ(flat, size_t(2 + 22)) << lines;
  // A long text held whole goes to the sink unbroken.
  const std::string longText(200000, 'x');
  EXPECT_EQ(Indented(json::array({longText}).dump(), 1, 300000), json::array({longText}).dump(1));
}

}  // namespace
