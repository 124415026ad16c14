// The sample layout with the floating palette open and its state record
// made, as the palette window's init event makes it.
#pragma once

#include <string>
#include <vector>

#include "layout_palette.h"
#include "layout_tool_data.h"
#include "palette/expansion_store.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {

class PaletteTest : public SheetdeckTest {
 protected:
  void SetUp() override {
    LoadSample();
    OpenPalette();
  }
  void TearDown() override {
    if (dialog_ != nullptr) ReleasePaletteState(dialog_);
    // Entries this process's copy of the engine made are freed by it, while
    // it still reaches the host, not by the loaded module at its shutdown.
    LayoutExpansionStore* slot = store();
    DisposeExpansionList(&slot);
    procs().SetSharedSlotValue(ToolData()->stateSlot, nullptr);
  }

  void OpenPalette() {
    dialog_ = EnsureLayoutPalette();
    ASSERT_NE(dialog_, nullptr);
    ASSERT_NE(GetPaletteState(dialog_), nullptr) << "the window's init made its record";
    // The tests start from the record as its first step makes it, before
    // the window's set-up filled the rows.
    ReleasePaletteState(dialog_);
    ASSERT_EQ(InitPaletteState(dialog_, uint32_t(tool_)), 0);
    procs().SetListCellSize(dialog_, kPaletteListItem, 18, 0);
    // The palette shows every column; the module-wide table starts hidden
    // until the preferences say otherwise.
    for (LayoutColumn& column : ToolData()->columns) column.shown = 1;
    if (store() == nullptr) {
      LayoutExpansionStore* made = nullptr;
      ASSERT_EQ(MakeExpansionStore(&made), 0);
      procs().SetSharedSlotValue(ToolData()->stateSlot, made);
    }
    ASSERT_NE(store(), nullptr);
  }

  void SetLayoutType(int32_t type, int32_t animation) {
    DocumentSetup setup{};
    DocumentService& document = *host_.host().services().document;
    ASSERT_EQ(document.GetDocumentSetup(&setup), 0);
    setup.layoutType = type;
    setup.animation = animation;
    ASSERT_EQ(document.SetDocumentSetup(&setup), 0);
  }

  LayoutPaletteState& state() { return *GetPaletteState(dialog_); }
  LayoutExpansionStore* store() { return GetExpansionStore(dialog_); }

  // The rows' names after a refresh, from row 1.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (int32_t row = 1; row <= state().rowCount; ++row) {
      const LayoutRow copy = GetRow(dialog_, row);
      if (copy.stamp != state().layoutStamp) {
        LayoutItem item{};
        if (ItemAtRow(StoreStates(store()), row, &item)) RefreshRow(dialog_, row, item, 0);
      }
      names.emplace_back(GetRow(dialog_, row).name);
    }
    return names;
  }

  ObjectRef NewObjectOn(LayerRef layer, int32_t kind, const char* name = nullptr) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    if (name != nullptr) procs().SetObjectName(object, name);
    ObjectPosition top{layer, pages().GetObjectCount(layer) + 1, 0};
    EXPECT_EQ(pages().InsertObjectAt(&top, object), 0);
    return object;
  }

  // A layer's objects, bottom first; a page's layers by name, bottom first.
  std::vector<ObjectRef> Objects(LayerRef layer) {
    std::vector<ObjectRef> objects;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) objects.push_back(pages().GetObjectByIndex(layer, i));
    return objects;
  }
  std::vector<std::string> LayerNames(PageRef on) {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= pages().GetLayerCount(on); ++i) {
      char text[kLayerNameSize] = {};
      pages().GetLayerName(pages().GetLayerByIndex(on, i), text, sizeof text);
      names.emplace_back(text);
    }
    return names;
  }

  DialogWindow* dialog_ = nullptr;
};

}  // namespace lm::sheetdeck::testing
