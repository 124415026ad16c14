// The descriptor writer: NewWriter, the Put members and CloseWriter.
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "descriptor_format.h"
#include "host/actions.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"
#include "sdk/stroke_effect_messages.h"

namespace lm {

struct ActionWriter {
  ActionDescriptor descriptor;
};

}  // namespace lm

namespace lm::host {
namespace {

// Adds one item whose bytes `fill` writes; -1 for a missing writer.
template <typename Fill>
int32_t Put(ActionWriter* writer, uint32_t key, uint32_t type, Fill fill) {
  if (writer == nullptr) return kDescriptorError;
  ByteWriter w;
  if (!fill(w)) return kDescriptorError;
  writer->descriptor.items.push_back({key, type, w.Take()});
  return 0;
}

void WriteBlock(ByteWriter& w, const void* block, uint32_t size) {
  w.U32(size);
  if (size) w.Bytes(block, size);
}

ActionWriter* NewWriter() { return new (std::nothrow) ActionWriter; }

int32_t CloseWriter(int32_t status, ActionWriter* writer, ActionDescriptor** out) {
  std::unique_ptr<ActionWriter> owned(writer);
  if (writer == nullptr) return status != 0 ? status : kDescriptorError;
  if (status != 0) return status;
  if (out == nullptr) return kDescriptorError;
  *out = new ActionDescriptor(std::move(writer->descriptor));
  return 0;
}

int32_t PutInteger(ActionWriter* wr, uint32_t key, int32_t v) {
  return Put(wr, key, kTypeInteger, [&](ByteWriter& w) { return w.I32(v), true; });
}
int32_t PutShort(ActionWriter* wr, uint32_t key, int16_t v) {
  return Put(wr, key, kTypeShort, [&](ByteWriter& w) { return w.I16(v), true; });
}
int32_t PutByte(ActionWriter* wr, uint32_t key, uint8_t v) {
  return Put(wr, key, kTypeByte, [&](ByteWriter& w) { return w.U8(v), true; });
}
int32_t PutBoolean(ActionWriter* wr, uint32_t key, uint8_t v) {
  return Put(wr, key, kTypeBoolean, [&](ByteWriter& w) { return w.U8(v), true; });
}
int32_t PutDouble(ActionWriter* wr, uint32_t key, double v) {
  return Put(wr, key, kTypeDouble, [&](ByteWriter& w) { return w.F64(v), true; });
}
int32_t PutEnumerated(ActionWriter* wr, uint32_t key, uint32_t v) {
  return Put(wr, key, kTypeEnumerated, [&](ByteWriter& w) { return w.U32(v), true; });
}
int32_t PutFixed(ActionWriter* wr, uint32_t key, Fixed v) {
  return Put(wr, key, kTypeFixed, [&](ByteWriter& w) { return w.I32(v), true; });
}
int32_t PutText(ActionWriter* wr, uint32_t key, const char* text) {
  return Put(wr, key, kTypeText, [&](ByteWriter& w) { return text && (WriteText(w, text), true); });
}
int32_t PutStructure(ActionWriter* wr, uint32_t key, const FixedPoint* p) {
  return Put(wr, key, kTypeStructure, [&](ByteWriter& w) { return p && (w.I32(p->v).I32(p->h), true); });
}
int32_t PutRect(ActionWriter* wr, uint32_t key, const FixedRect* r) {
  return Put(wr, key, kTypeRect,
             [&](ByteWriter& w) { return r && (w.I32(r->top).I32(r->left).I32(r->bottom).I32(r->right), true); });
}
int32_t PutColor(ActionWriter* wr, uint32_t key, const ColorRecord* c) {
  return Put(wr, key, kTypeColor, [&](ByteWriter& w) {
    if (c == nullptr) return false;
    w.U32(c->flags).Bytes(c->libraryData, sizeof c->libraryData).U16(c->tint);
    for (uint16_t component : c->components) w.U16(component);
    w.U32(c->model);
    return true;
  });
}

int32_t PutFileSpec(ActionWriter* wr, uint32_t key, const FileRecord* records, int32_t count) {
  return Put(wr, key, kTypeFileSpec, [&](ByteWriter& w) {
    if (records == nullptr || count < 1) return false;
    const FileSpecResolver& resolver = CurrentHost().actions().resolver();
    w.U32(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
      const FileRecord& f = records[i];
      std::string path;
      // A handle cannot outlive the session: the stored form keeps the path.
      if (f.fileSpec != 0 && !(resolver.pathOf && resolver.pathOf(f.fileSpec, path))) return false;
      WriteText(w, path);
      w.U32(f.word0).U32(f.word4).I32(f.status).U32(f.formatRow).U32(f.kind);
      w.U8(f.flag28).U8(f.flag29).I16(f.errorWord).Bytes(f.text, sizeof f.text);
      w.U32(f.word288).U8(f.flag292).Bytes(f.pad293, sizeof f.pad293).U32(f.keepContents);
    }
    return true;
  });
}

int32_t PutDataBlock(ActionWriter* wr, uint32_t key, uint32_t size, const void* block) {
  return Put(wr, key, kTypeDataBlock,
             [&](ByteWriter& w) { return (block || !size) && (WriteBlock(w, block, size), true); });
}

int32_t PutArray(ActionWriter* wr, uint32_t key, uint32_t elementType, uint32_t elementKey, uint32_t count,
                 const void* elements) {
  return Put(wr, key, kTypeArray, [&](ByteWriter& w) {
    const uint32_t size = ArrayElementSize(elementType);
    if (size == 0 || (elements == nullptr && count != 0)) return false;
    w.U32(elementType).U32(elementKey).U32(count);
    const uint32_t word = ArrayWordSize(elementType);
    const auto* p = static_cast<const uint8_t*>(elements);
    for (uint64_t at = 0; at < uint64_t(count) * size; at += word) {
      if (word == 1) w.U8(p[at]);
      if (word == 2) w.U16(LoadNative<uint16_t>(p + at));
      if (word == 4) w.U32(LoadNative<uint32_t>(p + at));
      if (word == 8) w.U64(LoadNative<uint64_t>(p + at));
    }
    return true;
  });
}

int32_t PutPath(ActionWriter* wr, uint32_t key, const void* path, uint32_t size) {
  return Put(wr, key, kTypePath, [&](ByteWriter& w) {
    if (path == nullptr || size < 8 || size % 4 != 0) return false;
    w.U32(size);
    const auto* p = static_cast<const uint8_t*>(path);
    for (uint32_t at = 0; at < size; at += 4) w.U32(LoadNative<uint32_t>(p + at));
    return true;
  });
}

int32_t PutPage(ActionWriter* wr, uint32_t key, int32_t value, const char* name) {
  return Put(wr, key, kTypePage, [&](ByteWriter& w) { return name && (w.I32(value), WriteText(w, name), true); });
}
int32_t PutLayout(ActionWriter* wr, uint32_t key, int32_t value, const char* text) {
  return Put(wr, key, kTypeLayout, [&](ByteWriter& w) { return text && (w.I32(value), WriteText(w, text), true); });
}
int32_t PutLayer(ActionWriter* wr, uint32_t key, int32_t first, int32_t second, const char* name, const char* text) {
  return Put(wr, key, kTypeLayer, [&](ByteWriter& w) {
    if (name == nullptr || text == nullptr) return false;
    w.I32(first).I32(second);
    WriteText(w, name);
    WriteText(w, text);
    return true;
  });
}

// The module that owns a fill or stroke kind, -1 for the host's own kinds.
int16_t KindOwner(int32_t kind) { return uint32_t(kind) > 0xFFFF ? CurrentHost().tools().Find(uint32_t(kind)) : -1; }

// Asks `owner` to write its parameters into `nested` with `record`: false when
// it does not answer (the item then keeps the bytes as given); `status` gets
// the owner's status and `stored` the nested descriptor's stored form.
template <uint32_t Code>
bool OwnerWrites(int16_t owner, MessageRecordOf<Code>& record, ActionWriter& nested, int32_t& status,
                 std::vector<uint8_t>& stored) {
  if (CurrentHost().tools().Send<Code>(owner, record) == 0) return false;
  status = record.status;
  if (status == 0) stored = SerializeDescriptor(nested.descriptor);
  return true;
}

// A fill of a module's kind, kept as its owner's parameters.
std::optional<int32_t> PutOwnerInk(ActionWriter* wr, uint32_t key, int32_t inkType, const void* data, uint32_t size,
                                   const char* name, int32_t flag) {
  const int16_t owner = KindOwner(inkType);
  if (owner < 0 || data == nullptr) return std::nullopt;
  ActionWriter nested;
  WriteFillParamsMessage message{&nested, data, size, name, flag, kDescriptorError};
  int32_t status = 0;
  std::vector<uint8_t> stored;
  if (!OwnerWrites<TM_ACTION_WRITE_FILL_PARAMS>(owner, message, nested, status, stored)) return std::nullopt;
  if (status != 0) return status;
  return Put(wr, key, kTypeOwnerInk, [&](ByteWriter& w) {
    w.I32(inkType);
    WriteText(w, name);
    w.I32(flag);
    WriteBlock(w, stored.data(), uint32_t(stored.size()));
    return true;
  });
}

// A stroke effect of a module's kind given as its record alone, kept as its
// owner's parameters.
std::optional<int32_t> PutOwnerStroke(ActionWriter* wr, uint32_t key, int32_t code, const void* record,
                                      const void* inlineData, const void* b2, const void* b3) {
  const int16_t owner = KindOwner(code);
  if (owner < 0 || record == nullptr || inlineData != nullptr || b2 != nullptr || b3 != nullptr) return std::nullopt;
  ActionWriter nested;
  ActionWriteParamsRecord message{&nested, 0, record, 0, kDescriptorError};
  int32_t status = 0;
  std::vector<uint8_t> stored;
  if (!OwnerWrites<TM_ACTION_WRITE_PARAMS>(owner, message, nested, status, stored)) return std::nullopt;
  if (status != 0) return status;
  return Put(wr, key, kTypeOwnerStroke, [&](ByteWriter& w) {
    w.I32(code);
    WriteBlock(w, stored.data(), uint32_t(stored.size()));
    return true;
  });
}

int32_t PutInk(ActionWriter* wr, uint32_t key, int32_t inkType, const void* data, uint32_t size, const char* name,
               int32_t flag) {
  if (wr == nullptr) return kDescriptorError;
  if (const auto put = PutOwnerInk(wr, key, inkType, data, size, name ? name : "", flag)) return *put;
  return Put(wr, key, kTypeInk, [&](ByteWriter& w) {
    if (data == nullptr && size != 0) return false;
    w.I32(inkType);
    WriteBlock(w, data, size);
    WriteText(w, name ? name : "");
    w.I32(flag);
    return true;
  });
}

int32_t PutEffectItem(ActionWriter* wr, uint32_t key, uint32_t type, int32_t code, const void* b1, uint32_t s1,
                      const void* inlineData, const void* b2, uint32_t s2, const void* b3, uint32_t s3) {
  return Put(wr, key, type, [&](ByteWriter& w) {
    if ((!b1 && s1) || (!b2 && s2) || (!b3 && s3)) return false;
    w.I32(code);
    WriteBlock(w, b1, s1);
    w.U8(inlineData ? 1 : 0);
    if (inlineData) w.Bytes(inlineData, kEffectInlineSize);
    WriteBlock(w, b2, s2);
    WriteBlock(w, b3, s3);
    return true;
  });
}
int32_t PutEffect(ActionWriter* wr, uint32_t key, int32_t code, const void* b1, uint32_t s1, const void* in,
                  const void* b2, uint32_t s2, const void* b3, uint32_t s3) {
  return PutEffectItem(wr, key, kTypeEffect, code, b1, s1, in, b2, s2, b3, s3);
}
int32_t PutStroke(ActionWriter* wr, uint32_t key, int32_t code, const void* b1, uint32_t s1, const void* in,
                  const void* b2, uint32_t s2, const void* b3, uint32_t s3) {
  if (wr == nullptr) return kDescriptorError;
  if (const auto put = PutOwnerStroke(wr, key, code, b1, in, b2, b3)) return *put;
  return PutEffectItem(wr, key, kTypeStroke, code, b1, s1, in, b2, s2, b3, s3);
}

int32_t PutItemReference(ActionWriter* wr, uint32_t key, int32_t item) {
  return Put(wr, key, kTypeItemReference, [&](ByteWriter& w) { return w.I32(item), true; });
}
int32_t PutLayerReference(ActionWriter* wr, uint32_t key, int32_t page, int32_t layer) {
  return Put(wr, key, kTypeLayerReference, [&](ByteWriter& w) { return w.I32(page).I32(layer), true; });
}
int32_t PutPageTransition(ActionWriter* wr, uint32_t key, const PageTransition* t) {
  return Put(wr, key, kTypePageTransition, [&](ByteWriter& w) {
    if (t == nullptr) return false;
    w.I32(t->kind);
    for (int16_t s : t->settings) w.I16(s);
    w.Bytes(t->fill, sizeof t->fill);
    return true;
  });
}

}  // namespace

void FillDescriptorWriter(ActionService& s) {
  s.NewWriter = &NewWriter;
  s.CloseWriter = &CloseWriter;
  s.PutInteger = &PutInteger;
  s.PutShort = &PutShort;
  s.PutByte = &PutByte;
  s.PutBoolean = &PutBoolean;
  s.PutDouble = &PutDouble;
  s.PutEnumerated = &PutEnumerated;
  s.PutText = &PutText;
  s.PutFixed = &PutFixed;
  s.PutStructure = &PutStructure;
  s.PutRect = &PutRect;
  s.PutColor = &PutColor;
  s.PutFileSpec = &PutFileSpec;
  s.PutDataBlock = &PutDataBlock;
  s.PutArray = &PutArray;
  s.PutPath = &PutPath;
  s.PutPage = &PutPage;
  s.PutLayout = &PutLayout;
  s.PutLayer = &PutLayer;
  s.PutInk = &PutInk;
  s.PutEffect = &PutEffect;
  s.PutStroke = &PutStroke;
  s.PutItemReference = &PutItemReference;
  s.PutLayerReference = &PutLayerReference;
  s.PutPageTransition = &PutPageTransition;
}

}  // namespace lm::host
