// lumaro filter IN OUT --module NAME --id N [--page N] [--set KEY=VALUE]...:
// reads IN as convert does, plays the one user action of running the
// filter (the road of play's {"filter": ...}), and writes OUT as convert
// does. Dialog answers (--set ITEM=VALUE) are the command line's; the
// other --set values are the filter's scripting values.
#include "filter_command.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "commands.h"
#include "convert_command.h"
#include "host/documents.h"
#include "host/filters.h"
#include "host/host.h"
#include "host/images.h"
#include "host/pipl.h"
#include "host/tools.h"
#include "host/ui.h"
#include "progress_line.h"
#include "sdk/fourcc.h"
#include "sdk/pipl.h"

namespace lumaro {
namespace {

namespace fs = std::filesystem;

struct FilterArgs : OutputChoice {
  fs::path input;
  std::string module;
  int32_t id = -1;
  std::string idName;  // --id given as the filter's name
  int32_t page = 0;    // 0: the document's first paint object
  std::vector<std::pair<uint32_t, int32_t>> descriptor;
};

std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<FilterArgs> FilterParse(const std::vector<std::string>& words) {
  FilterArgs parsed;
  std::vector<std::string> rest;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word != "--module" && word != "--id" && word != "--page") {
      rest.push_back(word);
      continue;
    }
    if (i + 1 >= words.size()) {
      UsageError("filter", word + " needs a value");
      return std::nullopt;
    }
    const std::string& value = words[++i];
    if (word == "--module") {
      parsed.module = value;
      continue;
    }
    const std::optional<int64_t> number = WholeNumber(value, word == "--id" ? 0 : 1, INT32_MAX);
    // An --id that is no number names the filter.
    if (!number && word == "--id" && !value.empty() && !std::isdigit(static_cast<unsigned char>(value[0]))) {
      parsed.idName = value;
      continue;
    }
    if (!number) {
      UsageError("filter", word + " wants a whole number, not '" + value + "'");
      return std::nullopt;
    }
    (word == "--id" ? parsed.id : parsed.page) = int32_t(*number);
  }
  const std::optional<std::vector<fs::path>> files = ParseWriteArguments("filter", rest, {"an IN", "an OUT"}, parsed);
  if (!files) return std::nullopt;
  if (parsed.module.empty() || (parsed.id < 0 && parsed.idName.empty())) {
    UsageError("filter", "filter needs --module NAME and --id N (or the filter's name)");
    return std::nullopt;
  }
  parsed.input = (*files)[0];
  // What is left of --set (dialog answers went to the dialogs) are scripting values.
  for (const std::string& set : parsed.sets) {
    const size_t equals = set.find('=');
    const std::string key = set.substr(0, equals);
    const std::optional<int64_t> number = WholeNumber(key, 0, UINT32_MAX);
    const std::optional<int64_t> value = WholeNumber(set.substr(equals + 1), INT32_MIN, INT32_MAX);
    if ((key.size() != 4 && !number) || !value) {
      UsageError("filter", "--set " + set +
                               ": a dialog item or a scripting key (four characters or a number) "
                               "with a whole number");
      return std::nullopt;
    }
    uint32_t code = 0;
    if (number) {
      code = uint32_t(*number);
    } else {
      for (char c : key) code = (code << 8) | uint8_t(c);
    }
    parsed.descriptor.emplace_back(code, int32_t(*value));
  }
  parsed.sets.clear();
  return parsed;
}

// Selects the one paint object of page `page` (from 1).
void SelectOnPage(lm::host::Host& host, int32_t page) {
  lm::host::Documents& documents = host.documents();
  lm::host::Document* document = documents.current();
  if (document == nullptr || page > int32_t(document->pages.size())) {
    throw std::runtime_error("the document has no page " + std::to_string(page));
  }
  std::vector<lm::ObjectRef> paint;
  const lm::host::Page* found = documents.FindPage(document->pages[size_t(page - 1)]);
  for (lm::LayerRef layerRef : found->layers) {
    const lm::host::Layer* layer = documents.FindLayer(layerRef);
    for (lm::ObjectRef object : layer != nullptr ? layer->objects : std::vector<lm::ObjectRef>{}) {
      if (host.images().PaintImage(object) != nullptr) paint.push_back(object);
    }
  }
  if (paint.size() != 1) {
    throw std::runtime_error("page " + std::to_string(page) + " holds " + std::to_string(paint.size()) +
                             " paint objects, not one");
  }
  documents.SelectOnly(paint[0]);
}

// Names match in any letter case, with or without the menu's "...".
std::string FilterNameKey(std::string name) {
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0) name.resize(name.size() - 3);
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The id of the filter named `name` among those the module (by name or tool code) offers.
int32_t FilterIdNamed(lm::host::Host& host, const std::string& module, const std::string& name) {
  std::vector<std::string> names;
  for (const auto& tool : host.tools().all()) {
    if (tool->name() != module && lm::FourCCText(tool->record.code) != module) continue;
    for (const lm::host::Pipl& pipl : tool->pipls) {
      if (pipl.kind != lm::kPiplKindFilter ||
          !host.filters().FindOffered({tool->record.code, int32_t(pipl.resourceId)}))
        continue;
      if (FilterNameKey(pipl.name) == FilterNameKey(name)) return int32_t(pipl.resourceId);
      names.push_back("'" + pipl.name + "'");
    }
  }
  std::string known;
  for (const std::string& one : names) known += (known.empty() ? "" : ", ") + one;
  throw OptionMistake("--id: the module " + module + " has no filter named '" + name + "'" +
                      (known.empty() ? "" : "; its filters: " + known));
}

// A view (the Histogram) shows the image and changes nothing: the filter
// command, whose one result is the file it writes, refuses it.
void RefuseView(lm::host::Host& host, const std::string& module, int32_t id) {
  for (const auto& tool : host.tools().all()) {
    if (tool->name() != module && lm::FourCCText(tool->record.code) != module) continue;
    for (const lm::host::Pipl& pipl : tool->pipls) {
      if (pipl.kind != lm::kPiplKindFilter || int32_t(pipl.resourceId) != id) continue;
      // Only an entry of the View menu is tried: any other filter runs once, for its file.
      if (pipl.category == "View" && host.filters().IsView({tool->record.code, id}, pipl))
        throw std::runtime_error(pipl.name + " only shows the image and changes nothing, so no file is written (" +
                                 "lumaro play shows it)");
    }
  }
}

}  // namespace

int RunFilter(const std::vector<std::string>& words, const fs::path& modules, const fs::path& settings) {
  const std::optional<FilterArgs> args = FilterParse(words);
  if (!args) return 2;
  try {
    lm::host::HostOptions options;
    options.settingsDir = settings;
    lm::host::Host host(options);
    ShowProgress(host);
    StartModules(host, modules);
    CheckOutput(host, *args);
    ReadInput(host, args->input, args->importer);
    if (args->page > 0) SelectOnPage(host, args->page);
    const int32_t id = args->idName.empty() ? args->id : FilterIdNamed(host, args->module, args->idName);
    RefuseView(host, args->module, id);
    lm::host::UserAction action(lm::host::UserAction::Kind::kRunFilter, id);
    action.text = args->module;
    action.descriptor = args->descriptor;
    if (const std::string problem = host.ui().Play(action); !problem.empty()) throw std::runtime_error(problem);
    WriteOutput(host, *args);
  } catch (const OptionMistake& e) {
    return UsageError("filter", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace lumaro
