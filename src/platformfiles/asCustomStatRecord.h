#pragma once
// A user-defined statistic: its name and value. Not computed by this program.
#include <string>

class TasCustomStatRecord {
  public:
    std::string name;
    double value = 0;
};
