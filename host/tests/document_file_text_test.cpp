// The document file's text is the JSON dump's text of its values, byte for
// byte, though an object's points are written straight from the points:
// the numbers are the dump's own, laid out as the dump lays out arrays at
// any depth, in whole documents as the writer wrote them before.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/document_file_points.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/sdk.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::Fixed;
using lm::FixedPoint;
using lm::host::docfile::DeferredTexts;
using lm::host::docfile::JsonNumberText;
using lm::host::docfile::JsonPlace;
using lm::host::docfile::TextSink;
using lm::host::docfile::WritePointsJson;
using nlohmann::json;

const std::filesystem::path kSource = LUMARO_SOURCE_DIR;

std::string NumberText(double value) {
  char text[lm::host::docfile::kJsonNumberRoom];
  return std::string(text, JsonNumberText(text, value));
}

double Value(Fixed fixed) { return double(fixed) / 65536.0; }

TEST(DocumentFileText, NumbersAreTheDumpsOwn) {
  const std::vector<double> table{0.0,
                                  -0.0,
                                  12.0,
                                  -12.0,
                                  1.0 / 65536,
                                  -1.0 / 65536,
                                  Value(INT32_MAX),
                                  Value(INT32_MIN),
                                  Value(6553),
                                  0.1,
                                  1e-5,
                                  1e15,
                                  1e16,
                                  1e17,
                                  123456789012345678.0,
                                  5e-324,
                                  1.7976931348623157e308,
                                  -2.2250738585072014e-308};
  for (double value : table) EXPECT_EQ(NumberText(value), json(value).dump()) << value;
  EXPECT_EQ(NumberText(12.0), "12.0");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(NumberText(std::nan("")), "null");

  // Every 16.16 value of a span around zero (all fractions of the integer
  // parts -2 to 1), then values from the whole range.
  size_t differ = 0;
  for (Fixed fixed = -(1 << 17); fixed < (1 << 17); ++fixed) {
    differ += NumberText(Value(fixed)) != json(Value(fixed)).dump();
  }
  std::mt19937 random(20261217);
  for (int i = 0; i < 200000; ++i) {
    const Fixed fixed = Fixed(random());
    differ += NumberText(Value(fixed)) != json(Value(fixed)).dump();
  }
  EXPECT_EQ(differ, 0u);
}

std::vector<FixedPoint> SomePoints(size_t count) {
  std::vector<FixedPoint> points{{INT32_MIN, INT32_MAX}, {-1, 1}, {12 << 16, -(12 << 16)}, {0, 6553}};
  std::mt19937 random(7);
  while (points.size() < count) points.push_back({Fixed(random()), Fixed(random())});
  points.resize(count);
  return points;
}

json PointsJson(const std::vector<FixedPoint>& points) {
  json out = json::array();
  for (const FixedPoint& point : points) out.push_back(json::array({Value(point.h), Value(point.v)}));
  return out;
}

// `points` at a member `depth` objects down and again as an array's items,
// beside a deferred text.
json Nest(const json& points, int depth, const json& text) {
  json out{{"points", points}, {"list", json::array({points, 1, points})}, {"text", text}};
  for (int i = 0; i < depth; ++i) out = json{{"a", 1}, {"inner", std::move(out)}, {"z", json::array({2})}};
  return out;
}

