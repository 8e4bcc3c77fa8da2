// The main window's flows over headless controls: scripted dialog answers, then the memo, the
// status text, the rows, the restart flag and the registry's call log are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/full_disk_files.h"
#include "support/general_text.h"
#include "support/headless_shell.h"
#include "support/project_version.h"
#include "tweaks/restart_flag.h"
#include "tweaks/restore_file.h"

namespace quillmark::testing {
namespace {

using Lines = std::vector<std::string>;
using Operation = InstrumentedStore::Operation;

// The memo lines expected whenever the general text is showing.
const Lines& kGeneral = kGeneralTextLines;
// Each dialog string is an event line exactly as the headless shell records it, so a change to a
// message's text must be made here too.
const char* const kApplyDialog = "dialog confirmation [3]: Apply changes to system ?";
const char* const kDefaultsDialog =
    "dialog confirmation [3]: This will remove all tweaks, continue ?";
// The break in the reminder is "\n\r", in that order, and the expected string must match it byte
// for byte.
const std::string kReminderDialog =
    "dialog information [4]: it is recommended to restart your computer for some\n\rof the "
    "changes made by Quillmark to take effect";

// Each test calls Open itself, so a test can open the window more than once, or with its own
// registry lines and file layer.
class MainWindow : public ::testing::Test {
 protected:
  // Opens the window on a fresh Windows 7 plus extra, its files written through files, then
  // forgets what start-up did.
  void Open(const std::string& extra = "", FileApi* files = nullptr) {
    // extra is appended after the fresh Windows 7 script, so its sections add to the keys and
    // values that script sets, or override them.
    shell = std::make_unique<HeadlessShell>(std::string(kFreshWindows7) + extra);
    // The file layer is swapped in before identification and window creation, so every later file
    // write of the shell goes through it.
    if (files != nullptr) shell->files = files;
    shell->IdentifySystem();
    form = std::make_unique<TForm1>(shell->store, shell->CreateMainWindow(), shell->identification);
    shell->form = form.get();
    // restart_recommended lives outside the fixture. Setting it here before FormCreate means a
    // later check of 0 shows that start-up cleared it, not that an earlier test left it at 0.
    restart_recommended = 1;  // start-up must clear it
    form->FormCreate();
    // Start-up's dialogs, reads and writes are dropped, so each test's counts and event lists
    // cover only its own actions.
    shell->ForgetEvents();
    shell->store.ForgetCalls();
  }

  // Walks the whole call log and counts the calls of one operation, whatever their key or value
  // name.
  std::size_t Calls(Operation operation) const {
    std::size_t count = 0;
    for (const auto& logged : shell->store.CallLog())
      if (logged.call.operation == operation) ++count;
    return count;
  }
  // The registry's full text as a script. Tests compare it whole or search it for one value line.
  std::string Registry() const { return SaveSnapshot(shell->registry); }
  Lines Memo() const { return shell->memo.Lines(); }
  std::string Status() const { return shell->Text(); }

  std::unique_ptr<HeadlessShell> shell;
  std::unique_ptr<TForm1> form;
};

// Boxes gives one character per row, 14 in all: 'x' for ticked and '.' for not.
TEST_F(MainWindow, StartUpLeavesTheFlagClearTheGeneralTextAndTheRunningStatus) {
  Open();
  EXPECT_EQ(restart_recommended, 0);
  EXPECT_EQ(Memo(), kGeneral);
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
  EXPECT_EQ(shell->list.Boxes(), "..............");
}

// Open runs inside the loop, so each answer starts from a fresh window and registry.
TEST_F(MainWindow, ApplyNotConfirmedWritesNothingAndReadsNothing) {
  // No, and Escape or the close box, which both give 2.
  for (int answer : {kDialogNo, kDialogClosed}) {
    SCOPED_TRACE(answer);
    Open();
    // With rows 0 and 13 ticked, Boxes reads "x............x", and the declined apply must leave
    // exactly that.
    shell->list.SetChecked(0, true);
    shell->list.SetChecked(13, true);
    const std::string before = Registry();
    // The calls are forgotten after the ticks and the snapshot, so the zero below covers the click
    // alone.
    shell->store.ForgetCalls();
    shell->dialog_answer = answer;
    EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn1Click));
    EXPECT_EQ(shell->Events(), Lines{kApplyDialog});
    // Declining reads nothing as well as writing nothing, so the rows are not read back either.
    EXPECT_EQ(shell->store.CallCount(), 0u);
    EXPECT_EQ(Registry(), before);
    EXPECT_EQ(shell->list.Boxes(), "x............x");
    EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
    EXPECT_EQ(restart_recommended, 0);
  }
}

