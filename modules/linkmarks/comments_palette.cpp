#include "comments_palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "list_row_text.h"
#include "object_comments.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/reg_user.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "text_runs.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace comments_ui {
namespace {

constexpr int32_t kCommentsState = 1070;
constexpr int32_t kStrCommentsTitle = 1001, kStrNewComment = 1004, kStrAllReviewers = 1006;
constexpr int32_t kListItem = 202, kNewItem = 203, kViewItem = 204, kRemoveItem = 205, kReviewerItem = 206;
constexpr int16_t kNewDialogId = 300;
constexpr int32_t kNewTextItem = 301;
constexpr int16_t kViewDialogId = 401;
constexpr int32_t kViewTextItem = 400, kStrViewComment = 1005;
constexpr int16_t kRowHeight = 16, kRowWidth = 296;
constexpr int32_t kPaletteWidth = 300, kPaletteHeight = 198;
constexpr int32_t kStatePictureItem = 211, kPencilPicture = 210, kCrossedPencilPicture = 209;
constexpr uint32_t kFollowedNotices[] = {
    TM_NOTIFY_ATTRIBUTES_CHANGED, TM_NOTIFY_DOCUMENT_CHANGED, TM_NOTIFY_SELECTION_CHANGED, TM_HOST_SELECTION_CHANGED,
    TM_NOTIFY_DOCUMENT_ACTIVATED, TM_HOST_DOCUMENT_CLOSED,    TM_NOTIFY_OBJECT_LOCKED,     TM_NOTIFY_OBJECT_UNLOCKED};

// One comment as a row shows it: its reviewer text and its comment.
struct CommentRow {
  CommentRef ref;
  std::string reviewer;
  std::string comment;
};

// The palette is open once at most: its rows and the row last clicked.
struct PaletteState {
  std::vector<CommentRow> rows;
  int32_t selected = 0;  // from 1; 0 none
};
PaletteState gState;

void RefreshViews() { ModuleHostGlobals->hostServices->document->RefreshAllViews(); }

DialogWindow* OpenWindow() { return Host().FindPalette(kOwner, kCommentsPaletteId); }
UrlToolData* ToolData() { return static_cast<UrlToolData*>(Host().GetToolDataBlock(ModuleToolId)); }

// A member of the registered-user suite; the buffer stays empty when the
// host has no such suite.
std::string RegisteredUser(bool initials) {
  char buffer[130] = {};
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kRegUserSuiteName, kRegUserSuiteVersion, &table) != 0 ||
      table == nullptr)
    return {};
  const auto* suite = static_cast<const RegUserSuite*>(table);
  if (initials) {
    suite->GetUserInitials(buffer, 64);
  } else {
    suite->GetUserName(buffer, sizeof buffer);
  }
  broker->ReleaseSuite(kRegUserSuiteName, kRegUserSuiteVersion);
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

std::string NameOf(const std::string& reviewer) { return reviewer.substr(0, reviewer.find('[')); }

std::string TagOf(const std::string& reviewer) {
  const size_t bracket = reviewer.find('[');
  return bracket == std::string::npos ? std::string() : reviewer.substr(bracket);
}

std::string ChosenReviewer(DialogWindow* window) {
  char text[64] = {};
  Host().GetDialogItemText(window, kReviewerItem, text, sizeof text);
  return text;
}

bool AllReviewers(const std::string& chosen) {
  return chosen.empty() || chosen == ToolString().FromResource(kStrAllReviewers).Text();
}

// Every comment of the document whose reviewer name is `filter` (all when
// empty), in the order the engine gives them.
std::vector<CommentRow> Collect(const std::string& filter) {
  std::vector<CommentRow> rows;
  int32_t count = 0;
  MemBlock entries = nullptr, texts = nullptr;
  if (CollectComments(filter.empty() ? nullptr : filter.c_str(), &count, &entries, &texts) != 0) return rows;
  const auto* refs = static_cast<const CommentRef*>(entries);
  const auto* bytes = static_cast<const char*>(texts);
  for (int32_t n = 0; n < count; ++n)
    rows.push_back({refs[n], bytes + refs[n].reviewerOffset, bytes + refs[n].commentOffset});
  Host().FreeMemBlock(entries);
  Host().FreeMemBlock(texts);
  return rows;
}

