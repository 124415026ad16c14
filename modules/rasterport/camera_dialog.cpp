#include "camera_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "camera_data.h"
#include "camera_texts.h"
#include "coders/exif_record.h"
#include "palettekit/dialogs.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "rasterport_ids.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

using namespace camera;
using namespace exif_field;

enum Page { kMisc, kImage, kUserInfo, kDateTime, kConditions };

// One run of the dialog. Each page fills itself when the host has opened it
// (TM_DIALOG_OPENED).
struct CameraRun {
  ExifRecord* edited = nullptr;
  ImageDoc* image = nullptr;
  ObjectRef object = kNoObject;
  DialogWindow* pages[kPageCount] = {};
  int32_t creating = 0;  // the page being made, before its window is known
  bool canPlayWave = false;
  bool soundFileChanged = false;
  bool exifChanged = false;
  std::string soundName;                // the name the Misc page shows
  std::string shownNote, shownComment;  // the User Info page's texts as shown
  platform::MCIDEVICEID soundDevice = 0;
};

// The undo step's data: the picture and its packed block before and after.
struct ExifUndoData {
  ObjectRef object;
  MemBlock before;
  MemBlock after;
};

std::string Text(int32_t id) { return ToolString().FromResource(id).Text(); }

std::string ItemText(DialogWindow* window, int32_t item) {
  int32_t length = 0;
  Host().GetDialogItemTextLength(window, item, &length);
  std::string text(size_t(std::max(length, 0)) + 1, '\0');
  Host().GetDialogItemText(window, item, text.data(), int32_t(text.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A part shown as text: up to its first NUL, never past its stored size.
std::string PartText(const std::vector<uint8_t>& part) {
  const auto end = std::find(part.begin(), part.end(), uint8_t(0));
  return std::string(part.begin(), end);
}

std::string FixedText(const ExifRecord& record, uint16_t offset, uint16_t size) {
  const char* field = reinterpret_cast<const char*>(record.fixed.data() + offset);
  return std::string(field, strnlen(field, size));
}

int32_t PlaySoundFile(CameraRun& run, const std::string& name) {
  using namespace platform;
  MCI_OPEN_PARMSA open{0, 0, "waveaudio", name.c_str(), nullptr};
  MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&open));
  if (error == MCIERR_FILE_NOT_FOUND) {
    char folder[256] = {};
    Host().GetApplicationFolder(folder, sizeof folder);
    const std::string path = std::string(folder) + "/" + name;
    open.lpstrElementName = path.c_str();
    error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&open));
    if (error == MCIERR_FILE_NOT_FOUND) {
      const std::string message = Text(kStrSoundNotFound) + folder;
      Host().ShowAlert(message.c_str(), ToolString().FromResource(5010), "", "");
    }
  }
  if (error != 0) return int32_t(error);
  run.soundDevice = open.wDeviceID;
  // The stand-in's device has played when the call returns, so the device
  // is closed at once rather than on its notice.
  MCI_PLAY_PARMS play{};
  error = mciSendCommandA(run.soundDevice, MCI_PLAY, MCI_WAIT, DWORD_PTR(&play));
  mciSendCommandA(run.soundDevice, MCI_CLOSE, 0, 0);
  run.soundDevice = 0;
  return int32_t(error);
}

void EnablePlay(CameraRun& run, DialogWindow* page) {
  if (run.canPlayWave && IsPlayableSoundName(run.soundName)) {
    Host().EnableDialogItem(page, kPlayItem);
  } else {
    Host().DisableDialogItem(page, kPlayItem);
  }
}

void ChangeSoundFile(CameraRun& run, DialogWindow* page) {
  FileSystemService& files = *Services().fileSystem;
  const std::string title = Text(kStrChooseSound);
  std::string filter = Text(kStrWavFilter);
  std::replace(filter.begin(), filter.end(), '?', '\0');
  FileDialogRequest request{};
  request.filterText = filter.c_str();
  request.defaultExtension = ".wav";
  request.prompt = title.c_str();
  FileSpec chosen = 0;
  if (files.OpenFileDialog(&request, &chosen) != 0 || chosen == 0) return;  // cancelled: nothing changes
  char path[1024] = {};
  const int32_t status = files.GetFileSpecPath(chosen, path, sizeof path);
  files.DisposeFileSpec(chosen);
  if (status != 0) return;
  std::string name = path;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (name.size() > kSoundFileSize - 1) {
    platform::MessageBeep(0);
    return;
  }
  run.exifChanged = run.soundFileChanged = true;
  run.soundName = name;
  Host().SetDialogItemText(page, kSoundNameItem, name.c_str());
  Host().InvalidateDialogItem(page, kSoundNameItem);
  EnablePlay(run, page);
}

