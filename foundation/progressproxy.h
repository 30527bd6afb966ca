#pragma once
#include "foundation/progressmonitor.h"
#include "foundation/progresssubject.h"

// Monitors a sub-operation and re-publishes its progress as its own, so that the outer operation's
// monitors see one stream; its cancel request reaches the sub-operation that is speaking. Warnings and
// errors of the sub-operation are not passed on.
class ProgressProxy : public ProgressMonitor, public ProgressSubject {
public:
  ProgressProxy() {}
  ProgressProxy(const ProgressProxy& other) : ProgressMonitor(other), ProgressSubject(other) {}
  ProgressProxy& operator=(const ProgressProxy& other);
  ~ProgressProxy() override {}

  using ProgressMonitor::subjectCanceled;
  using ProgressMonitor::subjectFinished;
  using ProgressMonitor::subjectProgressed;
  using ProgressMonitor::subjectStarted;

  void subjectStarted(const std::string& text) override;
  void subjectFinished(const std::string& text) override;
  void subjectCanceled(const std::string& text) override;
  void subjectProgressed(const std::string& text) override;
  void subjectProgressed(unsigned int done, unsigned int total) override;

  void cancel() override;
};