// The chooser: All Reviewers, the user, then every other reviewer in the
// order first met, each once.
void FillReviewers(DialogWindow* window) {
  const std::string chosen = ChosenReviewer(window);
  std::vector<std::string> names{ToolString().FromResource(kStrAllReviewers).Text()};
  auto add = [&names](const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  add(RegisteredUser(false));
  for (const CommentRow& row : Collect({})) add(NameOf(row.reviewer));
  MenuHandle menu = Host().NewMenu("REVIEWERS", 0, 0);
  for (const std::string& name : names) AppendMenuText(menu, name.c_str());
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kReviewerItem;
  Host().InitComboItem(window, int16_t(kReviewerItem), &source);
  Host().SetDialogItemText(window, kReviewerItem, chosen.empty() ? names.front().c_str() : chosen.c_str());
}

bool IsOwn(const CommentRow& row) {
  const std::string user = RegisteredUser(false);
  return NameOf(row.reviewer) == user;
}

// The text being edited, when some of it is selected.
TextRecord** SelectedEditText() {
  HostContext& context = *ModuleHostGlobals->hostContext;
  if (context.editObject == -1 || context.activeText == nullptr) return nullptr;
  return context.activeText->selEnd > context.activeText->selStart ? &context.activeText : nullptr;
}

void EnableNew(DialogWindow* window) {
  if (ModuleHostGlobals->hostServices->selection->GetSelectionCount() > 0 || SelectedEditText() != nullptr) {
    Host().EnableDialogItem(window, kNewItem);
  } else {
    Host().DisableDialogItem(window, kNewItem);
  }
}

// The user's own comment of an unlocked object may be removed or changed.
bool Removable(const CommentRow& row) { return IsOwn(row) && Host().IsObjectLocked(row.ref.object) == 0; }

void EnableButtons(DialogWindow* window) {
  const bool row = gState.selected >= 1 && size_t(gState.selected) <= gState.rows.size();
  const bool mine = row && Removable(gState.rows[size_t(gState.selected - 1)]);
  if (row) {
    Host().EnableDialogItem(window, kViewItem);
  } else {
    Host().DisableDialogItem(window, kViewItem);
  }
  if (mine) {
    Host().EnableDialogItem(window, kRemoveItem);
  } else {
    Host().DisableDialogItem(window, kRemoveItem);
  }
  EnableNew(window);
}

// The rows are read again from the document after every change, so a row
// stays when the engine refused to take its comment away.
void Rebuild(DialogWindow* window) {
  FillReviewers(window);
  const std::string chosen = ChosenReviewer(window);
  const auto before = int32_t(gState.rows.size());
  gState.rows = Collect(AllReviewers(chosen) ? std::string() : chosen);
  const auto count = int32_t(gState.rows.size());
  if (gState.selected > count) gState.selected = count;
  const int32_t top = Host().GetListTopRow(window, kListItem);
  Host().SetListRowCount(window, kListItem, count);
  // A shorter list keeps as many rows below its top row as it can.
  if (count < before) Host().SetListTopRow(window, kListItem, std::max(count - (before - top), 1));
  Host().InvalidateDialogItem(window, kListItem);
  EnableButtons(window);
}

// The View dialog's picture: a pencil when the comment may be changed, the
// pencil crossed out when not.
void DrawStatePicture(const DialogDrawItemRecord& record, bool readOnly) {
  auto* dc = static_cast<platform::HDC>(record.target);
  const platform::RECT area{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  platform::FillRect(dc, &area, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::WHITE_BRUSH)));
  const platform::HGDIOBJ pen = platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::MoveToEx(dc, area.left, area.top, nullptr);
  platform::LineTo(dc, area.right, area.top);
  platform::MoveToEx(dc, area.left, area.top, nullptr);
  platform::LineTo(dc, area.left, area.bottom);
  platform::SelectObject(dc, pen);
  palettekit::DrawBitmapResourceInRect(dc, &area, ModuleInstance, readOnly ? kCrossedPencilPicture : kPencilPicture,
                                       platform::SRCCOPY);
}

// New Comment and View Comment: a text field, OK and Cancel; View shows the
// comment, read-only unless it may be changed.
struct CommentDialogData {
  int32_t field = kNewTextItem;
  bool readOnly = false;
  int32_t ok = 0;
  std::string text;
};

int32_t InitCommentDialog(CommentDialogData& data, DialogWindow* dialog, int32_t) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.itemId = int16_t(data.field);
  setup.readOnly = data.readOnly ? 1 : 0;
  Host().InitEditItem(dialog, &setup);
  Host().SetDialogItemText(dialog, data.field, data.text.c_str());
  return 1;
}

int32_t CommentDialogHit(CommentDialogData& data, DialogWindow* dialog, int32_t item) {
  if (item == 2) {
    Host().CloseDialog(dialog, 0);
    return 0;
  }
  if (item != 1) return 0;
  char text[1024] = {};
  Host().GetDialogItemText(dialog, data.field, text, sizeof text);
  data.text = text;
  data.ok = 1;
  Host().CloseDialog(dialog, 1);
  return 1;
}

