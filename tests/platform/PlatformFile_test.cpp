#include "PlatformFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/lumo-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
  }

 private:
  std::string path_;
};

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
  TempFolder folder;
  WriteText(folder / "a.bin", "hello");
  EXPECT_EQ(ReadText(folder / "a.bin"), "hello");

  CPlatformFile missing;
  EXPECT_EQ(missing.OpenForReading(folder / "nope"), 0);
  std::vector<uint8_t> bytes{1, 2};
  EXPECT_EQ(ReadWholeFile(folder / "nope", bytes), 0);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(missing.Write("x", 1), 0);
}

TEST(PlatformFile, AFolderIsNotAFileToRead) {
  TempFolder folder;
  CPlatformFile file;
  EXPECT_EQ(file.OpenForReading(folder / "."), 0);
}

TEST(AtomicFileWriter, ReplacesTheTargetOnlyOnCommit) {
  TempFolder folder;
  const std::string target = folder / "backup.blk";
  WriteText(target, "old backup");

  {
    CAtomicFileWriter writer(target);
    ASSERT_EQ(writer.Open(), 1);
    ASSERT_EQ(writer.Write("half", 4), 1);
    EXPECT_EQ(ReadText(target), "old backup");
  }  // abandoned
  EXPECT_EQ(ReadText(target), "old backup");
  EXPECT_EQ(folder.EntryCount(), 1u) << "the temporary file must be gone";

  CAtomicFileWriter writer(target);
  ASSERT_EQ(writer.Open(), 1);
  ASSERT_EQ(writer.Write("new backup", 10), 1);
  ASSERT_EQ(writer.Commit(), 1);
  EXPECT_EQ(ReadText(target), "new backup");
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(AtomicFileWriter, FailsCleanlyWhenTheFolderDoesNotExist) {
  TempFolder folder;
  CAtomicFileWriter writer(folder / "missing/out.mid");
  EXPECT_EQ(writer.Open(), 0);
  EXPECT_EQ(writer.Commit(), 0);
}

}  // namespace
