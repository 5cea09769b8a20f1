#pragma once
// The program's version as people see it (the About box, the command line's JSON, the
// package): the project version the build was configured with.
#ifndef VARSOLO_VERSION
#error "VARSOLO_VERSION comes from the build (varsolo_flags)"
#endif

class TProgramVersion {
  public:
    static constexpr const char* Text = VARSOLO_VERSION;
};
