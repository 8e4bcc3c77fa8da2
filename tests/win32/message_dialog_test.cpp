// The message dialog in both its forms, shown for real and answered from a second thread.
#include "win32/message_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "win32/classic_message_box.h"
#include "win32/control_ids.h"
#include "win32/dialog_answering.h"
#include "win32/test_windows.h"

namespace quillmark::win32 {
namespace {

using testing::ChildrenOfClass;
using testing::ClientRectIn;
using testing::DialogAnswerer;
using testing::WindowClass;
using testing::WindowText;

enum class Answer { Yes, No, Ok, Escape, Enter, CloseBox };

// Maps each kind to the title the dialog must carry, which is also the title the answerer looks
// for. Confirmation breaks out of the switch to reach "Confirm", so any kind not named above gets
// that title too.
const char* TitleOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Error:
      return "Error";
    case DialogKind::Information:
      return "Information";
    case DialogKind::Confirmation:
      break;
  }
  return "Confirm";
}

// One button as the user sees it: its control id and its caption, compared member by member
// through the defaulted equality.
struct ShownButton {
  int id;
  std::string caption;
  bool operator==(const ShownButton&) const = default;
};

// Builds the buttons in the fixed order Yes, No, OK, whatever order the bits were combined in,
// with the standard ids IDYES 6, IDNO 7 and IDOK 1. For example kButtonYes | kButtonOk gives {6,
// "&Yes"} then {1, "OK"}.
std::vector<ShownButton> ExpectedButtons(unsigned buttons) {
  std::vector<ShownButton> expected;
  if (buttons & kButtonYes) expected.push_back({6, "&Yes"});
  if (buttons & kButtonNo) expected.push_back({7, "&No"});
  if (buttons & kButtonOk) expected.push_back({1, "OK"});
  return expected;
}

// Hidden buttons are dropped, and the rest are sorted by their left edge in the dialog's client
// coordinates. The result is then in on-screen order and can be compared directly with
// ExpectedButtons.
std::vector<HWND> ButtonsLeftToRight(HWND dialog) {
  std::vector<HWND> buttons = ChildrenOfClass(dialog, "Button");
  std::erase_if(buttons, [](HWND button) { return !IsWindowVisible(button); });
  std::sort(buttons.begin(), buttons.end(), [dialog](HWND a, HWND b) {
    return ClientRectIn(a, dialog).left < ClientRectIn(b, dialog).left;
  });
  return buttons;
}

// A snapshot taken inside the answerer's callback while the dialog is still up. After the dialog
// closes, the owner's enabled state and the child windows are gone or changed.
struct DialogShown {
  std::string title;
  std::string window_class;
  std::vector<ShownButton> buttons;
  std::vector<std::string> static_texts;
  HWND owner = nullptr;
  bool owner_enabled = true;
};

DialogShown ObserveDialog(HWND dialog) {
  DialogShown shown;
  shown.title = WindowText(dialog);
  shown.window_class = WindowClass(dialog);
  for (HWND button : ButtonsLeftToRight(dialog)) {
    shown.buttons.push_back({GetDlgCtrlID(button), WindowText(button)});
  }
  // Statics without text are skipped, so only wording the user can read is compared.
  for (HWND label : ChildrenOfClass(dialog, "Static")) {
    if (std::string text = WindowText(label); !text.empty()) shown.static_texts.push_back(text);
  }
  shown.owner = GetWindow(dialog, GW_OWNER);
  // Without an owner this stays false rather than querying a null window.
  shown.owner_enabled = shown.owner && IsWindowEnabled(shown.owner);
  return shown;
}

