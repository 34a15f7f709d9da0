#pragma once

class frmMain;

// Gives the main window its normal state and the size that its layout reads as this outer size in
// twips (the client area inside the frame that the layout counts), as a student who drags its
// border does, and lets the resize events run.
void resizeOuter(frmMain* window, double width, double height);