TEST_F(MainWindow, ApplyConfirmedWritesReadsBackAndReports) {
  Open();
  shell->list.SetChecked(3, true);   // menu delay
  shell->list.SetChecked(13, true);  // UAC off
  shell->dialog_answer = kDialogYes;
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn1Click));
  // Only a confirmed apply sets the flag, as the close-query cases below check.
  EXPECT_EQ(restart_recommended, 1);
  EXPECT_EQ(Status(), "Last Action: Apply changes to system");
  EXPECT_EQ(shell->list.Boxes(), "...x.........x");
  EXPECT_EQ(shell->FailureBoxes(), Lines{});
  // The registry took the selection, and the re-read ran after the writes: the last call that
  // reads a value is the UAC probe's.
  EXPECT_NE(Registry().find("\"MenuShowDelay\"=\"8\""), std::string::npos) << Registry();
  EXPECT_NE(Registry().find("\"EnableLUA\"=dword:00000000"), std::string::npos);
  const auto& log = shell->store.CallLog();
  // Searching from the end finds the last value read. Its name being EnableLUA ties it to the
  // read-back of row 13.
  auto last_read = std::find_if(log.rbegin(), log.rend(), [](const auto& logged) {
    return logged.call.operation == Operation::QueryValue;
  });
  ASSERT_NE(last_read, log.rend());
  EXPECT_EQ(last_read->call.value_name, "EnableLUA");
  auto last_write = std::find_if(log.rbegin(), log.rend(), [](const auto& logged) {
    return logged.call.operation == Operation::SetValue;
  });
  // Both iterators are reverse ones, so a positive distance means the last write lies earlier in
  // the log than the last read. For a log of write, write, read, read, last_read is 0 steps from
  // rbegin and last_write is 2, giving 2.
  EXPECT_GT(std::distance(last_read, last_write), 0) << "the reads come after the writes";
}

TEST_F(MainWindow, AFailedApplyKeepsTheUsersBoxesAndTheStatusAndReportsOnce) {
  Open();
  shell->list.SetChecked(3, true);
  shell->list.SetChecked(13, true);
  // Only the MenuShowDelay write fails, with kAccessDenied. Every other call goes through to the
  // registry.
  shell->store.FailWhen(
      [](const InstrumentedStore::Call& call) {
        return call.operation == Operation::SetValue && call.value_name == "MenuShowDelay";
      },
      kAccessDenied);
  shell->dialog_answer = kDialogYes;
  // Dispatch gives false when the handler ended in a failure.
  EXPECT_FALSE(form->Dispatch(&TForm1::sbtbtn1Click));
  EXPECT_EQ(shell->FailureBoxes(),
            (Lines{"cancel mouse capture", "error box \"" QUILLMARK_PROJECT_TITLE
                                           "\": Failed to set data for 'MenuShowDelay'"}));
  // The boxes keep the user's ticks, not a read-back, since the read-back never ran.
  EXPECT_EQ(shell->list.Boxes(), "...x.........x");
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
  // The flag was set by confirming even though the write then failed.
  EXPECT_EQ(restart_recommended, 1);
  // Row 13's EnableLUA write comes after the failing one, so its absence shows that the apply
  // stopped at the failure.
  EXPECT_EQ(Registry().find("\"EnableLUA\"=dword:00000000"), std::string::npos)
      << "nothing after the failing write ran";
}

TEST_F(MainWindow, RefreshViewReadsWhatChangedBehindTheProgramsBack) {
  Open();
  // With no row selected, the hover text of button 4 stays in the memo through the refresh.
  shell->list.Select(-1);
  form->sbtbtn4MouseEnter();
  // The script goes straight into shell->registry, not through the program, and MouseHoverTime 50
  // is what row 12 reads as ticked.
  ApplyRegistryScript(shell->registry,
                      "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n\"MouseHoverTime\"=\"50\"\n");
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn3Click));
  EXPECT_EQ(shell->list.Boxes(), "............x.");
  EXPECT_EQ(Status(), "Last Action: Refresh view");
  EXPECT_EQ(Memo(), Lines{"Click to read about Quillmark"}) << "no row selected: memo kept";
  EXPECT_EQ(shell->Events(), Lines{}) << "no confirmation";
}

