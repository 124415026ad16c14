// FileSystemService: file specs, file operations and their statuses,
// the creator-and-type sidecar, scripted dialogs, folders and listings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "filterkit/kit.h"
#include "host/files.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "platform/library.h"
#include "platform/staged_file.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"

namespace {

using lm::FileRef;
using lm::FileSpec;

class FilesTest : public ::testing::Test {
 protected:
  lm::FileSystemService& fs() { return *host_.services().fileSystem; }
  lm::host::Files& files() { return host_.files(); }
  std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
  FileSpec Spec(const std::string& path) {
    FileSpec spec = 0;
    EXPECT_EQ(fs().NewFileSpecFromPath(path.c_str(), &spec), 0);
    return spec;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  lm::testing::TempFolder folder_;
  lm::host::Host host_;
};

TEST_F(FilesTest, SpecificationsHoldPathsUnderIds) {
  FileSpec spec = 0;
  ASSERT_EQ(fs().NewFileSpec(&spec), 0);
  EXPECT_NE(spec, 0u);
  EXPECT_EQ(fs().SetFileSpecPath(spec, "C:\\work\\Image Stream\\page.HTM"), 0);
  char text[64];
  ASSERT_EQ(fs().GetFileSpecPath(spec, text, sizeof text), 0);
  EXPECT_STREQ(text, "C:/work/Image Stream/page.HTM") << "a backslash is a separator";
  ASSERT_EQ(fs().GetFileSpecName(spec, text, sizeof text), 0);
  EXPECT_STREQ(text, "C:/work/Image Stream/page.HTM");
  ASSERT_EQ(fs().GetFileSpecDisplayName(spec, text, sizeof text), 0);
  EXPECT_STREQ(text, "page.HTM");

  char folder[40], name[16], extension[8];
  ASSERT_EQ(fs().SplitFileSpecPath(spec, folder, sizeof folder, name, sizeof name, extension, sizeof extension), 0);
  EXPECT_STREQ(folder, "C:/work/Image Stream/");
  EXPECT_STREQ(name, "page");
  EXPECT_STREQ(extension, ".HTM");
  ASSERT_EQ(fs().SplitPathText("/a/README", nullptr, 0, name, sizeof name, extension, sizeof extension), 0);
  EXPECT_STREQ(name, "README");
  EXPECT_STREQ(extension, "");

  // A buffer too small gets nothing rather than a cut path that names another file.
  char small[8] = "x";
  EXPECT_EQ(fs().GetFileSpecPath(spec, small, sizeof small), lm::kFileBadName);
  EXPECT_STREQ(small, "");

  FileSpec copy = 0;
  ASSERT_EQ(fs().CopyFileSpec(spec, &copy), 0);
  EXPECT_NE(copy, spec);
  EXPECT_EQ(fs().DisposeFileSpec(spec), 0);
  EXPECT_EQ(fs().GetFileSpecPath(spec, text, sizeof text), lm::kFileParamError) << "disposed ids stay unknown";
  ASSERT_EQ(fs().GetFileSpecPath(copy, text, sizeof text), 0);
  EXPECT_STREQ(text, "C:/work/Image Stream/page.HTM");
  EXPECT_EQ(fs().DisposeFileSpec(copy), 0);
  EXPECT_EQ(files().LiveSpecs(), 0u);

  const FileSpec relative = Spec("a/./b/../c.txt");
  ASSERT_EQ(fs().ResolveFileSpec(relative), 0);
  ASSERT_EQ(fs().GetFileSpecPath(relative, text, sizeof text), 0);
  EXPECT_EQ(text[0], '/');
  EXPECT_TRUE(std::string(text).ends_with("/a/c.txt")) << text;
}

TEST_F(FilesTest, FileOperationsAnswerTheirStatuses) {
  const FileSpec file = Spec(Path("a.bin"));
  const FileSpec missingFolder = Spec(Path("none/a.bin"));
  const FileSpec folder = Spec(Path("sub"));
  int32_t status = 1;
  struct Case {
    const char* what;
    int32_t got;
    int32_t expected;
  };
  const Case before[] = {
      {"FileExists answer while missing", fs().FileExists(file, &status), 0},
      {"FileExists status while missing", status, lm::kFileMissingStatus},
      {"OpenFile of a missing file",
       [&] {
         FileRef r;
         return fs().OpenFile(file, 1, &r);
       }(),
       lm::kFileNotFound},
      {"DeleteFile of a missing file", fs().DeleteFile(file), lm::kFileNotFound},
      {"CreateFile in a missing folder", fs().CreateFile(missingFolder, lm::kCreateFileReplace),
       lm::kFileFolderNotFound},
      {"CreateFile keep, new", fs().CreateFile(file, lm::kCreateFileKeepExisting), 0},
      {"CreateFile keep, exists", fs().CreateFile(file, lm::kCreateFileKeepExisting), lm::kFileExistsStatus},
      {"CreateFile replace, exists", fs().CreateFile(file, lm::kCreateFileReplace), 0},
      {"FileExists answer", fs().FileExists(file, &status), 1},
      {"FileExists status", status, 0},
      {"CreateFolder new", fs().CreateFolder(folder), 0},
      {"CreateFolder exists", fs().CreateFolder(folder), lm::kFileDuplicate},
      {"TestFileSpec where the folder exists", fs().TestFileSpec(file), 1},
      {"TestFileSpec where it does not", fs().TestFileSpec(missingFolder), 0},
      {"OpenFile with an unknown mode",
       [&] {
         FileRef r;
         return fs().OpenFile(file, 4, &r);
       }(),
       lm::kFileParamError},
  };
  for (const Case& c : before) EXPECT_EQ(c.got, c.expected) << c.what;

  FileRef out = 0;
  ASSERT_EQ(fs().OpenFile(file, 2178, &out), 0) << "2178 opens for writing";
  int32_t count = 5;
  EXPECT_EQ(fs().WriteFile(out, &count, "hello"), 0);
  EXPECT_EQ(count, 5);
  count = 3;
  char buffer[16] = {};
  EXPECT_EQ(fs().ReadFile(out, &count, buffer), lm::kFilePermission) << "a write-only file";
  EXPECT_EQ(fs().CloseFile(out), 0);
  EXPECT_EQ(fs().CloseFile(out), lm::kFileBadRef);

  FileRef in = 0;
  ASSERT_EQ(fs().OpenFile(file, 2209, &in), 0) << "2209 opens for reading";
  int32_t length = 0, position = 0;
  EXPECT_EQ(fs().GetFileLength(in, &length), 0);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(fs().SetFilePosition(in, lm::kFileFromEnd, -2, &position), 0);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(fs().SetFilePosition(in, lm::kFileFromStart, 1, nullptr), 0);
  EXPECT_EQ(fs().SetFilePosition(in, lm::kFileFromCurrent, 1, &position), 0);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(fs().SetFilePosition(in, 3, 0, nullptr), lm::kFileParamError);
  EXPECT_EQ(fs().SetFilePosition(in, lm::kFileFromStart, -1, nullptr), lm::kFileBadPosition);
  count = 10;
  EXPECT_EQ(fs().ReadFile(in, &count, buffer), lm::kFileEndOfFile) << "fewer bytes than asked";
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(buffer, 3), "llo");
  count = 1;
  EXPECT_EQ(fs().ReadFile(in, &count, buffer), lm::kFileEndOfFile);
  EXPECT_EQ(count, 0);
  EXPECT_GE(fs().GetNativeFileHandle(in), 0);
  EXPECT_EQ(fs().CloseFile(in), 0);
  EXPECT_EQ(fs().GetNativeFileHandle(in), -1);
  EXPECT_EQ(files().OpenFiles(), 0u);