TEST(DocumentFileText, PointsAreLaidOutAsTheDumpLaysOutArrays) {
  // 5,000 points go to the sink in several pieces.
  for (size_t count : {size_t(1), size_t(4), size_t(5000)}) {
    const std::vector<FixedPoint> points = SomePoints(count);
    for (int step : {-1, 0, 1, 2, 4}) {
      for (int depth : {0, 1, 3}) {
        const std::string expected = Nest(PointsJson(points), depth, "pixels").dump(step);
        DeferredTexts deferred;
        size_t pieces = 0;
        const auto source = [&points, &pieces](const JsonPlace& place, const TextSink& sink) {
          WritePointsJson(points, place, [&](const char* text, size_t size) {
            ++pieces;
            sink(text, size);
          });
        };
        json tree =
            Nest(deferred.DeferJson(source), depth, deferred.Defer([](const TextSink& sink) { sink("pixels", 6); }));
        json* inner = &tree;
        for (int i = 0; i < depth; ++i) inner = &(*inner)["inner"];
        (*inner)["list"][0] = deferred.DeferJson(source);
        std::string written;
        deferred.Write(tree.dump(step), step,
                       [&written](const char* text, size_t size) { written.append(text, size); });
        EXPECT_EQ(written, expected) << count << " points, step " << step << ", depth " << depth;
        if (count == 5000) {
          EXPECT_GT(pieces, 2u);
        }
      }
    }
  }
  EXPECT_EQ(PointsJson({}).dump(1), "[]");
  std::string empty;
  WritePointsJson({}, JsonPlace{1, 4}, [&empty](const char* text, size_t size) { empty.append(text, size); });
  EXPECT_EQ(empty, "[]");
}

TEST(DocumentFileText, AStringLikeAPlaceholderThatIsNotOneStaysAsItIs) {
  DeferredTexts deferred;
  const std::string mark = deferred.DeferJson([](const JsonPlace&, const TextSink& sink) { sink("[1]", 3); });
  const std::string start = mark.substr(0, mark.size() - 1);
  const json tree = json::array({mark, start + "7", start, start + "x"});
  std::string written;
  deferred.Write(tree.dump(), -1, [&written](const char* text, size_t size) { written.append(text, size); });
  json expected = tree;
  expected[0] = json::array({1});
  EXPECT_EQ(written, expected.dump());
}

class DocumentFileTextTest : public ::testing::Test {
 protected:
  DocumentFileTextTest() { modules.Start({"shellprobe"}); }
  lm::host::Host& host() { return modules.host(); }

  // 600 polygons and curves of 1 to 50 points, a third on the layer, a third
  // in a group in a composite, a third beside that group; and a paint object.
  lm::DocumentRef BuildPaths() {
    lm::HostProcs& procs = host().procs();
    const lm::DocumentRef document = procs.NewDocumentOfKind(lm::kDocumentIllustration);
    std::mt19937 random(3);
    for (int i = 0; i < 600; ++i) {
      const lm::ObjectRef path = procs.NewObject();
      EXPECT_EQ(procs.MakeObjectOfKind(i % 3 == 0 ? lm::kObjectBezier : lm::kObjectPolygon, path), 0);
      lm::host::DrawingObject& object = *host().documents().FindObject(path);
      object.points = SomePoints(size_t(1 + i % 50));
      for (FixedPoint& point : object.points) point.v = Fixed(random()) >> (i % 17);
      paths.push_back(path);
    }
    for (size_t i = 0; i < paths.size(); i += 3) {
      EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, paths[i]), 0);
      const lm::ObjectRef inner = procs.NewObject(), outer = procs.NewObject();
      EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectGroup, inner), 0);
      EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectComposite, outer), 0);
      host().documents().FindObject(inner)->members = {paths[i + 1]};
      host().documents().FindObject(outer)->members = {inner, paths[i + 2]};
      EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, outer), 0);
    }
    // A paint object, whose pixels are a deferred text among the points.
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, 30, 20, &image), 0);
    const lm::ObjectRef paint = procs.NewObject();
    const lm::FixedRect bounds{0, 0, 30 << 16, 20 << 16};
    EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectPaint, paint), 0);
    EXPECT_EQ(procs.SetObjectBounds(&bounds, paint), 0);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, paint), 0);
    host().images().SetPaintImage(paint, image);
    return document;
  }

  std::vector<lm::ObjectRef> paths;
  lm::testing::ModuleHost modules;
};

