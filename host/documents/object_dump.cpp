#include "host/object_dump.h"

#include <cstdio>

#include "host/documents.h"
#include "host/host.h"
#include "sdk/fixed.h"
#include "sdk/object_dump.h"

namespace lm::host {
namespace {

std::string& Out(void* context) { return *static_cast<std::string*>(context); }

void PrintText(void* context, const char* text) { Out(context) += text != nullptr ? text : ""; }
void EndLine(void* context) { Out(context) += '\n'; }
void PrintWord(void* context, int16_t value) { Out(context) += std::to_string(value); }
void PrintLong(void* context, int32_t value) { Out(context) += std::to_string(value); }
void PrintReference(void* context, int32_t value) { Out(context) += std::to_string(value); }

void PrintHex(void* context, const void* bytes, int32_t count) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  char pair[3];
  for (int32_t i = 0; at != nullptr && i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", at[i]);
    Out(context) += pair;
  }
}

void PrintBits(void* context, uint32_t bits) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", bits);
  Out(context) += text;
}

void PrintRect(void* context, const FixedRect* rect) {
  if (rect == nullptr) return;
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", FixedToDouble(rect->top), FixedToDouble(rect->left),
                FixedToDouble(rect->bottom), FixedToDouble(rect->right));
  Out(context) += text;
}

}  // namespace

std::string DumpObject(Host& host, ObjectRef object) {
  DrawingObject* found = host.documents().FindObject(object);
  if (found == nullptr) return {};
  std::string out;
  ObjectDumpPrinter printer{object,          &out,      &PrintText, &EndLine,  &PrintWord, &PrintLong,
                            &PrintReference, &PrintHex, &PrintBits, &PrintRect};
  host.documents().SendToOwner(*found, TM_DEBUG_DUMP_OBJECT, &printer);
  return out;
}

}  // namespace lm::host
