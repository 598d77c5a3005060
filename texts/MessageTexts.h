#pragma once
// Every text the program shows the user, one place so every front end and test agrees.
// A text with values is a whole sentence with named placeholders ("Song {number} ..."), filled
// in by Format(); a text is shown through Tr() or Format(), which translate it.

#include "TextFormat.h"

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

// What the transfers say when a block was lost on the way and they tried again.
// "A block of the backup was lost or damaged on the way; asking the LUMO8 for its data again (try 2 of 3)."
inline constexpr const char kNoteBackupShort[] = "A block of the backup was lost or damaged on the way; asking the LUMO8 for its data again (try {try} of {tries}).";
// "The MIDI input lost received data (its buffer overran); asking the LUMO8 for its data again (try 2 of 3)."
inline constexpr const char kNoteBackupInputLost[] = "The MIDI input lost received data (its buffer overran); asking the LUMO8 for its data again (try {try} of {tries}).";
// "The MIDI input lost received data (its buffer overran); asking the LUMO8 for the song again (try 2 of 3)."
inline constexpr const char kNoteReadBackInputLost[] = "The MIDI input lost received data (its buffer overran); asking the LUMO8 for the song again (try {try} of {tries}).";
inline constexpr const char kMessageInputLost[] = "The MIDI input lost received data (its buffer overran); try again with fewer programs running.";
// The kinds of item as the library and its command lines name them: "song", "style".
inline constexpr const char kKindWordSong[] = "song";
inline constexpr const char kKindWordStyle[] = "style";
// "Song 5 of the LUMO8 holds 80 of its 81 blocks; send it again or check the connection."
// "User style 3 of the LUMO8 holds 3 blocks, not the 2 it was sent; ..."
inline constexpr const char kMessageSongHoldsFewer[] = "Song {number} of the LUMO8 holds {held} of its {blocks} blocks; send it again or check the connection.";
inline constexpr const char kMessageStyleHoldsFewer[] = "User style {number} of the LUMO8 holds {held} of its {blocks} blocks; send it again or check the connection.";
inline constexpr const char kMessageSongHoldsMore[] = "Song {number} of the LUMO8 holds {held} blocks, not the {blocks} it was sent; send it again or check the connection.";
inline constexpr const char kMessageStyleHoldsMore[] = "User style {number} of the LUMO8 holds {held} blocks, not the {blocks} it was sent; send it again or check the connection.";
// "Song 5 of the LUMO8 holds 80 of its 81 blocks; sending it again."
inline constexpr const char kNoteSongHoldsFewer[] = "Song {number} of the LUMO8 holds {held} of its {blocks} blocks; sending it again.";
inline constexpr const char kNoteStyleHoldsFewer[] = "User style {number} of the LUMO8 holds {held} of its {blocks} blocks; sending it again.";
inline constexpr const char kNoteSongHoldsMore[] = "Song {number} of the LUMO8 holds {held} blocks, not the {blocks} it was sent; sending it again.";
inline constexpr const char kNoteStyleHoldsMore[] = "User style {number} of the LUMO8 holds {held} blocks, not the {blocks} it was sent; sending it again.";
// "Song 5 was sent again: a block had been lost on the way."
inline constexpr const char kRemarkSongSentAgain[] = "Song {number} was sent again: a block had been lost on the way.";
inline constexpr const char kRemarkStyleSentAgain[] = "User style {number} was sent again: a block had been lost on the way.";
// "Stopped: song 8 of the LUMO8 was cleared, since it held only part of song 2."
inline constexpr const char kMessageStoppedSongCleared[] = "Stopped: song {target} of the LUMO8 was cleared, since it held only part of song {source}.";
inline constexpr const char kMessageStoppedStyleCleared[] = "Stopped: user style {target} of the LUMO8 was cleared, since it held only part of user style {source}.";
// "Stopped: song 5 of the LUMO8 was cleared, since it held only part of the MIDI file."
inline constexpr const char kMessageStoppedClearedSmf[] = "Stopped: song {number} of the LUMO8 was cleared, since it held only part of the MIDI file.";
inline constexpr const char kMessageStoppedPartOfFile[] =
    "Stopped: the LUMO8 now holds only part of the bulk file; sending the file again restores it.";
// "A block of the song read back was lost or damaged on the way; asking the LUMO8 for it again (try 2 of 3)."
inline constexpr const char kNoteReadBackShort[] = "A block of the song read back was lost or damaged on the way; asking the LUMO8 for it again (try {try} of {tries}).";
// "The whole backup came on try 2 of 3."
inline constexpr const char kRemarkBackupOnTry[] = "The whole backup came on try {try} of {tries}.";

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
// A message about a named file or item: "X.BLK: An error found in the bulk file."
inline constexpr const char kMessageAboutFile[] = "{file}: {message}";
// The reason given beside a file that holds nothing: "PATH: the file is empty".
inline constexpr const char kReasonFileIsEmpty[] = "the file is empty";
inline constexpr const char kReasonNotARegularFile[] = "not a regular file";
inline constexpr const char kMessageNotAMidiFile[] = "This is not a Standard MIDI File; nothing was written.";
inline constexpr const char kReasonNoMidiHeader[] = "it does not begin with MThd";
inline constexpr const char kMessageMidiFileDamaged[] =
    "The MIDI file is damaged: no song data could be read from it; nothing was written.";
