#include "epsf_object.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dsc_comments.h"
#include "epsf_drawing.h"
#include "epsf_ids.h"
#include "old_epsf_conversion.h"
#include "preview_block.h"
#include "preview_readers.h"
#include "sdk/draw_port.h"
#include "sdk/host_services.h"
#include "sdk/object_resources.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr uint32_t kPlateSize = sizeof(PlateEntry);
constexpr uint32_t kFontIndexSize = sizeof(FontIndexEntry);
// The preview block begins with nine 32-bit words.
constexpr uint32_t kPreviewHeaderSize = 36;
// Records larger than this are refused rather than made.
constexpr uint64_t kLargestRecord = 0x7FFFFFFF;

constexpr SwapTemplateEntry kFixedTemplate[] = {
    {kSwapLong, 1, 0},   {kSwapLong, 1, 0},    {kSwapShort, 4, 0},  {kSwapLong, 1, 0},
    {kSwapBytes, 32, 0}, {kSwapBytes, 32, 0},  {kSwapBytes, 32, 0}, {kSwapLong, 1, 0},
    {kSwapLong, 8, 0},   {kSwapBytes, 260, 0}, {kSwapEnd, 1, 0},
};
constexpr SwapTemplateEntry kPlateTemplate[] = {
    {kSwapBytes, 32, 0}, {kSwapLong, 1, 0}, {kSwapBytes, 4, 0}, {kSwapBytes, 2, 0},
    {kSwapShort, 5, 0},  {kSwapLong, 1, 0}, {kSwapLong, 6, 0},  {kSwapEnd, 1, 0},
};
constexpr SwapTemplateEntry kFontIndexTemplate[] = {{kSwapLong, 2, 0}, {kSwapEnd, 1, 0}};
constexpr SwapTemplateEntry kPreviewTemplate[] = {{kSwapLong, 9, 0}, {kSwapEnd, 1, 0}};

bool Inside(uint64_t offset, uint64_t length, uint32_t size) { return offset <= size && length <= size - offset; }

uint32_t TagFor(int32_t choice) {
  switch (choice) {
    case kChoiceReference: return kEpsfReference;
    case kChoiceOpi: return kEpsfOpi;
    default: return kEpsfEmbedded;
  }
}

// The parts the counts and offsets of the fixed part name lie inside the
// record (the PostScript of a reference lies in its file).
bool PartsInside(const EpsfRecord& record, uint32_t size) {
  const bool embedded = record.tag != kEpsfReference;
  return record.namePoolOffset == kEpsfNamePoolOffset && record.postScriptOffset >= kEpsfNamePoolOffset &&
         Inside(record.postScriptOffset, embedded ? record.postScriptSize : 0, size) &&
         Inside(record.plateOffset, uint64_t(record.plateCount) * kPlateSize, size) &&
         Inside(record.fontIndexOffset, uint64_t(record.fontCount) * kFontIndexSize, size) &&
         record.previewOffset <= size;
}

// A preview block for the span of one object's making.
struct PreviewHolder {
  ~PreviewHolder() { Reset(); }
  void Reset() {
    FreePreviewBlock(block);
    block = nullptr;
  }
  MemBlock block = nullptr;
};

uint8_t* Bytes(EpsfRecord* record) { return reinterpret_cast<uint8_t*>(record); }
const uint8_t* Bytes(const EpsfRecord* record) { return reinterpret_cast<const uint8_t*>(record); }

// Locks an object's data for one task.
class LockedObject {
 public:
  explicit LockedObject(ObjectRef object) : object_(object), data_(Host().LockObject(object)) {}
  ~LockedObject() {
    if (data_ != nullptr) Host().UnlockObject(object_);
  }
  LockedObject(const LockedObject&) = delete;
  LockedObject& operator=(const LockedObject&) = delete;
  void* data() const { return data_; }

 private:
  ObjectRef object_;
  void* data_;
};

int32_t WriteObject(ObjectWriteRecord& record) {
  const auto size = uint32_t(Host().GetObjectField(record.object, kFieldDataSize));
  LockedObject locked(record.object);
  if (locked.data() == nullptr ||
      Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), locked.data(), size) != 0)
    record.status = int16_t(kResultOutOfMemory);
  return 1;
}

int32_t ReadObject(ObjectReadRecord& record) {
  if (Host().SizeObjectData(record.object, record.size) < 0) return 0;
  LockedObject locked(record.object);
  if (locked.data() == nullptr) return 0;
  if (Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), locked.data(), record.size) != 0) return 0;
  // A stored record whose parts lie outside it is not taken.
  if (!IsSoundEpsfRecord(*static_cast<const EpsfRecord*>(locked.data()), record.size)) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  return 1;
}

