/*
 * Checks reading whole files, and writing them through a temporary file that takes the target's
 * place on commit. Calls answer 1 for success or yes and 0 for failure or no, with the system's
 * reason kept separately. A writer goes through Open, Write and Commit; dropping it before Commit
 * must leave the old target and no temporary file. Other tests use real links, FIFOs, sockets and
 * devices to check that links are followed and anything that is not a regular file is refused.
 */
#include "PlatformFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

// How many files and folders are in it.
size_t EntryCount(const CTempFolder& folder) {
  // Counts direct entries, hidden ones included, without going into subfolders. Tests use it to
  // notice temporary files left behind.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

// Returns void so that the fatal ASSERT macros can be used. Close is checked too, since a write
// error may not surface until then.
void WriteText(const std::string& path, const std::string& text) {
  CPlatformFile file;
  ASSERT_EQ(file.CreateForWriting(path), 1);
  ASSERT_EQ(file.Write(text.data(), text.size()), 1);
  ASSERT_EQ(file.Close(), 1);
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), 1);
  return std::string(bytes.begin(), bytes.end());
}

TEST(PlatformFile, ReadsBackWhatWasWrittenAndReportsMissingFiles) {
  CTempFolder folder;
  WriteText(folder / "a.bin", "hello");
  EXPECT_EQ(ReadText(folder / "a.bin"), "hello");

  CPlatformFile missing;
  EXPECT_EQ(missing.OpenForReading(folder / "nope"), 0);
  // Filled beforehand so that the check for emptiness proves a failed read clears the caller's
  // buffer.
  std::vector<uint8_t> bytes{1, 2};
  EXPECT_EQ(ReadWholeFile(folder / "nope", bytes), 0);
  EXPECT_TRUE(bytes.empty());
  // Writing to an object that holds no open file has to fail rather than reach the system with a
  // bad descriptor.
  EXPECT_EQ(missing.Write("x", 1), 0);
}

TEST(PlatformFile, AFolderIsNotAFileToRead) {
  CTempFolder folder;
  CPlatformFile file;
  // POSIX lets open() succeed on a folder for reading, so the refusal needs a check of the file
  // type.
  EXPECT_EQ(file.OpenForReading(folder / "."), 0);
}

TEST(AtomicFileWriter, ReplacesTheTargetOnlyOnCommit) {
  CTempFolder folder;
  const std::string target = folder / "backup.blk";
  WriteText(target, "old backup");

  {
    // The inner scope ends without Commit, so the destructor has to discard the half-written data.
    // Until then the target must still read as the old backup.
    CAtomicFileWriter writer(target);
    ASSERT_EQ(writer.Open(), 1);
    ASSERT_EQ(writer.Write("half", 4), 1);
    EXPECT_EQ(ReadText(target), "old backup");
  }  // abandoned
  EXPECT_EQ(ReadText(target), "old backup");
  EXPECT_EQ(EntryCount(folder), 1u) << "the temporary file must be gone";

  CAtomicFileWriter writer(target);
  ASSERT_EQ(writer.Open(), 1);
  ASSERT_EQ(writer.Write("new backup", 10), 1);
  ASSERT_EQ(writer.Commit(), 1);
  EXPECT_EQ(ReadText(target), "new backup");
  EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(AtomicFileWriter, FailsCleanlyWhenTheFolderDoesNotExist) {
  CTempFolder folder;
  CAtomicFileWriter writer(folder / "missing/out.mid");
  EXPECT_EQ(writer.Open(), 0);
  // Commit after a failed Open must fail as well and not act on a temporary file that was never
  // made.
  EXPECT_EQ(writer.Commit(), 0);
}

// Opening a FIFO for reading waits for a writer, and a device reads forever: both must be refused
// at once. The test would hang on the FIFO without the refusal, so it runs in a child with an alarm.
TEST(PlatformFile, FifosAndDevicesAreRefusedAtOnceAsInputs) {
  CTempFolder folder;
  const std::string fifo = folder / "pipe.mid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
    // One child for each path, so a hang on one does not stop the others from being tried.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(5);
      CPlatformFile file;
      std::vector<uint8_t> bytes;
      // The three ways of looking at an input are folded into one exit status, because failed
      // expectations in the child would not reach the parent. The child leaves with _exit so that
      // it does not run the rest of the test program.
      const bool refused = file.OpenForReading(path) == 0 && ReadWholeFile(path, bytes) == 0 &&
                           RegularFileSize(path) == -1;
      ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that hung is ended by the alarm's signal and so did not exit normally; the next
    // check then uses -1 in place of an exit status.
    EXPECT_TRUE(WIFEXITED(status)) << path << ": did not end (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << path;
  }
}

