// lumodesk-cli in Japanese, as an owner whose system speaks Japanese runs it: the locale need not
// be generated, the help, the usage errors, the device's errors and verify's findings follow it.

#include <gtest/gtest.h>

#include "BackupImages.h"
#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "TempFolder.h"

namespace {

// Only LANG says Japanese; whatever the test's own environment holds is left out.
const std::string kJapanese = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 ";

// The headings and descriptions are translated, while command names, option names and their column
// layout stay as they are, since users type those names in any language.
TEST(Japanese, TheHelpIsJapaneseAroundTheCommandsAndOptionsNames) {
  CTempFolder folder;
  const CCliRun run = RunCli({"--help"}, folder.Path(), kJapanese);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* text : {"使い方: ", "[オプション] コマンド", "オプション:\n", "コマンド:\n",
                           "-h,--help                   このヘルプを表示して終了します\n",
                           "  --yes                       データを置き換えたり消去したりする操作を確認なしで実行します\n",
                           "  verify                      本体なしでバルクファイルを検査します"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  // Finding the Japanese text does not rule out an English line left beside it, so one English
  // description is looked for as well.
  EXPECT_EQ(run.out.find("Print this help"), std::string::npos) << run.out;

  // A command's own help comes by another way than the main help: the word for a required argument
  // and the range 1-20 have to be Japanese there too.
  const CCliRun send = RunCli({"send", "--help"}, folder.Path(), kJapanese);
  EXPECT_NE(send.out.find("FILE.BLK TEXT 必須"), std::string::npos) << send.out;
  EXPECT_NE(send.out.find("ファイルのこのソングだけを送信します (1-20)"), std::string::npos) << send.out;
}

TEST(Japanese, UsageErrorsAreJapaneseWhetherTheProgramOrItsOptionParserFindsThem) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // Each error has two lines, the fault and where to read more. An unknown command points to the
  // general help, and a known one to its own, such as `clear song --help`. Placeholders like N and
  // FILE.BLK stay untranslated.
  const Case cases[] = {
      {{"bogus"},
       "lumodesk-cli: 'bogus' というコマンドはありません。コマンドは ports, setup, detect, status, clear, save, send, "
       "convert, send-smf, list, blk2smf, smf2blk, verify, diff, library, preview です\n"
       "lumodesk-cli: 'lumodesk-cli --help' を参照してください\n"},
      {{"clear", "song", "21"},
       "lumodesk-cli: N: 21 は範囲外です。ソング番号は 1-20 です\n"
       "lumodesk-cli: 'lumodesk-cli clear song --help' を参照してください\n"},
      {{"verify"},
       "lumodesk-cli: FILE.BLK を指定してください\nlumodesk-cli: 'lumodesk-cli verify --help' を参照してください\n"},
      {{"verify", "a.BLK", "b.BLK"},
       "lumodesk-cli: 次の引数は使えません: b.BLK\nlumodesk-cli: 'lumodesk-cli verify --help' を参照してください\n"},
  };
  CTempFolder folder;
  for (const Case& c : cases) {
    const CCliRun run = RunCli(c.arguments, folder.Path(), kJapanese);
    EXPECT_EQ(run.exitCode, 2) << c.arguments[0];
    EXPECT_EQ(run.err, c.err);
  }
}

// The settings variable is appended to the `env` command in the prefix, so it reaches the program
// the same way as LANG does, and its path is quoted for the shell.
TEST(Japanese, ADeviceErrorIsTheDevicesJapaneseMessage) {
  CTempFolder folder;
  // No port is set up in the empty settings file, so no device can be found.
  const CCliRun run = RunCli({"status"}, folder.Path(),
                             kJapanese + "LUMODESK_SETTINGS=" + ShellQuoted(folder / "none.ini") + " ");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: MIDI デバイスが見つかりません。MIDI デバイスの設定を確認してください。\n");
}

TEST(Japanese, VerifyFindingsAreJapaneseAndItsJsonStaysInTheProgramsOwnWords) {
  std::vector<uint8_t> file = BackupImage();
  // A block is 158 bytes long, so its closing F7 is byte 157 of the record, here at 1376 + 208 +
  // 157 = 1741.
  file[kBulkRecordsOffset + kBulkRecordSize + 157] = 0x00;  // record 2 loses its F7
  CTempFolder folder;
  const std::string path = folder.Write("damaged.blk", file);
  CCliRun run = RunCli({"verify", path}, folder.Path(), kJapanese);
  EXPECT_EQ(run.exitCode, 1);
  // One changed byte gives two findings: the record without its end, and song 4, whose list entry
  // at offset 48 (3 * 16) counts 14 blocks where 13 are still whole. The 19 records are 14 of the
  // song, 2 of the style and 3 of the system.
  EXPECT_EQ(run.out,
            "レコード 2 (オフセット 1584): レコード内にメッセージを終える F7 がありません\n"
            "オフセット 48: song04 「        」: リストでは 14 ブロック、ファイルには 13 ブロック\n"
            "song04            14 ブロック中   13 ブロック\n"
            "ptrn06  Style 06     2 ブロック  完全\n"
            "レコード 19 個、システムブロック 3 個: 問題 2 件\n");

  // Scripts read the JSON, so its texts must not change with the user's language.
  run = RunCli({"verify", path, "--json"}, folder.Path(), kJapanese);
  EXPECT_NE(run.out.find("\"text\":\"no F7 ends the message within the record\""), std::string::npos) << run.out;
}

TEST(Japanese, CAndALanguageWithoutACatalogueKeepTheEnglishTexts) {
  CTempFolder folder;
  // LANGUAGE asks for Japanese here, but under the locale C it is ignored, as gettext does it.
  const CCliRun english = RunCli({"clear", "song", "21"}, folder.Path(), "env -u LC_ALL -u LC_MESSAGES LANGUAGE=ja LANG=C ");
  EXPECT_EQ(english.err, "lumodesk-cli: N: 21 is out of range; songs are numbered 1-20\n"
                         "lumodesk-cli: see 'lumodesk-cli clear song --help'\n");
  const CCliRun german = RunCli({"clear", "song", "21"}, folder.Path(), "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=de_DE.UTF-8 ");
  // The English text is checked in full above, so comparing with it is enough for a language that
  // has no catalogue.
  EXPECT_EQ(german.err, english.err);
}

}  // namespace
