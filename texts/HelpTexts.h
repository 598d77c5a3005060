/*
 * Supplies the wording of lumodesk-cli's help as compile-time character arrays, grouped by
 * command; there is no function, no state and no order of calls to keep. The arrays are inline, so
 * many sources can include them and the program still holds one definition of each. None of the
 * texts has a named placeholder, so none needs values filled in by Format(). Limits such as 20
 * songs, 64 user styles and 1000 blocks are typed into the sentences, so a changed limit must be
 * carried into each of them by hand.
 */
#pragma once
// The command line's help: what each command and option does, as --help shows it. Shown through
// Tr() like every text of MessageTexts.h, and extracted with them for the translators.

// lumodesk-cli blk2smf
inline constexpr const char kHelpBlk2smf[] =
    "Convert one song of a bulk file into a Standard MIDI File (format 0, 480 ticks a quarter)";
// The same sentence stands in kHelpListFileBlk, kHelpPreviewFileBlk, kHelpSendFileBlk and
// kHelpVerifyFileBlk; reword all five together, or the commands describe one kind of file
// differently.
inline constexpr const char kHelpBlk2smfFileBlk[] =
    "A bulk file saved from the LUMO8";
// Numbers count from 1, so 0 is out of range. kMessageSongNumbersAre gets its bounds as values
// while this text has them typed in, so the two must be kept in agreement.
inline constexpr const char kHelpBlk2smfN[] =
    "The song number, 1-20, as the lists number them";
// Two promises in one sentence: without --yes an existing file stays, and with --yes it still
// stays when the conversion fails. Code that emptied the target before the conversion had
// succeeded would break the second one.
inline constexpr const char kHelpBlk2smfOutMid[] =
    "The MIDI file to write; an existing one is replaced only with --yes, and only on success";
inline constexpr const char kHelpBlk2smfKqHeader[] =
    "Begin the file with the KQ voice data header that sets up the tone generator";
// lumodesk-cli clear
inline constexpr const char kHelpClear[] =
    "LUMO Control: clear one or all songs or user styles of the LUMO8";
inline constexpr const char kHelpClearSong[] =
    "SONG CLEAR: clear song N (1-20)";
inline constexpr const char kHelpClearSongN[] =
    "The song number, 1-20";
inline constexpr const char kHelpClearStyle[] =
    "USER STYLE CLEAR: clear user style N (1-64)";
inline constexpr const char kHelpClearStyleN[] =
    "The user style number, 1-64";
// Only the two ALL texts mention a question; the texts for clearing one song or one style promise
// none, so a script may rely on --yes being needed just here.
inline constexpr const char kHelpClearAllSongs[] =
    "ALL SONG CLEAR: clear every song (asks unless --yes)";
inline constexpr const char kHelpClearAllStyles[] =
    "ALL USER STYLE CLEAR: clear every user style (asks unless --yes)";
// lumodesk-cli convert
inline constexpr const char kHelpConvert[] =
    "Convert to SMF: receive song N (1-20) from the LUMO8 and write it as a Standard MIDI File";
inline constexpr const char kHelpConvertN[] =
    "The song number, 1-20";
// Promises less than kHelpBlk2smfOutMid: it says nothing of the old file surviving a failed run.
inline constexpr const char kHelpConvertOutMid[] =
    "The MIDI file to write; an existing one is replaced only with --yes";
inline constexpr const char kHelpConvertKqHeader[] =
    "Add the KQ voice data header that sets up the tone generator to the file";
// lumodesk-cli detect
inline constexpr const char kHelpDetect[] =
    "Find the MIDI IN and OUT ports a LUMO8 answers on (Identity Request on every port); --yes stores them as "
    "Device Setup does";
// lumodesk-cli diff
inline constexpr const char kHelpDiff[] =
    "Compare two bulk files: each song and user style added, removed, changed or the same, with names and sizes "
    "in blocks; exit code 0 when both hold the same data, 1 when they differ (--json for scripts)";
// The order of the two files gives the result its sense: a song found only in the second file is
// "added", one found only in the first is "removed". Swapping the arguments swaps the two words.
inline constexpr const char kHelpDiffABlk[] =
    "The older bulk file";
inline constexpr const char kHelpDiffBBlk[] =
    "The newer bulk file";
// lumodesk-cli library
inline constexpr const char kHelpLibraryAdd[] =
    "Add backups (every song and user style in them) and MIDI files (encoded as smf2blk does); prints what was "
    "new and what was already there";
inline constexpr const char kHelpLibraryAddFile[] =
    "Bulk files (*.BLK) and Standard MIDI Files";