// "the song needs 4500 blocks; the LUMO8 holds 1000 blocks"
inline constexpr const char kMessageSongNeeds[] = "the song needs {needed} blocks; the LUMO8 holds {memory} blocks";
// "the song needs 300 blocks; the LUMO8 holds 1000 blocks, 120 of them free for song 3"
inline constexpr const char kMessageSongNeedsFree[] = "the song needs {needed} blocks; the LUMO8 holds {memory} blocks, {free} of them free for song {number}";
// "the song needs 300 blocks; the LUMO8 holds 1000 blocks, 120 of them free for song 3"
inline constexpr const char kMessageNotConfirmed[] = "Not confirmed; nothing was changed. Add --yes to confirm.";
inline constexpr const char kMessageIsTheInputFile[] = "{file} is the input file; nothing was written.";
inline constexpr const char kMessageIsNotARegularFile[] = "{file} is not a regular file; nothing was written.";
inline constexpr const char kQuestionFileExists[] = "{file} already exists. Replace it?";
// "X.MID is a Standard MIDI File, not a bulk file: ..."
inline constexpr const char kMessageIsAMidiFile[] = "{file} is a Standard MIDI File, not a bulk file: send-smf sends it into a song of the LUMO8, smf2blk makes a bulk "
    "file of it and library add takes it into the library.";
inline constexpr const char kQuestionTypeYes[] = "{question} Type \"yes\" to go on: ";
// "Song 8 of the LUMO8 holds "BALLAD" (87 blocks), which this send replaces."
inline constexpr const char kQuestionReplaceSong[] = "Song {number} of the LUMO8 holds \"{name}\" ({blocks} blocks), which this send replaces.";
inline constexpr const char kQuestionReplaceStyle[] = "User style {number} of the LUMO8 holds \"{name}\" ({blocks} blocks), which this send replaces.";
inline constexpr const char kQuestionReplaceAllData[] =
    "All data stored in LUMO8 will be replaced and erased after sending the LUMO bulk data.";
inline constexpr const char kQuestionClearAllSongs[] = "This clears every song in the LUMO8.";
inline constexpr const char kQuestionClearAllStyles[] = "This clears every user style in the LUMO8.";
// The control panel's questions before it clears: "Clear song 8 (5432Gone) from the LUMO8?",
// "Clear all 20 songs from the LUMO8?"; a slot without a name leaves out the brackets.
inline constexpr const char kQuestionClearSong[] = "Clear song {number} ({name}) from the LUMO8?";
inline constexpr const char kQuestionClearUnnamedSong[] = "Clear song {number} from the LUMO8?";
inline constexpr const char kQuestionClearUnnamedStyle[] = "Clear user style {number} from the LUMO8?";
inline constexpr const char kQuestionClearEverySong[] = "Clear all {count} songs from the LUMO8?";
inline constexpr const char kQuestionClearEveryStyle[] = "Clear all {count} user styles from the LUMO8?";
inline constexpr const char kQuestionClearStyle[] = "Clear user style {number} ({name}) from the LUMO8?";
// Under a ready question whose send lands in a slot that holds data:
// "Song 8 (5432Gone) on the LUMO8 will be replaced."
inline constexpr const char kNoticeReplacesSong[] = "Song {number} ({name}) on the LUMO8 will be replaced.";
inline constexpr const char kNoticeReplacesUnnamedSong[] = "Song {number} on the LUMO8 will be replaced.";
inline constexpr const char kNoticeReplacesUnnamedStyle[] = "User style {number} on the LUMO8 will be replaced.";
inline constexpr const char kNoticeReplacesStyle[] = "User style {number} ({name}) on the LUMO8 will be replaced.";
inline constexpr const char kNoticeAllSongsCleared[] = "Every song has been cleared.";
inline constexpr const char kNoticeAllStylesCleared[] = "Every user style has been cleared.";
// "Song 3 has been cleared.", "User style 12 has been cleared."
inline constexpr const char kNoticeSongCleared[] = "Song {number} has been cleared.";
inline constexpr const char kNoticeStyleCleared[] = "User style {number} has been cleared.";
inline constexpr const char kNoticeBulkFileCreated[] = "The LUMO bulk file has been created.";
inline constexpr const char kNoticeTransmissionComplete[] = "Transmission complete.";
inline constexpr const char kNoticeSmfCreated[] = "The Standard MIDI File has been created.";
// "The backup was written to /home/me/backups.BLK."
inline constexpr const char kNoticeBackupWrittenTo[] = "The backup was written to {file}.";
inline constexpr const char kMessageNoLumo8Answered[] = "No LUMO8 answered on any MIDI port.";
// The main window's MIDI light's tooltip: "MIDI IN: USB MIDI (present)\nMIDI OUT: USB MIDI (not found)".
inline constexpr const char kCaptionLightIn[] = "MIDI IN: {port} (present)";
inline constexpr const char kCaptionLightInMissing[] = "MIDI IN: {port} (not found)";
inline constexpr const char kCaptionLightInNone[] = "MIDI IN: none chosen (Setup > Device Setup)";
inline constexpr const char kCaptionLightOutMissing[] = "MIDI OUT: {port} (not found)";
inline constexpr const char kCaptionLightOutNone[] = "MIDI OUT: none chosen (Setup > Device Setup)";
inline constexpr const char kCaptionLightOut[] = "MIDI OUT: {port} (present)";
inline constexpr const char kMessageNoDisplay[] =
    "no display (set DISPLAY or WAYLAND_DISPLAY, or use lumodesk-cli)";
// lumodesk --demo, on standard error after "lumodesk: ".
inline constexpr const char kMessageDemoNoSimulator[] = "--demo needs the simulated LUMO8 beside the program; not found: {file}";
inline constexpr const char kMessageDemoNoMemory[] =
    "--demo needs the demo memory (share/lumodesk/demo.BLK beside the program's folder), which is not installed";
