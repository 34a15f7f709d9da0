#pragma once

#include <QString>

// The machine's name as the system holds it: at most 79 bytes, the empty text when it has none.
QString ComputerName();