// The lines printed are the kNoticeLoss texts, for example "3 note-ons without a note-off", or
// kNoticeLossNone when nothing was lost.
inline constexpr const char kHelpLibraryAddReport[] =
    "For MIDI files, also print what the song could not take over, counted by kind";
inline constexpr const char kHelpLibraryList[] =
    "One line per item: id, kind, name, size, how many sources and the newest of them";
// The kinds are spelled as kKindWordSong and kKindWordStyle have them, "song" and "style".
inline constexpr const char kHelpLibraryListKind[] =
    "Only songs or only styles";
inline constexpr const char kHelpLibraryListSearch[] =
    "Only items whose name or a source's path holds this text (any case)";
inline constexpr const char kHelpLibraryShow[] =
    "The item and every source it was seen in";
inline constexpr const char kHelpLibraryShowId[] =
    "The item's id, as library list shows it";
inline constexpr const char kHelpLibraryExport[] =
    "A song as a Standard MIDI File (OUT.MID), or any item as song or style 1 of a bulk file (OUT.BLK)";
inline constexpr const char kHelpLibraryExportId[] =
    "The item's id";
inline constexpr const char kHelpLibraryExportOut[] =
    "OUT.MID or OUT.BLK (by its extension); an existing file is replaced only with --yes, and only on success";
// Has a meaning only with OUT.MID; kMessageKqHeaderOnlyForSmf is the usage error for the other
// case.
inline constexpr const char kHelpLibraryExportKqHeader[] =
    "Begin the MIDI file with the KQ voice data header that sets up the tone generator";
inline constexpr const char kHelpLibraryBuild[] =
    "A whole LUMO8 memory made of library items, as a bulk file that send can send back";
inline constexpr const char kHelpLibraryBuildOutBlk[] =
    "The bulk file to write; an existing one is replaced only with --yes, and only on success";
// The slot comes first and the item second: 4=7 puts item 7 into song 4, while 7=4 puts item 4
// into song 7. A slot named twice is answered with kMessageSongGivenTwice.
inline constexpr const char kHelpLibraryBuildSong[] =
    "N=ID: song N (1-20) of the memory is item ID";
inline constexpr const char kHelpLibraryBuildStyle[] =
    "N=ID: user style N (1-64) of the memory is item ID";
// Library items are songs and styles only, so the LUMO8's 3 system blocks can come from nowhere
// but a backup.
inline constexpr const char kHelpLibraryBuildSystemFrom[] =
    "A backup whose system blocks the memory takes over (without it, the file holds none)";
// The limit holds for the sum of all items, not for each one: items that take 1200 blocks together
// are 200 over, which kMessageItemsTake reports.
inline constexpr const char kHelpLibraryBuildFooter[] =
    "The songs and styles must fit the LUMO8's memory of 1000 blocks.";
inline constexpr const char kHelpLibrarySend[] =
    "Send one song or user style of the library into a slot of the LUMO8, as send --song/--pattern does";
inline constexpr const char kHelpLibrarySendId[] =
    "The item's id";
// The range that applies follows from the kind of the item: 30 is a valid slot for a style but not
// for a song.
inline constexpr const char kHelpLibrarySendTo[] =
    "The song (1-20) or user style (1-64) of the LUMO8 to send it into";
// Without a terminal there is nobody to answer the question, so a script has to give --yes.
inline constexpr const char kHelpLibraryRemove[] =
    "Remove an item and its sources from the library (asks on a terminal; without one, needs --yes)";
inline constexpr const char kHelpLibraryRemoveId[] =
    "The item's id";
// The pieces are joined with nothing between them, so the space that ends the first one is needed;
// without it the help would read "thereis one". kNoticeDamagedItemCheckRemoves names this command
// with --yes, so a renamed command changes both texts.
inline constexpr const char kHelpLibraryCheck[] =
    "Every item whose blocks are damaged (taken in by an older version), one line each; exit code 1 when there "
    "is one. With --yes they are removed";
// Songs only: a user style holds no notes to draw and is answered with
// kMessageStyleHasNoPianoRoll.
inline constexpr const char kHelpLibraryPreview[] =
    "A song's piano roll as a PNG picture";
inline constexpr const char kHelpLibraryPreviewId[] =
    "The song's id";
inline constexpr const char kHelpLibraryPreviewOutPng[] =
    "The picture to write; an existing one is replaced only with --yes";
// The text of the library command itself, placed after those of its subcommands. It gives the
// search order for the library file: the environment variable first, then the path in the home
// folder.
inline constexpr const char kHelpLibrary[] =
    "The song and style library: every song and user style of the backups and MIDI files added to it, once each "
    "($LUMODESK_LIBRARY, else ~/.local/share/lumodesk/library.sqlite)";
