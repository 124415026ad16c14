// PageService: layers, their instances on pages, their states and their
// passwords. Set operations change a state; Change operations make the same
// change as one undo step (layout_change.h) and announce it.
#include "layer_passwords.h"
#include "layout_change.h"
#include "page_service_parts.h"

namespace lm::host {

std::vector<LayerRef> PagePasswordLayers(const Page& page) {
  std::vector<LayerRef> out;
  for (LayerRef ref : page.layers) {
    const Layer* layer = Docs().FindLayer(ref);
    const bool shared = (layer->flags & kLayerShared) != 0;
    if (shared == (page.master != 0)) out.push_back(ref);
  }
  return out;
}

namespace {

Document* Current() { return Docs().current(); }

int32_t GetLayerCount(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  return page ? int32_t(page->layers.size()) : 0;
}

LayerRef GetLayerByIndex(PageRef ref, int32_t index) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || index < 1 || size_t(index) > page->layers.size()) return kNoRef;
  return page->layers[size_t(index - 1)];
}

LayerRef GetCurrentLayer() {
  Layer* layer = Docs().TargetLayer();
  return layer ? layer->ref : kNoRef;
}

// The current page stays when it holds the layer; otherwise the layer's first page.
int32_t SetCurrentLayer(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  Document* document = Current();
  if (layer == nullptr || document == nullptr || layer->document != document->ref || layer->instances.empty()) {
    return kResultRefused;
  }
  document->currentLayer = ref;
  if (layer->InstanceOn(document->currentPage) == nullptr) document->currentPage = layer->home();
  return kResultOk;
}

LayerRef NewLayer(const char* name) {
  Document* document = Current();
  return document ? Docs().NewLayer(*document, BoundedText(name, kLayerNameSize)) : kNoRef;
}

int32_t AddLayerToPage(PageRef page, LayerRef layer, int32_t position) {
  LayoutChange change(CurrentHost(), {page}, {layer});
  const int32_t status = Docs().AddLayerToPage(page, layer, position);
  if (status == kResultOk) change.Commit();
  return status;
}

int16_t AttachLinkedLayer(PageRef pageRef, int32_t position, LayerRef layerRef) {
  const Page* page = Docs().FindPage(pageRef);
  const Layer* layer = Docs().FindLayer(layerRef);
  if (page == nullptr || layer == nullptr || page->master != 0) return kResultRefused;
  const bool onMaster =
      std::any_of(layer->instances.begin(), layer->instances.end(), [](const LayerInstance& instance) {
        const Page* holder = Docs().FindPage(instance.page);
        return holder != nullptr && holder->master != 0;
      });
  if (!onMaster) return kResultRefused;
  return int16_t(Docs().AddLayerToPage(pageRef, layerRef, position));
}

LayerRef InsertLayer(const char* name, int32_t position) {
  Document* document = Current();
  if (document == nullptr) return kNoRef;
  const LayerRef layer = Docs().NewLayer(*document, BoundedText(name, kLayerNameSize));
  AddLayerToPage(document->currentPage, layer, position);
  return layer;
}

int32_t RemoveLayer(PageRef page, LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || layer->InstanceOn(page) == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  LayoutChange change(CurrentHost(), {page}, {ref});
  TakeLayerOffKept(Docs(), page, ref);
  change.Commit();
  return kResultOk;
}

int32_t MoveLayer(PageRef page, LayerRef layer, PageRef target, int32_t index) {
  LayoutChange change(CurrentHost(), {page, target == 0 ? page : target}, {layer});
  const int32_t status = Docs().MoveLayer(page, layer, target, index);
  if (status == kResultOk) change.Commit();
  return status;
}

int32_t GetLayerName(LayerRef ref, char* name, int32_t size) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(layer->name, name, std::min(size, kLayerNameSize));
  return kResultOk;
}

int32_t SetLayerName(LayerRef ref, const char* name) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  layer->name = BoundedText(name, kLayerNameSize);
  return kResultOk;
}

int32_t SetLayerInfo(LayerRef ref, const char* name) {
  const Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  LayoutChange change(CurrentHost(), {}, {ref});
  SetLayerName(ref, name);
  change.Commit();
  return kResultOk;
}

uint32_t GetLayerFlags(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  return layer ? layer->FlagsOn(0) : 0;
}