inline constexpr const char kMessageDemoNoFolder[] = "--demo cannot write its private settings: {reason}";
inline constexpr const char kMessageDemoSimulatorFailed[] = "the simulated LUMO8 did not start: {reason}";
inline constexpr const char kMessageNoMidiPorts[] = "No MIDI ports found. Connect the interface and press Refresh.";
// "Can't read the settings file PATH."
inline constexpr const char kMessageCannotReadSettings[] = "Can't read the settings file {file}.";
inline constexpr const char kMessageCannotWriteSettings[] = "Can't write the settings file {file}.";
// "The ports have been stored in PATH."
inline constexpr const char kNoticePortsStored[] = "The ports have been stored in {file}.";
// "There is no MIDI IN port named "NAME"."
inline constexpr const char kMessageNoInPortNamed[] = "There is no MIDI IN port named \"{name}\".";
inline constexpr const char kMessageNoOutPortNamed[] = "There is no MIDI OUT port named \"{name}\".";
inline constexpr const char kMessageCannotWriteOutput[] = "Can't write the output.";

// How a song or style without a name is shown where names are listed.
inline constexpr const char kShownNoName[] = "(none)";

// What the bulk file checks and the readers of files and memory tell the user.
inline constexpr const char kMessageNotForLumo8[] = "This bulk file is not for LUMO8.";
inline constexpr const char kMessageNotEnoughMemory[] = "Not enough memory.";
inline constexpr const char kMessageBulkFileTooLarge[] = "The file is larger than any LUMO bulk file can be (1 MiB).";
inline constexpr const char kMessageSmfTooLarge[] = "The file is larger than any song can be made from (16 MiB).";
// "Can't load the port library PATH."
inline constexpr const char kMessageCannotLoadPortLibrary[] = "Can't load the port library {file}.";
// "The MIDI port "NAME" is in use by another program. ..."
inline constexpr const char kMessagePortInUse[] = "The MIDI port \"{name}\" is in use by another program. Quit any applications using the device.";
inline constexpr const char kMessageNoManual[] =
    "The user manual cannot be found. It belongs in share/lumodesk/manual beside the program's folder.";

// What the MIDI services say about a result code.
inline constexpr const char kMessageMidiOk[] = "The operation completed successfully.";
inline constexpr const char kMessageMidiError[] = "The MIDI port reported an error.";
inline constexpr const char kMessageMidiBadDeviceId[] = "There is no MIDI device with this number.";
inline constexpr const char kMessageMidiNotEnabled[] = "No MIDI service is available on this computer.";
inline constexpr const char kMessageMidiAllocated[] = "The MIDI device is already in use.";
inline constexpr const char kMessageMidiInvalidHandle[] = "The MIDI device is not open.";
inline constexpr const char kMessageMidiNoMemory[] = "There is not enough memory for the MIDI operation.";
inline constexpr const char kMessageMidiInvalidParam[] = "A parameter of the MIDI operation is invalid.";
inline constexpr const char kMessageMidiUnprepared[] = "The MIDI buffer was not prepared.";
inline constexpr const char kMessageMidiStillPlaying[] = "MIDI buffers are still in use.";
inline constexpr const char kMessageMidiNotReady[] = "The MIDI device is busy.";
inline constexpr const char kMessageMidiUnknown[] = "Unknown MIDI error.";
inline constexpr const char kMessageMidiInputLost[] = "The MIDI input lost received data: its buffer overran.";

// What the song library says about its file: "The library PATH is damaged (REASON); it was left
// as it is.", "The library PATH could not be read (REASON).", and so on.
inline constexpr const char kMessageLibraryDamaged[] = "The library {file} is damaged ({reason}); it was left as it is.";
inline constexpr const char kMessageLibraryBusy[] = "The library {file} is busy in another program ({reason}); try again.";
inline constexpr const char kMessageLibraryBeUsed[] = "The library {file} could not be used ({reason}).";
inline constexpr const char kMessageLibraryBeMade[] = "The library {file} could not be made ({reason}).";
inline constexpr const char kMessageLibraryBeOpened[] = "The library {file} could not be opened ({reason}).";
inline constexpr const char kMessageLibraryBeRead[] = "The library {file} could not be read ({reason}).";
inline constexpr const char kMessageLibraryTakeNewItems[] = "The library {file} could not take the new items ({reason}).";
inline constexpr const char kMessageLibraryRemoveItem[] = "The library {file} could not remove the item ({reason}).";
inline constexpr const char kMessageLibraryOutOfMemory[] = "out of memory";
// "The library PATH is damaged (item 7 holds no whole blocks); it was left as it is."
inline constexpr const char kMessageLibraryItemDamaged[] = "The library {file} is damaged (item {id} holds no whole blocks); it was left as it is.";
inline constexpr const char kMessageLibraryNewer[] = "The library {file} was made by a newer version of LUMO DATA DESK; it was left as it is.";
// "The file PATH is not a LUMO DATA DESK library; it was left as it is."
inline constexpr const char kMessageNotALibrary[] = "The file {file} is not a LUMO DATA DESK library; it was left as it is.";

