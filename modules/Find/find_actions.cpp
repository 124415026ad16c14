// Descriptor layout of the find steps. Every descriptor starts with the
// version item 25116 = 8000010; the items follow in one fixed order and a
// reader takes them in that order only.
//   Find objects: 29401 addToSelection, 29402 allLayers, 29403 count, then
//     per entry (keys marked + one higher for each further entry): 29404+
//     kind code, 29406+ pen flag [29408 pen ink], 29409+ fill flag [29411
//     fill ink], 29412+ stroke flag [29414 stroke], 29415 name flag, 29416+
//     name or "No", 29418 number flag, 29419+ number or 29421+ "No",
//     29423+ 29425+ 29427+ layered, live effect and lens; 29429 = count - 1
//     when there are two entries or more.
//   Find: 29444 restart code, find items. Change: 29447 "", change items.
//   Change all: find items, 29447 "", change items.
//   Find items: 29431 whole word, 29432 match case, 29433 text, 29434 font,
//     29435 font name, 29436 size or 29437 "", 29438-29443 styles.
//   Change items: 29448 text, 29449 font, 29450 font name, 29451 size or
//     29452 "", 29453-29458 styles.
#include "find_actions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "find_change.h"
#include "find_object_list.h"
#include "find_object_search.h"
#include "find_search.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr uint32_t kKeyVersion = 25116;
constexpr int32_t kVersion = 8000010;
constexpr uint32_t kKindNone = 29430;
constexpr uint32_t kRestartOn = 29445;
constexpr uint32_t kRestartOff = 29446;
constexpr uint32_t kKeyChangeMark = 29447;
constexpr int32_t kStrNo = 16252;
// The style bits in the order of their items.
constexpr uint32_t kStyleOrder[] = {0x01, 0x02, 0x04, 0x08, 0x80, 0x10};

struct KindCode {
  int32_t kind;
  uint32_t code;
};
constexpr KindCode kKindCodes[] = {{2, 28918}, {3, 28919}, {4, 28920},  {5, 28921},  {6, 28922},
                                   {7, 28923}, {9, 28925}, {10, 28926}, {52, 28928}, {99, 28930}};

ActionService& Actions() { return *Services().action; }

std::string NoText() { return ToolString().FromResource(kStrNo).Text(); }

// Puts that stop at the first failure, whose status CloseWriter gets.
struct ItemWriter {
  ActionWriter* writer = Actions().NewWriter();
  int32_t status = writer == nullptr ? -1 : 0;

  void Integer(uint32_t key, int32_t value) {
    if (status == 0) status = Actions().PutInteger(writer, key, value);
  }
  void Short(uint32_t key, int16_t value) {
    if (status == 0) status = Actions().PutShort(writer, key, value);
  }
  void Boolean(uint32_t key, bool value) {
    if (status == 0) status = Actions().PutBoolean(writer, key, value ? 1 : 0);
  }
  void Double(uint32_t key, double value) {
    if (status == 0) status = Actions().PutDouble(writer, key, value);
  }
  void Enumerated(uint32_t key, uint32_t value) {
    if (status == 0) status = Actions().PutEnumerated(writer, key, value);
  }
  void Text(uint32_t key, const char* text) {
    if (status == 0) status = Actions().PutText(writer, key, text);
  }
  void Ink(uint32_t key, InkRef ink, bool pen) {
    if (status != 0) return;
    char name[64] = {};
    Host().GetInkLabel(ink, name, sizeof name);
    const void* data = Host().LockInk(ink);
    status = Actions().PutInk(writer, key, int32_t(Host().GetInkType(ink)), data, Host().GetInkDataSize(ink), name,
                              pen ? 1 : 0);
    Host().UnlockInk(ink);
  }
  void Stroke(uint32_t key, StrokeRef stroke) {
    if (status != 0) return;
    const uint32_t size = Host().GetStrokeDataSize(stroke);
    status = Actions().PutStroke(writer, key, Host().GetStrokeType(stroke), Host().GetStrokeData(stroke), size, nullptr,
                                 nullptr, 0, nullptr, 0);
  }
  int32_t Close(ActionDescriptor** out) {
    if (writer == nullptr) return -1;
    return Actions().CloseWriter(status, writer, out);
  }
};

