#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class ProgressMonitor;

// The observable side of a long operation: notifies its registered monitors and carries a cancel request
// that the operation tests where it chooses to. Monitors are not owned: a monitor must be removed before
// it is destroyed, or the subject keeps a dangling pointer to it.
class ProgressSubject {
public:
  ProgressSubject() : canceled(false) {}
  // A copy is a new subject: neither monitors nor the cancel request are taken over.
  ProgressSubject(const ProgressSubject&) : canceled(false) {}
  ProgressSubject& operator=(const ProgressSubject& other);
  virtual ~ProgressSubject() {}

  virtual void addMonitor(ProgressMonitor& m);
  virtual void removeMonitor(ProgressMonitor& m);
  virtual void cancel() { canceled = true; }
  bool isCanceled() const { return canceled; }
  void reset() { canceled = false; }

  virtual void notifyStarted(const std::string& text);
  virtual void notifyFinished(const std::string& text);
  virtual void notifyCanceled(const std::string& text);
  virtual void notifyProgressed(unsigned int done, unsigned int total);
  virtual void notifyProgressed(const std::string& text);
  virtual void notifyWarning(const std::string& text);
  virtual void notifyError(const std::string& text);

  void print(std::ostream& s, const std::string& label) const;
  int numMonitors() const { return static_cast<int>(monitors.size()); }

private:
  template <class Deliver>
  void notifyAll(Deliver deliver);

  std::vector<ProgressMonitor*> monitors;
  bool canceled;
};