TEST_F(MainWindow, AboutWaitsForTheBoxThenReports) {
  Open();
  std::string status_while_shown;
  // The callback runs while the about box is up. The status seen there proves the report is
  // written only after the box closes.
  shell->during_about = [&] { status_while_shown = Status(); };
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn4Click));
  EXPECT_EQ(shell->Events(), Lines{"about box shown"});
  EXPECT_EQ(status_while_shown, "Last Action: Quillmark is Running");
  EXPECT_EQ(Status(), "Last Action: Show about modal");
  EXPECT_EQ(shell->store.CallCount(), 0u);
}

// Each export test gets a fresh folder of its own, which is removed with everything in it at
// teardown.
class ExportFlow : public MainWindow {
 protected:
  void SetUp() override { folder = FreshTestFolder("quillmark-export-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(ExportFlow, CancelWritesNothing) {
  Open();
  // An empty save answer stands for the user cancelling the save dialog.
  shell->save_answer.reset();
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn5Click));
  EXPECT_EQ(shell->Events(), Lines{"save dialog \"Save Default Settings\" (registry file "
                                   "(*.reg)|*.reg, .reg) proposing RestoreFromTewaks"});
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
}

TEST_F(ExportFlow, WritesTheRestoreFileReportsAndProposesTheLastNameNextTime) {
  Open();
  const std::string path = (folder / "mine.reg").string();
  // An existing file is replaced without a question.
  { std::ofstream(path) << "old content that is longer than nothing"; }
  shell->save_answer = path;
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn5Click));
  EXPECT_EQ(Status(), "Last Action: Export default settings to reg file");
  const std::string written = ReadWholeFile(path);
  // The header check is 38 bytes long: the 36 characters of the header line plus "\r\n".
  EXPECT_EQ(written.size(), 1414u);
  EXPECT_EQ(written.substr(0, 38), "Windows Registry Editor Version 5.00\r\n");
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  EXPECT_EQ(shell->store.CallCount(), 0u) << "the export never reads the registry";

  // A second export, cancelled this time, shows that the dialog proposes the path chosen before in
  // place of the default name.
  shell->ForgetEvents();
  shell->save_answer.reset();
  form->Dispatch(&TForm1::sbtbtn5Click);
  ASSERT_EQ(shell->Events().size(), 1u);
  EXPECT_NE(shell->Events()[0].find("proposing " + path), std::string::npos);
}

TEST_F(ExportFlow, AnUnwritablePathIsReportedAndKeepsTheStatus) {
  Open();
  // The folder "missing" is never made, so the file cannot be created.
  shell->save_answer = (folder / "missing" / "RestoreFromTewaks.reg").string();
  EXPECT_FALSE(form->Dispatch(&TForm1::sbtbtn5Click));
  EXPECT_EQ(shell->FailureBoxes().back(),
            "error box \"" QUILLMARK_PROJECT_TITLE "\": Invalid filename.");
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
}

// A failed export leaves the user's earlier file whole, and nothing of its own beside it.
TEST_F(ExportFlow, AFailedExportLeavesTheEarlierFileWhole) {
  // The full-disk file layer is passed to Open, so the export's writes go through it and fail once
  // its limit is passed.
  FullDiskFiles full(200);  // the second block does not fit
  Open("", &full);
  const std::string path = (folder / "mine.reg").string();
  { std::ofstream(path, std::ios::binary) << "the user's own file"; }
  shell->save_answer = path;
  EXPECT_FALSE(form->Dispatch(&TForm1::sbtbtn5Click));
  EXPECT_EQ(shell->FailureBoxes().back(),
            "error box \"" QUILLMARK_PROJECT_TITLE "\": I/O error 112.");
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
  EXPECT_EQ(ReadWholeFile(path), "the user's own file");
  // Only the user's file is left in the folder. Nothing the failed export wrote stays beside it.
  EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"mine.reg"});
}

