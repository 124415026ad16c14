#include "import/curve_text.h"

#include <cstring>

#include "import/import_state.h"
#include "import/record_converter.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"

namespace lm::legacydoc {
namespace {

// Record `number` as one part of the curve text: drawn with a plain black
// pen and no fill, whatever it was stored with (the curve text takes its
// paint from the text).
ObjectRef ConvertPart(RecordConverter& converter, DocumentReader& reader, int32_t number, int32_t* status) {
  *status = 0;
  const uint8_t* stored = reader.RecordAt(number);
  if (stored == nullptr) return kNoObject;
  uint8_t copy[kObjectRecordSize];
  std::memcpy(copy, stored, sizeof copy);
  for (uint32_t at : {46u, 48u, 50u}) StoreLE16(copy + at, 0);
  for (uint32_t at : {52u, 54u, 56u}) StoreLE16(copy + at, 0xFFFF);
  copy[14] = 1;
  copy[15] = 20;
  ObjectRecord r = DecodeObjectRecord(copy, reader.IsWindows());
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) {
    *status = -1;
    return kNoObject;
  }
  bool skip = false;
  *status = converter.ConvertRecord(number, r, object, &skip);
  if (*status != 0 || skip) {
    Host().DisposeObject(object);
    return kNoObject;
  }
  return object;
}

}  // namespace

int32_t ConvertCurveText(RecordConverter& converter, DocumentReader& reader, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  if (Host().FindObjectTypeByCode(kCodeCurveText) == 0) {
    AddMissingKind(kCodeCurveText, kMissingCurveText);
    return DropUnrecognised();
  }
  if (r.link == 0 || r.link2 == 0) return DropUnrecognised();
  int32_t status = 0;
  const ObjectRef path = ConvertPart(converter, reader, r.link2, &status);
  if (path == kNoObject) return status != 0 ? status : DropUnrecognised();
  const ObjectRef text = ConvertPart(converter, reader, r.link, &status);
  if (text == kNoObject || Host().GetObjectKind(text) != kObjectText) {
    if (text != kNoObject) Host().DisposeObject(text);
    Host().DisposeObject(path);
    return status != 0 ? status : DropUnrecognised();
  }
  BindTextToPathRequest request{text, path, kNoObject};
  Host().SendToolMessage(Host().FindToolByCode(kCodeCurveText), 0, TM_MAKE_CURVE_TEXT, &request);
  if (request.result == kNoObject) {
    Host().DisposeObject(text);
    Host().DisposeObject(request.path);
    if (request.path != path) Host().DisposeObject(path);
    return DropUnrecognised();
  }
  *made = request.result;
  return 0;
}

}  // namespace lm::legacydoc