// lumodesk-cli list
inline constexpr const char kHelpList[] =
    "Print the 20 songs and 64 patterns of a bulk file with their sizes, then the free memory they leave "
    "(--json for scripts)";
inline constexpr const char kHelpListFileBlk[] =
    "A bulk file saved from the LUMO8";
// lumodesk-cli ports
inline constexpr const char kHelpPorts[] =
    "List the MIDI IN and OUT ports by number and product name; * marks the ports chosen in Device Setup";
// lumodesk-cli preview
inline constexpr const char kHelpPreview[] =
    "Draw one song of a bulk file as a piano roll into a PNG picture";
inline constexpr const char kHelpPreviewFileBlk[] =
    "A bulk file saved from the LUMO8";
inline constexpr const char kHelpPreviewN[] =
    "The song number, 1-20";
inline constexpr const char kHelpPreviewOutPng[] =
    "The picture to write; an existing one is replaced only with --yes, and only on success";
// lumodesk-cli save
inline constexpr const char kHelpSave[] =
    "Save LUMO Data: receive everything the LUMO8 holds and store it as a bulk file (*.BLK)";
inline constexpr const char kHelpSaveFileBlk[] =
    "The bulk file to write; an existing one is replaced only with --yes";
// Saving adds to the library unless this is given. The two steps stand apart: when the library
// cannot take the items, kMessageBackupKept says that the backup stays.
inline constexpr const char kHelpSaveNoLibrary[] =
    "Do not add the backup's songs and styles to the library";
// lumodesk-cli send
inline constexpr const char kHelpSend[] =
    "Send LUMO Data: send a bulk file to the LUMO8, replacing all its data (asks unless --yes), or one song or "
    "user style of it into a chosen slot (asks unless --yes when the slot holds data); then reads the LUMO8's "
    "lists to check that everything arrived";
inline constexpr const char kHelpSendFileBlk[] =
    "A bulk file saved from the LUMO8";
inline constexpr const char kHelpSendSong[] =
    "Send only this song of the file (1-20)";
// The option is --pattern here but --style in library build, though both mean a user style;
// kMessageToNeedsItem and kMessageBuildNeedsItems use the same two names.
inline constexpr const char kHelpSendPattern[] =
    "Send only this user style of the file (1-64)";
// With --song 3 and no --to, the song lands in song 3. Sending a whole file has no slot to choose,
// so --to without --song or --pattern is refused with kMessageToNeedsItem.
inline constexpr const char kHelpSendTo[] =
    "The slot of the LUMO8 to send it into: 1-20 for songs, 1-64 for user styles (default: the same number)";
// Not for --pattern: the LUMO8 sends back songs or its whole memory, not one user style, and
// kMessageVerifyNoStyle says so. "Twice more" makes three tries in all, as in the "try 2 of 3"
// notes. The quoted words must stay the same as kNoticeVerified and the beginning of
// kMessageReadBackFailed.
inline constexpr const char kHelpSendVerify[] =
    "After the send, read back what the LUMO8 holds: with --song, the song's blocks compared with those sent "
    "(\"verified\" or the first block that differs); for a whole file, its memory saved to a temporary file "
    "and compared as diff does. A read-back that lost a block is asked for twice more; one that never came "
    "whole ends \"could not read the LUMO8 back\". Exit code 1 when they differ or the read-back failed";
// Turns off the check that kHelpSend describes. With the check, a song sent as 81 blocks but
// listed with 80 is sent once more; with this option the lists are not read and such a loss is not
// looked for there.
inline constexpr const char kHelpSendNoConfirm[] =
    "Do not read the LUMO8's lists after the send to check that every song and user style sent arrived whole "
    "(one that did not is sent once more)";
// lumodesk-cli send-smf
inline constexpr const char kHelpSendSmf[] =
    "Send SMF: convert a Standard MIDI File into the LUMO8's song data and send it into song N (1-20), if it "
    "fits into the free memory";
inline constexpr const char kHelpSendSmfInMid[] =
    "A Standard MIDI File, format 0 or 1";
inline constexpr const char kHelpSendSmfN[] =
    "The song number, 1-20";
inline constexpr const char kHelpSendSmfReport[] =
    "Also print what the song could not take over from the file, counted by kind; what is sent stays the same";
// The comparison is with the blocks made from the MIDI file, not with the file itself, so events
// the conversion left out do not count as a difference.
inline constexpr const char kHelpSendSmfVerify[] =
    "After the send, ask the LUMO8 for the song and compare its blocks with those sent: prints \"verified\" "
    "or the first block that differs (exit code 1)";