void MiscPage(CameraRun& run, DialogWindow* page, uint32_t code, int32_t item) {
  const HostProcs& host = Host();
  const ExifRecord& record = *run.edited;
  if (code == TM_DIALOG_INIT) {
    run.soundFileChanged = false;
    host.InitPushButtonItem(page, kPlayItem);
    host.InitPushButtonItem(page, kChangeItem);
    char answer[20] = {};
    platform::mciSendStringA("capability waveaudio can play", answer, sizeof answer, nullptr);
    run.canPlayWave = strcasecmp(answer, "true") == 0;
  } else if (code == TM_DIALOG_OPENED) {
    if (record.fixed[4] != 0 && FixedText(record, kExifVersion, 4) == "0210")
      host.SetDialogItemText(page, kExifVersionItem, "0210");
    host.SetDialogItemText(page, kFlashpixItem,
                           record.fixed[9] != 0 ? FixedText(record, kFlashpixVersion, 4).c_str() : "Not supported");
    run.soundName = SoundFileName(record);
    host.SetDialogItemText(page, kSoundNameItem,
                           run.soundName.empty() ? Text(kStrNone).c_str() : run.soundName.c_str());
    EnablePlay(run, page);
  } else if (code == TM_DIALOG_ITEM_HIT && item == kPlayItem) {
    if (IsPlayableSoundName(run.soundName)) PlaySoundFile(run, run.soundName);
  } else if (code == TM_DIALOG_ITEM_HIT && item == kChangeItem) {
    ChangeSoundFile(run, page);
  }
}

void StoreMiscPage(CameraRun& run) {
  if (!run.soundFileChanged) return;
  uint8_t* field = run.edited->fixed.data() + kRelatedSoundFile;
  std::memset(field, 0, kSoundFileSize);
  std::memcpy(field, run.soundName.data(), std::min<size_t>(run.soundName.size(), kSoundFileSize - 1));
}

void ImagePage(const CameraRun& run, DialogWindow* page) {
  const HostProcs& host = Host();
  const ExifRecord& record = *run.edited;
  host.SetDialogItemText(page, kWidthItem,
                         record.fixed[36] != 0 ? std::to_string(record.S32(kValidWidth)).c_str() : "?");
  host.SetDialogItemText(page, kHeightItem,
                         record.fixed[44] != 0 ? std::to_string(record.S32(kValidHeight)).c_str() : "?");
  host.SetDialogItemText(page, kColourSpaceItem, Text(ColourSpaceTextId(record)).c_str());
  host.SetDialogItemText(
      page, kComponentsItem,
      record.fixed[17] != 0 ? ComponentsText(record.fixed.data() + kComponents).c_str() : Text(26033).c_str());
  if (record.fixed[28] != 0) {
    const std::string bits =
        FormatRational(record.U32(kCompressedBitsPerPixel), record.U32(kCompressedBitsPerPixel + 4), ' ') + " " +
        Text(kStrBitsPerPixel);
    host.SetDialogItemText(page, kCompressionItem, bits.c_str());
  }
}

void UserInfoPage(CameraRun& run, DialogWindow* page) {
  run.shownNote = PartText(run.edited->Part(kExifMakerNote));
  run.shownComment = PartText(run.edited->Part(kExifUserComment));
  Host().SetDialogItemText(page, kMakerNoteItem, run.shownNote.c_str());
  Host().SetDialogItemText(page, kUserCommentItem, run.shownComment.c_str());
}

void QueryUserInfoChanged(CameraRun& run) {
  DialogWindow* page = run.pages[kUserInfo];
  if (run.exifChanged || page == nullptr) return;
  run.exifChanged =
      ItemText(page, kMakerNoteItem) != run.shownNote || ItemText(page, kUserCommentItem) != run.shownComment;
}

void StoreUserInfoPage(CameraRun& run) {
  DialogWindow* page = run.pages[kUserInfo];
  if (page == nullptr) return;
  for (const auto& [item, part] :
       {std::pair{kMakerNoteItem, kExifMakerNote}, std::pair{kUserCommentItem, kExifUserComment}}) {
    // The field's length is a 16-bit number.
    std::string text = ItemText(page, item);
    if (text.size() > 0xFFFF) text.resize(0xFFFF);
    std::vector<uint8_t> bytes;
    if (!text.empty()) {
      bytes.assign(text.begin(), text.end());
      bytes.push_back(0);
    }
    run.edited->SetPart(part, std::move(bytes));
  }
}