// What the library's commands say about its items: "There is no item 7 in the library.",
// "item 7 is a style; only songs become MIDI files.", "song 3 is given twice.", ...
inline constexpr const char kShownLibraryItem[] = "item {id}";
inline constexpr const char kMessageNoLibraryItem[] = "There is no item {id} in the library.";
inline constexpr const char kMessageStyleIsNoSmf[] = "item {id} is a style; only songs become MIDI files.";
inline constexpr const char kMessageStyleHasNoPianoRoll[] = "item {id} is a style; only songs have a piano roll.";
// "song 21: songs are numbered 1-20."
inline constexpr const char kMessageSongSlotsAreNumbered[] = "song {number}: songs are numbered 1-{count}.";
inline constexpr const char kMessageStyleSlotsAreNumbered[] = "style {number}: styles are numbered 1-{count}.";
inline constexpr const char kMessageSongGivenTwice[] = "song {number} is given twice.";
inline constexpr const char kMessageStyleGivenTwice[] = "style {number} is given twice.";
// What is wrong with an item's blocks: "block 14 of 14: the block ends after 100 of 158 bytes".
inline constexpr const char kMessageItemBlock[] = "block {block} of {blocks}: {damage}";
inline constexpr const char kMessageItemBlockEndsAfter[] = "the block ends after {read} of {size} bytes";
inline constexpr const char kMessageItemBlockHolds[] = "the block holds {size} bytes instead of {expected}";
inline constexpr const char kMessageItemBlockNotOfKind[] = "not a data block of a {kind}";
inline constexpr const char kMessageItemHoldsNoBlocks[] = "it holds no blocks";
inline constexpr const char kMessageItemHoldsNoWholeBlocks[] = "it holds no whole blocks";
// "PATH: song 4 "RAIN" was not added: record 45 (offset 10736): checksum 0x12 where the bytes give 0x34"
inline constexpr const char kMessageSongNotAdded[] = "song {number}{name} was not added: {reason}";
inline constexpr const char kMessageStyleNotAdded[] = "style {number}{name} was not added: {reason}";
inline constexpr const char kMessageAndMore[] = "{finding} (and {more} more findings)";
// "item 7 "RAIN" is damaged (block 14 of 14: ...) and cannot be used."
inline constexpr const char kMessageItemIsDamaged[] = "item {id}{name} is damaged ({damage}) and cannot be used.";
// "OUT.BLK would not pass verify (item 7 "RAIN" as song 4: record 3 (offset 1792): ...); nothing was written."
inline constexpr const char kMessageWouldNotVerify[] = "{file} would not pass verify ({finding}); nothing was written.";
inline constexpr const char kMessageWouldNotVerifySong[] = "{file} would not pass verify (item {id}{name} as song {number}: {finding}); nothing was written.";
inline constexpr const char kMessageWouldNotVerifyStyle[] = "{file} would not pass verify (item {id}{name} as style {number}: {finding}); nothing was written.";
// "The library is read-only: PATH (Permission denied)."
inline constexpr const char kMessageLibraryReadOnly[] = "The library is read-only: {file} ({reason}).";
// "The backup PATH is kept; its songs and styles were not added to the library."
inline constexpr const char kMessageBackupKept[] = "The backup {file} is kept; its songs and styles were not added to the library.";
// "Remove item 7 "RAIN" (song, 2 sources) from the library?"
inline constexpr PluralText kQuestionRemoveItem{"Remove {item} \"{name}\" ({kind}, {count} source) from the library?", "Remove {item} \"{name}\" ({kind}, {count} sources) from the library?", "count"};
// "Remove the 2 damaged items from the library?"
// "item 7 is a style, not a song."
inline constexpr const char kMessageItemIsASongNotAStyle[] = "item {id} is a song, not a style.";
inline constexpr const char kMessageItemIsAStyleNotASong[] = "item {id} is a style, not a song.";
// "The songs and styles take 1200 blocks, 200 more than the LUMO8's memory of 1000 blocks."
inline constexpr const char kMessageItemsTake[] = "The songs and styles take {used} blocks, {over} more than the LUMO8's memory of {memory} blocks.";
// An item's size as the library shows it: "125 blocks (12.5%)".
inline constexpr const char kShownSize[] = "{blocks} blocks ({percent})";
// Where an item was seen, as library show and the library window list it:
// "/home/me/backup.BLK song 3, file of 2026-12-29 18:04 UTC, added 2026-12-30 03:00 UTC".
inline constexpr const char kShownSource[] = "{path}, file of {filed}, added {added}";
inline constexpr const char kShownSourceSlot[] = "{path} {kind} {slot}, file of {filed}, added {added}";

// What a check of a bulk file finds in it, one finding a line: "record 3 (offset 1792): checksum
// 0x12 where the bytes give 0x13", "offset 16: song02 "Verse": the list counts 4 blocks, the
// file holds 3".
inline constexpr const char kMessageFindingInRecord[] = "record {record} (offset {offset}): {finding}";
inline constexpr const char kMessageFindingAtOffset[] = "offset {offset}: {finding}";
// "offset 1376: system blocks 1, 3 (2 times) of the LUMO8's 3 are in the file; a backup holds each of them once"
inline constexpr const char kMessageFindingSystemBlocks[] = "system blocks {blocks} of the LUMO8's 3 are in the file; a backup holds each of them once";
// One system block in that list: "3 (2 times)".
inline constexpr const char kMessageFindingSystemBlockTimes[] = "{block} ({times} times)";
// Between the items of a list: "1, 3".
inline constexpr const char kTextListSeparator[] = ", ";
inline constexpr const char kMessageFindingNoSystemBlocks[] = "none";
inline constexpr const char kMessageFindingNotADataBlock[] = "not a data block of a song, a user style or the system data (a message of {bytes} bytes beginning {head})";
// "the file ends inside this record: 100 of 208 bytes"
inline constexpr const char kMessageFindingFileEndsInRecord[] = "the file ends inside this record: {read} of {size} bytes";
inline constexpr const char kMessageFindingNoF0[] = "the record does not begin with F0 but {byte}";
inline constexpr const char kMessageFindingNoF7[] = "no F7 ends the message within the record";
// "the message is broken off by 0x90 at byte 12 before its F7"
inline constexpr const char kMessageFindingBrokenOff[] = "the message is broken off by {byte} at byte {at} before its F7";
inline constexpr const char kMessageFindingShortHeader[] = "the bulk dump is too short to hold its header";
// "the byte count 150 gives a message of 161 bytes, the record holds 208 bytes"
inline constexpr const char kMessageFindingByteCount[] = "the byte count {count} gives a message of {length} bytes, the record holds {held} bytes";
// "checksum 0x12 where the bytes give 0x13"
inline constexpr const char kMessageFindingChecksum[] = "checksum {found} where the bytes give {expected}";
// "a data block with the byte count 100 instead of 147"
inline constexpr const char kMessageFindingBlockByteCount[] = "a data block with the byte count {count} instead of {expected}";
// "a data block for song number 25, which the device does not have"
inline constexpr const char kMessageFindingNoSuchSong[] = "a data block for song number {number}, which the device does not have";
inline constexpr const char kMessageFindingNoSuchStyle[] = "a data block for style number {number}, which the device does not have";
// "the file holds 1000 bytes, too few for the lists and one record"
inline constexpr const char kMessageFindingFileHolds[] = "the file holds {bytes} bytes, too few for the lists and one record";
// "song02: the list counts 4 blocks, the file holds 3", "record 9 (offset 3040): a damaged block of song02"
inline constexpr const char kMessageFindingListCounts[] = "{item}: the list counts {listed} blocks, the file holds {held}";
inline constexpr const char kMessageFindingNamedListCounts[] = "{item} \"{name}\": the list counts {listed} blocks, the file holds {held}";
inline constexpr const char kMessageFindingDamagedBlock[] = "a damaged block of {item}";

