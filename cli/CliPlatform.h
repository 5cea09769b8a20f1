#pragma once
// The running trading platform for the commands: one link to it on the user's session bus,
// shared by every command of the process. Connecting waits until a command first asks the
// platform something, so commands that never need it never touch the bus. Needs the
// QCoreApplication of main(); without one the platform counts as not running.
class TDBusPlatformLink;

class TCliPlatform {
  public:
    static TDBusPlatformLink& link();
};