void DateTimePage(const CameraRun& run, DialogWindow* page) {
  const ExifRecord& record = *run.edited;
  const HostProcs& host = Host();
  if (record.fixed[kDateTimeOriginal] != 0)
    host.SetDialogItemText(page, kOriginalItem, FixedText(record, kDateTimeOriginal, kDateTimeSize).c_str());
  if (record.fixed[kDateTimeDigitized] != 0)
    host.SetDialogItemText(page, kDigitizedItem, FixedText(record, kDateTimeDigitized, kDateTimeSize).c_str());
  if (!record.Part(kExifSubSecTimeOriginal).empty())
    host.SetDialogItemText(page, kOriginalSubSecItem, PartText(record.Part(kExifSubSecTimeOriginal)).c_str());
  if (!record.Part(kExifSubSecTimeDigitized).empty())
    host.SetDialogItemText(page, kDigitizedSubSecItem, PartText(record.Part(kExifSubSecTimeDigitized)).c_str());
}

void AddConditionRow(platform::HWND list, int32_t row, const std::string& name, const std::string& value) {
  platform::LVITEMA item{};
  item.mask = platform::LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(name.c_str());
  const auto at = platform::SendMessageA(list, platform::LVM_INSERTITEMA, 0, platform::LPARAM(&item));
  item.iItem = int(at);
  item.iSubItem = 1;
  item.pszText = const_cast<char*>(value.c_str());
  platform::SendMessageA(list, platform::LVM_SETITEMA, 0, platform::LPARAM(&item));
}

void ConditionsPage(const CameraRun& run, DialogWindow* page, uint32_t code) {
  auto list = static_cast<platform::HWND>(Host().GetListViewWindow(page, kConditionsItem, 0, 0));
  if (list == nullptr) return;
  if (code == TM_DIALOG_INIT) {
    for (const int32_t title : {kStrProperty, kStrValue}) {
      std::string text = Text(title);
      platform::LVCOLUMNA column{0, 0, 100, text.data(), 0, 0};
      platform::SendMessageA(list, platform::LVM_INSERTCOLUMNA, 0, platform::LPARAM(&column));
    }
    return;
  }
  int32_t row = 0;
  for (const CameraTextRow& c : ConditionRows(*run.edited))
    AddConditionRow(list, row++, Text(c.nameId), c.valueId != 0 ? Text(c.valueId) : c.value);
}

int32_t PageProc(DialogWindow* page, int32_t item, uint32_t code, void*) {
  auto* run = static_cast<CameraRun*>(Host().GetDialogUserData(page));
  if (run == nullptr || run->edited == nullptr) return 0;
  int32_t index = run->creating;
  for (int32_t i = 0; i < kPageCount; ++i)
    if (run->pages[i] == page) index = i;
  if (code != TM_DIALOG_INIT && code != TM_DIALOG_OPENED && code != TM_DIALOG_ITEM_HIT) return 0;
  switch (index) {
    case kMisc: MiscPage(*run, page, code, item); break;
    case kImage:
      if (code == TM_DIALOG_OPENED) ImagePage(*run, page);
      break;
    case kUserInfo:
      if (code == TM_DIALOG_OPENED) UserInfoPage(*run, page);
      break;
    case kDateTime:
      if (code == TM_DIALOG_OPENED) DateTimePage(*run, page);
      break;
    case kConditions:
      if (code != TM_DIALOG_ITEM_HIT) ConditionsPage(*run, page, code);
      break;
    default: break;
  }
  return code == TM_DIALOG_ITEM_HIT ? 1 : 0;
}

void ShowPage(CameraRun& run, int32_t shown) {
  for (int32_t i = 0; i < kPageCount; ++i) {
    if (run.pages[i] == nullptr) continue;
    i == shown ? Host().ShowDialogItem(run.pages[i], 0) : Host().HideDialogItem(run.pages[i], 0);
  }
}

void MakePages(CameraRun& run, DialogWindow* frame) {
  const HostProcs& host = Host();
  PanelWindow tabs = host.CreateTabControl(frame, kTabsItem, 255, 0, 0);
  for (int32_t i = 0; i < kPageCount; ++i) {
    std::string title = Text(kStrFirstTab + i);
    title.resize(std::min<size_t>(title.size(), 29));
    if (tabs != nullptr) host.AddTab(tabs, title.c_str(), 0, 0, 1);
    DialogRecord record{};
    record.instance = ModuleInstance;
    record.id = int16_t(kFirstPageDialog + i);
    record.proc = Guarded<&PageProc>;
    record.data = &run;
    run.creating = i;
    run.pages[i] = host.CreateChildDialog(frame, &record);
    if (run.pages[i] == nullptr) continue;
    const Rect16 place{20, 2, 250, 252};
    host.MoveDialogItem(run.pages[i], 0, &place);
  }
  if (tabs != nullptr) host.SelectTab(tabs, 0, 0);
  ShowPage(run, 0);
}