TEST(PlatformFile, SameFileComparesInodesNotNames) {
  CTempFolder folder;
  WriteText(folder / "song.mid", "x");
  WriteText(folder / "other.mid", "x");
  // A relative link target is resolved from the link's own folder, so the bare name is enough.
  ASSERT_EQ(::symlink("song.mid", (folder / "link.mid").c_str()), 0);
  ASSERT_EQ(::link((folder / "song.mid").c_str(), (folder / "hard.mid").c_str()), 0);
  EXPECT_EQ(SameFile(folder / "song.mid", folder / "./song.mid"), 1);
  EXPECT_EQ(SameFile(folder / "song.mid", folder / "link.mid"), 1);
  EXPECT_EQ(SameFile(folder / "song.mid", folder / "hard.mid"), 1);
  // Both files contain "x", so equal contents must not count as being the same file. A missing
  // file is the same as nothing and gives 0.
  EXPECT_EQ(SameFile(folder / "song.mid", folder / "other.mid"), 0);
  EXPECT_EQ(SameFile(folder / "song.mid", folder / "missing.mid"), 0);
}

TEST(AtomicFileWriter, WritesThroughASymbolicLinkAndKeepsTheLink) {
  CTempFolder folder;
  ::mkdir((folder / "real").c_str(), 0700);
  WriteText(folder / "real/backup.blk", "old");
  ASSERT_EQ(::symlink("real/backup.blk", (folder / "link.blk").c_str()), 0);
  ASSERT_EQ(::symlink("link.blk", (folder / "link2.blk").c_str()), 0);  // a chain of two
  ASSERT_EQ(::symlink("real/new.blk", (folder / "dangling.blk").c_str()), 0);

  // The link's own name is written as the content, so the second pass cannot succeed on what the
  // first one left.
  for (const char* link : {"link.blk", "link2.blk"}) {
    CAtomicFileWriter writer(folder / link);
    ASSERT_EQ(writer.Open(), 1) << link;
    // The temporary file belongs in the folder of the real file, not of the link: a rename
    // replaces a file in one step only within a single file system.
    EXPECT_EQ(writer.TemporaryPath().rfind(folder / "real/", 0), 0u) << "beside the file it replaces";
    ASSERT_EQ(writer.Write(link, std::strlen(link)), 1);
    ASSERT_EQ(writer.Commit(), 1);
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the regular file
    // behind it.
    ASSERT_EQ(::lstat((folder / link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is still a link";
    EXPECT_EQ(ReadText(folder / "real/backup.blk"), link);
  }
  CAtomicFileWriter writer(folder / "dangling.blk");
  ASSERT_EQ(writer.Open(), 1);
  ASSERT_EQ(writer.Write("new", 3), 1);
  ASSERT_EQ(writer.Commit(), 1);
  // The link pointed at nothing, so the commit has to create the file it names instead of
  // replacing the link.
  EXPECT_EQ(ReadText(folder / "real/new.blk"), "new");
  EXPECT_EQ(ReadText(folder / "dangling.blk"), "new");
}

TEST(AtomicFileWriter, RefusesToReplaceADeviceAFifoOrASocket) {
  CTempFolder folder;
  const std::string fifo = folder / "pipe.blk";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = folder / "port.sock";
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds; the address was zeroed, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  // Binding is what creates the socket file in the folder.
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::symlink("/dev/null", (folder / "null-link.blk").c_str()), 0);

  for (const std::string& path : {fifo, socketPath, folder / "null-link.blk", std::string("/dev/null")}) {
    EXPECT_EQ(IsReplaceableTarget(path), 0) << path;
    CAtomicFileWriter writer(path);
    EXPECT_EQ(writer.Open(), 0) << path;
    EXPECT_EQ(writer.Commit(), 0) << path;
  }
  ::close(server);
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(socketPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // The three entries are the FIFO, the socket and the link to /dev/null.
  EXPECT_EQ(EntryCount(folder), 3u) << "no temporary file left beside them";
}

// A target name at the folder's limit must still get a temporary name the system accepts.
TEST(AtomicFileWriter, TemporaryNamesStayWithinTheNameLimit) {
  CTempFolder folder;
  const long limit = ::pathconf((folder / ".").c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 20);
  // ASCII, and a name of two-byte characters whose cut must not split one.
  std::string twoByte;
  while (twoByte.size() + 2 <= static_cast<size_t>(limit) - 4) twoByte += "\xC3\xA9";
  // With a limit of 255 the first name is 251 letters plus ".mid", exactly 255 bytes. The second
  // has 125 two-byte characters, 250 bytes, and 254 with the ending. Neither leaves room for a
  // suffix, so the temporary name has to shorten the original.
  for (const std::string& name : {std::string(static_cast<size_t>(limit) - 4, 'n') + ".mid", twoByte + ".mid"}) {
    const std::string target = folder / name;
    CAtomicFileWriter writer(target);
    ASSERT_EQ(writer.Open(), 1) << name.size();
    const std::string temporary = writer.TemporaryPath().substr(writer.TemporaryPath().rfind('/') + 1);
    EXPECT_LE(temporary.size(), static_cast<size_t>(limit));
    EXPECT_NE(temporary.find(".partial-"), std::string::npos);
    const size_t cut = temporary.find(".partial-");
    // 0xC3 is the first byte of the two-byte character, so finding it right before the suffix
    // would mean its second byte was cut off.
    EXPECT_NE(static_cast<unsigned char>(temporary[cut - 1]), 0xC3) << "a character was split";
    ASSERT_EQ(writer.Write("ok", 2), 1);
    ASSERT_EQ(writer.Commit(), 1);
    EXPECT_EQ(ReadText(target), "ok");
  }
  EXPECT_EQ(EntryCount(folder), 2u);
}

}  // namespace

// Each failure keeps the system's own number and words, for the message that names the file.
TEST(PlatformFile, AFailedCallSaysWhyInTheSystemsWords) {
  CTempFolder folder;
  const std::string file = folder / "file";
  WriteText(file, "x");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // 300 characters exceed the 255 bytes that common file systems allow for one name.
  const std::string tooLong = folder / std::string(300, 'x');
  // Pairs a path with the error number and text expected from it. The FIFO is the odd one: the
  // system would not refuse it, so the class supplies EINVAL and its own words.
  const struct {
    std::string path;
    int code;
    std::string reason;
  } reads[] = {
      {folder / "missing", ENOENT, "No such file or directory"},
      {folder.Path(), EISDIR, "Is a directory"},
      {folder / "fifo", EINVAL, "not a regular file"},
      {file + "/inside", ENOTDIR, "Not a directory"},
      {tooLong, ENAMETOOLONG, "File name too long"},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.path);
    CPlatformFile reader;
    EXPECT_EQ(reader.OpenForReading(c.path), 0);
    EXPECT_EQ(reader.LastError().code, c.code);
    EXPECT_EQ(reader.LastError().reason, c.reason);
    std::vector<uint8_t> bytes;
    CFileError error;
    EXPECT_EQ(ReadWholeFile(c.path, bytes, &error), 0);
    EXPECT_EQ(error.reason, c.reason);
  }
  // What writing cannot look up says why; a FIFO is refused without a system error.
  CFileError error;
  EXPECT_EQ(IsReplaceableTarget(file + "/out", &error), 0);
  EXPECT_EQ(error.reason, "Not a directory");
  // Cleared so that the next check cannot pass or fail because of the previous call's error.
  error = {};
  EXPECT_EQ(IsReplaceableTarget(folder / "fifo", &error), 0);
  EXPECT_FALSE(error.Failed());
  // A missing target counts as replaceable, because writing a new file is allowed.
  EXPECT_EQ(IsReplaceableTarget(folder / "missing", &error), 1);

  // The writer has to pass on the reason from its own failed Open, for a missing folder as for a
  // name that is too long.
  CAtomicFileWriter writer(folder / "no/folder/out");
  EXPECT_EQ(writer.Open(), 0);
  EXPECT_EQ(writer.LastError().reason, "No such file or directory");
  CAtomicFileWriter longName(tooLong);
  EXPECT_EQ(longName.Open(), 0);
  EXPECT_EQ(longName.LastError().reason, "File name too long");
}