// Reads that expect each key in turn: the first other key, type or
// unreadable value makes the status -1 and every later read fail.
struct ItemReader {
  ActionReader* reader;
  int32_t status = 0;

  bool Next(uint32_t key) {
    if (status == 0 && Fetch() != key) status = -1;
    pending = false;
    return status == 0;
  }
  // Whether the next item has `key`; it stays the next item.
  bool Peek(uint32_t key) { return status == 0 && Fetch() == key; }
  // The key of the next item (0 at the end); taken from the descriptor once.
  uint32_t Fetch() {
    if (!pending) {
      uint32_t type = 0;
      if (Actions().GetNextKey(reader, &pendingKey, &type) == 0) pendingKey = 0;
      pending = true;
    }
    return pendingKey;
  }
  bool pending = false;
  uint32_t pendingKey = 0;
  bool Ok(int32_t result) {
    if (result != 0) status = -1;
    return status == 0;
  }
  bool Integer(uint32_t key, int32_t& value) { return Next(key) && Ok(Actions().ReadInteger(reader, &value)); }
  bool Short(uint32_t key, int16_t& value) { return Next(key) && Ok(Actions().ReadShort(reader, &value)); }
  bool Boolean(uint32_t key, bool& value) {
    uint8_t read = 0;
    if (!Next(key) || !Ok(Actions().ReadBoolean(reader, &read))) return false;
    value = read != 0;
    return true;
  }
  bool Double(uint32_t key, double& value) { return Next(key) && Ok(Actions().ReadDouble(reader, &value)); }
  bool Enumerated(uint32_t key, uint32_t& value) { return Next(key) && Ok(Actions().ReadEnumerated(reader, &value)); }
  // A text longer than `limit` bytes is refused, not cut.
  bool Text(uint32_t key, std::string& text, size_t limit = 255) {
    char buffer[1024] = {};
    if (!Next(key) || !Ok(Actions().ReadText(reader, int32_t(sizeof buffer), buffer))) return false;
    text = buffer;
    return Ok(text.size() <= limit ? 0 : -1);
  }
  bool Ink(uint32_t key, uint32_t& ink) {
    int32_t type = 0, flag = 0;
    MemBlock data = nullptr;
    uint32_t size = 0;
    char name[32] = {};
    if (!Next(key) || !Ok(Actions().ReadInk(reader, &type, &data, &size, 31, name, &flag))) return false;
    const void* bytes = data;
    InkRef found = Host().FindEqualInk(uint32_t(type), bytes, size, name, 0);
    if (found == 0) found = Host().AddInk(uint32_t(type), bytes, size, name);
    if (data != nullptr) Host().FreeMemBlock(data);
    ink = uint32_t(found);
    return Ok(found != 0 ? 0 : -1);
  }
  bool Stroke(uint32_t key, uint32_t& stroke) {
    int32_t code = 0, inlineFlag = 0;
    MemBlock blocks[3] = {};
    uint32_t sizes[3] = {};
    uint8_t inlineData[kEffectInlineSize] = {};
    if (!Next(key) || !Ok(Actions().ReadStroke(reader, &code, &blocks[0], &sizes[0], inlineData, &inlineFlag,
                                               &blocks[1], &sizes[1], &blocks[2], &sizes[2]))) {
      return false;
    }
    const StrokeRef made = Host().MakeStrokeFromEffect(uint32_t(code), blocks[0], sizes[0]);
    for (MemBlock block : blocks)
      if (block != nullptr) Host().FreeMemBlock(block);
    stroke = uint32_t(made);
    return Ok(made != 0 ? 0 : -1);
  }
};

