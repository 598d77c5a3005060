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

// What the offline conversions and the command line tell the user.
inline constexpr const char kMessageCannotWriteFile[] = "Can't write the file.";
