// The main window and the about box on a 144 DPI screen: every size of the layouts, which are
// pixels at 96 DPI, half again as large. Run in a prefix of their own set to 144 DPI
// (high_dpi_run.sh); the expected places come from the layouts' numbers, scaled here.
#include <windows.h>
//
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/about_box_layout.h"
#include "app/main_window_layout.h"
#include "support/recording_failure_box.h"
#include "win32/about_box_window.h"
#include "win32/control_ids.h"
#include "win32/dialog_answering.h"
#include "win32/handles.h"
#include "win32/main_window.h"
#include "win32/test_windows.h"

namespace quillmark::win32 {
namespace {

// 144/96, rounded to the nearest pixel, halves up.
constexpr int At144Dpi(int pixels_at_96) { return (pixels_at_96 * 144 + 48) / 96; }

// One control's expected place at 96 DPI, given as left, top, width and height, with a name for
// the failure trace.
struct Expected {
  const char* name;
  int id;
  ControlPlacement at_96_dpi;
};

// The client area must be the layout's 96-DPI size, scaled.
void ExpectClientSize(HWND window, int width_at_96, int height_at_96) {
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, At144Dpi(width_at_96));
  EXPECT_EQ(client.bottom, At144Dpi(height_at_96));
}

// Left, top, width and height are each rounded separately. The right edge can therefore land one
// off At144Dpi(left + width): left 9 with width 281 gives 14 + 422 = 436, whereas At144Dpi(290) is
// 435.
void ExpectPlaced(HWND parent, const Expected& control) {
  SCOPED_TRACE(control.name);
  HWND window = GetDlgItem(parent, control.id);
  ASSERT_NE(window, nullptr);
  const RECT bounds = testing::ClientRectIn(window, GetParent(window));
  const ControlPlacement& at = control.at_96_dpi;
  // Worked example: a left of 9 becomes (1296 + 48) / 96 = 14, rounding 13.5 up.
  EXPECT_EQ(bounds.left, At144Dpi(at.left));
  EXPECT_EQ(bounds.top, At144Dpi(at.top));
  EXPECT_EQ(bounds.right - bounds.left, At144Dpi(at.width));
  EXPECT_EQ(bounds.bottom - bounds.top, At144Dpi(at.height));
}

// Every other test here assumes this screen density, so their failures mean little if this one
// fails.
TEST(HighDpi, TheScreenReports144Dpi) {
  const WindowDc screen(nullptr);
  ASSERT_NE(screen.get(), nullptr);
  EXPECT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), 144)
      << "run through high_dpi_run.sh, which sets the prefix's LogPixels to 144";
}

TEST(HighDpi, TheMainWindowAndItsControlsAreHalfAgainAsLarge) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  // The window holds a list view, so the common control classes are loaded before it is built.
  InitCommonControlsEx(&controls);
  // The class must be registered before the window is constructed.
  Win32MainWindow::RegisterWindowClass(instance);
  RecordingFailureBox box;
  Win32MainWindow window(instance, box);
  ExpectClientSize(window.Handle(), kMainClientWidth, kMainClientHeight);
  ExpectPlaced(window.Handle(), {"lv1", kIdLv1, kLv1Placement});
  ExpectPlaced(window.Handle(), {"mmo1", kIdMmo1, kMmo1Placement});
  // Button ids follow on from kIdSbtbtn1 in the order of kMainButtons.
  for (int index = 0; index < static_cast<int>(kMainButtons.size()); ++index)
    ExpectPlaced(window.Handle(),
                 {kMainButtons[index].caption, kIdSbtbtn1 + index, kMainButtons[index].placement});
  // Building the window must not report any failure.
  EXPECT_TRUE(box.Events().empty());
}

TEST(HighDpi, TheAboutBoxAndItsControlsAreHalfAgainAsLarge) {
  RecordingFailureBox box;
  // Built without an owner and without a shell opener; only its layout is looked at.
  Win32AboutBox about(GetModuleHandleA(nullptr), nullptr, box);
  ExpectClientSize(about.Handle(), kAboutClientWidth, kAboutClientHeight);
  ExpectPlaced(about.Handle(), {"Panel1", kIdPanel1, kPanel1Placement});
  ExpectPlaced(about.Handle(), {"sBitBtn1", kIdSBitBtn1, kSBitBtn1Placement});
  HWND panel = GetDlgItem(about.Handle(), kIdPanel1);
  // These controls are the panel's children, so they are looked up and measured in the panel.
  for (const Expected& inside : {Expected{"ShadowLabel1", kIdShadowLabel1, kShadowLabel1Placement},
                                 Expected{"Copyright", kIdCopyright, kCopyrightPlacement},
                                 Expected{"sLabel1", kIdSLabel1, kSLabel1Placement},
                                 Expected{"Comments", kIdComments, kCommentsPlacement},
                                 Expected{"Image1", kIdImage1, kImage1Placement}})
    ExpectPlaced(panel, inside);
  EXPECT_TRUE(box.Events().empty());
}

}  // namespace
}  // namespace quillmark::win32
