#pragma once

class Form;

// Gives a window its normal state and this outer size in twips (frame included), as a student
// who drags its border does, and lets the resize events run.
void resizeOuter(Form* window, double width, double height);
