#include "export/document_writer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_sections.h"
#include "export/export_walk.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "storage/disk_file.h"
#include "v3/document_reader.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kCreator = FourCC("QZR2");
constexpr uint32_t kFileType = FourCC("drw2");

void EncodeHeader(const FileHeader& h, uint8_t* bytes) {
  std::memset(bytes, 0, kFileHeaderSize);
  StoreLE32(bytes, uint32_t(h.objectTableSize));
  StoreLE32(bytes + 4, uint32_t(h.objectDataSize));
  StoreLE32(bytes + 8, uint32_t(h.layerSectionSize));
  StoreLE32(bytes + 12, uint32_t(h.scaleSectionSize));
  for (int i = 0; i < 9; ++i) StoreLE32(bytes + 16 + 4 * i, uint32_t(h.extraBlockSize[i]));
  bytes[52] = 1;
  bytes[53] = uint8_t(h.version);
}

struct Writer {
  COutputPipe& pipe;
  int16_t* error;
  bool Put(const void* bytes, uint32_t size) {
    if (size == 0) return true;
    const int16_t status = pipe.Write(bytes, size);
    if (status != 0) *error = status;
    return status == 0;
  }
  bool Put(CStorage& storage) { return Put(storage.GetPtr(), uint32_t(storage.GetSize())); }
};

void Advance(double& done, int32_t& shown, double by) {
  done += by * 100;
  const int32_t whole = int32_t(done + 1e-9);
  Host().UpdateProgress(whole - shown);
  shown = whole;
}

// A stage text: the host's progress nests, so each text is one nested step.
void ShowStage(int16_t text) {
  Host().BeginProgress(ToolString().FromResource(text));
  Host().EndProgress();
}

// The file keeps one page size, the current page's: the pages of another
// size, by name.
std::vector<std::string> PagesLosingSize(const ExportWalk& walk) {
  std::vector<std::string> names;
  if (walk.Pages().empty()) return names;  // a selection keeps no pages
  PageService& pages = *Services().page;
  FixedRect kept{};
  pages.GetPageRect(pages.GetCurrentPage(), &kept);
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    FixedRect rect{};
    pages.GetPageRect(page, &rect);
    if (rect.right - rect.left == kept.right - kept.left && rect.bottom - rect.top == kept.bottom - kept.top) continue;
    char name[kPageNameSize] = {};
    pages.GetPageName(page, name, int32_t(sizeof name));
    names.emplace_back(name);
  }
  return names;
}

// One warning naming what the file was written without.
void WarnLeftOut(const ExportWalk& walk) {
  const auto count = [](int32_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  const int32_t texts = walk.textsLeft();
  const int32_t others = walk.leftForDrawing() - texts;
  std::vector<std::string> parts;
  // The file keeps no slide show: its pages come back as an illustration's.
  if (Services().document->GetLayoutType() == kLayoutSlides)
    parts.push_back("the presentation (the file opens as an illustration)");
  if (texts > 0) parts.push_back(count(texts, "text object"));
  if (others > 0) parts.push_back(count(others, texts > 0 ? "other object" : "object"));
  if (walk.namesLeft() > 0) parts.push_back("the names of " + count(walk.namesLeft(), "object"));
  if (walk.macroNamesLeft() > 0) parts.push_back("the names of " + count(walk.macroNamesLeft(), "macro"));
  if (walk.slantsLeft() > 0) parts.push_back("the slant of " + count(walk.slantsLeft(), "text object"));
  if (walk.compoundsLeft() > 0) parts.push_back(count(walk.compoundsLeft(), "compound path") + " as loose polygons");
  for (const std::string& page : walk.MastersLeft()) parts.push_back("the master page \"" + page + "\"");
  for (const std::string& page : PagesLosingSize(walk)) parts.push_back("the size of page \"" + page + "\"");
  for (const std::string& layer : walk.LayersLosingSettings())
    parts.push_back("the lock and printing of layer \"" + layer + "\"");
  if (parts.empty()) return;
  std::string said = ToolString().FromResource(kTextLeftOut).Text();
  for (size_t i = 0; i < parts.size(); ++i) said += (i == 0 ? " " : ", ") + parts[i];
  said += ".";
  Host().ShowAlert(ToolString(said.c_str()), ToolString().FromResource(kHostStringOk), "", "");
}

}  // namespace

uint32_t WrittenListSize(const uint8_t* layerRecord) {
  return uint32_t(2 * std::max<int16_t>(int16_t(LoadLE16(layerRecord + 4)), 0) + 20);
}

