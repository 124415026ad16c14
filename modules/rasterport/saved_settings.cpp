#include "saved_settings.h"

#include <cstring>
#include <new>
#include <vector>

#include "rasterport_ids.h"
#include "sdk/tool_string.h"
#include "settings_lists.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr int32_t kStrJpegDefaultName = 10002, kStrGifDefaultName = 10003;

// Writes the list into the block after its tag; false when it cannot be sized.
bool StoreList(PrefBlock block, FrameList& list) {
  const HostProcs& host = Host();
  const uint32_t size = 4 + list.StreamSize();
  std::vector<uint8_t> bytes(size);
  OutputPipe* pipe = nullptr;
  if (host.NewOutputPipe(&pipe, bytes.data(), size) != 0) return false;
  uint32_t tag = kSavedSettingsTag;
  int32_t error = host.WritePipeLong(pipe, &tag);
  if (error == 0) error = list.Write(pipe);
  host.CloseOutputPipe(pipe);
  if (error != 0 || host.SetPrefBlockSize(block, int32_t(size)) == 0) return false;
  void* data = host.LockPrefBlock(block);
  if (data != nullptr) std::memcpy(data, bytes.data(), size);
  host.UnlockPrefBlock(block);
  return data != nullptr;
}

// The two starting settings, "JPEG 80%" and "GIF 256", in the block.
void StoreDefaults(PrefBlock block) {
  FrameList list;
  auto* jpeg = new (std::nothrow) JpegSettings;
  auto* gif = new (std::nothrow) GifSettings;
  if (jpeg != nullptr) jpeg->SetName(ToolString().FromResource(kStrJpegDefaultName).Text());
  if (gif != nullptr) gif->SetName(ToolString().FromResource(kStrGifDefaultName).Text());
  for (WebSettings* s : {static_cast<WebSettings*>(jpeg), static_cast<WebSettings*>(gif)})
    if (s != nullptr && list.Append(s) != 0) delete s;
  StoreList(block, list);
}

bool ReadList(PrefBlock block, FrameList& list);

// The block, made with the two starting settings when there is none; a
// block that cannot be read (cut, of another tag, claiming more settings
// than it holds) is made anew with them, and the user told so once.
PrefBlock SettingsBlock() {
  const HostProcs& host = Host();
  if (PrefBlock block = host.FindPrefBlock(kOwner, kSavedSettingsBlockId, kAnyPrefBlockSize)) {
    FrameList list;
    if (ReadList(block, list)) return block;
    StoreDefaults(block);
    host.ShowAlertOfKind("The saved export settings could not be read; they start again from the two defaults.",
                         ToolString().FromResource(kStrOk), ToolString(""), ToolString(""), 475);
    return block;
  }
  PrefBlock block = host.NewPrefBlock(kOwner, kSavedSettingsBlockId);
  if (block != 0) StoreDefaults(block);
  return block;
}

// The saved list; false for a block of another tag or one that cannot be read.
bool ReadList(PrefBlock block, FrameList& list) {
  const HostProcs& host = Host();
  const int32_t size = block != 0 ? host.GetPrefBlockSize(block) : 0;
  if (size < 4) return false;
  const auto* bytes = static_cast<const uint8_t*>(host.LockPrefBlock(block));
  bool read = false;
  InputPipe* pipe = nullptr;
  if (bytes != nullptr && host.NewInputPipe(&pipe, bytes, uint32_t(size)) == 0) {
    uint32_t tag = 0;
    read = host.ReadPipeLong(pipe, &tag) == 0 && tag == kSavedSettingsTag && list.Read(pipe) == 0;
    host.CloseInputPipe(pipe);
  }
  host.UnlockPrefBlock(block);
  return read;
}

const WebSettings* SettingAt(const FrameList& list, uint32_t index) {
  const DataObject* item = list.At(index);
  if (item == nullptr || (item->Kind() != kJpegSettingsKind && item->Kind() != kGifSettingsKind)) return nullptr;
  return static_cast<const WebSettings*>(item);
}

