/*
 * Defines the "kestrova" logging category that Log.h declares, once for the program.
 */
#include "platform/Log.h"

Q_LOGGING_CATEGORY(lcKestrova, "kestrova")