  EXPECT_EQ(fs().RenameFile(file, "b.bin"), 0);
  char text[512];
  ASSERT_EQ(fs().GetFileSpecPath(file, text, sizeof text), 0);
  EXPECT_EQ(std::string(text), Path("b.bin")) << "the file spec follows the file";
  Write("c.bin", "c");
  EXPECT_EQ(fs().RenameFile(file, "c.bin"), lm::kFileDuplicate);
  EXPECT_EQ(Read("c.bin"), "c");
  EXPECT_EQ(fs().DeleteFile(file), 0);
  EXPECT_EQ(fs().IsExistingFile(file, 0, 0), 0);
}

TEST_F(FilesTest, WriteToAFullDiskAnswersDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FileRef file = 0;
  ASSERT_EQ(fs().OpenFile(Spec("/dev/full"), 2, &file), platform::kFileNotAFile) << "not a regular file";
  // A real full disk cannot be made here; the descriptor path shows the mapping.
  lm::host::Files::OpenFile open{::open("/dev/full", O_WRONLY), "/dev/full", false, true};
  ASSERT_GE(open.fd, 0);
  file = files().AdoptFile(open);
  int32_t count = 4;
  EXPECT_EQ(fs().WriteFile(file, &count, "data"), lm::kFileDiskFull);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fs().CloseFile(file), 0);
}