int32_t DrawCommentDialogItem(CommentDialogData& data, DialogWindow*, int32_t item,
                              const DialogDrawItemRecord& record) {
  if (item != kStatePictureItem || data.field != kViewTextItem) return 0;
  DrawStatePicture(record, data.readOnly);
  return 1;
}

const DialogTable<CommentDialogData> kCommentDialogEvents = DialogTable<CommentDialogData>{}
                                                                .On<TM_DIALOG_INIT>(&InitCommentDialog)
                                                                .On<TM_DIALOG_ITEM_HIT>(&CommentDialogHit)
                                                                .On<TM_DIALOG_DRAW_ITEM>(&DrawCommentDialogItem);

int32_t CommentDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kCommentDialogEvents.Dispatch(window, item, code, extra);
}

void RunCommentDialog(int16_t id, int32_t title, CommentDialogData& data) {
  DialogRecord dialog =
      ModuleDialogRecord(id, Guarded<&CommentDialogProc>, &data, ToolString().FromResource(title).Text());
  dialog.flags[0] = 1;
  Host().RunModalDialog(&dialog);
}

void NewComment(DialogWindow* window) {
  CommentDialogData data;
  RunCommentDialog(kNewDialogId, kStrNewComment, data);
  // An empty comment adds nothing.
  if (data.ok == 0 || data.text.empty()) return;
  const std::string reviewer = ReviewerText();
  // Selected text takes the comment on its runs; otherwise the selected objects.
  HostContext& context = *ModuleHostGlobals->hostContext;
  int32_t status = 0;
  if (context.editObject != -1 && context.activeText != nullptr) {
    const ObjectRef edited = context.editObject;
    status = AddTextComment(&context.activeText, reviewer.c_str(), data.text.c_str(), nullptr, 0, 0, 1);
    if (status == 0) status = SetCommentMembership(edited, kTextHasComments);
  } else {
    status = AddObjectComment(1, reviewer.c_str(), data.text.c_str(), nullptr, 0, 0, 1);
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrNewComment), ToolString(""));
  RefreshViews();
  Rebuild(window);
}

// Another reviewer's comment, or one on a locked object, is only shown:
// whatever an OK brings back leaves it as it is.
void ViewSelected(DialogWindow* window) {
  if (gState.selected < 1 || size_t(gState.selected) > gState.rows.size()) return;
  const CommentRow row = gState.rows[size_t(gState.selected - 1)];
  CommentDialogData data;
  data.field = kViewTextItem;
  data.readOnly = !Removable(row);
  data.text = row.comment;
  RunCommentDialog(kViewDialogId, kStrViewComment, data);
  if (data.ok == 0 || data.readOnly || data.text == row.comment) return;
  // The comment keeps its data, read from the object's list or from the
  // record of the text runs that hold it.
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (row.ref.kind == 1) {
    GetLinkComment(row.ref.link, row.ref.n, nullptr, nullptr, &bytes, &size, nullptr, nullptr);
  } else {
    GetObjectComment(row.ref.object, row.ref.n, nullptr, nullptr, &bytes, &size, nullptr, nullptr);
  }
  if (const int32_t status =
          ModifyComment(&row.ref, row.reviewer.c_str(), data.text.c_str(), bytes, size, row.ref.commentKind))
    Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrViewComment), ToolString(""));
  RefreshViews();
  Rebuild(window);
}

void RemoveSelected(DialogWindow* window) {
  if (gState.selected < 1 || size_t(gState.selected) > gState.rows.size()) return;
  const CommentRow& row = gState.rows[size_t(gState.selected - 1)];
  if (!Removable(row)) return;
  const CommentRef ref = row.ref;
  if (const int32_t status = RemoveComment(&ref))
    Host().ShowErrorAlert(int16_t(status), ToolString("Remove"), ToolString(""));
  RefreshViews();
  Rebuild(window);
}

// The page and layer of the document that hold the object.
bool FindPageOf(ObjectRef object, PageRef* page, LayerRef* layer) {
  PageService& pages = *ModuleHostGlobals->hostServices->page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef candidate = pages.GetPageByIndex(p);
    ObjectPosition where{};
    if (pages.FindObjectLayer(candidate, object, &where) != 0) {
      *page = candidate;
      *layer = where.layer;
      return true;
    }
  }
  return false;
}

