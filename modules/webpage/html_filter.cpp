#include "html_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "exportkit/document_properties.h"
#include "exportkit/errors.h"
#include "exportkit/even_opacity.h"
#include "exportkit/filter_file.h"
#include "exportkit/gate.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/image_cache.h"
#include "exportkit/message_text.h"
#include "exportkit/text_encoding.h"
#include "exportkit/url_request.h"
#include "html_export_action.h"
#include "html_image_maps.h"
#include "html_images.h"
#include "html_old_pictures.h"
#include "html_options_dialog.h"
#include "html_text.h"
#include "htmlkit/markup_ids.h"
#include "htmlkit/page_slices.h"
#include "platform/staged_file.h"
#include "sdk/color_rgb.h"
#include "sdk/picture_limit.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;
using namespace lm::htmlkit;

constexpr int32_t kAskNonAscii = 131122;

int32_t IgnoreDrawCall(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

}  // namespace

HtmlLink ObjectLink(lm::ObjectRef object, const HtmlDocFile& file) {
  char text[1024];
  if (GetAnchorText(object, text, sizeof text) != 1) return {};
  return LinkFromText(text, file);
}

HtmlLink LinkFromText(const char* text, const HtmlDocFile& file) {
  if (text == nullptr || text[0] == '\0') return {};
  HtmlLink link;
  link.present = true;
  // A page's name links to the page as the set writes it; any other text
  // is a URL, escaped.
  if (file.PageLink(text, &link.href, &link.target) == 0) {
    const char* escaped = EscapeUrl(text);
    link.href = escaped != nullptr ? escaped : "";
    link.target = "_top";
  }
  return link;
}

lm::exportkit::ExportTypeInfo CHtmFilt::TypeInfo() const {
  return {kHtmlCode, "*.html;*.htm", "HTML (*.HTM;*.HTML)", "htm"};
}

int32_t CHtmFilt::HasNonAsciiChar(const char* name) {
  for (const char* p = name; p != nullptr && *p != '\0'; ++p) {
    const auto c = static_cast<signed char>(*p);
    if (c < 32 || c == 127) return 1;
  }
  return 0;
}

std::string CHtmFilt::NormalisedTarget(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  std::string extension;
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) {
    extension = name.substr(dot);
    name.resize(dot);
  }
  // A one-letter extension stays part of the name; a lone dot goes.
  if (extension.size() < 3) {
    if (extension.size() == 2) name += extension;
    extension = ".htm";
  }
  std::replace(name.begin(), name.end(), ' ', '_');
  return folder + name + extension;
}

int32_t CHtmFilt::Export(lm::FileRecord& record, const void* optionData) {
  // A recorded export names the file as the user chose it, before the name
  // rules changed it.
  lm::FileSystemService& fs = *Services().fileSystem;
  lm::FileSpec chosen = 0;
  if (Services().action->IsRecording() != 0 && record.fileSpec != 0) fs.CopyFileSpec(record.fileSpec, &chosen);
  // Known before the options dialog, which then offers no folders.
  noFolder_ = TargetHasNoFolder(record);
  const int32_t result = ExFilter::Export(record, optionData);
  if (result != 0 && chosen != 0) {
    lm::FileRecord asChosen = record;
    asChosen.fileSpec = chosen;
    PerformExportAction(asChosen, nullptr, lm::kActionContextRecordOnly);
  }
  if (chosen != 0) fs.DisposeFileSpec(chosen);
  if (result == 0) RemoveWhatTheRunMade();
  if (result != 0) RemoveOldPictures();
  oldPictures_.clear();
  writtenImages_.clear();
  madeFolder_.clear();
  // Every export writes its images anew.
  imageUrls_.Clear();
  preloads_.clear();
  maps_ = 0;
  fonts_.Clear();
  FreeImageCache();
  return result;
}

// The pictures the set's earlier pages used and the new ones do not: the
// new pages refer to their own, written under new names.
void CHtmFilt::RemoveOldPictures() {
  lm::FileSystemService& fs = *Services().fileSystem;
  for (const std::string& path : oldPictures_) {
    if (std::find(writtenImages_.begin(), writtenImages_.end(), path) != writtenImages_.end()) continue;
    lm::FileSpec spec = 0;
    if (fs.NewFileSpecFromPath(path.c_str(), &spec) != 0) continue;
    fs.DeleteFile(spec);
    fs.DisposeFileSpec(spec);
  }
}