// --- states of the layer itself

int32_t HasFlag(LayerRef ref, uint32_t flag) { return (GetLayerFlags(ref) & flag) ? 1 : 0; }
int32_t SetFlag(LayerRef ref, uint32_t flag, bool on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  layer->flags = on ? (layer->flags | flag) : (layer->flags & ~flag);
  return kResultOk;
}

// A state of one instance (page) or of every instance (page 0).
int32_t InstanceFlag(PageRef page, LayerRef ref, uint32_t flag) {
  Layer* layer = Docs().FindLayer(ref);
  return layer && (layer->FlagsOn(page) & flag) ? 1 : 0;
}
int32_t SetInstanceFlag(PageRef page, LayerRef ref, uint32_t flag, bool on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || (page != 0 && layer->InstanceOn(page) == nullptr)) return kResultRefused;
  auto apply = [&](uint32_t& bits) { bits = on ? (bits | flag) : (bits & ~flag); };
  if (page == 0) apply(layer->flags);
  for (LayerInstance& instance : layer->instances) {
    if (page == 0 || instance.page == page) apply(instance.flags);
  }
  return kResultOk;
}

int32_t GetLayerVisible(PageRef page, LayerRef layer) { return InstanceFlag(page, layer, kLayerVisible); }
int32_t SetLayerVisible(PageRef page, LayerRef layer, int32_t on) {
  return SetInstanceFlag(page, layer, kLayerVisible, on != 0);
}
int32_t GetLayerPrintable(PageRef page, LayerRef layer) { return InstanceFlag(page, layer, kLayerPrintable); }
int32_t SetLayerPrintable(PageRef page, LayerRef layer, int32_t on) {
  return SetInstanceFlag(page, layer, kLayerPrintable, on != 0);
}
int32_t GetLayerGrayed(PageRef page, LayerRef layer) { return InstanceFlag(page, layer, kLayerGrayed); }
int32_t SetLayerGrayed(PageRef page, LayerRef layer, int32_t on) {
  return SetInstanceFlag(page, layer, kLayerGrayed, on != 0);
}
int32_t GetLayerLocked(LayerRef layer) { return HasFlag(layer, kLayerLocked); }
int32_t SetLayerLocked(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerLocked, on != 0); }
int32_t IsLayerEditable(LayerRef layer) {
  return Docs().FindLayer(layer) && !HasFlag(layer, kLayerNotEditable) && !HasFlag(layer, kLayerLocked) ? 1 : 0;
}
int32_t SetLayerEditable(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerNotEditable, on == 0); }
int32_t IsLayerExportable(LayerRef layer) {
  return Docs().FindLayer(layer) && !HasFlag(layer, kLayerNotExportable) ? 1 : 0;
}
int32_t SetLayerExportable(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerNotExportable, on == 0); }
int32_t IsLayerShared(LayerRef layer) { return HasFlag(layer, kLayerShared); }
int32_t SetLayerShared(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerShared, on != 0); }
int32_t IsLayerRestricted(LayerRef layer) { return HasFlag(layer, kLayerRestricted); }
int32_t IsLayerProtected(LayerRef layer) { return HasFlag(layer, kLayerProtected); }
int32_t IsLayerSpecial(LayerRef layer) { return HasFlag(layer, kLayerSpecial); }
int32_t GetLayerWhiteFill(LayerRef layer) { return HasFlag(layer, kLayerWhiteFill); }
int32_t SetLayerWhiteFill(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerWhiteFill, on != 0); }

int32_t GetLayerColor(LayerRef ref, int32_t* present, ColorRecord* color) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  const bool has = (layer->flags & kLayerHasColor) != 0;
  if (present) *present = has ? 1 : 0;
  if (color && has) *color = layer->color;
  return kResultOk;
}

int32_t SetLayerColor(LayerRef ref, const ColorRecord* color) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  if (color == nullptr) {
    layer->flags &= ~kLayerHasColor;
  } else {
    layer->color = *color;
    layer->flags |= kLayerHasColor;
  }
  return kResultOk;
}

// --- instances on pages

int32_t GetLayerInstanceCount(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  return layer ? int32_t(layer->instances.size()) : 0;
}