// Nothing a module writes goes through a link planted at its name, and a
// FIFO in a file's place is refused at once instead of blocking the open.
TEST_F(FilesTest, LinksAreNeverWrittenThroughAndFifosNeverWaitedOn) {
  Write("victim", "keep me");
  std::filesystem::create_symlink(Path("victim"), Path("link.bin"));
  ASSERT_EQ(::mkfifo(Path("fifo.bin").c_str(), 0600), 0);
  const FileSpec link = Spec(Path("link.bin")), fifo = Spec(Path("fifo.bin"));
  EXPECT_NE(fs().CreateFile(link, lm::kCreateFileReplace), 0);
  FileRef file = 0;
  EXPECT_NE(fs().OpenFile(link, 2, &file), 0) << "opened for writing through the link";
  EXPECT_EQ(file, 0u);
  EXPECT_EQ(Read("victim"), "keep me");
  EXPECT_EQ(fs().CreateFile(fifo, lm::kCreateFileReplace), platform::kFileNotAFile);
  EXPECT_EQ(fs().OpenFile(fifo, 1, &file), platform::kFileNotAFile);
  lm::InputPipe* in = nullptr;
  EXPECT_EQ(host_.procs().OpenFileInputPipe(fifo, &in), platform::kFileNotAFile);
  // A staged temporary's name cannot be guessed from its target's.
  FileSpec temporary = 0;
  ASSERT_EQ(fs().MakeTempFileSpec(link, &temporary), 0);
  char text[512];
  ASSERT_EQ(fs().GetFileSpecPath(temporary, text, sizeof text), 0);
  // Only the name counts: the test folder's own random part may hold the digits.
  const std::string name = std::filesystem::path(text).filename().string();
  EXPECT_EQ(name.find(std::to_string(::getpid())), std::string::npos) << name;
  EXPECT_EQ(fs().CreateFile(temporary, lm::kCreateFileKeepExisting), 0);
}

TEST_F(FilesTest, CopyTempAndCreatorAndType) {
  Write("source.txt", std::string(100000, 'x'));
  const FileSpec source = Spec(Path("source.txt"));
  const FileSpec target = Spec(Path("target.txt"));
  EXPECT_EQ(fs().SetFileCreatorAndType(source, lm::FourCC("QZX8"), lm::FourCC("TEXT")), 0);

  std::vector<uint32_t> progress;
  auto record = [](uint32_t copied, uint32_t, void* data) {
    static_cast<std::vector<uint32_t>*>(data)->push_back(copied);
    return int32_t(0);
  };
  ASSERT_EQ(fs().CopyFile(source, target, record, &progress), 0);
  EXPECT_EQ(Read("target.txt"), std::string(100000, 'x'));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100000u);
  uint32_t creator = 0, type = 0;
  ASSERT_EQ(fs().GetFileCreatorAndType(target, &creator, &type), 0);
  EXPECT_EQ(creator, lm::FourCC("QZX8"));
  EXPECT_EQ(type, lm::FourCC("TEXT"));
  uint32_t typeOnly = 1;
  EXPECT_EQ(fs().GetFileType(target, &typeOnly), 0);
  EXPECT_EQ(typeOnly, lm::FourCC("TEXT"));

  // A copy the progress procedure stops leaves the destination as it was.
  Write("kept.txt", "old");
  const FileSpec kept = Spec(Path("kept.txt"));
  auto stop = [](uint32_t, uint32_t, void*) { return int32_t(1); };
  EXPECT_EQ(fs().CopyFile(source, kept, stop, nullptr), lm::kFileDialogCancelled);
  EXPECT_EQ(Read("kept.txt"), "old");

  FileSpec temporary = 0;
  ASSERT_EQ(fs().MakeTempFileSpec(target, &temporary), 0);
  char text[512];
  ASSERT_EQ(fs().GetFileSpecPath(temporary, text, sizeof text), 0);
  EXPECT_EQ(std::filesystem::path(text).parent_path(), folder_.path()) << "beside the output";
  // Made already (with O_EXCL), empty, and the user's alone until it takes the output's place.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(text)));
  EXPECT_EQ(std::filesystem::file_size(text), 0u);
  EXPECT_EQ(std::filesystem::status(text).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  FileSpec other = 0;
  ASSERT_EQ(fs().MakeTempFileSpec(target, &other), 0);
  char otherText[512];
  ASSERT_EQ(fs().GetFileSpecPath(other, otherText, sizeof otherText), 0);
  EXPECT_STRNE(text, otherText);
  EXPECT_EQ(fs().DeleteFile(target), 0);
  EXPECT_EQ(fs().GetFileCreatorAndType(target, &creator, &type), lm::kFileNotFound) << "gone with the file";
  EXPECT_EQ(fs().GetFileType(target, &typeOnly), lm::kFileNotFound);
  EXPECT_EQ(typeOnly, 0u) << "no type kept";
  EXPECT_EQ(fs().GetFileType(9999, &typeOnly), lm::kFileParamError);
}

