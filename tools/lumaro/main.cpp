// lumaro: the command-line driver of the stand-in host.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "host/document_file_format.h"
#include "host/host.h"
#include "host/host_mode.h"
#include "host/printer_page.h"
#include "host/ui.h"
#include "huge_page_heap.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/staged_file.h"
#include "platform/taken_folder.h"
#include "platform/windows.h"
#include "progress_line.h"
#include "twain_source.h"

namespace {

namespace fs = std::filesystem;

fs::path DefaultModuleFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "modules";
  return self.parent_path().parent_path() / "modules";
}

// "ITEM" or "DIALOG:ITEM", each a number: a dialog answer. Anything else is
// left to the command (convert's exporter options).
bool ParseDialogAnswer(const std::string& set, lm::host::DialogAnswer& answer) {
  const size_t equals = set.find('=');
  if (equals == std::string::npos) return false;
  const std::string key = set.substr(0, equals);
  const size_t colon = key.find(':');
  auto number = [](const std::string& text, int16_t& out) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -32768 || value > 32767) return false;
    out = int16_t(value);
    return true;
  };
  answer.dialog = 0;
  if (colon != std::string::npos && !number(key.substr(0, colon), answer.dialog)) return false;
  if (!number(colon == std::string::npos ? key : key.substr(colon + 1), answer.item)) return false;
  answer.value = set.substr(equals + 1);
  return true;
}

// A command that wrote files succeeds only once they are on the disk.
int SettleWritten(int status) {
  if (const int error = platform::SettleWrites()) {
    std::fprintf(stderr, "lumaro: the files written may not all be on the disk: %s\n", platform::FileErrorText(error));
    return status == 0 ? 1 : status;
  }
  return status;
}

