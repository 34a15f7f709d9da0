/*
 * Holds the one process-wide BuildSettings, filled from defaultBuildSettings on first call.
 */
#include "platform/BuildSettings.h"

BuildSettings& buildSettings() {
    static BuildSettings settings = defaultBuildSettings();
    return settings;
}
