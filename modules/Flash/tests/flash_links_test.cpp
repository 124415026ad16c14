// Links of exported objects: the URL engine's answer read into one entry per
// hot area, and the buttons that open them (states, hit area, the action).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flash_buttons.h"
#include "flash_urls.h"
#include "swfkit/bit_writer.h"
#include "swfkit/movie.h"
#include "swfkit/tag.h"

namespace {

using namespace lm::flash;

// An answer's two blocks as the URL engine lays them out.
struct UrlAnswer {
  std::string texts;
  std::vector<std::byte> areas;
  void Area(std::vector<lm::FixedPoint> points, int32_t stated = -1) {
    const lm::PointBlockHeader header{0, stated >= 0 ? stated : int32_t(points.size())};
    const auto* h = reinterpret_cast<const std::byte*>(&header);
    areas.insert(areas.end(), h, h + sizeof header);
    const auto* p = reinterpret_cast<const std::byte*>(points.data());
    areas.insert(areas.end(), p, p + points.size() * sizeof(lm::FixedPoint));
  }
  bool Parse(int32_t count, std::vector<UrlEntry>& out) const {
    return ParseObjectUrls(texts.data(), uint32_t(texts.size()), areas.data(), uint32_t(areas.size()), count, out);
  }
};

std::string NulText(const std::string& s) { return s + std::string(1, '\0'); }

TEST(FlashUrls, EachAreaBecomesAnEntryWithItsLinkAsStored) {
  const lm::FixedPoint a{1 << 16, 2 << 16}, b{3 << 16, 4 << 16}, c{5 << 16, 6 << 16};
  // One link for two areas: both carry it, their points in order.
  UrlAnswer one;
  one.texts = NulText("Docs/Index.HTML");
  one.Area({a, b, c});
  one.Area({c, a, b, c});
  std::vector<UrlEntry> out;
  ASSERT_TRUE(one.Parse(2, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].url, "Docs/Index.HTML");
  EXPECT_EQ(out[1].url, "Docs/Index.HTML");
  EXPECT_EQ(out[0].hotArea, (std::vector<lm::FixedPoint>{a, b, c}));
  EXPECT_EQ(out[1].hotArea, (std::vector<lm::FixedPoint>{c, a, b, c}));
  // A text per area, each its own; an area without points is kept empty;
  // entries already in the list stay.
  UrlAnswer two;
  two.texts = NulText("mailto:Someone@Example.org") + NulText("#top");
  two.Area({});
  two.Area({b});
  ASSERT_TRUE(two.Parse(2, out));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2].url, "mailto:Someone@Example.org");
  EXPECT_TRUE(out[2].hotArea.empty());
  EXPECT_EQ(out[3].url, "#top");
  EXPECT_EQ(out[3].hotArea, (std::vector<lm::FixedPoint>{b}));
  // No links: nothing appended, no failure, whatever the blocks hold.
  EXPECT_TRUE(ParseObjectUrls(nullptr, 0, nullptr, 0, 0, out));
  EXPECT_EQ(out.size(), 4u);
}

TEST(FlashUrls, DamagedOrOverlongAnswersAreRefusedAndLeaveTheListAsItWas) {
  const lm::FixedPoint p{1 << 16, 1 << 16};
  struct Case {
    const char* name;
    UrlAnswer answer;
    int32_t count;
  };
  std::vector<Case> cases;
  cases.push_back({"points past the block", {NulText("a"), {}}, 1});
  cases.back().answer.Area({p, p}, 3);
  cases.push_back({"header past the block", {NulText("a"), {}}, 2});
  cases.back().answer.Area({p});
  cases.push_back({"negative point count", {NulText("a"), {}}, 1});
  cases.back().answer.Area({}, 0);
  std::memset(cases.back().answer.areas.data() + 4, 0xFF, 4);
  cases.push_back({"text without its end", {"abc", {}}, 1});
  cases.back().answer.Area({p});
  cases.push_back({"no text at all", {"", {}}, 1});
  cases.back().answer.Area({p});
  cases.push_back({"longer than a button carries", {NulText(std::string(kMaxUrlLength + 1, 'x')), {}}, 1});
  cases.back().answer.Area({p});
  cases.push_back({"negative count", {NulText("a"), {}}, -1});
  for (const Case& c : cases) {
    std::vector<UrlEntry> out(1);
    out[0].url = "kept";
    EXPECT_FALSE(c.answer.Parse(c.count, out)) << c.name;
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].url, "kept") << c.name;
  }
  // The longest link a button carries is read whole; a text ends at its NUL.
  UrlAnswer longest{NulText(std::string(kMaxUrlLength, 'x')), {}};
  longest.Area({p});
  std::vector<UrlEntry> out;
  ASSERT_TRUE(longest.Parse(1, out));
  EXPECT_EQ(out[0].url.size(), kMaxUrlLength);
  UrlAnswer cut{std::string("ab\0cd\0", 6), {}};
  cut.Area({p});
  cut.Area({p});
  out.clear();
  ASSERT_TRUE(cut.Parse(2, out));
  EXPECT_EQ(out[0].url, "ab");
  EXPECT_EQ(out[1].url, "cd");
}