TEST_F(FilesTest, FileDialogsFollowTheScriptAndCancelWithoutOne) {
  lm::FileDialogRequest request{};
  request.prompt = "Load Settings";
  request.defaultName = "curves.ACV";
  files().AnswerFileDialog(Path("chosen.ACV"), 2);
  files().CancelFileDialog(lm::kFileDialogCancelledAlt);
  FileSpec chosen = 0;
  ASSERT_EQ(fs().OpenFileDialog(&request, &chosen), 0);
  EXPECT_EQ(request.chosenType, 2u);
  char text[512];
  ASSERT_EQ(fs().GetFileSpecPath(chosen, text, sizeof text), 0);
  EXPECT_EQ(std::string(text), Path("chosen.ACV"));
  EXPECT_EQ(fs().SaveFileDialog(&request, &chosen), lm::kFileDialogCancelledAlt);
  EXPECT_EQ(chosen, 0u);
  EXPECT_EQ(fs().SaveFileDialog(&request, &chosen), lm::kFileDialogCancelled) << "no answer left: cancel";
  char folder[16] = "unchanged";
  EXPECT_EQ(fs().ChooseFolderDialog(nullptr, "Select a folder", folder, sizeof folder), lm::kFileDialogCancelled);
  EXPECT_STREQ(folder, "unchanged");

  files().AnswerFileDialog(Path("saved.AHU"));
  request.creator = lm::FourCC("QZX8");
  request.fileTypes[0] = lm::FourCC("8BHA");
  ASSERT_EQ(fs().SaveFileDialog(&request, &chosen), 0);
  uint32_t creator = 0, type = 0;
  ASSERT_EQ(fs().GetFileCreatorAndType(chosen, &creator, &type), 0);
  EXPECT_EQ(type, lm::FourCC("8BHA"));

  const auto& shown = files().shownDialogs();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].kind, lm::host::FileDialogKind::Open);
  EXPECT_EQ(shown[0].prompt, "Load Settings");
  EXPECT_EQ(shown[0].defaultName, "curves.ACV");
  EXPECT_EQ(shown[3].kind, lm::host::FileDialogKind::Folder);
  EXPECT_EQ(shown[3].prompt, "Select a folder");
}

// The host holds the graphics filter kit: its libraries load from the kit
// folder below the program folder, as a module names them.
TEST_F(FilesTest, TheFilterKitLoadsFromTheApplicationFolder) {
  files().SetFolders({folder_.path().string(), "", ""});
  std::filesystem::create_directory(folder_.path() / filterkit::kKitFolderName);
  ASSERT_TRUE(filterkit::InstallKitFiles((folder_.path() / filterkit::kKitFolderName).string(), {"ISGDI32.DLL"}));
  char folder[512];
  ASSERT_GT(host_.procs().GetApplicationFolder(folder, sizeof folder), 0);
  const std::string kit = std::string(folder) + "\\Image Stream\\";
  platform::HMODULE driver = platform::LoadLibraryA((kit + "ISGDI32.DLL").c_str());
  ASSERT_NE(driver, nullptr);
  EXPECT_NE(platform::GetProcAddress(driver, "C_OpenCGI"), nullptr);
  EXPECT_TRUE(platform::FreeLibrary(driver));
  EXPECT_EQ(platform::LoadLibraryA((kit + "IMDRW2.FLT").c_str()), nullptr) << "not in the folder";
}

