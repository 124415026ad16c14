// Clip-art volumes, their index files and the keyword search, on the volumes
// made by tests/data/make_clipart_volumes.py, whose model of the words gives
// the record offsets each query must find.
#include <fstream>
#include <sstream>

#include "clipart/clipart_preview.h"
#include "clipart/clipart_search.h"
#include "clipart/clipart_volume.h"
#include "clipart/volume_file.h"
#include "host/files.h"
#include "host/ui.h"
#include "macro_paths.h"
#include "macros_fixture.h"
#include "platform/files.h"

namespace lm::macros::testing {
namespace {

namespace fs = std::filesystem;
const fs::path kVolumes = kData / "clipart";

std::vector<uint32_t> Offsets(MemBlock block) {
  std::vector<uint32_t> values;
  if (block == nullptr) return values;
  const uint32_t* v = static_cast<const uint32_t*>(block);
  values.assign(v, v + ModuleHostProcs->GetBlockSize(block) / 4);
  return values;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ClipArtTest : public MacrosTest {
 protected:
  ClipArtTest() {
    fs::copy(kVolumes, disc_.path(), fs::copy_options::recursive);
    if (globals().pictureBlock == nullptr) globals().pictureBlock = procs().AllocMemBlock(25600, 2);
  }
  ~ClipArtTest() override {
    CloseVolumeFiles();
    platform::SetDrives({});
  }
  // Drive E: is a CD-ROM standing for `folder` of the copied volumes.
  void Insert(const std::string& folder) {
    platform::SetDrives(
        {{'C', "/", platform::DRIVE_FIXED}, {'E', (disc_.path() / folder).string(), platform::DRIVE_CDROM}});
  }
  bool Load(const std::string& kind) {
    Insert(kind);
    CopyFixedName(globals().options.indexPath, kIndexPathSize, ("E:\\clipart." + kind).c_str());
    return LoadVolume(0, 1) == 1 && GetLibrarySetList()->count > 0;
  }
  std::vector<uint32_t> Search(std::string text, uint8_t matchAll) {
    EXPECT_EQ(ReopenVolume(), 1);
    char query[kQueryBufferSize] = {};
    CopyFixedName(query, sizeof query, text.c_str());
    SearchKeywords(nullptr, query, matchAll);
    std::vector<uint32_t> found = Offsets(globals().resultList);
    CloseVolumeFiles();
    return found;
  }
  fs::path Disc(const std::string& name) const { return disc_.path() / name; }

  lm::testing::TempFolder disc_;
};

TEST_F(ClipArtTest, EveryQueryOfTheModelFindsItsOffsetsInBothKindsOfIndex) {
  std::ifstream lines(kVolumes / "expected.txt");
  std::string kind, hex, offsets;
  int matchAll = 0;
  std::string loaded;
  int cases = 0;
  while (lines >> kind >> matchAll >> hex >> offsets) {
    if (kind != loaded) {
      ASSERT_TRUE(Load(kind)) << kind;
      loaded = kind;
    }
    std::string query;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) query += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    std::vector<uint32_t> want;
    std::stringstream list(offsets == "-" ? "" : offsets);
    for (std::string item; std::getline(list, item, ',');) want.push_back(uint32_t(std::stoul(item)));
    EXPECT_EQ(Search(query, uint8_t(matchAll)), want) << kind << " \"" << query << "\" and=" << matchAll;
    ++cases;
  }
  EXPECT_GT(cases, 30);
}

TEST_F(ClipArtTest, TheDriveScanFindsTheFirstCdRomFromCWithTheIndexAndNeverAsksAOrB) {
  const std::string ndx = Disc("ndx").string();
  platform::SetDrives({{'A', ndx, platform::DRIVE_CDROM},
                       {'B', ndx, platform::DRIVE_CDROM},
                       {'C', "/", platform::DRIVE_FIXED},
                       {'Z', ndx, platform::DRIVE_CDROM}});
  EXPECT_EQ(FindClipArtDrive(), 'Z');
  platform::SetDrives({{'C', "/", platform::DRIVE_FIXED}, {'D', Disc("jdx").string(), platform::DRIVE_CDROM}});
  EXPECT_EQ(FindClipArtDrive(), 0) << "a CD-ROM drive without the index";
  platform::SetDrives({{'C', "/", platform::DRIVE_FIXED}});
  EXPECT_EQ(uint8_t(FindClipArtDrive()), 0x80) << "no CD-ROM drive";
  // Without a saved path and without a drive nothing loads, and nothing is said.
  globals().options.indexPath[0] = '\0';
  EXPECT_EQ(LoadVolume(0, 1), 0);
  EXPECT_TRUE(AlertMessages().empty());
}

TEST_F(ClipArtTest, TheKindOfIndexIsDecidedByTheWholePath) {
  for (auto [path, jdx] : {std::pair{"D:\\ART\\clipart.JDX", true},
                           {"D:\\jdxfiles\\clipart.ndx", true},
                           {"D:\\ART\\clipart.ndx", false},
                           {"D:\\Jdx\\clipart.ndx", false}})
    EXPECT_EQ(IsJdxPath(path), jdx) << path;
}

TEST_F(ClipArtTest, ASwappedDiscFailsTheFirstReopeningAndIsAcceptedAtTheSecond) {
  ASSERT_TRUE(Load("ndx"));
  EXPECT_EQ(ReopenVolume(), 1);
  CloseVolumeFiles();
  std::vector<uint8_t> records = ReadBytes(Disc("ndx/clipart.dat"));
  records.push_back(0);
  WriteBytes(Disc("ndx/clipart.dat"), records);
  EXPECT_EQ(ReopenVolume(), 0);
  EXPECT_EQ(globals().volumeStale, 1);
  EXPECT_EQ(globals().volumeLoaded, 0);
  CloseVolumeFiles();
  EXPECT_EQ(ReopenVolume(), 1);
  EXPECT_EQ(globals().volumeStale, 0);
}

TEST_F(ClipArtTest, RecordsReadWithLongNamesPackedAndStoredPreviews) {
  ASSERT_TRUE(Load("ndx"));
  const std::vector<uint32_t> items(Offsets(GetLibrarySetList()->entries));
  ASSERT_EQ(items.size(), 19u);
  ASSERT_EQ(ReopenVolume(), 1);
  char name[256];
  ASSERT_EQ(ReadRecordName(nullptr, items.back(), name, sizeof name), 0);
  EXPECT_EQ(std::string(name), "VOL2:" + std::string(195, 'N'));
  uint32_t size = 0;
  // Item 2 is packed: 42 bytes of 2 once expanded.
  ASSERT_EQ(ReadClipArtRecord(nullptr, items[2], &size), 0);
  EXPECT_EQ(procs().GetBlockSize(globals().pictureBlock), 42u);
  EXPECT_EQ(std::string(static_cast<const char*>(globals().pictureBlock), 42), std::string(42, '\2'));
  // The last item is stored as it is (expanded size 0).
  ASSERT_EQ(ReadClipArtRecord(nullptr, items.back(), &size), 0);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(std::string(static_cast<const char*>(globals().pictureBlock), 14), "stored preview");
  EXPECT_EQ(globals().packedPreview, nullptr);
}

TEST_F(ClipArtTest, OffsetsAreReadFromTheDriveRootWhenTheIndexSitsInASubFolder) {
  fs::create_directories(Disc("root/sub"));
  for (const char* file : {"clipart.ndx", "clipart.dat", "clipart.ptr"})
    fs::copy_file(Disc("ndx") / file, Disc("root/sub") / file);
  fs::copy_file(Disc("ndx/offsets.dat"), Disc("root/offsets.dat"));
  Insert("root");
  CopyFixedName(globals().options.indexPath, kIndexPathSize, "E:\\sub\\clipart.ndx");
  ASSERT_EQ(LoadVolume(0, 0) + LoadVolume(0, 1), 1) << "the drive scan finds no index at the root; the path does";
  for (const char* blanks : {"   ", "* *"}) {
    ASSERT_EQ(ReopenVolume(), 1);
    char query[kQueryBufferSize];
    CopyFixedName(query, sizeof query, blanks);
    NormalizeSearchText(query, kSearchContains);
    EXPECT_STREQ(query, "");
    SearchKeywords(nullptr, query, 0);
    EXPECT_EQ(globals().itemCount, 19) << "every item of offsets.dat for \"" << blanks << "\"";
    CloseVolumeFiles();
  }
}

TEST_F(ClipArtTest, AnItemIsLookedUpBesideTheIndexThenAsJpegThenThePromptNamesItsDisc) {
  ASSERT_TRUE(Load("ndx"));
  fs::create_directories(Disc("ndx/ANIMALS"));
  char name[256] = "CDWORK:VOL2:ANIMALS:CAT.LMV";
  int32_t jpeg = -1;
  std::ofstream(Disc("ndx/ANIMALS/CAT.JPG")) << "j";
  EXPECT_EQ(LocateClipArtFile(name, &jpeg), 1);
  EXPECT_EQ(jpeg, 1);
  EXPECT_STREQ(name, "VOL2:ANIMALS:CAT.LMV");
  std::ofstream(Disc("ndx/ANIMALS/CAT.LMV")) << "l";
  EXPECT_EQ(LocateClipArtFile(name, &jpeg), 1);
  EXPECT_EQ(jpeg, 0);
  fs::remove(Disc("ndx/ANIMALS/CAT.LMV"));
  fs::remove(Disc("ndx/ANIMALS/CAT.JPG"));
  // OK asks again; Cancel gives up.
  host_.host().alerts().Answer({1, 2});
  EXPECT_EQ(LocateClipArtFile(name, &jpeg), 0);
  const std::vector<std::string> shown = AlertMessages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back(), "Please insert ClipArt CD VOL2 to proceed with the place.");
  // With nobody there the prompt is not shown and counts as Cancel.
  host_.host().ui().SetUnattended(true);
  EXPECT_EQ(LocateClipArtFile(name, &jpeg), 0);
  host_.host().ui().SetUnattended(false);
  EXPECT_EQ(AlertMessages().size(), 2u);
}

TEST_F(ClipArtTest, TheOlderKeywordFilesOpenOnlyAsAPair) {
  Insert("ndx");
  void* keywords = reinterpret_cast<void*>(1);
  void* fileList = reinterpret_cast<void*>(1);
  EXPECT_EQ(OpenKeywordFiles("E:\\", &keywords, &fileList), 0);
  EXPECT_EQ(keywords, nullptr);
  EXPECT_EQ(fileList, nullptr);
  std::ofstream(Disc("ndx/keywords.ndx")) << "k";
  EXPECT_EQ(OpenKeywordFiles("E:\\", &keywords, &fileList), 0) << "one without the other";
  EXPECT_EQ(keywords, nullptr);
  std::ofstream(Disc("ndx/filelist.dat")) << "ff";
  ASSERT_EQ(OpenKeywordFiles("E:\\", &keywords, &fileList), 1);
  EXPECT_EQ(VolumeFileSize(keywords), 1);
  EXPECT_EQ(VolumeFileSize(fileList), 2);
  CloseVolumeFile(keywords);
  CloseVolumeFile(fileList);
}

TEST_F(ClipArtTest, QueriesAreNormalisedIntoTheWildcardFormAndCharacterSet) {
  struct Case {
    const char* typed;
    uint8_t type;
    const char* normal;
  };
  for (const Case& c : {Case{"  Bird   House*  ", kSearchContains, "*Bird* *House*"},
                        Case{"bird house", kSearchStartsWith, "bird* house*"},
                        Case{"bird house", kSearchEndsWith, "*bird *house"}, Case{"bird", kSearchMatches, "bird"},
                        Case{"caf\xE9", kSearchMatches, "caf\x8E"}, Case{"\t**  ", kSearchContains, ""}}) {
    char text[kQueryBufferSize] = {};
    CopyFixedName(text, sizeof text, c.typed);
    NormalizeSearchText(text, c.type);
    EXPECT_STREQ(text, c.normal) << c.typed;
  }
  // Wildcards never take a query past its buffer: the last whole word goes.
  char text[kQueryBufferSize];
  std::string typed;
  while (typed.size() < kSearchFieldSize - 8) typed += "abcdefg ";
  CopyFixedName(text, sizeof text, typed.c_str());
  NormalizeSearchText(text, kSearchContains);
  EXPECT_LT(std::strlen(text), size_t(kQueryBufferSize));
  EXPECT_EQ(std::string(text).substr(0, 20), "*abcdefg* *abcdefg* ");
  EXPECT_EQ(text[std::strlen(text) - 1], '*');
}

TEST_F(ClipArtTest, AJdxIndexTakesTheQueryAsTypedWithItsStars) {
  ASSERT_TRUE(Load("jdx"));
  char text[kQueryBufferSize] = "*cat";
  NormalizeSearchText(text, kSearchContains);
  EXPECT_STREQ(text, "*cat");
  EXPECT_EQ(Search(" cat", 0).size(), 19u) << "a leading blank lists every item";
  const JdxTables tables = LoadedJdxTables(globals());
  const uint8_t before[] = {1, '!'};
  EXPECT_EQ(FindJdxWord(tables, before), -1);
}

TEST_F(ClipArtTest, ALexiconThatCannotBeReadAnswersNothingRatherThanPart) {
  ASSERT_TRUE(Load("ndx"));
  ASSERT_FALSE(Search("zz*", 0).empty());
  ASSERT_EQ(ReopenVolume(), 1);
  // The disc goes bad between the index check and the search's reads.
  fs::resize_file(Disc("ndx/clipart.ndx"), 1024 + 700);
  char query[kQueryBufferSize] = "zz*";
  SearchKeywords(nullptr, query, 0);
  EXPECT_EQ(globals().resultList, nullptr);
  EXPECT_EQ(globals().itemCount, 0);
  EXPECT_NE(LastSearchReadError(), 0);
}

// Volumes cut at many lengths and with flipped bytes: refused or answering
// nothing (or what they still hold), never read past a block.
TEST_F(ClipArtTest, DamagedVolumesAreRefusedOrFindNothingAndNeverReadPastTheirFiles) {
  for (const std::string& kind : std::vector<std::string>{"ndx", "jdx"}) {
    for (const std::string& file : std::vector<std::string>{"clipart." + kind, "clipart.dat", "clipart.ptr"}) {
      const std::vector<uint8_t> whole = ReadBytes(kVolumes / kind / file);
      for (size_t cut : {size_t(0), size_t(1), size_t(3), size_t(11), size_t(13), size_t(80), size_t(1023),
                         size_t(1100), whole.size() / 2, whole.size() - 1}) {
        if (cut >= whole.size()) continue;
        fs::remove_all(Disc(kind));
        fs::copy(kVolumes / kind, Disc(kind));
        WriteBytes(Disc(kind) / file, std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        if (!Load(kind)) continue;
        for (const char* query : {"bird*", "*ous*", "house", "zz0*"}) Search(query, 0);
        ASSERT_EQ(ReopenVolume(), 1);
        for (uint32_t offset : Offsets(GetLibrarySetList()->entries)) {
          uint32_t size = 0;
          char name[256];
          ReadClipArtRecord(nullptr, offset, &size);
          ReadRecordName(nullptr, offset, name, sizeof name);
        }
        CloseVolumeFiles();
      }
      for (size_t at = 0; at < whole.size(); at += 37) {
        std::vector<uint8_t> flipped = whole;
        flipped[at] ^= 0xFF;
        WriteBytes(Disc(kind) / file, flipped);
        if (!Load(kind)) continue;
        for (const char* query : {"bird*", "*ous*", "house"}) Search(query, 0);
        CloseVolumeFiles();
      }
      WriteBytes(Disc(kind) / file, whole);
    }
  }
  // Named damage: the index is usable no longer, so searches find nothing.
  std::vector<uint8_t> ndx = ReadBytes(kVolumes / "ndx/clipart.ndx");
  ndx[83] ^= 1;  // another kind of lexicon
  WriteBytes(Disc("ndx/clipart.ndx"), ndx);
  ASSERT_TRUE(Load("ndx"));
  EXPECT_TRUE(Search("bird*", 0).empty());
  std::vector<uint8_t> jdx = ReadBytes(kVolumes / "jdx/clipart.jdx");
  jdx[1] = 0x7F;  // a word table larger than the file
  WriteBytes(Disc("jdx/clipart.jdx"), jdx);
  ASSERT_TRUE(Load("jdx"));
  EXPECT_TRUE(Search("bird*", 0).empty());
  // A pointer file that is not a whole number of offsets: the chosen index is refused.
  std::vector<uint8_t> ptr = ReadBytes(kVolumes / "ndx/clipart.ptr");
  ptr.pop_back();
  WriteBytes(Disc("ndx/clipart.ptr"), ptr);
  ndx = ReadBytes(kVolumes / "ndx/clipart.ndx");
  WriteBytes(Disc("ndx/clipart.ndx"), ndx);
  Insert("ndx");
  host_.host().files().AnswerFileDialog(Disc("ndx/clipart.ndx").string());
  globals().loadAbandoned = 0;
  EXPECT_EQ(LoadVolume(1, 1), 0);
  EXPECT_EQ(globals().loadAbandoned, 1);
  EXPECT_EQ(AlertMessages().back(), "Could not load ClipArt because index files are not valid.");
}

// The previews of the cells: read once from the record file, then from the
// cache, also when the disc has gone; a cell not seen before is left empty
// then, the list is marked stale and the next refresh empties it.
class PreviewCacheTest : public ClipArtTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("ndx"));
    ASSERT_EQ(ReopenVolume(), 1);
  }
  void Draw(int32_t cell) { DrawClipArtCell(nullptr, 0, cell, FixedRect{0, 0, IntToFixed(46), IntToFixed(46)}); }
  uint32_t Key(int32_t cell) { return static_cast<const uint32_t*>(GetLibrarySetList()->entries)[cell - 1]; }
  uint32_t CachedSize(int32_t cell) {
    const uint32_t key = Key(cell);
    const int32_t entry = procs().FindHostListEntry(globals().previewList, &key);
    return entry == 0 ? 0 : procs().GetHostListEntrySize(globals().previewList, entry);
  }
  // The first cell whose record carries a packed preview.
  int32_t PackedCell() {
    for (int32_t cell = 1; cell <= GetLibrarySetList()->count; ++cell) {
      Draw(cell);
      if (CachedSize(cell) != 0) return cell;
    }
    return 0;
  }
};