// The tags a movie holds, each as its code and body bytes.
struct LinkTag {
  uint16_t code;
  std::vector<uint8_t> body;
};

std::vector<LinkTag> LinkTags(lm::swf::SwfMovie& movie) {
  std::vector<LinkTag> tags;
  for (uint32_t i = 0; i < movie.TagCount(); ++i) {
    lm::swf::SwfBitWriter writer;
    movie.TagAt(i)->Write(writer);
    std::vector<uint8_t> bytes(writer.TotalLength());
    EXPECT_TRUE(writer.CopyTo(bytes.data()));
    const uint16_t word = uint16_t(bytes[0] | bytes[1] << 8);
    size_t at = 2;
    uint32_t length = word & 0x3F;
    if (length == 0x3F) {
      length = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | uint32_t(bytes[5]) << 24;
      at = 6;
    }
    EXPECT_EQ(at + length, bytes.size());
    tags.push_back({uint16_t(word >> 6), {bytes.begin() + long(at), bytes.end()}});
  }
  return tags;
}

uint16_t LinkU16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A DefineButton2 body read field by field.
struct LinkButton {
  uint16_t id = 0;
  struct Record {
    uint8_t states;  // hit 8, down 4, over 2, up 1
    uint16_t character, layer;
  };
  std::vector<Record> records;
  uint16_t condition = 0;
  std::string url, target;
  bool whole = false;  // the action record's own lengths agree and the tag ends after it
};

LinkButton ReadLinkButton(const std::vector<uint8_t>& b) {
  LinkButton button;
  button.id = LinkU16(b, 0);
  const uint16_t offset = LinkU16(b, 3);
  size_t at = 5;
  while (at < b.size() && b[at] != 0) {
    LinkButton::Record r{uint8_t(b[at] & 0x0F), LinkU16(b, at + 1), LinkU16(b, at + 3)};
    at += 5;
    // An identity matrix is one zero byte; a cxform without terms is one byte too.
    EXPECT_EQ(b[at], 0);
    EXPECT_EQ(b[at + 1] >> 6, 0);
    at += 2;
    button.records.push_back(r);
  }
  ++at;
  if (offset == 0 || size_t{3} + offset != at) return button;
  const uint16_t size = LinkU16(b, at);
  button.condition = LinkU16(b, at + 2);
  at += 4;
  if (size != 0 || b[at] != 0x83) return button;
  const uint16_t length = LinkU16(b, at + 1);
  const size_t start = at + 3;
  button.url = reinterpret_cast<const char*>(&b[start]);
  button.target = reinterpret_cast<const char*>(&b[start + button.url.size() + 1]);
  button.whole =
      length == button.url.size() + button.target.size() + 2 && start + length + 1 == b.size() && b.back() == 0;
  return button;
}