TEST_F(MainWindow, DefaultsNotConfirmedChangesNothing) {
  // MouseHoverTime 50 ticks row 12 at start-up. The declined defaults must leave it and the
  // registry as they were.
  Open("[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n\"MouseHoverTime\"=\"50\"\n");
  const std::string before = Registry();
  shell->store.ForgetCalls();
  // The apply button's hover text is in the memo, and a declined defaults keeps it.
  form->sbtbtn1MouseEnter();
  shell->dialog_answer = kDialogNo;
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn6Click));
  EXPECT_EQ(shell->Events(), Lines{kDefaultsDialog});
  EXPECT_EQ(shell->store.CallCount(), 0u);
  EXPECT_EQ(Registry(), before);
  EXPECT_EQ(Memo(), Lines{"Click to apply tweaks !"});
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
}

TEST_F(MainWindow, DefaultsConfirmedWritesReadsBackExplainsAndReports) {
  Open(
      "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n\"MouseHoverTime\"=\"50\"\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"MenuShowDelay\"=\"8\"\n");
  // The two extra values tick rows 3 and 12 at start-up.
  ASSERT_EQ(shell->list.Boxes(), "...x........x.");
  form->sbtbtn6MouseEnter();
  shell->dialog_answer = kDialogYes;
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn6Click));
  // After the defaults, the read-back clears every box, and the memo goes back to the general
  // text, not the hover text shown before.
  EXPECT_EQ(shell->list.Boxes(), "..............");
  EXPECT_EQ(Memo(), kGeneral);
  EXPECT_EQ(Status(), "Last Action: Restore default settings");
  EXPECT_EQ(restart_recommended, 0) << "Defaults does not touch the flag";
  // 400 is the default written back over the 50 the extra script set.
  EXPECT_NE(Registry().find("\"MouseHoverTime\"=\"400\""), std::string::npos);
}

TEST_F(MainWindow, AFailedDefaultsStopsBeforeTheReadBack) {
  // The second section removes the Policies Explorer key. With it gone, the defaults write of
  // NoLowDiskSpaceChecks fails, as the failure box shows.
  Open(
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"MenuShowDelay\"=\"8\"\n"
      "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer]\n");
  ASSERT_EQ(shell->list.Boxes(), "...x..........");
  form->sbtbtn6MouseEnter();
  shell->dialog_answer = kDialogYes;
  EXPECT_FALSE(form->Dispatch(&TForm1::sbtbtn6Click));
  EXPECT_EQ(shell->FailureBoxes().back(), "error box \"" QUILLMARK_PROJECT_TITLE
                                          "\": Failed to set data for 'NoLowDiskSpaceChecks'");
  // The boxes are still those of start-up, which shows that the read-back did not run after the
  // failure.
  EXPECT_EQ(shell->list.Boxes(), "...x..........") << "no read-back";
  // The memo keeps the defaults button's hover text, because the general text is shown only after
  // a successful defaults.
  EXPECT_EQ(Memo(), Lines{"Click to cancel all changes and tweaks and restore to system default "
                          "settings"});
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
  // Writes made before the failing one are not undone.
  EXPECT_NE(Registry().find("\"MenuShowDelay\"=\"400\""), std::string::npos)
      << "the writes before the failure stay";
}

TEST_F(MainWindow, EveryButtonShowsItsHoverTextAndLeavingShowsTheGeneralText) {
  Open();
  // enters, leaves and texts are read in parallel by button index, so their orders must match.
  const TForm1::Handler enters[] = {&TForm1::sbtbtn1MouseEnter, &TForm1::sbtbtn2MouseEnter,
                                    &TForm1::sbtbtn3MouseEnter, &TForm1::sbtbtn4MouseEnter,
                                    &TForm1::sbtbtn5MouseEnter, &TForm1::sbtbtn6MouseEnter};
  const TForm1::Handler leaves[] = {&TForm1::sbtbtn1MouseLeave, &TForm1::sbtbtn2MouseLeave,
                                    &TForm1::sbtbtn3MouseLeave, &TForm1::sbtbtn4MouseLeave,
                                    &TForm1::sbtbtn5MouseLeave, &TForm1::sbtbtn6MouseLeave};
  const char* const texts[] = {
      "Click to apply tweaks !",
      "Click to close program",
      "Click to refresh tweaks list",
      "Click to read about Quillmark",
      "Click to create a backup reg file, you can run this file directly to restore default "
      "values",
      "Click to cancel all changes and tweaks and restore to system default settings"};
  for (int button = 0; button < 6; ++button) {
    SCOPED_TRACE(button);
    // A row is selected again before each button, since leaving must show the general text even
    // then.
    shell->list.Select(4);  // a selected row does not keep the general text away
    form->Dispatch(enters[button]);
    EXPECT_EQ(Memo(), Lines{texts[button]});
    form->Dispatch(leaves[button]);
    EXPECT_EQ(Memo(), kGeneral);
  }
}

