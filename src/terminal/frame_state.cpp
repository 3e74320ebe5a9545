#include "terminal/frame_state.h"

void SentFrame::Invalidate() {
  valid = false;
  column = 0;
  row = 0;
  penKnown = false;
  cursorShown = -1;
  panelColumns = 0;  // the repaint's clear takes the panel too
  panelRows = 0;
  panelCells.clear();
}