uint32_t KindCodeOf(const FindObjectCriteria& entry) {
  if (entry.flags & kCriterionKind)
    for (const KindCode& k : kKindCodes)
      if (k.kind == entry.kind) return k.code;
  return kKindNone;
}

void SetFlag(FindObjectCriteria& entry, uint32_t flag, bool on) { on ? entry.flags |= flag : entry.flags &= ~flag; }

void WriteEntry(ItemWriter& out, const FindObjectCriteria& e, uint32_t i) {
  out.Enumerated(29404 + i, KindCodeOf(e));
  out.Boolean(29406 + i, e.flags & kCriterionPen);
  if (e.flags & kCriterionPen) out.Ink(29408, InkRef(e.penInk), true);
  out.Boolean(29409 + i, e.flags & kCriterionFill);
  if (e.flags & kCriterionFill) out.Ink(29411, InkRef(e.fillInk), false);
  out.Boolean(29412 + i, e.flags & kCriterionStroke);
  if ((e.flags & kCriterionStroke) && Host().GetStrokeType(StrokeRef(e.stroke)) != 0)
    out.Stroke(29414, StrokeRef(e.stroke));
  out.Boolean(29415, e.flags & kCriterionName);
  char name[41] = {};
  std::memcpy(name, e.name, 39);
  out.Text(29416 + i, (e.flags & kCriterionName) ? name : NoText().c_str());
  out.Boolean(29418, e.flags & kCriterionNumber);
  if (e.flags & kCriterionNumber) {
    out.Integer(29419 + i, int32_t(e.objectNumber));
  } else {
    out.Text(29421 + i, NoText().c_str());
  }
  out.Boolean(29423 + i, e.layerState != 0);
  out.Boolean(29425 + i, e.effectState != 0);
  out.Boolean(29427 + i, e.lensState != 0);
}

bool ReadEntry(ItemReader& in, FindObjectCriteria& e, uint32_t i) {
  e = EmptyCriteria();
  uint32_t code = 0;
  bool on = false;
  if (!in.Enumerated(29404 + i, code)) return false;
  for (const KindCode& k : kKindCodes) {
    if (k.code != code) continue;
    e.kind = uint8_t(k.kind);
    e.flags |= kCriterionKind;
  }
  if (!in.Boolean(29406 + i, on)) return false;
  SetFlag(e, kCriterionPen, on);
  if (on && !in.Ink(29408, e.penInk)) return false;
  if (!in.Boolean(29409 + i, on)) return false;
  SetFlag(e, kCriterionFill, on);
  if (on && !in.Ink(29411, e.fillInk)) return false;
  if (!in.Boolean(29412 + i, on)) return false;
  SetFlag(e, kCriterionStroke, on);
  // The stroke itself is there only for a stroke the host knew; without it
  // the criterion asks for no stroke.
  if (on && in.Peek(29414) && !in.Stroke(29414, e.stroke)) return false;
  std::string text;
  if (!in.Boolean(29415, on) || !in.Text(29416 + i, text, 255)) return false;
  SetFlag(e, kCriterionName, on);
  if (on) std::memcpy(e.name, text.data(), std::min(text.size(), sizeof e.name - 1));
  if (!in.Boolean(29418, on)) return false;
  SetFlag(e, kCriterionNumber, on);
  int32_t number = 0;
  if (on ? !in.Integer(29419 + i, number) : !in.Text(29421 + i, text, 255)) return false;
  if (on) e.objectNumber = uint32_t(number);
  constexpr uint32_t kStateFlags[] = {kCriterionLayered, kCriterionLiveEffect, kCriterionLens};
  uint32_t* states[] = {&e.layerState, &e.effectState, &e.lensState};
  for (uint32_t s = 0; s < 3; ++s) {
    if (!in.Boolean(29423 + 2 * s + i, on)) return false;
    *states[s] = on ? 1 : 0;
    SetFlag(e, kStateFlags[s], on);
  }
  return true;
}