std::unique_ptr<WebSettings> CopyNamed(const WebSettings& s) {
  std::unique_ptr<WebSettings> copy(s.Kind() == kJpegSettingsKind
                                        ? static_cast<WebSettings*>(new (std::nothrow) JpegSettings)
                                        : new (std::nothrow) GifSettings);
  if (copy != nullptr) copy->CopyFrom(s);  // the name comes along
  return copy;
}

}  // namespace

uint32_t CountSavedSettings() {
  FrameList list;
  return ReadList(SettingsBlock(), list) ? list.Count() : 0;
}

std::string GetSavedSettingName(uint32_t index) {
  FrameList list;
  if (!ReadList(SettingsBlock(), list)) return {};
  const WebSettings* s = SettingAt(list, index);
  return s != nullptr ? s->Name().Text() : std::string();
}

std::unique_ptr<WebSettings> LoadSavedSetting(uint32_t index) {
  FrameList list;
  if (!ReadList(SettingsBlock(), list)) return nullptr;
  const WebSettings* s = SettingAt(list, index);
  return s != nullptr ? CopyNamed(*s) : nullptr;
}

bool FindSavedSetting(const WebSettings& settings, int32_t* index, std::string* name) {
  FrameList list;
  StringDataObject found;
  int32_t at = -1;
  if (!ReadList(SettingsBlock(), list) || list.FindEqual(settings, &found, &at) == 0) {
    if (index != nullptr) *index = -1;
    return false;
  }
  if (index != nullptr) *index = at;
  if (name != nullptr) *name = found.Text();
  return true;
}

int32_t AddSavedSetting(const WebSettings& settings, const char* name) {
  PrefBlock block = SettingsBlock();
  FrameList list;
  if (block == 0 || !ReadList(block, list)) return -1;
  std::unique_ptr<WebSettings> copy = CopyNamed(settings);
  if (copy == nullptr || copy->SetName(name) != 0 || list.Append(copy.get()) != 0) return kDataNoMemory;
  copy.release();
  return StoreList(block, list) ? 0 : kDataNoMemory;
}

int32_t RemoveSavedSetting(uint32_t index) {
  PrefBlock block = SettingsBlock();
  FrameList list;
  if (block == 0 || !ReadList(block, list) || index >= list.Count()) return -1;
  list.RemoveRange(index, index, true, nullptr);
  return StoreList(block, list) ? 0 : kDataNoMemory;
}

uint32_t SavedSettingsStreamSize() {
  FrameList list;
  const PrefBlock block = Host().FindPrefBlock(kOwner, kSavedSettingsBlockId, kAnyPrefBlockSize);
  return block != 0 && ReadList(block, list) ? 4 + list.StreamSize() : 0;
}

int32_t WriteSavedSettingsStream(OutputPipe* pipe) {
  const HostProcs& host = Host();
  FrameList list;
  const PrefBlock block = host.FindPrefBlock(kOwner, kSavedSettingsBlockId, kAnyPrefBlockSize);
  if (block == 0 || !ReadList(block, list)) return 0;
  uint32_t tag = kSavedSettingsTag;
  const int32_t error = host.WritePipeLong(pipe, &tag);
  return error != 0 ? error : list.Write(pipe);
}

int32_t ReadSavedSettingsStream(InputPipe* pipe) {
  const HostProcs& host = Host();
  PrefBlock block = host.FindPrefBlock(kOwner, kSavedSettingsBlockId, kAnyPrefBlockSize);
  if (block == 0) block = host.NewPrefBlock(kOwner, kSavedSettingsBlockId);
  if (block == 0) return kDataNoMemory;
  FrameList list;
  uint32_t tag = 0;
  if (host.ReadPipeLong(pipe, &tag) == 0 && tag == kSavedSettingsTag && list.Read(pipe) == 0 && StoreList(block, list))
    return 0;
  host.SetPrefBlockSize(block, 0);
  return -1;
}

}  // namespace lm::rasterport