TEST(FlashButtons, ALinksButtonIsInvisibleAndItsHotAreaIsTheHitShape) {
  lm::swf::SetCharacterIdCounter(0);
  lm::swf::SwfMovie movie;
  ShapeContext context{7, 2000, 2000, true};
  TamboraButton button("Page Two.html", kNoPicture, kNoPicture, kNoPicture);
  button.SetHotArea({{10, 10}, {60, 10}, {60, 30}, {10, 30}, {10, 10}});
  ASSERT_TRUE(button.Emit(movie, context));
  EXPECT_EQ(context.nextDepth, 8);
  const std::vector<LinkTag> tags = LinkTags(movie);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0].code, 32);  // the hot area, before the button
  const uint16_t shape = LinkU16(tags[0].body, 0);
  ASSERT_EQ(tags[1].code, 34);
  const LinkButton b = ReadLinkButton(tags[1].body);
  ASSERT_EQ(b.records.size(), 4u);
  const uint8_t states[] = {1, 2, 4, 8};
  const uint16_t ids[] = {kNoPicture, kNoPicture, kNoPicture, shape};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(b.records[i].states, states[i]) << i;
    EXPECT_EQ(b.records[i].character, ids[i]) << i;
    EXPECT_EQ(b.records[i].layer, 1) << i;
  }
  EXPECT_EQ(b.condition, 0x0008);  // released over the button
  EXPECT_TRUE(b.whole);
  EXPECT_EQ(b.url, "Page Two.html");
  EXPECT_EQ(b.target, "");
  // Placed with its character and ratio 0 at the depth it was given.
  ASSERT_EQ(tags[2].code, 26);
  EXPECT_EQ(tags[2].body, (std::vector<uint8_t>{0x12, 7, 0, uint8_t(b.id), uint8_t(b.id >> 8), 0, 0}));
}

TEST(FlashButtons, MissingStatesShowTheNormalPictureAndItIsTheHitAreaWithoutAHotArea) {
  lm::swf::SetCharacterIdCounter(40);
  lm::swf::SwfMovie movie;
  ShapeContext context{3, 2000, 2000, true};
  struct Case {
    uint16_t up, over, down;
    std::vector<Point> hotArea;
    std::vector<uint16_t> shown;  // up, over, down, hit
  };
  const Case cases[] = {
      {12, kNoPicture, kNoPicture, {}, {12, 12, 12, 12}},
      {12, 13, kNoPicture, {{0, 0}}, {12, 13, 12, 12}},  // one point is no hot area
      {12, 13, 14, {{0, 0}, {5, 0}}, {12, 13, 14, 12}},  // nor two
  };
  for (const Case& c : cases) {
    TamboraButton button("x", c.up, c.over, c.down);
    button.SetHotArea(c.hotArea);
    EXPECT_FALSE(button.HasHotArea());
    EXPECT_EQ(button.BuildHotAreaShape(), nullptr);
    lm::swf::SwfMovie one;
    ASSERT_TRUE(button.Emit(one, context));
    const std::vector<LinkTag> tags = LinkTags(one);
    ASSERT_EQ(tags.size(), 2u);
    const LinkButton b = ReadLinkButton(tags[0].body);
    ASSERT_EQ(b.records.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.records[i].character, c.shown[i]) << c.up << c.over << c.down << i;
  }
  // With no character id left the button is not written over earlier ones.
  lm::swf::SetCharacterIdCounter(UINT16_MAX - 1);
  TamboraButton late("x", 12, 13, 14);
  const uint16_t depth = context.nextDepth;
  EXPECT_FALSE(late.Emit(movie, context));
  EXPECT_EQ(movie.TagCount(), 0u);
  EXPECT_EQ(context.nextDepth, depth);
  lm::swf::SetCharacterIdCounter(0);
}

TEST(FlashButtons, AHugeHotAreaIsThinnedToWhatAButtonNeeds) {
  std::vector<Point> ring;
  for (int i = 0; i < 100000; ++i) ring.push_back({double(i % 500), double(i / 500)});
  ring.push_back(ring.front());
  TamboraButton button("x", kNoPicture, kNoPicture, kNoPicture);
  button.SetHotArea(ring);
  ASSERT_TRUE(button.HasHotArea());
  lm::swf::SwfMovie movie;
  ShapeContext context{1, 2000, 2000, true};
  ASSERT_TRUE(button.Emit(movie, context));
  const std::vector<LinkTag> tags = LinkTags(movie);
  ASSERT_EQ(tags.size(), 3u);
  // A straight edge takes at least two bytes: the thinned contour's shape
  // stays within a few bytes an edge of the kept points.
  EXPECT_LT(tags[0].body.size(), kMaxHotAreaPoints * 12);
  EXPECT_GT(tags[0].body.size(), 1000u);
}

}  // namespace
