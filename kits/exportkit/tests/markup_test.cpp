// The markup tree as the page writers feed it: the bytes it writes, where
// attributes and styles land, and the name table.
#include "exportkit/markup.h"

#include <gtest/gtest.h>

#include <string>

namespace lm::exportkit {
namespace {

// A document that collects what the tree writes; breaks show as "\n" and
// two blanks per open element.
class StringOutput : public MarkupOutput {
 public:
  explicit StringOutput(bool xml = false, int failAfter = -1) : xml_(xml), failAfter_(failAfter) {}
  int32_t WriteRaw(const char* text, int32_t lineEnd) override {
    if (failAfter_ == 0) return 0;
    if (failAfter_ > 0) --failAfter_;
    if (text != nullptr) text_ += text;
    if (lineEnd) text_ += "\n";
    return 1;
  }
  int32_t WriteBreak() override { return WriteRaw(("\n" + std::string(2 * depth_, ' ')).c_str(), 0); }
  bool XmlEmptyTags() const override { return xml_; }
  void EnterElement() override { ++depth_; }
  void LeaveElement() override { --depth_; }
  std::string text_;

 private:
  bool xml_;
  int failAfter_;
  int depth_ = 0;
};

constexpr uint32_t kP = 1040, kB = 1042, kBr = 1035, kImg = 1043, kSrc = 1045, kDiv = 1032, kLeft = 2049, kTop = 2050,
                   kId = 1091, kWidth = 1028;

std::string Written(MarkupNode& root, bool xml = false) {
  StringOutput out(xml);
  EXPECT_EQ(root.Write(out, 1), 1);
  return out.text_;
}

TEST(MarkupTest, EventsBuildElementsAndTextRunsInOrder) {
  MarkupNode root;
  EXPECT_EQ(root.AddChild(kP, kMarkupOpen, 0), 1);
  EXPECT_EQ(root.AddText("one ", 0), 1);
  EXPECT_EQ(root.AddChild(kB, kMarkupOpen, 0), 1);
  EXPECT_EQ(root.AddText("two", 0), 1);
  EXPECT_EQ(root.AddChild(kB, kMarkupClose, 0), 1);
  EXPECT_EQ(root.AddText(" three", 0), 1);
  EXPECT_EQ(root.AddChild(kBr, kMarkupEmpty, 0), 1);
  EXPECT_EQ(root.AddChild(kP, kMarkupClose, 0), 1);
  EXPECT_EQ(Written(root, true), "<p>one <b>two</b> three<br /></p>");
  MarkupNode* p = root.ChildAt(0);
  ASSERT_EQ(p->childCount(), 3u);  // b, the run of " three", br
  EXPECT_EQ(p->ChildAt(1)->tag(), kMarkupNoName);
  EXPECT_EQ(p->ChildAt(1)->state(), kMarkupClose);
}

TEST(MarkupTest, ACloseEventClosesTheOpenRunAndThenTheDeepestElementWhateverItsTag) {
  MarkupNode root;
  root.AddChild(kP, kMarkupOpen, 0);
  root.AddChild(kB, kMarkupOpen, 0);
  root.AddText("x", 0);
  root.AddChild(kB, kMarkupClose, 0);
  root.AddText("y", 0);
  root.AddChild(kDiv, kMarkupClose, 0);  // another tag id closes p all the same
  root.AddChild(kDiv, kMarkupOpen, 0);
  root.AddText("z", 0);
  EXPECT_EQ(root.childCount(), 2u);
  // Elements never closed still get their end tags, after the line break a
  // new element starts with.
  EXPECT_EQ(Written(root), "<p><b>x</b>y</p><div>z\n</div>");
}

TEST(MarkupTest, AttributesGoToTheCurrentNodeAndStylesComeLastJoined) {
  MarkupNode root;
  root.AddChild(kDiv, kMarkupOpen, 0);
  root.AddChild(kImg, kMarkupEmpty, 0);
  EXPECT_EQ(root.AddAttribute(kSrc, "a.gif", 0), 1);  // on the image, not on the div
  EXPECT_EQ(root.AddIntAttribute(kWidth, 40, 0), 1);
  EXPECT_EQ(root.AddStyleNumber(kLeft, 10, "px", 0), 1);
  EXPECT_EQ(root.AddStyleNumber(kTop, 5, nullptr, 0), 1);
  EXPECT_EQ(root.AddStyleNumber(kTop, 7, "", 0), 1);
  EXPECT_EQ(root.AddStyleKeyword(2080, 2081, 0), 1);
  EXPECT_EQ(root.AddStyleKeyword(2080, 999, 0), 1);
  root.AddChild(kDiv, kMarkupClose, 0);
  root.AddAttribute(kId, "top", 0);  // nothing open: the root, which writes no tag
  EXPECT_EQ(Written(root),
            "<div><img src=\"a.gif\" width=\"40\" style=\"left: 10px; top: 5; top: 7; position: absolute; position: "
            "???;\"></div>");
  EXPECT_EQ(root.attributes().count(), 1u);
}

TEST(MarkupTest, AttributeTextIsEscapedForMarkup) {
  MarkupNode root;
  root.AddChild(kImg, kMarkupEmpty, 0);
  root.AddAttribute(1046, "Tom & \"Jerry\" caf\xE9", 0);
  EXPECT_EQ(Written(root, true), "<img alt=\"Tom &amp; &quot;Jerry&quot; caf&eacute;\" />");
}

TEST(MarkupTest, LineBreaksAndIndentation) {
  MarkupNode root;
  root.AddChild(kDiv, kMarkupOpen, 1);
  root.AddChild(kP, kMarkupOpen, 1);
  root.AddText("a", 0);
  root.AddText("\rignored", 0);  // a line-break marker
  root.AddText("b", 0);
  root.AddChild(0, kMarkupClose, 0);
  root.AddChild(kMarkupNoName, kMarkupEmpty, 1);  // a bare line break
  root.AddChild(0, kMarkupClose, 1);
  EXPECT_EQ(Written(root), "\n<div>\n  <p>a\n    b</p>\n  \n</div>");
}

TEST(MarkupTest, WritingWithoutContentsGivesTheStartTagOnly) {
  MarkupNode root;
  root.AddChild(1071, kMarkupOpen, 0);
  root.AddStyle(kLeft, "0", 0);
  root.AddChild(1075, kMarkupOpen, 0);
  StringOutput out;
  EXPECT_EQ(root.ChildAt(0)->Write(out, 0), 1);
  EXPECT_EQ(out.text_, "<table style=\"left: 0;\">");
}

TEST(MarkupTest, CloseChildAndCurrentChildFollowTheOpenChain) {
  MarkupNode root;
  root.AddChild(kDiv, kMarkupOpen, 0);
  root.AddChild(kP, kMarkupOpen, 0);
  EXPECT_EQ(root.CurrentChild(0)->tag(), kP);
  EXPECT_EQ(root.CloseChild(0), &root);
  EXPECT_EQ(root.CurrentChild(0)->tag(), kDiv);
  EXPECT_EQ(root.CloseChild(0), &root);
  EXPECT_EQ(root.CurrentChild(0), &root);
  EXPECT_EQ(root.CloseChild(0), nullptr);  // nothing open below: the root itself closes
  MarkupNode handleless(false);
  EXPECT_EQ(handleless.CurrentChild(1), nullptr);
}

TEST(MarkupTest, AFailedWriteStopsAtOnce) {
  MarkupNode root;
  root.AddChild(kP, kMarkupOpen, 0);
  root.AddText("text", 0);
  StringOutput out(false, 2);
  EXPECT_EQ(root.Write(out, 1), 0);
  EXPECT_EQ(out.text_, "<p");
}

TEST(MarkupTest, NameTableLooksUpEveryIdOnce) {
  EXPECT_STREQ(FindMarkupName(999), "???");
  EXPECT_STREQ(FindMarkupName(0), "UNKNOWN");
  EXPECT_STREQ(FindMarkupName(kMarkupNoName), "");
  EXPECT_STREQ(FindMarkupName(1024), "html");
  EXPECT_STREQ(FindMarkupName(1184), "xmlns");
  EXPECT_STREQ(FindMarkupName(2125), "outset");
  EXPECT_STREQ(FindMarkupName(1206), "xlink:href");
  EXPECT_STREQ(FindMarkupName(1253), "xmlns:xlink");
  EXPECT_STREQ(FindMarkupName(1028), FindMarkupName(2051));
  EXPECT_STREQ(FindMarkupName(1221), FindMarkupName(2106));
  EXPECT_STREQ(FindMarkupName(0xFFFFFFFFu), "???");
  // Every id of the ranges in use names something or is a known gap.
  int named = 0;
  for (uint32_t id = 1024; id <= 2125; ++id) named += std::string(FindMarkupName(id)) != "???";
  // + the xlink namespace declaration, "defs" and "use" of reused glyphs, and
  // "xml:space" and "preserve" of SVG text, and "mask" and "maskUnits" of
  // objects drawn through a transparency, the viewBox of SVG page files and
  // the preserveAspectRatio of pictures stretched over their place
  EXPECT_EQ(named, 78 + 53 + 77 + 1 + 1 + 2 + 2 + 2 + 1 + 1);
  EXPECT_STREQ(FindMarkupName(1260), "viewBox");
  EXPECT_STREQ(FindMarkupName(1261), "preserveAspectRatio");
  EXPECT_STREQ(FindMarkupName(1258), "mask");
  EXPECT_STREQ(FindMarkupName(1259), "maskUnits");
  EXPECT_STREQ(FindMarkupName(1256), "xml:space");
  EXPECT_STREQ(FindMarkupName(1257), "preserve");
  EXPECT_STREQ(FindMarkupName(1254), "defs");
  EXPECT_STREQ(FindMarkupName(1255), "use");
}

}  // namespace
}  // namespace lm::exportkit
