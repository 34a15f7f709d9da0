#pragma once

// The start of the program: sets the start-up state (Module1) and shows the main window modeless.
// An error on the way is shown in a message box, and no window stays loaded.
void Main();
// Starts decoding the pictures that the login panel first shows (the background of the build's
// school and its panel and field pictures) on worker threads.
void DecodeLoginPicturesAhead();