void CHtmFilt::RemoveWhatTheRunMade() {
  // The pages of a failed run never took their places; its pictures and the
  // folders it made go too. A folder still holding other files stays.
  lm::FileSystemService& fs = *Services().fileSystem;
  auto remove = [&fs](const std::string& path) {
    lm::FileSpec spec = 0;
    if (path.empty() || fs.NewFileSpecFromPath(path.c_str(), &spec) != 0) return;
    fs.DeleteFile(spec);
    fs.DisposeFileSpec(spec);
  };
  std::vector<std::string> folders;
  for (const std::string& image : writtenImages_) {
    remove(image);
    const std::string folder = image.substr(0, image.find_last_of('/'));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const std::string& folder : folders)
    if (folder.size() > 4 && folder.compare(folder.size() - 4, 4, "_res") == 0) remove(folder);
  remove(madeFolder_);
}

void CHtmFilt::GetDefaultOptionString(lm::FileTypeRecord& record) {
  record.hasOptionText = 1;
  std::snprintf(record.optionText, sizeof record.optionText, "%s", kDefaultHtmlOptionText);
}

int32_t CHtmFilt::RunOptionsDialog(const void* optionData) {
  // The option text when the host runs in batch, else a record the caller
  // handed over, else the user's choice in the dialog.
  const int32_t accepted = RunHtmlOptionsDialog(options_, static_cast<const uint8_t*>(optionData), noFolder_);
  if (accepted != 0) SetActionDefaults(options_.keys);
  return accepted;
}

void CHtmFilt::OnActionPlay(lm::ActionPlayRecord& request) {
  if (request.actionId == kHtmlExportActionId) request.result = ReplayExportAction(request.descriptor, request.context);
}

void CHtmFilt::OnActionPerform(const lm::ActionPerformRecord& request) { PerformStoredExportAction(request); }

lm::exportkit::ExportDocument* CHtmFilt::CreateOutput(lm::FileRecord& record) {
  lm::FileSystemService& fs = *Services().fileSystem;
  const std::string original = PathOf(record.fileSpec);
  if (original.empty()) {
    PushError(kErrorFileCannotOpen);
    return nullptr;
  }
  const size_t slash = original.find_last_of('/');
  const std::string name = slash == std::string::npos ? original : original.substr(slash + 1);
  if (HasNonAsciiChar(name.c_str()) != 0) {
    MessageText text;
    if (text.AskYesNoId(kAskNonAscii, 0) != 1) {
      PushError(kErrorCancelled);
      return nullptr;
    }
  }
  std::string target = NormalisedTarget(original);
  docOptions_.createFolder = options_.bCreateFolder();
  if (docOptions_.createFolder != 0) {
    // The set goes into a folder of its own named after the file.
    const size_t cut = target.find_last_of('/');
    const std::string folder = target.substr(0, cut + 1);
    const std::string file = target.substr(cut + 1);
    const std::string stem = file.substr(0, file.find_last_of('.'));
    lm::FileSpec spec = 0;
    int32_t status = -1;
    if (!stem.empty() && fs.NewFileSpecFromPath((folder + stem).c_str(), &spec) == 0) {
      status = fs.CreateFolder(spec);
      fs.DisposeFileSpec(spec);
    }
    // A link, a file or another user's folder at the name is refused: the
    // set is never written through it, nor beside it instead.
    if (status == platform::kFileLinkInTheWay || status == platform::kFileForeignFolder ||
        status == lm::kFileExistsStatus) {
      PushError(kErrorFileCannotOpen, DescribeFileProblem((folder + stem).c_str(), status).c_str());
      return nullptr;
    }
    if (status == 0 || status == lm::kFileDuplicate)
      target = folder + stem + "/" + file;
    else
      docOptions_.createFolder = 0;
    if (status == 0) madeFolder_ = folder + stem;
  }
  if (target != original) fs.SetFileSpecPath(record.fileSpec, target.c_str());
  // Read before the new pages replace the old ones.
  oldPictures_ = PicturesOfOldSet(target);
  return new (std::nothrow) HtmlDocFile(*this, target.c_str());
}

int32_t CHtmFilt::BeginExport() {
  lm::HostContext& context = *lm::ModuleHostGlobals->hostContext;
  savedResolution_ = context.resolution;
  context.resolution = 72;
  options_.header.resolution = 72;
  return ExFilter::BeginExport();
}

int32_t CHtmFilt::EndExport() {
  lm::ModuleHostGlobals->hostContext->resolution = savedResolution_;
  return ExFilter::EndExport();
}