int32_t GetLayerCounts(PageRef ref, int32_t* ownCount) {
  if (ownCount) *ownCount = 0;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return 0;
  int32_t shared = 0;
  for (LayerRef layer : page->layers) shared += IsLayerShared(layer);
  if (ownCount) *ownCount = int32_t(page->layers.size()) - shared;
  return shared;
}

int32_t ActivateLayer(LayerRef layer) { return SetCurrentLayer(layer); }

// --- undoable changes

// Makes `set` as one step and announces `bit` of the layer on `page`.
template <typename Set>
int32_t ChangeLayer(LayerRef ref, PageRef page, uint32_t bit, Set&& set) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || (page != 0 && layer->InstanceOn(page) == nullptr) || !Docs().MayEditLayer(*layer)) {
    return kResultRefused;
  }
  LayoutChange change(CurrentHost(), {}, {ref});
  const int32_t status = set();
  if (status != kResultOk) return status;
  if (bit != 0) change.Announce({page, ref, bit});
  change.Commit();
  return kResultOk;
}

int32_t ChangeLayerVisible(PageRef page, LayerRef layer, int32_t on) {
  return ChangeLayer(layer, page, kLayerVisible, [&] { return SetLayerVisible(page, layer, on); });
}
int32_t ChangeLayerPrintable(PageRef page, LayerRef layer, int32_t on) {
  return ChangeLayer(layer, page, kLayerPrintable, [&] { return SetLayerPrintable(page, layer, on); });
}
int32_t ChangeLayerGrayed(PageRef page, LayerRef layer, int32_t on) {
  return ChangeLayer(layer, page, kLayerGrayed, [&] { return SetLayerGrayed(page, layer, on); });
}
int32_t ChangeLayerLocked(LayerRef layer, int32_t on) {
  return ChangeLayer(layer, 0, kLayerLocked, [&] { return SetLayerLocked(layer, on); });
}
int32_t ChangeLayerColor(LayerRef layer, const ColorRecord* color) {
  return ChangeLayer(layer, 0, kLayerHasColor, [&] { return SetLayerColor(layer, color); });
}
int32_t ChangeLayerWhiteFill(LayerRef layer, int32_t on) {
  return ChangeLayer(layer, 0, kLayerWhiteFill, [&] { return SetLayerWhiteFill(layer, on); });
}

// --- passwords

void EmptyText(char* text, int32_t size) {
  if (text != nullptr && size > 0) text[0] = '\0';
}

// The hash a new password text gets: empty for none; nothing for a text
// that cannot be a password or a hash that could not be made.
std::optional<std::string> HashForText(const char* password) {
  if (password == nullptr || password[0] == '\0') return std::string();
  if (strnlen(password, kLayerPasswordMax + 1) > size_t(kLayerPasswordMax)) return std::nullopt;
  std::string hash = HashPassword(password);
  if (hash.empty()) return std::nullopt;
  return hash;
}

int32_t GetLayerPassword(LayerRef ref, int32_t* hasPassword, char* text, int32_t size) {
  if (hasPassword) *hasPassword = 0;
  EmptyText(text, size);
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  if (hasPassword) *hasPassword = layer->passwordHash.empty() ? 0 : 1;
  return kResultOk;
}

int32_t ChangeLayerPassword(LayerRef ref, const char* password) {
  if (Docs().FindLayer(ref) == nullptr) return kResultRefused;
  const std::optional<std::string> hash = HashForText(password);
  if (!hash) return kResultRefused;
  return ChangeLayer(ref, 0, 0, [&] {
    Docs().FindLayer(ref)->passwordHash = *hash;
    return kResultOk;
  });
}

int32_t VerifyLayerPassword(LayerRef ref, const char* password) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || password == nullptr || layer->passwordHash.empty()) return 0;
  return VerifyPassword(password, layer->passwordHash) ? 1 : 0;
}

// The password the page's layers share: nothing when they differ; an empty
// hash when none has one. Layers given one password together share its hash.
std::optional<std::string> PageHash(const Page& page) {
  std::optional<std::string> common;
  for (LayerRef ref : PagePasswordLayers(page)) {
    const std::string& hash = Docs().FindLayer(ref)->passwordHash;
    if (!common) {
      common = hash;
    } else if (*common != hash) {
      return std::nullopt;
    }
  }
  return common ? common : std::string();
}

