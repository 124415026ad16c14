// Document files of groups nested in groups, made as text (a JSON library
// would itself recurse as deeply to write them): for the document file's
// bounds, its tests and its benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace lm::testing {

// A one-page document whose layer holds a group, holding `leaves`
// rectangles and the next group, `levels` groups deep, written compact.
inline std::string NestedGroupsDocument(size_t levels, size_t leaves) {
  std::string text =
      R"({"format":"lumaro-document","version":1,"document":{"kind":"illustration","layout":"pages",)"
      R"("units":"points","pageSize":[612,792],"facingPages":0,"margins":[36,36,36,36],"animation":0,)"
      R"("color":{"model":"rgb ","components":[65535,65535,65535,0],"tint":65535}},)"
      R"("inks":[{"type":"solid","name":"Red","color":{"model":"rgb ","components":[65535,0,0,0],"tint":65535}}],)"
      R"("strokes":[],"pages":[{"name":"","master":0,"type":0,"value":0,"rect":[0,0,792,612],"layers":[)"
      R"({"name":"Layer 1","visible":true,"printable":true,"locked":false,"grayed":false,"hasColor":false,)"
      R"("whiteFill":false,"protected":false,"restricted":false,"special":false,"shared":false,)"
      R"("notEditable":false,"notExportable":false,"objects":[)";
  const std::string box = R"("bounds":[10,10,20,20],"frame":[10,10,20,20])";
  const std::string leaf = R"({"kind":4,)" + box + R"(,"fill":0,"flags":["closed"]})";
  text.reserve(text.size() + levels * (leaves * (leaf.size() + 1) + box.size() + 32) + 16);
  for (size_t level = 0; level < levels; ++level) {
    if (level > 0 && leaves > 0) text += ',';
    text += R"({"kind":99,)" + box + R"(,"members":[)";
    for (size_t i = 0; i < leaves; ++i) {
      if (i > 0) text += ',';
      text += leaf;
    }
  }
  for (size_t level = 0; level < levels; ++level) text += "]}";
  text += "]}]}]}";
  return text;
}

}  // namespace lm::testing