TEST_F(PreviewCacheTest, ACellSeenBeforeIsDrawnFromTheCacheWithoutTheDisc) {
  const int32_t cell = PackedCell();
  ASSERT_NE(cell, 0);
  EXPECT_EQ(previewFromCache, 0);
  // The entry is the packed preview and its trailer {unpacked size; method 7}.
  const uint32_t key = Key(cell);
  const int32_t entry = procs().FindHostListEntry(globals().previewList, &key);
  const uint32_t size = procs().GetHostListEntrySize(globals().previewList, entry);
  const auto* data = static_cast<const uint8_t*>(procs().GetHostListEntryData(globals().previewList, entry));
  uint32_t unpacked = 0;
  uint16_t method = 0;
  std::memcpy(&unpacked, data + size - 6, 4);
  std::memcpy(&method, data + size - 2, 2);
  EXPECT_EQ(method, 7);
  EXPECT_EQ(unpacked, procs().GetBlockSize(globals().pictureBlock));
  const std::vector<uint8_t> preview(static_cast<const uint8_t*>(globals().pictureBlock),
                                     static_cast<const uint8_t*>(globals().pictureBlock) + unpacked);

  CloseVolumeFiles();
  fs::remove_all(Disc("ndx"));
  Draw(cell);
  EXPECT_EQ(previewFromCache, 1);
  EXPECT_EQ(globals().volumeStale, 0);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(globals().pictureBlock),
                                 static_cast<const uint8_t*>(globals().pictureBlock) + unpacked),
            preview);

  // A cell not seen before cannot be read: empty, and the list is stale.
  const int32_t other = cell == 1 ? 3 : 1;
  ASSERT_EQ(CachedSize(other), 0u);
  Draw(other);
  EXPECT_EQ(previewFromCache, 0);
  EXPECT_EQ(globals().volumeStale, 1);
  EXPECT_EQ(RefreshStaleVolume(), 1);
  EXPECT_EQ(GetLibrarySetList()->count, 0);
  EXPECT_EQ(globals().itemCount, 0);
  EXPECT_EQ(globals().volumeStale, 0);
  EXPECT_EQ(RefreshStaleVolume(), 0) << "nothing stale any more";
  const int32_t gone = procs().FindHostListEntry(globals().previewList, &key);
  EXPECT_EQ(gone, 0) << "the cache starts again empty";
}

