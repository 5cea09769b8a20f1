/*
 * Each setting-file command only reports that it is not available yet.
 */
#include "SettingFileCommands.h"

void TSettingFileCommands::Open1Click() { notAvailableYet(); }

void TSettingFileCommands::Save1Click() { notAvailableYet(); }

void TSettingFileCommands::SaveAs1Click() { notAvailableYet(); }