// The summary of lumodesk-cli verify, one line a song or style, then the whole file's
// ("song04  VERSE       14 blocks  complete", "3 records, 3 system blocks: clean"). The names
// and numbers come padded to their columns.
inline constexpr const char kNoticeVerifyItemComplete[] = "{item}  {name}  {blocks} blocks  complete";
inline constexpr const char kNoticeVerifyItemShort[] = "{item}  {name}  {held} of {listed} blocks";
inline constexpr const char kNoticeVerifyClean[] = "{records} records, {system} system blocks: clean";
inline constexpr const char kNoticeVerifyFindings[] = "{records} records, {system} system blocks: {count} findings";

// What lumodesk-cli diff prints, one line a song or style that differs: "added    song03  VERSE
// 14 blocks", "changed  ptrn02  A  3 blocks -> B  4 blocks (from block 2)", then the counts.
inline constexpr const char kNoticeDiffSide[] = "{name} {blocks} blocks";
inline constexpr const char kNoticeDiffAdded[] = "added    {item}  {side}";
inline constexpr const char kNoticeDiffRemoved[] = "removed  {item}  {side}";
inline constexpr const char kNoticeDiffSame[] = "same     {item}  {side}";
inline constexpr const char kNoticeDiffChanged[] = "changed  {item}  {from} -> {to}";
inline constexpr const char kNoticeDiffChangedFrom[] = "changed  {item}  {from} -> {to} (from block {block})";
inline constexpr const char kNoticeDiffSystemBlocks[] = "changed  system blocks";
inline constexpr const char kNoticeDiffOtherRecords[] = "records that are no data blocks: {a} in A, {b} in B";
inline constexpr const char kNoticeDiffSameData[] = "same data";
inline constexpr const char kNoticeDiffCounts[] = "{added} added, {removed} removed, {changed} changed, {same} same";

// What reading a send back from the device finds: "verified", "block 3 differs", "the device
// holds 4 blocks, 5 were sent".
inline constexpr const char kNoticeVerified[] = "verified";
inline constexpr const char kMessageReadBackDiffers[] = "block {block} differs";
inline constexpr const char kMessageReadBackDeviceHolds[] = "the device holds {held} blocks, {sent} were sent";
inline constexpr const char kMessageReadBackOtherData[] = "the LUMO8 holds other data than the file:";
inline constexpr const char kMessageReadBackFailed[] = "could not read the LUMO8 back, so the send is not verified";

// What an import left out of a MIDI file, one line a kind with its count: "1 stray real-time byte
// skipped at offset 23", "3 note-ons without a note-off", "the name "Long Name" cut to 8 characters".
inline constexpr PluralText kNoticeLossStrayByte{"{count} stray real-time byte skipped", "{count} stray real-time bytes skipped", "count"};
inline constexpr PluralText kNoticeLossBadDataByte{"{count} channel message with a data byte of 0x80 or more skipped", "{count} channel messages with a data byte of 0x80 or more skipped", "count"};
inline constexpr PluralText kNoticeLossLongNumber{"{count} event with a variable-length number of over 4 bytes skipped", "{count} events with a variable-length number of over 4 bytes skipped", "count"};
inline constexpr PluralText kNoticeLossUnreadable{"{count} track skipped from an event that cannot be read", "{count} tracks skipped from an event that cannot be read", "count"};
inline constexpr PluralText kNoticeLossCutShort{"{count} track cut short where the file ends", "{count} tracks cut short where the file ends", "count"};
inline constexpr PluralText kNoticeLossNoNoteOff{"{count} note-on without a note-off", "{count} note-ons without a note-off", "count"};
inline constexpr PluralText kNoticeLossNotStored{"{count} event of a kind the device does not store", "{count} events of kinds the device does not store", "count"};
inline constexpr PluralText kNoticeLossFirstTrackChannel{"{count} channel event of the first track", "{count} channel events of the first track", "count"};
inline constexpr PluralText kNoticeLossTrackBeyond{"{count} track beyond the seventeenth", "{count} tracks beyond the seventeenth", "count"};
inline constexpr PluralText kNoticeLossEventOfTrackBeyond{"{count} event of tracks beyond the seventeenth", "{count} events of tracks beyond the seventeenth", "count"};
inline constexpr PluralText kNoticeLossTempoClamped{"{count} tempo value clamped", "{count} tempo values clamped", "count"};
inline constexpr PluralText kNoticeLossMeterDropped{"{count} time signature dropped", "{count} time signatures dropped", "count"};
inline constexpr PluralText kNoticeLossCutByStatus{"{count} channel message cut short by a status byte skipped", "{count} channel messages cut short by a status byte skipped", "count"};
inline constexpr PluralText kNoticeLossResync{"{count} stretch of unreadable bytes skipped up to the next readable events", "{count} stretches of unreadable bytes skipped up to the next readable events", "count"};
inline constexpr PluralText kNoticeLossTrackMissing{"{count} track chunk the header announces not found in the file", "{count} track chunks the header announces not found in the file", "count"};
inline constexpr PluralText kNoticeLossSysExCut{"{count} System Exclusive event cut at an F7 inside it", "{count} System Exclusive events cut at an F7 inside them", "count"};
inline constexpr PluralText kNoticeLossSysExDropped{"{count} System Exclusive event with a byte of 0x80 or more inside it left out", "{count} System Exclusive events with a byte of 0x80 or more inside them left out", "count"};
inline constexpr PluralText kNoticeLossEscape{"{count} F7 escape event left out", "{count} F7 escape events left out", "count"};
inline constexpr PluralText kNoticeLossFormatZero{"{count} event of the later track chunks of a format 0 file left out", "{count} events of the later track chunks of a format 0 file left out", "count"};
// Flaws of the file that cost the song nothing, printed with the losses: "1 event read with
// running status continued after a meta event at offset 40".
inline constexpr PluralText kNoticeFlawDamagedNoteOff{"{count} note-off with a damaged velocity still ending its note", "{count} note-offs with a damaged velocity still ending their notes", "count"};
inline constexpr PluralText kNoticeFlawRunningAfterMeta{"{count} event read with running status continued after a meta event", "{count} events read with running status continued after a meta event", "count"};
inline constexpr PluralText kNoticeFlawRunningAfterSysEx{"{count} event read with running status continued after a System Exclusive event", "{count} events read with running status continued after a System Exclusive event", "count"};
inline constexpr PluralText kNoticeFlawHeaderLength{"{count} header length field larger than the header read as 6", "{count} header length fields larger than the header read as 6", "count"};
// " at offset 23", " at offsets 1, 2, 3 and 4 more"
inline constexpr const char kNoticeLossAtOffset[] = "{loss} at offset {offset}";
inline constexpr const char kNoticeLossAtOffsetAndMore[] = "{loss} at offset {offset} and {more} more";
inline constexpr const char kNoticeLossAtOffsetsAndMore[] = "{loss} at offsets {offsets} and {more} more";
inline constexpr const char kNoticeLossAtOffsets[] = "{loss} at offsets {offsets}";
inline constexpr const char kNoticeLossNameCut[] = "the name \"{name}\" cut to 8 characters";
inline constexpr const char kNoticeLossNone[] = "nothing left out";

