/*
 * Each chart output slot (print, printer setup, copy to the clipboard and save as) only calls the
 * inherited notAvailableYet().
 */
#include "ChartOutputCommands.h"

void TChartOutputCommands::Button_PrintClick() { notAvailableYet(); }

void TChartOutputCommands::PrinterSetup1Click() { notAvailableYet(); }

void TChartOutputCommands::Button_Copy2ClipboardClick() { notAvailableYet(); }

void TChartOutputCommands::SaveChartAs1Click() { notAvailableYet(); }