// Documents and the text the writer gave for them before it wrote points as
// text: drawings of every kind, groups and composites holding points two
// deep, text, macros, the grid and guides, attachments, odd numbers (the
// ends of the 16.16 range, the smallest fractions) and paths on the whole
// 1/65536 grid. A text of this writer reads and writes as itself.
TEST_F(DocumentFileTextTest, DocumentsAreWrittenAsTheDumpWroteThem) {
  const std::filesystem::path written = kSource / "host" / "tests" / "data" / "documents";
  const struct {
    std::filesystem::path input, text;
  } cases[] = {
      {kSource / "samples" / "sample.json", kSource / "samples" / "sample.json"},
      // (a clear password in the sample is hashed afresh on every load)
      {written / "layout.json", written / "layout.json"},
      {kSource / "samples" / "slides.json", written / "slides.json"},
      {kSource / "samples" / "styled-text.json", kSource / "samples" / "styled-text.json"},
      {kSource / "modules" / "pathglyph" / "tests" / "data" / "bound.json",
       kSource / "modules" / "pathglyph" / "tests" / "data" / "bound.json"},
      {kSource / "modules" / "flowwrap" / "tests" / "data" / "story.json", written / "story.json"},
      {written / "odd-numbers.json", written / "odd-numbers.json"},
      {written / "paths.json", written / "paths.json"},
  };
  for (const auto& c : cases) {
    const std::string expected = lm::testing::ReadText(c.text);
    ASSERT_FALSE(expected.empty()) << c.text;
    for (const std::string& input : {lm::testing::ReadText(c.input), expected}) {
      const lm::DocumentRef document = lm::host::LoadDocumentText(host(), input);
      EXPECT_EQ(lm::host::SaveDocumentText(host(), document), expected) << c.input;
      host().procs().CloseDocument(document);
    }
  }
}

// A large drawing of paths in layers and in groups: its text is the dump's
// text of the same values (read and dumped again it is the same bytes), the
// numbers are the points', and a flattened path is the compact dump's.
TEST_F(DocumentFileTextTest, ALargeDrawingIsTheDumpOfItsPoints) {
  const lm::DocumentRef document = BuildPaths();

  const std::string text = lm::host::SaveDocumentText(host(), document);
  const json file = json::parse(text);
  EXPECT_EQ(file.dump(1) + "\n", text);
  EXPECT_EQ(text.find("@deferred-"), std::string::npos);
  // The points in file order, in the file and in the document.
  std::vector<json> written, held;
  std::function<void(const json&)> inFile = [&](const json& object) {
    if (object.contains("points")) written.push_back(object["points"]);
    for (const json& member : object.value("members", json::array())) inFile(member);
  };
  for (const json& object : file["pages"][0]["layers"][0]["objects"]) inFile(object);
  std::function<void(lm::ObjectRef)> inDocument = [&](lm::ObjectRef ref) {
    const lm::host::DrawingObject& object = *host().documents().FindObject(ref);
    if (!object.points.empty()) held.push_back(PointsJson(object.points));
    for (lm::ObjectRef member : object.members) inDocument(member);
  };
  const lm::host::Page& page = *host().documents().FindPage(host().documents().current()->pages[0]);
  for (lm::ObjectRef object : host().documents().FindLayer(page.layers[0])->objects) inDocument(object);
  EXPECT_EQ(held.size(), paths.size());
  EXPECT_TRUE(written == held);

  const std::string flat = lm::host::FlattenObjectText(host(), paths[4]);
  EXPECT_EQ(json::parse(flat).dump(), flat);
  EXPECT_EQ(json::parse(flat)["object"]["points"], PointsJson(host().documents().FindObject(paths[4])->points));
}