// The find items, as Find and Change all write them.
void WriteFindItems(ItemWriter& out, const FindTextSpec& spec) {
  out.Boolean(29431, spec.wholeWord != 0);
  out.Boolean(29432, spec.matchCase != 0);
  char text[256] = {};
  std::memcpy(text, spec.findText, 255);
  out.Text(29433, text);
  out.Short(29434, spec.findFont);
  uint8_t font[256] = {};
  if (spec.findFont != 0) Host().GetFontName(spec.findFont, font);
  const std::string fontName(reinterpret_cast<const char*>(font + 1), font[0]);
  out.Text(29435, fontName.c_str());
  spec.findSize != 0 ? out.Double(29436, spec.findSize) : out.Text(29437, "");
  for (uint32_t i = 0; i < 6; ++i) out.Boolean(29438 + i, spec.findStyle & kStyleOrder[i]);
}

void WriteChangeItems(ItemWriter& out, const FindTextSpec& spec) {
  out.Text(kKeyChangeMark, "");
  char text[256] = {};
  std::memcpy(text, spec.changeText, 255);
  out.Text(29448, text);
  out.Short(29449, spec.changeFont);
  uint8_t font[256] = {};
  if (spec.changeFont != 0) Host().GetFontName(spec.changeFont, font);
  const std::string fontName(reinterpret_cast<const char*>(font + 1), font[0]);
  out.Text(29450, fontName.c_str());
  spec.changeSize != 0 ? out.Double(29451, spec.changeSize) : out.Text(29452, "");
  for (uint32_t i = 0; i < 6; ++i) out.Boolean(29453 + i, spec.changeStyle & kStyleOrder[i]);
}

// One side of the record: text, font, size and styles from its items.
struct SideKeys {
  uint32_t text, font, fontName, size, noSize, firstStyle;
};

bool ReadSide(ItemReader& in, const SideKeys& keys, char* text, int16_t& font, double& size, uint32_t& style) {
  std::string read;
  if (!in.Text(keys.text, read, 255)) return false;
  std::memset(text, 0, 256);
  std::memcpy(text, read.data(), read.size());
  std::string ignored;
  if (!in.Short(keys.font, font) || !in.Text(keys.fontName, ignored, 255)) return false;
  size = 0;
  if (in.Peek(keys.size) ? !in.Double(keys.size, size) : !in.Text(keys.noSize, ignored, 255)) return false;
  style = 0;
  for (uint32_t i = 0; i < 6; ++i) {
    bool on = false;
    if (!in.Boolean(keys.firstStyle + i, on)) return false;
    if (on) style |= kStyleOrder[i];
  }
  return true;
}

bool ReadFindItems(ItemReader& in, FindTextSpec& spec) {
  bool whole = false, match = false;
  if (!in.Boolean(29431, whole) || !in.Boolean(29432, match)) return false;
  spec.wholeWord = whole ? 1 : 0;
  spec.matchCase = match ? 1 : 0;
  return ReadSide(in, {29433, 29434, 29435, 29436, 29437, 29438}, spec.findText, spec.findFont, spec.findSize,
                  spec.findStyle);
}

bool ReadChangeItems(ItemReader& in, FindTextSpec& spec) {
  std::string mark;
  if (!in.Text(kKeyChangeMark, mark, 255)) return false;
  return ReadSide(in, {29448, 29449, 29450, 29451, 29452, 29453}, spec.changeText, spec.changeFont, spec.changeSize,
                  spec.changeStyle);
}

// Opens the reader with the keys that must occur and checks the version
// item; the rest is the caller's. The result of the whole read.
template <typename ReadItems>
int32_t ReadDescriptor(ActionDescriptor* descriptor, std::vector<uint32_t> keys, ReadItems read) {
  keys.push_back(0);
  ActionReader* reader = Actions().OpenReader(descriptor, keys.data());
  if (reader == nullptr) return 0;
  ItemReader in{reader};
  int32_t version = 0;
  if (in.Integer(kKeyVersion, version) && version != kVersion) in.status = -1;
  if (in.status == 0) read(in);
  const int32_t closed = Actions().CloseReader(in.status, reader);
  if (in.status != 0 || closed != 0) return -1;
  for (uint32_t key : keys)
    if (key != 0 && key != kTypeNull) return -1;
  return 0;
}