// What the library's commands did: "3 new, 2 already in the library", "removed item 7".
inline constexpr const char kNoticeNewItems[] = "{new} new, {old} already in the library";
inline constexpr const char kNoticeRemoved[] = "removed {item}";
// library list and library check: "... added 2026-12-30 03:00 UTC; damaged: block 14 of 14: ..."
inline constexpr const char kNoticeItemDamaged[] = "{line}; damaged: {damage}";
inline constexpr PluralText kNoticeDamagedItem{"{count} damaged item", "{count} damaged items", "count"};
inline constexpr PluralText kNoticeDamagedItemCheckRemoves{"{count} damaged item; library check --yes removes them", "{count} damaged items; library check --yes removes them", "count"};
  // "s" after it for more than one
inline constexpr const char kNoticeNoDamagedItems[] = "no damaged items";

// The command line's usage errors, after "lumodesk-cli: ".
inline constexpr const char kMessageKqHeaderOnlyForSmf[] = "--kq-header: only a MIDI file has the voice data header";
// "--song 3: give N=ID"
inline constexpr const char kMessageGiveNumberAndId[] = "{option}: give N=ID";
inline constexpr const char kMessageBuildNeedsItems[] = "build: give at least one --song or --style";
// "--to: 0 is out of range; songs are numbered 1-20", "ID: 0 is out of range; item ids start at 1",
// "N: 0x10 is not a number in decimal digits"
inline constexpr const char kMessageNumberOutOfRange[] = "{option}: {typed} is out of range; {range}";
inline constexpr const char kMessageSongNumbersAre[] = "songs are numbered {low}-{high}";
inline constexpr const char kMessageStyleNumbersAre[] = "user styles are numbered {low}-{high}";
inline constexpr const char kMessageItemIdsStartAt[] = "item ids start at {low}";
inline constexpr const char kMessageNotADecimalNumber[] = "{option}: {typed} is not a number in decimal digits";
// "FILE.BLK: backups/ names a folder, not a file: give the backup a file name, such as backups/lumo8.BLK"
inline constexpr const char kMessageNamesAFolder[] = "{file} names a folder, not a file: give the backup a file name, such as {folder}lumo8.BLK";
inline constexpr const char kMessageToNeedsItem[] = "--to needs --song or --pattern";
inline constexpr const char kMessageVerifyNoStyle[] =
    "--verify: the LUMO8 sends back songs and all of its memory, not one user style";
inline constexpr const char kMessageSetupNeedsPorts[] =
    "setup needs --in NAME and --out NAME, or --port NAME (see `lumodesk-cli ports`)";
// "a port name cannot hold a line break: "NAME""
inline constexpr const char kMessagePortNameLineBreak[] = "a port name cannot hold a line break: \"{name}\"";
// "a command is required: ports, setup, ...", "unknown command 'x'; the commands are ports, ..."
inline constexpr const char kMessageCommandRequired[] = "a command is required: {commands}";
inline constexpr const char kMessageUnknownCommand[] = "unknown command '{command}'; the commands are {commands}";
// The option parser's own usage errors, said again in the catalogue's words (the parser
// writes them in English): "--to is required", "The following argument was not expected: x".
inline constexpr const char kMessageOptionRequired[] = "{option} is required";
inline constexpr PluralText kMessageArgumentsNotExpected{"The following argument was not expected: {arguments}",
                                                         "The following arguments were not expected: {arguments}", "count"};
