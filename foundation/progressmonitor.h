#pragma once
#include <string>

class ProgressSubject;

// The observing side of the progress protocol. Subjects deliver through the non-virtual forms, which make
// the speaking subject available to the callback through currentSubject() for exactly that call.
class ProgressMonitor {
public:
  ProgressMonitor() : subject(nullptr) {}
  virtual ~ProgressMonitor() {}

  bool hasSubject() const { return subject != nullptr; }
  ProgressSubject* currentSubject() { return subject; }

  void subjectStarted(ProgressSubject& s, const std::string& text);
  void subjectFinished(ProgressSubject& s, const std::string& text);
  void subjectCanceled(ProgressSubject& s, const std::string& text);
  void subjectProgressed(ProgressSubject& s, const std::string& text);
  void subjectProgressed(ProgressSubject& s, unsigned int done, unsigned int total);
  void subjectWarning(ProgressSubject& s, const std::string& text);
  void subjectError(ProgressSubject& s, const std::string& text);

  // Callbacks: ignore the notification unless overridden.
  virtual void subjectStarted(const std::string&) {}
  virtual void subjectFinished(const std::string&) {}
  virtual void subjectCanceled(const std::string&) {}
  virtual void subjectProgressed(const std::string&) {}
  virtual void subjectProgressed(unsigned int, unsigned int) {}
  virtual void subjectWarning(const std::string&) {}
  virtual void subjectError(const std::string&) {}

private:
  template <class Callback>
  void deliver(ProgressSubject& s, Callback callback);

  ProgressSubject* subject;
};
