#include "exportkit/markup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "exportkit/errors.h"
#include "exportkit/text_encoding.h"

namespace lm::exportkit {
namespace {

struct MarkupName {
  uint32_t id;
  const char* name;
};

// Some texts stand under two ids (an HTML attribute and a CSS property of the
// same name, and the SVG names beside them).
MarkupName gNames[] = {
    // HTML element, attribute and value names.
    {1024, "html"},
    {1025, "head"},
    {1026, "title"},
    {1027, "body"},
    {1028, "width"},
    {1029, "height"},
    {1030, "class"},
    {1031, "style"},
    {1032, "div"},
    {1033, "span"},
    {1034, "meta"},
    {1035, "br"},
    {1036, "http-equiv"},
    {1037, "name"},
    {1038, "content"},
    {1039, "type"},
    {1040, "p"},
    {1041, "i"},
    {1042, "b"},
    {1043, "img"},
    {1044, "object"},
    {1045, "src"},
    {1046, "alt"},
    {1047, "usemap"},
    {1048, "vspace"},
    {1049, "hspace"},
    {1050, "base"},
    {1051, "href"},
    {1052, "a"},
    {1053, "map"},
    {1054, "area"},
    {1055, "shape"},
    {1056, "coords"},
    {1057, "poly"},
    {1058, "rect"},
    {1059, "circ"},
    {1060, "frameset"},
    {1061, "cols"},
    {1062, "frameborder"},
    {1063, "border"},
    {1064, "bordercolor"},
    {1065, "frame"},
    {1066, "scrolling"},
    {1067, "noframes"},
    {1068, "ul"},
    {1069, "li"},
    {1070, "hr"},
    {1071, "table"},
    {1072, "bgcolor"},
    {1073, "cellpadding"},
    {1074, "cellspacing"},
    {1075, "tr"},
    {1076, "td"},
    {1077, "nowrap"},
    {1078, "summary"},
    {1079, "target"},
    {1080, "rel"},
    {1081, "rows"},
    {1082, "input"},
    {1083, "value"},
    {1084, "language"},
    {1085, "script"},
    {1086, "onmouseover"},
    {1087, "onmouseout"},
    {1088, "onmousedown"},
    {1089, "onmouseup"},
    {1090, "onload"},
    {1091, "id"},
    {1092, "text"},
    {1093, "colspan"},
    {1094, "rowspan"},
    {1095, "leftmargin"},
    {1096, "topmargin"},
    {1097, "marginwidth"},
    {1098, "marginheight"},
    {1099, "align"},
    {1100, "valign"},
    {1184, "xmlns"},
    // CSS properties and keywords.
    {2049, "left"},
    {2050, "top"},
    {2051, "width"},
    {2052, "height"},
    {2053, "z-index"},
    {2054, "auto"},
    {2055, "background"},
    {2056, "background-color"},
    {2057, "background-image"},
    {2058, "background-position"},
    {2059, "background-repeat"},
    {2060, "font"},
    {2061, "font-family"},
    {2062, "font-style"},
    {2063, "font-size"},
    {2064, "font-size-adjust"},
    {2065, "font-weight"},
    {2066, "font-stretch"},
    {2067, "font-variant"},
    {2068, "line-height"},
    {2069, "letter-spacing"},
    {2070, "word-spacing"},
    {2071, "text-align"},
    {2072, "text-decoration"},
    {2073, "text-indent"},
    {2074, "text-shadow"},
    {2075, "text-transform"},
    {2076, "vertical-align"},
    {2077, "white-space"},
    {2078, "margin"},
    {2079, "border"},
    {2080, "position"},
    {2081, "absolute"},
    {2082, "none"},
    {2083, "normal"},
    {2084, "bold"},
    {2085, "italic"},
    {2086, "oblique"},
    {2087, "underline"},
    {2088, "condensed"},
    {2089, "semi-condensed"},
    {2090, "extra-condensed"},
    {2091, "ultra-condensed"},
    {2092, "expanded"},
    {2093, "semi-expanded"},
    {2094, "extra-expanded"},
    {2095, "ultra-expanded"},
    {2096, "margin-left"},
    {2097, "margin-right"},
    {2098, "color"},
    {2099, "right"},
    {2100, "center"},
    {2101, "justify"},
    {2102, "inherit"},
    {2103, "line-through"},
    {2104, "baseline"},
    {2105, "bottom"},
    {2106, "middle"},
    {2107, "sub"},
    {2108, "super"},
    {2109, "padding"},
    {2110, "padding-left"},
    {2111, "padding-right"},
    {2112, "padding-top"},
    {2113, "padding-bottom"},
    {2114, "margin-top"},
    {2115, "margin-bottom"},
    {2116, "border-style"},
    {2117, "transparent"},
    {2118, "solid"},
    {2119, "dashed"},
    {2120, "dotted"},
    {2121, "double"},
    {2122, "groove"},
    {2123, "ridge"},
    {2124, "inset"},
    {2125, "outset"},
    {kMarkupNoName, ""},
    {0, "UNKNOWN"},
    // SVG names.
    {1201, "svg"},
    {1202, "g"},
    {1203, "image"},
    {1204, "x"},
    {1205, "y"},
    {1206, "xlink:href"},
    {1207, "text"},
    {1208, "tspan"},
    {1209, "transform"},
    {1210, "fill"},
    {1211, "stroke"},
    {1212, "stroke-width"},
    {1213, "stroke-linecap"},
    {1214, "stroke-linejoin"},
    {1215, "stroke-miterlimit"},
    {1216, "stroke-dasharray"},
    {1217, "stroke-dashoffset"},
    {1218, "text-anchor"},
    {1219, "start"},
    {1220, "end"},
    {1221, "middle"},
    {1222, "baseline-shift"},
    {1223, "textLength"},
    {1224, "path"},
    {1225, "d"},
    {1226, "round"},
    {1227, "square"},
    {1228, "bevel"},
    {1229, "butt"},
    {1230, "miter"},
    {1231, "circle"},
    {1232, "cx"},
    {1233, "cy"},
    {1234, "r"},
    {1235, "rx"},
    {1236, "ry"},
    {1237, "rect"},
    {1238, "ellipse"},
    {1239, "line"},
    {1240, "polyline"},
    {1241, "polygon"},
    {1242, "x1"},
    {1243, "x2"},
    {1244, "y1"},
    {1245, "y2"},
    {1246, "points"},
    {1247, "clipPath"},
    {1248, "clip-path"},
    {1249, "true"},
    {1250, "false"},
    {1251, "fill-opacity"},
    {1252, "stroke-opacity"},
    {1253, "xmlns:xlink"},
    {1254, "defs"},
    {1255, "use"},
    {1256, "xml:space"},
    {1257, "preserve"},
    {1258, "mask"},
    {1259, "maskUnits"},
    {1260, "viewBox"},
    {1261, "preserveAspectRatio"},
    {1278, "externalResourcesRequired"},
};
bool gNamesSorted = false;

// One buffer for the joined declarations of the element being written.
char gStyleText[1024];

// The first block of a tree's memory; each further block is larger.
constexpr size_t kFirstTreeBlock = 16 << 10;

char* CopyInto(std::pmr::memory_resource& memory, const char* text) {
  const size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(memory.allocate(size, 1));
  std::memcpy(copy, text, size);
  return copy;
}

// Runs `add`, answering 0 (recorded) when memory runs out on the way.
template <typename Add>
int32_t Adding(Add add) {
  try {
    return add();
  } catch (const std::bad_alloc&) {
    PushError(kErrorNoMemory);
    return 0;
  }
}

}  // namespace

const char* FindMarkupName(uint32_t id) {
  if (!gNamesSorted) {
    std::sort(std::begin(gNames), std::end(gNames),
              [](const MarkupName& a, const MarkupName& b) { return a.id < b.id; });
    gNamesSorted = true;
  }
  auto found = std::lower_bound(std::begin(gNames), std::end(gNames), id,
                                [](const MarkupName& entry, uint32_t key) { return entry.id < key; });
  return found != std::end(gNames) && found->id == id ? found->name : "???";
}

// --- output

const char* MarkupOutput::ToOutputText(const char* text, uint32_t codePage) {
  const char* converted = EscapeMarkupText(text, codePage, nullptr);
  return converted == text ? nullptr : converted;
}

int32_t MarkupOutput::WriteTag(uint32_t tag, int32_t kind, int32_t lineBreak, MarkupAttributeList* attributes) {
  if (kind == kTagEnd) LeaveElement();
  if (lineBreak && WriteBreak() == 0) return 0;
  if (WriteRaw(kind == kTagEnd ? "</" : "<", 0) == 0 || WriteRaw(FindMarkupName(tag), 0) == 0) return 0;
  if (kind != kTagEnd && attributes != nullptr && attributes->Write(*this, 0) == 0) return 0;
  if (WriteRaw(kind == kTagEmpty && XmlEmptyTags() ? " />" : ">", 0) == 0) return 0;
  if (kind == kTagStart) EnterElement();
  return 1;
}

int32_t MarkupOutput::WriteText(const char* text, int32_t lineBreak) {
  if (lineBreak && WriteBreak() == 0) return 0;
  return text != nullptr && *text != 0 ? WriteRaw(text, 0) : 1;
}

// --- attributes

MarkupAttributeList::MarkupAttributeList()
    : own_(std::make_unique<std::pmr::monotonic_buffer_resource>()), memory_(own_.get()), records_(memory_) {}

MarkupAttributeList::MarkupAttributeList(std::pmr::memory_resource& memory) noexcept
    : memory_(&memory), records_(memory_) {}

int32_t MarkupAttributeList::Add(const MarkupAttribute& attribute) {
  return Adding([&] {
    records_.push_back(attribute);
    return 1;
  });
}

int32_t MarkupAttributeList::AddText(uint32_t id, const char* text) {
  return Adding([&] {
    MarkupAttribute attribute{id, kAttributeText, {}};
    attribute.value.text = CopyInto(*memory_, text != nullptr ? text : "");
    records_.push_back(attribute);
    return 1;
  });
}

int32_t MarkupAttributeList::AddInteger(uint32_t id, int32_t value) {
  MarkupAttribute attribute{id, kAttributeInteger, {}};
  attribute.value.integer = value;
  return Add(attribute);
}

int32_t MarkupAttributeList::AddReal(uint32_t id, double value) {
  MarkupAttribute attribute{id, kAttributeReal, {}};
  attribute.value.real = value;
  return Add(attribute);
}

const MarkupAttribute* MarkupAttributeList::At(uint32_t index) {
  return index < records_.size() ? &records_[index] : nullptr;
}

int32_t MarkupAttributeList::Write(MarkupOutput& out, int32_t lineBreak) {
  if (count() == 0) return 1;
  if (lineBreak && out.WriteRaw(nullptr, 1) == 0) return 0;
  for (uint32_t i = 0; i < count(); ++i)
    if (WriteAttribute(*At(i), out, 0) == 0) return 0;
  return 1;
}

int32_t MarkupAttributeList::WriteAttribute(const MarkupAttribute& attribute, MarkupOutput& out, int32_t lineBreak) {
  if (out.WriteRaw(lineBreak ? nullptr : " ", lineBreak) == 0) return 0;
  if (out.WriteRaw(FindMarkupName(attribute.id), 0) == 0 || out.WriteRaw("=\"", 0) == 0) return 0;
  char number[64];
  const char* value = number;
  if (attribute.kind == kAttributeText) {
    const char* converted = out.ToOutputText(attribute.value.text, GetAnsiCodePage());
    value = converted != nullptr ? converted : attribute.value.text;
  } else if (attribute.kind == kAttributeReal) {
    std::snprintf(number, sizeof number, "%f", attribute.value.real);
  } else {
    std::snprintf(number, sizeof number, "%d", attribute.value.integer);
  }
  return out.WriteRaw(value, 0) != 0 && out.WriteRaw("\"", 0) != 0;
}

// --- nodes

MarkupNode::MarkupNode(bool hasHandle)
    : tree_(std::make_unique<std::pmr::monotonic_buffer_resource>(kFirstTreeBlock)),
      memory_(tree_.get()),
      tag_(kMarkupNoName),
      state_(0),
      breakBeforeStart_(0),
      hasHandle_(hasHandle),
      attributes_(*memory_),
      styles_(memory_),
      texts_(memory_),
      children_(memory_) {}

MarkupNode::MarkupNode(std::pmr::memory_resource& memory, uint32_t tag, int32_t state,
                       int32_t breakBeforeStart) noexcept
    : memory_(&memory),
      tag_(tag),
      state_(state),
      breakBeforeStart_(breakBeforeStart),
      hasHandle_(true),
      attributes_(memory),
      styles_(memory_),
      texts_(memory_),
      children_(memory_) {}

// The nodes below live in the tree's memory: they are ended here, and the
// root gives back the memory of them all at once.
MarkupNode::~MarkupNode() {
  for (MarkupNode* child : children_) child->~MarkupNode();
}

MarkupNode* MarkupNode::NewChild(uint32_t tag, int32_t state, int32_t breakBeforeStart) {
  void* place = memory_->allocate(sizeof(MarkupNode), alignof(MarkupNode));
  auto* node = new (place) MarkupNode(*memory_, tag, state, breakBeforeStart);
  try {
    children_.push_back(node);
  } catch (...) {
    node->~MarkupNode();
    throw;
  }
  return node;
}

const char* MarkupNode::CopyText(const char* text) { return CopyInto(*memory_, text); }

MarkupNode* MarkupNode::ChildAt(uint32_t index) { return index < children_.size() ? children_[index] : nullptr; }

void MarkupNode::Close(int32_t lineBreak) {
  if (state_ != kMarkupEmpty) state_ = kMarkupClose;
  breakBeforeEnd_ = lineBreak;
}

int32_t MarkupNode::AddChild(uint32_t tag, int32_t kind, int32_t lineBreak) {
  MarkupNode* parent = nullptr;
  MarkupNode* deepest = this;
  // Walk down, remembering the parent, so a close event can unlink the node.
  while (deepest->openChild_ != nullptr) {
    MarkupNode* open = deepest->openChild_;
    if (open->tag_ == kMarkupNoName) {
      open->Close(1);
      deepest->openChild_ = nullptr;
      break;
    }
    parent = deepest;
    deepest = open;
  }
  if (kind == kMarkupClose) {
    deepest->Close(lineBreak);
    if (parent != nullptr) parent->openChild_ = nullptr;
    return 1;
  }
  if (kind != kMarkupOpen && kind != kMarkupEmpty) return 0;
  return Adding([&] {
    MarkupNode* node = deepest->NewChild(tag, kind, lineBreak);
    if (kind == kMarkupOpen) deepest->openChild_ = node;
    return 1;
  });
}

int32_t MarkupNode::AddText(const char* text, int32_t lineBreak) {
  if (text == nullptr) return 0;
  MarkupNode* node = this;
  while (node->openChild_ != nullptr && !node->children_.empty()) node = node->openChild_;
  return Adding([&] {
    if (node->children_.empty()) {
      node->texts_.push_back(node->CopyText(text));
      return 1;
    }
    // A run that reached the list is owned by it and stays, empty, when its
    // text finds no memory.
    MarkupNode* run = node->NewChild(kMarkupNoName, kMarkupOpen, lineBreak);
    run->texts_.push_back(run->CopyText(text));
    node->openChild_ = run;
    return 1;
  });
}

MarkupNode* MarkupNode::CurrentChild(int32_t includeLastEmpty) {
  if (openChild_ != nullptr) {
    if (MarkupNode* found = openChild_->CurrentChild(includeLastEmpty)) return found;
  } else if (includeLastEmpty && !children_.empty()) {
    MarkupNode* last = children_.back();
    if (last->state_ == kMarkupEmpty) return last;
  }
  if (state_ == kMarkupClose || state_ == kMarkupEmpty || !hasHandle_) return nullptr;
  return this;
}

MarkupNode* MarkupNode::CloseChild(int32_t lineBreak) {
  if (openChild_ != nullptr) {
    openChild_ = openChild_->CloseChild(lineBreak);
    return this;
  }
  Close(lineBreak);
  return nullptr;
}

MarkupNode* MarkupNode::Target(int32_t toThisNode) {
  if (toThisNode) return this;
  MarkupNode* current = CurrentChild(1);
  return current != nullptr ? current : this;
}

int32_t MarkupNode::AddAttribute(uint32_t id, const char* text, int32_t toThisNode) {
  return Target(toThisNode)->attributes_.AddText(id, text);
}

int32_t MarkupNode::AddIntAttribute(uint32_t id, int32_t value, int32_t toThisNode) {
  return Target(toThisNode)->attributes_.AddInteger(id, value);
}

int32_t MarkupNode::AddRealAttribute(uint32_t id, double value, int32_t toThisNode) {
  return Target(toThisNode)->attributes_.AddReal(id, value);
}

int32_t MarkupNode::AddStyle(uint32_t property, const char* value, int32_t toThisNode) {
  char declaration[128];
  std::snprintf(declaration, sizeof declaration, "%s: %s;", FindMarkupName(property), value != nullptr ? value : "");
  MarkupNode* target = Target(toThisNode);
  return Adding([&] {
    target->styles_.push_back(target->CopyText(declaration));
    return 1;
  });
}

int32_t MarkupNode::AddStyleKeyword(uint32_t property, uint32_t keyword, int32_t toThisNode) {
  return AddStyle(property, FindMarkupName(keyword), toThisNode);
}

int32_t MarkupNode::AddStyleNumber(uint32_t property, int32_t value, const char* unit, int32_t toThisNode) {
  char text[40];
  std::snprintf(text, sizeof text, "%d%s", value, unit != nullptr ? unit : "");
  return AddStyle(property, text, toThisNode);
}

int32_t MarkupNode::Write(MarkupOutput& out, int32_t withContents) {
  int32_t result = 1;
  if (tag_ == kMarkupNoName) {
    if (breakBeforeStart_) result = out.WriteText("", 1);
  } else {
    if (!styles_.empty()) {
      size_t used = 0;
      gStyleText[0] = 0;
      for (size_t i = 0; i < styles_.size(); ++i) {
        int written = std::snprintf(gStyleText + used, sizeof gStyleText - used, "%s%s", i == 0 ? "" : " ", styles_[i]);
        if (written < 0) break;
        used = std::min(sizeof gStyleText - 1, used + static_cast<size_t>(written));
      }
      if (attributes_.AddText(kMarkupStyle, gStyleText) == 0) return 0;
      // Written once: the declarations now live in the attribute.
      styles_.clear();
    }
    result = out.WriteTag(tag_, IsClosed() ? kTagEmpty : kTagStart, breakBeforeStart_, &attributes_);
  }
  if (!withContents || result == 0) return result;
  for (size_t i = 0; i < texts_.size() && result != 0; ++i) {
    const char* text = texts_[i];
    result = text[0] == '\r' ? out.WriteText("", 1) : out.WriteText(text, 0);
  }
  for (size_t i = 0; i < children_.size() && result != 0; ++i) result = children_[i]->Write(out, 1);
  if (result != 0 && tag_ != kMarkupNoName && !IsClosed())
    result = out.WriteTag(tag_, kTagEnd, breakBeforeEnd_, nullptr);
  return result;
}

}  // namespace lm::exportkit
