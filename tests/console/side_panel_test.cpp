// The side panel's operations: laid out for the room the device has, text
// cut at the panel's edge, nothing shown without room or once hidden.
#include "console/side_panel.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/program_state.h"
#include "support/scripted_keys.h"

namespace {

class SidePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    AttachConsoleDevice(&device);
  }
  void TearDown() override {
    AttachConsoleDevice(nullptr);
    ResetProgramState();
  }
  ScriptedKeys device;
};

TEST_F(SidePanelTest, LaidOutForTheDevicesRoomAndCutAtItsEdge) {
  device.SetPanelRoom({30, 25, true});
  OpenSidePanel(SidePanelRoomNow());
  ASSERT_TRUE(SidePanel.shown);
  EXPECT_EQ(SidePanel.columns, 30);
  EXPECT_EQ(SidePanel.rows, 25);
  WritePanelText(28, 2, 0x1F, U"\u2801ab\u28FF");  // two glyphs past the edge
  EXPECT_EQ(SidePanel.At(28, 2), (PanelCell{U'\u2801', 0x1F}));
  EXPECT_EQ(SidePanel.At(30, 2), (PanelCell{U'b', 0x1F}));
  EXPECT_EQ(SidePanel.At(1, 2), PanelCell{});
  WritePanelText(1, 26, 0x1F, U"below the last row");  // ignored
  WritePanelText(0, 1, 0x1F, U"left of the first column");
  EXPECT_EQ(SidePanel.At(1, 1), PanelCell{});
}

TEST_F(SidePanelTest, NothingShownWithoutRoomOrOnceHidden) {
  OpenSidePanel(SidePanelRoomNow());  // the device has no room
  EXPECT_FALSE(SidePanel.shown);
  WritePanelText(1, 1, 0x1F, U"x");
  EXPECT_TRUE(SidePanel.cells.empty());

  device.SetPanelRoom({40, 30, false});
  OpenSidePanel(SidePanelRoomNow());
  WritePanelText(1, 1, 0x1F, U"x");
  const auto before = SidePanel.writeCount;
  HideSidePanel();
  EXPECT_FALSE(SidePanel.shown);
  EXPECT_TRUE(SidePanel.cells.empty());
  EXPECT_GT(SidePanel.writeCount, before);  // a device sees the change and clears what it drew
}

}  // namespace
