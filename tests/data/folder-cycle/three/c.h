#include "one/a.h"