std::vector<uint32_t> KeyRange(std::vector<uint32_t> keys, uint32_t first, uint32_t last) {
  for (uint32_t key = first; key <= last; ++key) keys.push_back(key);
  return keys;
}

}  // namespace

FindObjectsAction::FindObjectsAction() : ModuleAction(kFindCode, kFindObjectsActionId, 0, 0) { OnResetParameters(); }

FindObjectsAction::FindObjectsAction(const FindObjectCriteria* given, int32_t count, int32_t add, int32_t all)
    : FindObjectsAction() {
  if (given != nullptr && count > 0) entries.assign(given, given + count);
  addToSelection = add;
  allLayers = all;
}

void FindObjectsAction::OnResetParameters() {
  entries.clear();
  addToSelection = 0;
  allLayers = 1;
}

int32_t FindObjectsAction::OnWriteParameters(ActionDescriptor** holder) {
  ItemWriter out;
  out.Integer(kKeyVersion, kVersion);
  out.Boolean(29401, addToSelection != 0);
  out.Boolean(29402, allLayers != 0);
  out.Integer(29403, int32_t(entries.size()));
  for (uint32_t i = 0; i < entries.size(); ++i) WriteEntry(out, entries[i], i);
  if (entries.size() >= 2) out.Integer(29429, int32_t(entries.size()) - 1);
  return out.Close(holder);
}

int32_t FindObjectsAction::OnReadParameters(ActionDescriptor* descriptor) {
  return ReadDescriptor(descriptor, {kKeyVersion, 29403}, [this](ItemReader& in) {
    bool add = false, all = false;
    int32_t count = 0;
    if (!in.Boolean(29401, add) || !in.Boolean(29402, all) || !in.Integer(29403, count)) return;
    addToSelection = add ? 1 : 0;
    allLayers = all ? 1 : 0;
    if (count < 0 || count > kMaxCriteria) {
      in.status = -1;
      return;
    }
    std::vector<FindObjectCriteria> read(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      if (!ReadEntry(in, read[size_t(i)], uint32_t(i))) break;
    int32_t last = 0;
    if (in.status == 0 && count >= 2 && in.Integer(29429, last) && last != count - 1) in.status = -1;
    // An entry list read only in part is dropped whole.
    if (in.status == 0) entries = std::move(read);
  });
}

int32_t FindObjectsAction::OnRun() {
  FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr) return -1;
  const uint8_t keptAdd = prefs->addToSelection, keptAll = prefs->allLayers;
  prefs->addToSelection = addToSelection != 0 ? 1 : 0;
  prefs->allLayers = allLayers != 0 ? 1 : 0;
  SelectMatchingObjects(entries.data(), int32_t(entries.size()));
  prefs->addToSelection = keptAdd;
  prefs->allLayers = keptAll;
  return 0;
}

TextAction::TextAction(uint32_t id) : ModuleAction(kFindCode, id, 0, 0) {}

TextAction::TextAction(uint32_t id, const FindTextSpec& given, uint8_t restartSearch) : TextAction(id) {
  spec = given;
  restart = restartSearch;
}

void TextAction::OnResetParameters() {
  spec = FindTextSpec{};
  restart = 1;
}

int32_t TextAction::OnWriteParameters(ActionDescriptor** holder) {
  ItemWriter out;
  out.Integer(kKeyVersion, kVersion);
  if (actionId == kFindTextActionId) out.Enumerated(29444, restart != 0 ? kRestartOn : kRestartOff);
  if (actionId != kChangeTextActionId) WriteFindItems(out, spec);
  if (actionId != kFindTextActionId) WriteChangeItems(out, spec);
  return out.Close(holder);
}

