#pragma once
// Installs the sample positions at the first start: when the data folder has no "Positions"
// folder, the program's shipped "Positions" folder (beside it, else in ../share/varsolo; see
// TDataFolders) is copied there with everything in it, overwriting without a question. Nothing
// happens when the program has no such folder.
// Returns whether a copy was made; copy failures of single files are skipped silently.
class TDirectoryControl;

bool InstallSamplePositions(const TDirectoryControl& dirs);