TEST_F(PreviewCacheTest, ADamagedCacheEntryLeavesTheCacheAndTheCellEmpty) {
  const int32_t cell = PackedCell();
  ASSERT_NE(cell, 0);
  const uint32_t key = Key(cell);
  const int32_t entry = procs().FindHostListEntry(globals().previewList, &key);
  const uint32_t size = procs().GetHostListEntrySize(globals().previewList, entry);
  auto* data = static_cast<uint8_t*>(procs().GetHostListEntryData(globals().previewList, entry));
  // Its trailer says it unpacks to more than it does.
  uint32_t unpacked = 0;
  std::memcpy(&unpacked, data + size - 6, 4);
  unpacked += 1;
  std::memcpy(data + size - 6, &unpacked, 4);
  CloseVolumeFiles();
  fs::remove_all(Disc("ndx"));
  Draw(cell);
  EXPECT_EQ(previewFromCache, 0);
  EXPECT_EQ(CachedSize(cell), 0u);
}

TEST_F(PreviewCacheTest, APrefetchedPreviewIsCachedBeforeItsCellIsDrawn) {
  int32_t cell = 0;
  for (int32_t c = 1; c <= GetLibrarySetList()->count && cell == 0; ++c) {
    PrefetchClipArtPreview(c);
    if (CachedSize(c) != 0) cell = c;
  }
  ASSERT_NE(cell, 0);
  Draw(cell);
  EXPECT_EQ(previewFromCache, 1);
}