// The commented object comes forward, on its own page and layer, selected
// alone (its group when it is a member of one).
void GoToRow(int32_t row) {
  if (row < 1 || size_t(row) > gState.rows.size()) return;
  const ObjectRef object = gState.rows[size_t(row - 1)].ref.object;
  PageService& pages = *ModuleHostGlobals->hostServices->page;
  SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
  selection.DeselectAll();
  PageRef page = 0;
  LayerRef layer = 0;
  if (!FindPageOf(object, &page, &layer)) return;
  if (pages.GetCurrentPage() != page) {
    pages.SetCurrentPage(page);
    RefreshViews();
  }
  if (pages.GetCurrentLayer() != layer) pages.SetCurrentLayer(layer);
  const ObjectRef group = Host().GetEnclosingGroup(object);
  const ObjectRef target = group != -1 ? group : object;
  // The view comes to the commented object, its centre in the middle.
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) == 0) {
    const FixedPoint centre{bounds.top / 2 + bounds.bottom / 2, bounds.left / 2 + bounds.right / 2};
    Host().ScrollViewToPoint(&centre);
  }
  ObjectPosition where{};
  if (pages.FindObjectLayer(page, target, &where) != 0) selection.SelectObject(target, &where, 0, 0);
}

// A lock or unlock of the selected row's object turns Remove off or back on.
int32_t ObjectLockChanged(DialogWindow* window, int32_t, const ObjectRef& object) {
  if (gState.selected < 1 || size_t(gState.selected) > gState.rows.size()) return 1;
  if (gState.rows[size_t(gState.selected - 1)].ref.object == object) EnableButtons(window);
  return 1;
}

int32_t ListSelect(DialogWindow* window, int32_t item, const ListRowRecord& record) {
  if (item != kListItem) return 0;
  const int32_t previous = gState.selected;
  gState.selected = record.row >= 1 && size_t(record.row) <= gState.rows.size() ? record.row : 0;
  if (previous > 0) Host().InvalidateListRow(window, kListItem, previous);
  if (gState.selected > 0) Host().InvalidateListRow(window, kListItem, gState.selected);
  EnableButtons(window);
  return 1;
}

int32_t ListDoubleClick(DialogWindow*, int32_t item, const ListRowRecord& record) {
  if (item != kListItem) return 0;
  GoToRow(record.row);
  return 1;
}

int32_t DrawListRow(DialogWindow*, int32_t item, const ListRowDrawRecord& record) {
  if (item != kListItem) return 0;
  if (record.row < 1 || size_t(record.row) > gState.rows.size()) return 1;
  const CommentRow& row = gState.rows[size_t(record.row - 1)];
  DrawRowTexts(record, gState.selected == record.row, {{5, TagOf(row.reviewer)}, {70, row.comment}});
  return 1;
}

// The palette keeps its width and grows downwards: the list takes the new
// height, the buttons stay under it.
void SetFrame(DialogWindow* window) {
  void* frame = Host().GetFrameWindow(window);
  if (frame == nullptr) return;
  Host().RegisterNamedControl(frame, window, kListItem, "The Grid", 0, 0, 0, 1);
  Host().RegisterNamedControl(frame, window, kNewItem, "New Button", 0, 1, 0, 1);
  Host().RegisterNamedControl(frame, window, kViewItem, "Modify Button", 0, 1, 0, 1);
  Host().RegisterNamedControl(frame, window, kRemoveItem, "Remove Button", 0, 1, 0, 1);
  Host().SetWindowData(frame, kFrameMinimumWidth, kPaletteWidth);
  Host().SetWindowData(frame, kFrameMaximumWidth, kPaletteWidth);
  Host().SetWindowData(frame, kFrameMinimumHeight, kPaletteHeight);
}

void SetUp(DialogWindow* window) {
  Host().InitDrawnListItem(window, kListItem, nullptr, 0x400, kRowWidth, kRowHeight, 0);
  SetFrame(window);
  for (const uint32_t code : kFollowedNotices) Host().ListenForMessageInWindow(window, code);
  gState = {};
  Rebuild(window);
}

int32_t PaletteItemHit(DialogWindow* window, int32_t item) {
  if (item == kNewItem) {
    NewComment(window);
  } else if (item == kViewItem) {
    ViewSelected(window);
  } else if (item == kRemoveItem) {
    RemoveSelected(window);
  } else if (item == kReviewerItem) {
    gState.selected = 0;
    Rebuild(window);
  } else {
    return 0;
  }
  return 1;
}

