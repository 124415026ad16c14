#include "objects/plugin_objects.h"

#include <algorithm>

#include <cstring>
#include <vector>

#include "import/import_state.h"
#include "sdk/byte_order.h"
#include "sdk/epsf_record.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/stored_values.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kCodeCube = FourCC("Cube");
constexpr uint32_t kCodeIllustration = FourCC("Ill1");
constexpr uint32_t kIllustrationOwner = FourCC("EGIN");

// Drops the record with the warning: the host keeps no plug-in object
// whose owner is not loaded.
int32_t DropPlugin(bool* skip) {
  Import().unrecognisedData = true;
  *skip = true;
  return 0;
}

// The owner's code on the object, or, with no such owner, the record
// dropped and the owner reported once.
int32_t Own(ObjectRef object, uint32_t owner, bool* skip) {
  if (Host().FindObjectTypeByCode(owner) != 0) return Host().SetObjectField(object, int32_t(owner), kFieldOwner);
  AddMissingKind(owner, 0);
  return DropPlugin(skip);
}

// The illustration's data in this machine's order, its box as top, left,
// bottom, right: a Windows file keeps it left, top, right, bottom.
std::vector<uint8_t> NativeIllustration(const uint8_t* data, uint32_t size, bool windows, uint32_t fontEntries) {
  std::vector<uint8_t> out(data, data + size);
  OldEpsfRecord old;
  std::memcpy(&old, data, sizeof old);
  const StoredValues in{data, windows};
  old.previewKind = in.S16(0);
  static constexpr int kBoxOrder[2][4] = {{1, 0, 3, 2}, {0, 1, 2, 3}};
  for (int i = 0; i < 4; ++i) old.bounds[i] = in.S16(2 + 2 * uint64_t(kBoxOrder[windows ? 0 : 1][i]));
  StoreLE32(old.postScriptSize, in.U32(offsetof(OldEpsfRecord, postScriptSize)));
  StoreLE32(old.previewSize, in.U32(offsetof(OldEpsfRecord, previewSize)));
  // The font list ends at the first font the file's table does not hold:
  // its receiver reads the names without knowing the table's size.
  bool ended = false;
  for (int i = 0; i < 20; ++i) {
    const uint64_t at = offsetof(OldEpsfRecord, fonts) + 4 * uint64_t(i);
    const int16_t font = in.S16(at);
    ended = ended || font == -1;
    if (!ended && (font < 0 || uint32_t(font) >= fontEntries)) {
      Import().unrecognisedData = true;
      ended = true;
    }
    old.fonts[i][0] = ended ? int16_t(-1) : font;
    old.fonts[i][1] = in.S16(at + 2);
  }
  std::memcpy(out.data(), &old, sizeof old);
  return out;
}

// An illustration is filled by its module from the stored EPSF data.
int32_t ConvertIllustration(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef object,
                            bool* skip) {
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  if (const int32_t status = Own(object, kIllustrationOwner, skip); status != 0 || *skip) return status;
  if (data == nullptr || bytes < sizeof(OldEpsfRecord)) return DropPlugin(skip);
  CDualArray& clusters = reader.Clusters();
  const void* fonts = clusters.GetDataPtr(kFontListBlock);
  const uint32_t fontEntries = fonts != nullptr ? uint32_t(clusters.GetSize(kFontListBlock)) / kFontEntrySize : 0;
  const std::vector<uint8_t> old = NativeIllustration(data, bytes, reader.IsWindows(), fontEntries);
  ConvertOldEpsfRequest request{0, old.data(), uint32_t(old.size()), object, fonts, 0};
  Host().SendToolMessage(Host().FindToolByCode(kIllustrationOwner), 0, TM_CONVERT_OLD_EPSF, &request);
  return request.done == 1 ? 0 : DropPlugin(skip);
}

// Two 16-bit values as the owner's 4 bytes of data, in this machine's order.
int32_t TwoValues(ObjectRef object, int16_t first, int16_t second) {
  int16_t values[2] = {first, second};
  return Host().SetObjectData(object, values, sizeof values);
}

}  // namespace

int32_t ConvertPluginObject(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef object,
                            bool* skip) {
  *skip = false;
  int32_t status = 0;
  switch (r.code) {
    case kCodeGrid:
      status = Own(object, kGridOwner, skip);
      return status != 0 || *skip ? status : TwoValues(object, r.param1, r.param2);
    case kCodeCircle:
      status = Own(object, kCodeCircle, skip);
      return status != 0 || *skip ? status
                                  : TwoValues(object, std::max<int16_t>(r.param1, 0), std::max<int16_t>(r.param2, 0));
    case kCodeCube: {
      uint32_t bytes = 0;
      const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
      if (data == nullptr || std::min(bytes, r.dataSize) < kCubeDataSize) return DropPlugin(skip);
      status = Own(object, kCodeCube, skip);
      return status != 0 || *skip ? status : Host().SetObjectData(object, data, kCubeDataSize);
    }
    case kCodeIllustration: return ConvertIllustration(reader, number, r, object, skip);
    default:
      // OLE objects and codes nobody knows: a placeholder keeps their place
      // and frame.
      return Host().SetObjectField(object, int32_t(kPlaceholderOwner), kFieldOwner);
  }
}

}  // namespace lm::legacydoc
