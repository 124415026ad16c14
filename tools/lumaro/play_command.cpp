// lumaro play INPUT SCRIPT OUTPUT [--to FORMAT] [--set KEY=VALUE]...
// [--record FILE] [--selection FILE]: reads INPUT as convert does, plays SCRIPT (host/ui_play.h)
// through the host's user script, ends the editing of text, and writes
// OUTPUT as convert does, and FILE, the steps the run recorded, in the
// host's recording format (host/ui_play_recording.h). A script that cannot
// be read or played stops the command before anything is written.
#include "play_command.h"

#include "host/alerts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "convert_command.h"
#include "feedback_file.h"
#include "host/action_manager.h"
#include "host/actions.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_play_recording.h"
#include "platform/recorded.h"
#include "platform/staged_file.h"
#include "progress_line.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "selection_file.h"
#include "view_picture.h"

namespace lumaro {
namespace {

namespace fs = std::filesystem;

struct PlayArgs : OutputChoice {
  fs::path input, script;
  fs::path recording;  // empty: the run's recorded steps are not kept
  fs::path selection;  // empty: the selection at the end is not written
};

std::optional<PlayArgs> PlayParse(const std::vector<std::string>& args) {
  PlayArgs parsed;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--record" && args[i] != "--selection") {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      UsageError("play", args[i] + " needs a FILE");
      return std::nullopt;
    }
    (args[i] == "--record" ? parsed.recording : parsed.selection) = args[i + 1];
    ++i;
  }
  const std::optional<std::vector<fs::path>> files =
      ParseWriteArguments("play", rest, {"an INPUT", "a SCRIPT", "an OUTPUT"}, parsed);
  if (!files) return std::nullopt;
  parsed.input = (*files)[0];
  parsed.script = (*files)[1];
  return parsed;
}

// The script's actions, read whole before the document is touched.
std::vector<lm::host::PlayStep> ReadScript(const fs::path& path) {
  RefuseSpecialFile(path, false);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json script;
  try {
    script = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    std::string why = e.what();
    if (const size_t at = why.find("] "); why.rfind("[json.exception", 0) == 0 && at != std::string::npos) {
      why = why.substr(at + 2);
    }
    throw std::runtime_error(path.string() + ": not JSON: " + why);
  }
  try {
    return lm::host::ParsePlayScript(script);
  } catch (const std::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// Throws naming `path` and the reason when its folder does not exist (or is
// not a folder); an empty path is no file.
void CheckWritableBeside(const fs::path& path) {
  if (path.empty()) return;
  RefuseSpecialFile(path, true);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw std::runtime_error(path.string() + ": " +
                             platform::FileErrorText(fs::exists(folder, error) ? ENOTDIR : ENOENT));
}

}  // namespace

int RunPlay(const std::vector<std::string>& words, const fs::path& modules, const fs::path& settings) {
  const std::optional<PlayArgs> args = PlayParse(words);
  if (!args) return 2;
  try {
    const std::vector<lm::host::PlayStep> steps = ReadScript(args->script);
    lm::host::HostOptions options;
    options.settingsDir = settings;
    lm::host::Host host(options);
    ShowProgress(host);
    // The tools ask at start-up whether there is a pen.
    for (const lm::host::PlayStep& step : steps) {
      if (step.action.pressure >= 0) host.ui().SetPenPressure(true);
    }
    const size_t alerts = host.alerts().shown().size();
    StartModules(host, modules);
    CheckOutput(host, *args);
    // The files written after OUTPUT are refused before the run when their
    // folder is missing: the command would otherwise fail after writing it.
    for (const fs::path& extra : {args->recording, args->selection}) CheckWritableBeside(extra);
    ReadInput(host, args->input, args->importer);
    // While a modal dialog is over the view, the view as the toggled-out
    // hooks left it, for the snapshot folder.
    host.ui().SetViewWhilePaused([&host] {
      if (const std::string problem = SaveEditViewPicture(host, true); !problem.empty())
        lm::host::CommandLineDialogSettings().problems.push_back("the view: " + problem);
    });
    // The palettes the user left open last time come back.
    host.ui().RestorePalettes();
    try {
      lm::host::PlayScript(host, steps);
    } catch (const lm::host::PlayScriptError& e) {
      // What the modules told the user before the action that failed.
      if (const std::string said = lm::host::AlertsSince(host, alerts, e.alertsBefore()); !said.empty())
        std::fprintf(stderr, "lumaro: %s: %s\n", args->script.string().c_str(), said.c_str());
      throw std::runtime_error(args->script.string() + ": " + e.what());
    }
    // The view with what a running edit shows over it, for the snapshot folder.
    if (const std::string problem = SaveEditViewPicture(host); !problem.empty())
      lm::host::CommandLineDialogSettings().problems.push_back("the view: " + problem);
    host.ui().SaveViewPlace();
    // What is written is the document, not the view: a zoomed view goes
    // back to the whole page.
    if (lm::DrawState* state = host.globals().hostContext->drawState) state->viewTransformed = 0;
    // What is typed, in a text of the host's or one a module edits, belongs
    // to the document once the editing ends, before anything is closed.
    host.ui().EndEdits();
    // A floating selection goes down into its image, so that the output
    // holds the pixels it carries.
    host.painting().Defloat(nullptr);
    // The host closes unless the script quit already.
    if (!host.actions().closed()) lm::host::AnnounceClosing(host);
    // The palettes as the script leaves them, for the snapshot folder.
    host.ui().SaveOpenPalettePictures();
    // What the tools drew as pointer feedback, for the snapshot folder.
    if (const std::string problem = SaveDragFeedback(host); !problem.empty())
      lm::host::CommandLineDialogSettings().problems.push_back("the feedback: " + problem);
    if (const std::string problem = SavePointerShown(host); !problem.empty())
      lm::host::CommandLineDialogSettings().problems.push_back("the pointer: " + problem);
    if (const std::string problem = SaveStatusLine(host); !problem.empty())
      lm::host::CommandLineDialogSettings().problems.push_back("the status line: " + problem);
    // What the modules told the user from their start to the script's end.
    if (const std::string said = lm::host::AlertsSince(host, alerts); !said.empty())
      std::fprintf(stderr, "lumaro: %s: %s\n", args->script.string().c_str(), said.c_str());
    // The help texts the user asked for, as shown.
    for (const lm::host::ShownHelp& help : host.ui().shownHelp()) {
      const std::string row = help.row != 0 ? " row " + std::to_string(help.row) : std::string();
      std::fprintf(stderr, "lumaro: %s: help on item %d%s: \"%s\"\n", args->script.string().c_str(), int(help.item),
                   row.c_str(), help.text.c_str());
    }
    // The sounds the modules played, in order: there is no audio device.
    for (const platform::RecordedCall& call : platform::RecordedCalls()) {
      if (call.kind == platform::CallKind::kPlaySound)
        std::fprintf(stderr, "lumaro: %s: sound %s played\n", args->script.string().c_str(), call.program.c_str());
    }
    // The selection as the script left it, before the output is written.
    if (!args->selection.empty()) WriteSelectionFile(host, args->selection);
    WriteOutput(host, *args);
    if (!args->recording.empty()) {
      try {
        lm::host::SaveRecordingFile(host, host.actions().steps(), args->recording, host.actions().incomplete());
      } catch (const lm::host::RecordingFileError& e) {
        throw std::runtime_error(args->recording.string() + ": " + e.what());
      }
    }
  } catch (const OptionMistake& e) {
    return UsageError("play", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace lumaro
