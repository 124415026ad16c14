// Menu templates, declared by a module as data and carried among its
// resources as typed blobs. LoadMenuResource builds a menu of command items
// from one; module code never reads them itself.
//
//   constexpr lm::MenuItemTemplate kPageItems[] = {{8, "Next"}, {9, "Previous"}};
//   constexpr lm::MenuTemplate kPageMenu = {5017, "Pages", lm::ResourceList(kPageItems)};
//   constexpr lm::BlobResource kBlobs[] = {lm::MenuBlob(kPageMenu)};
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"

namespace lm {

// The resource type of a menu template blob.
inline constexpr const char* kMenuTemplateType = "MENU";

struct MenuTemplate;

// An item is a command, a separator (text "-", number 0) or, with `submenu`,
// a submenu whose own items follow that template.
struct MenuItemTemplate {
  int32_t number;  // handed back to the owner in TM_MENU_COMMAND
  const char* text;
  const MenuTemplate* submenu = nullptr;
};

inline constexpr const char* kMenuSeparator = "-";

struct MenuTemplate {
  int16_t id;
  const char* title;
  ResourceSpan<MenuItemTemplate> items;
};

constexpr BlobResource MenuBlob(const MenuTemplate& menu) {
  return {kMenuTemplateType, uint32_t(uint16_t(menu.id)), &menu, sizeof(MenuTemplate)};
}

}  // namespace lm
