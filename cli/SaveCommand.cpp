// lumodesk-cli save FILE.BLK: Save LUMO Data.

#include <memory>
#include <string>

#include "CliContext.h"
#include "DeviceSession.h"

void AddSaveCommand(CLI::App& app, CCliContext& context) {
  auto* command = app.add_subcommand(
      "save", "Save LUMO Data: receive everything the LUMO8 holds and store it as a bulk file (*.BLK)");
  auto path = std::make_shared<std::string>();
  command->add_option("FILE.BLK", *path, "The bulk file to write; an existing one is replaced only with --yes")
      ->required();
  command->callback([&context, path] {
    CDeviceSession session(context);
    if (!session.Open()) {
      context.exitCode = kExitFailed;
      return;
    }
    session.frontEnd.files[FilePurpose::BulkFileToSave] = *path;
    session.commands.OnSaveLumoData();
    context.exitCode = session.ExitCode();
  });
}