int32_t CHtmFilt::InstallHooks(RestoreList& list) {
  lm::DrawPortProcs& port = LmGate::HostPort();
  lm::ViewProcs& view = LmGate::HostViewProcs();
  list.Hook<&IgnoreDrawCall>(&port.DrawExtra);
  list.Hook<&LmGate::BeginObject>(&view.BeginObjectDraw);
  list.Hook<&LmGate::EndObject>(&view.EndObjectDraw);
  return 1;
}

int32_t CHtmFilt::OnObjectBegin(const ObjectMarkRecord& record, uintptr_t /*word*/) {
  // Only the page's top-level objects are taken; what lies inside them is
  // part of their picture. The host then leaves the object undrawn.
  if (record.depth != 1) return 0;
  objects_.push_back({record.object, record.kind});
  return 1;
}

int32_t CHtmFilt::OnObjectEnd(const ObjectMarkRecord& record, int32_t /*word*/) {
  return record.depth == 0 && !objects_.empty() && objects_.back().object == record.object ? 1 : 0;
}

lm::htmlkit::HtmlDocOptions* CHtmFilt::DocOptions() {
  docOptions_.imageFolder = options_.bImageFolder();
  docOptions_.separatePages = options_.bSeparatePages();
  docOptions_.generateMainFile = options_.bGenerateMainFile();
  docOptions_.exportMode = options_.iExportMode();
  docOptions_.fileFormat = options_.iFileFormat();
  docOptions_.lineEnding = options_.iLineEnding();
  docOptions_.replaceForeignPageNames = options_.pageNameFlag;
  docOptions_.framesAvailable = options_.framesAvailable;
  docOptions_.externalStyles = options_.bExternalStyles();
  return &docOptions_;
}

const char* CHtmFilt::DocumentTitle() {
  // The document's title property; without one the output file's name.
  const char* property = exportkit::GetDocumentProperty(exportkit::kPropertyIndexTitle);
  title_ = property != nullptr ? std::string(property).substr(0, 256) : std::string();
  if (title_.empty() && output_ != nullptr) {
    const std::string path = static_cast<HtmlDocFile*>(output_)->targetPath();
    const size_t slash = path.find_last_of('/');
    title_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
    title_ = title_.substr(0, title_.find_last_of('.'));
  }
  if (title_.empty()) title_ = "Untitled";
  return title_.c_str();
}

bool CHtmFilt::TextAsText(const PageObject& item) const {
  // Positioned boxes show text turned or beyond the page at its place, so
  // the second rule draws none of it there. Text seen through a
  // transparency object is drawn in the page's picture, through it, as the
  // host draws it: markup text would show it opaque.
  const int32_t rendering = options_.iTextRendering();
  return item.kind == kObjectText &&
         !TextNeedsImage(item.object, rendering == 2 && !options_.IsTableLayout() ? 0 : rendering, &pageArea_) &&
         exportkit::EvenOpacityOf(item.object) == 1.0;
}

RunLinkOf CHtmFilt::RunLinksOf(lm::ObjectRef object, const HtmlDocFile& file) {
  return [this, object, &file](uint32_t reference) { return LinkFromText(TextRunsForObject(object, reference), file); };
}

std::string CHtmFilt::MapName() {
  char name[16];
  std::snprintf(name, sizeof name, "map%05d", ++maps_ % 100000);
  return name;
}