// Runs on the answering thread. Keys go through PressKey aimed at the GUI thread, the close box
// through a posted WM_SYSCOMMAND, and button answers fall through to a click. Posting keeps this
// thread from blocking on the dialog's modal loop.
void Give(Answer answer, DialogForm form, HWND dialog, DWORD gui_thread) {
  int button = 0;
  switch (answer) {
    case Answer::Yes:
      button = 6;
      break;
    case Answer::No:
      button = 7;
      break;
    case Answer::Ok:
      button = 1;
      break;
    case Answer::Escape:
      testing::PressKey(gui_thread, dialog, VK_ESCAPE);
      return;
    case Answer::Enter:
      testing::PressKey(gui_thread, dialog, VK_RETURN);
      return;
    case Answer::CloseBox:
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
  }
  // A task dialog clicks its button through TDM_CLICK_BUTTON sent to the dialog itself, while the
  // classic box needs BM_CLICK on the button child that carries that id.
  if (form == DialogForm::TaskDialog) {
    PostMessageA(dialog, TDM_CLICK_BUTTON, static_cast<WPARAM>(button), 0);
  } else {
    PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  }
}

// One scenario and its two expected results, because the forms differ on Escape. For example
// ConfirmEscape expects 7 from the classic box and 2 from the task dialog.
struct AnswerCase {
  const char* name;
  DialogKind kind;
  unsigned buttons;
  Answer answer;
  int classic_result;
  int task_dialog_result;
};

// The task dialog is cancelled by Escape; the classic box presses No, else OK.
const AnswerCase kAnswerCases[] = {
    {"ConfirmYes", DialogKind::Confirmation, kButtonYes | kButtonNo, Answer::Yes, 6, 6},
    {"ConfirmNo", DialogKind::Confirmation, kButtonYes | kButtonNo, Answer::No, 7, 7},
    {"ConfirmEscape", DialogKind::Confirmation, kButtonYes | kButtonNo, Answer::Escape, 7, 2},
    {"ConfirmEnter", DialogKind::Confirmation, kButtonYes | kButtonNo, Answer::Enter, 6, 6},
    {"ConfirmCloseBox", DialogKind::Confirmation, kButtonYes | kButtonNo, Answer::CloseBox, 2, 2},
    {"InformationOk", DialogKind::Information, kButtonOk, Answer::Ok, 1, 1},
    {"InformationEscape", DialogKind::Information, kButtonOk, Answer::Escape, 1, 2},
    {"InformationEnter", DialogKind::Information, kButtonOk, Answer::Enter, 1, 1},
    {"ErrorCloseBox", DialogKind::Error, kButtonOk, Answer::CloseBox, 2, 2},
    {"ErrorEnter", DialogKind::Error, kButtonOk, Answer::Enter, 1, 1},
    {"ThreeButtonsEnter", DialogKind::Confirmation, kButtonYes | kButtonNo | kButtonOk,
     Answer::Enter, 1, 1},
    {"ThreeButtonsEscape", DialogKind::Confirmation, kButtonYes | kButtonNo | kButtonOk,
     Answer::Escape, 7, 2},
    {"ThreeButtonsNo", DialogKind::Confirmation, kButtonYes | kButtonNo | kButtonOk, Answer::No, 7,
     7},
    {"YesOkEscape", DialogKind::Information, kButtonYes | kButtonOk, Answer::Escape, 1, 2},
    {"YesOkYes", DialogKind::Error, kButtonYes | kButtonOk, Answer::Yes, 6, 6},
};

// Gives the prefix of each generated test name, so that names read like "TaskDialog_ConfirmYes".
const char* FormName(DialogForm form) {
  return form == DialogForm::TaskDialog ? "TaskDialog" : "Classic";
}

class MessageDialogAnswerTest
    : public ::testing::TestWithParam<std::tuple<DialogForm, AnswerCase>> {};