int32_t GetBounds(ObjectBoundsRecord& record) {
  FixedRect frame{};
  if (Host().GetObjectFrame(record.object, &frame) != 0) frame = record.bounds;
  Matrix matrix{};
  if (Services().transform != nullptr && Services().transform->GetEffectiveTransform(record.object, &matrix) != 0)
    Host().TransformRect(&frame, &matrix);
  record.bounds = frame;
  return 1;
}

int32_t NameKind(ObjectKindNameRecord& record) {
  const std::string name = ToolString().FromResource(kStringObjectName).Text();
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
  record.given = 1;
  return 0;
}

// The colours of the plates, then the fonts the host knows.
int32_t ListResources(const ObjectResourcesRecord& request) {
  if (request.procs == nullptr) return 0;
  EpsfRecord* record = CheckEpsfObject(request.object);
  if (record == nullptr) return 0;
  LockedObject locked(request.object);
  if (record->fontCount > 0 && Host().PrepareFontLookup() != 0) return 0;
  // The parts follow the name pool and the PostScript: they lie at any address.
  const uint8_t* bytes = Bytes(record);
  for (uint32_t i = 0; i < record->plateCount; ++i) {
    PlateEntry plate;
    std::memcpy(&plate, bytes + record->plateOffset + i * kPlateSize, sizeof plate);
    if (request.procs->color != nullptr && request.procs->color(request.context, &plate.color, plate.name) != 0)
      return 0;
  }
  bool told = true;
  ForEachKnownEpsfFont(*record, [&](const char* name, uint32_t length, int16_t number, int16_t style) {
    FontResourceRecord font{};
    font.number = number;
    font.style = style;
    std::memset(font.marks, 0xFF, sizeof font.marks);
    std::memcpy(font.name, name, std::min<size_t>(length, sizeof font.name - 1));
    told = request.procs->font == nullptr || request.procs->font(request.context, &font) == 0;
    return told;
  });
  if (!told) return 0;
  return 1;
}

}  // namespace

const void* GetEpsfPreviewBlock(ObjectRef object, uint64_t& size, uint8_t* notEpsf) {
  size = 0;
  const EpsfRecord* record = CheckEpsfObject(object, notEpsf);
  if (record == nullptr) return nullptr;
  size = Host().GetPluginObjectDataSize(object) - record->previewOffset;
  return Bytes(record) + record->previewOffset;
}

bool ForEachKnownEpsfFont(const EpsfRecord& record,
                          const std::function<bool(const char*, uint32_t, int16_t, int16_t)>& font) {
  if (record.fontCount > 0 && Host().PrepareFontLookup() != 0) return false;
  const uint8_t* bytes = Bytes(&record);
  const char* pool = reinterpret_cast<const char*>(bytes + record.namePoolOffset);
  for (uint32_t i = 0; i < record.fontCount; ++i) {
    FontIndexEntry entry;
    std::memcpy(&entry, bytes + record.fontIndexOffset + i * kFontIndexSize, sizeof entry);
    const char* name = pool + entry.offset;
    int16_t number = 0, style = 0;
    if (Host().FindFontByName(name, &number, &style) == 0) continue;
    if (!font(name, entry.length, number, int16_t(style & 3))) return false;
  }
  return true;
}

void RegisterEpsfFonts(const EpsfRecord& record) {
  ForEachKnownEpsfFont(record, [](const char*, uint32_t, int16_t number, int16_t style) {
    Host().NoteDocumentFont(0, number, style);
    return true;
  });
}

bool IsSoundEpsfRecord(const EpsfRecord& record, uint32_t size) {
  if (size < sizeof(EpsfRecord) || !PartsInside(record, size)) return false;
  if (memchr(record.path, '\0', sizeof record.path) == nullptr) return false;
  for (uint32_t i = 0; i < record.fontCount; ++i) {
    FontIndexEntry entry;
    std::memcpy(&entry, Bytes(&record) + record.fontIndexOffset + i * kFontIndexSize, sizeof entry);
    if (entry.length == 0 || !Inside(uint64_t(kEpsfNamePoolOffset) + entry.offset, entry.length, size)) return false;
    if (Bytes(&record)[kEpsfNamePoolOffset + entry.offset + entry.length - 1] != 0) return false;
  }
  return true;
}