int32_t PaletteClosing(DialogWindow* window, int32_t) {
  Host().SaveWindowState(window, kOwner, kCommentsState, 0, 0, 0, 0, 0);
  for (const uint32_t code : kFollowedNotices) Host().StopListeningInWindow(window, code);
  if (UrlToolData* data = ToolData()) data->commentsWindow = 0;
  gState = {};
  return 0;
}

int32_t PaletteOpened(DialogWindow* window, int32_t) {
  SetUp(window);
  return 1;
}

int32_t PaletteInit() {
  if (UrlToolData* data = ToolData()) data->commentsWindow = 1;
  return 1;
}

int32_t DocumentNotice(DialogWindow* window, int32_t) {
  Rebuild(window);
  return 1;
}

int32_t DocumentClosed(DialogWindow* window, int32_t) {
  // Another document's rows: no row stays selected.
  gState.selected = 0;
  Rebuild(window);
  return 1;
}

int32_t AttributesChanged(DialogWindow* window, int32_t) {
  EnableNew(window);
  return 1;
}

const DialogEvents kPaletteEvents = DialogEvents{}
                                        .On<TM_DIALOG_INIT>(&PaletteInit)
                                        .On<TM_DIALOG_OPENED>(&PaletteOpened)
                                        .On<TM_DIALOG_ITEM_HIT>(&PaletteItemHit)
                                        .On<TM_DIALOG_CLOSING>(&PaletteClosing)
                                        .On<TM_DIALOG_LIST_SELECT>(&ListSelect)
                                        .On<TM_DIALOG_LIST_DOUBLE_CLICK>(&ListDoubleClick)
                                        .On<TM_DIALOG_DRAW_LIST_ROW>(&DrawListRow)
                                        .On<TM_NOTIFY_DOCUMENT_CHANGED>(&DocumentNotice)
                                        .On<TM_NOTIFY_DOCUMENT_ACTIVATED>(&DocumentNotice)
                                        .On<TM_NOTIFY_SELECTION_CHANGED>(&DocumentNotice)
                                        .On<TM_HOST_SELECTION_CHANGED>(&DocumentNotice)
                                        .On<TM_HOST_DOCUMENT_CLOSED>(&DocumentClosed)
                                        .On<TM_NOTIFY_ATTRIBUTES_CHANGED>(&AttributesChanged)
                                        .On<TM_NOTIFY_OBJECT_LOCKED, const ObjectRef>(&ObjectLockChanged)
                                        .On<TM_NOTIFY_OBJECT_UNLOCKED, const ObjectRef>(&ObjectLockChanged);

DialogWindow* OpenAt(int16_t left, int16_t top) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kCommentsPaletteId;
  record.dialog.proc = Guarded<&lm::linkmarks::CommentsPaletteProc>;
  const std::string title = ToolString().FromResource(kStrCommentsTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kOwner;
  record.stateId = kCommentsPaletteId;
  DialogWindow* window = Host().OpenPaletteDialog(&record, left, top);
  // It comes back as large as it was when its state was saved.
  WindowState saved{};
  saved.version = 1;
  if (window != nullptr && Host().GetWindowState(kOwner, kCommentsState, &saved) != 0 && saved.width != 0 &&
      saved.height != 0) {
    if (auto frame = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, 0)))
      platform::MoveWindow(frame, left, top, saved.width, saved.height, 0);
  }
  return window;
}

}  // namespace
}  // namespace comments_ui

std::string ReviewerText() {
  return comments_ui::RegisteredUser(false) + "[" + comments_ui::RegisteredUser(true) + "]";
}

void OpenCommentsPalette() {
  if (DialogWindow* open = comments_ui::OpenWindow()) {
    Host().BringWindowToFront(open);
    return;
  }
  WindowState saved{};
  saved.version = 1;
  saved.left = 40;
  saved.top = 40;
  Host().GetWindowState(kOwner, comments_ui::kCommentsState, &saved);
  comments_ui::OpenAt(int16_t(saved.left), int16_t(saved.top));
}

DialogWindow* CreateCommentsPalette() { return comments_ui::OpenAt(-1000, -1000); }

void RefreshCommentsPalette() {
  if (DialogWindow* window = comments_ui::OpenWindow()) comments_ui::Rebuild(window);
}

void RestoreCommentsPalette() {
  WindowState saved{};
  saved.version = 1;
  if (Host().GetWindowState(kOwner, comments_ui::kCommentsState, &saved) != 0 && saved.open != 0) OpenCommentsPalette();
}

void CommentsSelectionChanged() {
  if (DialogWindow* window = comments_ui::OpenWindow()) comments_ui::Rebuild(window);
}

int32_t CommentsPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return comments_ui::kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace lm::linkmarks
