#pragma once
#include <string>

// The names of the temporary files being written, kept where a signal handler can read them, so that a run
// stopped by a signal removes what it was writing. A handler may only call what is safe in a signal, so each
// name is copied beforehand into a slot of its own, read there without a lock.
class TemporaryFiles {
public:
  // Keeps the name of a temporary that now exists; returns its slot, or -1 when every slot is taken or the
  // name is too long, in which case a signal leaves that file behind.
  static int add(const std::string& name);
  // The temporary is gone, or has been put in place: forgotten. A slot of -1 is ignored.
  static void remove(int slot);
  // From now on SIGTERM, SIGINT and SIGHUP first remove the temporaries in progress, then end the process as
  // the signal would have. A signal that is ignored when this is called stays ignored.
  static void removeOnSignals();
};