// Show blocks on the GUI thread until the callback, run by the answerer once a window with the
// expected title appears, has observed and answered it. Finish then reports whether that happened.
TEST_P(MessageDialogAnswerTest, ShowsTitleAndButtonsAndReturnsTheAnswer) {
  const auto& [form, answer_case] = GetParam();
  // Clears messages left over from an earlier test, so they cannot reach this dialog's modal loop.
  testing::PumpPendingMessages();
  UniqueWindow application = testing::CreateHiddenWindow();
  ASSERT_TRUE(application);
  Win32MessageDialog dialog(application.get(), form);
  // Taken here on the thread that will run Show, because the callback runs elsewhere and PressKey
  // needs the GUI thread.
  const DWORD gui_thread = GetCurrentThreadId();
  const std::string text = std::string("Question for ") + answer_case.name;

  DialogShown shown;
  DialogAnswerer answerer(TitleOf(answer_case.kind), nullptr, [&](HWND window) {
    shown = ObserveDialog(window);
    Give(answer_case.answer, form, window, gui_thread);
  });
  const int result = dialog.Show(answer_case.kind, text, answer_case.buttons);
  ASSERT_TRUE(answerer.Finish());

  // Picks the result column for the form under test.
  EXPECT_EQ(result, form == DialogForm::TaskDialog ? answer_case.task_dialog_result
                                                   : answer_case.classic_result);
  EXPECT_EQ(shown.title, TitleOf(answer_case.kind));
  EXPECT_EQ(shown.buttons, ExpectedButtons(answer_case.buttons));
  // The text is the only text besides the buttons: no heading above it.
  EXPECT_EQ(shown.static_texts, std::vector<std::string>{text});
  // Without an active window the hidden application window owns the dialog.
  EXPECT_EQ(shown.owner, application.get());
  // The window class is checked only for the classic form, the one whose class this test pins
  // down.
  if (form == DialogForm::Classic) {
    EXPECT_EQ(shown.window_class, kClassicDialogClass);
  }
}

