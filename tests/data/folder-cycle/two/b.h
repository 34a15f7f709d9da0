#include "three/c.h"