// The plug-ins' folder is the program's, which the command line's
// --program-folder moves.
TEST(FilesFolders, ThePluginFolderFollowsTheProgramFile) {
  char saved[1024] = {};
  const platform::DWORD length = platform::GetModuleFileNameA(nullptr, saved, sizeof saved);
  lm::testing::TempFolder folder;
  platform::SetModuleFileName(nullptr, (folder.path() / "lumaro").string());
  {
    lm::host::Host host(lm::host::HostOptions{});
    char buffer[1024] = {};
    EXPECT_EQ(host.procs().GetPluginFolder(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), folder.path().string());
  }
  platform::SetModuleFileName(nullptr, std::string(saved, length));
}

TEST_F(FilesTest, FoldersAndFolderListing) {
  files().SetFolders({"/opt/lumaro", "/opt/lumaro/host", folder_.path().string()});
  lm::HostProcs& procs = host_.procs();
  char buffer[64] = "kept";
  EXPECT_EQ(procs.GetApplicationFolder(buffer, sizeof buffer), int32_t(std::strlen("/opt/lumaro")));
  EXPECT_STREQ(buffer, "/opt/lumaro");
  EXPECT_EQ(procs.GetHostFolderPath(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "/opt/lumaro/host");
  char tiny[4] = "abc";
  EXPECT_EQ(procs.GetApplicationFolder(tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "abc") << "a failure leaves the buffer";

  for (const char* name : {"b.LMS", "a.lms", "c.txt", "d.LMS"}) Write(name, "");
  std::filesystem::create_directory(folder_.path() / "e.lms");
  struct Seen {
    std::vector<std::string> names;
    size_t stopAfter;
  } seen{{}, 2};
  auto collect = [](int32_t value, const char* path, void* context) {
    auto& s = *static_cast<Seen*>(context);
    EXPECT_EQ(value, 9);
    s.names.push_back(std::filesystem::path(path).filename().string());
    return int32_t(s.names.size() >= s.stopAfter ? 1 : 0);
  };
  ASSERT_EQ(procs.GetPluginFolder(buffer, sizeof buffer), 0);
  EXPECT_EQ(procs.EnumerateFolderFiles(9, buffer, "*.lms", collect, &seen, 0), 0);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"a.lms", "b.LMS"})) << "name order, any case, stops on request";
  seen = {{}, 99};
  EXPECT_EQ(procs.EnumerateFolderFiles(9, buffer, "*.LMS", collect, &seen, 0), 0);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"a.lms", "b.LMS", "d.LMS"})) << "folders are not files";
  EXPECT_EQ(procs.EnumerateFolderFiles(0, Path("none").c_str(), "*", collect, &seen, 0), lm::kFileFolderNotFound);
}

TEST_F(FilesTest, FileListsOwnTheirCopies) {
  lm::FileList* list = nullptr;
  const FileSpec a = Spec("/x/a"), b = Spec("/x/b");
  ASSERT_EQ(fs().AddToFileList(&list, a), 0) << "the list is made on first use";
  ASSERT_EQ(fs().AddToFileList(&list, b), 0);
  fs().DisposeFileSpec(a);
  EXPECT_EQ(fs().GetFileListCount(list), 2);
  char text[16];
  ASSERT_EQ(fs().GetFileSpecPath(fs().GetFileListItem(list, 1), text, sizeof text), 0);
  EXPECT_STREQ(text, "/x/a");
  EXPECT_EQ(fs().GetFileListItem(list, 3), 0u);
  EXPECT_EQ(fs().RemoveFromFileList(list, 1), 0);
  ASSERT_EQ(fs().GetFileSpecPath(fs().GetFileListItem(list, 1), text, sizeof text), 0);
  EXPECT_STREQ(text, "/x/b");
  fs().DisposeFileList(list);
  fs().DisposeFileSpec(b);
  EXPECT_EQ(files().LiveSpecs(), 0u);
}