// Every form is paired with every case, which gives 2 × 15 = 30 tests.
INSTANTIATE_TEST_SUITE_P(BothForms, MessageDialogAnswerTest,
                         ::testing::Combine(::testing::Values(DialogForm::TaskDialog,
                                                              DialogForm::Classic),
                                            ::testing::ValuesIn(kAnswerCases)),
                         [](const auto& info) {
                           return std::string(FormName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

class MessageDialogOwnerTest : public ::testing::TestWithParam<DialogForm> {};

// The dialog takes the active window as its owner rather than the hidden application window. It
// disables that owner while up and hands activation back afterwards.
TEST_P(MessageDialogOwnerTest, ActiveWindowOwnsTheDialogAndIsDisabledWhileItIsUp) {
  const DialogForm form = GetParam();
  testing::PumpPendingMessages();
  UniqueWindow application = testing::CreateHiddenWindow();
  UniqueWindow main_window = testing::CreateActiveWindow("Owner window");
  HWND owner = main_window.get();
  // Activation arrives through messages, so the test waits for it. Showing too early would make
  // the hidden application window the owner.
  ASSERT_TRUE(testing::PumpUntil([owner] { return GetActiveWindow() == owner; }));
  Win32MessageDialog dialog(application.get(), form);

  DialogShown shown;
  DialogAnswerer answerer("Information", nullptr, [&](HWND window) {
    shown = ObserveDialog(window);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  // The close box gives kDialogClosed in both forms.
  EXPECT_EQ(dialog.Show(DialogKind::Information, "Owned", kButtonOk), kDialogClosed);
  ASSERT_TRUE(answerer.Finish());

  EXPECT_EQ(shown.owner, main_window.get());
  // Read while the dialog was up: the owner was disabled then.
  EXPECT_FALSE(shown.owner_enabled);
  // Checked after Show returns: the owner is enabled again.
  EXPECT_TRUE(IsWindowEnabled(main_window.get()));
  // Activation also comes back through messages, so the test pumps until it does or gives up. The
  // window that holds it is printed on failure.
  EXPECT_TRUE(testing::PumpUntil([owner] { return GetActiveWindow() == owner; }))
      << "active: " << GetActiveWindow();
}

INSTANTIATE_TEST_SUITE_P(BothForms, MessageDialogOwnerTest,
                         ::testing::Values(DialogForm::TaskDialog, DialogForm::Classic),
                         [](const auto& info) { return std::string(FormName(info.param)); });

// What the system offers, read from the system itself: the version of the common controls this
// program gets, whether they export the task dialog, and whether a visual style is on.
struct PlatformFacts {
  // Stays 0 when DllGetVersion is missing or fails.
  DWORD common_controls_major = 0;  // as DllGetVersion reports it
  std::string common_controls_path;
  // True only when comctl32 exports TaskDialogIndirect.
  bool task_dialog_exported = false;
  // True only when uxtheme loads and IsThemeActive returns true.
  bool theme_active = false;

  // Version 6 comes from its side-by-side assembly; Wine's copy there reports 5.81 all the same.
  bool CommonControls6() const {
    // The path is lowered first so the folder search ignores case. A reported major of 6 or more
    // is enough; otherwise the path must lie in the side-by-side store, inside the common-controls
    // 6 assembly folder.
    std::string folder = common_controls_path;
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return common_controls_major >= 6 ||
           (folder.find("\\winsxs\\") != std::string::npos &&
            folder.find("_microsoft.windows.common-controls_6595b64144ccf1df_6.") !=
                std::string::npos);
  }
};

// Through the one function type that converts to any other without a warning.
template <typename Function>
Function Entry(HMODULE module, const char* name) {
  // A null result from GetProcAddress stays null through both casts, so every caller tests the
  // pointer before calling it.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Each library is loaded, queried and freed in turn. A library that fails to load leaves its facts
// at their defaults.
PlatformFacts ReadPlatformFacts() {
  PlatformFacts facts;
  if (HMODULE controls = LoadLibraryA("comctl32.dll")) {
    DLLVERSIONINFO version{};
    // DllGetVersion reads cbSize to know which structure it was given, so it is set before the
    // call.
    version.cbSize = sizeof version;
    const auto get_version = Entry<DLLGETVERSIONPROC>(controls, "DllGetVersion");
    if (get_version && SUCCEEDED(get_version(&version))) {
      facts.common_controls_major = version.dwMajorVersion;
    }
    facts.task_dialog_exported = GetProcAddress(controls, "TaskDialogIndirect") != nullptr;
    char path[MAX_PATH] = {};
    // The path is read before FreeLibrary, while the handle still names a loaded module.
    GetModuleFileNameA(controls, path, MAX_PATH);
    facts.common_controls_path = path;
    FreeLibrary(controls);
  }
  if (HMODULE themes = LoadLibraryA("uxtheme.dll")) {
    using IsThemeActiveProc = BOOL(WINAPI*)();
    const auto is_theme_active = Entry<IsThemeActiveProc>(themes, "IsThemeActive");
    // The && stops the call when the function is missing.
    facts.theme_active = is_theme_active && is_theme_active();
    FreeLibrary(themes);
  }
  return facts;
}

// Builds the dialog without a form, so it picks one itself, and checks that it chose the task
// dialog exactly when comctl32 exports it and a theme is active.
TEST(MessageDialogFormTest, AutomaticFormIsTheTaskDialogExactlyWhereTheSystemHasOne) {
  const PlatformFacts facts = ReadPlatformFacts();
  // The manifest asks for version 6; anything older means the test program is built wrong.
  ASSERT_TRUE(facts.CommonControls6())
      << "the common controls 6 are not loaded: " << facts.common_controls_path << ", version "
      << facts.common_controls_major;
  const bool task_dialog_expected = facts.task_dialog_exported && facts.theme_active;
  testing::PumpPendingMessages();
  UniqueWindow application = testing::CreateHiddenWindow();
  Win32MessageDialog dialog(application.get());
  DialogShown shown;
  DialogAnswerer answerer("Error", nullptr, [&](HWND window) {
    shown = ObserveDialog(window);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  dialog.Show(DialogKind::Error, "Which form?", kButtonOk);
  ASSERT_TRUE(answerer.Finish());
  // The dialog must be classic exactly when no task dialog is expected. A mismatch prints the
  // facts behind the expectation.
  EXPECT_EQ(shown.window_class == kClassicDialogClass, !task_dialog_expected)
      << "shown as " << shown.window_class << "; common controls " << facts.common_controls_path
      << ", task dialog exported: " << facts.task_dialog_exported
      << ", theme active: " << facts.theme_active;
}

}  // namespace
}  // namespace quillmark::win32