// Pictures on two layers between polygons, one large enough to be deflated
// in several bands: the file on disk (its objects put aside in a file of
// their own) is the text in memory and the dump's text of its values, and
// each picture reads back with its own pixels.
TEST_F(DocumentFileTextTest, PicturesAmongPathsAreWrittenInTheirPlaces) {
  lm::HostProcs& procs = host().procs();
  const lm::PageService& pages = *host().services().page;
  const lm::DocumentRef document = procs.NewDocumentOfKind(lm::kDocumentIllustration);
  const auto polygon = [&](size_t count) {
    const lm::ObjectRef ref = procs.NewObject();
    ASSERT_EQ(procs.MakeObjectOfKind(lm::kObjectPolygon, ref), 0);
    host().documents().FindObject(ref)->points = SomePoints(count);
    ASSERT_EQ(pages.PlaceObjectAt(nullptr, ref), 0);
  };
  std::mt19937 random(11);
  const auto picture = [&](int32_t width, int32_t height) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, width, height, &image), 0);
    lm::Channel& channel = *image->channels[0].channel;
    for (int32_t r = 0; r < height; ++r)
      for (int32_t c = 0; c < width; ++c) channel.Set(r, c, uint8_t(random() % 7 + r));
    const lm::ObjectRef ref = procs.NewObject();
    const lm::FixedRect bounds{0, 0, width << 16, height << 16};
    EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectPaint, ref), 0);
    EXPECT_EQ(procs.SetObjectBounds(&bounds, ref), 0);
    EXPECT_EQ(pages.PlaceObjectAt(nullptr, ref), 0);
    host().images().SetPaintImage(ref, image);
    return image;
  };
  polygon(40);
  const lm::ImageDoc* small = picture(30, 20);
  polygon(5);
  ASSERT_EQ(pages.SetCurrentLayer(pages.InsertLayer("second", 0)), 0);
  const lm::ImageDoc* large = picture(700, 400);
  polygon(30);

  const std::string text = lm::host::SaveDocumentText(host(), document);
  EXPECT_EQ(text, json::parse(text).dump(1) + "\n");
  EXPECT_EQ(text.find("@deferred-"), std::string::npos);
  lm::testing::TempFolder folder;
  lm::host::SaveDocumentFile(host(), document, folder / "pictures.json");
  EXPECT_EQ(lm::testing::ReadText(folder / "pictures.json"), text);

  const lm::DocumentRef loaded = lm::host::LoadDocumentText(host(), text);
  std::vector<const lm::ImageDoc*> pictures;
  for (lm::LayerRef layer : host().documents().FindPage(host().documents().FindDocument(loaded)->pages[0])->layers) {
    for (lm::ObjectRef ref : host().documents().FindLayer(layer)->objects) {
      if (const lm::ImageDoc* image = host().images().PaintImage(ref)) pictures.push_back(image);
    }
  }
  ASSERT_EQ(pictures.size(), 2u);
  for (const lm::ImageDoc* original : {small, large}) {
    const auto back = std::find_if(pictures.begin(), pictures.end(), [&](const lm::ImageDoc* image) {
      return image->width == original->width && image->height == original->height;
    });
    ASSERT_NE(back, pictures.end()) << original->width;
    const lm::Channel& was = *original->channels[0].channel;
    const lm::Channel& is = *(*back)->channels[0].channel;
    size_t differ = 0;
    for (int32_t r = 0; r < original->height; ++r)
      for (int32_t c = 0; c < original->width; ++c) differ += is.Get(r, c) != was.Get(r, c);
    EXPECT_EQ(differ, 0u) << original->width;
  }
}

// A write that fails in the middle of the points leaves the file as it was
// and nothing beside it.
TEST_F(DocumentFileTextTest, AWriteThatFailsInThePointsLeavesTheFileAsItWas) {
  const lm::DocumentRef document = BuildPaths();
  ASSERT_GT(lm::host::SaveDocumentText(host(), document).size(), size_t(1 << 20));
  lm::testing::TempFolder folder;
  const std::filesystem::path path = folder / "paths.json";
  std::ofstream(path) << "as it was";

  // Files may grow to half a megabyte: the text's first megabyte goes out
  // only in part.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{1 << 19, limit.rlim_max};
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string problem;
  try {
    lm::host::SaveDocumentFile(host(), document, path);
  } catch (const lm::host::DocumentFileError& e) {
    problem = e.problem();
  }
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(problem, "cannot write: the disk is full");
  EXPECT_EQ(lm::testing::ReadText(path), "as it was");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"paths.json"});
}

}  // namespace