int32_t CHtmFilt::ExportPageContent(int32_t pageIndex, MarkupNode& root, HtmlDocFile& file) {
  objects_.clear();
  int32_t ok = ExportObjects(pageIndex);
  lm::FixedRect page{};
  GetPageBounds(pageIndex, &page);
  // The objects are drawn into one picture of the page in their order, so each
  // picture shows what lies beneath its object; pictures stop at the page.
  pageArea_ = PixelArea(page);
  // The page is drawn into one picture: one past the host's limit is refused
  // before a pixel is allocated.
  if (const std::string problem =
          lm::PictureSizeProblem(int64_t(pageArea_.right) - pageArea_.left, int64_t(pageArea_.bottom) - pageArea_.top);
      !problem.empty()) {
    PushError(kErrorCannotExportPage, problem.c_str());
    return 0;
  }
  PagePicture picture(pageArea_);
  // The page's pictures are written beside its drawing, and all of them
  // before its markup.
  platform::StagedWrites writes;
  pictureWrites_ = &writes;
  int32_t table = -1;
  if (ok != 0 && options_.IsTableLayout()) {
    std::string reason;
    table = ExportTablePage(PixelArea(page), lm::htmlkit::PageSlices(Services().page->GetPageByIndex(pageIndex)),
                            picture, root, file, &reason);
    if (table < 0)
      std::fprintf(stderr, "lumaro: html: page %d is written with positioned boxes: %s\n", int(pageIndex),
                   reason.c_str());
  }
  if (table >= 0) {
    ok = table;
  } else {
    // Web objects come last, above every other object, so that nothing
    // covers the pictures that answer the pointer.
    std::stable_partition(objects_.begin(), objects_.end(),
                          [](const PageObject& item) { return !IsWebObject(item.object); });
    // The pictures take their links from the page's link areas, as the
    // table's pictures do.
    std::set<lm::ObjectRef> drawnTexts;
    for (const PageObject& item : objects_)
      if (item.kind == kObjectText && !TextAsText(item)) drawnTexts.insert(item.object);
    PageLinkAreas linkAreas(page_, drawnTexts);
    for (size_t i = 0; ok != 0 && i < objects_.size(); ++i)
      ok = WriteObject(objects_[i], picture, linkAreas, root, file);
  }
  objects_.clear();
  if (PushPictureWriteError(writes) != 0) {
    ok = 0;
    // Only the pictures that took their places go with a failed run.
    for (const std::string& unwritten : writes.unwritten())
      writtenImages_.erase(std::remove(writtenImages_.begin(), writtenImages_.end(), unwritten), writtenImages_.end());
  }
  pictureWrites_ = nullptr;
  if (ok == 0) PushError(kErrorCannotExportPage);
  return ok;
}

int32_t CHtmFilt::SavePicture(const lm::Rect32& shown, const PageObject* item, PagePicture& picture, HtmlDocFile& file,
                              std::string* src, const SlicePicture* slice) {
  std::string path;
  // An animated GIF keeps its frames: its stored file is the picture.
  const bool stored =
      item != nullptr && item->kind == kObjectPlugin && WriteStoredGif(item->object, file, src, &path) != 0;
  if (!stored) {
    std::vector<uint8_t> rgb;
    picture.Copy(shown, rgb);
    if (WritePageImage(rgb, shown, options_, file, imageUrls_, src, &path, *pictureWrites_, slice) == 0) return 0;
  }
  if (path.empty()) return 1;  // a picture written before
  imageUrls_.Add(*src);
  writtenImages_.push_back(path);
  return 1;
}

int32_t WriteImageElement(MarkupNode& root, const std::string& src, const HtmlLink& link, const lm::Rect32& shown,
                          const SlicePicture* slice, const Rollover* rollover, std::vector<std::string>* preloads,
                          const std::string& useMap) {
  const bool anchor = link.present || rollover != nullptr;
  int32_t ok = !anchor || (link.present ? OpenLink(root, link, 1)
                                        : root.AddChild(kTagA, kMarkupOpen, 1) && root.AddAttribute(kAttrHref, "#", 0));
  // Events the writer cannot add leave a plain picture.
  if (ok && rollover != nullptr && preloads != nullptr) WriteRolloverEvents(root, *rollover, *preloads);
  const char* alt = rollover != nullptr ? "" : slice != nullptr ? slice->alt.c_str() : "";
  ok = ok && root.AddChild(kTagImg, kMarkupEmpty, 1) &&
       (rollover == nullptr || root.AddAttribute(kAttrName, rollover->name.c_str(), 0)) &&
       root.AddAttribute(kAttrSrc, src.c_str(), 0) && root.AddAttribute(kAttrAlt, alt, 0) &&
       (slice == nullptr || slice->title.empty() || root.AddAttribute(kAttrTitle, slice->title.c_str(), 0)) &&
       root.AddIntAttribute(kAttrWidth, shown.right - shown.left, 0) &&
       root.AddIntAttribute(kAttrHeight, shown.bottom - shown.top, 0) &&
       (useMap.empty() || root.AddAttribute(kAttrUseMap, useMap.c_str(), 0));
  if (ok && anchor) root.CloseChild(1);
  return ok;
}