// One line for each answer no dialog took and each picture not written.
int ReportDialogs(int status) {
  bool failed = false;
  if (const std::string unused = lumaro::UnusedDialogAnswers(); !unused.empty()) {
    std::fprintf(stderr, "lumaro: %s\n", unused.c_str());
    failed = true;
  }
  for (const std::string& problem : lm::host::CommandLineDialogSettings().problems) {
    std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
    failed = true;
  }
  return status == 0 && failed ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  lumaro::UseHugePageHeap();
  lumaro::UseNoFastBins();
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path folder = DefaultModuleFolder();
  // Without --settings a command starts from the modules' defaults and
  // keeps no preferences: the same command gives the same result.
  fs::path settings;
  std::vector<std::string> rest;
  std::vector<platform::DriveMount> drives;
  bool help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      help = true;
      continue;
    }
    if (args[i] == "--version") {
      // The host's version, as the modules check it, and the version of
      // the document files it writes.
      const lm::host::HostVersion& v = lm::host::kHostVersion;
      std::printf("lumaro %d.%d.%d, document files of version %d\n", (v[0] << 8) | v[1], v[2], v[3],
                  lm::host::docfile::kFormatVersion);
      return 0;
    }
    if (args[i] == "--modules" || args[i] == "--settings" || args[i] == "--snapshot") {
      if (i + 1 >= args.size()) return lumaro::UsageError("", args[i] + " needs a folder");
      const fs::path value = args[++i];
      if (args[i - 1] == "--modules") {
        folder = value;
      } else if (args[i - 1] == "--settings") {
        // The preferences (and the account's registry) are read from and
        // written into DIR: another user's folder there, open to everyone
        // or not, is refused as the font cache refuses one.
        struct stat info {};
        if (::stat(value.c_str(), &info) == 0 && (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())) {
          std::fprintf(stderr, "lumaro: %s: %s\n", value.c_str(),
                       S_ISDIR(info.st_mode) ? platform::FileErrorText(platform::kForeignFolderError) : "not a folder");
          return 1;
        }
        settings = value;
      } else {
        // Made, or taken over as a folder of the user's: the pictures go
        // through the descriptor the run holds, never through a link.
        std::error_code error;
        if (value.has_parent_path()) fs::create_directories(value.parent_path(), error);
        const int taken = platform::TakeFolder(value.string());
        if (taken != 0 && taken != EEXIST) {
          std::fprintf(stderr, "lumaro: %s: cannot make the snapshot folder: %s\n", value.c_str(),
                       platform::FileErrorText(taken));
          return 1;
        }
        lm::host::CommandLineDialogSettings().snapshotFolder = value;
      }
      continue;
    }
    if (args[i] == "--quiet") {
      lumaro::SetQuiet(true);
      continue;
    }
    if (args[i] == "--snapshot-steps") {
      lm::host::CommandLineDialogSettings().snapshotSteps = true;
      continue;
    }
    if (args[i] == "--program-folder") {
      if (i + 1 >= args.size() || !fs::is_directory(args[i + 1]))
        return lumaro::UsageError("", "--program-folder needs an existing folder");
      // The application's program file, as the modules ask for it, is in that folder.
      platform::SetModuleFileName(nullptr, (fs::absolute(args[++i]) / "lumaro").string());
      continue;
    }
    if (args[i] == "--drive") {
      // LETTER=FOLDER[:cdrom]: the folder stands for that drive (a disc with
      // ":cdrom"); C: stays the root folder unless given.
      const std::string value = i + 1 < args.size() ? args[i + 1] : "";
      const char letter = value.size() > 2 ? char(std::toupper(static_cast<unsigned char>(value[0]))) : 0;
      if (letter < 'A' || letter > 'Z' || value[1] != '=')
        return lumaro::UsageError("", "--drive needs LETTER=FOLDER[:cdrom]");
      std::string root = value.substr(2);
      platform::UINT type = platform::DRIVE_FIXED;
      if (root.size() > 6 && root.compare(root.size() - 6, 6, ":cdrom") == 0) {
        root.resize(root.size() - 6);
        type = platform::DRIVE_CDROM;
      }
      if (!fs::is_directory(root)) return lumaro::UsageError("", "--drive " + value + ": no such folder");
      drives.push_back({letter, fs::absolute(root).string(), type});
      ++i;
      continue;
    }
    if (args[i] == "--twain-source") {
      // The scanner the TWAIN commands reach: it delivers the picture of a
      // BMP file (or a packed DIB) each time it is asked.
      if (i + 1 >= args.size()) return lumaro::UsageError("", "--twain-source needs a BMP or packed DIB file");
      std::string problem;
      if (!lumaro::InstallTwainSource(args[++i], &problem)) return lumaro::UsageError("", "--twain-source " + problem);
      continue;
    }
    if (args[i] == "--double-byte-text") {
      lm::host::SetDoubleByteTextForNewHosts(true);
      continue;
    }
    if (args[i] == "--host-mode") {
      if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '0' || args[i + 1][0] > '3')
        return lumaro::UsageError("", "--host-mode needs 0, 1, 2 or 3");
      lm::host::SetHostModeForNewHosts(int16_t(args[++i][0] - '0'));
      continue;
    }
    if (args[i] == "--screen") {
      int width = 0, height = 0;
      char rest = 0;
      if (i + 1 >= args.size() || std::sscanf(args[i + 1].c_str(), "%dx%d%c", &width, &height, &rest) != 2 ||
          width < 16 || height < 16 || width > 16384 || height > 16384) {
        return lumaro::UsageError("", "--screen needs a size WxH from 16x16 to 16384x16384");
      }
      platform::SetScreenSize(width, height);
      ++i;
      continue;
    }
    if (args[i] == "--printer-page") {
      int width = 0, height = 0;
      char rest = 0;
      if (i + 1 >= args.size() || std::sscanf(args[i + 1].c_str(), "%dx%d%c", &width, &height, &rest) != 2 ||
          width < 72 || height < 72 || width > 32767 || height > 32767) {
        return lumaro::UsageError("", "--printer-page needs a paper size WxH in points from 72x72 to 32767x32767");
      }
      lm::host::SetPrinterPaperSize(width, height);
      ++i;
      continue;
    }
    lm::host::DialogAnswer answer;
    if (args[i] == "--set" && i + 1 < args.size() && ParseDialogAnswer(args[i + 1], answer)) {
      lm::host::CommandLineDialogSettings().answers.push_back(answer);
      ++i;
      continue;
    }
    rest.push_back(args[i]);
  }
  if (!drives.empty()) {
    if (std::none_of(drives.begin(), drives.end(), [](const platform::DriveMount& d) { return d.letter == 'C'; }))
      drives.push_back({'C', "/", platform::DRIVE_FIXED});
    platform::SetDrives(drives);
  }
  if (rest.empty()) {
    if (!help) return lumaro::UsageError("");
    std::fputs(lumaro::GeneralHelp().c_str(), stdout);
    return 0;
  }
  const lumaro::Command* command = lumaro::FindCommand(rest[0]);
  if (command == nullptr) return lumaro::UsageError("", "unknown command '" + rest[0] + "'");
  if (help) {
    std::fputs(lumaro::CommandHelp(*command).c_str(), stdout);
    return 0;
  }
  try {
    return SettleWritten(ReportDialogs(command->run({rest.begin() + 1, rest.end()}, folder, settings)));
  } catch (const std::bad_alloc&) {
    std::fputs("lumaro: not enough memory for the command\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
}