// The packed record in a new host block.
int32_t PackedBlock(const ExifRecord& record, MemBlock* block) {
  const std::vector<uint8_t> packed = PackExifRecord(record);
  if (int16_t e = Host().NewMemBlock(block, uint32_t(packed.size()))) return e;
  std::memcpy(*block, packed.data(), packed.size());
  return 0;
}

void FreeBlock(MemBlock& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

int32_t ExifUndoProc(UndoRecord*, int32_t code, void* data) {
  // The undo record's data is the block this file stored.
  auto& undo = *static_cast<ExifUndoData*>(data);
  if (code == kUndoCodeUndo || code == kUndoCodeRedo) {
    const MemBlock block = code == kUndoCodeUndo ? undo.before : undo.after;
    HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
    ImageDoc* image = nullptr;
    if (block == nullptr || paint.get() == nullptr || paint.get()->GetObjectImage(undo.object, &image) != 0 ||
        image == nullptr)
      return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (int32_t e = SetCameraBlock(*image, std::vector<uint8_t>(bytes, bytes + Host().GetBlockSize(block)))) return e;
    return KeepCameraData(undo.object, *image);
  }
  // A dropped step lets go of both states, whichever is in effect.
  FreeBlock(undo.before);
  FreeBlock(undo.after);
  return 0;
}

// The object whose image the dialog shows: the command's, or the first
// selected one when its image is the one shown.
ObjectRef ObjectOfRun(const CameraRun& run) {
  if (run.object != kNoObject) return run.object;
  const ObjectRef selected = Services().selection->GetSelectedObject(1);
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  ImageDoc* image = nullptr;
  if (selected == kNoObject || paint.get() == nullptr || paint.get()->GetObjectImage(selected, &image) != 0 ||
      image != run.image)
    return kNoObject;
  return selected;
}

int32_t CommitExifChanges(CameraRun& run) {
  if (run.edited == nullptr) return -1;
  UndoService& undo = *Services().undo;
  if (int32_t e = undo.BeginUndoGroup()) return e;
  UndoRecord* record = nullptr;
  int32_t status = undo.NewUndoRecord(&record, &ExifUndoProc, sizeof(ExifUndoData), 0);
  ExifUndoData* data = status == 0 ? static_cast<ExifUndoData*>(undo.GetUndoRecordData(record)) : nullptr;
  if (data != nullptr) status = PackedBlock(*run.edited, &data->before);
  StoreMiscPage(run);
  StoreUserInfoPage(run);
  if (data != nullptr && status == 0) status = PackedBlock(*run.edited, &data->after);
  if (data != nullptr) data->object = ObjectOfRun(run);
  if (record != nullptr) {
    // A step that is not kept never hears its procedure: its blocks go here.
    if (status != 0 && data != nullptr) FreeBlock(data->before), FreeBlock(data->after);
    status = undo.PostUndoRecord(record, status);
  }
  if (status == 0) undo.SetUndoText(Text(kStrUndo).c_str(), Text(kStrRedo).c_str());
  return undo.EndUndoGroup(status);
}

int32_t FrameProc(DialogWindow* frame, int32_t item, uint32_t code, void*) {
  auto* run = static_cast<CameraRun*>(Host().GetDialogUserData(frame));
  if (run == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    run->exifChanged = false;
    Host().InitPushButtonItem(frame, kOkItem);
    Host().InitPushButtonItem(frame, kCancelItem);
    MakePages(*run, frame);
    return 1;
  }
  if (code == TM_DIALOG_TAB_CHANGED && item == kTabsItem) {
    ShowPage(*run, int32_t(Host().GetDialogItemValue(frame, kTabsItem)) - 1);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kOkItem) {
    QueryUserInfoChanged(*run);
    if (run->exifChanged) CommitExifChanges(*run);
  }
  Host().SetTextEntryFocus(1);
  // OK and Cancel close the dialog as the host does.
  return 0;
}

}  // namespace

int32_t RunCameraDialog(ImageDoc& image, ObjectRef object) {
  const std::vector<uint8_t> block = CameraBlockOf(image);
  ExifBlock packed;
  packed.SetFromBlock(block.data(), block.size());
  ExifRecord record;
  if (block.empty() || !packed.Unpack(&record)) return -1;
  CameraRun run;
  run.edited = &record;
  run.image = &image;
  run.object = object;
  palettekit::RunToolDialog(kOwner, kFrameDialog, Guarded<&FrameProc>, &run, Text(kStrTitle).c_str());
  packed.Pack(record);
  run.edited = nullptr;
  // Stored back after every run; after Cancel the block is what it was.
  if (int32_t e = SetCameraBlock(image, packed.bytes())) return e;
  const ObjectRef kept = ObjectOfRun(run);
  return kept != kNoObject ? KeepCameraData(kept, image) : 0;
}

}  // namespace lm::rasterport
