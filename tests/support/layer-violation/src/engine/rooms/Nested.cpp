// A file in a sub-folder reaching up a layer: sub-folders are checked as their folder.
#include "settings/SettingsForm.h"
