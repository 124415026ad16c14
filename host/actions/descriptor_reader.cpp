// The descriptor reader: OpenReader, the walk, the Read members and
// CloseReader, which tells a caller that a required key was missing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "descriptor_format.h"
#include "host/actions.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/gradient_records.h"
#include "sdk/stroke_effect_messages.h"

namespace lm {

struct ActionReader {
  const ActionDescriptor* descriptor;
  uint32_t* requiredKeys;  // the caller's 0-ended list, or null
  size_t next = 0;
  const DescriptorItem* current = nullptr;
};

}  // namespace lm

namespace lm::host {
namespace {

// The type readers are told: an item kept as its owner's parameters is an
// ink or stroke item like any other.
uint32_t ToldType(uint32_t type) {
  return type == kTypeOwnerInk ? kTypeInk : type == kTypeOwnerStroke ? kTypeStroke : type;
}

void Deliver(ActionReader& reader, const DescriptorItem& item, uint32_t* key, uint32_t* type) {
  reader.current = &item;
  if (key) *key = item.key;
  if (type) *type = ToldType(item.type);
  for (uint32_t* k = reader.requiredKeys; k && *k != 0; ++k) {
    if (*k == item.key) *k = kTypeNull;
  }
}

// Reads the current item when it has `type`; `parse` fills locals and `commit`
// stores them, so an output is written only on success.
template <typename Parse>
int32_t Read(ActionReader* reader, uint32_t type, Parse parse) {
  if (reader == nullptr || reader->current == nullptr || reader->current->type != type) return kDescriptorError;
  try {
    ByteReader r(reader->current->value);
    return parse(r);
  } catch (const ShortRecordError&) {
    return kDescriptorError;
  }
}

// Blocks handed to the caller are host memory blocks.
MemBlock NewBlock(std::span<const uint8_t> bytes) {
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(bytes.size()), 0);
  if (block && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

void FreeBlock(MemBlock block) {
  if (block) CurrentHost().procs().FreeMemBlock(block);
}

// A stored block as a new host block; absent (null) when empty.
bool TakeOptionalBlock(ByteReader& r, MemBlock& block, uint32_t& size) {
  size = r.U32();
  const auto bytes = r.Span(size);
  block = size ? NewBlock(bytes) : nullptr;
  return size == 0 || block != nullptr;
}

void CopyText(const std::string& text, int32_t maxLength, char* out) {
  const size_t n = std::min(text.size(), size_t(maxLength - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

ActionReader* OpenReader(ActionDescriptor* descriptor, uint32_t* keys) {
  if (descriptor == nullptr) return nullptr;
  return new (std::nothrow) ActionReader{descriptor, keys};
}

int32_t CloseReader(int32_t status, ActionReader* reader) {
  std::unique_ptr<ActionReader> owned(reader);
  if (reader == nullptr) return status != 0 ? status : kDescriptorError;
  if (status != 0) return status;
  for (const uint32_t* k = reader->requiredKeys; k && *k != 0; ++k) {
    if (*k != kTypeNull) return kDescriptorError;
  }
  return 0;
}

int32_t GetNextKey(ActionReader* reader, uint32_t* key, uint32_t* type) {
  if (reader == nullptr || reader->next >= reader->descriptor->items.size()) return 0;
  Deliver(*reader, reader->descriptor->items[reader->next++], key, type);
  return 1;
}

int32_t GetNextKeyInfo(ActionReader* reader, uint32_t* key, uint32_t* type, int32_t* position) {
  if (GetNextKey(reader, key, type) == 0) return 0;
  if (position) *position = int32_t(reader->next);
  return 1;
}

int32_t GetKeyAt(ActionReader* reader, int32_t index, uint32_t* key, uint32_t* type) {
  if (key) *key = 0;
  if (type) *type = kTypeNull;
  if (reader == nullptr || index < 1 || size_t(index) > reader->descriptor->items.size()) return kDescriptorError;
  Deliver(*reader, reader->descriptor->items[size_t(index - 1)], key, type);
  reader->next = size_t(index);
  return 0;
}

template <typename T, typename Get>
int32_t ReadScalar(ActionReader* reader, uint32_t type, T* out, Get get) {
  if (out == nullptr) return kDescriptorError;
  return Read(reader, type, [&](ByteReader& r) {
    *out = T(get(r));
    return 0;
  });
}

int32_t ReadInteger(ActionReader* rd, int32_t* v) {
  return ReadScalar(rd, kTypeInteger, v, [](ByteReader& r) { return r.I32(); });
}
int32_t ReadShort(ActionReader* rd, int16_t* v) {
  return ReadScalar(rd, kTypeShort, v, [](ByteReader& r) { return r.I16(); });
}
int32_t ReadByte(ActionReader* rd, uint8_t* v) {
  return ReadScalar(rd, kTypeByte, v, [](ByteReader& r) { return r.U8(); });
}
int32_t ReadBoolean(ActionReader* rd, uint8_t* v) {
  return ReadScalar(rd, kTypeBoolean, v, [](ByteReader& r) { return r.U8(); });
}
int32_t ReadDouble(ActionReader* rd, double* v) {
  return ReadScalar(rd, kTypeDouble, v, [](ByteReader& r) { return r.F64(); });
}
int32_t ReadEnumerated(ActionReader* rd, uint32_t* v) {
  return ReadScalar(rd, kTypeEnumerated, v, [](ByteReader& r) { return r.U32(); });
}
int32_t ReadFixed(ActionReader* rd, Fixed* v) {
  return ReadScalar(rd, kTypeFixed, v, [](ByteReader& r) { return r.I32(); });
}
int32_t ReadItemReference(ActionReader* rd, int32_t* item, int32_t, int32_t) {
  return ReadScalar(rd, kTypeItemReference, item, [](ByteReader& r) { return r.I32(); });
}

int32_t ReadText(ActionReader* rd, int32_t maxLength, char* text) {
  if (text == nullptr || maxLength < 1) return kDescriptorError;
  return Read(rd, kTypeText, [&](ByteReader& r) {
    CopyText(ReadTextField(r), maxLength, text);
    return 0;
  });
}

int32_t ReadStructure(ActionReader* rd, FixedPoint* p) {
  if (p == nullptr) return kDescriptorError;
  return Read(rd, kTypeStructure, [&](ByteReader& r) {
    const Fixed v = r.I32();
    *p = {v, r.I32()};
    return 0;
  });
}

int32_t ReadRect(ActionReader* rd, FixedRect* rect) {
  if (rect == nullptr) return kDescriptorError;
  return Read(rd, kTypeRect, [&](ByteReader& r) {
    FixedRect out;
    out.top = r.I32();
    out.left = r.I32();
    out.bottom = r.I32();
    out.right = r.I32();
    *rect = out;
    return 0;
  });
}

int32_t ReadColor(ActionReader* rd, ColorRecord* color) {
  if (color == nullptr) return kDescriptorError;
  return Read(rd, kTypeColor, [&](ByteReader& r) {
    ColorRecord c;
    c.flags = r.U32();
    r.Bytes(c.libraryData, sizeof c.libraryData);
    c.tint = r.U16();
    for (uint16_t& component : c.components) component = r.U16();
    c.model = r.U32();
    *color = c;
    return 0;
  });
}

int32_t ReadFileSpec(ActionReader* rd, FileRecord* record) {
  if (record == nullptr) return kDescriptorError;
  return Read(rd, kTypeFileSpec, [&](ByteReader& r) {
    if (r.U32() < 1) return kDescriptorError;
    const std::string path = ReadTextField(r);
    FileRecord f{};
    f.word0 = r.U32();
    f.word4 = r.U32();
    f.status = r.I32();
    f.formatRow = r.U32();
    f.kind = r.U32();
    f.flag28 = r.U8();
    f.flag29 = r.U8();
    f.errorWord = r.I16();
    r.Bytes(f.text, sizeof f.text);
    f.word288 = r.U32();
    f.flag292 = r.U8();
    r.Bytes(f.pad293, sizeof f.pad293);
    f.keepContents = r.U32();
    if (!path.empty()) {
      const FileSpecResolver& resolver = CurrentHost().actions().resolver();
      f.fileSpec = resolver.specFor ? resolver.specFor(path) : 0;
      if (f.fileSpec == 0) return kDescriptorError;
    }
    *record = f;
    return 0;
  });
}

int32_t ReadDataBlock(ActionReader* rd, MemBlock* block) {
  if (block == nullptr) return kDescriptorError;
  return Read(rd, kTypeDataBlock, [&](ByteReader& r) {
    const uint32_t size = r.U32();
    MemBlock out = NewBlock(r.Span(size));
    if (out == nullptr) return kDescriptorNoMemory;
    *block = out;
    return 0;
  });
}

int32_t ReadArray(ActionReader* rd, uint32_t* elementType, uint32_t* elementKey, uint32_t* count, MemBlock* elements) {
  if (elementType == nullptr || elementKey == nullptr || count == nullptr || elements == nullptr) {
    return kDescriptorError;
  }
  return Read(rd, kTypeArray, [&](ByteReader& r) {
    const uint32_t type = r.U32();
    const uint32_t key = r.U32();
    const uint32_t n = r.U32();
    const uint32_t size = ArrayElementSize(type);
    if (size == 0 || uint64_t(n) * size > r.remaining()) return kDescriptorError;
    const uint32_t word = ArrayWordSize(type);
    std::vector<uint8_t> bytes(size_t(n) * size);
    for (size_t at = 0; at < bytes.size(); at += word) {
      uint8_t* p = bytes.data() + at;
      if (word == 1) *p = r.U8();
      if (word == 2) StoreNative(p, r.U16());
      if (word == 4) StoreNative(p, r.U32());
      if (word == 8) StoreNative(p, r.U64());
    }
    MemBlock out = NewBlock(bytes);
    if (out == nullptr) return kDescriptorNoMemory;
    *elementType = type;
    *elementKey = key;
    *count = n;
    *elements = out;
    return 0;
  });
}

int32_t ReadPath(ActionReader* rd, MemBlock* path) {
  if (path == nullptr) return kDescriptorError;
  return Read(rd, kTypePath, [&](ByteReader& r) {
    const uint32_t size = r.U32();
    if (size % 4 != 0 || size > r.remaining()) return kDescriptorError;
    std::vector<uint8_t> bytes(size);
    for (uint32_t at = 0; at < size; at += 4) StoreNative(bytes.data() + at, r.U32());
    MemBlock out = NewBlock(bytes);
    if (out == nullptr) return kDescriptorNoMemory;
    *path = out;
    return 0;
  });
}

int32_t ReadValueAndText(ActionReader* rd, uint32_t type, int32_t* value, int32_t maxLength, char* text) {
  if (value == nullptr || text == nullptr || maxLength < 1) return kDescriptorError;
  return Read(rd, type, [&](ByteReader& r) {
    const int32_t v = r.I32();
    CopyText(ReadTextField(r), maxLength, text);
    *value = v;
    return 0;
  });
}
int32_t ReadPage(ActionReader* rd, int32_t* value, int32_t maxLength, char* name) {
  return ReadValueAndText(rd, kTypePage, value, maxLength, name);
}
int32_t ReadLayout(ActionReader* rd, int32_t* value, int32_t maxLength, char* text) {
  return ReadValueAndText(rd, kTypeLayout, value, maxLength, text);
}

int32_t ReadLayer(ActionReader* rd, int32_t* first, int32_t* second, int32_t maxName, char* name, int32_t maxText,
                  char* text) {
  if (!first || !second || !name || !text || maxName < 1 || maxText < 1) return kDescriptorError;
  return Read(rd, kTypeLayer, [&](ByteReader& r) {
    const int32_t a = r.I32();
    const int32_t b = r.I32();
    const std::string n = ReadTextField(r);
    const std::string t = ReadTextField(r);
    *first = a;
    *second = b;
    CopyText(n, maxName, name);
    CopyText(t, maxText, text);
    return 0;
  });
}

// The owner of the kind, and the nested descriptor of an item kept as its
// owner's parameters; the owner -1 when the kind has none now.
struct OwnerItem {
  int16_t owner = -1;
  std::unique_ptr<ActionDescriptor> nested;
};
OwnerItem ReadOwnerItem(ByteReader& r, int32_t kind) {
  OwnerItem item;
  item.nested = ParseDescriptor(r.Span(r.U32()));
  if (item.nested && uint32_t(kind) > 0xFFFF) item.owner = CurrentHost().tools().Find(uint32_t(kind));
  return item;
}

// A fill kept as its owner's parameters, read back by the owner in the
// layout it draws now.
int32_t ReadOwnerInk(ActionReader* rd, int32_t* inkType, MemBlock* data, uint32_t* size, int32_t maxName, char* name,
                     int32_t* flag) {
  return Read(rd, kTypeOwnerInk, [&](ByteReader& r) {
    const int32_t type = r.I32();
    ReadTextField(r);  // the owner reads the name it wrote
    r.I32();           // and the target
    OwnerItem item = ReadOwnerItem(r, type);
    if (item.owner < 0) return kDescriptorError;
    ActionReader nested{item.nested.get(), nullptr};
    int32_t target = 0;
    ReadFillParamsMessage message{&nested, nullptr, 0, 0, maxName, name, &target, kDescriptorError};
    const bool answered = CurrentHost().tools().Send<TM_ACTION_READ_FILL_PARAMS>(item.owner, message) != 0;
    if (!answered || message.status != 0 || message.block == nullptr) {
      FreeBlock(message.block);
      return answered && message.status != 0 ? message.status : kDescriptorError;
    }
    *inkType = message.inkKind != 0 ? int32_t(message.inkKind) : type;
    *data = message.block;
    *size = message.size;
    *flag = target;
    return 0;
  });
}

// A stroke effect kept as its owner's parameters, read back by the owner.
int32_t ReadOwnerStroke(ActionReader* rd, int32_t* code, MemBlock* b1, uint32_t* s1, int32_t* inlineFlag, MemBlock* b2,
                        uint32_t* s2, MemBlock* b3, uint32_t* s3) {
  return Read(rd, kTypeOwnerStroke, [&](ByteReader& r) {
    const int32_t kind = r.I32();
    OwnerItem item = ReadOwnerItem(r, kind);
    if (item.owner < 0) return kDescriptorError;
    ActionReader nested{item.nested.get(), nullptr};
    uint32_t owner = 0, made = 0;
    MemBlock block = nullptr;
    ActionReadParamsRecord message{&nested, &owner, &block, &made, kDescriptorError};
    const bool answered = CurrentHost().tools().Send<TM_ACTION_READ_PARAMS>(item.owner, message) != 0;
    if (!answered || message.status != 0 || block == nullptr) {
      FreeBlock(block);
      return answered && message.status != 0 ? message.status : kDescriptorError;
    }
    *code = owner != 0 ? int32_t(owner) : kind;
    *b1 = block, *s1 = made;
    *b2 = nullptr, *s2 = 0;
    *b3 = nullptr, *s3 = 0;
    *inlineFlag = 0;
    return 0;
  });
}

bool OwnerKept(ActionReader* rd, uint32_t type) {
  return rd != nullptr && rd->current != nullptr && rd->current->type == type;
}

int32_t ReadInk(ActionReader* rd, int32_t* inkType, MemBlock* data, uint32_t* size, int32_t maxName, char* name,
                int32_t* flag) {
  if (!inkType || !data || !size || !name || maxName < 1 || !flag) return kDescriptorError;
  if (OwnerKept(rd, kTypeOwnerInk)) return ReadOwnerInk(rd, inkType, data, size, maxName, name, flag);
  return Read(rd, kTypeInk, [&](ByteReader& r) {
    const int32_t type = r.I32();
    const uint32_t n = r.U32();
    const auto bytes = r.Span(n);
    const std::string text = ReadTextField(r);
    const int32_t f = r.I32();
    MemBlock block = NewBlock(bytes);
    if (block == nullptr) return kDescriptorNoMemory;
    *inkType = type;
    *data = block;
    *size = n;
    CopyText(text, maxName, name);
    *flag = f;
    return 0;
  });
}

int32_t ReadEffectItem(ActionReader* rd, uint32_t type, int32_t* code, MemBlock* b1, uint32_t* s1, void* inlineData,
                       int32_t* inlineFlag, MemBlock* b2, uint32_t* s2, MemBlock* b3, uint32_t* s3) {
  if (!code || !b1 || !s1 || !inlineData || !inlineFlag || !b2 || !s2 || !b3 || !s3) return kDescriptorError;
  MemBlock blocks[3] = {};
  const int32_t status = Read(rd, type, [&](ByteReader& r) {
    const int32_t c = r.I32();
    uint32_t sizes[3];
    if (!TakeOptionalBlock(r, blocks[0], sizes[0])) return kDescriptorNoMemory;
    const uint8_t hasInline = r.U8();
    uint8_t settings[kEffectInlineSize] = {};
    if (hasInline) r.Bytes(settings, sizeof settings);
    if (!TakeOptionalBlock(r, blocks[1], sizes[1])) return kDescriptorNoMemory;
    if (!TakeOptionalBlock(r, blocks[2], sizes[2])) return kDescriptorNoMemory;
    *code = c;
    *b1 = blocks[0], *s1 = sizes[0];
    *b2 = blocks[1], *s2 = sizes[1];
    *b3 = blocks[2], *s3 = sizes[2];
    *inlineFlag = hasInline ? 1 : 0;
    if (hasInline) std::memcpy(inlineData, settings, sizeof settings);
    return 0;
  });
  if (status != 0) {
    for (MemBlock block : blocks) FreeBlock(block);
  }
  return status;
}
int32_t ReadEffect(ActionReader* rd, int32_t* code, MemBlock* b1, uint32_t* s1, void* in, int32_t* flag, MemBlock* b2,
                   uint32_t* s2, MemBlock* b3, uint32_t* s3) {
  return ReadEffectItem(rd, kTypeEffect, code, b1, s1, in, flag, b2, s2, b3, s3);
}
int32_t ReadStroke(ActionReader* rd, int32_t* code, MemBlock* b1, uint32_t* s1, void* in, int32_t* flag, MemBlock* b2,
                   uint32_t* s2, MemBlock* b3, uint32_t* s3) {
  if (OwnerKept(rd, kTypeOwnerStroke) && code && b1 && s1 && in && flag && b2 && s2 && b3 && s3)
    return ReadOwnerStroke(rd, code, b1, s1, flag, b2, s2, b3, s3);
  return ReadEffectItem(rd, kTypeStroke, code, b1, s1, in, flag, b2, s2, b3, s3);
}

int32_t ReadLayerReference(ActionReader* rd, int32_t* page, int32_t* layer, int32_t, int32_t, int32_t) {
  if (page == nullptr || layer == nullptr) return kDescriptorError;
  return Read(rd, kTypeLayerReference, [&](ByteReader& r) {
    const int32_t p = r.I32();
    *layer = r.I32();
    *page = p;
    return 0;
  });
}

int32_t ReadPageTransition(ActionReader* rd, PageTransition* t) {
  if (t == nullptr) return kDescriptorError;
  return Read(rd, kTypePageTransition, [&](ByteReader& r) {
    PageTransition out;
    out.kind = r.I32();
    for (int16_t& s : out.settings) s = r.I16();
    r.Bytes(out.fill, sizeof out.fill);
    *t = out;
    return 0;
  });
}

void DisposeDescriptor(ActionDescriptor* descriptor) { delete descriptor; }

}  // namespace

void FillDescriptorReader(ActionService& s) {
  s.OpenReader = &OpenReader;
  s.CloseReader = &CloseReader;
  s.GetNextKey = &GetNextKey;
  s.GetKeyAt = &GetKeyAt;
  s.ReadInteger = &ReadInteger;
  s.ReadShort = &ReadShort;
  s.ReadByte = &ReadByte;
  s.ReadBoolean = &ReadBoolean;
  s.ReadDouble = &ReadDouble;
  s.ReadEnumerated = &ReadEnumerated;
  s.ReadText = &ReadText;
  s.ReadFixed = &ReadFixed;
  s.ReadStructure = &ReadStructure;
  s.ReadRect = &ReadRect;
  s.ReadColor = &ReadColor;
  s.ReadFileSpec = &ReadFileSpec;
  s.ReadDataBlock = &ReadDataBlock;
  s.ReadArray = &ReadArray;
  s.ReadPath = &ReadPath;
  s.ReadPage = &ReadPage;
  s.ReadLayout = &ReadLayout;
  s.ReadLayer = &ReadLayer;
  s.ReadInk = &ReadInk;
  s.ReadEffect = &ReadEffect;
  s.ReadStroke = &ReadStroke;
  s.ReadItemReference = &ReadItemReference;
  s.ReadLayerReference = &ReadLayerReference;
  s.ReadPageTransition = &ReadPageTransition;
  s.DisposeDescriptor = &DisposeDescriptor;
  s.GetNextKeyInfo = &GetNextKeyInfo;
}

}  // namespace lm::host
