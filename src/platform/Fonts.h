#pragma once

// Maps the Traditional Chinese font names of the windows ("新細明體", "標楷體", "微軟正黑體")
// to the installed Traditional Chinese fonts. Call once after the application object exists.
void installFontSubstitutions();
