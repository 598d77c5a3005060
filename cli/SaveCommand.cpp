// lumodesk-cli save FILE.BLK: Save LUMO Data, and the new backup into the library.

#include <cstdio>
#include <memory>
#include <string>

#include "CliContext.h"
#include "DeviceSession.h"
#include "LibraryService.h"
#include "HelpTexts.h"
#include "MessageTexts.h"
#include "PathText.h"
#include "TerminalText.h"

void AddSaveCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "save", Tr(kHelpSave));
  auto path = std::make_shared<std::string>();
  auto noLibrary = std::make_shared<bool>(false);
  command->add_option("FILE.BLK", *path, Tr(kHelpSaveFileBlk))
      ->required()
      ->check(CLI::Validator(
          [](std::string& name) -> std::string {
            // "backups/" would become the hidden file "backups/.BLK" once the extension is added.
            const std::string last = Utf8FromPath(PathFromUtf8(name).filename());
            if (!last.empty() && last != "." && last != "..") return {};
            std::string folder = name;
            if (folder.back() != '/') folder += '/';
            return Format(kMessageNamesAFolder, {{"file", name}, {"folder", folder}});
          },
          ""));
  command->add_flag("--no-library", *noLibrary, Tr(kHelpSaveNoLibrary));
  command->callback([&context, path, noLibrary] {
    CDeviceSession session(context);
    if (!session.Open()) {
      context.exitCode = kExitFailed;
      return;
    }
    bool added = true;
    session.commands.onBulkFileSaved = [&context, &added, path, noLibrary](const std::string& saved) {
      // A name without an extension (a folder's name among them) was given one: say which file it is.
      if (saved != *path && !context.options.quiet)
        std::printf("%s\n", Format(kNoticeBackupWrittenTo, {{"file", PrintableText(saved)}}).c_str());
      if (*noLibrary) return;
      added = CLibraryService(context.frontEnd).AddSavedBackup(saved);
    };
    session.frontEnd.files[FilePurpose::BulkFileToSave] = *path;
    session.commands.OnSaveLumoData();
    context.exitCode = session.ExitCode();
    // The backup is saved either way; the library's message said why it did not take it.
    if (!added) context.exitCode = kExitFailed;
  });
}
