#include "engine_host.h"

#include <fstream>

#include "dxf_stream.h"
#include "host_testing/test_files.h"
#include "sdk/services/page_service.h"

namespace lm::cadbridge::testing {

void EngineHost::OpenForReading(const std::string& bytes, uint32_t size) {
  const std::filesystem::path path = folder / "in.dxf";
  std::ofstream(path, std::ios::binary) << bytes;
  ResetDxfState();
  files().NewFileSpecFromPath(path.c_str(), &spec_);
  files().OpenFile(spec_, 5, &Stream().file);
  DxfAllocBuffer(size);
  Stream().bufferPos = Stream().bufferCount = 0;
}

void EngineHost::OpenForWriting(uint32_t size, int16_t lineEnding) {
  const std::filesystem::path path = folder / "out.dxf";
  std::ofstream(path, std::ios::binary).flush();
  ResetDxfState();
  Stream().lineEnding = lineEnding;
  files().NewFileSpecFromPath(path.c_str(), &spec_);
  files().OpenFile(spec_, 10, &Stream().file);
  DxfAllocBuffer(size);
}

std::string EngineHost::Written() {
  DxfFlushPending();
  DxfFreeOpenFile();
  return lm::testing::ReadText(folder / "out.dxf");
}

std::vector<const host::DrawingObject*> EngineHost::PageObjects() {
  PageService& pages = *host.globals().hostServices->page;
  const PageRef page = pages.GetCurrentPage();
  std::vector<const host::DrawingObject*> out;
  for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
    const LayerRef layer = pages.GetLayerByIndex(page, l);
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i)
      out.push_back(host.documents().FindObject(pages.GetObjectByIndex(layer, i)));
  }
  return out;
}

void EngineHost::DxfFreeOpenFile() {
  if (Stream().file != 0) files().CloseFile(Stream().file);
  Stream().file = 0;
  DxfFreeBuffer();
  if (spec_ != 0) files().DisposeFileSpec(spec_);
  spec_ = 0;
}

}  // namespace lm::cadbridge::testing