// The several-file open dialog with its option box, and whether a listed
// file can still be found.
TEST_F(FilesTest, TheOpenFilesDialogAnswersItsOptionBox) {
  std::filesystem::create_directory(Path("folder"));
  { std::ofstream(Path("here.tif")) << "x"; }
  lm::FileList* list = nullptr;
  ASSERT_EQ(fs().NewFileList(&list), 0);
  struct Case {
    int32_t answered;
    uint8_t before, after;
  };
  for (const Case c : {Case{1, 0, 1}, Case{0, 1, 0}, Case{-1, 1, 1}}) {
    SCOPED_TRACE(c.answered);
    files().AnswerFileDialog(Path("here.tif") + "\n" + Path("gone.tif"), 1, c.answered);
    uint8_t option = c.before;
    ASSERT_EQ(fs().OpenFilesDialog(nullptr, list, "TIF", "TIFF", 1, lm::FourCC("TIFF"), "Pick", &option), 0);
    EXPECT_EQ(option, c.after);
  }
  EXPECT_EQ(fs().GetFileListCount(list), 6);
  EXPECT_EQ(fs().FindInFileList(fs().GetFileListItem(list, 1)), 1);
  EXPECT_EQ(fs().FindInFileList(fs().GetFileListItem(list, 2)), 0);
  const FileSpec folder = Spec(Path("folder"));
  EXPECT_EQ(fs().FindInFileList(folder), 0) << "a folder is no file";
  EXPECT_EQ(fs().FindInFileList(0), 0);
  uint8_t option = 1;
  EXPECT_EQ(fs().OpenFilesDialog(nullptr, list, "TIF", "TIFF", 1, 0, "Pick", &option), lm::kFileDialogCancelled);
  EXPECT_EQ(option, 1) << "no answer left: the user cancels";
  EXPECT_EQ(files().shownDialogs().back().prompt, "Pick");
  fs().DisposeFileSpec(folder);
  fs().DisposeFileList(list);
}

}  // namespace

// A folder the run took (an export's own folder) swapped for a link to
// another folder after the check: the export framework's road (a temporary
// beside the target, the old file moved aside, the temporary renamed onto
// the target, the old one deleted) still writes into the folder it took,
// and the folder the link leads to keeps its bytes and its names.
TEST_F(FilesTest, AFolderSwappedForALinkAfterItWasTakenGetsNothingThroughIt) {
  namespace stdfs = std::filesystem;
  stdfs::create_directory(Path("victim"));
  Write("victim/out.html", "the victim's own bytes");
  ASSERT_EQ(fs().CreateFolder(Spec(Path("out"))), 0);
  Write("out/out.html", "old");
  stdfs::rename(Path("out"), Path("taken"));
  stdfs::create_directory_symlink(Path("victim"), Path("out"));

  const std::string target = Path("out/out.html");
  const FileSpec old = Spec(target);
  FileSpec temporary = 0, aside = 0;
  ASSERT_EQ(fs().MakeTempFileSpec(old, &temporary), 0);
  ASSERT_EQ(fs().CreateFile(temporary, lm::kCreateFileKeepExisting), 0);
  FileRef file = 0;
  ASSERT_EQ(fs().OpenFile(temporary, 2178, &file), 0);
  int32_t count = 3;
  ASSERT_EQ(fs().WriteFile(file, &count, "new"), 0);
  ASSERT_EQ(fs().CloseFile(file), 0);
  ASSERT_EQ(fs().MakeTempFileSpec(old, &aside), 0);
  char asidePath[512];
  ASSERT_EQ(fs().GetFileSpecPath(aside, asidePath, sizeof asidePath), 0);
  EXPECT_EQ(fs().RenameFile(old, asidePath), 0);
  EXPECT_EQ(fs().RenameFile(temporary, target.c_str()), 0);
  EXPECT_EQ(fs().DeleteFile(old), 0);

  EXPECT_EQ(Read("victim/out.html"), "the victim's own bytes");
  std::vector<std::string> victimNames, takenNames;
  for (const auto& entry : stdfs::directory_iterator(Path("victim"))) victimNames.push_back(entry.path().filename());
  for (const auto& entry : stdfs::directory_iterator(Path("taken"))) takenNames.push_back(entry.path().filename());
  EXPECT_EQ(victimNames, std::vector<std::string>{"out.html"});
  EXPECT_EQ(takenNames, std::vector<std::string>{"out.html"}) << "the old file moved aside is gone";
  EXPECT_EQ(Read("taken/out.html"), "new");
}
