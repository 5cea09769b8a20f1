#pragma once
// The program's version as people see it: the About box and the command line's JSON.
class TProgramVersion {
  public:
    static constexpr const char* Text = "2.3";
};
