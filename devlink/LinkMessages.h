/*
 * Holds the user-facing texts as inline constants, so sources that include them share one
 * definition.
 */
#pragma once
// What the device link tells the user when a transfer goes wrong.

inline constexpr const char kMessageNoIdentityReply[] =
    "Data transfer failed. Confirm LUMO8 connections(HOST SELECT switch, etc.).";
// For a handshake that failed because bulk mode was not confirmed.
inline constexpr const char kMessageModeRefusesTransfer[] =
    "Data transfer is not possible in the LUMO8's current mode. Press the [EXIT] button, etc., and "
    "set the LUMO8 to a mode that allows data transfer.";
// PortFailureMessage picks this one when the device number is kNoDevice.
inline constexpr const char kMessageNoMidiDevice[] =
    "Can't find the MIDI device. Confirm the MIDI device settings.";
// The choice for any other device number whose port did not open.
inline constexpr const char kMessageMidiDeviceInUse[] =
    "The selected MIDI device is in use. Quit any applications using the device.";
// LeaveBulkMode shows this and still closes both ports.
inline constexpr const char kMessageBulkModeError[] =
    "LUMO8 may not be properly connected. Bulk mode error.";
// Shared by the song list and pattern list requests.
inline constexpr const char kMessageListNotReceived[] = "The list cannot be properly received.";
inline constexpr const char kMessageCannotOpenFile[] = "Can't open the file.";
inline constexpr const char kMessageCannotCreateBulkFile[] = "Couldn't create the bulk file.";
inline constexpr const char kMessageBulkNotReceived[] = "The bulk file cannot be properly received.";
inline constexpr const char kMessageBulkFileError[] = "An error found in the bulk file.";