bool SwapEpsfRecord(void* data, uint32_t size) {
  if (data == nullptr || size < sizeof(EpsfRecord)) return false;
  HostProcs& host = Host();
  host.SwapRecordByTemplate(data, data, kFixedTemplate, sizeof(EpsfRecord));
  // The object's data is this module's record; its size was checked above.
  auto& record = *static_cast<EpsfRecord*>(data);
  // The counts and offsets read right only now; the rest follows them.
  if (!PartsInside(record, size)) return false;
  uint8_t* bytes = Bytes(&record);
  auto swap = [&](uint32_t at, const SwapTemplateEntry* entries, uint32_t length) {
    host.SwapRecordByTemplate(bytes + at, bytes + at, entries, length);
  };
  for (uint32_t i = 0; i < record.plateCount; ++i)
    swap(record.plateOffset + i * kPlateSize, kPlateTemplate, kPlateSize);
  for (uint32_t i = 0; i < record.fontCount; ++i)
    swap(record.fontIndexOffset + i * kFontIndexSize, kFontIndexTemplate, kFontIndexSize);
  if (Inside(record.previewOffset, kPreviewHeaderSize, size))
    swap(record.previewOffset, kPreviewTemplate, kPreviewHeaderSize);
  return IsSoundEpsfRecord(record, size);
}

EpsfRecord* CheckEpsfObject(ObjectRef object, uint8_t* notEpsf) {
  if (notEpsf != nullptr) *notEpsf = 0;
  auto* record = static_cast<EpsfRecord*>(Host().GetObjectRecord(object));
  if (record == nullptr) return nullptr;
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  if (size < sizeof(EpsfRecord)) return nullptr;
  if (record->tag == kEpsfMadeByImport) {
    record->tag = kEpsfEmbedded;
    Host().SetObjectField(object, int32_t(kEpsfOwner), kFieldOwner);
  }
  if (record->tag != kEpsfEmbedded && record->tag != kEpsfReference && record->tag != kEpsfOpi) {
    if (notEpsf != nullptr) *notEpsf = 1;
    return nullptr;
  }
  return IsSoundEpsfRecord(*record, size) ? record : nullptr;
}

ObjectRef CreateEpsfObject(const EpsFile& file, const EpsInfo* info, EpsHeaderInfo& header, FileSpec spec,
                           int16_t& error) {
  error = 0;
  HostProcs& host = Host();
  const Rect16 box{info ? info->bounds[0] : int16_t(0), info ? info->bounds[1] : int16_t(0),
                   info ? info->bounds[2] : int16_t(0), info ? info->bounds[3] : int16_t(0)};
  // A preview that cannot be read leaves the object without one: it still
  // carries the no-preview block, so that every record has its block.
  PreviewHolder preview;
  if (BuildEpsfPreview(file, box, header, &preview.block) != 0 || preview.block == nullptr) {
    preview.Reset();
    header.previewType = kPreviewNone;
    if (MakePreviewBlock(&preview.block, 0) != 0) return -1;
  }
  const uint32_t previewSize = uint32_t(PreviewBlockSize(HeaderOf(preview.block)));
  const ObjectRef object = host.NewObject();
  if (object == -1) return -1;
  ColorRecord paper = ModuleHostGlobals->paperColor;
  host.MakeObjectOfKind(kObjectPlugin, object);
  host.SetObjectField(object, int32_t(kEpsfOwner), kFieldOwner);
  const InkRef white = host.AddInk(kInkSolid, &paper, sizeof paper, "EPS White");
  if (white != kNoInk) {
    host.SetObjectFillInk(object, white);
    host.SetObjectPenInk(object, white);
    host.DropInkReference(white);
  }
  host.SetObjectStroke(object, kNoStroke);

  const bool reference = header.mode == kChoiceReference;
  if (reference) header.postScriptLength = 0;
  const EpsFontList& fonts = FontList();
  const uint64_t plates = header.plates.size() * uint64_t(kPlateSize);
  const uint64_t pool = fonts.OfferedBytes();
  const uint64_t total = sizeof(EpsfRecord) + pool + header.postScriptLength + plates +
                         uint64_t(kFontIndexSize) * uint64_t(fonts.Count()) + previewSize;
  int32_t status = total > kLargestRecord ? kResultOutOfMemory : host.SizeObjectData(object, uint32_t(total));
  if (status == 0) {
    LockedObject locked(object);
    auto* record = static_cast<EpsfRecord*>(locked.data());
    if (record == nullptr) {
      status = kResultOutOfMemory;
    } else {
      std::memset(record, 0, size_t(total));
      FixedRect frame{0, 0, Fixed(box.bottom - box.top) << 16, Fixed(box.right - box.left) << 16};
      host.SetObjectFrame(object, &frame);
      host.GetObjectFrame(object, &frame);
      if (info != nullptr) record->info = *info;
      record->tag = TagFor(header.mode);
      // Composite output stops at the first plate's data, which lies inside
      // the PostScript even when a comment says otherwise.
      const uint32_t plateStart = info != nullptr ? info->smallestPlateOffset : 0;
      record->postScriptSize = plateStart != 0
                                   ? (reference ? plateStart : std::min(plateStart, header.postScriptLength))
                               : reference ? header.postScriptOffset
                                           : header.postScriptLength;
      record->plateCount = uint32_t(header.plates.size());
      record->fontCount = uint32_t(fonts.Count());
      record->namePoolOffset = kEpsfNamePoolOffset;
      record->postScriptOffset = uint32_t(kEpsfNamePoolOffset + pool);
      record->plateOffset = record->postScriptOffset + header.postScriptLength;
      record->fontIndexOffset = uint32_t(record->plateOffset + plates);
      record->previewOffset = record->fontIndexOffset + kFontIndexSize * record->fontCount;
      uint8_t* bytes = Bytes(record);
      if (!header.plates.empty()) std::memcpy(bytes + record->plateOffset, header.plates.data(), size_t(plates));
      uint32_t used = 0;
      for (int32_t i = 1; i <= fonts.Count(); ++i) {
        const std::string& name = fonts.Name(i);
        const FontIndexEntry entry{used, uint32_t(name.size() + 1)};
        std::memcpy(bytes + record->fontIndexOffset + (i - 1) * kFontIndexSize, &entry, sizeof entry);
        std::memcpy(bytes + kEpsfNamePoolOffset + used, name.c_str(), name.size() + 1);
        used += entry.length;
      }
      // A reference is its path: one that does not fit the record is refused.
      status = Services().fileSystem->GetFileSpecName(spec, record->path, int32_t(sizeof record->path));
      if (!reference) status = 0;
      if (status == 0) status = file.Seek(int32_t(header.postScriptOffset));
      if (status == 0 && !reference && header.postScriptLength > 0)
        status = file.ReadAll(bytes + record->postScriptOffset, int32_t(header.postScriptLength));
      record->loaded = 1;
      std::memcpy(bytes + record->previewOffset, preview.block, previewSize);
    }
  }
  if (status != 0) {
    error = int16_t(status);
    host.DisposeObject(object);
    return -1;
  }
  Services().page->PlaceObjectAt(nullptr, object);
  Services().document->UpdateObject(object, 1);
  return object;
}

