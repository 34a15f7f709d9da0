#pragma once

// The start of the program: sets the start-up state (Module1) and shows the main window modeless.
// An error on the way is shown in a message box, and no window stays loaded.
void Main();