namespace {

// The positioned box of an object's picture. 1 ok.
int32_t OpenObjectBox(MarkupNode& root, const lm::Rect32& shown) {
  return root.AddChild(kTagDiv, kMarkupOpen, 1) && root.AddAttribute(kAttrClass, "LmObject", 0) &&
         root.AddStyleKeyword(kCssPosition, kCssAbsolute, 0) && root.AddStyleNumber(kCssLeft, shown.left, "px", 0) &&
         root.AddStyleNumber(kCssTop, shown.top, "px", 0) &&
         root.AddStyleNumber(kCssWidth, shown.right - shown.left, "px", 0) &&
         root.AddStyleNumber(kCssHeight, shown.bottom - shown.top, "px", 0);
}

}  // namespace

int32_t CHtmFilt::DrawWebLooks(lm::ObjectRef object, const lm::Rect32& shown, const std::vector<uint8_t>& beneath,
                               PagePicture& picture, HtmlDocFile& file, Rollover* rollover) {
  WebObjectLooks looks(object);
  // Each look is drawn over what lies beneath the object; the normal one
  // last, so that the page's picture keeps it. -1 when a look could not be
  // drawn (it is left out), 0 when its file failed.
  auto look = [&](WebLook which, std::string* src) -> int32_t {
    picture.Paste(shown, beneath);
    looks.Show(which);
    if (picture.Draw(object, shown) != 0) return -1;
    return SavePicture(shown, nullptr, picture, file, src);
  };
  if (looks.HasRollover() && look(kWebLookRollover, &rollover->over) == 0) return 0;
  if (looks.HasPressed() && look(kWebLookPressed, &rollover->down) == 0) return 0;
  const int32_t normal = look(kWebLookNormal, &rollover->normal);
  if (normal <= 0) return normal;
  if (!rollover->over.empty() || !rollover->down.empty()) {
    char unique[9] = {};
    MakeUniqueName(unique);
    rollover->name = std::string("img") + unique;
  }
  return 1;
}

int32_t CHtmFilt::WriteWebObject(const PageObject& item, const lm::Rect32& shown, PagePicture& picture,
                                 PageLinkAreas& linkAreas, MarkupNode& root, HtmlDocFile& file) {
  std::vector<uint8_t> beneath;
  picture.Copy(shown, beneath);
  Rollover rollover;
  const int32_t drawn = DrawWebLooks(item.object, shown, beneath, picture, file, &rollover);
  if (drawn <= 0) return drawn == 0 ? 0 : 1;  // a normal look that cannot be drawn shows nothing
  const Rollover* swaps = rollover.name.empty() ? nullptr : &rollover;
  const std::vector<LinkArea> areas = linkAreas.In(shown, file);
  int32_t ok =
      OpenObjectBox(root, shown) &&
      (areas.empty()
           ? WriteImageElement(root, rollover.normal, ObjectLink(item.object, file), shown, nullptr, swaps, &preloads_)
           : WriteMappedImage(root, rollover.normal, shown, areas, MapName(), nullptr, swaps, preloads_));
  if (ok) root.CloseChild(1);
  return ok;
}

int32_t CHtmFilt::WriteObject(const PageObject& item, PagePicture& picture, PageLinkAreas& linkAreas, MarkupNode& root,
                              HtmlDocFile& file) {
  lm::FixedRect bounds{};
  if (Host().GetObjectBounds(item.object, &bounds) != 0) return 1;
  const lm::Rect32 area = PixelArea(bounds);
  const lm::Rect32 shown = picture.Clip(area);
  // An object wholly off the page shows nothing.
  if (shown.bottom <= shown.top || shown.right <= shown.left) return 1;
  if (item.kind == kObjectPlugin && IsWebObject(item.object))
    return WriteWebObject(item, shown, picture, linkAreas, root, file);
  if (picture.Draw(item.object, shown) != 0) return 0;
  const HtmlLink url = ObjectLink(item.object, file);
  if (TextAsText(item)) {
    const std::vector<FramedBox> framed = FramedTextBoxes(item.object, true);
    if (framed.empty()) return WriteTextBox(item.object, area, url, RunLinksOf(item.object, file), root, fonts_);
    for (const FramedBox& box : framed)
      if (WriteTextBox(item.object, area, url, RunLinksOf(item.object, file), root, fonts_, true, &box) == 0) return 0;
    return 1;
  }
  std::string src;
  if (SavePicture(shown, &item, picture, file, &src) == 0) return 0;
  // A link goes inside the object's box, around its content: a box is no
  // content an "a" element may hold.
  int32_t ok = OpenObjectBox(root, shown) &&
               WriteMappedImage(root, src, shown, linkAreas.In(shown, file), MapName(), nullptr, nullptr, preloads_);
  if (ok) root.CloseChild(1);
  return ok;
}

}  // namespace lm::webpage