int32_t GetPagePassword(PageRef ref, int32_t* hasPassword, char* text, int32_t size) {
  EmptyText(text, size);
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) {
    if (hasPassword) *hasPassword = 0;
    return 0;
  }
  const std::optional<std::string> hash = PageHash(*page);
  if (!hash) {
    if (hasPassword) *hasPassword = 0;
    return 0;
  }
  // A page without such layers leaves the caller's value as it was.
  if (hasPassword && !PagePasswordLayers(*page).empty()) *hasPassword = hash->empty() ? 0 : 1;
  return 1;
}

int32_t ChangePagePassword(PageRef ref, const char* password) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  const std::optional<std::string> hash = HashForText(password);
  if (!hash) return kResultRefused;
  const std::vector<LayerRef> layers = PagePasswordLayers(*page);
  LayoutChange change(CurrentHost(), {}, layers);
  for (LayerRef layer : layers) Docs().FindLayer(layer)->passwordHash = *hash;
  change.Commit();
  return kResultOk;
}

int32_t VerifyPagePassword(PageRef ref, const char* password) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || password == nullptr) return 0;
  const std::optional<std::string> hash = PageHash(*page);
  return hash && !hash->empty() && VerifyPassword(password, *hash) ? 1 : 0;
}

}  // namespace

void FillLayerOperations(PageService& table) {
  table.GetLayerCount = &GetLayerCount;
  table.GetLayerByIndex = &GetLayerByIndex;
  table.GetCurrentLayer = &GetCurrentLayer;
  table.SetCurrentLayer = &SetCurrentLayer;
  table.NewLayer = &NewLayer;
  table.AddLayerToPage = &AddLayerToPage;
  table.InsertLayer = &InsertLayer;
  table.AttachLinkedLayer = &AttachLinkedLayer;
  table.RemoveLayer = &RemoveLayer;
  table.MoveLayer = &MoveLayer;
  table.GetLayerName = &GetLayerName;
  table.SetLayerName = &SetLayerName;
  table.GetLayerFlags = &GetLayerFlags;
  table.GetLayerVisible = &GetLayerVisible;
  table.SetLayerVisible = &SetLayerVisible;
  table.GetLayerPrintable = &GetLayerPrintable;
  table.SetLayerPrintable = &SetLayerPrintable;
  table.GetLayerLocked = &GetLayerLocked;
  table.SetLayerLocked = &SetLayerLocked;
  table.GetLayerGrayed = &GetLayerGrayed;
  table.SetLayerGrayed = &SetLayerGrayed;
  table.IsLayerEditable = &IsLayerEditable;
  table.SetLayerEditable = &SetLayerEditable;
  table.IsLayerExportable = &IsLayerExportable;
  table.SetLayerExportable = &SetLayerExportable;
  table.IsLayerShared = &IsLayerShared;
  table.IsLayerRestricted = &IsLayerRestricted;
  table.IsLayerProtected = &IsLayerProtected;
  table.IsLayerSpecial = &IsLayerSpecial;
  table.GetLayerColor = &GetLayerColor;
  table.SetLayerColor = &SetLayerColor;
  table.GetLayerPassword = &GetLayerPassword;
  table.GetLayerInstanceCount = &GetLayerInstanceCount;
  table.GetLayerCounts = &GetLayerCounts;
  table.SetLayerShared = &SetLayerShared;
  table.ActivateLayer = &ActivateLayer;
  table.GetLayerWhiteFill = &GetLayerWhiteFill;
  table.SetLayerWhiteFill = &SetLayerWhiteFill;
  table.ChangeLayerVisible = &ChangeLayerVisible;
  table.ChangeLayerPrintable = &ChangeLayerPrintable;
  table.ChangeLayerLocked = &ChangeLayerLocked;
  table.ChangeLayerGrayed = &ChangeLayerGrayed;
  table.ChangeLayerColor = &ChangeLayerColor;
  table.ChangeLayerWhiteFill = &ChangeLayerWhiteFill;
  table.SetLayerInfo = &SetLayerInfo;
  table.ChangeLayerPassword = &ChangeLayerPassword;
  table.VerifyLayerPassword = &VerifyLayerPassword;
  table.GetPagePassword = &GetPagePassword;
  table.ChangePagePassword = &ChangePagePassword;
  table.VerifyPagePassword = &VerifyPagePassword;
}

}  // namespace lm::host