inline constexpr const char kMessageExpectedExactly[] = "Expected exactly {count} arguments to {option}, got {received}";
inline constexpr const char kMessageExpectedAtLeast[] = "Expected at least {count} arguments to {option}, got {received}";
inline constexpr const char kMessageOptionRequires[] = "{option} requires {other}";
inline constexpr const char kMessageOptionExcludes[] = "{option} excludes {other}";
inline constexpr const char kMessageValueNotAllowed[] = "The value {value} is not an allowed value for {option}";
inline constexpr const char kMessageValueNotConverted[] = "Could not convert: {option} = {value}";
// "see 'lumodesk-cli send --help'"
inline constexpr const char kMessageSeeHelp[] = "see '{command} --help'";

// Window and dialog captions, and the labels painted or placed in them.
inline constexpr const char kCaptionProgram[] = "LUMO DATA DESK";
inline constexpr const char kCaptionAbout[] = "About Lumo Data Desk";
// The licence line of the About box, under the picture's own texts.
inline constexpr const char kNoticeLicence[] = "Free software under the GNU GPL, version 3 or later";
inline constexpr const char kCaptionHelp[] = "LUMO DATA DESK Help";
inline constexpr const char kCaptionHelpNavigation[] = "Navigation";
inline constexpr const char kCaptionBulkSong[] = "LUMO BULK SONG";
inline constexpr const char kCaptionBulkPattern[] = "LUMO BULK PATTERN";
inline constexpr const char kCaptionBulkAll[] = "LUMO8 BULK ALL";
inline constexpr const char kCaptionControlPanel[] = "LUMO8 Control";
inline constexpr const char kCaptionSongSelect[] = "SONG SELECT";
inline constexpr const char kCaptionPortSetup[] = "MIDI Port Setup";
inline constexpr const char kCaptionMidiInPort[] = "MIDI IN Port";
inline constexpr const char kCaptionMidiOutPort[] = "MIDI OUT Port";
inline constexpr const char kCaptionLibrary[] = "Library";
inline constexpr const char kCaptionLibrarySearch[] = "Search names and files";
inline constexpr const char kCaptionColumnName[] = "Name";
inline constexpr const char kCaptionColumnKind[] = "Kind";
inline constexpr const char kCaptionColumnSize[] = "Size";
inline constexpr const char kCaptionColumnSources[] = "Sources";
inline constexpr const char kCaptionExport[] = "Export";
inline constexpr const char kCaptionSourcesOfItem[] = "Seen in";
// The columns of the chosen item's sources.
inline constexpr const char kCaptionColumnFile[] = "File";
inline constexpr const char kCaptionColumnSlot[] = "As";
inline constexpr const char kCaptionColumnFileTime[] = "File of";
inline constexpr const char kCaptionColumnAdded[] = "Added";
inline constexpr const char kCaptionColumnFolder[] = "Folder";
// Where the library window has no piano roll to show, and why.
inline constexpr const char kHintChooseSong[] = "Choose a song to see its piano roll.";
inline constexpr const char kHintStyleHasNoNotes[] = "A user style holds no notes; only songs have a piano roll.";
inline constexpr const char kHintSongNotDecoded[] = "This song could not be decoded, so it has no piano roll.";
// "This song is damaged (block 14 of 14: the block ends after 100 of 158 bytes), so it has no piano roll."
inline constexpr const char kHintSongDamaged[] = "This song is damaged ({damage}), so it has no piano roll.";
// "Song 3", the piano roll's window.
inline constexpr const char kCaptionSong[] = "Song {number}";
inline constexpr const char kCaptionBulkData[] = "LUMO bulk data";
inline constexpr const char kCaptionKqHeader[] = "KQ voice data header";
// "LUMO8 Free Memory 12.5%", "File Size 1.0%"
inline constexpr const char kCaptionFreeMemory[] = "LUMO8 Free Memory {percent}%";
inline constexpr const char kCaptionFileSize[] = "File Size {percent}%";
// The piano roll's title and legend: "VERSE  120.0 bpm  8 bars  0:16", "Part 2  Program 49".
inline constexpr const char kCaptionSongTitle[] = "{name}  {tempo} bpm  {bars} bars  {time}";
inline constexpr const char kCaptionPart[] = "Part {part}";
inline constexpr const char kCaptionPartProgram[] = "Part {part}  Program {program}";
inline constexpr const char kCaptionPartDrums[] = "Part {part}  Drums";
// The piano roll's name for the lane of the drum notes.
inline constexpr const char kCaptionDrums[] = "Drums";
// The file choosers' filters: what the chooser shows, then the pattern it lists.
inline constexpr const char kCaptionBulkFileFilter[] = "Bulk Files (*.blk)|*.BLK|";
inline constexpr const char kCaptionSmfFilter[] = "MIDI Files (*.mid)|*.mid|";
inline constexpr const char kCaptionSmfOpenFilter[] = "MIDI Files (*.mid)|*.mid||";

// The questions and notices of the transfers and of the dialogs that ask before one.
inline constexpr const char kQuestionReadyToReceive[] =
    "Ready for data transfer. Click \"Start\" to receive the bulk data.";
inline constexpr const char kQuestionReadyToSend[] = "Ready for data transfer. Click \"Start\" to send the bulk data.";
inline constexpr const char kQuestionReadyToSendSmf[] =
    "Ready for data transfer. Click \"Start\" to send the SMF data.";