namespace {

int32_t SwapEpsfObjectData(ObjectRef object) {
  if (object == -1) return 0;
  if (void* record = Host().GetObjectRecord(object)) SwapEpsfRecord(record, Host().GetPluginObjectDataSize(object));
  return 0;
}

// Copies keep the data as it is: nothing to do.
int32_t NothingToDo() { return 0; }

// The bounds come by two codes, the second unnamed.
constexpr uint32_t kObjectGetBoundsToo = TM_OBJECT_GET_BOUNDS + 1;

const MessageTable kEpsfObjectMessages = MessageTable{}
                                             .On<TM_OBJECT_WRITE>(&WriteObject)
                                             .On<TM_OBJECT_READ>(&ReadObject)
                                             .On<TM_OBJECT_COPIED>(&NothingToDo)
                                             .On<TM_OBJECT_DATA_DUPLICATED>(&NothingToDo)
                                             .On<TM_OBJECT_GET_BOUNDS>(&GetBounds)
                                             .On<kObjectGetBoundsToo, ObjectBoundsRecord>(&GetBounds)
                                             .On<TM_OBJECT_KIND_NAME>(&NameKind)
                                             .On<TM_OBJECT_SWAP_BLOCK>([](const ObjectSwapBlockRecord& block) {
                                               SwapEpsfRecord(block.block, block.size);
                                               return 1;
                                             })
                                             .On<TM_SWAP_OBJECT_DATA>(&SwapEpsfObjectData)
                                             .On<TM_LIST_OBJECT_RESOURCES>(&ListResources)
                                             .On<TM_CONVERT_OLD_EPSF>([](ConvertOldEpsfRequest& request) {
                                               ConvertOldEpsfObject(request);
                                               return 1;
                                             })
                                             .On<TM_OBJECT_DRAW>(&DrawEpsfObject)
                                             .On<TM_OBJECT_DRAW_CONTENT>(&DrawEpsfContent)
                                             .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawEpsfFromStream);

}  // namespace

int32_t EpsfObjectMessage(uint32_t code, void* data, uintptr_t data2) {
  return kEpsfObjectMessages.Dispatch(code, data, data2);
}

}  // namespace lm::postframe