int32_t WriteSections(DocumentReader& reader, COutputPipe& pipe, int16_t* error) {
  Writer w{pipe, error};
  const bool stages = Host().IsShiftKeyDown() != 0;
  double done = 0;
  int32_t shown = 0;
  uint8_t header[kFileHeaderSize];
  EncodeHeader(reader.Header(), header);
  if (!w.Put(header, sizeof header) || !w.Put(nullptr, kBlockSizeTableSize) ||
      !w.Put(reader.Record(), kDocumentRecordSize) || !w.Put(nullptr, 48))
    return -1;
  Advance(done, shown, 0.01);
  if (stages) ShowStage(kTextWritingObjects);
  if (!w.Put(reader.ObjectTable().GetPtr(), uint32_t(reader.Header().objectTableSize))) return -1;
  Advance(done, shown, 0.01);
  if (stages) ShowStage(kTextWritingObjectData);
  CDualArray& segments = reader.Segments();
  for (int32_t s = 1; s <= segments.Count(); ++s)
    if (!w.Put(segments.GetPtr(s), kSegmentEntrySize)) return -1;
  for (int32_t s = 1; s <= segments.Count(); ++s)
    if (!w.Put(segments.GetDataPtr(s), uint32_t(segments.GetSize(s)))) return -1;
  Advance(done, shown, 0.05);
  CDualArray& layers = reader.Layers();
  for (int32_t l = 1; l <= layers.Count(); ++l) {
    uint8_t record[kLayerRecordSize];
    std::memcpy(record, layers.GetPtr(l), sizeof record);
    StoreLE32(record, WrittenListSize(record));
    if (!w.Put(record, sizeof record)) return -1;
  }
  // Each list is followed by zeros up to the size its record gives, so that
  // a reader taking the stored size lands on the next section.
  for (int32_t l = 1; l <= layers.Count(); ++l) {
    const uint32_t held = uint32_t(layers.GetSize(l));
    const uint32_t stored = WrittenListSize(static_cast<const uint8_t*>(layers.GetPtr(l)));
    if (!w.Put(layers.GetDataPtr(l), std::min(held, stored)) || (stored > held && !w.Put(nullptr, stored - held)))
      return -1;
  }
  Advance(done, shown, 0.02);
  for (CStorage* section : {&reader.Scales(), &reader.Patterns(), &reader.ColorTable(), &reader.Block96(),
                            &reader.Block486(), &reader.Block350()})
    if (!w.Put(*section)) return -1;
  CDualArray& clusters = reader.Clusters();
  uint8_t sizes[kClusterSizeTableSize] = {};
  for (int32_t i = 1; i <= clusters.Count() && i <= 6; ++i)
    StoreLE32(sizes + 4 * (i - 1), uint32_t(clusters.GetSize(i)));
  if (!w.Put(sizes, sizeof sizes)) return -1;
  for (int32_t i = 1; i <= clusters.Count() && i <= 5; ++i)
    if (!w.Put(clusters.GetDataPtr(i), uint32_t(clusters.GetSize(i)))) return -1;
  Advance(done, shown, 0.01);
  // The tag directory and its data heap, each after its 32-bit size.
  for (CStorage* part : {&reader.TagDirectory(), &reader.TagHeap()}) {
    uint8_t size[4];
    StoreLE32(size, uint32_t(part->GetSize()));
    if (!w.Put(size, sizeof size) || !w.Put(*part)) return -1;
  }
  return 0;
}

int32_t WriteDocument(const FileRecord& record, int32_t mode, int16_t* error, int32_t option) {
  *error = 0;
  DocumentReader reader;
  CFileOutputPipe pipe;
  // The display the walk and the writer step through, from 0 to 100.
  Host().BeginProgress(ToolString().FromResource(kTextTypeName));
  Host().SetProgressRange(0, 100);
  FileSystemService& files = *Services().fileSystem;
  files.SetFileCreatorAndType(record.fileSpec, kCreator, kFileType);
  int32_t result = 0;
  if (const int16_t status = pipe.IFileOutputPipe(record.fileSpec, option); status != kStatusOk) {
    *error = status;
    result = -3;
  } else {
    ExportWalk walk(reader);
    if (!walk.Build(mode) || !FillExportSections(reader, walk)) {
      *error = walk.error() != 0 ? walk.error() : kStatusOutOfMemory;
      pipe.Cancel();
      result = -3;
    } else if (WriteSections(reader, pipe, error) != 0 || pipe.Close() != kStatusOk) {
      pipe.Cancel();
      result = -2;
    } else if (const int16_t finished = pipe.Finish(); finished != kStatusOk) {
      *error = finished;
      result = -2;
    } else {
      WarnLeftOut(walk);
    }
  }
  Host().EndProgress();
  return result;
}

}  // namespace lm::legacydoc