TEST_F(MainWindow, TheMemoShowsWhoeverWroteLast) {
  Open();
  // With no row selected a toggled box leaves the memo as it is.
  shell->list.Select(-1);
  // The hover text is set first so that its survival shows that the toggle wrote nothing.
  form->sbtbtn3MouseEnter();
  shell->list.SetChecked(7, true);
  EXPECT_EQ(Memo(), Lines{"Click to refresh tweaks list"});

  // With a row selected, a toggle of another row shows the selected row's text.
  shell->list.Select(4);
  const Lines selected_text = Memo();
  ASSERT_NE(selected_text, Lines{"Click to refresh tweaks list"});
  form->sbtbtn3MouseEnter();
  shell->list.SetChecked(9, true);
  EXPECT_EQ(Memo(), selected_text);

  // Leaving the window surface shows the general text though a row is selected; the row's text
  // only comes back with the next change report.
  form->FormMouseLeave();
  EXPECT_EQ(Memo(), kGeneral);
  shell->list.SetChecked(9, false);
  EXPECT_EQ(Memo(), selected_text);
}

TEST_F(MainWindow, TheCloseButtonAsksTheWindowToCloseAndNothingElse) {
  Open();
  EXPECT_TRUE(form->Dispatch(&TForm1::sbtbtn2Click));
  EXPECT_EQ(shell->Events(), Lines{"close request"});
  EXPECT_EQ(Status(), "Last Action: Quillmark is Running");
}

// What the window's closing asks the form; the real window's closing is in the Windows tests.
TEST_F(MainWindow, TheCloseQueryRemindsAfterAConfirmedApplyOnly) {
  // answers are queued before the click and consumed in order by the dialogs it raises. A null
  // before closes without any click first.
  struct Case {
    const char* name;
    std::vector<int> answers;  // to the dialogs before the close
    TForm1::Handler before;    // nullptr: close at once
    bool reminded;
  };
  const Case cases[] = {
      {"closed at once", {}, nullptr, false},
      {"apply declined", {kDialogNo}, &TForm1::sbtbtn1Click, false},
      {"apply confirmed", {kDialogYes}, &TForm1::sbtbtn1Click, true},
      {"defaults alone", {kDialogYes}, &TForm1::sbtbtn6Click, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    for (int answer : c.answers) shell->dialog_answers.push_back(answer);
    if (c.before) form->Dispatch(c.before);
    // The click's own dialogs are dropped, so only what the close query raised is compared.
    shell->ForgetEvents();
    form->FormCloseQuery();
    EXPECT_EQ(shell->Events(), c.reminded ? Lines{kReminderDialog} : Lines{});
  }
}

TEST_F(MainWindow, AFailedApplyStillRemindsAtCloseAndTheReminderShowsEachTime) {
  Open();
  // Every value write fails, yet confirming has already set the flag, so the reminder still comes.
  shell->store.FailWhen(
      [](const InstrumentedStore::Call& call) { return call.operation == Operation::SetValue; },
      kAccessDenied);
  shell->dialog_answer = kDialogYes;
  EXPECT_FALSE(form->Dispatch(&TForm1::sbtbtn1Click));
  shell->ForgetEvents();
  // Each query shows the reminder again. Showing it does not clear the flag.
  form->FormCloseQuery();  // Windows asking before the session ends
  form->FormCloseQuery();
  EXPECT_EQ(shell->Events(), (Lines{kReminderDialog, kReminderDialog}));
}

// The label placement is derived from each control's placement and the two numbers passed. It is
// checked here for the list and the memo.
TEST(MainWindowLayout, BoundLabelsSitOnTheirControls) {
  EXPECT_EQ(BoundLabelPlacement(kLv1Placement, 55, 13).left, 8);
  EXPECT_EQ(BoundLabelPlacement(kLv1Placement, 55, 13).top, 5);
  EXPECT_EQ(BoundLabelPlacement(kMmo1Placement, 60, 13).left, 8);
  EXPECT_EQ(BoundLabelPlacement(kMmo1Placement, 60, 13).top, 289);
}

}  // namespace
}  // namespace quillmark::testing
