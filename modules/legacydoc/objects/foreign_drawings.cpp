#include "objects/foreign_drawings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "import/import_state.h"
#include "platform/metafile.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/drawing_objects_suite.h"
#include "sdk/services/group_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kFlatHeaderSize = 32;
constexpr uint32_t kMetafileHeaderSize = 22;
// The start of the description a metafile of this product's own carries.
constexpr char kOwnMetafileDescription[] = "Lumaro 5";

// The host's drawing-objects suite for as long as it lives.
class DrawingObjects {
 public:
  DrawingObjects() {
    void* table = nullptr;
    if (Host().GetSuiteBroker(&broker_) == 0 && broker_ != nullptr &&
        broker_->AcquireSuite(kDrawingObjectsSuiteName, kDrawingObjectsSuiteVersion, &table) == 0)
      suite_ = static_cast<const DrawingObjectsSuite*>(table);
  }
  ~DrawingObjects() {
    if (suite_ != nullptr) broker_->ReleaseSuite(kDrawingObjectsSuiteName, kDrawingObjectsSuiteVersion);
  }
  DrawingObjects(const DrawingObjects&) = delete;
  DrawingObjects& operator=(const DrawingObjects&) = delete;
  const DrawingObjectsSuite* operator->() const { return suite_; }
  explicit operator bool() const { return suite_ != nullptr; }

 private:
  SuiteBroker* broker_ = nullptr;
  const DrawingObjectsSuite* suite_ = nullptr;
};

// The enhanced metafile's shapes as objects of the current document: a
// DrawnObjectList block of the caller's, or null.
MemBlock PlayMetafile(const DrawingObjects& suite, const platform::METAFILEPICT& picture) {
  const uint32_t size = platform::GetMetaFileBitsEx(picture.hMF, 0, nullptr);
  if (size == 0) return nullptr;
  std::vector<uint8_t> bits(size);
  if (platform::GetMetaFileBitsEx(picture.hMF, size, bits.data()) != size) return nullptr;
  platform::HDC screen = platform::GetDC(nullptr);
  platform::HENHMETAFILE metafile = platform::SetWinMetaFileBits(size, bits.data(), screen, &picture);
  platform::ReleaseDC(nullptr, screen);
  if (metafile == nullptr) return nullptr;
  MemBlock objects = nullptr;
  if (DrawingCapture capture = Host().NewDrawingCapture(0, 3); capture != nullptr) {
    if (Host().BeginDrawingCapture(capture, 0) == 0) {
      platform::ENHMETAHEADER header{};
      platform::GetEnhMetaFileHeader(metafile, sizeof header, &header);
      char description[256] = {};
      const uint32_t length = platform::GetEnhMetaFileDescriptionA(metafile, 254, description);
      const bool own = length != platform::GDI_ERROR &&
                       std::strncmp(description, kOwnMetafileDescription, sizeof kOwnMetafileDescription - 1) == 0;
      const int32_t drawn = Host().DrawEnhancedMetafile(metafile, &header, own ? 0 : 1);
      Host().EndDrawingCapture(1);
      if (drawn == 0) objects = suite->ObjectsFromDrawing(capture, 0);
    }
    if (MemBlock drawing = Host().GetCapturedDrawing(capture); drawing != nullptr) Host().FreeMemBlock(drawing);
  }
  platform::DeleteEnhMetaFile(metafile);
  return objects;
}

}  // namespace

int32_t ConvertEmbeddedObject(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  const DrawingObjects suite;
  if (data == nullptr || bytes < kFlatHeaderSize || !suite) return DropUnrecognised();
  MemBlock block = Host().AllocMemBlock(bytes, 0);
  if (block == nullptr) return -1;
  std::memcpy(block, data, bytes);
  // A Macintosh file keeps the picture's header words high byte first.
  const bool readable = reader.IsWindows() || Host().SwapFlattenedObject(block) == 0;
  const FixedRect frame = BoundsOf(r, reader.IsWindows());
  const ObjectRef object = readable ? suite->UnflattenObjectToRect(block, &frame) : kNoObject;
  Host().FreeMemBlock(block);
  if (object == kNoObject) return DropUnrecognised();
  *made = object;
  return 0;
}

int32_t ConvertMetafileObject(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 && reader.IsWindows() ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  const DrawingObjects suite;
  if (data == nullptr || bytes <= kMetafileHeaderSize || !suite) return DropUnrecognised();
  platform::METAFILEPICT picture{platform::MM_ANISOTROPIC, int16_t(LoadLE16(data + 12)), int16_t(LoadLE16(data + 10)),
                                 platform::SetMetaFileBitsEx(bytes - kMetafileHeaderSize, data + kMetafileHeaderSize)};
  if (picture.hMF == nullptr) return DropUnrecognised();
  MemBlock objects = PlayMetafile(suite, picture);
  platform::DeleteMetaFile(picture.hMF);
  const auto* list = static_cast<const DrawnObjectList*>(objects);
  if (list == nullptr || list->count < 1) {
    if (objects != nullptr) Host().FreeMemBlock(objects);
    return DropUnrecognised();
  }
  // One shape is the object itself; several go into a group in their order.
  ObjectRef object = list->count == 1 ? list->objects[0] : Services().group->NewGroup();
  bool whole = object != kNoObject;
  for (int32_t i = 0; list->count > 1 && i < list->count; ++i) {
    if (!whole || Services().group->InsertChild(object, list->objects[i], -1) != 0) {
      Host().DisposeObject(list->objects[i]);
      whole = false;
    }
  }
  Host().FreeMemBlock(objects);
  const FixedRect frame = BoundsOf(r, true);
  if (whole && suite->FitObjectToRect(object, &frame) != 0) whole = false;
  if (!whole) {
    if (object != kNoObject) Host().DisposeObject(object);
    return DropUnrecognised();
  }
  *made = object;
  return 0;
}

}  // namespace lm::legacydoc
