// The texts quillmark-cli prints.
#pragma once

#include "core/version.h"

namespace quillmark {

// Adjacent literals join into one string with no separator, so each line carries its own \n, the
// last one included. The piece ending in "(the profile " runs straight into "new\n". The row range
// "0 to 13" and the option list are plain text here and do not follow any other part of the
// program by themselves.
inline constexpr const char* kCliUsage =
    "usage: quillmark-cli [--registry FILE | --image DIR --profile WHO] [--user] [--any-system]\n"
    "                     [--json] COMMAND\n"
    "commands:\n"
    "  list            the tweaks: index, caption, information text and name, tab-separated\n"
    "  status          read every tweak's state from the registry and print the rows\n"
    "  apply ROWS      tick exactly ROWS, write them to the registry, read every row back and\n"
    "                  print the rows\n"
    "  defaults        remove every tweak and write the system defaults, read back, print\n"
    "  plan ROWS       change nothing; print what \"apply ROWS\" would change, one line each,\n"
    "  plan defaults   or what \"defaults\" would, then the rows as they would read afterwards\n"
    "  backup FILE     write a registry script that puts back what the tweaks own as it is now\n"
    "  import FILE     write a registry script into the registry as the registry editor imports\n"
    "                  it: keys and values made or changed, [-KEY] and \"name\"=- removed; into a\n"
    "                  snapshot or an installation whole or not at all\n"
    "  plan import FILE  change nothing; print what \"import FILE\" would change\n"
    "  script ROWS FILE  write a registry script that does on any machine what \"apply ROWS\"\n"
    "                  does; it reads no registry\n"
    "  export FILE     write the restore file, a registry script that writes the system defaults\n"
    "                  whatever the registry held before\n"
    "  system          what the system check sees, and whether it passes; with --registry,\n"
    "                  of a simulated 32-bit Windows 7 whose registry is the snapshot; with\n"
    "                  --image, of the installation as its registry describes it\n"
    "  profiles        with --image: the installation's accounts and its default profile, each\n"
    "                  with its SID, its folder and whether NTUSER.DAT and UsrClass.dat are there\n"
    "ROWS: \"none\", \"all\", or a comma-separated list of row indexes (0 to 13), ranges of\n"
    "them (\"0-3\") and the rows' names from list (\"copy-to,uac\").\n"
    "options:\n"
    "  --registry FILE work on a registry snapshot file instead of the live registry: a registry\n"
    "                  script (\"Windows Registry Editor Version 5.00\") in 8-bit text, or as the\n"
    "                  registry editor writes it; a missing file is an empty registry. The file\n"
    "                  is held against other quillmark-cli commands while one runs, and replaced\n"
    "                  whole, in its own encoding, when the command changed the registry (never\n"
    "                  after plan or backup, which change nothing)\n"
    "  --image DIR     work on an offline Windows installation: DIR is the root of its volume,\n"
    "                  the folder that holds Windows and Users, mounted read-write. Its hives are\n"
    "                  held while the command runs and, when it changed them, all replaced whole\n"
    "                  or none; a hibernated Windows is never written\n"
    "  --profile WHO   with --image: whose hives stand for HKEY_CURRENT_USER and the user's part\n"
    "                  of HKEY_CLASSES_ROOT: a profile's name or SID, \"default\" (the profile "
    "new\n"
    "                  accounts are made from) or \"all\" (every profile in turn, then default)\n"
    "  --user          with --registry: act as a user without administrator rights\n"
    "  --any-system    work on the live registry of any system, not only on the Windows 7 and\n"
    "                  Vista Ultimate the program itself runs on\n"
    "  --json          list, status, apply, defaults, profiles: print JSON instead of the rows\n"
    "  --backup FILE   with apply or defaults: write the backup first; if it cannot be written,\n"
    "                  nothing is changed\n"
    "  --part machine  with script: only the HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT lines\n"
    "  --part user     with script: only the HKEY_CURRENT_USER lines\n"
    "  -h, --help      print this text\n"
    "  --version       print the version\n"
    "Rows print as \"INDEX [x] CAPTION\" (ticked) or \"INDEX [ ] CAPTION\". A plan prints\n"
    "\"+ [KEY]\" and \"- [KEY]\" for keys made and removed, \"+ [KEY] NAME=DATA\",\n"
    "\"~ [KEY] NAME=DATA (was DATA)\" and \"- [KEY] NAME (was DATA)\" for values. Exit codes:\n"
    "0 done, 1 failed (the message follows \"error: \"; the rows then print as the command left\n"
    "the check boxes, not read back), 2 bad usage.\n";

// Built by joining literals, so QUILLMARK_VERSION must expand to a string literal; the one space
// at the end of the first literal separates the program name from the version.
inline constexpr const char* kCliVersion = "quillmark-cli " QUILLMARK_VERSION;

// After a failure, before the rows, and the line after them.
inline constexpr const char* kCliNotReadBack =
    "not read back: the command stopped at its failure; the check boxes as the window shows them "
    "now:";
// Ends at the program's name so that it reads as the start of a command line, with the options and
// the command that show the registry's state written after it.
inline constexpr const char* kCliStatusPointer = "what the registry holds now: quillmark-cli";

// Both prefixes end in a space, and the message is written straight after them on the same line.
inline constexpr const char* kCliErrorPrefix = "error: ";
inline constexpr const char* kCliWarningPrefix = "warning: ";

// An offline installation's output: before a profile's part, after the part of a profile the
// command did not reach, where a folder is not on the volume, and how the changes are undone.
inline constexpr const char* kCliProfileHeading = "profile ";
// Printed in place of a profile's rows when an earlier profile's part failed. The image command
// then exits with 1 and, with --json, passes this text as that profile's error.
inline constexpr const char* kCliNotRun =
    "not run: the command stopped at the failure of a profile before this one";
// Followed by the profile's path as Windows names it, when its folder is not found on the mounted
// volume.
inline constexpr const char* kCliNotOnVolume = "not on this volume: ";
// Followed by the earlier profile whose hives this one shares; its rows are not printed again, and
// JSON output leaves such a profile out.
inline constexpr const char* kCliSameHives = "the same hives as those of the profile ";
// Written after "FILE: " when a backup file name is a file the installation holds; the command
// then returns before the registry is changed.
inline constexpr const char* kCliBackupOverHive =
    "one of the installation's hives: no backup is written over it, and nothing was changed";
// The undo line is this text followed, for each backup, by kCliImageOption, the directory,
// kCliProfileOption, the profile, " import " and the backup, with entries joined by "; ". For
// example, directory /mnt/w, profile x and backup b.reg give "To undo them, import the backup:
// quillmark-cli --image /mnt/w --profile x import b.reg".
inline constexpr const char* kCliWayBack = "To undo them, import the backup: ";
inline constexpr const char* kCliImageOption = "quillmark-cli --image ";
inline constexpr const char* kCliProfileOption = " --profile ";
// WayBack returns this instead when no backup was written, so the commit is always handed one
// sentence on how, or whether, the changes can be undone.
inline constexpr const char* kCliNoWayBack =
    "No backup was taken to undo them (--backup FILE takes one before anything changes).";

// After the failure of an import, whole or nothing, and of one that went line by line.
inline constexpr const char* kCliNothingImported = "; nothing was imported";
// Starts with "; " like the line above, so it reads as the tail of the failure message it is
// appended to.
inline constexpr const char* kCliImportStoppedThere = "; the lines before it were imported";

}  // namespace quillmark