int32_t TextAction::OnReadParameters(ActionDescriptor* descriptor) {
  std::vector<uint32_t> keys = {kKeyVersion};
  if (actionId == kFindTextActionId) keys.push_back(29444);
  if (actionId != kChangeTextActionId) keys = KeyRange(KeyRange(keys, 29431, 29433), 29438, 29443);
  if (actionId != kFindTextActionId) keys = KeyRange(KeyRange(keys, 29447, 29448), 29453, 29458);
  FindTextSpec read{};
  uint8_t readRestart = restart;
  const int32_t result = ReadDescriptor(descriptor, keys, [&](ItemReader& in) {
    uint32_t code = 0;
    if (actionId == kFindTextActionId && in.Enumerated(29444, code)) readRestart = code == kRestartOff ? 0 : 1;
    if (actionId != kChangeTextActionId && !ReadFindItems(in, read)) return;
    if (actionId != kFindTextActionId) ReadChangeItems(in, read);
  });
  if (result == 0) {
    spec = read;
    restart = readRestart;
  }
  return result;
}

int32_t TextAction::OnRun() {
  FindPrefs* prefs = GetFindPrefs();
  FindTextSpec* shown = GetFindTextSpec();
  if (prefs == nullptr || shown == nullptr) return -1;
  // The palette's own settings are put back after the step.
  const FindTextSpec kept = *shown;
  const uint8_t keptRestart = prefs->restartSearch;
  *shown = spec;
  if (actionId == kFindTextActionId) {
    prefs->restartSearch = restart;
    FindNext(nullptr);
  } else if (actionId == kChangeTextActionId) {
    ChangeCurrent(nullptr);
  } else {
    prefs->restartSearch = 1;
    ChangeAll(nullptr);
  }
  if (FindTextSpec* after = GetFindTextSpec()) *after = kept;
  if (actionId != kChangeTextActionId) {
    if (FindPrefs* now = GetFindPrefs()) now->restartSearch = keptRestart;
  }
  return 0;
}

int32_t DoFindObjects(const FindObjectCriteria* entries, int32_t count, int32_t addToSelection, int32_t allLayers,
                      int32_t context) {
  FindObjectsAction action(entries, count, addToSelection, allLayers);
  return action.Perform(context);
}

int32_t DoTextAction(uint32_t actionId, const FindTextSpec& spec, uint8_t restart, int32_t context) {
  TextAction action(actionId, spec, restart);
  return action.Perform(context);
}

int32_t ReplayFindStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  if (actionId == kFindObjectsActionId) {
    FindObjectsAction action;
    return action.Replay(holder, mode);
  }
  if (actionId < kFindTextActionId || actionId > kChangeAllTextActionId) return -1;
  TextAction action(actionId);
  return action.Replay(holder, mode);
}

int32_t PerformFindStep(uint32_t actionId, const void* data, uint32_t size) {
  if (data == nullptr) return -1;
  if (actionId == kFindObjectsActionId) {
    if (size != sizeof(FindObjectCriteria)) return -1;
    FindObjectCriteria entry{};
    std::memcpy(&entry, data, sizeof entry);
    if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) return -1;
    FindObjectsAction action(&entry, 1, 1, 1);
    return action.Run();
  }
  if (actionId < kFindTextActionId || actionId > kChangeAllTextActionId || size != sizeof(FindTextSpec)) return -1;
  FindTextSpec given{};
  std::memcpy(&given, data, sizeof given);
  // Texts are read up to their NUL; one without it is refused.
  if (std::memchr(given.findText, 0, sizeof given.findText) == nullptr ||
      std::memchr(given.changeText, 0, sizeof given.changeText) == nullptr) {
    return -1;
  }
  // A step played from its data goes on with the document's search pass:
  // its record becomes the document's, as a Find from the palette leaves it.
  FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr) return -1;
  *spec = given;
  if (actionId == kFindTextActionId) FindNext(nullptr);
  if (actionId == kChangeTextActionId) ChangeCurrent(nullptr);
  if (actionId == kChangeAllTextActionId) ChangeAll(nullptr);
  return 0;
}

}  // namespace lm::find
