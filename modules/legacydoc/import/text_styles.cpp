#include "import/text_styles.h"

#include <algorithm>
#include <cstring>

#include "import/import_state.h"
#include "import/text_records.h"
#include "objects/object_record.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kStyleEntriesAt = 8;
constexpr uint32_t kStyleAttributesAt = 8;
constexpr uint32_t kStyleNameAt = 72;
constexpr uint32_t kStoredStyleNameSize = 64;

// The entry's name: length-prefixed in a Macintosh file, ended by a zero in a Windows one.
void StoredStyleName(const uint8_t* stored, bool windows, char* name) {
  size_t length = 0;
  const uint8_t* text = stored;
  if (windows) {
    while (length < kStoredStyleNameSize && stored[length] != 0) ++length;
  } else {
    length = std::min<size_t>(stored[0], kStoredStyleNameSize - 1);
    text = stored + 1;
  }
  length = std::min(length, kStyleNameSize - 1);
  std::memcpy(name, text, length);
  name[length] = '\0';
}

}  // namespace

void ConvertTextStyles(DocumentReader& reader) {
  const int32_t number = Import().styleRecord;
  const uint8_t* stored = number > 0 ? reader.RecordAt(number) : nullptr;
  if (stored == nullptr) return;
  const bool windows = reader.IsWindows();
  const ObjectRecord r = DecodeObjectRecord(stored, windows);
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  if (data == nullptr || bytes < kStyleEntriesAt) return;
  const uint32_t count = windows ? LoadLE16(data + 2) : LoadBE16(data + 2);
  const uint32_t whole = (bytes - kStyleEntriesAt) / kStoredStyleEntrySize;
  if (count > whole) Import().unrecognisedData = true;
  for (uint32_t i = 0; i < std::min(count, whole); ++i) {
    const uint8_t* entry = data + kStyleEntriesAt + i * kStoredStyleEntrySize;
    const int32_t id = Host().NewStyleEntry();
    if (id <= 0) break;
    const StoredTextRun run = DecodeStoredTextStyle(entry + kStyleAttributesAt, windows);
    const RGBColor16 black{0, 0, 0};
    const TextStyle style = HostTextStyle(reader, run, run.colored ? run.rgb : black);
    Host().LockStyleEntries();
    if (CharacterStyleEntry* made = Host().GetStyleEntry(id)) {
      made->basedOn = 0;
      made->flags = 0;
      StoredStyleName(entry + kStyleNameAt, windows, made->name);
      // The document's default style with the stored font, face, size, tracking and colour.
      made->style.font = style.font;
      made->style.face = style.face;
      made->style.size = style.size;
      made->style.kerning = style.kerning;
      made->style.ink = style.ink;
    }
    Host().UnlockStyleEntries();
  }
}

}  // namespace lm::legacydoc