// lumodesk-cli setup
inline constexpr const char kHelpSetup[] =
    "Device Setup: choose the MIDI IN and OUT ports (--in NAME --out NAME, or --port NAME for both) and store "
    "them for every later run";
// lumodesk-cli smf2blk
inline constexpr const char kHelpSmf2blk[] =
    "Convert a Standard MIDI File (format 0 or 1) into a bulk file holding it as one song, ready for Send LUMO "
    "Data (One Song)";
inline constexpr const char kHelpSmf2blkInMid[] =
    "The MIDI file to convert";
// Only chooses the list entry in the new file; the file holds this one song whatever the number.
inline constexpr const char kHelpSmf2blkN[] =
    "The song number, 1-20, the bulk file lists it under";
inline constexpr const char kHelpSmf2blkOutBlk[] =
    "The bulk file to write; an existing one is replaced only with --yes, and only on success";
inline constexpr const char kHelpSmf2blkReport[] =
    "Also print what the song could not take over from the file, counted by kind";
// 1000 blocks of 128 bytes are 128000 bytes of song data. The quoted sentences repeat
// kMessageCannotOpenFile, kNoDataToBeConverted and kFileSizeTooLarge word for word, so a change
// there belongs here too. The line break inside the text sets the exit codes on a line of their
// own.
inline constexpr const char kHelpSmf2blkFooter[] =
    "The song's size in blocks of 128 bytes must fit the LUMO8's memory of 1000 blocks.\nExit codes: 0 the "
    "bulk file was written; 1 the program said why not (\"Can't open the file.\", \"No data to be "
    "converted.\", \"File size is too large.\"); 2 a usage error.";
// lumodesk-cli status
inline constexpr const char kHelpStatus[] =
    "LUMO Control: show the LUMO8's free memory and its song and user style lists (--json for scripts)";
// lumodesk-cli verify
inline constexpr const char kHelpVerify[] =
    "Check a bulk file without the device: every record framed F0...F7, bulk dump headers, byte counts and "
    "checksums, and whether each song and user style holds the blocks its list entry counts. Prints one line "
    "per finding (record number, file offset), a summary per song and style; exit code 1 on any finding (--json "
    "for scripts)";
inline constexpr const char kHelpVerifyFileBlk[] =
    "A bulk file saved from the LUMO8";
// lumodesk-cli
inline constexpr const char kHelpProgram[] =
    "LUMO DATA DESK on the command line: back up, restore and convert the songs and user styles of a LUMO8 "
    "sequencer.";
inline constexpr const char kHelpVersion[] =
    "Print the version and exit";
inline constexpr const char kHelpQuiet[] =
    "Print no completion notices or progress";
// One name for both directions; kHelpIn and kHelpOut serve interfaces whose two ports are named
// differently. The choice is not stored, which is what setup is for.
inline constexpr const char kHelpPort[] =
    "The MIDI IN and OUT ports by product name, for this run";
inline constexpr const char kHelpIn[] =
    "The MIDI IN port by product name, for this run";
inline constexpr const char kHelpOut[] =
    "The MIDI OUT port by product name, for this run";
// Covers both replaced files and erased device data. Where a confirmation is missing,
// kMessageNotConfirmed points to this option by name.
inline constexpr const char kHelpYes[] =
    "Confirm steps that replace or erase data without asking";
inline constexpr const char kHelpJson[] =
    "Machine-readable output of the listing commands";

// What the help of every command has around the texts above: the headings, the help option,
// the marks after an option.
inline constexpr const char kHelpHelp[] = "Print this help message and exit";
// The labels are bare words; a colon or bracket around them has to come from the code that prints
// them, so translators see only the word.
inline constexpr const char kHelpLabelUsage[] = "Usage";
inline constexpr const char kHelpLabelOptions[] = "OPTIONS";
inline constexpr const char kHelpLabelSubcommand[] = "SUBCOMMAND";
inline constexpr const char kHelpLabelSubcommands[] = "SUBCOMMANDS";
inline constexpr const char kHelpLabelPositionals[] = "Positionals";
// A mark beside an option that must be given; leaving such an option out leads to
// kMessageOptionRequired.
inline constexpr const char kHelpLabelRequired[] = "REQUIRED";
// Marks options that cannot be given together, the rule behind kMessageOptionExcludes.
inline constexpr const char kHelpLabelExcludes[] = "Excludes";
// Marks an option that is valid only along with another, the rule behind kMessageOptionRequires.
inline constexpr const char kHelpLabelNeeds[] = "Needs";
// Differs from kHelpLabelOptions only in its capitals, but is a text of its own; merging the two
// would change how one of them is shown.
inline constexpr const char kHelpGroupOptions[] = "Options";
inline constexpr const char kHelpGroupSubcommands[] = "Subcommands";
