/*
 * Keeps one shared grid of cells, stored row by row. Opening sizes and blanks it, writing fills
 * cells within that size, and hiding empties it. A registered layout procedure can be run again on
 * request.
 */
#include "console/side_panel.h"

#include <algorithm>

SidePanelRecord SidePanel;

namespace {
void (*panelLayout)() = nullptr;
}  // namespace

void ResetSidePanel() {
  SidePanel = SidePanelRecord{};
  panelLayout = nullptr;
}

void SetSidePanelLayout(void (*layout)()) {
  panelLayout = layout;
}

void LayOutSidePanelAgain() {
  if (panelLayout != nullptr) panelLayout();
}

void OpenSidePanel(const PanelRoom& room) {
  SidePanel.shown = room.columns > 0 && room.rows > 0;
  SidePanel.columns = SidePanel.shown ? std::min(room.columns, kMostPanelColumns) : 0;
  SidePanel.rows = SidePanel.shown ? std::min(room.rows, kMostPanelRows) : 0;
  SidePanel.cells.assign(
      static_cast<std::size_t>(SidePanel.columns) * static_cast<std::size_t>(SidePanel.rows),
      PanelCell{});
  ++SidePanel.writeCount;
}

void WritePanelText(int column, int row, std::uint8_t attribute, std::u32string_view text) {
  if (!SidePanel.shown || row < 1 || row > SidePanel.rows || column < 1) return;
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= SidePanel.columns;
       ++i) {
    // With 40 columns, column 3 of row 2 starts at cell (2 - 1) * 40 + 3 - 1 = 42.
    const auto index = static_cast<std::size_t>((row - 1) * SidePanel.columns + column - 1) + i;
    SidePanel.cells[index] = PanelCell{text[i], attribute};
  }
  ++SidePanel.writeCount;
}

void HideSidePanel() {
  if (!SidePanel.shown && SidePanel.cells.empty()) return;
  // The count goes on from its old value, since a restart at 0 could hide the change from a device
  // comparing counts.
  SidePanel = SidePanelRecord{false, 0, 0, {}, SidePanel.writeCount + 1};
}
