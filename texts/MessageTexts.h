#pragma once
// Every text the program shows the user, one place so every front end and test agrees.
// Texts that take numbers are formatted where they are shown, from the pieces here.

// What the device link tells the user when a transfer goes wrong.

inline constexpr const char kMessageNoIdentityReply[] =
    "Data transfer failed. Confirm LUMO8 connections(HOST SELECT switch, etc.).";
inline constexpr const char kMessageModeRefusesTransfer[] =
    "Data transfer is not possible in the LUMO8's current mode. Press the [EXIT] button, etc., and "
    "set the LUMO8 to a mode that allows data transfer.";
inline constexpr const char kMessageNoMidiDevice[] =
    "Can't find the MIDI device. Confirm the MIDI device settings.";
inline constexpr const char kMessageMidiDeviceInUse[] =
    "The selected MIDI device is in use. Quit any applications using the device.";
inline constexpr const char kMessageBulkModeError[] =
    "LUMO8 may not be properly connected. Bulk mode error.";
inline constexpr const char kMessageListNotReceived[] = "The list cannot be properly received.";
inline constexpr const char kMessageCannotOpenFile[] = "Can't open the file.";
inline constexpr const char kMessageCannotCreateBulkFile[] = "Couldn't create the bulk file.";
inline constexpr const char kMessageBulkNotReceived[] = "The bulk file cannot be properly received.";
inline constexpr const char kMessageBulkFileError[] = "An error found in the bulk file.";

// Captions and texts of the dialogs.
inline constexpr const char* kCaptionQuery = "!?";
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kNoDataToBeSent = "No data to be sent.";
inline constexpr const char* kFileSizeTooLarge = "File size is too large.";
inline constexpr const char* kDataSizeTooLarge = "Data size is too large.";
inline constexpr const char* kNoDataToBeCleared = "No data to be cleared.";
inline constexpr const char* kNoDataToBeConverted = "No data to be converted.";

// What the offline conversions and the command line tell the user. A text about a named file,
// port or item is the name and the piece here ("X.BLK is the input file; ...").
inline constexpr const char kMessageCannotWriteFile[] = "Can't write the file.";
inline constexpr const char kMessageNotConfirmed[] = "Not confirmed; nothing was changed. Add --yes to confirm.";
inline constexpr const char kMessageIsTheInputFile[] = " is the input file; nothing was written.";
inline constexpr const char kMessageIsNotARegularFile[] = " is not a regular file; nothing was written.";
inline constexpr const char kQuestionFileExists[] = " already exists. Replace it?";
inline constexpr const char kQuestionTypeYes[] = " Type \"yes\" to go on: ";
inline constexpr const char kQuestionReplaceAllData[] =
    "All data stored in LUMO8 will be replaced and erased after sending the LUMO bulk data.";
inline constexpr const char kQuestionClearAllSongs[] = "This clears every song in the LUMO8.";
inline constexpr const char kQuestionClearAllStyles[] = "This clears every user style in the LUMO8.";
inline constexpr const char kNoticeAllSongsCleared[] = "Every song has been cleared.";
inline constexpr const char kNoticeAllStylesCleared[] = "Every user style has been cleared.";
// "Song 3 has been cleared.", "User style 12 has been cleared."
inline constexpr const char kNoticeSongCleared[] = "Song ";
inline constexpr const char kNoticeStyleCleared[] = "User style ";
inline constexpr const char kNoticeClearedEnd[] = " has been cleared.";
inline constexpr const char kNoticeBulkFileCreated[] = "The LUMO bulk file has been created.";
inline constexpr const char kNoticeTransmissionComplete[] = "Transmission complete.";
inline constexpr const char kNoticeSmfCreated[] = "The Standard MIDI File has been created.";
inline constexpr const char kMessageNoLumo8Answered[] = "No LUMO8 answered on any MIDI port.";
// "Can't read the settings file PATH."
inline constexpr const char kMessageCannotReadSettings[] = "Can't read the settings file ";
inline constexpr const char kMessageCannotWriteSettings[] = "Can't write the settings file ";
// "The ports have been stored in PATH."
inline constexpr const char kNoticePortsStored[] = "The ports have been stored in ";
// "There is no MIDI IN port named "NAME"."
inline constexpr const char kMessageNoInPortNamed[] = "There is no MIDI IN port named \"";
inline constexpr const char kMessageNoOutPortNamed[] = "There is no MIDI OUT port named \"";
inline constexpr const char kMessageCannotWriteOutput[] = "Can't write the output.";

// How a song or style without a name is shown where names are listed.
inline constexpr const char kShownNoName[] = "(no name)";