TEST_F(PreviewCacheTest, APreviewWhoseHeaderNamesPixelsPastItsBlockIsNotDrawn) {
  struct Case {
    int32_t rows, columns, mode, rowBytes, pixelStep, planeStep;
    uint32_t pixels;
    int32_t answer;
  };
  for (const Case& c : {Case{2, 2, 3, 6, 3, 1, 12, 0}, Case{2, 2, 3, 6, 3, 1, 11, -1}, Case{3, 2, 3, 6, 3, 1, 12, -1},
                        Case{2, 2, 3, 6, 3, 5, 12, -1}, Case{2, 2, 9, 6, 3, 1, 12, -1}, Case{0, 2, 3, 6, 3, 1, 12, -1},
                        Case{100000, 1, 3, 3, 3, 1, 12, -1}}) {
    MemBlock block = procs().AllocMemBlock(28 + c.pixels, 0);
    auto* bytes = static_cast<uint8_t*>(block);
    bytes[0] = '!';
    const int32_t words[6] = {c.rows, c.columns, c.mode, c.rowBytes, c.pixelStep, c.planeStep};
    std::memcpy(bytes + 4, words, sizeof words);
    const FixedRect rect{0, 0, IntToFixed(10), IntToFixed(10)};
    EXPECT_EQ(procs().DrawPreviewData(block, &rect), c.answer) << c.rows << " x " << c.columns << ", " << c.pixels;
    procs().FreeMemBlock(block);
  }
}

}  // namespace
}  // namespace lm::macros::testing