// The dialog that warns before a whole file is sent.
inline constexpr const char kQuestionReplaceAllDataShowList[] = "All data stored in LUMO8 will be replaced and erased after sending the LUMO bulk data. Show list?";
inline constexpr const char kQuestionRemoveLibraryItem[] = "Remove this item and its sources from the library?";
inline constexpr const char kNoticeWillSendBulkData[] = "Will send the LUMO bulk data to LUMO8.";
inline constexpr const char kNoticeWillConvertToSmf[] = "Will convert to SMF.";
inline constexpr const char kNoticeConfirmingConnection[] = "Now confirming the connection...";
inline constexpr const char kNoticeSendingBulkData[] = "Now sending the bulk data...";
inline constexpr const char kNoticeReceivingBulkData[] = "Now receiving the bulk data...";
inline constexpr const char kNoticeConverting[] = "Now converting...";
// The command line's progress bars: "sending   [###   ] 12/40  1 min 05 s left".
inline constexpr const char kNoticeSending[] = "sending  ";
inline constexpr const char kNoticeReceiving[] = "receiving";
inline constexpr const char kNoticeSecondsLeft[] = "{seconds} s left";
inline constexpr const char kNoticeMinutesLeft[] = "{minutes} min {seconds} s left";

// Button labels, radio buttons among them.
inline constexpr const char kButtonOk[] = "OK";
inline constexpr const char kButtonCancel[] = "Cancel";
inline constexpr const char kButtonStart[] = "Start";
inline constexpr const char kButtonExit[] = "Exit";
inline constexpr const char kButtonClose[] = "Close";
inline constexpr const char kButtonSendFile[] = "Send...";
inline constexpr const char kButtonReturn[] = "Return";
inline constexpr const char kButtonReturnFromList[] = "Return...";
inline constexpr const char kButtonDontShow[] = "Don't show";
inline constexpr const char kButtonShowList[] = "Show list";
inline constexpr const char kButtonPreview[] = "Preview";
inline constexpr const char kButtonConvert[] = "Convert...";
inline constexpr const char kButtonFileSelect[] = "File select...";
inline constexpr const char kButtonLumoControl[] = "LUMO Control";
// One entry into the chosen one ("Send ->"), a whole song into the device ("Send >>").
inline constexpr const char kButtonSendEntry[] = "Send ->";
inline constexpr const char kButtonSendOn[] = "Send >>";
inline constexpr const char kButtonRefresh[] = "&Refresh";
inline constexpr const char kButtonDetect[] = "&Detect";
inline constexpr const char kButtonYes[] = "&Yes";
inline constexpr const char kButtonNo[] = "&No";
inline constexpr const char kButtonSongs[] = "SONG";
inline constexpr const char kButtonUserStyles[] = "USER STYLE";
inline constexpr const char kButtonSongClear[] = "SONG CLEAR";
inline constexpr const char kButtonUserStyleClear[] = "USER STYLE CLEAR";
inline constexpr const char kButtonAllSongClear[] = "ALL SONG CLEAR";
inline constexpr const char kButtonAllUserStyleClear[] = "ALL USER STYLE CLEAR";
inline constexpr const char kButtonSendToLumo8[] = "Send to LUMO8...";
inline constexpr const char kButtonExport[] = "Export...";
inline constexpr const char kButtonRemove[] = "Remove";
inline constexpr const char kButtonSendAllData[] = "ALL(All data in the LUMO bulk file)";
inline constexpr const char kButtonSendOneSong[] = "One Song";
inline constexpr const char kButtonSendOnePattern[] = "One Pattern";
inline constexpr const char kButtonAddKqHeader[] = "Add to SMF.";
inline constexpr const char kButtonNoKqHeader[] = "Don't add to SMF.";

// The main window's menus and the manual window's tool bar.
inline constexpr const char kMenuFile[] = "&File";
inline constexpr const char kMenuExit[] = "E&xit";
inline constexpr const char kMenuOpen[] = "&Open...";
inline constexpr const char kMenuOpenRecent[] = "Open &Recent";
// File > Open's chooser: the two kinds of file the program opens.
inline constexpr const char kCaptionOpenFilter[] = "Bulk and MIDI Files (*.blk *.mid *.midi)";
// "X is neither a bulk file (.BLK) nor a MIDI file (.MID)."
inline constexpr const char kMessageNotAFileToOpen[] = "{file} is neither a bulk file (.BLK) nor a MIDI file (.MID).";
inline constexpr const char kMenuConvert[] = "&Convert";
inline constexpr const char kMenuSaveLumoData[] = "&Save LUMO Data";
inline constexpr const char kMenuSendLumoData[] = "Se&nd LUMO Data";
inline constexpr const char kMenuConvertToSmf[] = "Con&vert to SMF";
inline constexpr const char kMenuSendSmf[] = "Send S&MF";
inline constexpr const char kMenuLumoControl[] = "LUMO &Control";
inline constexpr const char kMenuLibrary[] = "&Library...";
inline constexpr const char kMenuAddSavedBackups[] = "Add Saved &Backups to Library";
inline constexpr const char kMenuSetup[] = "&Setup";
inline constexpr const char kMenuDeviceSetup[] = "&Device Setup";
inline constexpr const char kMenuHelp[] = "&Help";
inline constexpr const char kMenuContents[] = "&Contents";
inline constexpr const char kMenuHowToUseHelp[] = "How to &Use Help";
inline constexpr const char kMenuAbout[] = "&About Lumo Data Desk";
// What each button of the main window does, as its tooltip and its Shift+F1 text.
inline constexpr const char kTipSaveLumoData[] = "Save LUMO Data: everything in the LUMO8 into a bulk file (.BLK).";
inline constexpr const char kTipSendLumoData[] =
    "Send LUMO Data: a bulk file, or one song or user style of it, to the LUMO8.";
inline constexpr const char kTipConvertToSmf[] =
    "Convert to SMF: one song of the LUMO8 into a Standard MIDI File (.MID).";
inline constexpr const char kTipSendSmf[] = "Send SMF: a Standard MIDI File into a song of the LUMO8.";
inline constexpr const char kTipLumoControl[] =
    "LUMO Control: the songs and user styles in the LUMO8, and clearing one or all of them.";
inline constexpr const char kMenuFind[] = "Find:";
inline constexpr const char kMenuBack[] = "&Back";
inline constexpr const char kMenuForward[] = "&Forward";
inline constexpr const char kMenuHome[] = "&Home";
